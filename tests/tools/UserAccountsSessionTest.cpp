// User accounts across processes: a user created by one tool joins a group in
// the next, is listed with the groups, signs in with the password typed at
// creation, and then changes that password: the new one signs in, the old one
// is refused. A user who is no administrator changes no other account. The
// passwords a Datapod uses are typed in a tool process and kept sealed. A
// password scrambled in an argument file is read by a tool as a release has it.

#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace {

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

    ProcessRun step = run("ycreate", {"user", "-u", "erin", "-fn", "Erin Eck", "-ug", "Operators"}, "First#1\nFirst#1\n");
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, "Created a new user successfully.\n");
    EXPECT_EQ(step.err, "Password: Confirm Password: ");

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
    const std::string store = ytest::readFile(root + "/hubserve/" + kHost + ".db") +
                              ytest::readFile(root + "/hubserve/" + kHost + ".db-wal");
    EXPECT_NE(store.find("ORCLSVC"), std::string::npos) << "the store holds the service name";
    EXPECT_EQ(store.find("Tiger#7"), std::string::npos) << "and not the password";

    step = run("ylogin", {"-u", "erin"}, "First#1\n");
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, "User logged in successfully.\n");

    // Signed in as erin, who is no administrator: another account's password stays.
    step = run("ymodify", {"orvantapassword", "-u", kUser, "-p", "Taken#1"});
    EXPECT_EQ(step.status, 2);
    EXPECT_NE(step.err.find("Only an administrator of the Hubserve can create users"), std::string::npos) << step.err;
    step = run("ymodify", {"orvantapassword", "-u", "erin"}, "Second#2\nSecond#2\n");
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, "Changed user password successfully.\n");
    EXPECT_EQ(step.err, "New Password for user erin: Confirm Password: ");
    ysdk::users::UserDetails erin;
    ASSERT_TRUE(ysdk::admin::readUser(kHost, "erin", &erin).ok());
    EXPECT_EQ(erin.groups, (std::vector<std::string>{"Operators", "Night Shift"}));
    EXPECT_EQ(erin.fullName, "Erin Eck");

    step = run("ylogin", {"-u", "erin"}, "First#1\n");
    EXPECT_NE(step.status, 0);
    EXPECT_NE(step.err.find("Invalid user name or password."), std::string::npos) << step.err;
    step = run("ylogin", {"-u", "erin"}, "Second#2\n");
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

// A tool of the build, laid out as a release is (bin/ and lib/ beside
// share/ycommand/), reads an argument file's scrambled password with no
// alphabet setting: the alphabets the build ships serve.
TEST_F(UserAccountsSessionTest, AnArgumentFilePasswordIsReadWithTheAlphabetsShippedBesideTheTools) {
    ASSERT_EQ(ytest::readFile(instance + "/settings.ini").find("sAlphabetFile"), std::string::npos);
    const std::string shipped = ytest::binFolder() + "/../share/ycommand/argfile-alphabets";
    ASSERT_EQ(ytest::readFile(shipped), ytest::readFile(ytest::sourcePath("share/argfile-alphabets")));

    const std::string file = root + "/grace.args";
    ytest::writeFile(file, "[user]\ngrace\n[passwordstrong]\n" + ytest::scramblePassword("Scrambled#1") +
                               "\n[loginenable]\ny\n");
    ProcessRun step = runTool("ycreate", {"user", "-af", file});
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, "Created a new user successfully.\n");
    EXPECT_EQ(step.err, "") << "nothing is asked";

    step = runTool("ylogin", {"-u", "grace", "-clp", "Scrambled#1"});
    EXPECT_EQ(step.status, 0) << step.err;
    EXPECT_EQ(step.out, "User logged in successfully.\n");
}

}  // namespace
