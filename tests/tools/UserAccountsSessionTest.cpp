// User accounts across processes: a user created by one tool joins a group in
// the next, is listed with the groups, signs in with the password typed at
// creation, and then changes that password: the new one signs in, the old one
// is refused. A user who is no administrator changes no other account. The
// passwords a Datapod uses are typed in a tool process and kept sealed. A
// password scrambled in an argument file is read by a tool as a release has it.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace user_accounts_session_test {

using ytest::Line;
using ytest::ProcessRun;
using ytest::runTool;

class UserAccountsSessionTest : public ytest::HubserveTest {};

TEST_F(UserAccountsSessionTest, ANewUserJoinsAGroupSignsInAndChangesItsOwnPassword) {
    ASSERT_TRUE(ysdk::admin::addUserGroup(kHost, "Operators").ok());
    ASSERT_TRUE(ysdk::admin::addUserGroup(kHost, "Night Shift").ok());
    std::vector<ProcessRun> runs;
    const auto run = [&](const std::string& tool, const std::vector<std::string>& args, const std::string& input = "") {
        runs.push_back(runTool(tool, args, input));
        return runs.back();
    };

    ProcessRun step =
        run("ycreate", {"user", "-u", "erin", "-fn", "Erin Eck", "-ug", "Operators"}, "First#1\nFirst#1\n");
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, "Created a new user successfully.\n");
    EXPECT_EQ(step.err, "Password: \nConfirm Password: \n");

    step = run("yoperation", {"adduser", "-u", "erin", "-ug", "Night Shift"});
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, "Added user[erin] to the group[Night Shift] successfully.\n");

    step = run("ylist", {"usergroup"});
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, Line({{"Operators", 15}}) + Line({{"Night Shift", 15}}));

    // The Oracle connect password of linux01, typed in a process of its own and kept sealed.
    step = run("ymodify", {"password", "-c", "linux01", "-a", "Y_ORACLE", "-i", "ORCL"},
               "scott\nTiger#7\nTiger#7\nORCLSVC\nn\nn\n");
    EXPECT_EQ(step.status, 0) << step.out << step.err;
    EXPECT_EQ(step.out, "");
    ysdk::users::AgentAccount account;
    ASSERT_TRUE(ysdk::admin::readAgentAccount(kHost, {1, 22, 2, 4, 0}, &account).ok());
    EXPECT_EQ(account.connectPassword, "Tiger#7");
    const std::string store =
        ytest::readFile(root + "/hubserve/" + kHost + ".db") + ytest::readFile(root + "/hubserve/" + kHost + ".db-wal");
    EXPECT_NE(store.find("ORCLSVC"), std::string::npos) << "the store holds the service name";
    EXPECT_EQ(store.find("Tiger#7"), std::string::npos) << "and not the password";

    step = run("ylogin", {"-u", "erin"}, "First#1\n");
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, "User logged in successfully.\n");

    // Signed in as erin, who is no administrator: another account's password stays.
    step = run("ymodify", {"orvantapassword", "-u", kUser, "-p", "Taken#1"});
    EXPECT_EQ(step.status, 2);
    EXPECT_NE(step.err.find("Only an administrator of the Hubserve can do this."), std::string::npos) << step.err;
    step = run("ymodify", {"orvantapassword", "-u", "erin"}, "Second#2\nSecond#2\n");
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, "Changed user password successfully.\n");
    EXPECT_EQ(step.err, "New Password for user erin: \nConfirm Password: \n");
    ysdk::users::UserDetails erin;
    ASSERT_TRUE(ysdk::admin::readUser(kHost, "erin", &erin).ok());
    EXPECT_EQ(erin.groups, (std::vector<std::string>{"Operators", "Night Shift"}));
    EXPECT_EQ(erin.fullName, "Erin Eck");

    step = run("ylogin", {"-u", "erin"}, "First#1\n");
    EXPECT_NE(step.status, 0);
    EXPECT_NE(step.err.find("Invalid user name or password."), std::string::npos) << step.err;
    step = run("ylogin", {"-u", "erin"}, "Second#2\n");
    EXPECT_EQ(step.status, 0) << step.err;
    // The clear text given where the scrambled form is taken: the refusal says which option takes it.
    step = run("ylogin", {"-u", "erin", "-p", "Second#2"});
    EXPECT_EQ(step.status, 2);
    EXPECT_EQ(step.err,
              "ylogin: Error 0x40000008: Invalid user name or password. The password given is not in the form its "
              "option takes: -p takes the scrambled form, -ps the strong form, -clp a clear-text password.\n");
    step = run("ylogin", {"-u", "erin", "-clp", "Second#2"});
    EXPECT_EQ(step.status, 0) << step.err;
    step = run("ylogin", {"-u", kUser}, "Taken#1\n");
    EXPECT_NE(step.status, 0) << "the administrator's password was not changed";

    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    for (const char* secret : {"First#1", "Second#2", "Taken#1", "Tiger#7"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        for (const ProcessRun& each : runs) {
            EXPECT_EQ(each.out.find(secret), std::string::npos) << secret;
            EXPECT_EQ(each.err.find(secret), std::string::npos) << secret;
        }
    }
}

