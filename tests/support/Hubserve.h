#pragma once
// Tests against the stand-in Hubserve: a private installation (InstallTest)
// with the store of kHost holding the test Hubcell (tests/fixtures/hubcell.sql),
// the user kUser (an administrator, with a password made for the test) signed
// in as the instance's default token, and the host configured on the platform.
// The store is in the mode users get: tracing off, so that no call is
// journalled and a call that only reads writes nothing. Its passwords are
// hashed at the least cost (a store setting only this fixture sets).
// Helpers inject faults, read the journal of the calls the code made (after
// traceCalls(); reading or clearing it while tracing is off fails the test),
// change the Hubcell, start and read jobs, and look at users and their tokens.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sdk/YSDKResult.h"
#include "support/Harness.h"
#include "ysdk/Admin.h"
#include "ysdk/Store.h"

namespace ytest {

// Makes the stand-in take uid as the process's real user id while it lives;
// a null uid changes nothing.
class UserIdOverride {
public:
    explicit UserIdOverride(const char* uid);
    ~UserIdOverride();
    UserIdOverride(const UserIdOverride&) = delete;
    UserIdOverride& operator=(const UserIdOverride&) = delete;
};

// The kernel's report of the files written in the installation's store
// folder (inotify), from the moment it is made: it sees a write by this process
// or by any other (a tool a test runs), and it holds no connection to a store,
// so SQLite does on its last close what it does without it.
class StoreFolderWatch {
public:
    StoreFolderWatch();
    ~StoreFolderWatch();
    StoreFolderWatch(const StoreFolderWatch&) = delete;
    StoreFolderWatch& operator=(const StoreFolderWatch&) = delete;

    // The hosts whose store (its file, WAL or journal) was written, made or
    // moved in since the watch was made; every host with a store now when the
    // watch cannot tell (there was no folder to watch, it was removed or
    // moved, or the kernel dropped reports).
    std::vector<std::string> writtenStores();

private:
    int descriptor_ = -1;
    bool blind_ = false;  // the watch cannot tell which stores were written
};

// What the files of a store are now, as stat shows them: for its file and its
// WAL (each empty when absent, the WAL when it holds nothing), the inode, the
// size and the modification time, which a commit changes. A witness of the
// stores written that owes nothing to the watch of the store folder.
struct StoreFileState {
    std::string file, wal;
};
// Every store of the installation's store folder, by host.
using StoreFileStates = std::map<std::string, StoreFileState>;
StoreFileStates storeFileStates();
// The hosts whose store was made or written between two states, and that
// `reported` does not name. A store gone, or a WAL removed (as the last
// connection's close removes it), is no write.
std::vector<std::string> writtenUnreported(const StoreFileStates& before, const StoreFileStates& now,
                                           const std::vector<std::string>& reported);

// A test on stand-in stores whose end checks them: every store of the
// installation written during the test (by any process) is checked against
// every invariant that holds of a store alone (ysdk/Invariants.h, as
// `ysdkadmin check` checks them), and each that breaks fails the test with
// its name, what it says and the rows that break it. A store that the test
// left as it found it is not read. A fixture calls watchStores() when it has
// made its stores, so that its own making of them is not read again.
// The check cannot go blind unseen: a store whose files changed (as
// storeFileStates() sees them) that the watch did not report fails the test,
// and is checked all the same. Each test records how many stores its check
// read (the property stores_checked), and each suite says it in one line.
class StoreCheckTest : public InstallTest {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Takes the stores as they are now as given: only what is written after
    // this is checked at the end.
    void watchStores();
    // Leaves one invariant unchecked at the end of this test, for a test that
    // breaks it on purpose (a row no store the stand-in makes holds, planted
    // to see what a command does with it); the reason says why. A load in
    // this process (changeHubcell) leaves it unchecked too from then on.
    void leaveInvariantUnchecked(const std::string& invariant, const std::string& reason);
    // Checks the stores written since the watch began or the last check, as
    // the end of every test does.
    void checkWrittenStores();

private:
    std::unique_ptr<StoreFolderWatch> watch_;
    // The stores' files as the watch, or the last check, left them; none when
    // the installation could not be made.
    std::optional<StoreFileStates> watchedFrom_;
    std::set<std::string> storesChecked_;  // the hosts whose store the checks read since the test (re)started
    size_t storesCheckedInTest_ = 0;       // the stores its checks read over the whole test
    std::vector<std::string> unchecked_;  // the invariants this test breaks on purpose
};

// The SQL that leaves a client of a Hubcell deconfigured as deconfiguring
// leaves it: not active, and no snapshot volume mounted on it (the test
// Hubcell mounts one on linux01); its Datapods as they are.
std::string deconfiguredClient(int clientId);

class HubserveTest : public StoreCheckTest {
protected:
    // The host the build makes the starting store for (tests/CMakeLists.txt).
    static constexpr const char* kHost = YCMD_TEST_HOST;
    static constexpr const char* kUser = "tester";

