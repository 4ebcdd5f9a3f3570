#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/YCLLogin.h"
#include "kslib/Password.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Session.h"
#include "ysdk/SignIn.h"
#include "ysdk/Store.h"
#include "ysdk/TokenFile.h"

namespace login_test {

using ytest::CommandRun;

constexpr const char* kLoggedIn = "User logged in successfully.\n";

using ytest::fileMode;
using ytest::UserIdOverride;

std::string scriptForm(const std::string& clear) {
    char stored[512] = {};
    EXPECT_EQ(YKsAsciiCrypt().Encrypt(clear.c_str(), stored, sizeof stored), KSPW_OK);
    return stored;
}

std::string strongForm(const std::string& clear) {
    char stored[512] = {};
    unsigned long size = sizeof stored;
    EXPECT_EQ(KSPassword().encryptStrong(clear.c_str(), stored, &size, nullptr), KSPW_OK);
    return stored;
}

std::string openStrong(const std::string& stored) {
    char clear[128] = {};
    unsigned long size = sizeof clear;
    EXPECT_EQ(KSPassword().decrypt(stored.c_str(), clear, &size), KSPW_OK);
    return clear;
}

class LoginTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        secrets = {password, defaultToken()};
    }

    // The debug log never holds a password or a token.
    void TearDown() override {
        std::string log = ytest::readFile(instance + "/Log/ycommand.log");
        EXPECT_NE(log.find("ylogin returned with error code"), std::string::npos) << "the log was written";
        for (const std::string& secret : secrets) {
            if (!secret.empty()) {
                EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds a secret";
            }
        }
        HubserveTest::TearDown();
    }

    // Runs ylogin as the entry point does (a blank before the option text),
    // with standard input reading a pipe that holds input. Every
    // path leaves no session open, and no password reaches the output.
    CommandRun login(const std::string& args, const std::string& input = "", YAPI_OutputMode mode = YAPI_CONSOLE) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        EXPECT_EQ(write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        close(ends[1]);
        int saved = dup(STDIN_FILENO);
        dup2(ends[0], STDIN_FILENO);
        close(ends[0]);
        CommandRun run = ytest::runCommand(yclLogin, " " + args, mode);
        dup2(saved, STDIN_FILENO);
        close(saved);
        EXPECT_EQ(ysdk::currentSession(), nullptr) << args << ": the session is closed";
        for (const std::string* text : {&run.out, &run.err, &run.output})
            EXPECT_EQ(text->find(password), std::string::npos) << args << ": the password is shown";
        return run;
    }

    // The last sign-in request the stand-in received.
    ysdk::admin::JournalEntry lastSignIn() {
        auto entries = journal("YSDKLoginApi");
        return entries.empty() ? ysdk::admin::JournalEntry{} : entries.back();
    }

    void allowSingleSignOn(const std::string& name, bool allowed) {
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
        ASSERT_EQ(ysdk::setSingleSignOn(*store, name, allowed), 0);
    }

    std::string file(const std::string& name, const std::string& text) {
        std::string path = root + "/" + name;
        ytest::writeFile(path, text);
        return path;
    }

    std::vector<std::string> secrets;
};