// No account gets an empty password, and none signs in with one. A new
// password ends the sessions of its user: all of them when an administrator
// sets it, all but the one that made the change when the user does.
TEST_F(UserAccountsSessionTest, NoEmptyPasswordsAndANewPasswordEndsTheOldSessions) {
    const std::string empty =
        "Error 0x400000ce: A user's password cannot be empty: give a password of one character or more.\n";
    ProcessRun step = runTool("ycreate", {"user", "-u", "nell", "-p", ""});
    EXPECT_EQ(step.status, 2);
    EXPECT_EQ(step.err, "user: " + empty);
    step = runTool("ylogin", {"-u", kUser, "-p", ""});
    EXPECT_EQ(step.status, 2);
    EXPECT_EQ(step.err, "ylogin: Error 0x40000008: Invalid user name or password.\n");

    addUser("bob", "Bob#1");
    step = runTool("ymodify", {"orvantapassword", "-u", "bob"}, "\n\n");
    EXPECT_EQ(step.status, 2);
    EXPECT_EQ(step.err, "New Password for user bob: \nConfirm Password: \norvantapassword: " + empty);

    const auto signIn = [&](const std::string& secret, const std::string& tokenFile) {
        const ProcessRun in = runTool("ylogin", {"-u", "bob", "-clp", secret, "-f", root + "/" + tokenFile});
        EXPECT_EQ(in.status, 0) << in.err;
    };
    const auto lists = [&](const std::string& tokenFile) {
        return runTool("ylist", {"usergroup", "-tf", root + "/" + tokenFile}).status == 0;
    };
    signIn("Bob#1", "first.token");
    ASSERT_TRUE(lists("first.token"));
    // The administrator sets bob's password: bob's session ends.
    step = runTool("ymodify", {"orvantapassword", "-u", "bob", "-p", "Reset#1"});
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_FALSE(lists("first.token"));
    EXPECT_TRUE(runTool("ylist", {"usergroup"}).status == 0) << "the administrator's session goes on";

    // Bob sets his own: the session that made the change goes on, his other one ends.
    signIn("Reset#1", "own.token");
    signIn("Reset#1", "other.token");
    step = runTool("ymodify", {"orvantapassword", "-u", "bob", "-p", "Own#1", "-tf", root + "/own.token"});
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_TRUE(lists("own.token"));
    EXPECT_FALSE(lists("other.token"));
}

// The account commands of several processes at once, many times over: every
// command reports success, and nothing it did is lost.
TEST_F(UserAccountsSessionTest, AccountChangesRunAtOnceLoseNothing) {
    addUser("racer", "Start#1");
    constexpr int kRounds = 6;
    std::vector<std::string> joined;
    for (int round = 0; round < kRounds; ++round) {
        const std::string first = "First" + std::to_string(round), second = "Second" + std::to_string(round);
        ASSERT_TRUE(ysdk::admin::addUserGroup(kHost, first).ok());
        ASSERT_TRUE(ysdk::admin::addUserGroup(kHost, second).ok());
        const std::vector<ProcessRun> runs = ytest::runToolsAtOnce({
            {"ymodify", {"orvantapassword", "-u", "racer", "-p", "Round#" + std::to_string(round)}},
            {"yoperation", {"adduser", "-u", "racer", "-ug", first}},
            {"yoperation", {"adduser", "-u", "racer", "-ug", second}},
        });
        for (const ProcessRun& run : runs) EXPECT_EQ(run.status, 0) << "round " << round << ": " << run.err;
        joined.insert(joined.end(), {first, second});
        ysdk::users::UserDetails racer;
        ASSERT_TRUE(ysdk::admin::readUser(kHost, "racer", &racer).ok());
        std::vector<std::string> held = racer.groups;
        std::sort(held.begin(), held.end());
        std::vector<std::string> expected = joined;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(held, expected) << "round " << round;
    }
    const ProcessRun in = runTool("ylogin", {"-u", "racer", "-clp", "Round#" + std::to_string(kRounds - 1)});
    EXPECT_EQ(in.status, 0) << in.err;
}

