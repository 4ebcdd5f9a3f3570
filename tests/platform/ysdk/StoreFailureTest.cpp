// A store failure says what failed: a write that waited for another
// process's lock answers that the store is busy, apart from every other
// failure, and an upgrade that fails names its step; the debug log names the
// statement or the step and SQLite's message, and ysdkadmin prints the text.

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Harness.h"
#include "support/Hubserve.h"
#include "support/OldStores.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Migrations.h"
#include "ysdk/Store.h"

namespace store_failure_test {

using namespace std::chrono_literals;

// Holds the write lock of a store through a connection of its own, as another
// process writing it holds it, while it lives.
class HeldStore {
public:
    explicit HeldStore(const std::string& host) {
        std::string path;
        EXPECT_EQ(ysdk::storePath(host, &path), 0);
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~HeldStore() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    HeldStore(const HeldStore&) = delete;
    HeldStore& operator=(const HeldStore&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// A busy timeout short enough for a test, while it lives; then the one before.
class ShortBusyTimeout {
public:
    ShortBusyTimeout() : before_(ysdk::setBusyTimeout(100ms)) {}
    ~ShortBusyTimeout() { ysdk::setBusyTimeout(before_); }
    ShortBusyTimeout(const ShortBusyTimeout&) = delete;
    ShortBusyTimeout& operator=(const ShortBusyTimeout&) = delete;

private:
    std::chrono::milliseconds before_;
};

class StoreFailureTest : public ytest::HubserveTest {
protected:
    std::string storeFile(const std::string& host) {
        std::string path;
        EXPECT_EQ(ysdk::storePath(host, &path), 0);
        return path;
    }
    std::string debugLog() { return ytest::readFile(instance + "/Log/ycommand.log"); }
};

const std::string kBusyText = ysdk::errorText(ysdk::kCode<"StoreBusy">);

// Another process holds the store for a change of its own for longer than a
// write waits: the write answers that the store is busy, with its own code
// (which the command prints with its text, as it prints every SDK code), and
// changes nothing; the debug log names the statement that waited and
// SQLite's message. Once the lock is gone the same write goes through.
TEST_F(StoreFailureTest, AWriteThatWaitedForAnotherProcesssLockSaysTheStoreIsBusy) {
    EXPECT_NE(kBusyText.find("the store is busy: try again"), std::string::npos) << kBusyText;
    ysdk::jobs::NewJob backup;
    const int64_t job = startJob(backup);
    {
        const ShortBusyTimeout timeout;
        const HeldStore held(kHost);
        const ytest::CommandRun run = ytest::runCommandArgv(
            yclJobControl, {"yoperation", "jobcontrol", "-o", "suspend", "-j", std::to_string(job)});
        EXPECT_EQ(run.code, 2) << run.out;
        EXPECT_NE(run.err.find("Error 0x40000029: " + kBusyText), std::string::npos) << run.err;

        const ysdk::admin::Status status = ysdk::admin::setJobState(kHost, job, "Killed");
        EXPECT_EQ(status.code, ysdk::kCode<"StoreBusy">);
        EXPECT_EQ(status.message, kBusyText + " (job " + std::to_string(job) + ", state Killed)");
    }
    EXPECT_EQ(readJob(job).state, "Running") << "a busy store changes nothing";
    EXPECT_NE(debugLog().find("Hubserve store " + storeFile(kHost) +
                              ": the statement [BEGIN IMMEDIATE] failed: database is locked"),
              std::string::npos)
        << debugLog();
    EXPECT_TRUE(ysdk::admin::setJobState(kHost, job, "Killed").ok());
    EXPECT_EQ(readJob(job).state, "Killed");
}

// A store that must be upgraded while another process holds it is busy too,
// not a failed upgrade: it stays at its step, and opens once it is free.
TEST_F(StoreFailureTest, AnUpgradeThatWaitedForAnotherProcesssLockSaysTheStoreIsBusy) {
    const size_t steps = ysdk::migrations().size() - 1;
    ASSERT_TRUE(ytest::makeStoreAtStep("older", steps, steps));
    std::unique_ptr<ysdk::Store> store;
    {
        const ShortBusyTimeout timeout;
        const HeldStore held("older");
        ysdk::forgetRefusalText();
        const YSDKResult opened = ysdk::Store::open("older", &store);
        EXPECT_EQ(opened, ysdk::kCode<"StoreBusy">);
        EXPECT_EQ(YSDKGetErrorString(&opened), kBusyText);
    }
    EXPECT_EQ(ysdk::Store::open("older", &store), 0);
}

// A step that fails leaves the store as it was, at its step, and says which
// step failed and SQLite's message: in the code's text, which ysdkadmin
// prints, and in the debug log. The store here lost by hand an index that the
// step "old case-insensitive name indexes dropped" drops.
TEST_F(StoreFailureTest, AFailedUpgradeNamesItsStepAndSqlitesMessage) {
    const size_t steps = ytest::stepNamed("old case-insensitive name indexes dropped");
    ASSERT_LT(steps, ysdk::migrations().size());
    ASSERT_TRUE(ytest::makeStoreAtStep("older", steps, steps));
    std::string error;
    ASSERT_TRUE(ytest::writeOldStore("older", "DROP INDEX clients_by_name", &error)) << error;
    const std::string failed = "The Hubserve cannot upgrade its store " + storeFile("older") + ": its step " +
                               std::to_string(steps + 1) +
                               " (old case-insensitive name indexes dropped) failed: no such index: clients_by_name.";

    ysdk::forgetRefusalText();
    std::unique_ptr<ysdk::Store> store;
    const YSDKResult opened = ysdk::Store::open("older", &store);
    EXPECT_EQ(opened, ysdk::kCode<"StoreFailure">);
    EXPECT_EQ(YSDKGetErrorString(&opened), failed);

    std::vector<ysdk::admin::BrokenInvariant> broken;
    size_t checked = 0;
    const ysdk::admin::Status status = ysdk::admin::checkStore("older", &broken, &checked);
    EXPECT_EQ(status.code, ysdk::kCode<"StoreFailure">);
    EXPECT_EQ(status.message, failed + " (host older)");
    const ytest::ProcessRun tool = ytest::runTool("ysdkadmin", {"check", "older"});
    EXPECT_EQ(tool.status, 2);
    EXPECT_EQ(tool.err, "ysdkadmin: " + failed + " (host older)\n");

    const std::string log = debugLog();
    EXPECT_NE(log.find("Hubserve store " + storeFile("older") +
                       ": the statement [DROP INDEX clients_by_name;] failed: "
                       "no such index: clients_by_name"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Hubserve store " + storeFile("older") + ": the upgrade failed: its step " +
                       std::to_string(steps + 1) +
                       " (old case-insensitive name indexes dropped) failed: no such index: clients_by_name"),
              std::string::npos)
        << log;

    // Nothing of the step stayed: the store is at its step still.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storeFile("older").c_str(), &db), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(db, sqlite3_close);
        ysdk::Statement version(db, "PRAGMA user_version");
        ASSERT_EQ(version.step(), ysdk::Statement::Step::Row);
        EXPECT_EQ(version.integer(0), static_cast<int64_t>(steps));
        ysdk::Statement index(db, "SELECT count(*) FROM sqlite_master WHERE name = 'client_groups_by_name'");
        ASSERT_EQ(index.step(), ysdk::Statement::Step::Row);
        EXPECT_EQ(index.integer(0), 1);
    }
    // The end of the test opens every store it wrote to check it, which this
    // one refuses: it goes.
    EXPECT_TRUE(std::filesystem::remove(storeFile("older")));
}

}  // namespace store_failure_test