TEST_F(LoginTest, EveryPasswordSourceSignsIn) {
    traceCalls();
    const std::string script = scriptForm(password), strong = strongForm(password);
    // The stored forms open with the installation's key: they are secrets too.
    secrets.push_back(script);
    secrets.push_back(strong);
    const std::string scriptFile = file("script.args", "[user]\ntester\n[password]\n" + script + "\n");
    const std::string strongFile =
        file("strong.args", "[user]\ntester\n[passwordstrong]\nYes\n[password]\n" + strong + "\n");
    struct Case {
        const char* what;
        std::string args;
        std::string input;  // standard input; a prompt that should not come would read "wrong"
        const char* user;
        const char* prompts;  // what standard error shows
    } cases[] = {
        {"-clp", "-u tester -clp " + password, "wrong\n", kUser, ""},
        {"-p in the script form", "-u tester -p " + script, "wrong\n", kUser, ""},
        {"-ps in the strong form", "-u tester -ps " + strong, "wrong\n", kUser, ""},
        {"argument file, script form", "-af " + scriptFile, "wrong\n", kUser, ""},
        {"argument file, strong form", "-af " + strongFile, "wrong\n", kUser, ""},
        {"password prompt", "-u tester", password + "\n", kUser, "Password: \n"},
        {"user and password prompts", "", "tester\n" + password + "\n", kUser, "Enter User Name: \nPassword: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ysdk::removeTokenFile(ysdk::defaultTokenPath()));
        CommandRun run = login(c.args, c.input);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, kLoggedIn);
        EXPECT_EQ(run.err, c.prompts);
        EXPECT_EQ(defaultTokenUser(), c.user);
        EXPECT_EQ(lastSignIn().field("kind"), "0");
    }

    CommandRun argv = ytest::runCommandArgv(yclLogin, {"ylogin", "-u", "tester", "-clp", password});
    EXPECT_EQ(argv.code, 0) << argv.err;
    EXPECT_EQ(argv.out, kLoggedIn);
    CommandRun api = login("-u tester -clp " + password, "", YAPI_API);
    EXPECT_EQ(api.code, 0);
    EXPECT_EQ(api.output, kLoggedIn);
}

// An empty password, from a source that gives one, is sent as it is and
// nothing is asked; the Hubserve signs nobody in with it.
TEST_F(LoginTest, AnEmptyPasswordSignsNobodyIn) {
    const std::string emptyKeyFile = file("empty.args", "[user]\ntester\n[password]\n");
    const struct {
        const char* what;
        std::string args;
        std::string input;  // standard input; a prompt that should not come would read "wrong"
        const char* prompts;
    } cases[] = {
        {"argument file, empty password key", "-af " + emptyKeyFile, "wrong\n", ""},
        {"-p without a value", "-u tester -p", "wrong\n", ""},
        {"-ps without a value", "-u tester -ps", "wrong\n", ""},
        {"an empty answer at the prompt", "-u tester", "\n", "Password: \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ysdk::removeTokenFile(ysdk::defaultTokenPath()));
        const CommandRun run = login(c.args, c.input);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(c.prompts) + "ylogin: Error 0x40000008: Invalid user name or password.\n");
        EXPECT_EQ(defaultTokenUser(), "");
    }
}

