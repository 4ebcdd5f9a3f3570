// The stand-in's rights table: every call of the SDK, and every call the
// platform's stand-ins start, has a row and every row a call; the rights follow what a call does (listings and jobs for everyone,
// changes for administrators); a call or request without a row is refused;
// and the right is the one the store holds when the call starts.

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Calls.h"
#include "ysdk/Errors.h"
#include "ysdk/Rights.h"

namespace {

using ysdk::kCode;
using ysdk::Right;

// The names of the functions sdk/YSDK.h declares.
std::set<std::string> declaredCalls() {
    std::istringstream header(ytest::readFile(ytest::sourcePath("sdk/YSDK.h")));
    std::set<std::string> names;
    for (std::string line; std::getline(header, line);) {
        for (const char* result : {"YSDKResult ", "const char* "}) {
            const std::string prefix = result;
            const size_t open = line.find('(');
            if (line.rfind(prefix, 0) == 0 && open != std::string::npos)
                names.insert(line.substr(prefix.size(), open - prefix.size()));
        }
    }
    return names;
}

// The names of the calls the platform's sources start with a name given as
// it is: Call call("name" ...).
std::set<std::string> startedCalls() {
    std::set<std::string> names;
    const std::string start = "Call call(\"";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ytest::sourcePath("platform"))) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string text = ytest::readFile(entry.path().string());
        for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
            const size_t name = at + start.size();
            names.insert(text.substr(name, text.find('"', name) - name));
        }
    }
    return names;
}

Right plainRight(const std::string& call) {
    const ysdk::CallRight* row = ysdk::findCallRight(call);
    return row ? row->right : Right::Anyone;
}

TEST(RightsTableTest, EveryCallOfTheSdkHasOneRowAndEveryRowNamesACall) {
    std::set<std::string> declared = declaredCalls();
    ASSERT_GT(declared.size(), 120u) << "the header was not read";
    const std::set<std::string> started = startedCalls();
    ASSERT_GT(started.size(), 60u) << "the sources were not read";
    EXPECT_EQ(started.count("KSSIDINFO::GetUserAccesInfo"), 1u) << "a call of another platform library";
    declared.insert(started.begin(), started.end());
    for (const std::string& call : declared) EXPECT_NE(ysdk::findCallRight(call), nullptr) << call;
    std::set<std::pair<std::string, std::string>> rows;
    for (const ysdk::CallRight& row : ysdk::callRights()) {
        const std::string call(row.call), asking(row.asking);
        EXPECT_EQ(declared.count(call), 1u) << call << ": no such call";
        EXPECT_TRUE(rows.insert({call, asking}).second) << call << " " << asking << ": two rows";
        if (!asking.empty()) {
            EXPECT_NE(ysdk::findCallRight(call), nullptr) << call << " " << asking;
        }
    }
    EXPECT_EQ(ysdk::findCallRight("YSDKGetClient"), nullptr) << "a prefix of a call";
    EXPECT_EQ(ysdk::findCallRight("ysdkgetclients"), nullptr) << "another case";
    EXPECT_EQ(ysdk::findCallRight("YSDKGetClientsX"), nullptr) << "a longer name";
}

