// A call that checks what allows its write checks it and writes in one write
// transaction: each road below races such a call against the removal of what
// its check allowed, in another process. The call, made in the test's
// process, is held where its checks are done and its write is not yet made
// (reachedCheckedWrite); a forked child, with a session and a store
// connection of its own, then makes the removal. The call holds the store's
// write lock there, so the removal waits for it, comes after the call's write
// and answers as it does with the call's job, session or change in the store:
// refused while a job it would take is in flight, or carried out after the
// write. Either way no job runs on what was removed, no session outlives the
// password it was opened with, and the store's invariants hold (checked at the
// end of each case).

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/ysdk/JobStarters.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"
#include "ysdk/Session.h"
#include "ysdk/Store.h"

namespace checked_write_test {

using ysdk::kCode;

// A race still running after this long is ended, and the case fails instead of hanging.
constexpr unsigned kRaceBoundSeconds = 120;

// The linux01 backup of the subclient placed (job_data.sql); `policy` names
// the storage policy it writes to, empty for the subclient's own.
YSDKResult backupOfPlaced(const char* policy = "") {
    _YBackupParameters request;
    request.levelAndOptions = 1;
    request.clientId = 1;
    std::strcpy(request.clientName, "linux01");
    request.appType = 29;
    request.instanceId = 1;
    request.backupSetId = 1;
    request.subclientId = 70;
    std::strcpy(request.storagePolicyName, policy);
    YBackupInfo info;
    return YSDKBackup(&request, &info);
}

YSDKResult configureClient(int clientId, int appType, int operation) {
    _YConfigureClientParameters request;
    request.clientId = clientId;
    request.appType = appType;
    request.operation = operation;
    return YSDKConfigureClient(&request);
}
constexpr int kDeconfigure = 4;
constexpr int kDelete = 2;

YSDKResult pruneJob(int64_t job) {
    _YPruneDataByJobIdParameters request;
    request.storagePolicyId = -1;
    request.copyId = -1;
    request.jobIds = {job};
    std::string outcome;
    return YSDKPruneDataByJobId(&request, &outcome);
}

// Bob signs in with his first password, as ylogin does; the process's own
// session is closed for it and opened again after.
YSDKResult bobSignsIn() {
    YSDKDeInitialize();
    _YInitializeParameters signIn;
    YSDKResult code = YSDKInitializeWithLoginFlag(&signIn, 1, 1, 0);
    if (code == 0) {
        _YLoginParameters request;
        std::strcpy(request.userName, "bob");
        std::strcpy(request.password, "Bob-first");
        request.getToken = true;
        _YLoginResp response;
        code = YSDKLoginApi(&request, &response);
    }
    YSDKDeInitialize();
    _YInitializeParameters session;
    EXPECT_EQ(YSDKInitialize(&session), 0);
    return code;
}

// What a child's query of the store answers, as a number: -1 when it answers no row.
int64_t numberOf(const char* sql) {
    std::unique_ptr<ysdk::Store> store;
    if (ysdk::Store::open(YCMD_TEST_HOST, &store) != 0) return -1;
    ysdk::Statement query(store->handle(), sql);
    return query.step() == ysdk::Statement::Step::Row ? query.integer(0) : -1;
}

YSDKResult changeBobsPassword() {
    _YSetOrvantaUserParameters request;
    request.operation = 3;
    request.userId = static_cast<int>(numberOf("SELECT id FROM users WHERE name = 'bob'"));
    std::strcpy(request.loginName, "bob");
    std::strcpy(request.password, "Bob-second");
    return YSDKSetOrvantaUser(&request);
}

// Where the logs of a job are collected: a folder of the test's installation.
std::string logFolder() { return std::string(std::getenv("YCOMMAND_HOME")) + "/logs"; }

YSDKResult collectLogsOfJob90() {
    _YSendLogs request;
    request.destinationPath = logFolder();
    request.jobId = 90;
    return YSDKSendLogs(&request);
}

YSDKResult relabelForLinux01() {
    _YExecuteScriptParams script;
    script.databaseName = "hubserv";
    script.scriptName = "SetMediaBarcode";
    script.mode = 1;
    script.clientId = 1;
    script.outputFormat = "xls";
    script.inputs = {{0, "RACE02"}, {0, "RACE01"}, {0, "UID-RACE"}};
    _YExecuteScriptInfo info;
    return YSDKExecuteScript(&script, &info);
}

struct Road {
    const char* name;
    const char* prepare;  // SQL loaded over job_data.sql first
    YSDKResult (*start)();  // the call that checks and writes, in the test's process
    YSDKResult (*removal)();  // in the child, once the call is held
    // The promise the start's write kept, as the child sees it just after
    // its removal: true when the write is in the store (or its file written).
    bool (*written)();
    YSDKResult removalAnswer;  // coming after the write
    YSDKResult startAnswer = 0;
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

const Road kRoads[] = {
    {"BackupAgainstTheDeletionOfItsStoragePolicy",
     "INSERT INTO storage_policies(id, name) VALUES (80, 'SP_Race');"
     "INSERT INTO storage_policy_copies(id, policy_id, name, is_primary) VALUES (80, 80, 'Primary', 1);",
     [] { return backupOfPlaced("SP_Race"); },
     [] {
         _YDeleteStoragePolicyParameters request;
         request.storagePolicyId = 80;
         return YSDKDeleteStoragePolicy_XML(&request);
     },
     [] { return numberOf("SELECT count(*) FROM jobs WHERE storage_policy_name = 'SP_Race'") == 1; },
     kCode<"EntityHasActiveJob">},
    {"BackupAgainstDeconfiguringItsClient", "", [] { return backupOfPlaced(); },
     [] { return configureClient(1, 0, kDeconfigure); },
     [] { return numberOf("SELECT count(*) FROM jobs WHERE subclient_id = 70 AND state = 'Running'") == 1; },
     kCode<"EntityHasActiveJob">},
    {"BackupAgainstDeconfiguringItsDatapod", "", [] { return backupOfPlaced(); },
     [] { return configureClient(1, 29, kDeconfigure); },
     [] { return numberOf("SELECT count(*) FROM jobs WHERE subclient_id = 70 AND state = 'Running'") == 1; },
     kCode<"EntityHasActiveJob">},
    {"BackupAgainstTheDeletionOfItsSubclient", "", [] { return backupOfPlaced(); },
     [] {
         _YDeleteSubclientParameters request;
         request.subclientId = 70;
         return YSDKDeleteSubclient(&request);
     },
     [] { return numberOf("SELECT count(*) FROM jobs WHERE subclient_id = 70 AND state = 'Running'") == 1; },
     kCode<"EntityHasActiveJob">},
    {"AuxCopyAgainstTheDeletionOfItsTargetCopy", "",
     [] {
         _YAuxCopyParameters request;
         request.storagePolicyId = 70;
         request.copyId = static_cast<int>(jobdata::kSecond);
         int64_t job = 0;
         return YSDKAuxCopy(&request, &job);
     },
     [] {
         _YDeleteStoragePolicyCopyParameters request;
         request.storagePolicyId = 70;
         request.copyId = static_cast<int>(jobdata::kSecond);
         return YSDKDeleteStoragePolicyCopy_XML(&request);
     },
     [] { return numberOf("SELECT count(*) FROM aux_copy_jobs WHERE copy_id = 71") == 1; },
     kCode<"EntityHasActiveJob">},
    {"RestoreAgainstPruningTheJobItReads", jobdata::kReadByRestores,
     [] {
         const _YRestoreParameters request = jobdata::restoreRequest("2:" + std::to_string(jobdata::kHeldJob));
         YRestoreInfo info;
         return YSDKRestore(&request, &info);
     },
     [] { return pruneJob(jobdata::kHeldJob); },
     [] { return numberOf("SELECT count(*) FROM jobs_read WHERE job_id = 70") == 1; },
     kCode<"EntityHasActiveJob">},
    {"DatabaseRestoreAgainstPruningTheBackupItReads", jobdata::kReadByRestores,
     [] {
         const _YDBRestoreParameters request = jobdata::dbRestoreRequest();
         YRestoreInfo info;
         return YSDKDBRestore(&request, &info);
     },
     [] { return pruneJob(71); },
     [] { return numberOf("SELECT count(*) FROM jobs_read WHERE job_id = 71") == 1; },
     kCode<"EntityHasActiveJob">},
    {"UpdateAgainstDeconfiguringItsClient", "",
     [] {
         _YYendralUpdateParameters request;
         request.clientId = 1;
         std::strcpy(request.clientName, "linux01");
         request.options[19] = '\0';
         _YYendralUpdateInfo info;
         return YSDKYendralUpdate(&request, &info);
     },
     [] { return configureClient(1, 0, kDeconfigure); },
     [] { return numberOf("SELECT count(*) FROM update_jobs") == 1; }, kCode<"EntityHasActiveJob">},
    // The task names its client by its name alone.
    {"TaskAgainstDeconfiguringItsClient", "",
     [] {
         _YExecuteParams request;
         request.requestText =
             "<TMMsg_CreateTaskReq><taskInfo><associations clientName=\"MIXED13\"/></taskInfo></TMMsg_CreateTaskReq>";
         _YExecuteInfo info;
         return YSDKQExecute(&request, &info);
     },
     [] { return configureClient(3, 0, kDeconfigure); },
     [] { return numberOf("SELECT count(*) FROM jobs WHERE operation = 'Task' AND client_id = 3") == 1; },
     kCode<"EntityHasActiveJob">},
    // The password change ends every session of the user, the one just opened too.
    {"SignInAgainstAPasswordChange", "", bobSignsIn, changeBobsPassword,
     [] {
         return numberOf("SELECT count(*) FROM sessions s JOIN users u ON u.id = s.user_id "
                         "WHERE u.name = 'bob' AND s.revoked = 1") == 1;
     },
     0},
    // The client goes after the logs were collected, its job and their record with it.
    {"LogCollectionAgainstTheDeletionOfTheJobsClient",
     "INSERT INTO jobs(id, category, operation, state, client_id, client_name, start_time, end_time) "
     "VALUES (90, 2, 'Backup', 'Completed', 5, 'oldhost', 1700000000, 1700000600);",
     collectLogsOfJob90, [] { return configureClient(5, 0, kDelete); },
     [] {
         struct stat status {};
         return stat((logFolder() + "/Job90_logs.txt").c_str(), &status) == 0;
     },
     0},
    // The medium was relabelled for a client still configured.
    {"RelabellingScriptAgainstDeconfiguringItsClient",
     "INSERT INTO media(id, library_id, scratch_pool_id, barcode, location, status, unique_id) "
     "VALUES (90, 1, 1, 'RACE01', 'Slot 9', 'Spare', 'UID-RACE');",
     relabelForLinux01, [] { return configureClient(1, 0, kDeconfigure); },
     [] { return numberOf("SELECT count(*) FROM media WHERE barcode = 'RACE02'") == 1; }, 0},
};

// What the child reports through its pipe: that its removal waits for the
// store's write lock, or that it is done, with its answer and what it saw.
struct Report {
    char kind = 0;  // 'w' waiting, 'd' done
    YSDKResult answer = 0;
    bool written = false;
};

int g_reports = -1;  // the child's end of its pipe to the test

// The child's busy handler: the first wait is reported; then it waits as the
// store's busy timeout would, within the race's bound.
int reportWait(void*, int tries) {
    static bool reported = false;
    if (!reported) {
        reported = true;
        const Report waiting{'w'};
        if (write(g_reports, &waiting, sizeof waiting) != sizeof waiting) return 0;
    }
    sqlite3_sleep(1);
    return tries < static_cast<int>(kRaceBoundSeconds) * 1000;
}

[[noreturn]] void runRemoval(const Road& road, int go, int reports) {
    alarm(kRaceBoundSeconds);
    g_reports = reports;
    _YInitializeParameters session;
    if (YSDKInitialize(&session) != 0) _exit(2);
    sqlite3_busy_handler(ysdk::currentSession()->store->handle(), reportWait, nullptr);
    char byte = 0;
    if (read(go, &byte, 1) != 1) _exit(3);
    Report done{'d'};
    done.answer = road.removal();
    done.written = road.written();
    _exit(write(reports, &done, sizeof done) == sizeof done ? 0 : 4);
}

class CheckedWriteTest : public ytest::HubserveSessionTest, public ::testing::WithParamInterface<Road> {
protected:
    CheckedWriteTest() : HubserveSessionTest({"job_data.sql"}) {}
};

TEST_P(CheckedWriteTest, TheRemovalWaitsForTheCheckedWriteAndComesAfterIt) {
    const Road& road = GetParam();
    if (*road.prepare) changeHubcell(road.prepare);
    addUser("bob", "Bob-first");
    ASSERT_EQ(mkdir(logFolder().c_str(), 0700), 0);

    int go[2], reports[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(reports), 0);
    // The child inherits no store connection: SQLite's locks of a connection
    // opened before a fork are not the child's, and its own would share them.
    ASSERT_EQ(YSDKDeInitialize(), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) runRemoval(road, go[0], reports[1]);
    _YInitializeParameters session;
    ASSERT_EQ(YSDKInitialize(&session), 0);
    close(go[0]);
    close(reports[1]);

    bool held = false, waited = false;
    Report done;
    const auto next = [&] {
        Report report;
        if (read(reports[0], &report, sizeof report) != sizeof report) return false;
        if (report.kind == 'w') waited = true;
        if (report.kind == 'd') done = report;
        return true;
    };
    const auto letRemovalGo = [&] {
        const char byte = 'g';
        ASSERT_EQ(write(go[1], &byte, 1), 1);
    };
    // Held between its checks and its write, the call lets the removal go
    // and goes on once the removal waits for the write lock or is done.
    ysdk::setCheckedWriteObserver([&] {
        if (held) return;
        held = true;
        letRemovalGo();
        next();
    });
    const YSDKResult started = road.start();
    ysdk::setCheckedWriteObserver({});
    if (!held) letRemovalGo();
    while (done.kind != 'd' && next()) {
    }
    close(go[1]);
    close(reports[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the removal's process ended with " << status;

    EXPECT_TRUE(held) << "the call never reached its write";
    EXPECT_EQ(started, road.startAnswer) << "the call";
    EXPECT_TRUE(waited) << "the removal did not wait for the call's write";
    EXPECT_EQ(done.answer, road.removalAnswer) << "the removal";
    EXPECT_TRUE(done.written) << "the call's write was not in the store when the removal ended";
}

INSTANTIATE_TEST_SUITE_P(Roads, CheckedWriteTest, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace checked_write_test
