#include <string>
#include <vector>

#include "kslib/Platform.h"
#include "support/Hubserve.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Session.h"
#include "ysdk/TokenFile.h"

namespace logout_test {

using ytest::CommandRun;

constexpr const char* kLoggedOut = "User logged out successfully.\n";
constexpr const char* kUsage = "Usage: ylogout [-hs hubserver] [-all] [-tf tokenfile] [-tk token] [-h]\n";

class LogoutTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        secrets = {defaultToken()};
    }

    // The debug log never holds a token.
    void TearDown() override {
        log = ytest::readFile(instance + "/Log/ycommand.log");
        if (commandLogs) {
            EXPECT_NE(log.find("ylogout returned with error code"), std::string::npos) << "the log was written";
        }
        for (const std::string& secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos) << "a token is logged";
        HubserveTest::TearDown();
    }

    // Runs ylogout as the entry point does; every path leaves no session open.
    CommandRun logout(const std::string& args) {
        CommandRun run = ytest::runCommand(yclLogout, " " + args);
        EXPECT_EQ(ysdk::currentSession(), nullptr) << args << ": the session is closed";
        return run;
    }

    // A new session of a user; its token is kept out of the log.
    std::string newSession(const std::string& user = kUser) {
        std::string token;
        ysdk::admin::Status status = ysdk::admin::openSession(kHost, user, 600, &token);
        EXPECT_TRUE(status.ok()) << status.message;
        secrets.push_back(token);
        return token;
    }

    std::vector<std::string> secrets;
    std::string log;
    bool commandLogs = true;  // false when no command of the test reaches the instance's log
};

TEST_F(LogoutTest, EndsTheSessionOfTheDefaultTokenATokenFileOrAToken) {
    traceCalls();
    enum class Source { Default, File, Text };
    struct Case {
        const char* what;
        Source source;
        const char* tokenFileGiven;
        const char* tokenGiven;
    } cases[] = {
        {"the default token", Source::Default, "no", "no"},
        {"a token file", Source::File, "yes", "no"},
        {"a token", Source::Text, "no", "yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bystander = newSession();
        std::string ending = newSession();
        std::string args;
        if (c.source == Source::Default) {
            ASSERT_EQ(ysdk::writeTokenFile(ysdk::defaultTokenPath(), ending), 0);
        } else if (c.source == Source::File) {
            args = "-tf " + root + "/ending.token";
            ASSERT_EQ(ysdk::writeTokenFile(root + "/ending.token", ending), 0);
        } else {
            args = "-tk " + ending;
        }
        CommandRun run = logout(args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, kLoggedOut);
        EXPECT_EQ(run.err, "");
        EXPECT_FALSE(liveToken(ending));
        EXPECT_TRUE(liveToken(bystander));
        auto sent = journal("YSDKLogout");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().field("all"), "no");
        EXPECT_EQ(sent.back().field("tokenFileGiven"), c.tokenFileGiven);
        EXPECT_EQ(sent.back().field("tokenGiven"), c.tokenGiven);
    }
}

TEST_F(LogoutTest, AllEndsEverySessionOfTheUser) {
    traceCalls();
    addUser("other", "other-pw");
    std::string first = newSession(), second = newSession(), others = newSession("other");
    std::string byDefault = defaultToken();

    CommandRun run = logout("-all -tk " + first);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, kLoggedOut);
    for (const std::string& token : {first, second, byDefault}) EXPECT_FALSE(liveToken(token));
    EXPECT_TRUE(liveToken(others)) << "another user's session stays";
    EXPECT_EQ(journal("YSDKLogout").back().field("all"), "yes");
}

