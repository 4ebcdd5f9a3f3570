#include <string>
#include <vector>

#include "commands/listing/ListingCommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Errors.h"

namespace {

using ytest::Error;
using ytest::HelpLine;
using ytest::Line;
using ytest::Text;

class ListSnapsTest : public ytest::ListingCommandTest {};

const std::string kUsage = "Usage: snap [-hs hubserver] -j jobid [-cid hubcellid] [-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize", "YSDKGetSnaps", "YSDKDeInitialize"};

TEST_F(ListSnapsTest, ListsTheSnapshotsOfOneJob) {
    const std::string helpPage = "Lists Snapshots per job id\n\n" + kUsage + "\nOptions:\n" +
                                 HelpLine("hs", 3, "Hubserver host name") + HelpLine("j", 3, "Job Id") +
                                 HelpLine("cid", 3, "Hubcell Id") + HelpLine("tf", 3, "Reads token from a file") +
                                 HelpLine("tk", 3, "Token string") + HelpLine("h", 3, "Displays help");
    const std::vector<ytest::Printed> missing{Error("snap: Error 0x302: Job Id is expected.\n"),
                                              Text(kUsage + ytest::kUsageHint)};
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::vector<ytest::Printed> printed;
        std::vector<std::string> sent;  // job id, copy and Hubcell id of the request; none when empty
    } cases[] = {
        {"two volumes in the Hubserve's order", " -j 1001", 0,
         {Text(Line({{"VOLUME ID", 13}, {"SOURCE", 18}, {"CREATION TIME", 17}, {"MOUNTED", 11}, {"MOUNT HOST", 14},
                     {"MOUNT PATH", 16}}) +
               Line({{"---------", 13}, {"------", 18}, {"-------------", 17}, {"-------", 11}, {"----------", 14},
                     {"----------", 16}}) +
               Line({{"501", 13}, {"/dev/vg01/data", 18}, {"1700000000", 17}, {"No", 11}, {"", 14}, {"", 16}}) +
               Line({{"502", 13}, {"/dev/vg01/logs", 18}, {"1700000060", 17}, {"Yes", 11}, {"linux01", 14},
                     {"/mnt/snap502", 16}}))},
         {"1001", "", "2"}},
        {"the copy that -spcopy names", " -j 1002 -spcopy Snap Copy", 0,
         {Text(Line({{"VOLUME ID", 13}, {"SOURCE", 10}, {"CREATION TIME", 17}, {"MOUNTED", 11}, {"MOUNT HOST", 14},
                     {"MOUNT PATH", 14}}) +
               Line({{"---------", 13}, {"------", 10}, {"-------------", 17}, {"-------", 11}, {"----------", 14},
                     {"----------", 14}}) +
               Line({{"601", 13}, {"E:", 10}, {"1700003600", 17}, {"No", 11}, {"", 14}, {"", 14}}))},
         {"1002", "Snap Copy", "2"}},
        {"-cid without a value sends 0", " -j 1001 -cid", 0, {}, {"1001", "", "0"}},
        {"-cid with a value", " -J 1001 -CID 7", 0, {}, {"1001", "", "7"}},
        {"a job id that is not a number is sent as typed", " -j abc", 0, {}, {"abc", "", "2"}},
        {"no -j", "", 1, missing, {}},
        {"-j before the token conflict", " -tf /tmp/token -tk abc", 1, missing, {}},
        {"an unsupported option answers its code", " -j 123 -x", 0x301,
         {Error("snap: Error 0x301: Unsupported option -x\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"help does not show -spcopy", " -h", 0, {Text(helpPage)}, {}},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(yclListSnaps, c.args, c.code, c.printed, c.what);
        std::vector<ysdk::admin::JournalEntry> sent = journal("YSDKGetSnaps");
        EXPECT_EQ(sent.empty(), c.sent.empty()) << c.what;
        for (const auto& request : sent) {
            EXPECT_EQ(request.field("jobId"), c.sent[0]) << c.what;
            EXPECT_EQ(request.field("storagePolicyCopy"), c.sent[1]) << c.what;
            EXPECT_EQ(request.field("hubcellId"), c.sent[2]) << c.what;
        }
    }
    clearJournal();
    ytest::runCommand(yclListSnaps, " -j 1001");
    EXPECT_EQ(calls(), kCalls);
}

TEST_F(ListSnapsTest, NoSnapshotsPrintNothing) {
    answerNullArray("YSDKGetSnaps");
    expectRun(yclListSnaps, " -j 1001", 0, {});
}

// A failing listing call answers 2 and the session is still closed; a failing
// close answers the SDK's code itself.
TEST_F(ListSnapsTest, AFailingCallPrintsOnlyItsError) {
    expectFailuresPrintNothing(yclListSnaps, "snap", " -j 1001", kCalls, 0x202);
}

TEST_F(ListSnapsTest, AFailingCloseNeverAnswersSuccess) {
    struct Case {
        YSDKResult failure;
        int code;
        std::string error;
    } cases[] = {
        {ysdk::kStoreFailure, 0x40000005, "snap: Error 0x40000005: The Hubserve failed to carry out the request.\n"},
        // Low 32 bits of zero would read as success.
        {0x100000000LL, 2, "snap: Error 0x0: The Hubserve answered an error that has no description.\n"},
    };
    for (const Case& c : cases) {
        clearFaults();
        failCall("YSDKDeInitialize", c.failure);
        expectRun(yclListSnaps, " -j 1001", c.code, {Error(c.error)});
    }
}

}  // namespace
