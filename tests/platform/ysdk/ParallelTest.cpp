#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Store.h"

namespace parallel_test {

class ParallelTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        ytest::HubserveTest::SetUp();
        traceCalls();
    }
};

constexpr int kProcesses = 8;
constexpr int kCallsEach = 25;

// One process's work: a session and a run of calls, each journalled.
int callsOfOneProcess() {
    _YInitializeParameters request;
    if (YSDKInitialize(&request) != 0) return 1;
    for (int i = 0; i < kCallsEach; ++i) {
        _YStoragePolicyInfo* policies = nullptr;
        int32_t count = -1;
        YSDKResult code = YSDKGetStoragePolicies(&policies, &count);
        delete[] policies;
        if (code != 0 || count != 5) return 2;
    }
    return YSDKDeInitialize() == 0 ? 0 : 3;
}

TEST_F(ParallelTest, ProcessesWritingAtOnceLoseNothing) {
    clearJournal();
    // Calls are counted while a fault of their name is set: this one never applies.
    failCall("YSDKGetStoragePolicies", 0x999, 1, 1000000);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(callsOfOneProcess());
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "process " << child;
    }

    std::map<int64_t, int> callsByProcess;
    for (const auto& entry : journal("YSDKGetStoragePolicies")) ++callsByProcess[entry.pid];
    ASSERT_EQ(callsByProcess.size(), children.size());
    for (pid_t child : children) EXPECT_EQ(callsByProcess[child], kCallsEach) << "process " << child;

    // The call counter, a read and a write in the same transactions, lost no update either.
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
    ysdk::Statement counted(store->handle(), "SELECT count FROM call_counts WHERE call = 'YSDKGetStoragePolicies'");
    ASSERT_EQ(counted.step(), ysdk::Statement::Step::Row);
    EXPECT_EQ(counted.integer(0), kProcesses * kCallsEach);
}

constexpr int kRacers = 6;
constexpr int kRoundsEach = 12;
// A process still racing after this long is killed, and the test fails instead of hanging.
constexpr unsigned kRaceBoundSeconds = 120;
constexpr int kSuspend = 0x21;
constexpr int kResume = 0x22;

// One process's read-then-write work: a backup (the client and subclient are
// read, then a job is written), then the job suspended and resumed (the job
// is read, then changed). Each write must succeed.
int raceOfOneProcess() {
    alarm(kRaceBoundSeconds);
    _YInitializeParameters session;
    if (YSDKInitialize(&session) != 0) return 1;
    for (int i = 0; i < kRoundsEach; ++i) {
        _YBackupParameters backup;
        backup.clientId = 1;
        backup.subclientId = 2;
        YBackupInfo info;
        if (YSDKBackup(&backup, &info) != 0 || info.jobId <= 0) return 2;
        for (int operation : {kSuspend, kResume}) {
            _YJobControlParameters control;
            control.operation = operation;
            control.jobId = info.jobId;
            if (YSDKJobControl(&control) != 0) return 3;
        }
    }
    return YSDKDeInitialize() == 0 ? 0 : 4;
}

TEST_F(ParallelTest, ReadThenWriteWorkOfSeveralProcessesLosesNoWriteAndFailsNone) {
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
    int64_t lastJobBefore = 0;
    {
        ysdk::Statement last(store->handle(), "SELECT COALESCE(MAX(id), 0) FROM jobs");
        ASSERT_EQ(last.step(), ysdk::Statement::Step::Row);
        lastJobBefore = last.integer(0);
    }
    clearJournal();
    std::vector<pid_t> children;
    for (int i = 0; i < kRacers; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(raceOfOneProcess());
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "process " << child << " ran past its bound";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "process " << child;
    }

    // Every backup is a job of its own, suspended and resumed once: Running again.
    ysdk::Statement jobs(store->handle(), "SELECT state, COUNT(*) FROM jobs WHERE id > ?1 GROUP BY state",
                         {lastJobBefore});
    ASSERT_EQ(jobs.step(), ysdk::Statement::Step::Row);
    EXPECT_EQ(jobs.text(0), "Running");
    EXPECT_EQ(jobs.integer(1), kRacers * kRoundsEach);
    EXPECT_EQ(jobs.step(), ysdk::Statement::Step::Done);

    std::map<int64_t, int> backups, controls;
    for (const auto& entry : journal("YSDKBackup")) ++backups[entry.pid];
    for (const auto& entry : journal("YSDKJobControl")) ++controls[entry.pid];
    for (pid_t child : children) {
        EXPECT_EQ(backups[child], kRoundsEach) << "process " << child;
        EXPECT_EQ(controls[child], 2 * kRoundsEach) << "process " << child;
    }
}

}  // namespace parallel_test
