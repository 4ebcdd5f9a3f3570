// The stand-in's accounts: users and their groups as the listings answer
// them; creation, password and group changes with what each refuses; who may
// change what; and the passwords of Datapods, kept sealed per entity.

#include <sodium.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"

namespace user_calls_test {

using ysdk::kCode;

class UserCallsTest : public ytest::HubserveSessionTest {
protected:
    UserCallsTest() : HubserveSessionTest({"users.sql"}) {}

    // Makes the process's session one of the user's.
    void openSessionOf(const std::string& user) {
        YSDKDeInitialize();
        _YInitializeParameters request;
        ASSERT_TRUE(ysdk::admin::openSession(kHost, user, 3600, &request.token).ok());
        ASSERT_EQ(YSDKInitialize(&request), 0);
    }

    static _YSetOrvantaUserParameters userRequest(int operation, int userId, const std::string& name,
                                                  const std::string& secret, std::vector<int> groups) {
        _YSetOrvantaUserParameters request;
        request.operation = operation;
        request.userId = userId;
        std::snprintf(request.loginName, sizeof request.loginName, "%s", name.c_str());
        std::snprintf(request.password, sizeof request.password, "%s", secret.c_str());
        request.groupIds = std::move(groups);
        return request;
    }

    std::vector<std::string> groupsOf(int userId) {
        _YGetOrvantaUserGroupsParameters request;
        request.userId = userId;
        _YOrvantaUserGroupInfo* groups = nullptr;
        int32_t count = 0;
        std::vector<std::string> names;
        if (YSDKGetOrvantaUserGroups(&request, &groups, &count) != 0) return {"<failed>"};
        for (int32_t i = 0; i < count; ++i) names.push_back(groups[i].name);
        delete[] groups;
        return names;
    }

    bool signsIn(const std::string& name, const std::string& secret) {
        std::unique_ptr<ysdk::Store> store;
        ysdk::UserRecord record;
        return ysdk::Store::open(kHost, &store) == 0 && ysdk::checkPassword(*store, name, secret, &record) == 0;
    }

    static _YChangePasswordsParameters passwordsRequest(const ysdk::users::AgentEntity& entity,
                                                        const std::string& user, const std::string& secret) {
        _YChangePasswordsParameters request;
        request.clientId = entity.clientId;
        request.appType = entity.appType;
        request.instanceId = entity.instanceId;
        request.backupSetId = entity.backupSetId;
        request.subclientId = entity.subclientId;
        std::snprintf(request.userName, sizeof request.userName, "%s", user.c_str());
        std::snprintf(request.password, sizeof request.password, "%s", secret.c_str());
        return request;
    }
};

TEST_F(UserCallsTest, ListingsAnswerUsersAndGroupsInTheirOrder) {
    _YOrvantaUserInfo* users = nullptr;
    int32_t count = 0;
    ASSERT_EQ(YSDKGetOrvantaUsers(&users, &count), 0);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < count; ++i)
        listed.push_back(std::to_string(users[i].id) + " " + users[i].loginName + " " + users[i].fullName);
    delete[] users;
    // The test's administrator was added after the fixture's first rows, with the next id.
    EXPECT_EQ(listed, (std::vector<std::string>{"1 tester ", "10 alice Alice Archer", "11 bob Bob Baker",
                                                "12 Carol Carol Upper", "13 carol Carol Lower"}));
    EXPECT_EQ(groupsOf(0), (std::vector<std::string>{"Operators", "Auditors", "Backup Admins", "backup admins", "a,b"}));
    EXPECT_EQ(groupsOf(10), (std::vector<std::string>{"Auditors", "Operators"}));
    EXPECT_TRUE(groupsOf(11).empty());
    EXPECT_EQ(groupsOf(99), (std::vector<std::string>{"<failed>"}));
}

