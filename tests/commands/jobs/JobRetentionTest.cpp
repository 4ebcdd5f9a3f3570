#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace job_retention_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: jobretention [-hs hubserver] -j jobid -sp storagepolicy -spc copy -rtn true|false "
    "[-rd infinite|mm/dd/yyyy hh:mm[:ss]|yyyy/mm/dd hh:mm[:ss]] [-tf tokenfile] [-tk token] [-h]\n";

std::string RetentionError(const std::string& code, const std::string& message) {
    return "jobretention: Error " + code + ": " + message + "\n";
}

class JobRetentionTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(ytest::readFile(ytest::fixturePath("jobhistory.sql")));
        traceCalls();
    }

    // The copies a job is kept on: "policy/copy until", until "infinite" or seconds.
    std::vector<std::string> retention(int64_t jobId) {
        std::vector<ysdk::history::Retention> kept;
        EXPECT_TRUE(ysdk::admin::readRetention(kHost, jobId, &kept).ok());
        std::vector<std::string> texts;
        for (const auto& copy : kept)
            texts.push_back(copy.storagePolicy + "/" + copy.copy + " " +
                            (copy.retainUntil == 0 ? "infinite" : std::to_string(copy.retainUntil)));
        return texts;
    }
    ytest::PinnedZone zone{"UTC0"};
};

