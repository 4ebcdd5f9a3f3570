#include <string>
#include <vector>

#include "UsersFixture.h"
#include "commands/admin/UserAccounts.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace user_groups_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

const std::string kAddUsage = "Usage: adduser [-hs hubserver] -u user -ug group [-tf tokenfile] [-tk token] [-h]\n";
const std::string kListUsage = "Usage: usergroup [-hs hubserver] [-tf tokenfile] [-tk token] [-h]\n";

class UserGroupsTest : public ytest::UsersTest {};

TEST_F(UserGroupsTest, AddingKeepsTheUsersGroupsAndAppendsTheNewOne) {
    struct Case {
        std::string args;
        std::string printed;
        std::string userId;
        std::string loginName;  // as typed
        std::string fullName;
        std::string groupIds;
        std::string user;  // as the store holds it
        std::vector<std::string> groups;
    } cases[] = {
        {" -u alice -ug \"Backup Admins\"", "Added user[alice] to the group[Backup Admins] successfully.\n", "10",
         "alice", "Alice Archer", "2,1,3", "alice", {"Auditors", "Operators", "Backup Admins"}},
        {" -u bob -ug operators", "Added user[bob] to the group[operators] successfully.\n", "11", "bob",
         "Bob Baker", "1", "bob", {"Operators"}},
        {" -u BOB -ug Auditors", "Added user[BOB] to the group[Auditors] successfully.\n", "11", "BOB", "Bob Baker",
         "1,2", "bob", {"Operators", "Auditors"}},
        {" -u carol -ug \"backup admins\"", "Added user[carol] to the group[backup admins] successfully.\n", "13",
         "carol", "Carol Lower", "4", "carol", {"backup admins"}},
        {" -ug a,b -u Carol", "Added user[Carol] to the group[a,b] successfully.\n", "12", "Carol", "Carol Upper",
         "3,5", "Carol", {"Backup Admins", "a,b"}},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(yclAddUserToGroup, c.args);
        EXPECT_EQ(run.code, 0) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, c.printed) << c.args;
        EXPECT_EQ(run.err, "") << c.args;
        EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetOrvantaUsers",
                                                     "YSDKGetOrvantaUserGroups", "YSDKGetOrvantaUserGroups",
                                                     "YSDKSetOrvantaUser", "YSDKDeInitialize"}))
            << c.args;
        EXPECT_EQ(journal("YSDKGetOrvantaUserGroups").at(1).field("user.id"), c.userId) << c.args;
        expectSent("YSDKSetOrvantaUser", {"operation", "user.id", "loginName", "fullName", "groupIds"},
                   {"171", c.userId, c.loginName, c.fullName, c.groupIds}, c.args);
        EXPECT_EQ(user(c.user).groups, c.groups) << c.args;
    }
    EXPECT_NE(ytest::readFile(instance + "/Log/ycommand.log")
                  .find("Command Line Input:Login Name:[alice] Group Name:[Backup Admins] HS Name:[]\n"),
              std::string::npos);
}