TEST_F(UserCallsTest, CreationRefusesWhatIsNotAUserAndLeavesNothingBehind) {
    _YSetOrvantaUserParameters disabledOther = userRequest(1, 0, "zed", "x", {});
    disabledOther.loginEnabled = 0;
    _YSetOrvantaUserParameters negativeAging = userRequest(1, 0, "zed", "x", {});
    negativeAging.passwordAgingDays = -1;
    _YSetOrvantaUserParameters retitling = userRequest(1, 0, "zed", "x", {});
    std::snprintf(retitling.fullName, sizeof retitling.fullName, "%s", "Zed\x1b]0;title\a\x1b[2J");
    _YSetOrvantaUserParameters clearing = userRequest(1, 0, "zed", "x", {});
    clearing.descriptionLines = {"first", "second\x1b[2J"};
    const struct {
        const char* what;
        _YSetOrvantaUserParameters request;
        YSDKResult answer;
    } cases[] = {
        {"no login name", userRequest(1, 0, "", "x", {}), kCode<"BadRequest">},
        {"a login state that is neither 1 nor 2", disabledOther, kCode<"BadRequest">},
        {"a negative aging period", negativeAging, kCode<"BadRequest">},
        {"a name taken exactly", userRequest(1, 0, "bob", "x", {}), kCode<"UserExists">},
        {"a name taken in another case", userRequest(1, 0, "BOB", "x", {}), kCode<"UserExists">},
        {"the name of kept case twins in a third case", userRequest(1, 0, "CAROL", "x", {}), kCode<"UserExists">},
        {"an empty password", userRequest(1, 0, "zed", "", {}), kCode<"EmptyPassword">},
        {"a login name with a line end", userRequest(1, 0, "zed\nforged", "x", {}), kCode<"BadLoginName">},
        {"a login name with a tab", userRequest(1, 0, "zed\t", "x", {}), kCode<"BadLoginName">},
        {"a login name with a DEL", userRequest(1, 0, "z\x7f" "ed", "x", {}), kCode<"BadLoginName">},
        {"a full name with escape sequences", retitling, kCode<"BadUserText">},
        {"a description line with an escape sequence", clearing, kCode<"BadUserText">},
        {"a group that does not exist", userRequest(1, 0, "zed", "x", {1, 99}), kCode<"NoSuchUserGroup">},
        {"an unknown operation", userRequest(2, 10, "alice", "x", {}), kCode<"UnknownOperation">},
        {"a change of a user whose id and name differ", userRequest(3, 10, "bob", "x", {}), kCode<"NoSuchUser">},
        {"a change of groups of no user", userRequest(171, 99, "nobody", "", {1}), kCode<"NoSuchUser">},
    };
    for (const auto& c : cases) EXPECT_EQ(YSDKSetOrvantaUser(&c.request), c.answer) << c.what;
    ysdk::users::UserDetails none;
    EXPECT_FALSE(ysdk::admin::readUser(kHost, "zed", &none).ok()) << "no user is left half made";

    // A name that is a prefix of a taken one is free; a group named twice joins once, in order.
    _YSetOrvantaUserParameters made = userRequest(1, 0, "bo", "Made#1", {2, 1, 2});
    made.loginEnabled = 2;
    ASSERT_EQ(YSDKSetOrvantaUser(&made), 0);
    ysdk::users::UserDetails bo;
    ASSERT_TRUE(ysdk::admin::readUser(kHost, "bo", &bo).ok());
    EXPECT_EQ(bo.groups, (std::vector<std::string>{"Auditors", "Operators"}));
    EXPECT_FALSE(bo.loginEnabled);
    EXPECT_FALSE(signsIn("bo", "Made#1")) << "a disabled login does not sign in";

    // A change names its user by id, and the login name in any case; a new
    // password leaves the groups as they are stored, whatever list it carries.
    _YSetOrvantaUserParameters change = userRequest(3, 10, "ALICE", "Changed#1", {1});
    ASSERT_EQ(YSDKSetOrvantaUser(&change), 0);
    EXPECT_TRUE(signsIn("alice", "Changed#1"));
    EXPECT_EQ(groupsOf(10), (std::vector<std::string>{"Auditors", "Operators"}));
}

