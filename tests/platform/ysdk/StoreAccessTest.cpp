// What calls write to a store: nothing unless tracing is on or a fault of
// the call is set; a listing works on a store it may not change.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"
#include "ysdk/Store.h"

namespace {

class StoreAccessTest : public ytest::HubserveTest {
protected:
    std::string storeFile() { return root + "/hubserve/" + kHost + ".db"; }
};

// The state of a file that a write would change: whether it exists, its size
// and the time it was last written.
struct FileState {
    bool exists = false;
    off_t size = 0;
    timespec written{};
    bool operator==(const FileState& other) const {
        return exists == other.exists && size == other.size && written.tv_sec == other.written.tv_sec &&
               written.tv_nsec == other.written.tv_nsec;
    }
};

FileState stateOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return FileState{};
    return FileState{true, st.st_size, st.st_mtim};
}

// A session, a few listings and the end of the session, as a listing command makes them.
YSDKResult listSomething(int32_t* clients) {
    _YInitializeParameters request;
    if (YSDKResult code = YSDKInitialize(&request)) return code;
    _YClientInfo* records = nullptr;
    YSDKResult code = YSDKGetClients(&records, clients, "", 0);
    delete[] records;
    if (code != 0) return code;
    _YGetJobsParameters jobs;
    _YGetJobsInfo result;
    code = YSDKGetJobs(&jobs, &result, nullptr);
    delete[] result.jobs;
    if (code != 0 && code != 12) return code;
    return YSDKDeInitialize();
}