TEST_F(LogoutTest, TheTokenIsMaskedInTheLogWhateverItsCaseOrQuoting) {
    struct Case {
        const char* what;
        std::vector<std::string> words;  // argv mode when set, else the option text below
        std::string text;
        const char* logged;  // how the option shows in the log
    } cases[] = {
        {"lower case", {}, "-tk TOKEN", "-tk *****"},
        {"upper case", {}, "-TK TOKEN", "-TK *****"},
        {"single quotes", {}, "-Tk 'TOKEN'", "-Tk *****"},
        {"double quotes", {}, "-hs hs1.example.com -tk \"TOKEN\"", "-hs hs1.example.com -tk *****"},
        {"argument vector", {"ylogout", "-tK", "TOKEN"}, "", "-tK *****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string token = newSession();
        CommandRun run;
        if (c.words.empty()) {
            std::string text = c.text;
            text.replace(text.find("TOKEN"), 5, token);
            run = logout(text);
        } else {
            std::vector<std::string> words = c.words;
            words.back() = token;
            run = ytest::runCommandArgv(yclLogout, words);
        }
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_FALSE(liveToken(token)) << "the token was read as it was meant";
        std::string written = ytest::readFile(instance + "/Log/ycommand.log");
        EXPECT_NE(written.find(c.logged), std::string::npos) << written;
        EXPECT_EQ(written.find(token), std::string::npos);
    }

    // A mistyped option may carry a token too.
    std::string token = newSession();
    EXPECT_EQ(logout("-tkn " + token).code, 1);
    EXPECT_EQ(ytest::readFile(instance + "/Log/ycommand.log").find(token), std::string::npos);
}

TEST_F(LogoutTest, HelpUsageAndConflictsOpenNoSession) {
    traceCalls();
    const std::string hint = "(Use -h option to get more information about this command and its supported options)\n";
    const std::string conflict =
        "ylogout: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token file\n";
    struct Case {
        std::string args;
        int code;
        std::string out;
        std::string err;
    } cases[] = {
        {"-h", 0, std::string("Logs an user out of the Hubserver\n\n") + kUsage, ""},
        {"-h -x", 0, std::string("Logs an user out of the Hubserver\n\n") + kUsage, ""},
        {"-x -h", 1, kUsage + hint, "ylogout: Error 0x301: Unsupported option -x\n"},
        {"-tf some.token -tk TOKEN", 2, "", conflict},
        {"-tf some.token -tk", 2, "", conflict},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        clearJournal();
        CommandRun run = logout(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(journal("YSDKInitialize").empty());
    }
}

TEST_F(LogoutTest, FailuresAreReportedAndTheSessionIsClosed) {
    struct Case {
        const char* what;
        const char* call;  // the call that fails once, or null
        bool revoked;      // the default token no longer names a session
        std::string out;
        std::string err;
        bool ended;        // the default session has ended afterwards
    } cases[] = {
        {"not signed in", nullptr, true, "",
         "ylogout: Error 0x40000001: Not signed in to the Hubserve, or the session has ended. Sign in with ylogin.\n",
         true},
        {"sign-out refused", "YSDKLogout", false, "",
         "ylogout: Error 0x40000005: The Hubserve failed to carry out the request.\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFaults();
        ASSERT_TRUE(ysdk::admin::signIn(kHost, kUser).ok());
        std::string token = defaultToken();
        secrets.push_back(token);
        if (c.revoked) {
            ASSERT_TRUE(ysdk::admin::revokeSessions(kHost, kUser).ok());
        }
        if (c.call) failCall(c.call, ysdk::kCode<"StoreFailure">, 1);
        CommandRun run = logout("");
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        clearFaults();
        EXPECT_EQ(liveToken(token), !c.ended);
    }
    // The sign-out was made: a failing close only warns, and the code is 0.
    ASSERT_TRUE(ysdk::admin::signIn(kHost, kUser).ok());
    const std::string token = defaultToken();
    secrets.push_back(token);
    failCall("YSDKDeInitialize", ysdk::kCode<"StoreFailure">, 1);
    const CommandRun closing = logout("");
    clearFaults();
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.out, kLoggedOut);
    EXPECT_EQ(closing.err, "ylogout: Warning: The change was made; only the closing of the session failed (Error "
                           "0x40000005: The Hubserve failed to carry out the request.)\n");
    EXPECT_FALSE(liveToken(token));
}

TEST_F(LogoutTest, AnInstanceNameThatCannotBeHadEndsBeforeAnyOption) {
    commandLogs = false;
    KSPI_Focus::setFocus(std::string(1100, 'i'));
    CommandRun run = logout("-h");
    KSPI_Focus::setFocus("Instance001");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "ylogout: Error 0x40000006:The Hubserve cannot carry out a request of this kind. ");
    EXPECT_TRUE(liveToken(defaultToken()));
}

}  // namespace logout_test