// The characters at the edges of the control characters, in each text of a
// new user: those below blank and DEL are refused, blank is taken; a refused
// user is not made.
TEST_F(UserCallsTest, EveryTextOfANewUserRefusesControlCharactersAndTakesBlanks) {
    const struct {
        char character;
        bool taken;
    } characters[] = {{'\x01', false}, {'\x0a', false}, {'\x1f', false}, {'\x7f', false}, {' ', true}};
    for (const auto& c : characters) {
        const std::string text = std::string("ed") + c.character + "na";
        const int code = static_cast<unsigned char>(c.character);
        _YSetOrvantaUserParameters named = userRequest(1, 0, text, "x", {});
        _YSetOrvantaUserParameters fullNamed = userRequest(1, 0, "full" + std::to_string(code), "x", {});
        std::snprintf(fullNamed.fullName, sizeof fullNamed.fullName, "%s", text.c_str());
        _YSetOrvantaUserParameters described = userRequest(1, 0, "described" + std::to_string(code), "x", {});
        described.descriptionLines = {"first", text};
        _YSetOrvantaUserParameters mailed = userRequest(1, 0, "mailed" + std::to_string(code), "x", {});
        std::snprintf(mailed.email, sizeof mailed.email, "%s@example.com", text.c_str());
        EXPECT_EQ(YSDKSetOrvantaUser(&named), c.taken ? 0 : kCode<"BadLoginName">) << code;
        EXPECT_EQ(YSDKSetOrvantaUser(&fullNamed), c.taken ? 0 : kCode<"BadUserText">) << code;
        EXPECT_EQ(YSDKSetOrvantaUser(&described), c.taken ? 0 : kCode<"BadUserText">) << code;
        EXPECT_EQ(YSDKSetOrvantaUser(&mailed), c.taken ? 0 : kCode<"BadUserText">) << code;
        EXPECT_EQ(ysdk::admin::addUser(kHost, "added" + text, "x", false).code, c.taken ? 0 : kCode<"BadLoginName">)
            << code;
    }
    EXPECT_EQ(hubcellText("SELECT group_concat(name, '|') FROM (SELECT name FROM users WHERE id > 13 ORDER BY id)"),
              "ed na|full32|described32|mailed32|added" "ed na");
}

// A name is taken in every case of every alphabet, whoever writes it; a name
// of another letter is another name. A change names its user in any case.
TEST_F(UserCallsTest, ANameIsTakenInAnyCaseOfEveryAlphabet) {
    std::vector<ytest::NameTwins> cases = ytest::twinNames();
    cases.push_back({"ASCII", "Twin", "tWIN", "Twins"});
    for (const auto& c : cases) {
        const _YSetOrvantaUserParameters made = userRequest(1, 0, c.name, "Made#1", {});
        ASSERT_EQ(YSDKSetOrvantaUser(&made), 0) << c.what;
        const _YSetOrvantaUserParameters twin = userRequest(1, 0, c.twin, "Twin#1", {});
        EXPECT_EQ(YSDKSetOrvantaUser(&twin), kCode<"UserExists">) << c.what;
        EXPECT_EQ(ysdk::admin::addUser(kHost, c.twin, "x", false).code, kCode<"UserExists">) << c.what;
        const _YSetOrvantaUserParameters another = userRequest(1, 0, c.another, "Another#1", {});
        EXPECT_EQ(YSDKSetOrvantaUser(&another), 0) << c.what;

        const int id = static_cast<int>(hubcellNumber("SELECT id FROM users WHERE name = '" + c.name + "'"));
        const _YSetOrvantaUserParameters change = userRequest(3, id, c.twin, "Changed#1", {});
        EXPECT_EQ(YSDKSetOrvantaUser(&change), 0) << c.what;
        EXPECT_TRUE(signsIn(c.name, "Changed#1")) << c.what;
        EXPECT_FALSE(signsIn(c.twin, "Twin#1")) << c.what;
    }
}