TEST_F(UserGroupsTest, AddingRefusesWhatNamesNoUserNoGroupOrAGroupAlreadyHeld) {
    const std::string helpPage = ytest::SessionHelpPage("Adds a User to a User Group", kAddUsage,
                                                        {{"u", "User name"}, {"ug", "Group name"}});
    const ytest::RunCase cases[] = {
        {"help", " -h", 0, {Text(helpPage)}},
        {"no user name, no group name", "", 1,
         {Error("adduser: Error 0x302: User name not specified\n"), Text(kAddUsage + ytest::kUsageHint)}},
        {"no group name", " -u alice", 1,
         {Error("adduser: Error 0x302: Group name not specified\n"), Text(kAddUsage + ytest::kUsageHint)}},
        {"-tf with -tk", " -u alice -ug Operators -tf t.token -tk abc", 2,
         {Error("adduser: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"a user name that does not fit", " -ug Operators -u " + std::string(256, 'u'), 1,
         {Error("adduser: Error 0x305: User name cannot be more than 255 characters\n")}},
        {"an unsupported option", " -u alice -ug Operators -p x", 1,
         {Error("adduser: Error 0x301: Unsupported option -p\n"), Text(kAddUsage + ytest::kUsageHint)}},
        {"no such user", " -u alic -ug Operators", 2, {Error("adduser: Error 0x303: Invalid User name alic\n")}},
        {"users that differ only in case, neither spelled so", " -u CAROL -ug Operators", 2,
         {Error("adduser: Error 0x303: User name CAROL is ambiguous: none has exactly this name and several differ "
                "from it only in case\n")}},
        {"no such group", " -u alice -ug Operator", 2, {Error("adduser: Error 0x303: Invalid Group name Operator\n")}},
        {"groups that differ only in case, neither spelled so", " -u bob -ug \"BACKUP ADMINS\"", 2,
         {Error("adduser: Error 0x303: Group name BACKUP ADMINS is ambiguous: none has exactly this name and several "
                "differ from it only in case\n")}},
        {"a group the user holds", " -u alice -ug Operators", 2,
         {Error("adduser: Error 0x303: User is already part of the group\n")}},
        {"a group the user holds, in another case", " -u ALICE -ug auditors", 2,
         {Error("adduser: Error 0x303: User is already part of the group\n")}},
    };
    expectRuns(yclAddUserToGroup, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetOrvantaUser").empty()) << c.what;
    });
    EXPECT_EQ(user("alice").groups, (std::vector<std::string>{"Auditors", "Operators"}));

    // The twin of the exact spelling is a group of its own.
    EXPECT_EQ(ytest::runCommand(yclAddUserToGroup, " -u Carol -ug \"backup admins\"").code, 0);
    EXPECT_EQ(user("Carol").groups, (std::vector<std::string>{"Backup Admins", "backup admins"}));
}

TEST_F(UserGroupsTest, AddingStopsAtEverySdkFailure) {
    struct Case {
        const char* call;
        int64_t fromCall;
    } cases[] = {{"YSDKInitialize", 1}, {"YSDKGetOrvantaUsers", 1}, {"YSDKGetOrvantaUserGroups", 1},
                 {"YSDKGetOrvantaUserGroups", 2}, {"YSDKSetOrvantaUser", 1}};
    for (const Case& c : cases) {
        clearFaults();
        failCall(c.call, 0x202, 1, c.fromCall);
        const ytest::CommandRun run = ytest::runCommand(yclAddUserToGroup, " -u bob -ug Operators");
        EXPECT_EQ(run.code, 2) << c.call << " " << c.fromCall;
        EXPECT_EQ(run.out, "") << c.call;
        EXPECT_EQ(run.err, "adduser: Error 0x202: The Hubserve cannot be reached\n") << c.call << " " << c.fromCall;
    }
    clearFaults();
    EXPECT_TRUE(user("bob").groups.empty());

    // A close that fails after the change: the success line, the warning, and 0.
    failCall("YSDKDeInitialize", 0x202);
    const ytest::CommandRun run = ytest::runCommand(yclAddUserToGroup, " -u bob -ug Operators");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "Added user[bob] to the group[Operators] successfully.\n");
    EXPECT_EQ(run.err, ytest::CloseFailedWarning("adduser", ytest::kUnreachable));
    clearFaults();
    EXPECT_EQ(user("bob").groups, (std::vector<std::string>{"Operators"}));
}

