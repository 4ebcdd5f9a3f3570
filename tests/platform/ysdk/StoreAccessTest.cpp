// What calls write to a store: nothing unless tracing is on or a fault of
// the call is set; a listing works on a store it may not change and leaves
// nothing that refuses a later writer; a store whose files refuse (a mode, a
// read-only or full file system) says which file and why, and loses nothing.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Harness.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Store.h"

namespace store_access_test {

class StoreAccessTest : public ytest::HubserveTest {
protected:
    std::string storeFolder() { return root + "/hubserve"; }
    std::string storeFile() { return storeFolder() + "/" + kHost + ".db"; }
    // What storeHealth answers for the store as the test found it.
    std::string healthy() {
        return "ok, 0 dangling, " + std::to_string(hubcellNumber("SELECT COUNT(*) FROM jobs")) + " jobs";
    }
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

// A superuser may write any file, so a test of what the store's files refuse
// hands the installation to another user and works as that user in forked
// children; a test run by another user works as itself.
constexpr uid_t kOtherUser = 65534;
// The answer of a child that could not make what its test needs (a user
// whose file modes bind, a mount namespace): the test is skipped with it.
const std::string kCannot = "cannot ";
const std::string kCannotChangeUser = kCannot + "become a user whose file modes bind";

// Why a child could not make what its test needs; empty when it could.
std::string cannotRun(const std::vector<std::string>& answers) {
    return answers.size() == 1 && answers[0].rfind(kCannot, 0) == 0 ? answers[0] : "";
}

bool superuser() { return geteuid() == 0; }

// In the test's process: gives every file of the installation to the other user.
void handInstallationToOtherUser(const std::string& home) {
    if (!superuser()) return;
    ASSERT_EQ(chown(home.c_str(), kOtherUser, kOtherUser), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
        ASSERT_EQ(lchown(entry.path().c_str(), kOtherUser, kOtherUser), 0) << entry.path();
}

// In a child: becomes the user the installation was handed to.
bool becomeOtherUser() { return !superuser() || (setgid(kOtherUser) == 0 && setuid(kOtherUser) == 0); }

// A code as the texts of answersOfChild carry it.
std::string hex(YSDKResult code) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(code));
    return text;
}

// The store's text for a refusal of its files.
std::string refusal(const char* verb, const std::string& file, const char* reason) {
    return std::string("The Hubserve cannot ") + verb + " its store " + file + ": " + reason + ".";
}

const std::string kStoreFailure = hex(ysdk::kCode<"StoreFailure">);
const std::string kNoStore = hex(ysdk::kCode<"NoStore">);

// A session, a backup and the end of the session: a call that has to write.
// Answers the backup's code and text.
std::vector<std::string> writeSomething() {
    _YInitializeParameters request;
    YSDKResult code = YSDKInitialize(&request);
    if (code == 0) {
        _YBackupParameters backup;
        backup.clientId = 1;
        backup.subclientId = 2;
        YBackupInfo info;
        code = YSDKBackup(&backup, &info);
    }
    const std::vector<std::string> answers{hex(code), code == 0 ? "" : YSDKGetErrorString(&code)};
    YSDKDeInitialize();
    return answers;
}

// A listing's code and text, as writeSomething answers them.
std::vector<std::string> listAnything() {
    int32_t clients = -1;
    YSDKResult code = listSomething(&clients);
    return {hex(code), code == 0 ? "" : YSDKGetErrorString(&code)};
}

TEST_F(StoreAccessTest, AListingWorksOnAStoreItMayNotChange) {
    namespace fs = std::filesystem;
    const int64_t clients = hubcellNumber("SELECT COUNT(*) FROM clients");
    const int64_t jobs = hubcellNumber("SELECT COUNT(*) FROM jobs");
    ASSERT_GT(clients, 0);
    handInstallationToOtherUser(root);
    const std::string folder = storeFolder();
    for (const auto& entry : fs::directory_iterator(folder)) chmod(entry.path().c_str(), 0400);
    chmod(folder.c_str(), 0500);

    const std::vector<std::string> answers = ytest::answersOfChild([&]() -> std::vector<std::string> {
        if (!becomeOtherUser()) return {kCannotChangeUser};
        int32_t listed = -1;
        std::vector<std::string> listing{hex(listSomething(&listed)), std::to_string(listed)};
        const std::vector<std::string> written = writeSomething();
        listing.insert(listing.end(), written.begin(), written.end());
        return listing;
    });
    chmod(folder.c_str(), 0700);
    if (const std::string reason = cannotRun(answers); !reason.empty()) GTEST_SKIP() << reason;
    // A call that has to write is refused, names the file and the reason, and the store is left as it was.
    EXPECT_EQ(answers, (std::vector<std::string>{"0x0", std::to_string(clients), kStoreFailure,
                                                 refusal("write", storeFile(), "Permission denied")}));
    EXPECT_EQ(hubcellNumber("SELECT COUNT(*) FROM jobs"), jobs);
}

// A Hubcell load into a store its owner may only read names the store and
// the system's reason, not the fixture, and loads nothing.
TEST_F(StoreAccessTest, ALoadIntoAStoreItMayNotWriteNamesTheStoreAndTheReason) {
    const int64_t clients = hubcellNumber("SELECT COUNT(*) FROM clients");
    const std::string fixture = root + "/more.sql";
    ytest::writeFile(fixture, "INSERT INTO clients(id, name) VALUES (90, 'late90');\n");
    {
        // The last writer to close removes the WAL and the shared memory, as a store at rest is.
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
        ASSERT_TRUE(store->makeWritable());
    }
    handInstallationToOtherUser(root);
    ASSERT_EQ(chmod(storeFile().c_str(), 0400), 0);
    const std::vector<std::string> answers = ytest::answersOfChild([&]() -> std::vector<std::string> {
        if (!becomeOtherUser()) return {kCannotChangeUser};
        const ysdk::admin::Status loaded = ysdk::admin::loadHubcell(kHost, fixture);
        return {hex(loaded.code), loaded.message};
    });
    ASSERT_EQ(chmod(storeFile().c_str(), 0600), 0);
    if (const std::string reason = cannotRun(answers); !reason.empty()) GTEST_SKIP() << reason;
    EXPECT_EQ(answers, (std::vector<std::string>{kStoreFailure, refusal("write", storeFile(), "Permission denied")}));
    EXPECT_EQ(hubcellNumber("SELECT COUNT(*) FROM clients"), clients);
}

// What a user who owns the store finds after making it read-only for a
// while: a listing meanwhile leaves nothing that refuses the next write.
TEST_F(StoreAccessTest, AListingOfAStoreItMayNotWriteLeavesNothingThatRefusesLaterWrites) {
    const int64_t jobs = hubcellNumber("SELECT COUNT(*) FROM jobs");
    {
        // The last writer to close removes the WAL and the shared memory: the listing makes them anew.
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
        ASSERT_TRUE(store->makeWritable());
    }
    ASSERT_FALSE(std::filesystem::exists(storeFile() + "-shm"));
    handInstallationToOtherUser(root);

    ASSERT_EQ(chmod(storeFile().c_str(), 0400), 0);
    const std::vector<std::string> listed = ytest::answersOfChild(
        [] { return becomeOtherUser() ? listAnything() : std::vector<std::string>{kCannotChangeUser}; });
    if (const std::string reason = cannotRun(listed); !reason.empty()) GTEST_SKIP() << reason;
    EXPECT_EQ(listed, (std::vector<std::string>{"0x0", ""}));
    EXPECT_EQ(ytest::fileMode(storeFile() + "-shm"), 0600);

    ASSERT_EQ(chmod(storeFile().c_str(), 0600), 0);
    const std::vector<std::string> written = ytest::answersOfChild(
        [] { return becomeOtherUser() ? writeSomething() : std::vector<std::string>{kCannotChangeUser}; });
    EXPECT_EQ(written, (std::vector<std::string>{"0x0", ""}));
    EXPECT_EQ(hubcellNumber("SELECT COUNT(*) FROM jobs"), jobs + 1);
}

// What the store held after a refusal: its integrity, the references that
// name no row and its jobs, as one text.
std::string storeHealth(const std::string& host) {
    std::unique_ptr<ysdk::Store> store;
    if (ysdk::Store::open(host, &store) != 0) return "not opened";
    ysdk::Statement integrity(store->handle(), "PRAGMA integrity_check");
    ysdk::Statement dangling(store->handle(), "SELECT COUNT(*) FROM pragma_foreign_key_check");
    ysdk::Statement jobs(store->handle(), "SELECT COUNT(*) FROM jobs");
    if (integrity.step() != ysdk::Statement::Step::Row || dangling.step() != ysdk::Statement::Step::Row ||
        jobs.step() != ysdk::Statement::Step::Row)
        return "not read";
    return integrity.text(0) + ", " + dangling.text(0) + " dangling, " + jobs.text(0) + " jobs";
}

// How a case makes the store's files refuse, and how it ends that.
struct FileTrouble {
    std::function<bool()> begin;
    std::function<bool()> end;
};

// A listing and a write on a store whose files refuse: what each answered,
// then the store's health once the trouble has ended.
std::vector<std::string> listAndWrite(const FileTrouble& trouble, const std::string& host) {
    if (!trouble.begin()) return {kCannot + "make the store's files refuse: " + std::strerror(errno)};
    std::vector<std::string> answers = listAnything();
    const std::vector<std::string> written = writeSomething();
    answers.insert(answers.end(), written.begin(), written.end());
    if (!trouble.end()) return {"the store's files still refuse: " + std::string(std::strerror(errno))};
    answers.push_back(storeHealth(host));
    return answers;
}

// Whether the store has its WAL and shared memory beside it: a process that
// only reads leaves them, the last writer to close removes them.
void leaveSideFiles(const std::string& host, const std::string& file, bool present) {
    {
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(host, &store), 0);
        ASSERT_TRUE(store->makeWritable());
    }
    if (present) {
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(host, &store), 0);
    }
    ASSERT_EQ(std::filesystem::exists(file + "-shm"), present);
}