TEST_F(UserCallsTest, OnlyAnAdministratorChangesOtherAccounts) {
    openSessionOf("bob");
    const struct {
        const char* what;
        _YSetOrvantaUserParameters request;
        YSDKResult answer;
    } cases[] = {
        {"a new user", userRequest(1, 0, "mallory", "x", {}), kCode<"NotAdministrator">},
        {"another user's password", userRequest(3, 10, "alice", "x", {}), kCode<"NotAdministrator">},
        {"their own groups", userRequest(171, 11, "bob", "", {1}), kCode<"NotAdministrator">},
        {"their own password", userRequest(3, 11, "bob", "Own#1", {}), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(YSDKSetOrvantaUser(&c.request), c.answer) << c.what;
    EXPECT_TRUE(signsIn("bob", "Own#1"));
    EXPECT_TRUE(groupsOf(11).empty());
    const _YChangePasswordsParameters passwords = passwordsRequest({1, 22, 2, 0, 0}, "oracle", "x");
    EXPECT_EQ(YSDKChangePasswords(&passwords), kCode<"NotAdministrator">);
}

TEST_F(UserCallsTest, DatapodPasswordsAreKeptSealedForTheirEntityOnly) {
    const struct {
        const char* what;
        ysdk::users::AgentEntity entity;
        const char* user;
        YSDKResult answer;
    } cases[] = {
        {"no such client", {99, 22, 0, 0, 0}, "u", kCode<"NoSuchEntity">},
        {"a Datapod the client lacks", {1, 33, 0, 0, 0}, "u", kCode<"AgentNotInstalled">},
        {"an instance of another client", {1, 22, 5, 0, 0}, "u", kCode<"NoSuchEntity">},
        {"a backup set of another instance", {1, 22, 2, 5, 0}, "u", kCode<"NoSuchEntity">},
        {"a subclient of another backup set", {2, 33, 4, 5, 4}, "u", kCode<"NoSuchEntity">},
        {"no account named", {1, 22, 2, 4, 0}, "", kCode<"BadRequest">},
        {"the Oracle instance", {1, 22, 2, 4, 0}, "oracle", 0},
        {"a subclient", {2, 33, 4, 5, 7}, "svc", 0},
    };
    for (const auto& c : cases) {
        const _YChangePasswordsParameters request = passwordsRequest(c.entity, c.user, "Sealed#1");
        EXPECT_EQ(YSDKChangePasswords(&request), c.answer) << c.what;
    }
    ysdk::users::AgentAccount account;
    ASSERT_TRUE(ysdk::admin::readAgentAccount(kHost, {1, 22, 2, 4, 0}, &account).ok());
    EXPECT_EQ(account.userName, "oracle");
    EXPECT_EQ(account.password, "Sealed#1");

    // The key is the owner's alone; the store holds no password in clear.
    const std::string folder = root + "/hubserve/";
    EXPECT_EQ(ytest::fileMode(folder + kHost + ".key"), 0600);
    const std::string store = ytest::readFile(folder + kHost + ".db") + ytest::readFile(folder + kHost + ".db-wal");
    EXPECT_NE(store.find("oracle"), std::string::npos);
    EXPECT_EQ(store.find("Sealed#1"), std::string::npos);

    // A sealed value moved to another entity does not open there.
    changeHubcell(
        "UPDATE agent_passwords SET account_password = (SELECT account_password FROM agent_passwords "
        "WHERE entity = '1/22/2/4/0') WHERE entity = '2/33/4/5/7';");
    ysdk::users::AgentAccount moved;
    EXPECT_FALSE(ysdk::admin::readAgentAccount(kHost, {2, 33, 4, 5, 7}, &moved).ok());
    EXPECT_EQ(moved.password, "");

    // The passwords go with their entity.
    changeHubcell("DELETE FROM subclients WHERE id = 7;");
    const ysdk::admin::Status gone = ysdk::admin::readAgentAccount(kHost, {2, 33, 4, 5, 7}, &moved);
    EXPECT_EQ(gone.code, kCode<"NoSuchEntity">);
}

// No user has an empty password: creation and change refuse one and change
// nothing, and an empty password signs nobody in, not even a user whose row
// an older store made with the hash of one.
TEST_F(UserCallsTest, NoUserHasOrSignsInWithAnEmptyPassword) {
    addUser("dave", "Old#1");
    const int dave = static_cast<int>(hubcellNumber("SELECT id FROM users WHERE name = 'dave'"));
    const _YSetOrvantaUserParameters emptied = userRequest(3, dave, "dave", "", {});
    EXPECT_EQ(YSDKSetOrvantaUser(&emptied), kCode<"EmptyPassword">);
    EXPECT_TRUE(signsIn("dave", "Old#1"));
    EXPECT_FALSE(signsIn("dave", ""));
    EXPECT_EQ(ysdk::admin::addUser(kHost, "erin", "", false).code, kCode<"EmptyPassword">);
    EXPECT_EQ(ysdk::admin::addUser(kHost, "erin\nforged", "x", false).code, kCode<"BadLoginName">);
    EXPECT_EQ(ysdk::admin::addUser(kHost, "DAVE", "x", false).code, kCode<"UserExists">);

    ASSERT_EQ(sodium_init() >= 0, true);
    char emptyHash[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(emptyHash, "", 0, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
    changeHubcell("INSERT INTO users(name, password_hash) VALUES ('olden', '" + std::string(emptyHash) + "');");
    EXPECT_FALSE(signsIn("olden", ""));
}

// A new password ends every session of its user but the one that made the
// change: an administrator's change signs the user out everywhere, the
// user's own change everywhere else.
TEST_F(UserCallsTest, ANewPasswordEndsTheUsersOtherSessions) {
    addUser("dave", "Old#1");
    const int dave = static_cast<int>(hubcellNumber("SELECT id FROM users WHERE name = 'dave'"));
    const auto session = [&](const std::string& user) {
        std::string token;
        EXPECT_TRUE(ysdk::admin::openSession(kHost, user, 3600, &token).ok());
        return token;
    };
    const auto live = [&](const std::string& token) {
        std::unique_ptr<ysdk::Store> store;
        ysdk::SessionRecord record;
        return ysdk::Store::open(kHost, &store) == 0 && ysdk::findSession(*store, token, &record) == 0;
    };
    const std::string first = session("dave"), second = session("dave"), administrator = session(kUser);
    const _YSetOrvantaUserParameters reset = userRequest(3, dave, "dave", "Reset#1", {});
    ASSERT_EQ(YSDKSetOrvantaUser(&reset), 0);
    EXPECT_FALSE(live(first));
    EXPECT_FALSE(live(second));
    EXPECT_TRUE(live(administrator)) << "the administrator's sessions stay";
    EXPECT_TRUE(live(defaultToken())) << "and so does the one that made the change";

    const std::string own = session("dave"), other = session("dave");
    YSDKDeInitialize();
    _YInitializeParameters request;
    request.token = own;
    ASSERT_EQ(YSDKInitialize(&request), 0);
    const _YSetOrvantaUserParameters mine = userRequest(3, dave, "dave", "Mine#1", {});
    ASSERT_EQ(YSDKSetOrvantaUser(&mine), 0);
    EXPECT_TRUE(live(own));
    EXPECT_FALSE(live(other));
    EXPECT_TRUE(groupsOf(dave).empty()) << "the session that made the change goes on working";
    EXPECT_TRUE(signsIn("dave", "Mine#1"));
}

// A change of groups applies to the groups stored when it is written: what
// it changed in the groups this session listed last, so that a join another
// session made meanwhile is kept. A new password leaves them as they are.
TEST_F(UserCallsTest, GroupChangesApplyToTheGroupsStoredAtTheirWrite) {
    using Groups = std::vector<std::string>;
    // alice (10) belongs to Auditors (2) and Operators (1); another session joins her to Backup Admins (3).
    ASSERT_EQ(groupsOf(10), (Groups{"Auditors", "Operators"}));
    changeHubcell("INSERT INTO user_group_members(user_id, group_id, position) VALUES (10, 3, 2);");
    const _YSetOrvantaUserParameters join = userRequest(171, 10, "alice", "", {2, 1, 5});
    ASSERT_EQ(YSDKSetOrvantaUser(&join), 0);
    EXPECT_EQ(groupsOf(10), (Groups{"Auditors", "Operators", "Backup Admins", "a,b"}));

    // A group the listing held and the request leaves out is left; the one joined meanwhile stays.
    changeHubcell("INSERT INTO user_group_members(user_id, group_id, position) VALUES (10, 4, 4);");
    const _YSetOrvantaUserParameters leave = userRequest(171, 10, "alice", "", {2, 3, 5});
    ASSERT_EQ(YSDKSetOrvantaUser(&leave), 0);
    EXPECT_EQ(groupsOf(10), (Groups{"Auditors", "Backup Admins", "a,b", "backup admins"}));

    // Groups unchanged since the listing: the request's list, in its order.
    const _YSetOrvantaUserParameters reorder = userRequest(171, 10, "alice", "", {4, 2});
    ASSERT_EQ(YSDKSetOrvantaUser(&reorder), 0);
    EXPECT_EQ(groupsOf(10), (Groups{"backup admins", "Auditors"}));

    // A new password keeps the groups stored at its write, not the list it carries.
    changeHubcell("DELETE FROM user_group_members WHERE user_id = 10 AND group_id = 4;");
    const _YSetOrvantaUserParameters password = userRequest(3, 10, "alice", "Pw#1", {4, 2});
    ASSERT_EQ(YSDKSetOrvantaUser(&password), 0);
    EXPECT_EQ(groupsOf(10), (Groups{"Auditors"}));

    // Groups this session never listed: the request's list is the user's groups.
    const _YSetOrvantaUserParameters unlisted = userRequest(171, 11, "bob", "", {1});
    ASSERT_EQ(YSDKSetOrvantaUser(&unlisted), 0);
    EXPECT_EQ(groupsOf(11), (Groups{"Operators"}));
}

}  // namespace user_calls_test