// Names that differ only in case, created at once: one user is made, the
// others are refused, whichever process comes first.
TEST_F(UserAccountsSessionTest, CaseTwinsCreatedAtOnceMakeOneUser) {
    for (const std::string name : {"TwinX", "Twiny"}) {
        std::string upper = name, lower = name;
        std::transform(name.begin(), name.end(), upper.begin(), ::toupper);
        std::transform(name.begin(), name.end(), lower.begin(), ::tolower);
        const std::vector<ProcessRun> runs = ytest::runToolsAtOnce({
            {"ycreate", {"user", "-u", name, "-p", "Twin#1"}},
            {"ycreate", {"user", "-u", lower, "-p", "Twin#1"}},
            {"ycreate", {"user", "-u", upper, "-p", "Twin#1"}},
        });
        int made = 0;
        for (const ProcessRun& run : runs) {
            if (run.status == 0) {
                ++made;
                continue;
            }
            EXPECT_EQ(run.status, 2) << run.err;
            EXPECT_NE(run.err.find("already exists"), std::string::npos) << run.err;
        }
        EXPECT_EQ(made, 1) << name;
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM users WHERE name_key = '" + lower + "'"), 1) << name;
        for (const std::string& spelling : {name, lower, upper}) {
            ysdk::users::UserDetails user;
            EXPECT_TRUE(ysdk::admin::readUser(kHost, spelling, &user).ok()) << spelling << " names the one user";
        }
    }
}

// A name is taken in any case of every alphabet: ycreate user refuses its
// twin and makes a user of a name of another letter, and the twin's spelling
// finds the user it stands for. The alphabets' users are independent of one
// another, so that each step runs for all of them at once.
TEST_F(UserAccountsSessionTest, ANameTakenInAnyCaseOfEveryAlphabetMakesNoSecondUser) {
    ASSERT_TRUE(ysdk::admin::addUserGroup(kHost, "Operators").ok());
    const std::vector<ytest::NameTwins>& cases = ytest::twinNames();
    std::vector<ytest::ToolCall> made, twinsAndOthers, added;
    for (const auto& c : cases) {
        made.push_back({"ycreate", {"user", "-u", c.name, "-p", "Made#1"}});
        twinsAndOthers.push_back({"ycreate", {"user", "-u", c.twin, "-p", "Twin#1"}});
        twinsAndOthers.push_back({"ycreate", {"user", "-u", c.another, "-p", "Another#1"}});
        added.push_back({"yoperation", {"adduser", "-u", c.twin, "-ug", "Operators"}});
    }
    for (const ProcessRun& run : ytest::runToolsAtOnce(made)) EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<ProcessRun> second = ytest::runToolsAtOnce(twinsAndOthers);
    const std::vector<ProcessRun> third = ytest::runToolsAtOnce(added);
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(second[2 * i].status, 2) << c.what;
        EXPECT_EQ(second[2 * i].err, "user: Error 0x303: User with the name [" + c.twin + "] already exists\n")
            << c.what;
        EXPECT_EQ(second[2 * i + 1].status, 0) << c.what << ": " << second[2 * i + 1].err;
        EXPECT_EQ(third[i].status, 0) << c.what << ": " << third[i].err;
        ysdk::users::UserDetails user;
        ASSERT_TRUE(ysdk::admin::readUser(kHost, c.name, &user).ok()) << c.what;
        EXPECT_EQ(user.groups, std::vector<std::string>{"Operators"}) << c.what;
        ASSERT_TRUE(ysdk::admin::readUser(kHost, c.twin, &user).ok()) << c.what;
        EXPECT_EQ(user.groups, std::vector<std::string>{"Operators"}) << c.what << ": the twin's spelling";
        ASSERT_TRUE(ysdk::admin::readUser(kHost, c.another, &user).ok()) << c.what;
        EXPECT_TRUE(user.groups.empty()) << c.what;
    }
}

