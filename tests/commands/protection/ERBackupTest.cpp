#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"
#include "ycommand/Commands.h"

namespace er_backup_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage = "Usage: drbackup [-hs hubserver] -t Y_FULL|Y_DIFF [-tf tokenfile] [-tk token] [-af argsfile] [-h]\n";
const std::string kUsageWithHint = kUsage + ytest::kUsageHint;

class ERBackupTest : public ytest::CommandTest {
protected:
    // The Hubserve writes its DR backups to sp_daily, set spelled as that one
    // of the twins SP_Daily and sp_daily (a setting spelled as neither is
    // refused as ambiguous).
    void SetUp() override {
        CommandTest::SetUp();
        ASSERT_TRUE(ysdk::admin::setDrStoragePolicy(kHost, "sp_daily").ok());
        traceCalls();
    }

    std::string argsFile(const std::string& text) {
        const std::string path = root + "/drbackup.args";
        ytest::writeFile(path, text);
        return path;
    }

    // Ends every active job: the Hubserve runs one DR backup at a time.
    void finishJobs() {
        changeHubcell("UPDATE jobs SET state = 'Completed', end_time = start_time WHERE end_time = 0;");
    }

    // Runs the command, which must start a job; answers the job.
    ysdk::jobs::JobRecord started(const std::string& args) {
        finishJobs();
        ytest::CommandRun run = ytest::runCommand(yclERBackup, args);
        EXPECT_EQ(run.code, 0) << args << ": " << run.err;
        if (run.code != 0) return {};
        const int64_t id = std::stoll(run.out);
        EXPECT_EQ(run.out, ytest::Cell(std::to_string(id), std::to_string(id).size() + 4) + "\n");
        return readJob(id);
    }

    std::string sent(const std::string& field) {
        std::vector<ysdk::admin::JournalEntry> entries = journal("YSDKERBackup");
        EXPECT_FALSE(entries.empty()) << "YSDKERBackup was not called";
        return entries.empty() ? "" : entries.back().field(field);
    }
};

