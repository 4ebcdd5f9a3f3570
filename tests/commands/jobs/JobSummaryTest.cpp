#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Jobs.h"

namespace job_summary_test {

using ytest::Error;
using ytest::Table;
using ytest::Text;

const std::string kUsage =
    "Usage: jobsummary [-hs hubserver] [-c client] [-a Datapod] [-i instance] [-b backupset] [-s subclient] "
    "[-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kColumns = {"RUNNING", "PENDING", "WAITING", "QUEUED", "SUSPENDED", "TOTAL"};

std::string SummaryError(const std::string& code, const std::string& message) {
    return "jobsummary: Error " + code + ": " + message + "\n";
}

class JobSummaryTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // Finished jobs, which are never counted.
        changeHubcell(ytest::readFile(ytest::fixturePath("jobhistory.sql")));
        using ysdk::jobs::kAdminJobs;
        using ysdk::jobs::kBackupJobs;
        using ysdk::jobs::kRestoreJobs;
        const struct {
            int category;
            const char* state;
            const char* client;
        } active[] = {{kAdminJobs, "Running", ""},          {kAdminJobs, "Queued", ""},
                      {kBackupJobs, "Running", "linux01"},  {kBackupJobs, "Pending", "winsrv01"},
                      {kBackupJobs, "Suspended", "linux01"}, {kBackupJobs, "Waiting", "linux01"},
                      {kRestoreJobs, "Running", "linux01"}, {kRestoreJobs, "Queued", "winsrv01"}};
        for (const auto& job : active) {
            ysdk::jobs::NewJob created;
            created.category = job.category;
            created.state = job.state;
            const bool linux = job.client == std::string("linux01");
            if (job.client[0]) {
                created.target.clientId = linux ? 1 : 2;
                created.target.clientName = job.client;
                created.target.appType = linux ? 29 : 33;
            }
            created.target.subclientName = "home";
            startJob(created);
        }
    }
};

TEST_F(JobSummaryTest, CountsTheActiveJobsOfThreeCategoriesOrOfOneClient) {
    traceCalls();
    const std::string helpPage =
        ytest::SessionHelpPage("Lists down all jobs, with any status, in the hubcell", kUsage,
                               {{"c", "Client computer name"},
                                {"a", "Datapod type installed on client computer"},
                                {"i", "Instance name"},
                                {"b", "Backupset name"},
                                {"s", "Subclient name"}});
    struct Case : ytest::RunCase {
        std::vector<std::string> categories;  // the categories asked for, in order
    } cases[] = {
        // The running 106 of the fixture counts too.
        {"the whole Hubcell", "", 0, {Text(Table(kColumns, {{"4", "1", "1", "2", "1", "9"}}))}, {"1", "2", "4"}},
        {"a job type is taken and changes nothing", " -jt nonsense", 0,
         {Text(Table(kColumns, {{"4", "1", "1", "2", "1", "9"}}))}, {"1", "2", "4"}},
        {"one client leaves the admin jobs out", " -c linux01", 0,
         {Text(Table(kColumns, {{"3", "0", "1", "0", "1", "5"}}))}, {"2", "4"}},
        {"an agent of the client", " -c winsrv01 -a Y_WINDOWS_FS", 0,
         {Text(Table(kColumns, {{"0", "1", "0", "1", "0", "2"}}))}, {"2", "4"}},
        {"names below the agent go as typed", " -c linux01 -a Y_LINUX_FS -s nosuch", 0,
         {Text(Table(kColumns, {{"0", "0", "0", "0", "0", "0"}}))}, {"2", "4"}},
        {"a client without jobs: both answers are code 12", " -c OLDHOST", 0,
         {Text(Table(kColumns, {{"0", "0", "0", "0", "0", "0"}}))}, {"2", "4"}},
        {"an agent without a client", " -a Y_LINUX_FS", 1, {Error(SummaryError("0x302", "Client name not specified"))},
         {}},
        {"a subclient without an agent", " -c linux01 -s home", 1,
         {Error(SummaryError("0x302", "Datapod not specified"))}, {}},
        {"an unknown agent type", " -c linux01 -a Y_NOPE", 1,
         {Error(SummaryError("0x303", "Unsupported Datapod Type Y_NOPE"))}, {}},
        {"an unknown client", " -c nosuch", 2, {Error(SummaryError("0x303", "Invalid Client name nosuch"))}, {}},
        {"a subclient name longer than its field", " -c linux01 -a Y_LINUX_FS -s " + std::string(1024, 's'), 1,
         {Error(SummaryError("0x305", "Subclient name cannot be more than 1023 characters"))}, {}},
        {"help", " -h", 0, {Text(helpPage)}, {}},
    };
    expectRuns(yclListJobSummary, cases, [&](const Case& c) {
        std::vector<std::string> asked;
        for (const auto& entry : journal("YSDKGetJobs")) {
            EXPECT_EQ(entry.field("xmlReply"), "1") << c.what;
            asked.push_back(entry.field("category"));
        }
        // Two runs of each case: console and API mode.
        std::vector<std::string> expected = c.categories;
        expected.insert(expected.end(), c.categories.begin(), c.categories.end());
        EXPECT_EQ(asked, expected) << c.what;
    });
    // Checks that fail are found only after the session was opened, before any listing.
    clearJournal();
    ytest::runCommand(yclListJobSummary, " -a Y_LINUX_FS");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKDeInitialize"}));
}

TEST_F(JobSummaryTest, AFailingCountOrCloseEndsTheCommandWithoutATable) {
    const std::string error = "jobsummary: Error 0x202: The Hubserve cannot be reached\n";
    // The second category's answer fails: the first one's counts are not printed.
    failCall("YSDKGetJobs", 0x202, 0, 2);
    expectRun(yclListJobSummary, "", 2, {Error(error)}, "the backup counts fail");
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    expectRun(yclListJobSummary, "", 2, {Error(error)}, "the close fails");
    clearFaults();
    failCall("YSDKInitialize", 0x202);
    expectRun(yclListJobSummary, " -a Y_LINUX_FS", 2, {Error(error)}, "the open fails before the checks");
}

}  // namespace job_summary_test