// Every source of the password fills a 128-byte field: 127 characters sign
// in, 128 are refused before any session.
// A refused sign-in whose password is in none of the stored forms says which
// option takes which form; a stored form of a wrong password, or a clear text
// given with -clp, is refused with the plain text.
TEST_F(LoginTest, ARefusedPasswordInNoStoredFormNamesTheFormsTheOptionsTake) {
    const std::string refused = "ylogin: Error 0x40000008: Invalid user name or password.";
    const std::string hinted =
        refused +
        " The password given is not in the form its option takes: -p takes the scrambled form, -ps the strong "
        "form, -clp a clear-text password.\n";
    const std::string wrongScript = scriptForm("not" + password), wrongStrong = strongForm("not" + password);
    const std::string script = scriptForm(password);
    secrets.push_back(script);
    const struct {
        const char* what;
        std::string args;
        std::string err;
    } cases[] = {
        {"-p with the clear text", "-u tester -p " + password, hinted},
        {"-ps with the clear text", "-u tester -ps " + password, hinted},
        {"-p with the strong form", "-u tester -p " + strongForm(password), hinted},
        {"-ps with the scrambled form", "-u tester -ps " + script, hinted},
        {"-p with a damaged scrambled form", "-u tester -p " + script.substr(0, 4) + "!!" + script.substr(6),
         hinted},
        {"argument file with the clear text", "-af " + file("clear.args", "[user]\ntester\n[password]\n" + password +
                                                                   "\n"),
         hinted},
        {"-p with the scrambled form of a wrong password", "-u tester -p " + wrongScript, refused + "\n"},
        {"-ps with the strong form of a wrong password", "-u tester -ps " + wrongStrong, refused + "\n"},
        {"-clp with a wrong clear text", "-u tester -clp not" + password, refused + "\n"},
        {"-u of no user, -p in the scrambled form", "-u nobody -p " + script, refused + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandRun run = login(c.args, "wrong\n");
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    // API mode carries the same line.
    const CommandRun api = login("-u tester -p " + password, "", YAPI_API);
    EXPECT_EQ(api.code, 2);
    EXPECT_EQ(api.output, hinted);
}

TEST_F(LoginTest, PasswordsOf127CharactersSignInAndOf128AreRefused) {
    traceCalls();
    std::string longest;
    for (int i = 0; i < 127; ++i) longest += static_cast<char>(i % 3 == 0 ? 'A' + i % 26 : 'a' + i % 26);
    const std::string tooLong = longest + "z";
    addUser("longpw", longest);
    secrets.push_back(longest);
    struct Source {
        const char* what;
        std::function<std::string(const std::string&)> args;  // the options that give a clear password
    } sources[] = {
        {"-clp", [](const std::string& clear) { return "-u longpw -clp " + clear; }},
        {"-p", [](const std::string& clear) { return "-u longpw -p " + scriptForm(clear); }},
        {"-ps", [](const std::string& clear) { return "-u longpw -ps " + strongForm(clear); }},
        {"argument file",
         [this](const std::string& clear) {
             return "-af " + file("password" + std::to_string(clear.size()) + ".args",
                                  "[user]\nlongpw\n[password]\n" + scriptForm(clear) + "\n");
         }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.what);
        const std::string fits = source.args(longest), refused = source.args(tooLong);
        ASSERT_TRUE(ysdk::removeTokenFile(ysdk::defaultTokenPath()));
        CommandRun signedIn = login(fits);
        EXPECT_EQ(signedIn.code, 0) << signedIn.err;
        EXPECT_EQ(defaultTokenUser(), "longpw");

        clearJournal();
        CommandRun run = login(refused);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "ylogin: Error 0x305: Password cannot be more than 127 characters\n");
        EXPECT_TRUE(journal("YSDKInitializeWithLoginFlag").empty()) << "no session is opened";
    }

    // Typed at the prompt: a line of 128 characters is not read.
    ASSERT_TRUE(ysdk::removeTokenFile(ysdk::defaultTokenPath()));
    CommandRun prompted = login("-u longpw", longest + "\n");
    EXPECT_EQ(prompted.code, 0) << prompted.err;
    EXPECT_EQ(defaultTokenUser(), "longpw");
    clearJournal();
    CommandRun promptedTooLong = login("-u longpw", tooLong + "\n");
    EXPECT_EQ(promptedTooLong.code, 1);
    EXPECT_EQ(promptedTooLong.out, "Error: Failed to read password\n");
    EXPECT_TRUE(journal("YSDKLoginApi").empty()) << "nobody is signed in";
}

// User names fill a 256-byte field, hosts and Hubserver client names too.
TEST_F(LoginTest, NamesOf255CharactersGoOnAndOf256AreRefused) {
    traceCalls();
    const std::string user(255, 'u');
    addUser(user, "user-pw");
    secrets.push_back("user-pw");
    ASSERT_TRUE(ysdk::removeTokenFile(ysdk::defaultTokenPath()));
    CommandRun named = login("-u " + user + " -clp user-pw");
    EXPECT_EQ(named.code, 0) << named.err;
    EXPECT_EQ(defaultTokenUser(), user);
    EXPECT_EQ(lastSignIn().field("user"), user);
    ASSERT_TRUE(ysdk::removeTokenFile(ysdk::defaultTokenPath()));
    CommandRun typed = login("-clp user-pw", user + "\n");
    EXPECT_EQ(typed.code, 0) << typed.err;
    EXPECT_EQ(defaultTokenUser(), user);

    ASSERT_TRUE(ysdk::admin::createStore("hs2.example.com").ok());
    ASSERT_TRUE(ysdk::admin::setTracing("hs2.example.com", true).ok());
    addUser(kUser, password, "hs2.example.com");
    const std::string clientName(255, 'c');
    CommandRun client = login("-hs hs2.example.com -hsn " + clientName + " -u tester -clp " + password);
    EXPECT_EQ(client.code, 0) << client.err;
    std::vector<ysdk::admin::JournalEntry> hs2Calls;
    ASSERT_TRUE(ysdk::admin::readJournal("hs2.example.com", &hs2Calls).ok());
    std::string sentClientName = "<not opened>";
    for (const auto& entry : hs2Calls)
        if (entry.call == "YSDKInitializeWithLoginFlag") sentClientName = entry.field("clientName");
    EXPECT_EQ(sentClientName, clientName);

    const std::string host(255, 'h');
    CommandRun longHost = login("-hs " + host + " -hsn x -u tester -clp " + password);
    EXPECT_EQ(longHost.code, 2);
    EXPECT_EQ(longHost.err.find("0x305"), std::string::npos) << longHost.err;

    struct Case {
        const char* what;
        std::string args;
        std::string input;
        std::string out, err;
        bool asked = false;  // the prompt comes once the session is open, so that the host is known
    } refused[] = {
        {"a user name", "-u " + user + "u -clp user-pw", "", "",
         "ylogin: Error 0x305: User name cannot be more than 255 characters\n"},
        {"a typed user name", "-clp user-pw", user + "u\n", "Error: Failed to read user name\n", "Enter User Name: \n",
         true},
        {"a host", "-hs " + host + "h -u tester -clp " + password, "", "",
         "ylogin: Error 0x305: Hubserver host name cannot be more than 255 characters\n"},
        {"a Hubserver client name", "-hs hs2.example.com -hsn " + clientName + "c -u tester -clp " + password, "", "",
         "ylogin: Error 0x305: Hubserver client name cannot be more than 255 characters\n"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        clearJournal();
        CommandRun run = login(c.args, c.input);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(journal("YSDKInitializeWithLoginFlag").empty(), !c.asked);
        EXPECT_TRUE(journal("YSDKLoginApi").empty());
    }
}

TEST_F(LoginTest, UnreadAnswersEndTheSignIn) {
    traceCalls();
    struct Case {
        const char* args;
        const char* input;
        const char* out;
    } cases[] = {
        {"", "\n", "Error: Failed to read user name\n"},
        {"", "", "Error: Failed to read user name\n"},
        {"-u tester", "", "Error: Failed to read password\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        CommandRun run = login(c.args, c.input);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(journal("YSDKInitializeWithLoginFlag").size(), 1u) << "the host is checked before anything is asked";
        EXPECT_TRUE(journal("YSDKLoginApi").empty()) << "nobody is signed in";
        clearJournal();
    }
}

TEST_F(LoginTest, SingleSignOnAndDomainUsers) {
    traceCalls();
    addUser("root", "root-pw");
    addUser("CORP\\alice", "alice-pw");
    secrets.push_back("root-pw");
    secrets.push_back("alice-pw");
    UserIdOverride asRoot("0");

    CommandRun refused = login("-sso");
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err, "ylogin: Error 0x40000008: Invalid user name or password.\n");

    allowSingleSignOn("root", true);
    CommandRun sso = login("-sso -u tester -p whatever");
    EXPECT_EQ(sso.code, 0) << sso.err;
    EXPECT_EQ(sso.out, kLoggedIn);
    EXPECT_EQ(lastSignIn().field("kind"), "1");
    EXPECT_EQ(lastSignIn().field("user"), "") << "single sign-on sends no user name";
    EXPECT_EQ(defaultTokenUser(), "root");

    CommandRun domain = login("-u CORP\\alice -clp alice-pw");
    EXPECT_EQ(domain.code, 0) << domain.err;
    EXPECT_EQ(lastSignIn().field("kind"), "2");
    EXPECT_EQ(lastSignIn().field("user"), "CORP\\alice");
    EXPECT_EQ(defaultTokenUser(), "CORP\\alice");
}

TEST_F(LoginTest, ConflictsAreRefusedInOrderBeforeAnySession) {
    traceCalls();
    const char* bothTokens =
        "ylogin: Error 0x303: Options -gt and -tf cannot be used together. Token can either be put on console or "
        "in a file\n";
    const char* sdkTokenAlone =
        "ylogin: Error 0x303: -ysdktoken option can only be used in combination with -getSamlToken\n";
    struct Case {
        std::string args;
        std::string err;
    } cases[] = {
        {"-f x.token -gt", bothTokens},
        {"-ysdktoken t -gt -f x.token", bothTokens},
        {"-ysdktoken t", sdkTokenAlone},
        {"-ysdktoken t -getSamlToken -sso", sdkTokenAlone},
        {"-ysdktoken t -getSamlToken -localadmin", sdkTokenAlone},
        {"-ysdktoken t -getSamlToken -samlLoginToken s", sdkTokenAlone},
        {"-ysdktoken t -getSamlToken -samlLoginFile s", sdkTokenAlone},
        {"-ysdktoken not-a-token -getSamlToken", "ylogin: Error 0x303: YSDK Token string is not valid\n"},
        {"-samlLoginFile", "ylogin: Error 0x7b: Invalid Arguments. SamlTokenFile location/tokenString is Empty.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        CommandRun run = login(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(journal("YSDKInitializeWithLoginFlag").empty());
    }
}

TEST_F(LoginTest, TheSignInFileHoldsTheStrongFormPrivatelyAndSignsInAgain) {
    const std::string oli = file("signin.args", "an older file");
    chmod(oli.c_str(), 0644);
    CommandRun run = login("-u tester -clp " + password + " -oli " + oli);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(fileMode(oli), 0600);

    const std::string text = ytest::readFile(oli);
    const std::string head = "[server]\nhs1.example.com\n[user]\ntester\n[passwordstrong]\nyes\n[password]\n";
    ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
    ASSERT_EQ(text.back(), '\n');
    const std::string strong = text.substr(head.size(), text.size() - head.size() - 1);
    EXPECT_EQ(strong.find('\n'), std::string::npos);
    EXPECT_EQ(openStrong(strong), password);

    ASSERT_TRUE(ysdk::admin::revokeSessions(kHost, kUser).ok());
    CommandRun again = login("-af " + oli, "wrong\n");
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(defaultTokenUser(), kUser);

    // After a single sign-on the user line is empty, so -af prompts for it.
    addUser("root", "root-pw");
    allowSingleSignOn("root", true);
    UserIdOverride asRoot("0");
    ASSERT_EQ(login("-sso -oli " + oli).code, 0);
    EXPECT_EQ(ytest::readFile(oli).rfind("[server]\nhs1.example.com\n[user]\n\n[passwordstrong]\nyes\n[password]\n", 0),
              0u);
    CommandRun prompted = login("-af " + oli, "\n");
    EXPECT_EQ(prompted.code, 1);
    EXPECT_EQ(prompted.out, "Error: Failed to read user name\n");

    const std::string nowhere = root + "/missing/signin.args";
    CommandRun notCreated = login("-u tester -clp " + password + " -oli " + nowhere);
    EXPECT_EQ(notCreated.code, 1);
    EXPECT_EQ(notCreated.err, "ylogin: Error 0x303: Failed to create file " + nowhere + ": No such file or directory\n");
}

// A password key file others may read is not used: a stored password is not
// opened and no sign-in file is written, and each refusal names the key file
// and its mode rather than answering as a wrong password or an unwritable file.
TEST_F(LoginTest, AKeyFileOthersMayReadIsNamedWithItsMode) {
    const std::string oli = root + "/signin.args";
    ASSERT_EQ(login("-u tester -clp " + password + " -oli " + oli).code, 0);
    const std::string stored = scriptForm(password);
    const std::string key = instance + "/Keys/password.key";
    ASSERT_EQ(chmod(key.c_str(), 0644), 0);
    const std::string fault = "The password key file " + key +
                              " (mode 0644) may be read or written by others than its owner: it is not used. Make it "
                              "the owner's alone (chmod 600), or replace it if others may have read it.";
    for (const std::string& args : {"-af " + oli, "-u tester -p " + stored}) {
        SCOPED_TRACE(args);
        const CommandRun refused = login(args, "wrong\n");
        EXPECT_EQ(refused.code, 2);
        EXPECT_EQ(refused.err, "ylogin: Error 0x304: The stored password cannot be opened: " + fault + "\n");
    }
    const std::string other = root + "/other.args";
    const CommandRun unwritten = login("-u tester -clp " + password + " -oli " + other);
    EXPECT_EQ(unwritten.code, 2);
    EXPECT_EQ(unwritten.err, "ylogin: Error 0x70c: Unable to write the file. " + other + ": " + fault + "\n");
    EXPECT_EQ(access(other.c_str(), F_OK), -1) << "no sign-in file is written";

    ASSERT_EQ(chmod(key.c_str(), 0600), 0);
    EXPECT_EQ(login("-af " + oli).code, 0) << "the owner's key alone opens it again";
}

TEST_F(LoginTest, SamlTokensAreSavedPrivatelyAndSignIn) {
    traceCalls();
    const std::string path = instance + "/SamlToken.token";
    ytest::writeFile(path, std::string(200, 'x'));  // longer than the token: nothing of it may stay
    chmod(path.c_str(), 0644);
    CommandRun saved = login("-u tester -clp " + password + " -getSamlToken");
    ASSERT_EQ(saved.code, 0) << saved.err;
    EXPECT_EQ(saved.out, "SamlToken Saved to [" + path + "] file successfully.\n");
    EXPECT_EQ(fileMode(path), 0600);
    const std::string token = ytest::readFile(path);
    secrets.push_back(token);
    EXPECT_EQ(token.rfind("ysaml1:", 0), 0u) << "written as it is, without a line end";

    const std::string cases[] = {"-samlLoginFile " + path, "-samlLoginToken " + token};
    for (const std::string& args : cases) {
        SCOPED_TRACE(args.substr(0, 16));
        ASSERT_TRUE(ysdk::removeTokenFile(ysdk::defaultTokenPath()));
        CommandRun run = login(args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, kLoggedIn);
        EXPECT_EQ(lastSignIn().field("samlLogin"), "yes");
        EXPECT_EQ(defaultTokenUser(), kUser);
    }

    // An existing SDK token asks for a SAML token without a password.
    const std::string sdkToken = defaultToken();
    secrets.push_back(sdkToken);
    const std::string byToken = root + "/by-token.saml";
    CommandRun fromToken = login("-ysdktoken " + sdkToken + " -getSamlToken -f " + byToken);
    EXPECT_EQ(fromToken.code, 0) << fromToken.err;
    EXPECT_EQ(ytest::readFile(byToken).rfind("ysaml1:", 0), 0u);
    secrets.push_back(ytest::readFile(byToken));
    EXPECT_EQ(lastSignIn().field("credentialGiven"), "yes");

    const std::string unwritable = root + "/missing/saml.token";
    CommandRun failed = login("-u tester -clp " + password + " -getSamlToken -f " + unwritable);
    EXPECT_EQ(failed.code, 2);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "ylogin: Error 0x70c: Unable to write the file. " + unwritable + ": No such file or directory\n");
}

TEST_F(LoginTest, TheTokenIsPrintedAloneWithGt) {
    const std::string before = defaultToken();
    CommandRun console = login("-u tester -clp " + password + " -gt");
    ASSERT_EQ(console.code, 0) << console.err;
    CommandRun api = login("-u tester -clp " + password + " -gt", "", YAPI_API);
    ASSERT_EQ(api.code, 0) << api.err;
    for (const std::string& token : {console.out, api.output}) {
        secrets.push_back(token);
        ysdk::TokenParts parts;
        EXPECT_TRUE(ysdk::parseTokenText(token, &parts)) << token;
        EXPECT_EQ(token.find('\n'), std::string::npos);
        _YInitializeParameters session;
        session.token = token;
        EXPECT_EQ(YSDKInitialize(&session), 0);
        YSDKDeInitialize();
    }
    EXPECT_EQ(defaultToken(), before) << "-gt writes no token file";
}

// The help record keeps -oli out of its rows; the page ends with a note that names it.
TEST_F(LoginTest, TheHelpPageNamesTheSignInFileOptionInItsNote) {
    const std::string note =
        "\n\n-oli <file> writes, after the sign-in, an argument file (mode 0600) with the host, the user and the "
        "strong\nform of the password, from which ylogin -af <file> signs in on this installation.\n";
    const CommandRun run = login("-h");
    EXPECT_EQ(run.code, 0);
    ASSERT_GE(run.out.size(), note.size());
    EXPECT_EQ(run.out.substr(run.out.size() - note.size()), note) << run.out;
    EXPECT_EQ(run.out.find("[-oli"), std::string::npos) << "the usage line keeps the record's rows";
}

TEST_F(LoginTest, EveryPathClosesTheSession) {
    const std::string oli = root + "/after-failure.args";
    struct Case {
        const char* what;
        std::string args;
        const char* call;  // the call that fails once, or null
        YSDKResult code;
        int result;
        std::string out;    // standard output, or its start when partOfOut is set
        bool partOfOut;
        std::string err;
    } cases[] = {
        {"help", "-h", nullptr, 0, 0, "Logs into the given Hubserver by accepting the username and password\n\n", true,
         ""},
        {"unsupported option", "-x -h", nullptr, 0, 1, "Usage: ylogin [-hs hubserver] [-u username]", true,
         "ylogin: Error 0x301: Unsupported option -x\n"},
        {"session refused", "-u tester -clp " + password, "YSDKInitializeWithLoginFlag", 0x202, 2, "", false,
         "ylogin: Error 0x202: The Hubserve cannot be reached\n"},
        {"session refused for a host without its client name", "-hs hs1.example.com -u tester -clp " + password,
         "YSDKInitializeWithLoginFlag", 0x202, 2, "", false,
         "ylogin: Error 0x202: The Hubserve cannot be reached. Try again by providing missing commandline option "
         "-hsn\n"},
        {"sign-in refused", "-u tester -clp " + password + " -oli " + oli, "YSDKLoginApi", ysdk::kCode<"SignInRefused">, 2,
         "", false, "ylogin: Error 0x40000008: Invalid user name or password.\n"},
        {"sign-in refused with a text of its own", "-u tester -clp " + password, "YSDKLoginApi", 0x14a, 2,
         "The Hubserve answered an error that has no description.", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFaults();
        if (c.call) failCall(c.call, c.code, 1);
        CommandRun run = login(c.args);
        EXPECT_EQ(run.code, c.result);
        EXPECT_EQ(c.partOfOut ? run.out.substr(0, c.out.size()) : run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(fileMode(oli), -1) << "no sign-in file after a failure";
    }
    // The sign-in was made: a failing close only warns, the sign-in file is
    // written and the code is 0.
    clearFaults();
    failCall("YSDKDeInitialize", ysdk::kCode<"StoreFailure">, 1);
    const CommandRun closing = login("-u tester -clp " + password + " -oli " + oli);
    clearFaults();
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.out, kLoggedIn);
    EXPECT_EQ(closing.err, "ylogin: Warning: The change was made; only the closing of the session failed (Error "
                           "0x40000005: The Hubserve failed to carry out the request.)\n");
    EXPECT_NE(fileMode(oli), -1);
}

TEST_F(LoginTest, TheHostAndClientNameComeFromOptionsOrThePlatform) {
    traceCalls();
    ASSERT_TRUE(ysdk::admin::createStore("hs2.example.com").ok());
    addUser(kUser, password, "hs2.example.com");
    setSetting("Hubserve", "clientName", "hs1-client");

    CommandRun platform = login("-hsn ignored -u tester -clp " + password);
    EXPECT_EQ(platform.code, 0) << platform.err;
    auto opened = journal("YSDKInitializeWithLoginFlag");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().field("host"), kHost);
    EXPECT_EQ(opened.back().field("clientName"), "hs1-client") << "-hsn is ignored without -hs";
    EXPECT_TRUE(journal("isDockedOnHs").empty());

    CommandRun notDocked = login("-hs hs2.example.com -u tester -clp " + password);
    EXPECT_EQ(notDocked.code, 2);
    EXPECT_EQ(notDocked.err,
              "ylogin: Error 0x202: The Hubserve cannot be reached. Try again by providing missing commandline "
              "option -hsn\n");

    CommandRun named = login("-hs hs2.example.com -hsn hs2-client -u tester -clp " + password);
    EXPECT_EQ(named.code, 0) << named.err;
    EXPECT_EQ(defaultTokenUser(), kUser);
    _YSDKTokenFileContents contents;
    bool valid = false;
    ASSERT_EQ(getYSDKTokenInfoWrapper(&contents, "", "", "", &valid), 0);
    EXPECT_STREQ(contents.hubserveHost, "hs2.example.com");

    CommandRun badHost = login("-hs bad/host -u tester -clp " + password);
    EXPECT_EQ(badHost.code, 2);
    EXPECT_EQ(badHost.err.rfind("ylogin: Error 0x40000002: The Hubserve host name is not valid", 0), 0u);
}

TEST_F(LoginTest, LaterOptionsAndFileValuesReplaceEarlierOnes) {
    traceCalls();
    addUser("filer", "filer-pw");
    secrets.push_back("filer-pw");
    const std::string args = file("filer.args", "[user]\nfiler\n[password]\n" + scriptForm("filer-pw") + "\n");
    CommandRun optionLast = login("-af " + args + " -u tester -clp " + password);
    EXPECT_EQ(optionLast.code, 0) << optionLast.err;
    EXPECT_EQ(lastSignIn().field("user"), kUser);
    CommandRun fileLast = login("-u tester -af " + args);
    EXPECT_EQ(fileLast.code, 0) << fileLast.err;
    EXPECT_EQ(lastSignIn().field("user"), "filer");

    const std::string missing = root + "/none.args";
    CommandRun unreadable = login("-af " + missing);
    EXPECT_EQ(unreadable.code, 1);
    EXPECT_EQ(unreadable.err, "ylogin: Error 0x30a: Unable to open the file [" + missing + "] given with the option -af.\n");
}

TEST_F(LoginTest, LocalAdministratorIsCheckedByTheStandIn) {
    traceCalls();
    const char* sent = IsCurrentUserAdmin() ? "-localadmin" : "-localuser";
    CommandRun local = login("-localadmin");
    EXPECT_EQ(local.code, 0) << local.err;
    EXPECT_EQ(lastSignIn().field("user"), sent);
    EXPECT_EQ(lastSignIn().field("loginFlag"), "0");
    EXPECT_EQ(defaultTokenUser(), sent);

    if (IsCurrentUserAdmin()) {
        // The name alone never suffices: the stand-in checks who runs the process.
        UserIdOverride other("1000");
        CommandRun refused = login("-localadmin");
        EXPECT_EQ(refused.code, 2);
        EXPECT_EQ(refused.err,
                  "ylogin: Error 0x4000000a: Only the administrator of this machine can sign in as the local "
                  "administrator.\n");
    }
}

}  // namespace login_test
