#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kslib/Platform.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/SignIn.h"
#include "ysdk/Store.h"
#include "ysdk/TokenFile.h"

namespace sign_in_test {

using ytest::fileMode;
using ytest::HubserveTest;
using ytest::UserIdOverride;

// The secret part of a token text, which must never be journalled.
std::string secretOf(const std::string& token) { return token.substr(token.rfind(':') + 1); }

class SignInTest : public HubserveTest {
protected:
    // Opens the sign-in session as ylogin does, calls YSDKLoginApi and closes.
    YSDKResult signIn(const _YLoginParameters& request, _YLoginResp* response, int flag = 1,
                      const std::string& samlToken = "", const std::string& samlFile = "") {
        _YInitializeParameters session;
        session.token = samlToken;
        session.tokenFile = samlFile;
        YSDKResult opened = YSDKInitializeWithLoginFlag(&session, 1, flag, 0);
        if (opened != 0) return opened;
        YSDKResult code = YSDKLoginApi(&request, response);
        YSDKDeInitialize();
        return code;
    }

    static _YLoginParameters passwordRequest(const std::string& user, const std::string& password) {
        _YLoginParameters request;
        std::strcpy(request.userName, user.c_str());
        std::strcpy(request.password, password.c_str());
        return request;
    }

    std::unique_ptr<ysdk::Store> store() {
        std::unique_ptr<ysdk::Store> opened;
        EXPECT_EQ(ysdk::Store::open(kHost, &opened), 0);
        return opened;
    }