TEST_F(UserGroupsTest, TheListShowsEveryGroupInTheHubservesOrder) {
    const size_t width = std::string("backup admins").size() + 4;
    const std::string listed = Line({{"Operators", width}}) + Line({{"Auditors", width}}) +
                               Line({{"Backup Admins", width}}) + Line({{"backup admins", width}}) +
                               Line({{"a,b", width}});
    const ytest::RunCase cases[] = {
        {"every group", "", 0, {Text(listed)}},
        {"help", " -h", 0, {Text(ytest::SessionHelpPage("Lists down all the user groups configured in the hubcell",
                                                        kListUsage, {}))}},
        {"-tf with -tk", " -tf t.token -tk abc", 2,
         {Error("usergroup: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"an unsupported option", " -u alice", 1,
         {Error("usergroup: Error 0x301: Unsupported option -u\n"), Text(kListUsage + ytest::kUsageHint)}},
    };
    expectRuns(yclListUserGroups, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        if (c.code == 0 && c.args.empty()) expectSent("YSDKGetOrvantaUserGroups", {"user.id"}, {"0"}, c.what);
    });
    expectFailuresPrintNothing(yclListUserGroups, "usergroup", "",
                               {"YSDKInitialize", "YSDKGetOrvantaUserGroups", "YSDKDeInitialize"});

    // A group added by the admin tool is listed last; with no group nothing is printed.
    ASSERT_TRUE(ysdk::admin::addUserGroup(kHost, "Night Shift").ok());
    EXPECT_EQ(ytest::runCommand(yclListUserGroups, "").out, listed + Line({{"Night Shift", width}}));
    changeHubcell("DELETE FROM user_groups;");
    expectRun(yclListUserGroups, "", 0, {}, "no group");
}

// The groups a command read are never written back when the listing of the
// user's groups answered without its entries: the user would lose them all.
TEST_F(UserGroupsTest, AUsersGroupListingWithoutItsEntriesChangesNothing) {
    ysdk::admin::Fault fault;
    fault.call = "YSDKGetOrvantaUserGroups";
    fault.nullArray = true;
    fault.fromCall = 2;  // the first lists every group, the second the user's
    fault.times = 1;
    ASSERT_TRUE(ysdk::admin::setFault(kHost, fault).ok());
    const ytest::CommandRun run = ytest::runCommand(yclAddUserToGroup, " -u alice -ug a,b");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "adduser: Error 0x304: The Hubserve answered a list without its entries.\n");
    EXPECT_TRUE(journal("YSDKSetOrvantaUser").empty());
    EXPECT_EQ(user("alice").groups, (std::vector<std::string>{"Auditors", "Operators"}));
}

// A command held between reading a user's groups and sending them back, while
// a tool process changes the same user: both report success, and neither
// change is lost.
TEST_F(UserGroupsTest, AChangeMadeWhileACommandHoldsTheGroupsItReadIsKept) {
    struct Case {
        const char* what;
        ytest::CommandFunction held;
        std::string args;
        std::vector<std::string> meanwhile;  // a tool and its words, run while the command is held
        std::string user;
        std::vector<std::string> groups;  // the user's groups afterwards
        const char* password;             // the user's password afterwards; null: none to check
    } cases[] = {
        {"two joins", yclAddUserToGroup, " -u alice -ug \"Backup Admins\"",
         {"yoperation", "adduser", "-u", "alice", "-ug", "a,b"}, "alice",
         {"Auditors", "Operators", "a,b", "Backup Admins"}, nullptr},
        {"a new password, then a join", yclModifyOrvantaPassword, " -u bob -p Held#1",
         {"yoperation", "adduser", "-u", "bob", "-ug", "Operators"}, "bob", {"Operators"}, "Held#1"},
        {"a join, then a new password", yclAddUserToGroup, " -u Carol -ug Operators",
         {"ymodify", "orvantapassword", "-u", "Carol", "-p", "Meanwhile#1"}, "Carol",
         {"Backup Admins", "Operators"}, "Meanwhile#1"},
    };
    struct ObserverReset {
        ~ObserverReset() { SetUserGroupsReadObserver(nullptr); }
    } reset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ytest::ProcessRun other;
        bool ran = false;
        SetUserGroupsReadObserver([&] {
            if (ran) return;
            ran = true;
            other = ytest::runTool(c.meanwhile.front(), {c.meanwhile.begin() + 1, c.meanwhile.end()});
        });
        const ytest::CommandRun held = ytest::runCommand(c.held, c.args);
        SetUserGroupsReadObserver(nullptr);
        ASSERT_TRUE(ran);
        EXPECT_EQ(other.status, 0) << other.err;
        EXPECT_EQ(held.code, 0) << held.err;
        EXPECT_EQ(user(c.user).groups, c.groups);
        if (c.password) {
            EXPECT_TRUE(signsIn(c.user, c.password));
        }
    }
}

}  // namespace user_groups_test
