#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Errors.h"

namespace list_snaps_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ListSnapsTest : public ytest::CommandTest {
protected:
    ytest::PinnedZone zone{"UTC0"};
};

const std::string kUsage = "Usage: snap [-hs hubserver] -j jobid [-cid hubcellid] [-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize", "YSDKGetSnaps", "YSDKDeInitialize"};

TEST_F(ListSnapsTest, ListsTheSnapshotsOfOneJob) {
    traceCalls();
    const std::string helpPage =
        ytest::SessionHelpPage("Lists Snapshots per job id", kUsage, {{"j", "Job Id"}, {"cid", "Hubcell Id"}});
    const std::vector<ytest::Printed> missing{Error("snap: Error 0x302: Job Id is expected.\n"),
                                              Text(kUsage + ytest::kUsageHint)};
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // job id, copy and Hubcell id of the request; none when empty
    } cases[] = {
        // The creation time shows as a date and time of the local zone, never as seconds.
        {"two volumes in the Hubserve's order", " -j 1001", 0,
         {Text(Line({{"VOLUME ID", 13}, {"SOURCE", 18}, {"CREATION TIME", 23}, {"MOUNTED", 11}, {"MOUNT HOST", 14},
                     {"MOUNT PATH", 16}}) +
               Line({{"---------", 13}, {"------", 18}, {"-------------", 23}, {"-------", 11}, {"----------", 14},
                     {"----------", 16}}) +
               Line({{"501", 13}, {"/dev/vg01/data", 18}, {"2023/11/14 22:13:20", 23}, {"No", 11}, {"", 14}, {"", 16}}) +
               Line({{"502", 13}, {"/dev/vg01/logs", 18}, {"2023/11/14 22:14:20", 23}, {"Yes", 11}, {"linux01", 14},
                     {"/mnt/snap502", 16}}))},
         {"1001", "", "2"}},
        {"the copy that -spcopy names", " -j 1002 -spcopy Snap Copy", 0,
         {Text(Line({{"VOLUME ID", 13}, {"SOURCE", 10}, {"CREATION TIME", 23}, {"MOUNTED", 11}, {"MOUNT HOST", 14},
                     {"MOUNT PATH", 14}}) +
               Line({{"---------", 13}, {"------", 10}, {"-------------", 23}, {"-------", 11}, {"----------", 14},
                     {"----------", 14}}) +
               Line({{"601", 13}, {"E:", 10}, {"2023/11/14 23:13:20", 23}, {"No", 11}, {"", 14}, {"", 14}}))},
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
    expectRuns(yclListSnaps, cases, [&](const Case& c) {
        expectSent("YSDKGetSnaps", {"jobId", "storagePolicyCopy", "hubcellId"}, c.sent, c.what);
    });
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
    traceCalls();
    expectFailuresPrintNothing(yclListSnaps, "snap", " -j 1001", kCalls, 0x202);
}

TEST_F(ListSnapsTest, AFailingCloseNeverAnswersSuccess) {
    struct Case {
        YSDKResult failure;
        int code;
        std::string error;
    } cases[] = {
        {ysdk::kCode<"StoreFailure">, 0x40000005, "snap: Error 0x40000005: The Hubserve failed to carry out the request.\n"},
        // Low 32 bits of zero would read as success.
        {0x100000000LL, 2, "snap: Error 0x0: The Hubserve answered an error that has no description.\n"},
    };
    for (const Case& c : cases) {
        clearFaults();
        failCall("YSDKDeInitialize", c.failure);
        expectRun(yclListSnaps, " -j 1001", c.code, {Error(c.error)});
    }
}

}  // namespace list_snaps_test
