#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Session.h"
#include "ysdk/Store.h"
#include "ysdk/TokenFile.h"

namespace session_test {

using ytest::HubserveTest;

class SessionTest : public HubserveTest {
protected:
    YSDKResult listPolicies() {
        _YStoragePolicyInfo* policies = nullptr;
        int32_t count = -1;
        YSDKResult code = YSDKGetStoragePolicies(&policies, &count);
        delete[] policies;
        return code;
    }
};

TEST_F(SessionTest, TheDefaultTokenOpensASessionAndCallsNeedOne) {
    EXPECT_EQ(listPolicies(), ysdk::kCode<"NotSignedIn">);

    _YInitializeParameters request;
    ASSERT_EQ(YSDKInitialize(&request), 0);
    EXPECT_EQ(listPolicies(), 0);
    EXPECT_EQ(YSDKDeInitialize(), 0);
    EXPECT_EQ(listPolicies(), ysdk::kCode<"NotSignedIn">);
    EXPECT_EQ(YSDKDeInitialize(), 0) << "closing a closed session is harmless";
}

TEST_F(SessionTest, TokensThatDoNotNameALiveSessionAreRefused) {
    std::string expired, otherHost;
    ASSERT_TRUE(ysdk::admin::openSession(kHost, kUser, 0, &expired).ok());
    ASSERT_TRUE(ysdk::admin::createStore("hs2.example.com").ok());
    addUser(kUser, "pw", "hs2.example.com");
    ASSERT_TRUE(ysdk::admin::openSession("hs2.example.com", kUser, 600, &otherHost).ok());
    std::string live = defaultToken();
    std::string unknown = ysdk::makeTokenText(kHost, std::string(64, '0'));
    const std::string fifo = root + "/fifo.token";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        const char* what;
        std::function<void(_YInitializeParameters&)> fill;
        YSDKResult expected;
    } cases[] = {
        {"the default token", [](_YInitializeParameters&) {}, 0},
        {"the token as text", [&](_YInitializeParameters& r) { r.token = live; }, 0},
        {"an expired token", [&](_YInitializeParameters& r) { r.token = expired; }, ysdk::kCode<"NotSignedIn">},
        {"an unknown token", [&](_YInitializeParameters& r) { r.token = unknown; }, ysdk::kCode<"NotSignedIn">},
        {"a malformed token", [](_YInitializeParameters& r) { r.token = "not a token"; }, ysdk::kCode<"NotSignedIn">},
        {"a missing token file", [&](_YInitializeParameters& r) { r.tokenFile = root + "/none.token"; },
         ysdk::kCode<"NotSignedIn">},
        // Refused at once: a blocking open would wait for ever for a writer.
        {"a FIFO as token file", [&](_YInitializeParameters& r) { r.tokenFile = fifo; }, ysdk::kCode<"NotSignedIn">},
        {"a token of another host sent to this one",
         [&](_YInitializeParameters& r) {
             r.token = otherHost;
             std::strcpy(r.hubserveHost, kHost);
         },
         ysdk::kCode<"NotSignedIn">},
        {"a token of another host reaches that host", [&](_YInitializeParameters& r) { r.token = otherHost; }, 0},
    };
    for (const Case& c : cases) {
        _YInitializeParameters request;
        c.fill(request);
        YSDKResult code = YSDKInitialize(&request);
        EXPECT_EQ(code, c.expected) << c.what;
        if (code == ysdk::kCode<"NotSignedIn">) {
            EXPECT_NE(std::string(YSDKGetErrorString(&code)).find("Sign in with ylogin"), std::string::npos);
            EXPECT_EQ(listPolicies(), ysdk::kCode<"NotSignedIn">) << c.what << ": no session stays open";
        }
        YSDKDeInitialize();
    }
}

TEST_F(SessionTest, ARevokedSessionEndsAtItsNextCall) {
    _YInitializeParameters request;
    ASSERT_EQ(YSDKInitialize(&request), 0);
    ASSERT_EQ(listPolicies(), 0);
    // Revoked by another process (as ylogout -all would).
    ytest::ProcessRun revoke = ytest::runTool("ysdkadmin", {"revoke", kHost, kUser});
    ASSERT_EQ(revoke.status, 0) << revoke.err;
    EXPECT_EQ(listPolicies(), ysdk::kCode<"NotSignedIn">);
    YSDKDeInitialize();
    EXPECT_EQ(YSDKInitialize(&request), ysdk::kCode<"NotSignedIn">);
}

