#include "support/Hubserve.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

#include "kslib/PlainText.h"
#include "kslib/Platform.h"
#include "sdk/YSDK.h"
#include "ysdk/Invariants.h"
#include "ysdk/JobData.h"
#include "ysdk/TokenFile.h"

namespace ytest {

namespace {

std::string madePassword() {
    std::random_device random;
    const char* letters = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string text;
    for (int i = 0; i < 20; ++i) text += letters[random() % 57];
    return text;
}

void expectOk(const ysdk::admin::Status& status, const char* what) {
    EXPECT_TRUE(status.ok()) << what << ": " << status.message;
}

// A test may end with the process's session still open.
void closeProcessSession() {
    YSDKDeInitialize();
    YSDKCleanUpConnectionPools();
}

}  // namespace

namespace {

// The user id an override puts in place of the process's own.
std::atomic<uid_t> g_overriddenUserId{0};
uid_t overriddenUserId() { return g_overriddenUserId.load(); }

}  // namespace

UserIdOverride::UserIdOverride(const char* uid) {
    if (!uid) return;
    g_overriddenUserId.store(static_cast<uid_t>(std::stoul(uid)));
    kslib::setUserIdSource(overriddenUserId);
}

UserIdOverride::~UserIdOverride() { kslib::setUserIdSource(nullptr); }

namespace {

// The store of the test host with the test Hubcell loaded at the least password cost
// is made once per build (tests/MakeStartingStore.cpp); a copy of it is what
// making the store and loading the Hubcell again would give.
void copyStartingStore(const std::string& host) {
    std::string path;
    ASSERT_EQ(ysdk::storePath(host, &path), 0);
    ASSERT_TRUE(kslib::makePrivateFolder(ysdk::storeFolder())) << ysdk::storeFolder();
    std::error_code error;
    std::filesystem::copy_file(YCMD_STARTING_STORE, path, error);
    ASSERT_FALSE(error) << "copying " << YCMD_STARTING_STORE << " to " << path << ": " << error.message();
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 error);
    ASSERT_FALSE(error) << path << ": " << error.message();
}

}  // namespace

namespace {

// The host of a store's file, WAL or rollback journal; empty for any other file.
std::string hostOfStoreFile(const std::string& file) {
    for (const std::string_view suffix : {".db", ".db-wal", ".db-journal"})
        if (file.size() > suffix.size() && file.ends_with(suffix)) return file.substr(0, file.size() - suffix.size());
    return "";
}

// What a write of a store's data does to its files: SQLite writes them with
// write() and ftruncate() (a commit appends to the WAL), and a store is made
// or replaced by creating or renaming a file. The shared-memory file is left
// out: readers write it too.
constexpr uint32_t kWrites = IN_MODIFY | IN_CREATE | IN_MOVED_TO;
// What leaves the watch unable to tell what was written.
constexpr uint32_t kBlinding = IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

StoreFolderWatch::StoreFolderWatch() {
    descriptor_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    blind_ = descriptor_ < 0 ||
             inotify_add_watch(descriptor_, ysdk::storeFolder().c_str(), kWrites | IN_DELETE_SELF | IN_MOVE_SELF) < 0;
}

StoreFolderWatch::~StoreFolderWatch() {
    if (descriptor_ >= 0) close(descriptor_);
}

std::vector<std::string> StoreFolderWatch::writtenStores() {
    std::set<std::string> hosts;
    alignas(inotify_event) char buffer[16384];
    while (!blind_) {
        const ssize_t got = read(descriptor_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            blind_ = got < 0 && errno != EAGAIN;
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & kBlinding) blind_ = true;
            if (event->len && (event->mask & kWrites)) {
                const std::string host = hostOfStoreFile(event->name);
                if (!host.empty()) hosts.insert(host);
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (blind_) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(ysdk::storeFolder(), error))
            if (const std::string host = hostOfStoreFile(entry.path().filename()); !host.empty()) hosts.insert(host);
    }
    return {hosts.begin(), hosts.end()};
}

namespace {

// A file's inode, size and modification time; empty when it is not a regular
// file, or (emptyIsNone) when it holds nothing. Only stat: opening and closing a store would drop the locks this
// process's connections hold on it (a close ends every fcntl lock of the
// process on the file), and another process would then take itself for the
// store's last connection and remove the WAL they still write to.
std::string fileState(const std::string& path, bool emptyIsNone = false) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || (emptyIsNone && status.st_size == 0))
        return "";
    return std::to_string(status.st_ino) + " " + std::to_string(status.st_size) + " " +
           std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
}

}  // namespace