TEST_F(ERBackupTest, HelpAndRefusalsBeforeTheSession) {
    const std::string helpPage = ytest::HelpPage(
        "Starts DR Backup", kUsage,
        {{"hs", "Hubserver host name"}, {"t", "DR Backup type"}, {"tf", "Reads token from a file"},
         {"tk", "Token string"}, {"af", "Reads arguments from a file"}, {"h", "Displays help"}});
    const ytest::RunCase cases[] = {
        {"help", " -h", 0, {Text(helpPage)}},
        {"help in capitals", " -H", 0, {Text(helpPage)}},
        {"an unsupported option", " -t Y_FULL -x", 1,
         {Error("drbackup: Error 0x301: Unsupported option -x\n"), Text(kUsageWithHint)}},
        {"no type", "", 1, {Error("drbackup: Error 0x302: DR Backup type not specified\n"), Text(kUsageWithHint)}},
        {"a type in lower case", " -t y_full", 1, {Error("drbackup: Error 0x303: Invalid Backup type y_full\n")}},
        {"a type with a suffix", " -t Y_FULLX", 1, {Error("drbackup: Error 0x303: Invalid Backup type Y_FULLX\n")}},
        {"an incremental type", " -t Y_INC", 1, {Error("drbackup: Error 0x303: Invalid Backup type Y_INC\n")}},
        {"token file and token, even without a type", " -tf /x -tk y", 2,
         {Error("drbackup: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"a host that does not fit", " -t Y_FULL -hs " + std::string(256, 'h'), 1,
         {Error("drbackup: Error 0x305: Hubserver host name cannot be more than 255 characters\n")}},
        {"an unreadable argument file", " -af /nonexistent/%s", 1,
         {Error("drbackup: Error 0x30a: Unable to open the file [/nonexistent/%s] given with the option -af.\n")}},
    };
    expectRuns(yclERBackup, cases, [&](const ytest::RunCase& c) {
        EXPECT_EQ(calls(), std::vector<std::string>{}) << c.what << ": nothing is sent before the checks pass";
    });
}

TEST_F(ERBackupTest, TheTypesStartAJobOfTheirLevel) {
    struct Case {
        const char* type;
        const char* sentType;
        const char* level;
    } cases[] = {{"Y_FULL", "1", "Full"}, {"Y_DIFF", "0", "Differential"}};
    for (const Case& c : cases) {
        clearJournal();
        ysdk::jobs::JobRecord job = started(std::string(" -t ") + c.type);
        EXPECT_EQ(job.operation, "DR Backup");
        EXPECT_EQ(job.state, "Running");
        EXPECT_EQ(job.backupLevel, c.level);
        EXPECT_EQ(job.storagePolicyName, "sp_daily") << "it writes to the DR storage policy";
        EXPECT_EQ(sent("backupType"), c.sentType);
        EXPECT_EQ(sent("retryHours"), "-1");
        EXPECT_EQ(sent("retryCount"), "-1");
        EXPECT_EQ(sent("alert.id"), "0");
        EXPECT_EQ(sent("options"), std::string(1023, '0')) << "the option string is sent as made";
        EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKERBackup", "YSDKDeInitialize"}));
    }
}

TEST_F(ERBackupTest, OptionReadingEndsAtAReadArgumentFile) {
    struct Case {
        const char* what;
        std::string file;
        std::string before;
        std::string after;
        int code;
        std::string type;  // the type sent, when the job started
    } cases[] = {
        {"-t after -af is not read", "[retryno]\n3\n", "", " -t Y_FULL", 1, ""},
        {"the file's type is used", "[backuptype]\nY_DIFF\n", "", " -t Y_FULL -zz", 0, "0"},
        {"the file's type replaces -t before it", "[backuptype]\nY_DIFF\n", " -t Y_FULL", "", 0, "0"},
        {"-t before -af stays without the key", "[retryno]\n3\n", " -t Y_FULL", " -zz", 0, "1"},
    };
    for (const Case& c : cases) {
        finishJobs();
        clearJournal();
        const std::string path = argsFile(c.file);
        ytest::CommandRun run = ytest::runCommand(yclERBackup, c.before + " -af " + path + c.after);
        EXPECT_EQ(run.code, c.code) << c.what << ": " << run.err;
        if (c.code == 1) {
            EXPECT_EQ(run.err, "drbackup: Error 0x302: DR Backup type not specified\n") << c.what;
            continue;
        }
        EXPECT_EQ(run.err, "") << c.what;
        EXPECT_EQ(sent("backupType"), c.type) << c.what;
    }
}

TEST_F(ERBackupTest, TheArgumentFileGivesRetriesAlertAndDescription) {
    struct Case {
        const char* what;
        std::string file;
        int code;
        std::vector<std::string> calls;
        std::string alertId;
        std::string error;
    } cases[] = {
        {"an alert id is sent unchanged", "[alertid]\n5\n[alert]\nBackup Failed\n", 0,
         {"YSDKInitialize", "YSDKERBackup", "YSDKDeInitialize"}, "5", ""},
        {"an alert name in other case", "[alert]\nlibrary offline\n", 0,
         {"YSDKInitialize", "YSDKGetAlerts", "YSDKERBackup", "YSDKDeInitialize"}, "2", ""},
        {"an unknown alert", "[alert]\nLibrary Offlin\n", 2, {"YSDKInitialize", "YSDKGetAlerts", "YSDKDeInitialize"}, "",
         "drbackup: Error 0x303: Invalid Alert name Library Offlin\n"},
    };
    for (const Case& c : cases) {
        finishJobs();
        clearJournal();
        const std::string path =
            argsFile(c.file + "[retrytime]\n4\n[retryno]\n6\n[jobdescription]\nfirst line\nsecond line\n");
        ytest::CommandRun run = ytest::runCommand(yclERBackup, " -t Y_FULL -af " + path);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.err, c.error) << c.what;
        EXPECT_EQ(calls(), c.calls) << c.what;
        if (c.code != 0) continue;
        EXPECT_EQ(sent("alert.id"), c.alertId) << c.what;
        EXPECT_EQ(sent("retryHours"), "4") << c.what;
        EXPECT_EQ(sent("retryCount"), "6") << c.what;
        EXPECT_EQ(sent("jobDescription"), "first line,second line") << c.what;
    }
}

TEST_F(ERBackupTest, ASecondDrBackupIsRefusedAndNoJobStartedIsAFailure) {
    const std::string first = std::to_string(started(" -t Y_FULL").id);
    const ytest::RunCase second[] = {
        {"a second DR backup while the first runs", " -t Y_DIFF", 2,
         {Error("drbackup: Error 0x40000082: A DR backup job (" + first + ") is already running.\n")}},
    };
    expectRuns(yclERBackup, second);

    // A Hubserve that accepts the request but starts no job answers id -1 with code 0.
    finishJobs();
    answerNullArray("YSDKERBackup", 2);
    const ytest::RunCase noJob[] = {
        {"no job started", " -t Y_DIFF", 2, {Error("drbackup: Error 0x0: The operation completed successfully.\n")}},
    };
    expectRuns(yclERBackup, noJob, [&](const ytest::RunCase& c) {
        EXPECT_EQ(journal("YSDKDeInitialize").size(), 2u)
            << c.what << ": each run closed its session before reading the answer";
    });
}

// Without a DR storage policy, or with one that names no policy, the
// Hubserve refuses a DR backup, saying how to set one, and starts no job.
TEST_F(ERBackupTest, WithoutADrStoragePolicyNoJobStarts) {
    const std::string howToSet =
        ", so a DR backup has no copy to write to: set one with ysdkadmin drpolicy " + std::string(kHost) +
        " <storage policy>.\n";
    ASSERT_TRUE(ysdk::admin::setDrStoragePolicy(kHost, "").ok());
    const ytest::RunCase unset[] = {
        {"no DR storage policy", " -t Y_FULL", 2,
         {Error("drbackup: Error 0x40000055: No DR storage policy is set" + howToSet)}},
    };
    expectRuns(yclERBackup, unset);
    // A setting no policy has: a store may hold one that an older build left.
    leaveInvariantUnchecked("named_storage_policy_exists", "the DR storage policy setting is planted naming no policy");
    changeHubcell("INSERT INTO settings(key, value) VALUES ('dr_storage_policy', 'SP_Dail');");
    const ytest::RunCase gone[] = {
        {"a DR storage policy no policy has", " -t Y_DIFF", 2,
         {Error("drbackup: Error 0x40000055: The DR storage policy SP_Dail does not exist" + howToSet)}},
    };
    expectRuns(yclERBackup, gone);
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM jobs WHERE operation = 'DR Backup'"), 0);
}

TEST_F(ERBackupTest, SdkFailures) {
    struct Case {
        const char* call;
        int code;
    } cases[] = {{"YSDKInitialize", 2}, {"YSDKERBackup", 2}};
    for (const Case& c : cases) {
        clearFaults();
        failCall(c.call, 0x202);
        ytest::CommandRun run = ytest::runCommand(yclERBackup, " -t Y_FULL");
        EXPECT_EQ(run.code, c.code) << c.call;
        EXPECT_EQ(run.out, "") << c.call << ": no job id after a failure";
        EXPECT_EQ(run.err, "drbackup: Error 0x202: The Hubserve cannot be reached\n") << c.call;
    }
    // A close that fails once the job started: the job id, the warning, and 0.
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    ytest::CommandRun closing = ytest::runCommand(yclERBackup, " -t Y_FULL");
    clearFaults();
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.err, ytest::CloseFailedWarning("drbackup", ytest::kUnreachable));
    EXPECT_NE(closing.out.find_first_of("0123456789"), std::string::npos) << closing.out;
}

}  // namespace er_backup_test