// The characters at the edges of the control characters in a login name
// typed to ycreate user: those below blank and DEL are refused before
// anything is sent, blank is taken.
TEST_F(UserAccountsSessionTest, ALoginNameTakesABlankAndNoControlCharacter) {
    const struct {
        char character;
        bool taken;
    } characters[] = {{'\x01', false}, {'\x0a', false}, {'\x1f', false}, {'\x7f', false}, {' ', true}};
    std::vector<ytest::ToolCall> calls;
    for (const auto& c : characters)
        calls.push_back({"ycreate", {"user", "-u", std::string("lee") + c.character + "ann", "-p", "Lee#1"}});
    const std::vector<ProcessRun> runs = ytest::runToolsAtOnce(calls);
    for (size_t i = 0; i < std::size(characters); ++i) {
        const int code = static_cast<unsigned char>(characters[i].character);
        const bool taken = characters[i].taken;
        EXPECT_EQ(runs[i].status, taken ? 0 : 1) << code << ": " << runs[i].err;
        EXPECT_EQ(runs[i].err, taken ? "" : "user: Error 0x303: User name cannot hold a line end or another control "
                                            "character\n")
            << code;
        ysdk::users::UserDetails user;
        EXPECT_EQ(ysdk::admin::readUser(kHost, calls[i].args[2], &user).ok(), taken) << code;
    }
}

// Names that would retitle and clear the terminal of whoever reads them, by
// an escape or by CSI, the C1 control that starts a sequence on its own, or
// its lone byte 0x9b, which is no UTF-8 and which a terminal that reads bytes
// alone takes for CSI: an error that quotes one shows it escaped, and so does
// a listing that shows them stored (by a store made before names were
// checked), on a terminal; a pipe gets the listing byte for byte.
TEST_F(UserAccountsSessionTest, ANameThatWouldActOnATerminalIsShownEscaped) {
    const struct {
        std::string name, shown;
    } names[] = {
        {"X\x1b]0;title\a\x1b[2J", "X\\x1b]0;title\\x07\\x1b[2J"},
        {"Y\u009b2J\u0085", "Y\\xc2\\x9b2J\\xc2\\x85"},
        {"Z\x9b" "2J", "Z\\x9b2J"},
    };
    leaveInvariantUnchecked("names_pass_the_name_check",
                            "the test stores names that hold control characters, as a store made before names "
                            "were checked holds them");
    for (const auto& n : names) {
        const ProcessRun refused = runTool("yoperation", {"adduser", "-u", n.name, "-ug", "Operators"});
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, "adduser: Error 0x303: Invalid User name " + n.shown + "\n");
        EXPECT_FALSE(ysdk::admin::addUserGroup(kHost, n.name).ok()) << "no such name is stored now";
        changeHubcellUnchecked("INSERT INTO user_groups(name, name_key) VALUES ('" + n.name + "', folded_name('" +
                               n.name + "'));");
    }
    const ProcessRun terminal = ytest::runToolOnTerminal("ylist", {"usergroup"});
    EXPECT_EQ(terminal.status, 0) << terminal.err;
    for (const auto& n : names) EXPECT_NE(terminal.out.find(n.shown), std::string::npos) << terminal.out;
    EXPECT_EQ(terminal.out.find('\x1b'), std::string::npos) << "nothing acts on the terminal";
    EXPECT_EQ(terminal.out.find("\u009b"), std::string::npos) << "nothing acts on the terminal";
    EXPECT_EQ(terminal.out.find('\x9b'), std::string::npos) << "nothing acts on the terminal";
    const ProcessRun piped = runTool("ylist", {"usergroup"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    for (const auto& n : names) EXPECT_NE(piped.out.find(n.name), std::string::npos) << piped.out;
}

// What ycreate user refuses for its values is refused before anything is
// sent, and no user is made.
TEST_F(UserAccountsSessionTest, CreationRefusesBadValuesBeforeAnythingIsSent) {
    const std::string agingFile = root + "/aging.args";
    ytest::writeFile(agingFile, "[passwordAging]\n0\n");
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {"a login state that is no yes or no",
         {"-en", "maybe"},
         "Error 0x303: Invalid Login Enable value [maybe]. Please enter Y or N."},
        {"a description line too long",
         {"-desc", std::string(100000, 'd')},
         "Error 0x305: Description line cannot be more than 1023 characters"},
        {"a login name with a line end",
         {"-u", "bad\nname"},
         "Error 0x303: User name cannot hold a line end or another control character"},
        {"a full name with escape sequences",
         {"-fn", "Vera\x1b]0;title\a\x1b[2J"},
         "Error 0x303: Full name cannot hold a line end or another control character"},
        {"a description line with a line end",
         {"-desc", "first\nforged"},
         "Error 0x303: Description cannot hold a line end or another control character"},
        {"an aging period one day above the largest",
         {"-pa", "2147483648"},
         "Error 0x303: Invalid value for Password Aging. Please enter a value greater than 0."},
        {"an aging period of 0 in the argument file",
         {"-af", agingFile},
         "Error 0x303: Invalid value for Password Aging. Please enter a value greater than 0."},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"user", "-u", "vera", "-p", "Vera#1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessRun run = runTool("ycreate", args);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, "user: " + c.error + "\n") << c.what;
    }
    for (const std::string name : {"vera", "bad\nname"}) {
        ysdk::users::UserDetails none;
        EXPECT_FALSE(ysdk::admin::readUser(kHost, name, &none).ok()) << name;
    }
}