StoreFileStates storeFileStates() {
    StoreFileStates states;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ysdk::storeFolder(), error)) {
        const std::string name = entry.path().filename();
        if (!name.ends_with(".db") || hostOfStoreFile(name).empty()) continue;
        // A reader's open makes an empty WAL, which holds no write.
        StoreFileState state{fileState(entry.path()), fileState(entry.path().string() + "-wal", true)};
        if (!state.file.empty()) states[hostOfStoreFile(name)] = std::move(state);
    }
    return states;
}

std::vector<std::string> writtenUnreported(const StoreFileStates& before, const StoreFileStates& now,
                                           const std::vector<std::string>& reported) {
    std::vector<std::string> missed;
    for (const auto& [host, state] : now) {
        if (std::find(reported.begin(), reported.end(), host) != reported.end()) continue;
        const auto earlier = before.find(host);
        // The last writer's close moves the WAL into the store, which it writes, and removes it.
        const bool written = earlier == before.end() || earlier->second.file != state.file ||
                             (!state.wal.empty() && earlier->second.wal != state.wal);
        if (written) missed.push_back(host);
    }
    return missed;
}

namespace {

// What the end-of-test checks of the current suite read.
struct SuiteChecks {
    std::set<std::string> testsWriting;  // the tests that wrote a store
    size_t stores = 0;                   // the stores read, each once per check that found it written
};
SuiteChecks g_suiteChecks;

}  // namespace

void StoreCheckTest::SetUpTestSuite() { g_suiteChecks = {}; }

void StoreCheckTest::TearDownTestSuite() {
    const SuiteChecks& checks = g_suiteChecks;
    const testing::TestSuite* suite = testing::UnitTest::GetInstance()->current_test_suite();
    std::printf("[ stores   ] The end-of-test check read %zu store%s, written by %zu of %d tests.\n", checks.stores,
                checks.stores == 1 ? "" : "s", checks.testsWriting.size(), suite ? suite->test_to_run_count() : 0);
    std::fflush(stdout);
}

void StoreCheckTest::SetUp() {
    InstallTest::SetUp();
    if (HasFatalFailure()) return;
    // The witness of the stores written owes nothing to the watch: a fixture
    // whose watch never started is not left blind.
    watchedFrom_ = storeFileStates();
    watchStores();
}

void StoreCheckTest::watchStores() {
    watch_ = std::make_unique<StoreFolderWatch>();
    watchedFrom_ = storeFileStates();
}

void StoreCheckTest::leaveInvariantUnchecked(const std::string& invariant, const std::string& reason) {
    const auto& all = ysdk::invariants();
    if (std::none_of(all.begin(), all.end(), [&](const ysdk::Invariant& known) { return known.name == invariant; }))
        ADD_FAILURE() << invariant << " is no invariant of the store";
    if (reason.empty()) ADD_FAILURE() << "leaving " << invariant << " unchecked without a reason";
    RecordProperty("unchecked_" + invariant, reason);
    unchecked_.push_back(invariant);
    // The test plants such rows, through a load too.
    ysdk::admin::setLoadLeavesUnchecked(unchecked_);
}