TEST_F(StoreAccessTest, AStoreItsOwnerMayNotReachNamesTheFileAndTheReason) {
    const std::string healthy = this->healthy();
    const std::string file = storeFile();
    const std::string folder = storeFolder();
    auto modes = [&](mode_t store, mode_t storeFolder) {
        return FileTrouble{[=] { return chmod(file.c_str(), store) == 0 && chmod(folder.c_str(), storeFolder) == 0; },
                           [=] { return chmod(folder.c_str(), 0700) == 0 && chmod(file.c_str(), 0600) == 0; }};
    };
    struct Case {
        const char* what;
        FileTrouble trouble;
        std::vector<std::string> answers;  // the listing's code and text, the write's, the store's health
    } cases[] = {
        {"a store the user may only read",
         modes(0400, 0700),
         {"0x0", "", kStoreFailure, refusal("write", file, "Permission denied"), healthy}},
        {"a store the user may not read",
         modes(0000, 0700),
         {kNoStore, refusal("open", file, "Permission denied"), kNoStore, refusal("open", file, "Permission denied"),
          healthy}},
        {"a store folder the user may not enter",
         modes(0600, 0000),
         {kNoStore, refusal("open", file, "Permission denied"), kNoStore, refusal("open", file, "Permission denied"),
          healthy}},
    };
    leaveSideFiles(kHost, file, true);
    handInstallationToOtherUser(root);
    for (const Case& c : cases) {
        const std::vector<std::string> answers = ytest::answersOfChild([&] {
            return becomeOtherUser() ? listAndWrite(c.trouble, kHost) : std::vector<std::string>{kCannotChangeUser};
        });
        if (const std::string reason = cannotRun(answers); !reason.empty()) GTEST_SKIP() << reason;
        EXPECT_EQ(answers, c.answers) << c.what;
    }
}