// A tool of the build, laid out as a release is (bin/ and lib/ beside
// share/ycommand/), reads an argument file's scrambled password, written by
// scramble-password, with no alphabet setting: the alphabets the build ships serve.
TEST_F(UserAccountsSessionTest, AnArgumentFilePasswordIsReadWithTheAlphabetsShippedBesideTheTools) {
    ASSERT_EQ(ytest::readFile(instance + "/settings.ini").find("sAlphabetFile"), std::string::npos);
    const std::string shipped = ytest::binFolder() + "/../share/ycommand/argfile-alphabets";
    ASSERT_EQ(ytest::readFile(shipped), ytest::readFile(ytest::sourcePath("share/argfile-alphabets")));

    const ProcessRun scrambled = runTool("scramble-password", {}, "Scrambled#1\n");
    ASSERT_EQ(scrambled.status, 0) << scrambled.err;
    const std::string file = root + "/grace.args";
    ytest::writeFile(file, "[user]\ngrace\n[passwordstrong]\n" + scrambled.out + "[loginenable]\ny\n");
    ProcessRun step = runTool("ycreate", {"user", "-af", file});
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, "Created a new user successfully.\n");
    EXPECT_EQ(step.err, "") << "nothing is asked";

    step = runTool("ylogin", {"-u", "grace", "-clp", "Scrambled#1"});
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, "User logged in successfully.\n");
}

// scramble-password writes what the argument-file reader takes back: the
// whole range of characters and lengths it can stand for, and a clear refusal
// of what it cannot.
TEST_F(UserAccountsSessionTest, ScramblePasswordWritesTheFormTheReaderTakes) {
    std::string everyCharacter;
    for (char c = ' '; c <= '{'; ++c) everyCharacter += c;
    for (const std::string& clear :
         {std::string("a"), std::string(127, '{'), everyCharacter, std::string(" lead and trail ")}) {
        const ProcessRun run = runTool("scramble-password", {}, clear + "\n");
        EXPECT_EQ(run.status, 0) << clear << ": " << run.err;
        EXPECT_EQ(run.out, ytest::scramblePassword(clear) + "\n") << clear;
    }
    EXPECT_EQ(runTool("scramble-password", {}, "no line end").out, ytest::scramblePassword("no line end") + "\n");

    struct Refusal {
        const char* what;
        std::string input, err;
    } refusals[] = {
        {"128 characters", std::string(128, 'a') + "\n", "the password must hold 1 to 127 characters"},
        {"an empty line", "\n", "the password must hold 1 to 127 characters"},
        {"nothing", "", "no password line on standard input"},
        {"a character after {", "ab|\n", "character 3 of the password is none of the 92 from blank to {"},
        {"a tab", "\tx\n", "character 1 of the password is none of the 92 from blank to {"},
        {"the character below blank", "ab\x1f\n", "character 3 of the password is none of the 92 from blank to {"},
        // The shell would drop a NUL byte and scramble what is left.
        {"a NUL", std::string("ab\0cd\n", 6), "character 3 of the password is none of the 92 from blank to {"},
    };
    for (const Refusal& r : refusals) {
        const ProcessRun run = runTool("scramble-password", {}, r.input);
        EXPECT_EQ(run.status, 1) << r.what;
        EXPECT_EQ(run.out, "") << r.what;
        EXPECT_EQ(run.err, "scramble-password: " + r.err + "\n") << r.what;
    }
}

}  // namespace user_accounts_session_test
