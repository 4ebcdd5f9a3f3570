// The check the harness makes of the stand-in's stores at the end of every
// test: it reads a store only when some process wrote it during the test, and
// a broken invariant fails the test with its name, what it says and the rows
// that break it, unless the test leaves that invariant unchecked.

#include <gtest/gtest-spi.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Store.h"

namespace store_end_check_test {

class StoreEndCheckTest : public ytest::DemoHubserveTest {
protected:
    // The failures that a step of the harness adds, each as its message.
    static std::vector<std::string> failuresOf(const std::function<void()>& step) {
        testing::TestPartResultArray results;
        {
            testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            step();
        }
        std::vector<std::string> messages;
        for (int i = 0; i < results.size(); ++i) {
            // ADD_FAILURE() heads its message so.
            std::string message = results.GetTestPartResult(i).message();
            if (message.starts_with("Failed\n")) message.erase(0, 7);
            messages.push_back(message);
        }
        return messages;
    }
    std::vector<std::string> checkFailures() {
        return failuresOf([this] { checkWrittenStores(); });
    }
    std::vector<std::string> leavingFailures(const std::string& invariant, const std::string& reason) {
        return failuresOf([&] { leaveInvariantUnchecked(invariant, reason); });
    }

    // Changes the demo store through the test's own connection.
    void change(const std::string& sql) {
        std::string error;
        ASSERT_TRUE(store->makeWritable() && store->executeScript(sql, &error)) << sql << ": " << error;
    }
};

TEST_F(StoreEndCheckTest, ABrokenInvariantFailsTheTestWithItsNameWhatItSaysAndTheRows) {
    // The demo's Drive A holds OFF001; Drive B is given it too.
    change("UPDATE drives SET media_id = 1 WHERE id = 2");
    EXPECT_EQ(checkFailures(), std::vector<std::string>{"the store of demo.example.com breaks medium_in_one_drive: "
                                                        "A medium is loaded in one drive at most.\n"
                                                        "    media_id=1, drives=1,2"});
    // What was checked is not checked again until it is written again.
    EXPECT_EQ(checkFailures(), std::vector<std::string>{});

    change("UPDATE drives SET media_id = NULL WHERE id = 2");
    EXPECT_EQ(checkFailures(), std::vector<std::string>{});
}

TEST_F(StoreEndCheckTest, ARowIsShownWithItsControlCharactersEscaped) {
    // A key that is not its name's folding is shown: here it holds an escape.
    change("UPDATE locations SET name_key = 'iron' || char(27) || '[2Jvault' WHERE id = 1");
    const std::vector<std::string> failures = checkFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].find('\x1b'), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("iron\\x1b[2Jvault"), std::string::npos) << failures[0];
    change("UPDATE locations SET name_key = folded_name(name) WHERE id = 1");
}

TEST_F(StoreEndCheckTest, AnInvariantLeftUncheckedWithAReasonIsNotReported) {
    ASSERT_EQ(leavingFailures("medium_in_one_drive", "the test loads one medium in two drives"),
              std::vector<std::string>{});
    change("UPDATE drives SET media_id = 1 WHERE id = 2");
    EXPECT_EQ(checkFailures(), std::vector<std::string>{});

    // Every other invariant is still checked.
    change("UPDATE media SET status = 'Bad' WHERE id = 2");
    const std::vector<std::string> failures = checkFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].rfind("the store of demo.example.com breaks bad_medium_in_no_pool: ", 0), 0u) << failures[0];
    change("UPDATE media SET status = 'Spare' WHERE id = 2");
}

TEST_F(StoreEndCheckTest, LeavingAnInvariantUncheckedTakesAKnownNameAndAReason) {
    EXPECT_EQ(leavingFailures("medium_in_one_drives", "a reason"),
              std::vector<std::string>{"medium_in_one_drives is no invariant of the store"});
    EXPECT_EQ(leavingFailures("medium_in_one_drive", ""),
              std::vector<std::string>{"leaving medium_in_one_drive unchecked without a reason"});
}

// What the watch of the store folder reports after each kind of access, and
// what the stores' files show, which the check holds the watch's report to:
// every store made or written, by this process or by a tool's, and never one
// only read or removed. A store written that the report leaves out is named;
// one it names is not.
TEST_F(StoreEndCheckTest, TheWatchAndTheStoresFilesShowEveryStoreWrittenByAnyProcessAndNoneOnlyRead) {
    const std::string host = kDemoHost;
    const std::string other = "hs2.example.com";
    struct Case {
        const char* what;
        std::function<void()> access;
        std::vector<std::string> written;
        // What the watch reports too, though only read: a reader's open makes
        // the WAL of a store no connection holds (it reads more, never less).
        std::vector<std::string> alsoReported = {};
    };
    std::vector<ysdk::admin::BrokenInvariant> broken;
    size_t checked = 0;
    const std::vector<Case> cases = {
        {"nothing", [] {}, {}},
        {"a check in this process", [&] { EXPECT_TRUE(ysdk::admin::checkStore(host, &broken, &checked).ok()); }, {}},
        {"a check by a tool",
         [&] {
             EXPECT_EQ(ytest::runTool("ysdkadmin", {"check", host}).status, 0);
         },
         {}},
        {"a listing by a tool", [] { EXPECT_EQ(ytest::runTool("ylist", {"client"}).status, 0); }, {}},
        {"a write in this process", [&] { EXPECT_TRUE(ysdk::admin::setTracing(host, true).ok()); }, {host}},
        {"a write by a tool",
         [&] {
             EXPECT_EQ(ytest::runTool("ysdkadmin", {"trace", host, "off"}).status, 0);
         },
         {host}},
        {"a write through the test's connection",
         [&] { change("UPDATE media SET description = 'x' WHERE id = 2"); },
         {host}},
        {"another host's store made", [&] { EXPECT_TRUE(ysdk::admin::createStore(other).ok()); }, {other}},
        {"another host's store read by a tool",
         [&] {
             EXPECT_EQ(ytest::runTool("ysdkadmin", {"check", other}).status, 0);
         },
         {},
         {other}},
        {"another host's store removed",
         [&] {
             std::string path;
             ASSERT_EQ(ysdk::storePath(other, &path), 0);
             for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
         },
         {}},
    };
    for (const Case& c : cases) {
        ytest::StoreFolderWatch watch;
        const ytest::StoreFileStates before = ytest::storeFileStates();
        c.access();
        const ytest::StoreFileStates now = ytest::storeFileStates();
        std::vector<std::string> reported = c.written;
        reported.insert(reported.end(), c.alsoReported.begin(), c.alsoReported.end());
        EXPECT_EQ(watch.writtenStores(), reported) << c.what;
        EXPECT_EQ(ytest::writtenUnreported(before, now, {}), c.written) << c.what;
        EXPECT_EQ(ytest::writtenUnreported(before, now, c.written), std::vector<std::string>{}) << c.what;
    }
}

}  // namespace store_end_check_test