TEST_F(JobRetentionTest, RetainsAndReleasesAJobOnACopy) {
    const std::string helpPage =
        ytest::SessionHelpPage("Performs an operation on a given job", kUsage,
                               {{"j", "Job Id"},
                                {"sp", "Storage policy Name"},
                                {"spc", "Storage policy copy Name"},
                                {"rtn", "Job to be retained(true) or not(false)"},
                                {"rd", "Date till which job is to be retained"}});
    const std::string retained = "Retain Operation Successful.\n";
    const std::string released = "Release Operation Successful.\n";
    const std::string outOfRange = RetentionError("0x315", "The date-time is out of range. Give it as mm/dd/yyyy hh:mm:ss or yyyy/mm/dd hh:mm:ss.");
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // operation, jobId, retainForever, retainUntil; none when empty
        std::vector<std::string> after;  // the retention of job 101 after the case
    } cases[] = {
        {"a finished job kept for ever", " -j 101 -sp SP_Daily -spc Primary -rtn true", 0, {Text(retained)},
         {"0x67", "101", "-1", ""}, {"SP_Daily/Primary infinite"}},
        {"the infinite keyword", " -j 101 -sp SP_Daily -spc Offsite -rtn true -rd infinite", 0, {Text(retained)},
         {"0x67", "101", "-1", ""}, {"SP_Daily/Primary infinite", "SP_Daily/Offsite infinite"}},
        {"INFINITE is checked as a date", " -j 101 -sp SP_Daily -spc Offsite -rtn true -rd INFINITE", 1,
         {Error(outOfRange)}, {}, {"SP_Daily/Primary infinite", "SP_Daily/Offsite infinite"}},
        {"a date without seconds", " -j 101 -sp SP_Daily -spc Offsite -rtn true -rd 12/31/2030 10:00", 0,
         {Text(retained)}, {"0x67", "101", "0", "12/31/2030 10:00"},
         {"SP_Daily/Primary infinite", "SP_Daily/Offsite 1924941600"}},
        {"a year-first date", " -j 101 -sp SP_Daily -spc Offsite -rtn true -rd 2030/12/31 10:00:30", 0,
         {Text(retained)}, {"0x67", "101", "0", "2030/12/31 10:00:30"},
         {"SP_Daily/Primary infinite", "SP_Daily/Offsite 1924941630"}},
        {"a copy that does not hold the job", " -j 101 -sp SP_Weekly -spc Primary -rtn true", 2,
         {Error(RetentionError("0x40000084", "Job 101 has no data on the copy Primary of the storage policy SP_Weekly: "
                                             "a job is retained only on a copy that holds it."))},
         {"0x67", "101", "-1", ""}, {"SP_Daily/Primary infinite", "SP_Daily/Offsite 1924941630"}},
        {"a release", " -j 101 -sp SP_Daily -spc Offsite -rtn false", 0, {Text(released)}, {"0x68", "101", "0", ""},
         {"SP_Daily/Primary infinite"}},
        {"a release with a date", " -j 101 -sp SP_Daily -spc Primary -rtn false -rd 12/31/2030 10:00", 1,
         {Error(RetentionError("0x303", "Invalid argument.Release operation does not take retain date."))}, {},
         {"SP_Daily/Primary infinite"}},
        {"-o in any case makes -rtn irrelevant", " -j 101 -o UNPIN -sp SP_Daily -spc Primary -rtn maybe", 0,
         {Text(released)}, {"0x68", "101", "0", ""}, {}},
        {"TRUE is not the flag", " -j 101 -sp SP_Daily -spc Primary -rtn TRUE", 1,
         {Error(RetentionError("0x303", "Invalid Retain Flag Value."))}, {}, {}},
        {"yes is not the flag", " -j 101 -sp SP_Daily -spc Primary -rtn yes", 1,
         {Error(RetentionError("0x303", "Invalid Retain Flag Value."))}, {}, {}},
        {"another job operation", " -j 101 -o kill -sp SP_Daily -spc Primary", 1,
         {Error(RetentionError("0x303", "Invalid operation."))}, {}, {}},
        {"no job id", " -sp SP_Daily -spc Primary -rtn true", 1,
         {Error(RetentionError("0x302", "Job Id not specified")), Text(kUsage + ytest::kUsageHint)}, {}, {}},
        {"a job id that is no number", " -j abc -sp SP_Daily -spc Primary -rtn true", 1,
         {Error(RetentionError("0x303", "Invalid job Id abc"))}, {}, {}},
        {"neither flag nor operation", " -j 101 -sp SP_Daily -spc Primary", 1,
         {Error(RetentionError("0x302", "Retain Flag or Operation not specified")), Text(kUsage + ytest::kUsageHint)},
         {}, {}},
        {"no policy", " -j 101 -spc Primary -rtn true", 1,
         {Error(RetentionError("0x302", "Storage Policy name not specified")), Text(kUsage + ytest::kUsageHint)}, {},
         {}},
        {"no copy", " -j 101 -sp SP_Daily -rtn true", 1,
         {Error(RetentionError("0x302", "Storage Policy copy name not specified")),
          Text(kUsage + ytest::kUsageHint)},
         {}, {}},
        // A date that has passed would keep nothing: it is refused, and nothing is sent.
        {"a date that has passed", " -j 101 -sp SP_Daily -spc Primary -rtn true -rd 12/31/2020 10:00", 1,
         {Error(RetentionError("0x303", "The retain date 12/31/2020 10:00 has passed: give a date to come, or "
                                        "infinite."))},
         {}, {}},
        {"a date that does not exist", " -j 101 -sp SP_Daily -spc Primary -rtn true -rd 02/30/2030 10:00", 1,
         {Error(RetentionError("0x316", "The date-time does not exist."))}, {}, {}},
        // A year that does not fit an int would wrap to 2000 where it is read again.
        {"a year beyond an int", " -j 101 -sp SP_Daily -spc Primary -rtn true -rd 4294969296/1/1 10:00", 1,
         {Error(outOfRange)}, {}, {}},
        {"a policy name longer than its field", " -j 101 -sp " + std::string(1024, 'p') + " -spc Primary -rtn true",
         1, {Error(RetentionError("0x305", "Storage Policy name cannot be more than 1023 characters"))}, {}, {}},
        {"no job of that id, named whole", " -j 4294967297 -sp SP_Daily -spc Primary -rtn true", 2,
         {Error(RetentionError("0x303", "No job found with Id 4294967297"))}, {}, {}},
        {"the Hubserve refuses an unknown copy", " -j 101 -sp SP_Daily -spc Primary2 -rtn true", 2,
         {Error(RetentionError("0x4000001b", "The storage policy or its copy does not exist."))},
         {"0x67", "101", "-1", ""}, {}},
        {"releasing what no copy keeps changes nothing", " -j 101 -sp SP_Daily -spc Primary -rtn false", 0,
         {Text(released)}, {"0x68", "101", "0", ""}, {}},
        // SP_Daily and sp_daily are twins a store kept: a policy name spelled as
        // neither names the last, sp_daily, which does not hold the job.
        {"a policy spelled as neither twin is the last twin",
         " -j 101 -sp sp_DAILY -spc Primary -rtn true", 2,
         {Error(RetentionError("0x40000084", "Job 101 has no data on the copy Primary of the storage policy sp_daily: "
                                             "a job is retained only on a copy that holds it."))},
         {"0x67", "101", "-1", ""}, {}},
        {"a policy and copy named in another case are the policy and copy",
         " -j 101 -sp sp_WEEKLY -spc primary -rtn true", 2,
         {Error(RetentionError("0x40000084", "Job 101 has no data on the copy Primary of the storage policy SP_Weekly: "
                                             "a job is retained only on a copy that holds it."))},
         {"0x67", "101", "-1", ""}, {}},
        {"a copy named in another case is the copy", " -j 101 -sp SP_Daily -spc primary -rtn true", 0,
         {Text(retained)}, {"0x67", "101", "-1", ""}, {"SP_Daily/Primary infinite"}},
        {"help", " -h", 0, {Text(helpPage)}, {}, {"SP_Daily/Primary infinite"}},
    };
    expectRuns(yclJobRetention, cases, [&](const Case& c) {
        expectSent("YSDKJobRetention", {"operation", "jobId", "retainForever", "retainUntil"}, c.sent, c.what);
        expectNoCallOnUsageError(c);
        EXPECT_EQ(retention(101), c.after) << c.what;
    });
}