// In a child: a mount namespace of its own, whose mounts end with it; the
// answer of a child that cannot make one when it fails.
std::vector<std::string> enterMountNamespace() {
    if (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) return {};
    return {kCannot + "make a mount namespace: " + std::strerror(errno)};
}

// Makes a folder a read-only view of itself.
bool mountReadOnly(const std::string& folder) {
    return mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Moves the files of a folder to a small file system mounted over it, which
// the filler then fills.
bool moveToFullFileSystem(const std::string& folder, const std::string& filler) {
    std::vector<std::pair<std::string, std::string>> files;
    size_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.emplace_back(entry.path().string(), ytest::readFile(entry.path().string()));
        bytes += files.back().second.size();
    }
    const std::string options = "size=" + std::to_string(bytes + (256 << 10)) + ",mode=0700";
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    for (const auto& [path, content] : files) ytest::writeFile(path, content);
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {}
    const bool filled = errno == ENOSPC;
    close(fd);
    return filled;
}

// A file system that refuses every write, or has no room for one, in a mount
// namespace of a child; only the superuser can make them.
TEST_F(StoreAccessTest, AStoreOnAReadOnlyOrFullFileSystemNamesTheFileAndTheReason) {
    if (!superuser()) GTEST_SKIP() << "only the superuser can mount a read-only or full file system for the store";
    const std::string healthy = this->healthy();
    const std::string file = storeFile();
    const std::string folder = storeFolder();

    const FileTrouble readOnly{[&] { return mountReadOnly(folder); },
                               [&] { return umount2(folder.c_str(), MNT_DETACH) == 0; }};
    const std::string filler = folder + "/filler";
    const FileTrouble full{[&] { return moveToFullFileSystem(folder, filler); },
                           [&] { return unlink(filler.c_str()) == 0; }};

    struct Case {
        const char* what;
        const FileTrouble& trouble;
        bool sideFiles;  // whether the WAL and shared memory are there, so that a reader need make neither
        std::vector<std::string> answers;
    } cases[] = {
        {"a read-only file system", readOnly, true,
         {"0x0", "", kStoreFailure, refusal("write", file, "Read-only file system"), healthy}},
        {"a read-only file system where a reader must make the WAL", readOnly, false,
         {kNoStore, refusal("open", file, "Read-only file system"), kNoStore,
          refusal("open", file, "Read-only file system"), healthy}},
        {"a full file system", full, true,
         {"0x0", "", kStoreFailure, refusal("write", file, "No space left on device"), healthy}},
        {"a full file system where a reader must make the shared memory", full, false,
         {kNoStore, refusal("open", file, "No space left on device"), kNoStore,
          refusal("open", file, "No space left on device"), healthy}},
    };
    for (const Case& c : cases) {
        leaveSideFiles(kHost, file, c.sideFiles);
        const std::vector<std::string> answers = ytest::answersOfChild([&] {
            const std::vector<std::string> cannot = enterMountNamespace();
            return cannot.empty() ? listAndWrite(c.trouble, kHost) : cannot;
        });
        if (const std::string reason = cannotRun(answers); !reason.empty()) GTEST_SKIP() << c.what << ": " << reason;
        EXPECT_EQ(answers, c.answers) << c.what;
    }

    // A store made there is refused the same way, naming the file it would be.
    const std::vector<std::string> made = ytest::answersOfChild([&] {
        std::vector<std::string> cannot = enterMountNamespace();
        if (cannot.empty() && !readOnly.begin()) cannot = {kCannot + "mount read-only: " + std::strerror(errno)};
        return cannot.empty() ? std::vector<std::string>{ysdk::admin::createStore("other.example.com").message} : cannot;
    });
    if (const std::string reason = cannotRun(made); !reason.empty()) GTEST_SKIP() << reason;
    EXPECT_EQ(made, std::vector<std::string>{refusal("make", folder + "/other.example.com.db", "Read-only file system") +
                                             " (host other.example.com)"});
}

TEST_F(StoreAccessTest, NameLookupsUseAnIndex) {
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
    struct Case {
        const char* sql;
        const char* index;
    } cases[] = {
        {"SELECT id FROM clients WHERE name_key = 'linux01' AND kept_twin = 0", "clients_name_key"},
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

}  // namespace store_access_test
