#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Harness.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Store.h"
#include "ysdk/TokenFile.h"

namespace store_test {

using ytest::fileMode;

class StoreTest : public ytest::StoreCheckTest {};

TEST(HostNameTest, OnlyPlainHostNamesAreAccepted) {
    struct Case {
        std::string host;
        bool plain;
    } cases[] = {
        {"hs1.example.com", true},
        {"HS_1-a.b", true},
        {std::string(255, 'h'), true},
        {"", false},
        {std::string(256, 'h'), false},
        {"../etc/passwd", false},
        {"hs1/x", false},
        {"hs 1", false},
        {"hs%s", false},
        {"hs1;DROP", false},
        {std::string("hs\0x", 4), false},
        {".", false},
        {"..", false},
        {"...", false},
        {"-", false},
        {"_", false},
        {"._-", false},
        {".a", true},
        {"..9", true},
        {"_Z_", true},
    };
    for (const Case& c : cases) EXPECT_EQ(ysdk::isPlainHostName(c.host), c.plain) << c.host;
}

TEST_F(StoreTest, RefusedHostNamesNeverReachAPath) {
    for (const std::string& host : std::vector<std::string>{"../escape", "a/b", "bad host", std::string(256, 'x'), ".", ".."}) {
        ysdk::admin::Status created = ysdk::admin::createStore(host);
        EXPECT_EQ(created.code, ysdk::kCode<"BadHostName">) << host;

        _YInitializeParameters request;
        std::memcpy(request.hubserveHost, host.data(), std::min(host.size(), sizeof request.hubserveHost));
        YSDKResult code = YSDKInitialize(&request);
        EXPECT_EQ(code, ysdk::kCode<"BadHostName">) << host;
        EXPECT_STREQ(YSDKGetErrorString(&code), ysdk::errorText(ysdk::kCode<"BadHostName">));
    }
    EXPECT_FALSE(std::filesystem::exists(root + "/escape.db"));
    EXPECT_FALSE(std::filesystem::exists(ysdk::storeFolder()) &&
                 !std::filesystem::is_empty(ysdk::storeFolder()));
}

TEST_F(StoreTest, AStoreIsPrivateVersionedAndMadeOnce) {
    ASSERT_TRUE(ysdk::admin::createStore("HS1.Example.com").ok());
    std::string path;
    ASSERT_EQ(ysdk::storePath("hs1.example.com", &path), 0);
    EXPECT_EQ(path, root + "/hubserve/hs1.example.com.db");
    EXPECT_EQ(fileMode(ysdk::storeFolder()), 0700);
    EXPECT_EQ(fileMode(path), 0600);

    EXPECT_EQ(ysdk::admin::createStore("hs1.example.com").code, ysdk::kCode<"StoreExists">);

    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("hs1.EXAMPLE.com", &store), 0);
    ysdk::Statement version(store->handle(), "PRAGMA user_version");
    ASSERT_EQ(version.step(), ysdk::Statement::Step::Row);
    EXPECT_GE(version.integer(0), 1);
    ysdk::Statement mode(store->handle(), "PRAGMA journal_mode");
    ASSERT_EQ(mode.step(), ysdk::Statement::Step::Row);
    EXPECT_EQ(mode.text(0), "wal");
}

TEST_F(StoreTest, AHostWithoutAStoreIsNotKnown) {
    std::unique_ptr<ysdk::Store> store;
    EXPECT_EQ(ysdk::Store::open("nowhere.example.com", &store), ysdk::kCode<"NoStore">);
    EXPECT_FALSE(std::filesystem::exists(root + "/hubserve/nowhere.example.com.db"));
}

TEST_F(StoreTest, ValuesAreBoundNotSpliced) {
    ASSERT_TRUE(ysdk::admin::createStore("hs1").ok());
    std::string hostile = "x'); DROP TABLE users; --";
    ASSERT_TRUE(ysdk::admin::addUser("hs1", hostile, "pw", false).ok());
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("hs1", &store), 0);
    ysdk::UserRecord user;
    ASSERT_EQ(ysdk::findUser(*store, hostile, &user), 0);
    EXPECT_EQ(user.name, hostile);
}

// A write grown from an open statement's read fails when another process has
// written since the read began. It is refused before and after the store's
// first write, the test build stopping at it, so that a call that reads
// first is caught whatever it did before.
TEST_F(StoreTest, AWriteBegunWhileAStatementIsOpenIsRefused) {
    ASSERT_TRUE(ysdk::admin::createStore("hs1").ok());
    for (const bool writable : {false, true}) {
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open("hs1", &store), 0);
        if (writable) {
            ASSERT_TRUE(store->makeWritable());
        }
        {
            ysdk::Statement reading(store->handle(), "SELECT id FROM clients");
            EXPECT_DEBUG_DEATH(
                {
                    ysdk::WriteTransaction write(*store);
                    EXPECT_FALSE(write.begun());
                },
                "a write transaction begun while a statement of the same connection is open")
                << (writable ? "after the first write" : "before the first write");
        }
        ysdk::WriteTransaction write(*store);
        EXPECT_TRUE(write.begun()) << "with the statement gone";
        EXPECT_TRUE(write.commit());
    }
}

