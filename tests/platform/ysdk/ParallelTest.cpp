#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Store.h"

namespace {

class ParallelTest : public ytest::HubserveTest {};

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

}  // namespace
