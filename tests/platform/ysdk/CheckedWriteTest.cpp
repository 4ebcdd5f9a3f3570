// A call that checks what allows its write checks it and writes in one write
// transaction: each road below races such a call against another process's
// act that would change what its check allowed (the removal of what the call
// works on, a password change, a second job of a kind that runs one at a
// time). The call, made in the test's process, is held at one of two points
// while a forked child, with a session and a store connection of its own,
// acts:
// - as its write transaction is about to begin (the write-begin observer),
//   before any of its checks: the child's act comes first and is done, and
//   the call's checks, made inside its write, see it: the call is refused and
//   writes nothing;
// - where its checks are done and its write is not yet made
//   (reachedCheckedWrite), inside its write transaction: the call holds the
//   store's write lock there, so the child's act waits for it, comes after
//   the call's write and answers as it does with the call's job, session or
//   change in the store: refused while a job it would take is in flight, or
//   carried out after the write.
// A check moved out of its write transaction fails the first, and a write
// made outside the transaction of its checks the second. Either way no job
// runs on what was removed, no session outlives the password it was opened
// with, and the store's invariants hold (checked at the end of each case).
// The roads come from the one lists: every kind of job a call starts
// (JobKinds.h) and every other call that passes reachedCheckedWrite
// (kCheckedCalls) has a road, and each road sees its call pass
// reachedCheckedWrite under the name it gives.

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/ysdk/JobStarters.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Session.h"
#include "ysdk/Store.h"