// A process that only reads changes nothing, even through SQL that would
// write; its first write transaction lets it write.
TEST_F(StoreTest, AStoreRefusesChangesUntilItsFirstWrite) {
    ASSERT_TRUE(ysdk::admin::createStore("hs1").ok());
    const std::string insert = "INSERT INTO settings(key, value) VALUES('colour', 'blue')";
    {
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open("hs1", &store), 0);
        EXPECT_FALSE(store->executeScript(insert));
        EXPECT_FALSE(store->executeScript("BEGIN IMMEDIATE; " + insert + "; COMMIT"));
        store->executeScript("ROLLBACK");
        ysdk::WriteTransaction write(*store);
        ASSERT_TRUE(write.begun());
        EXPECT_TRUE(store->executeScript(insert));
        EXPECT_TRUE(write.commit());
    }
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("hs1", &store), 0);
    ysdk::Statement colour(store->handle(), "SELECT value FROM settings WHERE key = 'colour'");
    ASSERT_EQ(colour.step(), ysdk::Statement::Step::Row);
    EXPECT_EQ(colour.text(0), "blue");
}

// A write begun inside another joins it: what a joined write that fails
// wrote is undone alone, whether it ends unfinished or its body refuses, and
// what one that commits wrote is kept with the outer write's own rows once
// the outer write commits, and goes with them when it does not.
TEST_F(StoreTest, AJoinedWriteThatFailsIsUndoneAloneAndOneThatCommitsGoesWithTheOuterWrite) {
    ASSERT_TRUE(ysdk::admin::createStore("hs1").ok());
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("hs1", &store), 0);
    const auto set = [&](const std::string& key) {
        return ysdk::runStatement(*store, "INSERT INTO settings(key, value) VALUES(?1, 'x')", {key});
    };
    const auto keys = [&] {
        ysdk::Statement query(store->handle(), "SELECT group_concat(key, ' ') FROM (SELECT key FROM settings "
                                               "WHERE key LIKE 'race.%' ORDER BY key)");
        return query.step() == ysdk::Statement::Step::Row ? query.text(0) : "<store failure>";
    };
    for (const bool outerCommits : {true, false}) {
        SCOPED_TRACE(outerCommits ? "the outer write commits" : "the outer write is left unfinished");
        {
            ysdk::WriteTransaction outer(*store);
            ASSERT_TRUE(outer.begun());
            ASSERT_TRUE(set("race.a-outer-before"));
            {
                ysdk::WriteTransaction unfinished(*store);
                ASSERT_TRUE(unfinished.begun());
                ASSERT_TRUE(set("race.b-unfinished"));
            }
            EXPECT_EQ(ysdk::inWriteTransaction(*store,
                                               [&]() -> YSDKResult {
                                                   return set("race.c-refused") ? ysdk::kCode<"NoSuchEntity"> : 0;
                                               }),
                      ysdk::kCode<"NoSuchEntity">);
            EXPECT_EQ(ysdk::inWriteTransaction(*store, [&]() -> YSDKResult { return set("race.d-committed") ? 0 : 1; }),
                      0);
            ASSERT_TRUE(set("race.e-outer-after"));
            EXPECT_EQ(keys(), "race.a-outer-before race.d-committed race.e-outer-after") << "inside the outer write";
            if (outerCommits) {
                EXPECT_TRUE(outer.commit());
            }
        }
        EXPECT_EQ(keys(), outerCommits ? "race.a-outer-before race.d-committed race.e-outer-after" : "");
        ASSERT_TRUE(store->executeScript("DELETE FROM settings WHERE key LIKE 'race.%'"));
    }
}

// The store file is opened only as a plain file, never through a link.
TEST_F(StoreTest, AStoreReachedThroughALinkIsNotOpened) {
    ASSERT_TRUE(ysdk::admin::createStore("hs1").ok());
    const std::string folder = ysdk::storeFolder();
    ASSERT_EQ(symlink((folder + "/hs1.db").c_str(), (folder + "/hs2.db").c_str()), 0);
    std::unique_ptr<ysdk::Store> store;
    EXPECT_EQ(ysdk::Store::open("hs2", &store), ysdk::kCode<"NoStore">);
    EXPECT_FALSE(store);
}

TEST_F(StoreTest, TokenFilesStayPrivateOnEveryRewrite) {
    std::string path = instance + "/Tokens/default.token";
    ASSERT_EQ(ysdk::writeTokenFile(path, "first"), 0);
    EXPECT_EQ(fileMode(instance + "/Tokens"), 0700);
    EXPECT_EQ(fileMode(path), 0600);

    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(ysdk::writeTokenFile(path, "second"), 0);
    EXPECT_EQ(fileMode(path), 0600);
    std::string token;
    ASSERT_EQ(ysdk::readTokenFile(path, &token), 0);
    EXPECT_EQ(token, "second");
    EXPECT_EQ(ytest::readFile(path), "second\n");

    // Nothing but the token file is left in the folder.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(instance + "/Tokens")) {
        EXPECT_EQ(entry.path().filename(), "default.token");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(StoreTest, TokenTextsCarryTheirHost) {
    std::string secret(64, 'a');
    ysdk::TokenParts parts;
    ASSERT_TRUE(ysdk::parseTokenText(ysdk::makeTokenText("HS1.example.com", secret) + "\n", &parts));
    EXPECT_EQ(parts.host, "hs1.example.com");
    EXPECT_EQ(parts.secret, secret);

    for (const std::string& bad : std::vector<std::string>{"", "ytk1:hs1:" + std::string(63, 'a'),
                                  "ytk1:hs1:" + std::string(64, 'g'), "ytk1:../x:" + secret,
                                  "ytk2:hs1:" + secret, "ytk1::" + secret})
        EXPECT_FALSE(ysdk::parseTokenText(bad, &parts)) << bad;
}

}  // namespace store_test
