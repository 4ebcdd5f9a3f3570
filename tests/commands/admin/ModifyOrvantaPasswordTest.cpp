#include <string>
#include <vector>

#include "UsersFixture.h"
#include "support/CommandTest.h"
#include "support/FreedMemory.h"
#include "ycommand/Commands.h"

namespace modify_orvanta_password_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: orvantapassword [-hs hubserver] -u username [-p password] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kChanged = "Changed user password successfully.\n";
const std::string kHubserveUnreachable = "orvantapassword: Error 0x202: The Hubserve cannot be reached\n";

class ModifyOrvantaPasswordTest : public ytest::UsersTest {
protected:
    void SetUp() override {
        UsersTest::SetUp();
        addUser("dave", "Old#Secret");
        clearJournal();
    }
    ytest::CommandRun change(const std::string& args, const std::string& input = "",
                             YAPI_OutputMode mode = YAPI_CONSOLE) {
        return ytest::runCommandWithInput(yclModifyOrvantaPassword, args, input, mode);
    }
};

TEST_F(ModifyOrvantaPasswordTest, AGivenPasswordIsSetWithoutTheTokenCheckOrAPrompt) {
    const ytest::CommandRun run = change(" -u dave -p New#Secret", "never\nnever\n");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, kChanged);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKAPISetFocus", "YSDKInitialize", "YSDKGetOrvantaUsers",
                                                 "YSDKGetOrvantaUserGroups", "YSDKSetOrvantaUser",
                                                 "YSDKDeInitialize"}));
    expectSent("YSDKInitialize", {"host"}, {kHost}, "the configured host");
    expectSent("YSDKSetOrvantaUser", {"operation", "loginName", "groupIds"}, {"3", "dave", ""}, "no groups");
    EXPECT_TRUE(signsIn("dave", "New#Secret"));
    EXPECT_FALSE(signsIn("dave", "Old#Secret"));

    // Any length up to the 127 characters of the request's field is sent as it is.
    const std::string longest(127, 'L');
    EXPECT_EQ(change(" -u dave -p " + longest).code, 0);
    EXPECT_TRUE(signsIn("dave", longest));
    clearJournal();
    expectRun(yclModifyOrvantaPassword, " -u dave -p " + longest + "L", 1,
              {Error("orvantapassword: Error 0x305: Password cannot be more than 127 characters\n")}, "128");
    EXPECT_TRUE(journal("YSDKInitialize").empty());
    EXPECT_TRUE(signsIn("dave", longest));
}

// The -p value, longer than a string holds without the heap, is overwritten
// before any block that held it is freed: the option text and the value read
// from it alike.
TEST_F(ModifyOrvantaPasswordTest, AGivenPasswordIsWipedBeforeItsMemoryIsFreed) {
    ASSERT_TRUE(ytest::FreedMemoryWatch::watching());
    const std::string password = "Wiped#" + std::string(60, 'w');
    const std::string args = " -u dave -p " + password;
    {
        ytest::FreedMemoryWatch watch(password);
        { std::string unwiped = args; }
        ASSERT_TRUE(watch.seen()) << "the watch sees an option text freed unwiped";
    }
    ytest::CommandRun run;
    {
        ytest::FreedMemoryWatch watch(password);
        run = change(args);
        EXPECT_FALSE(watch.seen());
    }
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, kChanged);
    EXPECT_TRUE(signsIn("dave", password));
}

TEST_F(ModifyOrvantaPasswordTest, WithoutAPasswordTheTokenIsConfirmedAndThePasswordTypedTwice) {
    const std::string prompts = "New Password for user dave: \nConfirm Password: \n";
    struct Case {
        const char* what;
        std::string args;
        std::string input;
        int code;
        std::string out;
        std::string err;
        const char* password;  // the password dave then has
    } cases[] = {
        {"typed twice", " -u dave", "Typed#1\nTyped#1\n", 0, kChanged, prompts, "Typed#1"},
        {"-p without a value", " -u dave -p", "Typed#2\nTyped#2\n", 0, kChanged, prompts, "Typed#2"},
        // The empty password is sent as typed, and the Hubserve refuses it.
        {"two empty answers", " -u dave", "\n\n", 2, "",
         prompts + "orvantapassword: Error 0x400000ce: A user's password cannot be empty: give a password of one "
                   "character or more.\n",
         "Typed#2"},
        {"answers that differ", " -u dave", "one\nOne\n", 1, "",
         prompts + "orvantapassword: Error 0x314: The password and its confirmation do not match.\n", "Typed#2"},
        {"input that ends early", " -u dave", "one\n", 1, "orvantapassword: Error: Failed to read password\n",
         prompts, "Typed#2"},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = change(c.args, c.input);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
        EXPECT_EQ(journal("getYSDKTokenInfoWrapper").size(), 1u) << c.what;
        EXPECT_EQ(journal("YSDKSetOrvantaUser").size(), c.code == 1 ? 0u : 1u) << c.what;
        EXPECT_TRUE(signsIn("dave", c.password)) << c.what;
    }
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("orvantapassword: Error: Failed to read password\n"), std::string::npos);
    EXPECT_EQ(log.find("Typed#"), std::string::npos);

    // The token of the session is asked for the host the command uses; a token not confirmed ends with 1.
    expectSent("getYSDKTokenInfoWrapper", {"host", "tokenGiven"}, {kHost, "no"}, "the token");
    failCall("getYSDKTokenInfoWrapper", 0x202);
    clearJournal();
    const ytest::CommandRun refused = change(" -u dave", "Never#1\nNever#1\n", YAPI_API);
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.output, kHubserveUnreachable);
    EXPECT_EQ(refused.err, "") << "nothing is asked";
    EXPECT_TRUE(journal("YSDKSetOrvantaUser").empty());
}

