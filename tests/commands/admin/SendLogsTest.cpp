#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace send_logs_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: sendlogs [-hs hubserver] -j jobid -dpath destinationpath [-tf tokenfile] [-tk token] [-h]\n";
const std::string kSaved = "Logs saved Successfully\n";
const std::string kNoJob =
    "sendlogs: Error 0x40000012: The job controller holds no job of that id, or none that the request selects.\n";

class SendLogsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // The cases read the journal.
        traceCalls();
        ysdk::jobs::NewJob job;
        job.target.clientName = "linux01";
        jobId = startJob(job);
        folder = root + "/logs";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        clearJournal();
    }

    int64_t jobId = 0;
    std::string folder;
};

TEST_F(SendLogsTest, TheLogsOfTheJobAreSavedAtTheDestination) {
    const std::string job = std::to_string(jobId);
    expectRun(yclSendLogs, " -j " + job + " -dpath " + folder, 0, {Text(kSaved)});
    expectSent("YSDKSendLogs", {"job.id", "destinationPath"}, {job, folder}, "saved");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKSendLogs", "YSDKDeInitialize", "YSDKInitialize",
                                                 "YSDKSendLogs", "YSDKDeInitialize"}));
    const std::string saved = ytest::readFile(folder + "/Job" + job + "_logs.txt");
    EXPECT_EQ(saved.rfind("Job " + job + "\nOperation: Backup\nState: Running\nClient: linux01\n", 0), 0u) << saved;
    EXPECT_NE(ytest::readFile(instance + "/Log/ycommand.log").find("Logs saved Successfully\n"), std::string::npos);
}

// The -j text, converted as the C library's long conversion reads it; a
// result of 0 is refused after the session opened.
TEST_F(SendLogsTest, TheJobIdTextIsConverted) {
    struct Case : ytest::RunCase {
        std::string sent;  // the job id sent; empty for none
    };
    const std::string d = " -dpath " + folder;
    const Case cases[] = {
        {{"leading digits", " -j 12abc" + d, 2, {Error(kNoJob)}}, "12"},
        {{"leading zeros", " -j 007" + d, 2, {Error(kNoJob)}}, "7"},
        {{"a negative number", " -j \"-5\"" + d, 2, {Error(kNoJob)}}, "-5"},
        {{"the largest number", " -j 9223372036854775807" + d, 2, {Error(kNoJob)}}, "9223372036854775807"},
        {{"beyond the largest number", " -j 9223372036854775808" + d, 2, {Error(kNoJob)}}, "9223372036854775807"},
        {{"no -j: job 0 goes to the Hubserve", d, 2, {Error(kNoJob)}}, "0"},
        {{"an empty -j text: job 0 goes too", " -j \"\"" + d, 2, {Error(kNoJob)}}, "0"},
        {{"0 is refused", " -j 0" + d, 1, {Error("sendlogs: Error 0x303: Invalid job Id 0\n")}}, ""},
        {{"no leading digit is refused", " -j abc" + d, 1, {Error("sendlogs: Error 0x303: Invalid job Id abc\n")}},
         ""},
        {{"a sign alone is refused", " -j \"+\"" + d, 1, {Error("sendlogs: Error 0x303: Invalid job Id +\n")}}, ""},
    };
    expectRuns(yclSendLogs, cases, [&](const Case& c) {
        expectSent("YSDKSendLogs", {"job.id"}, c.sent.empty() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{c.sent},
                   c.what);
        // The job id is checked only after the session opened.
        EXPECT_EQ(journal("YSDKInitialize").size(), 2u) << c.what;
    });
}

TEST_F(SendLogsTest, RefusalsAndHelp) {
    const std::string helpPage =
        ytest::SessionHelpPage("Saves logs of the job to the given location on hubserve", kUsage,
                               {{"j", "Job Id"}, {"dpath", "Destination path where the logs need to be saved"}});
    const std::string job = " -j " + std::to_string(jobId);
    const std::string noDestination =
        "sendlogs: Error 0x400000d5: The destination path of the logs is not an existing folder given in full.\n";
    const ytest::RunCase cases[] = {
        {"no destination", job, 2, {Error(noDestination)}},
        {"a destination that does not exist", job + " -dpath " + folder + "/none", 2, {Error(noDestination)}},
        {"a destination not given in full", job + " -dpath logs", 2, {Error(noDestination)}},
        {"-tf with -tk", job + " -tf t.token -tk abc", 2,
         {Error("sendlogs: Error 0x303: Options -tk and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"an unsupported option", job + " -path x", 1,
         {Error("sendlogs: Error 0x301: Unsupported option -path\n"), Text(kUsage + ytest::kUsageHint)}},
        {"help prints no success line", job + " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclSendLogs, cases, [&](const ytest::RunCase& c) { expectNoCallOnUsageError(c); });
}

TEST_F(SendLogsTest, EachFailingCallEndsWithTwoAndAFailingCloseOnlyWarns) {
    const std::string error = "sendlogs: Error 0x202: The Hubserve cannot be reached\n";
    const std::string args = " -j " + std::to_string(jobId) + " -dpath " + folder;
    for (const char* call : {"YSDKInitialize", "YSDKSendLogs"}) {
        failCall(call, 0x202);
        expectRun(yclSendLogs, args, 2, {Error(error)}, call);
        clearFaults();
    }
    // The logs were saved before the close failed.
    expectCloseFailureWarns(yclSendLogs, "sendlogs", args, {Text(kSaved)});
}

}  // namespace send_logs_test