namespace checked_write_test {

using ysdk::kCheckedCall;
using ysdk::kCode;
using ysdk::kJobOperation;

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

YSDKResult deleteStoragePolicy(int id) {
    _YDeleteStoragePolicyParameters request;
    request.storagePolicyId = id;
    return YSDKDeleteStoragePolicy_XML(&request);
}

YSDKResult pruneJob(int64_t job) {
    _YPruneDataByJobIdParameters request;
    request.storagePolicyId = -1;
    request.copyId = -1;
    request.jobIds = {job};
    std::string outcome;
    return YSDKPruneDataByJobId(&request, &outcome);
}

// A data aging job, and a full DR backup, described by one word, which tells
// the test's job from the child's.
YSDKResult ageData(const char* description) {
    _YAgeDataParameters request;
    request.jobDescription = {description};
    _YAgeDataInfo info;
    return YSDKAgeData(&request, &info);
}
YSDKResult drBackup(const char* description) {
    _YERBackupParameters request;
    request.backupType = 1;
    request.jobDescription = {description};
    _YERBackupInfo info;
    return YSDKERBackup(&request, &info);
}

// An update of a client: an upgrade, or an automatic update.
YSDKResult updateClient(int clientId, const char* name, bool upgrade) {
    _YYendralUpdateParameters request;
    request.clientId = clientId;
    std::strcpy(request.clientName, name);
    if (upgrade) request.options[17] = '1';
    request.options[19] = '\0';
    _YYendralUpdateInfo info;
    return YSDKYendralUpdate(&request, &info);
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

// What a query of the store answers, as a number, through a connection of
// its own: -1 when it answers no row.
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

// A task job on mixed13, its client named by name alone and in another case,
// as yoperation execute sends one.
YSDKResult taskOnMixed13() {
    _YExecuteParams request;
    request.requestText =
        "<TMMsg_CreateTaskReq><taskInfo><associations clientName=\"MIXED13\"/>"
        "<subTasks><subTask subTaskType=\"3\"/></subTasks></taskInfo></TMMsg_CreateTaskReq>";
    _YExecuteInfo info;
    const YSDKResult code = YSDKQExecute(&request, &info);
    return code != 0 ? code : static_cast<YSDKResult>(info.exitValue);
}

// A storage policy of its own, SP_Race, with its primary copy.
constexpr const char* kRacePolicy =
    "INSERT INTO storage_policies(id, name) VALUES (80, 'SP_Race');"
    "INSERT INTO storage_policy_copies(id, policy_id, name, is_primary) VALUES (80, 80, 'Primary', 1);";

struct Road {
    const char* name;
    // What the call passes reachedCheckedWrite under: the operation of the
    // job it starts, or the call (kCheckedCalls).
    std::string_view checked;
    const char* prepare;  // SQL loaded over job_data.sql first
    YSDKResult (*start)();  // the call that checks and writes, in the test's process
    YSDKResult (*other)();  // the other process's act, in the child, while the call is held
    // The promise the call's write kept: true when the write is in the store
    // (or its file written), as the child sees it just after its act, or the
    // test once the call was refused.
    bool (*written)();
    YSDKResult otherAfter;  // the other act's answer, coming after the call's write
    YSDKResult startAfter;  // the call's answer, coming after the other act: its checks see it
    // What the race leaves whichever comes first, beside the store's
    // invariants; null for nothing more.
    bool (*kept)() = nullptr;
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

const Road kRoads[] = {
    {"BackupAgainstTheDeletionOfItsStoragePolicy", kJobOperation<"Backup">, kRacePolicy,
     [] { return backupOfPlaced("SP_Race"); }, [] { return deleteStoragePolicy(80); },
     [] { return numberOf("SELECT count(*) FROM jobs WHERE storage_policy_name = 'SP_Race'") == 1; },
     kCode<"EntityHasActiveJob">, kCode<"NoSuchStoragePolicy">},
    {"BackupAgainstDeconfiguringItsClient", kJobOperation<"Backup">, "", [] { return backupOfPlaced(); },
     [] { return configureClient(1, 0, kDeconfigure); },
     [] { return numberOf("SELECT count(*) FROM jobs WHERE subclient_id = 70 AND state = 'Running'") == 1; },
     kCode<"EntityHasActiveJob">, kSdkClientDeconfigured},
    {"BackupAgainstDeconfiguringItsDatapod", kJobOperation<"Backup">, "", [] { return backupOfPlaced(); },
     [] { return configureClient(1, 29, kDeconfigure); },
     [] { return numberOf("SELECT count(*) FROM jobs WHERE subclient_id = 70 AND state = 'Running'") == 1; },
     kCode<"EntityHasActiveJob">, kSdkAgentDeconfigured},
    {"BackupAgainstTheDeletionOfItsSubclient", kJobOperation<"Backup">, "", [] { return backupOfPlaced(); },
     [] {
         _YDeleteSubclientParameters request;
         request.subclientId = 70;
         return YSDKDeleteSubclient(&request);
     },
     [] { return numberOf("SELECT count(*) FROM jobs WHERE subclient_id = 70 AND state = 'Running'") == 1; },
     kCode<"EntityHasActiveJob">, kCode<"NoSuchEntity">},
    // DR backups run one job at a time: the child starts a second.
    {"DrBackupAgainstASecondDrBackup", kJobOperation<"DR Backup">, "", [] { return drBackup("held"); },
     [] { return drBackup("other"); },
     [] {
         return numberOf("SELECT count(*) FROM jobs WHERE operation = 'DR Backup' AND description = 'held'") == 1;
     },
     kCode<"JobAlreadyRunning">, kCode<"JobAlreadyRunning">},
    {"AuxCopyAgainstTheDeletionOfItsTargetCopy", kJobOperation<"Aux Copy">, "",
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
     kCode<"EntityHasActiveJob">, kCode<"NoSuchStoragePolicy">},
    {"RestoreAgainstPruningTheJobItReads", kJobOperation<"Restore">, jobdata::kReadByRestores,
     [] {
         const _YRestoreParameters request = jobdata::restoreRequest("2:" + std::to_string(jobdata::kHeldJob));
         YRestoreInfo info;
         return YSDKRestore(&request, &info);
     },
     [] { return pruneJob(jobdata::kHeldJob); },
     [] { return numberOf("SELECT count(*) FROM jobs_read WHERE job_id = 70") == 1; },
     kCode<"EntityHasActiveJob">, kCode<"NoProtectedFiles">},
    {"DatabaseRestoreAgainstPruningTheBackupItReads", kJobOperation<"Restore">, jobdata::kReadByRestores,
     [] {
         const _YDBRestoreParameters request = jobdata::dbRestoreRequest();
         YRestoreInfo info;
         return YSDKDBRestore(&request, &info);
     },
     [] { return pruneJob(71); }, [] { return numberOf("SELECT count(*) FROM jobs_read WHERE job_id = 71") == 1; },
     kCode<"EntityHasActiveJob">, kCode<"NoProtectedFiles">},
    // Data aging runs one job at a time: the child starts a second.
    {"DataAgingAgainstASecondDataAging", kJobOperation<"Data Aging">, "", [] { return ageData("held"); },
     [] { return ageData("other"); },
     [] {
         return numberOf("SELECT count(*) FROM jobs WHERE operation = 'Data Aging' AND description = 'held'") == 1;
     },
     kCode<"JobAlreadyRunning">, kCode<"JobAlreadyRunning">},
    {"AutomaticUpdateAgainstDeconfiguringItsClient", kJobOperation<"Automatic Update">, "",
     [] { return updateClient(1, "linux01", false); }, [] { return configureClient(1, 0, kDeconfigure); },
     [] { return numberOf("SELECT count(*) FROM update_jobs WHERE target_id = 1 AND upgrade = 0") == 1; },
     kCode<"EntityHasActiveJob">, kSdkClientDeconfigured},
    {"UpgradeAgainstDeconfiguringItsClient", kJobOperation<"Upgrade">, "",
     [] { return updateClient(2, "winsrv01", true); }, [] { return configureClient(2, 0, kDeconfigure); },
     [] { return numberOf("SELECT count(*) FROM update_jobs WHERE target_id = 2 AND upgrade = 1") == 1; },
     kCode<"EntityHasActiveJob">, kSdkClientDeconfigured},
    // The task names its client by its name alone, in another case.
    {"TaskAgainstDeconfiguringItsClient", kJobOperation<"Task">, "", taskOnMixed13,
     [] { return configureClient(3, 0, kDeconfigure); },
     [] { return numberOf("SELECT count(*) FROM jobs WHERE operation = 'Task' AND client_id = 3") == 1; },
     kCode<"EntityHasActiveJob">, kSdkClientDeconfigured},
    // The password change ends every session of the user, the one just opened too.
    {"SignInAgainstAPasswordChange", kCheckedCall<"YSDKLoginApi">, "", bobSignsIn, changeBobsPassword,
     [] {
         return numberOf("SELECT count(*) FROM sessions s JOIN users u ON u.id = s.user_id WHERE u.name = 'bob'") ==
                1;
     },
     0, kCode<"SignInRefused">,
     [] {
         return numberOf("SELECT count(*) FROM sessions s JOIN users u ON u.id = s.user_id "
                         "WHERE u.name = 'bob' AND s.revoked = 0") == 0;
     }},
    // The client goes after the logs were collected, its job and their record with it.
    {"LogCollectionAgainstTheDeletionOfTheJobsClient", kCheckedCall<"YSDKSendLogs">,
     "INSERT INTO jobs(id, category, operation, state, client_id, client_name, start_time, end_time) "
     "VALUES (90, 2, 'Backup', 'Completed', 5, 'oldhost', 1700000000, 1700000600);",
     collectLogsOfJob90, [] { return configureClient(5, 0, kDelete); },
     [] {
         struct stat status {};
         return stat((logFolder() + "/Job90_logs.txt").c_str(), &status) == 0;
     },
     0, kCode<"NoSuchJob">},
    // The medium was relabelled for a client still configured.
    {"RelabellingScriptAgainstDeconfiguringItsClient", kCheckedCall<"YSDKExecuteScript">,
     "INSERT INTO media(id, library_id, scratch_pool_id, barcode, location, status, unique_id) "
     "VALUES (90, 1, 1, 'RACE01', 'Slot 9', 'Spare', 'UID-RACE');",
     relabelForLinux01, [] { return configureClient(1, 0, kDeconfigure); },
     [] { return numberOf("SELECT count(*) FROM media WHERE barcode = 'RACE02'") == 1; }, 0,
     kSdkClientDeconfigured},
};

// Where the call is held while the child acts.
enum class Hold {
    BeforeItsWrite,  // as its write transaction is about to begin: the child's act comes first
    InsideItsWrite,  // at reachedCheckedWrite: the child's act waits for the call's write
};

// What the child reports through its pipe: that its act waits for the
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

[[noreturn]] void runOtherAct(const Road& road, int go, int reports) {
    alarm(kRaceBoundSeconds);
    g_reports = reports;
    _YInitializeParameters session;
    if (YSDKInitialize(&session) != 0) _exit(2);
    sqlite3_busy_handler(ysdk::currentSession()->store->handle(), reportWait, nullptr);
    char byte = 0;
    if (read(go, &byte, 1) != 1) _exit(3);
    Report done{'d'};
    done.answer = road.other();
    done.written = road.written();
    _exit(write(reports, &done, sizeof done) == sizeof done ? 0 : 4);
}

class CheckedWriteTest : public ytest::HubserveSessionTest,
                         public ::testing::WithParamInterface<std::tuple<Road, Hold>> {
protected:
    CheckedWriteTest() : HubserveSessionTest({"job_data.sql"}) {}
};

TEST_P(CheckedWriteTest, TheOtherActComesWhollyBeforeTheChecksOrWhollyAfterTheWrite) {
    const auto& [road, hold] = GetParam();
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
    if (child == 0) runOtherAct(road, go[0], reports[1]);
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
    const auto letOtherGo = [&] {
        held = true;
        const char byte = 'g';
        ASSERT_EQ(write(go[1], &byte, 1), 1);
        next();
    };
    // How many write transactions the call began, and where it reached its checked write.
    int begun = 0;
    int begunAtCheckedWrite = 0;
    bool inTransactionAtCheckedWrite = false;
    std::set<std::string> checked;
    ysdk::setWriteBeginObserver([&] {
        ++begun;
        if (hold == Hold::BeforeItsWrite && !held) letOtherGo();
    });
    ysdk::setCheckedWriteObserver([&](std::string_view what) {
        checked.emplace(what);
        begunAtCheckedWrite = begun;
        inTransactionAtCheckedWrite = sqlite3_get_autocommit(ysdk::currentSession()->store->handle()) == 0;
        if (hold == Hold::InsideItsWrite && !held) letOtherGo();
    });
    const YSDKResult started = road.start();
    ysdk::setWriteBeginObserver({});
    ysdk::setCheckedWriteObserver({});
    const bool heldThere = held;
    if (!held) letOtherGo();
    while (done.kind != 'd' && next()) {
    }
    close(go[1]);
    close(reports[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's process ended with " << status;

    if (road.kept) {
        EXPECT_TRUE(road.kept()) << "what the race leaves";
    }
    if (hold == Hold::BeforeItsWrite) {
        EXPECT_TRUE(heldThere) << "the call began no write";
        EXPECT_FALSE(waited) << "the call held the store's write lock before its write began";
        EXPECT_EQ(done.answer, 0) << "the child's act, coming first";
        EXPECT_EQ(started, road.startAfter) << "the call, coming after the child's act";
        EXPECT_FALSE(road.written()) << "the call wrote what its checks should have refused";
        return;
    }
    EXPECT_TRUE(heldThere) << "the call never reached its checked write";
    EXPECT_EQ(checked, std::set<std::string>{std::string(road.checked)}) << "what passed reachedCheckedWrite";
    EXPECT_TRUE(inTransactionAtCheckedWrite) << "the checked write is outside a write transaction";
    EXPECT_EQ(begunAtCheckedWrite, 1) << "the checked write is not in the call's first write transaction, whose "
                                         "begin the call is held at to see its checks";
    EXPECT_EQ(started, 0) << "the call";
    EXPECT_TRUE(waited) << "the child's act did not wait for the call's write";
    EXPECT_EQ(done.answer, road.otherAfter) << "the child's act, coming after the call's write";
    EXPECT_TRUE(done.written) << "the call's write was not in the store when the child's act ended";
}

INSTANTIATE_TEST_SUITE_P(Roads, CheckedWriteTest,
                         ::testing::Combine(::testing::ValuesIn(kRoads),
                                            ::testing::Values(Hold::BeforeItsWrite, Hold::InsideItsWrite)),
                         [](const ::testing::TestParamInfo<std::tuple<Road, Hold>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Hold::BeforeItsWrite ? "_HeldBeforeItsWrite"
                                                                                     : "_HeldInsideItsWrite");
                         });

// Every kind of job a call starts and every other checked call has a road,
// and every road names one of them.
TEST(CheckedWriteRoadsTest, EveryKindOfJobACallStartsAndEveryCheckedCallHasARoad) {
    std::set<std::string_view> raced, listed;
    for (const Road& road : kRoads) raced.insert(road.checked);
    for (const ysdk::JobKind& kind : ysdk::jobKinds()) {
        if (kind.startedBy.empty()) continue;
        listed.insert(kind.operation);
        EXPECT_TRUE(raced.count(kind.operation)) << "no road races a start of the kind " << kind.operation << " ("
                                                 << kind.startedBy << ")";
    }
    for (std::string_view call : ysdk::kCheckedCalls) {
        listed.insert(call);
        EXPECT_TRUE(raced.count(call)) << "no road races the checked call " << call;
    }
    for (std::string_view road : raced) EXPECT_TRUE(listed.count(road)) << road << " is neither list's";
}

}  // namespace checked_write_test