TEST_F(ModifyOrvantaPasswordTest, TheUserIsFoundByNameAndKeepsItsGroups) {
    struct Case {
        std::string name;
        std::string userId;
        std::string fullName;
        std::string groupIds;
        std::string stored;  // the user as the store names it
        std::vector<std::string> groups;
    } cases[] = {
        {"alice", "10", "Alice Archer", "2,1", "alice", {"Auditors", "Operators"}},
        {"ALICE", "10", "Alice Archer", "2,1", "alice", {"Auditors", "Operators"}},
        {"carol", "13", "Carol Lower", "", "carol", {}},
        {"Carol", "12", "Carol Upper", "3", "Carol", {"Backup Admins"}},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = change(" -u " + c.name + " -p Pw#" + c.name);
        EXPECT_EQ(run.code, 0) << c.name << ": " << run.err;
        expectSent("YSDKGetOrvantaUserGroups", {"user.id"}, {c.userId}, c.name);
        expectSent("YSDKSetOrvantaUser", {"operation", "user.id", "loginName", "fullName", "groupIds"},
                   {"3", c.userId, c.name, c.fullName, c.groupIds}, c.name);
        EXPECT_EQ(user(c.stored).groups, c.groups) << c.name;
        EXPECT_TRUE(signsIn(c.stored, "Pw#" + c.name)) << c.name;
    }
}

TEST_F(ModifyOrvantaPasswordTest, RefusalsInTheirOrder) {
    const ytest::RunCase cases[] = {
        {"help", " -h", 0,
         {Text(ytest::SessionHelpPage("Modifies User Passwords", kUsage,
                                      {{"u", "User name"}, {"p", "New Password"}}))}},
        {"-tf with -tk", " -u dave -p x -tf t.token -tk abc", 2,
         {Error("orvantapassword: Error 0x303: Options -t and -tf cannot be used together. Either give the token or "
                "the token file\n")}},
        {"no user name", " -p x", 1,
         {Error("orvantapassword: Error 0x302: User name not specified\n"), Text(kUsage + ytest::kUsageHint)}},
        {"a user name that does not fit", " -p x -u " + std::string(256, 'u'), 1,
         {Error("orvantapassword: Error 0x305: User name cannot be more than 255 characters\n")}},
        {"an unsupported option", " -u dave -pa 3 -p x", 1,
         {Error("orvantapassword: Error 0x301: Unsupported option -pa\n"), Text(kUsage + ytest::kUsageHint)}},
        {"an unsupported option after the password's value", " -u dave -p x -pa 3", 1,
         {Error("orvantapassword: Error 0x301: Unsupported option after the value of -p. A value holding a blank "
                "must be quoted.\n"),
          Text(kUsage + ytest::kUsageHint)}},
        {"no such user", " -u davey -p x", 2, {Error("orvantapassword: Error 0x303: Invalid User name davey\n")}},
        {"users that differ only in case, neither spelled so", " -u CAROL -p x", 2,
         {Error("orvantapassword: Error 0x303: User name CAROL is ambiguous: none has exactly this name and several "
                "differ from it only in case\n")}},
    };
    expectRuns(yclModifyOrvantaPassword, cases, [&](const ytest::RunCase& c) {
        if (c.code == 1) {
            EXPECT_TRUE(journal("YSDKInitialize").empty()) << c.what << ": refused before the session";
        }
        EXPECT_TRUE(journal("YSDKSetOrvantaUser").empty()) << c.what;
    });

    // With -hs the platform is not asked; without it a failing focus call ends
    // the command before the options are checked.
    clearJournal();
    EXPECT_EQ(change(std::string(" -hs ") + kHost + " -u dave -p Hs#1").code, 0);
    EXPECT_TRUE(journal("YSDKAPISetFocus").empty());
    failCall("YSDKAPISetFocus", 0x202);
    expectRun(yclModifyOrvantaPassword, " -tf t.token -tk abc", 2, {Error(kHubserveUnreachable)}, "focus fails");

    clearFaults();
    for (const char* call : {"YSDKInitialize", "YSDKGetOrvantaUsers", "YSDKGetOrvantaUserGroups", "YSDKSetOrvantaUser"}) {
        clearFaults();
        failCall(call, 0x202);
        expectRun(yclModifyOrvantaPassword, " -u dave -p Fails#1", 2, {Error(kHubserveUnreachable)}, call);
    }
    clearFaults();
    EXPECT_TRUE(signsIn("dave", "Hs#1"));
    failCall("YSDKDeInitialize", 0x202);
    const ytest::CommandRun closing = change(" -u dave -p Closing#1");
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.out, kChanged);
    EXPECT_EQ(closing.err, ytest::CloseFailedWarning("orvantapassword", ytest::kUnreachable));
    EXPECT_TRUE(signsIn("dave", "Closing#1")) << "the change was made";
}

// The groups the command read are never written back when the listing
// answered without its entries: the user would lose every group.
TEST_F(ModifyOrvantaPasswordTest, AGroupListingWithoutItsEntriesChangesNothing) {
    answerNullArray("YSDKGetOrvantaUserGroups");
    expectRun(yclModifyOrvantaPassword, " -u alice -p Never#1", 2,
              {Error("orvantapassword: Error 0x304: The Hubserve answered a list without its entries.\n")});
    EXPECT_TRUE(journal("YSDKSetOrvantaUser").empty());
    EXPECT_EQ(user("alice").groups, (std::vector<std::string>{"Auditors", "Operators"}));
    EXPECT_FALSE(signsIn("alice", "Never#1"));
}

}  // namespace modify_orvanta_password_test