TEST_F(SessionTest, TheHostComesFromTheRequestTheTokenOrThePlatform) {
    ASSERT_TRUE(ysdk::admin::createStore("hs2.example.com").ok());
    struct Case {
        const char* what;
        const char* requestHost;
        const char* configuredHost;
        bool defaultToken;
        YSDKResult expected;
    } cases[] = {
        {"the token's host", "", "hs2.example.com", true, 0},
        {"the request's host", kHost, "hs2.example.com", true, 0},
        {"another request host: the token is not its", "hs2.example.com", kHost, true, ysdk::kCode<"NotSignedIn">},
        {"no token: not signed in on the configured host", "", kHost, false, ysdk::kCode<"NotSignedIn">},
        {"a host without a store", "nowhere.example.com", kHost, true, ysdk::kCode<"NoStore">},
    };
    std::string token = defaultToken();
    for (const Case& c : cases) {
        setSetting("Hubserve", "host", c.configuredHost);
        if (c.defaultToken)
            ASSERT_EQ(ysdk::writeTokenFile(ysdk::defaultTokenPath(), token), 0);
        else
            ASSERT_TRUE(ysdk::removeTokenFile(ysdk::defaultTokenPath()));
        _YInitializeParameters request;
        std::strcpy(request.hubserveHost, c.requestHost);
        EXPECT_EQ(YSDKInitialize(&request), c.expected) << c.what;
        YSDKDeInitialize();
    }
}

TEST_F(SessionTest, PasswordsAreCheckedAgainstTheirHash) {
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
    ysdk::UserRecord user;
    EXPECT_EQ(ysdk::checkPassword(*store, kUser, password, &user), 0);
    EXPECT_EQ(user.name, kUser);
    EXPECT_TRUE(user.admin);
    EXPECT_EQ(ysdk::checkPassword(*store, kUser, password + "x", &user), ysdk::kCode<"SignInRefused">);
    EXPECT_EQ(ysdk::checkPassword(*store, "nobody", password, &user), ysdk::kCode<"SignInRefused">);

    ysdk::Statement stored(store->handle(), "SELECT password_hash FROM users WHERE name = ?1");
    stored.bind(1, std::string(kUser));
    ASSERT_EQ(stored.step(), ysdk::Statement::Step::Row);
    EXPECT_EQ(stored.text(0).find(password), std::string::npos);
    // The test fixture's store asks for the least cost (8 KiB, one pass).
    EXPECT_EQ(stored.text(0).rfind("$argon2id$v=19$m=8,t=1,p=1$", 0), 0u) << stored.text(0);
}

TEST_F(SessionTest, TheStoreKeepsOnlyAHashOfTheToken) {
    std::string token = defaultToken();
    ysdk::TokenParts parts;
    ASSERT_TRUE(ysdk::parseTokenText(token, &parts));
    ytest::ProcessRun dump = ytest::runTool("/usr/bin/sqlite3", {root + "/hubserve/" + kHost + ".db", ".dump"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("sessions"), std::string::npos);
    EXPECT_EQ(dump.out.find(parts.secret), std::string::npos);
}

TEST_F(SessionTest, SessionsWorkWithConnectionPools) {
    traceCalls();
    ASSERT_EQ(YSDKInitializeConnectionPools(), 0);
    for (int round = 0; round < 2; ++round) {
        _YInitializeParameters request;
        ASSERT_EQ(YSDKInitialize(&request), 0);
        EXPECT_EQ(listPolicies(), 0);
        EXPECT_EQ(YSDKDeInitialize(), 0);
        EXPECT_EQ(listPolicies(), ysdk::kCode<"NotSignedIn">);
    }
    EXPECT_EQ(YSDKCleanUpConnectionPools(), 0);
    EXPECT_EQ(journal("YSDKInitialize").size(), 2u);
}

TEST_F(SessionTest, TheSignInSessionIsOpenButNotSignedIn) {
    _YInitializeParameters request;
    ASSERT_EQ(YSDKInitializeWithLoginFlag(&request, 1, 0, 0), 0);
    EXPECT_EQ(listPolicies(), ysdk::kCode<"NotSignedIn">);
    ysdk::ProcessSession* open = ysdk::currentSession();
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->signedIn);
    EXPECT_EQ(open->loginFlag, 0);
    EXPECT_EQ(open->store->host(), kHost);
    EXPECT_EQ(YSDKDeInitialize(), 0);
    EXPECT_EQ(ysdk::currentSession(), nullptr);
}

}  // namespace session_test