// The command asks the Hubserve to retain a job it finds in any category and
// state; the Hubserve refuses each of these, as no copy holds their data.
TEST_F(JobRetentionTest, TheJobIsLookedForInEachCategoryInTurnAndInAnyState) {
    // 303 is an admin job, 201 a restore, 106 a running backup.
    const struct {
        const char* job;
        std::vector<std::string> categories;
    } cases[] = {{"303", {"1"}}, {"106", {"1", "2"}}, {"201", {"1", "2", "4"}}};
    for (const auto& c : cases) {
        clearJournal();
        ytest::CommandRun run =
            ytest::runCommand(yclJobRetention, std::string(" -j ") + c.job + " -sp SP_Logs -spc Primary -rtn true");
        EXPECT_EQ(run.code, 2) << c.job;
        EXPECT_EQ(run.err, RetentionError("0x40000084", "Job " + std::string(c.job) +
                                                            " has no data on the copy Primary of the storage policy "
                                                            "SP_Logs: a job is retained only on a copy that holds it."));
        std::vector<std::string> asked;
        for (const auto& entry : journal("YSDKGetJobs")) asked.push_back(entry.field("category"));
        EXPECT_EQ(asked, c.categories) << c.job;
        const auto sent = journal("YSDKJobRetention");
        ASSERT_EQ(sent.size(), 1u) << c.job;
        EXPECT_EQ(sent.front().field("jobId"), c.job);
        EXPECT_EQ(retention(std::stoll(c.job)), std::vector<std::string>{}) << c.job;
    }
}

// A date typed without quotes reaches the command as two words: the refusal
// names the word as typed and the option whose value it split, and nothing is sent.
TEST_F(JobRetentionTest, AnUnquotedDateIsRefusedNamingTheWordAsTyped) {
    const ytest::CommandRun run =
        ytest::runCommandArgv(yclJobRetention, {"yoperation", "jobretention", "-j", "101", "-sp", "SP_Daily", "-spc",
                                                "Primary", "-rtn", "true", "-rd", "12/31/2030", "10:00"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, RetentionError("0x301", "Unsupported word 10:00 after the value of -rd. A value holding a "
                                               "blank must be quoted."));
    EXPECT_EQ(run.out, kUsage + ytest::kUsageHint);
    const ytest::CommandRun stray =
        ytest::runCommandArgv(yclJobRetention, {"yoperation", "jobretention", "retain", "-j", "101"});
    EXPECT_EQ(stray.code, 1);
    EXPECT_EQ(stray.err, RetentionError("0x301", "Unsupported word retain. An option begins with a dash."));
    EXPECT_TRUE(journal("YSDKJobRetention").empty());
    EXPECT_EQ(retention(101), std::vector<std::string>{});
}

TEST_F(JobRetentionTest, AFailingRetentionIsReportedAndTheSessionStillClosed) {
    failCall("YSDKJobRetention", 0x202);
    expectRun(yclJobRetention, " -j 101 -sp SP_Daily -spc Primary -rtn true", 2,
              {Error(RetentionError("0x202", "The Hubserve cannot be reached"))});
    clearJournal();
    ytest::runCommand(yclJobRetention, " -j 101 -sp SP_Daily -spc Primary -rtn true");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetJobs", "YSDKGetJobs", "YSDKJobRetention",
                                                 "YSDKDeInitialize"}));
    clearFaults();
    failCall("YSDKGetJobs", 0x202);
    expectRun(yclJobRetention, " -j 101 -sp SP_Daily -spc Primary -rtn true", 2,
              {Error(RetentionError("0x202", "The Hubserve cannot be reached"))});
    EXPECT_EQ(retention(101), std::vector<std::string>{});
}

}  // namespace job_retention_test