    void SetUp() override;
    void TearDown() override;

    // Makes a call answer a code, for `times` calls (0: every call) from its
    // `fromCall`-th call on, counted from now.
    void failCall(const std::string& call, YSDKResult code, int64_t times = 0, int64_t fromCall = 1);
    // Makes a listing call answer success with a null array, claiming that
    // count of entries (0: an empty list).
    void answerNullArray(const std::string& call, int64_t times = 0, int32_t claimedEntries = 0);
    void clearFaults();

    // Switches tracing on, so that every later call is journalled; a test that
    // reads the journal calls this first.
    void traceCalls();
    // The journal entries of one call (of every call when the name is empty), oldest first.
    std::vector<ysdk::admin::JournalEntry> journal(const std::string& call = "");
    void clearJournal();
    // Whether tracing is on for the test Hubcell.
    bool tracing();
    // Waits until the journal holds a call, ten seconds at most: a thread that
    // acts on a waiting call sees it begin this way (the call is journalled first).
    void awaitCall(const std::string& call);

    // The text of the instance's default token.
    std::string defaultToken();
    // The user of the instance's default token; empty when it names no live session.
    std::string defaultTokenUser();
    // Whether a session token opens a session.
    bool liveToken(const std::string& token);

    // Adds a user who is no administrator to the store of a host (hashed at the least cost).
    void addUser(const std::string& name, const std::string& secret, const std::string& host = kHost);
    // Adds a user, with no password, whose name differs only in letter case
    // from another's: a twin only a store made before names were unique in
    // any case holds.
    void addCaseTwin(const std::string& name, bool administrator);

    // Runs SQL against the test Hubcell, for a case that needs data the shared
    // fixture does not hold (an empty table, an unusual row).
    void changeHubcell(const std::string& sql);
    // The same with the schema's references unchecked, for a row a Hubserve
    // may hold that the stand-in never makes (a member of a group whose client
    // is gone).
    void changeHubcellUnchecked(const std::string& sql);
    // The first column of the first row a query of the test Hubcell answers,
    // for what no call shows (the rows that still name a deleted entity); -1
    // when it answers no row.
    int64_t hubcellNumber(const std::string& sql);
    // The same as text, for what no number shows (a password hash that a
    // change replaces); empty when it answers no row.
    std::string hubcellText(const std::string& sql);

    // The text of 0x40000004 for a host of which this installation has no store.
    std::string unknownHostText(const std::string& host) const;

    // Starts a job in the test Hubcell; answers its id. An aux copy is given
    // the record of what it copies that every aux copy has: every secondary
    // copy of the Hubcell's first storage policy.
    int64_t startJob(const ysdk::jobs::NewJob& job);
    // A job as the test Hubcell holds it.
    ysdk::jobs::JobRecord readJob(int64_t id);

    std::string password;  // kUser's password, made for this test

private:
    // Fails the test when tracing is off: the journal it reads would be empty.
    void requireTracing(const char* what);
};

// A test of the stand-in's calls made in this process: HubserveTest with the
// named data files of tests/fixtures loaded over the test Hubcell, in order,
// and the process's session opened with the default token (kUser's).
// HubserveTest's TearDown closes the session.
class HubserveSessionTest : public HubserveTest {
protected:
    explicit HubserveSessionTest(std::vector<std::string> hubcellFixtures = {});

    void SetUp() override;

private:
    std::vector<std::string> hubcellFixtures_;
};

// A private installation whose configured Hubserve, kDemoHost, holds the demo
// Hubcell (tests/fixtures/demo.sql) in a fresh store, as `ysdkadmin load`
// gives it, with the administrator kUser signed in as the instance's default
// token (its password hashed at the least cost). The test reads the store
// through a connection of its own, for what no call shows.
class DemoHubserveTest : public StoreCheckTest {
protected:
    static constexpr const char* kDemoHost = "demo.example.com";
    static constexpr const char* kUser = "tester";

    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ysdk::Store> store;
};

// A name, a twin of it (the same name in another case, or spelled otherwise:
// composed or decomposed, ß or ss, fullwidth letters), and a name of another
// letter: in each alphabet beyond ASCII whose letters have cases, and with a
// name beyond ASCII beside its twin in ASCII letters alone.
struct NameTwins {
    const char* what;
    std::string name, twin, another;
};
const std::vector<NameTwins>& twinNames();

}  // namespace ytest