void StoreCheckTest::checkWrittenStores() {
    // An installation that could not be made holds no store.
    if (!watchedFrom_) return;
    const StoreFileStates now = storeFileStates();
    std::vector<std::string> written = watch_ ? watch_->writtenStores() : std::vector<std::string>{};
    std::vector<std::string> missed = writtenUnreported(*watchedFrom_, now, written);
    if (!missed.empty() && watch_) {
        // A write that was under way as the watch was read is reported now.
        const std::vector<std::string> later = watch_->writtenStores();
        written.insert(written.end(), later.begin(), later.end());
        missed = writtenUnreported(*watchedFrom_, now, written);
    }
    for (const std::string& host : missed) {
        ADD_FAILURE() << "the store of " << host
                      << " was written, but the watch of the store folder did not report it: the end-of-test "
                         "check went blind (it is checked all the same)";
        written.push_back(host);
    }
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    for (const std::string& host : written) {
        std::string path;
        // A store that is gone, or a link or folder in its place (which no call opens), holds no rows.
        std::error_code error;
        if (ysdk::storePath(host, &path) != 0 ||
            !std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
            continue;
        std::vector<ysdk::admin::BrokenInvariant> broken;
        size_t checked = 0;
        const ysdk::admin::Status status = ysdk::admin::checkStore(host, &broken, &checked);
        EXPECT_TRUE(status.ok()) << "checking the store of " << host << ": " << status.message;
        storesChecked_.insert(host);
        for (const ysdk::admin::BrokenInvariant& invariant : broken) {
            if (std::find(unchecked_.begin(), unchecked_.end(), invariant.name) != unchecked_.end()) continue;
            std::string rows;
            // A row may hold a name that would act on a terminal.
            for (const std::string& row : invariant.rows) rows += "\n    " + kslib::escapeControls(row);
            ADD_FAILURE() << "the store of " << host << " breaks " << invariant.name << ": " << invariant.holds << rows;
        }
    }
    // The check itself may write (the last connection's close moves the WAL into the store).
    watchedFrom_ = storeFileStates();
}

void StoreCheckTest::TearDown() {
    checkWrittenStores();
    ysdk::admin::setLoadLeavesUnchecked({});
    watch_.reset();
    // A test that starts again within itself (a fresh Hubcell per row) ends here each time.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    storesCheckedInTest_ += storesChecked_.size();
    RecordProperty("stores_checked", static_cast<int>(storesCheckedInTest_));
    if (!storesChecked_.empty() && test) g_suiteChecks.testsWriting.insert(test->name());
    g_suiteChecks.stores += storesChecked_.size();
    storesChecked_.clear();
    InstallTest::TearDown();
}

void HubserveTest::SetUp() {
    StoreCheckTest::SetUp();
    setSetting("Hubserve", "host", kHost);
    password = madePassword();
    ASSERT_NO_FATAL_FAILURE(copyStartingStore(kHost));
    ysdk::admin::Status status = ysdk::admin::addUser(kHost, kUser, password, true);
    ASSERT_TRUE(status.ok()) << status.message;
    status = ysdk::admin::signIn(kHost, kUser);
    ASSERT_TRUE(status.ok()) << status.message;
    watchStores();
}

void HubserveTest::TearDown() {
    closeProcessSession();
    StoreCheckTest::TearDown();
}

HubserveSessionTest::HubserveSessionTest(std::vector<std::string> hubcellFixtures)
    : hubcellFixtures_(std::move(hubcellFixtures)) {}

void HubserveSessionTest::SetUp() {
    HubserveTest::SetUp();
    if (HasFatalFailure()) return;
    for (const std::string& name : hubcellFixtures_) {
        ysdk::admin::Status status = ysdk::admin::loadHubcell(kHost, fixturePath(name));
        ASSERT_TRUE(status.ok()) << name << ": " << status.message;
    }
    _YInitializeParameters request;
    ASSERT_EQ(YSDKInitialize(&request), 0);
    watchStores();
}

void HubserveTest::failCall(const std::string& call, YSDKResult code, int64_t times, int64_t fromCall) {
    ysdk::admin::Fault fault;
    fault.call = call;
    fault.code = code;
    fault.times = times;
    fault.fromCall = fromCall;
    expectOk(ysdk::admin::setFault(kHost, fault), "setting a fault");
}

void HubserveTest::answerNullArray(const std::string& call, int64_t times, int32_t claimedEntries) {
    ysdk::admin::Fault fault;
    fault.call = call;
    fault.nullArray = true;
    fault.claimedEntries = claimedEntries;
    fault.times = times;
    expectOk(ysdk::admin::setFault(kHost, fault), "setting a fault");
}

void HubserveTest::clearFaults() { expectOk(ysdk::admin::clearFaults(kHost), "clearing the faults"); }

bool HubserveTest::tracing() {
    bool on = false;
    expectOk(ysdk::admin::readTracing(kHost, &on), "reading the tracing setting");
    return on;
}

void HubserveTest::requireTracing(const char* what) {
    if (!tracing())
        ADD_FAILURE() << what << " while tracing is off: the journal is empty, so call traceCalls() first";
}

std::vector<ysdk::admin::JournalEntry> HubserveTest::journal(const std::string& call) {
    requireTracing("reading the journal");
    std::vector<ysdk::admin::JournalEntry> entries, wanted;
    expectOk(ysdk::admin::readJournal(kHost, &entries), "reading the journal");
    for (auto& entry : entries)
        if (call.empty() || entry.call == call) wanted.push_back(std::move(entry));
    return wanted;
}

void HubserveTest::traceCalls() { expectOk(ysdk::admin::setTracing(kHost, true), "switching tracing on"); }

void HubserveTest::clearJournal() {
    requireTracing("clearing the journal");
    expectOk(ysdk::admin::clearJournal(kHost), "clearing the journal");
}

void HubserveTest::awaitCall(const std::string& call) {
    for (int tries = 0; tries < 2000 && journal(call).empty(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

std::string HubserveTest::defaultToken() {
    std::string token;
    EXPECT_EQ(ysdk::readTokenFile(ysdk::defaultTokenPath(), &token), 0);
    return token;
}

std::string HubserveTest::defaultTokenUser() {
    _YSDKTokenFileContents contents;
    bool valid = false;
    if (getYSDKTokenInfoWrapper(&contents, "", "", "", &valid) != 0 || !valid) return "";
    return contents.userName;
}

bool HubserveTest::liveToken(const std::string& token) {
    _YInitializeParameters request;
    request.token = token;
    YSDKResult code = YSDKInitialize(&request);
    YSDKDeInitialize();
    return code == 0;
}

std::string HubserveTest::unknownHostText(const std::string& host) const {
    return "The Hubserve of host " + host + " is not known: this machine holds no store for that host in " + root +
           "/hubserve. Check the host name.";
}

void HubserveTest::addUser(const std::string& name, const std::string& secret, const std::string& host) {
    ysdk::admin::Status status = ysdk::admin::useTestPasswordCost(host);
    ASSERT_TRUE(status.ok()) << status.message;
    status = ysdk::admin::addUser(host, name, secret, false);
    ASSERT_TRUE(status.ok()) << status.message;
}

void HubserveTest::changeHubcell(const std::string& sql) {
    const std::string path = root + "/change.sql";
    writeFile(path, sql);
    ysdk::admin::Status status = ysdk::admin::loadHubcell(kHost, path);
    ASSERT_TRUE(status.ok()) << status.message;
}

std::string deconfiguredClient(int clientId) {
    const std::string id = std::to_string(clientId);
    return "UPDATE snapshots SET mounted = 'No', mount_host = '', mount_path = '' WHERE mount_host = "
           "(SELECT name FROM clients WHERE id = " + id + "); UPDATE clients SET inactive = 1 WHERE id = " + id + ";";
}

void HubserveTest::addCaseTwin(const std::string& name, bool administrator) {
    changeHubcell("INSERT INTO users(name, password_hash, admin, kept_twin) VALUES ('" + name + "', '', " +
                  (administrator ? "1" : "0") + ", 1);");
}

void HubserveTest::changeHubcellUnchecked(const std::string& sql) {
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
    ASSERT_TRUE(store->makeWritable());
    // Foreign keys can be switched only outside a transaction.
    ASSERT_TRUE(store->executeScript("PRAGMA foreign_keys=OFF"));
    ysdk::WriteTransaction write(*store);
    ASSERT_TRUE(write.begun());
    std::string error;
    ASSERT_TRUE(store->executeScript(sql, &error)) << error;
    ASSERT_TRUE(write.commit());
}

int64_t HubserveTest::hubcellNumber(const std::string& sql) {
    std::unique_ptr<ysdk::Store> store;
    EXPECT_EQ(ysdk::Store::open(kHost, &store), 0);
    if (!store) return -1;
    ysdk::Statement query(store->handle(), sql.c_str());
    return query.step() == ysdk::Statement::Step::Row ? query.integer(0) : -1;
}

std::string HubserveTest::hubcellText(const std::string& sql) {
    std::unique_ptr<ysdk::Store> store;
    EXPECT_EQ(ysdk::Store::open(kHost, &store), 0);
    if (!store) return "";
    ysdk::Statement query(store->handle(), sql.c_str());
    return query.step() == ysdk::Statement::Step::Row ? query.text(0) : "";
}

int64_t HubserveTest::startJob(const ysdk::jobs::NewJob& job) {
    int64_t id = 0;
    ysdk::admin::Status status = ysdk::admin::createJob(kHost, job, &id);
    EXPECT_TRUE(status.ok()) << status.message;
    if (ysdk::data::writesOf(job.operation) == ysdk::data::Writes::AuxCopyTargets)
        changeHubcell("INSERT INTO aux_copy_jobs(job_id, policy_id) SELECT " + std::to_string(id) +
                      ", min(id) FROM storage_policies;");
    return id;
}

ysdk::jobs::JobRecord HubserveTest::readJob(int64_t id) {
    ysdk::jobs::JobRecord job;
    ysdk::admin::Status status = ysdk::admin::readJob(kHost, id, &job);
    EXPECT_TRUE(status.ok()) << status.message;
    return job;
}

void DemoHubserveTest::SetUp() {
    StoreCheckTest::SetUp();
    setSetting("Hubserve", "host", kDemoHost);
    ysdk::admin::Status status = ysdk::admin::createStore(kDemoHost);
    ASSERT_TRUE(status.ok()) << status.message;
    status = ysdk::admin::loadHubcell(kDemoHost, fixturePath("demo.sql"));
    ASSERT_TRUE(status.ok()) << status.message;
    status = ysdk::admin::useTestPasswordCost(kDemoHost);
    ASSERT_TRUE(status.ok()) << status.message;
    status = ysdk::admin::addUser(kDemoHost, kUser, madePassword(), true);
    ASSERT_TRUE(status.ok()) << status.message;
    status = ysdk::admin::signIn(kDemoHost, kUser);
    ASSERT_TRUE(status.ok()) << status.message;
    ASSERT_EQ(ysdk::Store::open(kDemoHost, &store), 0);
    watchStores();
}

void DemoHubserveTest::TearDown() {
    store.reset();
    closeProcessSession();
    StoreCheckTest::TearDown();
}

const std::vector<NameTwins>& twinNames() {
    static const std::vector<NameTwins> twins = {
        {"Latin with accents", "Ärger", "äRGER", "Arger"},
        {"Greek, its final sigma a sigma", "Σοφός", "ΣΟΦΌΣ", "Σοφος"},
        {"Cyrillic", "Ёжик", "ёЖИК", "Ежик"},
        {"the long s beside ASCII", "\u017fam", "SAM", "tam"},
        {"the Kelvin sign beside ASCII", "\u212aelvin", "kelvin", "Kelvim"},
        {"composed and decomposed", "Caf\u00e9", "CAFE\u0301", "Cafe"},
        {"\u00df and SS", "Stra\u00dfe", "STRASSE", "Strase"},
        {"fullwidth and plain", "\uff21\uff22\uff23", "abc", "\uff21\uff22\uff24"},
    };
    return twins;
}

}  // namespace ytest