// What the calls' names tell of them: a Get lists or shows, a Set, Delete,
// Modify, Create, Configure, Add or Move changes the Hubcell; and the calls of
// the jobs a user may start and steer.
TEST(RightsTableTest, ListingsAndJobsAreEveryonesChangesTheAdministrators) {
    const std::set<std::string> answeredWithoutSession = {"YSDKGetErrorString", "YSDKGetLastErrorString",
                                                          "YSDKGetVMName"};
    for (const std::string& call : declaredCalls()) {
        if (answeredWithoutSession.count(call)) {
            EXPECT_EQ(plainRight(call), Right::Anyone) << call;
        } else if (call.rfind("YSDKGet", 0) == 0) {
            EXPECT_EQ(plainRight(call), Right::SignedIn) << call;
        } else {
            for (const char* change : {"Set", "Delete", "Modify", "Create", "Configure", "Add", "Move", "Prune"})
                if (call.rfind(std::string("YSDK") + change, 0) == 0) {
                    EXPECT_EQ(plainRight(call), Right::Administrator) << call;
                }
        }
    }
    for (const char* job : {"YSDKValidateBackup", "YSDKBackup", "YSDKERBackup", "YSDKValidateRestore", "YSDKRestore",
                            "YSDKSearch", "YSDKDBRestore", "YSDKJobControl", "YSDKLogout"})
        EXPECT_EQ(plainRight(job), Right::SignedIn) << job;
    for (const char* secret : {"YSDKChangePasswords", "YSDKSetPassPhrase", "YSDKSetClientEncryptionProps",
                               "YSDKQExecute", "YSDKExecuteScript", "YSDKMediaExport", "YSDKLibraryControl",
                               "YSDKDriveControl", "YSDKTapetrail", "YSDKAuxCopy", "YSDKAgeData", "YSDKDockClient"})
        EXPECT_EQ(plainRight(secret), Right::Administrator) << secret;
    const ysdk::CallRight* keys = ysdk::findCallRight("YSDKGetMediaContents", "keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->right, Right::Administrator) << "hardware encryption keys are secrets";
    const ysdk::CallRight* ownPassword = ysdk::findCallRight("YSDKSetOrvantaUser", "password");
    ASSERT_NE(ownPassword, nullptr);
    EXPECT_EQ(ownPassword->right, Right::OwnAccount);
}

class RightsTest : public ytest::HubserveSessionTest {
protected:
    // Makes the process's session one of the user's.
    void openSessionOf(const std::string& user) {
        YSDKDeInitialize();
        _YInitializeParameters request;
        ASSERT_TRUE(ysdk::admin::openSession(kHost, user, 3600, &request.token).ok());
        ASSERT_EQ(YSDKInitialize(&request), 0);
    }

    static YSDKResult start(const char* call, const ysdk::Asking& asking = {}) {
        return ysdk::Call(call, {}, asking).code();
    }
};

TEST_F(RightsTest, ACallOrRequestWithoutARowIsRefusedWhoeverMakesIt) {
    addUser("bob", "bob-pw");
    for (const char* user : {kUser, "bob"}) {
        SCOPED_TRACE(user);
        openSessionOf(user);
        EXPECT_EQ(start("YSDKGetClients"), 0);
        EXPECT_EQ(start("YSDKNoSuchCall"), kCode<"NotAdministrator">);
        EXPECT_EQ(start("YSDKGetClients", {"keys", 0}), kCode<"NotAdministrator">) << "a request the row lacks";
        EXPECT_EQ(start("YSDKGetMediaContents", {"Keys", 0}), kCode<"NotAdministrator">) << "another case";
    }
    // Before sign-in only a call anyone may make starts.
    YSDKDeInitialize();
    _YInitializeParameters opening;
    ASSERT_EQ(YSDKInitializeWithLoginFlag(&opening, 1, 1, 0), 0);
    EXPECT_EQ(start("YSDKGetClients"), kCode<"NotSignedIn">);
    EXPECT_EQ(start("YSDKNoSuchCall"), kCode<"NotSignedIn">);
    EXPECT_EQ(start("YSDKLoginApi"), 0);
}

// The right is the store's when the call starts: taken away, the next call is
// refused in the same session; the refusal is journalled, uses up no fault and
// reaches the caller with the code's text.
TEST_F(RightsTest, TheRightIsTheStoresWhenTheCallStarts) {
    traceCalls();
    failCall("YSDKSetGlobalFilters", kCode<"StoreFailure">, 1);
    EXPECT_EQ(start("YSDKSetGlobalFilters"), kCode<"StoreFailure">) << "the fault applies to an administrator";
    changeHubcell("UPDATE users SET admin = 0 WHERE name = 'tester';");
    failCall("YSDKSetGlobalFilters", kCode<"StoreFailure">, 1);
    YSDKResult refused = start("YSDKSetGlobalFilters");
    EXPECT_EQ(refused, kCode<"NotAdministrator">);
    EXPECT_EQ(std::string(YSDKGetErrorString(&refused)),
              "Only an administrator of the Hubserve can do this. Without the administrator right a user lists and "
              "shows, starts and steers backups, restores and finds, and changes their own password.");
    EXPECT_EQ(journal("YSDKSetGlobalFilters").back().answer, kCode<"NotAdministrator">);
    EXPECT_EQ(start("YSDKGetGlobalFilters"), 0);
    EXPECT_EQ(start("YSDKJobControl"), 0);
    changeHubcell("UPDATE users SET admin = 1 WHERE name = 'tester';");
    EXPECT_EQ(start("YSDKSetGlobalFilters"), kCode<"StoreFailure">) << "the refused call left the fault in place";
    EXPECT_EQ(start("YSDKSetGlobalFilters"), 0);
}

// The own-account right: a password change of the user's own account is the
// user's; of any other account, and any other change, the administrator's.
TEST_F(RightsTest, TheOwnAccountIsTheOneTheRequestNames) {
    addUser("bob", "bob-pw");
    const int64_t bob = hubcellNumber("SELECT id FROM users WHERE name = 'bob'");
    const int64_t tester = hubcellNumber("SELECT id FROM users WHERE name = 'tester'");
    openSessionOf("bob");
    EXPECT_EQ(start("YSDKSetOrvantaUser", {"password", bob}), 0);
    EXPECT_EQ(start("YSDKSetOrvantaUser", {"password", tester}), kCode<"NotAdministrator">);
    EXPECT_EQ(start("YSDKSetOrvantaUser", {"password", 0}), kCode<"NotAdministrator">);
    EXPECT_EQ(start("YSDKSetOrvantaUser", {"", bob}), kCode<"NotAdministrator">) << "a change other than the password";
    openSessionOf(kUser);
    EXPECT_EQ(start("YSDKSetOrvantaUser", {"password", bob}), 0);
    EXPECT_EQ(start("YSDKSetOrvantaUser"), 0);
}

}  // namespace