TEST_F(StoreAccessTest, CallsWithTracingOffAndNoFaultWriteNothing) {
    // The store as users have it: tracing off.
    const FileState database = stateOf(storeFile());
    const FileState wal = stateOf(storeFile() + "-wal");
    ASSERT_TRUE(database.exists);

    int32_t clients = -1;
    ASSERT_EQ(listSomething(&clients), 0);
    EXPECT_GT(clients, 0);

    EXPECT_TRUE(stateOf(storeFile()) == database) << "the database file was written";
    // SQLite makes an empty WAL to read a store in WAL mode where the last writer removed it.
    const FileState walAfter = stateOf(storeFile() + "-wal");
    if (wal.exists)
        EXPECT_TRUE(walAfter == wal) << "the WAL was written";
    else
        EXPECT_EQ(walAfter.size, 0) << "the WAL was written";
    EXPECT_EQ(hubcellNumber("SELECT COUNT(*) FROM journal"), 0);
    EXPECT_EQ(hubcellNumber("SELECT COUNT(*) FROM call_counts"), 0);

    // Tracing on: the same calls are journalled, in order.
    traceCalls();
    ASSERT_EQ(listSomething(&clients), 0);
    std::vector<std::string> calls;
    for (const auto& entry : journal()) calls.push_back(entry.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKGetJobs", "YSDKDeInitialize"}));
}

TEST_F(StoreAccessTest, AFaultCountsTheCallsOfItsNameFromWhenItIsSet) {
    _YInitializeParameters request;
    ASSERT_EQ(YSDKInitialize(&request), 0);
    auto listPolicies = [] {
        _YStoragePolicyInfo* policies = nullptr;
        int32_t count = -1;
        YSDKResult code = YSDKGetStoragePolicies(&policies, &count);
        delete[] policies;
        return code;
    };
    for (int i = 0; i < 3; ++i) ASSERT_EQ(listPolicies(), 0);
    EXPECT_EQ(hubcellNumber("SELECT COUNT(*) FROM call_counts"), 0) << "no fault, no count";

    // From the second call after it is set, once; calls of other names are not counted.
    failCall("YSDKGetStoragePolicies", 0x777, 1, 2);
    EXPECT_EQ(listPolicies(), 0);
    EXPECT_EQ(listPolicies(), 0x777);
    EXPECT_EQ(listPolicies(), 0);
    EXPECT_EQ(hubcellNumber("SELECT count FROM call_counts WHERE call = 'YSDKGetStoragePolicies'"), 3);
    EXPECT_EQ(hubcellNumber("SELECT COUNT(*) FROM call_counts WHERE call <> 'YSDKGetStoragePolicies'"), 0);
    EXPECT_EQ(YSDKDeInitialize(), 0);
}

// Exit codes of the process that works on the read-only store.
enum ReadOnlyRun { kListed = 0, kCannotDropRights = 10, kListingFailed, kWrongCount, kWriteNotRefused };

int workOnReadOnlyStore(const std::string& home, int32_t expectedClients) {
    namespace fs = std::filesystem;
    const std::string folder = home + "/hubserve";
    // The superuser may write anywhere: the process becomes another user, who owns the files but may not
    // write them.
    const bool superuser = geteuid() == 0;
    constexpr uid_t kOther = 65534;
    if (superuser) {
        if (chown(home.c_str(), kOther, kOther) != 0) return kCannotDropRights;
        for (const auto& entry : fs::recursive_directory_iterator(home))
            if (lchown(entry.path().c_str(), kOther, kOther) != 0) return kCannotDropRights;
    }
    for (const auto& entry : fs::directory_iterator(folder)) chmod(entry.path().c_str(), 0400);
    chmod(folder.c_str(), 0500);
    if (superuser && (setgid(kOther) != 0 || setuid(kOther) != 0)) return kCannotDropRights;

    int32_t clients = -1;
    if (listSomething(&clients) != 0) return kListingFailed;
    if (clients != expectedClients) return kWrongCount;
    // A call that has to write is refused, and the store is left as it was.
    _YInitializeParameters request;
    if (YSDKInitialize(&request) != 0) return kListingFailed;
    _YBackupParameters backup;
    backup.clientId = 1;
    backup.subclientId = 2;
    YBackupInfo info;
    if (YSDKBackup(&backup, &info) != ysdk::kCode<"StoreFailure">) return kWriteNotRefused;
    YSDKDeInitialize();
    return kListed;
}

TEST_F(StoreAccessTest, AListingWorksOnAStoreItMayNotChange) {
    const int64_t clients = hubcellNumber("SELECT COUNT(*) FROM clients");
    const int64_t jobs = hubcellNumber("SELECT COUNT(*) FROM jobs");
    ASSERT_GT(clients, 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(workOnReadOnlyStore(root, static_cast<int32_t>(clients)));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The files are this process's again, so that the test's folder can be removed.
    chmod((root + "/hubserve").c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kListed);
    EXPECT_EQ(hubcellNumber("SELECT COUNT(*) FROM jobs"), jobs);
}

TEST_F(StoreAccessTest, NameLookupsUseAnIndex) {
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
    struct Case {
        const char* sql;
        const char* index;
    } cases[] = {
        {"SELECT id FROM clients WHERE name = 'LINUX01' COLLATE NOCASE", "clients_by_name"},
        {"SELECT id FROM client_groups WHERE name = 'x' COLLATE NOCASE", "client_groups_by_name"},
        {"SELECT id FROM instances WHERE client_id = 1", "instances_by_client"},
        {"SELECT id FROM backup_sets WHERE instance_id = 1", "backup_sets_by_instance"},
        {"SELECT id FROM subclients WHERE backup_set_id = 1", "subclients_by_backup_set"},
        {"SELECT id FROM agents WHERE client_id = 1", "agents_by_client"},
        {"SELECT id FROM faults WHERE call = 'YSDKGetClients'", "faults_by_call"},
    };
    for (const Case& c : cases) {
        ysdk::Statement plan(store->handle(), ("EXPLAIN QUERY PLAN " + std::string(c.sql)).c_str());
        std::string steps;
        while (plan.step() == ysdk::Statement::Step::Row) steps += plan.text(3) + "\n";
        EXPECT_NE(steps.find(c.index), std::string::npos) << c.sql << "\n" << steps;
    }
}

}  // namespace