    // No journal field holds any of the secrets.
    void expectJournalClean(const std::vector<std::string>& secrets) {
        for (const auto& entry : journal())
            for (const auto& field : entry.fields)
                for (const auto& secret : secrets)
                    EXPECT_EQ(field.value.find(secret), std::string::npos)
                        << entry.call << " journals " << field.name;
    }
};

TEST_F(SignInTest, EachKindOfSignInIsAcceptedOnlyWhenTheStandInCanCheckIt) {
    traceCalls();
    addUser("CORP\\alice", "alice-pw");
    addUser("root", "root-pw");
    ASSERT_EQ(ysdk::setSingleSignOn(*store(), "root", true), 0);
    std::string defaultToken = this->defaultToken();
    ysdk::TokenParts parts;
    ASSERT_TRUE(ysdk::parseTokenText(defaultToken, &parts));

    auto named = [](const char* user, const char* secret, int kind = 0) {
        _YLoginParameters request = passwordRequest(user, secret);
        request.loginKind = kind;
        return request;
    };
    _YLoginParameters sso;
    sso.loginKind = 1;
    _YLoginParameters credentialOnly;
    credentialOnly.credential = parts.secret;

    struct Case {
        const char* what;
        const char* uid;
        int flag;
        _YLoginParameters request;
        YSDKResult expected;
        const char* user;  // the user of the new default token
    } cases[] = {
        {"password", nullptr, 1, named(kUser, password.c_str()), 0, kUser},
        {"wrong password", nullptr, 1, named(kUser, "wrong"), ysdk::kCode<"SignInRefused">, nullptr},
        {"unknown user", nullptr, 1, named("nobody", password.c_str()), ysdk::kCode<"SignInRefused">, nullptr},
        {"domain user", nullptr, 1, named("CORP\\alice", "alice-pw", 2), 0, "CORP\\alice"},
        {"domain kind without a domain", nullptr, 1, named(kUser, password.c_str(), 2), ysdk::kCode<"SignInRefused">,
         nullptr},
        {"single sign-on of a flagged account", "0", 1, sso, 0, "root"},
        {"single sign-on of an account that is no user", "1", 1, sso, ysdk::kCode<"SignInRefused">, nullptr},
        {"local administrator as root", "0", 0, named("-localadmin", " "), 0, "-localadmin"},
        {"local administrator by another user", "1000", 0, named("-localadmin", " "), ysdk::kCode<"LocalAdminRefused">,
         nullptr},
        {"local administrator by name alone", "0", 1, named("-localadmin", " "), ysdk::kCode<"SignInRefused">, nullptr},
        {"local user", "1000", 0, named("-localuser", " "), 0, "-localuser"},
        {"a password in a local session", nullptr, 0, named(kUser, password.c_str()), ysdk::kCode<"SignInRefused">,
         nullptr},
        {"a credential without a SAML request", nullptr, 1, credentialOnly, ysdk::kCode<"BadRequest">, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(ysdk::writeTokenFile(ysdk::defaultTokenPath(), defaultToken), 0);
        UserIdOverride uid(c.uid);
        _YLoginResp response;
        EXPECT_EQ(signIn(c.request, &response, c.flag), c.expected);
        if (c.user) {
            std::string now;
            EXPECT_EQ(ysdk::readTokenFile(ysdk::defaultTokenPath(), &now), 0);
            EXPECT_NE(now, defaultToken) << "a new session token";
            EXPECT_EQ(defaultTokenUser(), c.user);
            EXPECT_FALSE(response.guid.empty());
        } else {
            std::string kept;
            EXPECT_EQ(ysdk::readTokenFile(ysdk::defaultTokenPath(), &kept), 0);
            EXPECT_EQ(kept, defaultToken) << "a refused sign-in writes no token";
        }
    }

    ASSERT_EQ(ysdk::setSingleSignOn(*store(), "root", false), 0);
    UserIdOverride root("0");
    _YLoginResp response;
    EXPECT_EQ(signIn(sso, &response), ysdk::kCode<"SignInRefused">) << "single sign-on of an account without the flag";
    expectJournalClean({password, "alice-pw", parts.secret});
}

// No variable of the environment stands in for the process's real user id:
// a local user could otherwise sign in as the local administrator by setting
// it. Only a test binary puts a user id of its own in place (UserIdOverride).
TEST_F(SignInTest, TheEnvironmentNeverStandsInForTheRealUserId) {
    const bool root = getuid() == 0;
    setenv("YCMD_TEST_UID", root ? "1000" : "0", 1);
    EXPECT_EQ(kslib::processUserId(), getuid());
    EXPECT_EQ(ysdk::processUserId(), getuid());
    _YLoginParameters request = passwordRequest("-localadmin", " ");
    _YLoginResp response;
    EXPECT_EQ(signIn(request, &response, 0), root ? 0 : ysdk::kCode<"LocalAdminRefused">);
    unsetenv("YCMD_TEST_UID");
    {
        UserIdOverride other(root ? "1000" : "0");
        EXPECT_NE(kslib::processUserId(), getuid()) << "a test binary's own user id";
    }
    EXPECT_EQ(kslib::processUserId(), getuid());
}

TEST_F(SignInTest, SamlTokensAreIssuedForASignInAndAcceptedOnlyAsSamlTokens) {
    traceCalls();
    _YLoginParameters request = passwordRequest(kUser, password);
    request.getSamlToken = true;
    _YLoginResp issued;
    std::string before = defaultToken();
    ASSERT_EQ(signIn(request, &issued), 0);
    ASSERT_EQ(issued.token.rfind("ysaml1:hs1.example.com:", 0), 0u) << issued.token;
    EXPECT_EQ(defaultToken(), before) << "a SAML request keeps the session token";
    EXPECT_FALSE(liveToken(issued.token)) << "a SAML token opens no session by itself";

    // The credential of a session token can ask for a SAML token as well.
    _YSDKTokenFileContents contents;
    ASSERT_EQ(getYSDKTokenInfoWS(before, &contents), 0);
    _YLoginParameters byCredential;
    byCredential.getSamlToken = true;
    byCredential.credential = contents.credential;
    _YLoginResp second;
    ASSERT_EQ(signIn(byCredential, &second), 0);
    EXPECT_NE(second.token, issued.token);

    std::string file = root + "/saml.token";
    ASSERT_EQ(ysdk::writeTokenFile(file, issued.token), 0);
    std::string expiredToken;
    ysdk::UserRecord tester;
    ASSERT_EQ(ysdk::findUser(*store(), kUser, &tester), 0);
    ASSERT_EQ(ysdk::issueSamlToken(*store(), tester, 0, &expiredToken), 0);
    std::string madeUp = "ysaml1:hs1.example.com:" + std::string(64, 'a');

    struct Case {
        const char* what;
        std::string token;
        std::string file;
        YSDKResult expected;
    } cases[] = {
        {"as text", issued.token, "", 0},
        {"in a file", "", file, 0},
        {"issued for a credential", second.token, "", 0},
        {"expired", expiredToken, "", ysdk::kCode<"SignInRefused">},
        {"not issued here", madeUp, "", ysdk::kCode<"SignInRefused">},
        {"a session token", before, "", ysdk::kCode<"SignInRefused">},
        {"a missing file", "", root + "/none.token", ysdk::kCode<"SignInRefused">},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(ysdk::writeTokenFile(ysdk::defaultTokenPath(), before), 0);
        _YLoginParameters saml;
        saml.samlLogin = true;
        _YLoginResp response;
        EXPECT_EQ(signIn(saml, &response, 1, c.token, c.file), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(defaultTokenUser(), kUser);
        }
    }

    ASSERT_TRUE(ysdk::admin::revokeSessions(kHost, kUser).ok());
    _YLoginParameters saml;
    saml.samlLogin = true;
    _YLoginResp response;
    EXPECT_EQ(signIn(saml, &response, 1, issued.token), ysdk::kCode<"SignInRefused">) << "revoked with the user's sessions";
    expectJournalClean({password, secretOf(issued.token), secretOf(second.token), contents.credential});
}

TEST_F(SignInTest, TheTokenIsHandedBackWrittenToTheNamedFileOrToTheDefaultFile) {
    std::string before = defaultToken();
    std::string named = root + "/named.token";
    ytest::writeFile(named, "old");
    chmod(named.c_str(), 0644);

    _YLoginParameters give = passwordRequest(kUser, password);
    give.getToken = true;
    _YLoginResp handed;
    ASSERT_EQ(signIn(give, &handed), 0);
    EXPECT_TRUE(liveToken(handed.token));
    EXPECT_EQ(defaultToken(), before) << "-gt writes no token file";

    _YLoginParameters toFile = passwordRequest(kUser, password);
    toFile.tokenFileGiven = true;
    toFile.tokenFile = named;
    _YLoginResp written;
    ASSERT_EQ(signIn(toFile, &written), 0);
    EXPECT_TRUE(written.token.empty());
    std::string fromFile;
    ASSERT_EQ(ysdk::readTokenFile(named, &fromFile), 0);
    EXPECT_TRUE(liveToken(fromFile));
    EXPECT_EQ(fileMode(named), 0600);
    EXPECT_EQ(defaultToken(), before);

    ytest::writeFile(root + "/plain", "a file, not a folder");
    _YLoginParameters unwritable = passwordRequest(kUser, password);
    unwritable.tokenFileGiven = true;
    unwritable.tokenFile = root + "/plain/x.token";
    std::unique_ptr<ysdk::Store> opened = store();
    auto liveSessions = [&] {
        ysdk::Statement count(opened->handle(), "SELECT COUNT(*) FROM sessions WHERE revoked = 0");
        return count.step() == ysdk::Statement::Step::Row ? count.integer(0) : -1;
    };
    int64_t liveBefore = liveSessions();
    _YLoginResp refused;
    EXPECT_EQ(signIn(unwritable, &refused), ysdk::kCode<"TokenFileNotWritten">);
    EXPECT_EQ(liveSessions(), liveBefore) << "the session of an unwritable token is revoked";
}

TEST_F(SignInTest, SignOutEndsTheOpenSessionOrEverySessionOfItsUser) {
    traceCalls();
    addUser("other", "other-pw");
    std::string first, second, others;
    ASSERT_TRUE(ysdk::admin::openSession(kHost, kUser, 600, &first).ok());
    ASSERT_TRUE(ysdk::admin::openSession(kHost, kUser, 600, &second).ok());
    ASSERT_TRUE(ysdk::admin::openSession(kHost, "other", 600, &others).ok());
    std::string byDefault = defaultToken();

    _YLogoutParameters notOpen;
    EXPECT_EQ(YSDKLogout(&notOpen), ysdk::kCode<"NotSignedIn">);

    _YInitializeParameters session;
    session.token = first;
    ASSERT_EQ(YSDKInitialize(&session), 0);
    _YLogoutParameters one;
    one.token = first;
    one.tokenGiven = true;
    EXPECT_EQ(YSDKLogout(&one), 0);
    YSDKDeInitialize();
    EXPECT_FALSE(liveToken(first));
    EXPECT_TRUE(liveToken(second));
    EXPECT_TRUE(liveToken(byDefault));

    _YInitializeParameters fromDefault;
    ASSERT_EQ(YSDKInitialize(&fromDefault), 0);
    _YLogoutParameters all;
    all.all = true;
    EXPECT_EQ(YSDKLogout(&all), 0);
    YSDKDeInitialize();
    EXPECT_FALSE(liveToken(second));
    EXPECT_FALSE(liveToken(byDefault));
    EXPECT_TRUE(liveToken(others)) << "another user's session stays";
    expectJournalClean({secretOf(first), secretOf(second), secretOf(byDefault)});
}

TEST_F(SignInTest, TokenInformationComesFromLiveSessionsOnly) {
    std::string token = defaultToken();
    _YSDKTokenFileContents contents;
    ASSERT_EQ(getYSDKTokenInfoWS(token, &contents), 0);
    EXPECT_STREQ(contents.hubserveHost, kHost);
    EXPECT_STREQ(contents.userName, kUser);
    EXPECT_EQ(std::strlen(contents.credential), 64u);
    EXPECT_STREQ(contents.hubserveClientName, kHost);

    std::string built;
    EXPECT_EQ(YSDKConstructTokenWrapper(&contents, contents.hubserveClientName, contents.userName,
                                        contents.credential, &built),
              0);
    EXPECT_EQ(built, token);
    std::string forOther;
    EXPECT_NE(YSDKConstructTokenWrapper(&contents, contents.hubserveClientName, "other", contents.credential,
                                        &forOther),
              0);

    std::string tokenFile = root + "/copy.token";
    ASSERT_EQ(ysdk::writeTokenFile(tokenFile, token), 0);
    struct Case {
        const char* what;
        const char* host;
        std::string file;
        std::string text;
        bool valid;
    } cases[] = {
        {"the default token", "", "", "", true},
        {"the default token of its host", "HS1.example.com", "", "", true},
        {"a token file", "", tokenFile, "", true},
        {"a token text", "", "", token, true},
        {"a token of another host", "hs2.example.com", "", "", false},
        {"a malformed token", "", "", "ytk1:nothing", false},
        {"a missing token file", "", root + "/none.token", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _YSDKTokenFileContents found;
        bool valid = !c.valid;
        YSDKResult code = getYSDKTokenInfoWrapper(&found, c.host, c.file, c.text, &valid);
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(code == 0, c.valid);
        if (c.valid) {
            EXPECT_STREQ(found.userName, kUser);
        }
    }

    ASSERT_TRUE(ysdk::admin::revokeSessions(kHost, kUser).ok());
    EXPECT_NE(getYSDKTokenInfoWS(token, &contents), 0);
}

TEST_F(SignInTest, DockedMeansTheHubserveThatTheSettingsName) {
    ASSERT_TRUE(ysdk::admin::createStore("hs2.example.com").ok());
    struct Case {
        const char* host;
        YSDKResult code;
        bool docked;
    } cases[] = {
        {kHost, 0, true},
        {"HS1.Example.COM", 0, true},
        {"hs2.example.com", 0, false},
        {"nowhere.example.com", ysdk::kCode<"NoStore">, false},
        {"bad/host", ysdk::kCode<"BadHostName">, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        bool docked = !c.docked;
        EXPECT_EQ(isDockedOnHs(c.host, &docked), c.code);
        EXPECT_EQ(docked, c.docked);
    }
}

TEST_F(SignInTest, TheInstanceNameIsTheFocus) {
    char name[1024] = {};
    ASSERT_EQ(YSDKGetVMName(name, sizeof name), 0);
    EXPECT_STREQ(name, "Instance001");
    char small[4] = {};
    EXPECT_NE(YSDKGetVMName(small, sizeof small), 0);
}

}  // namespace sign_in_test
