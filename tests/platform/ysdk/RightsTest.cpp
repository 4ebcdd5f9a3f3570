// The stand-in's rights table: every call of the SDK, and every call the
// platform's stand-ins start, has a row and every row a call; every row has
// the right of the rule written out here, and a job is steered by whoever may
// start its kind; a call or request without a row is refused; and the right
// is the one the store holds when the call starts and again when it writes.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Calls.h"
#include "ysdk/Errors.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Jobs.h"
#include "ysdk/Rights.h"

namespace rights_test {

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

const char* rightName(Right right) {
    switch (right) {
    case Right::Anyone: return "anyone";
    case Right::SignedIn: return "signed in";
    case Right::OwnAccount: return "own account";
    case Right::Administrator: return "administrator";
    }
    return "?";
}

// The rule, written out once: each call (and request) and the right it needs.
struct Rule {
    const char* call;
    const char* asking;
    Right right;
};

std::vector<Rule> theRule() {
    std::vector<Rule> rule;
    const auto add = [&](Right right, std::initializer_list<const char*> calls) {
        for (const char* call : calls) rule.push_back({call, "", right});
    };
    // Opening and closing the session, signing in, tokens and error texts:
    // made before or without a signed-in session.
    add(Right::Anyone,
        {"YSDKInitialize", "YSDKInitializeWithLoginFlag", "YSDKDeInitialize", "YSDKInitializeConnectionPools",
         "YSDKCleanUpConnectionPools", "YSDKGetErrorString", "YSDKGetLastErrorString", "YSDKGetVMName",
         "YSDKAPISetFocus", "YSDKLoginApi", "getYSDKTokenInfoWS", "getYSDKTokenInfoWrapper",
         "YSDKConstructTokenWrapper", "YSDKCurlFrameHeader", "isDockedOnHs", "YSDKVerifyUser"});
    // Listings and look-ups, calls that only show, starting backups, restores
    // and finds, job control (each job by its kind), signing out.
    add(Right::SignedIn,
        {"YSDKLogout", "YSDKGetClients", "YSDKGetApplicationTypes", "YSDKGetInstances", "YSDKGetBackupSets",
         "YSDKGetSubclients", "YSDKGetSQLDataBases", "YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies",
         "YSDKGetClientGroups", "YSDKGetSchedulePolicies", "YSDKGetSchedules", "YSDKGetAlerts",
         "YSDKGetGlobalFilters", "YSDKGetSnaps", "YSDKGetReplicationSets", "YSDKGetReplicationPairs",
         "YSDKGetMediaAgents", "YSDKGetMediaLibraries", "YSDKGetMasterDrivePools", "YSDKGetScratchPools",
         "YSDKGetDrives", "YSDKGetDrivePools", "YSDKGetMedia", "YSDKGetQuickMedia", "YSDKGetLocations",
         "YSDKGetContainers", "YSDKGetMediaShelves", "YSDKGetIronMountains", "YSDKGetTapetrailPolicies",
         "YSDKGetTRActions", "YSDKGetOrvantaUsers", "YSDKGetOrvantaUserGroups", "YSDKGetJobHistory",
         "YSDKGetEntityInfo", "YSDKGetSystemDatabases", "YSDKGetDataPath", "YSDKProcessApplicationID",
         "YSDKDiscoverContent", "YSDKManualDiscoveryRequest", "YSDKGetVSBackupsetProperty",
         "YSDKArchiveDataExistanceCheck", "YSDKValidateBackup", "YSDKBackup", "YSDKERBackup",
         "YSDKValidateRestore", "YSDKRestore", "YSDKSearch", "YSDKDBRestore", "YSDKGetJobs", "YSDKJobControl",
         "YSDKGetJobSummaryReport", "YSDKGetMediaContents", "YSDKGetTapetrailPolicyDefinition",
         "YSDKCheckReadiness", "YSDKGetHelp", "KSSIDINFO::GetUserAccesInfo"});
    // Changes of the Hubcell, copying, ageing and pruning data, snapshots and
    // replication, job retention, libraries, drives and media, media tracking,
    // users, secrets, client administration, scripts and generic requests.
    add(Right::Administrator,
        {"YSDKSetInstances", "YSDKSetBackupSets", "YSDKModifyBackupSets", "YSDKDeleteBackupSet",
         "YSDKSetSubclients", "YSDKDeleteSubclient", "YSDKSetVSSubclientContent", "YSDKTqblConfigure",
         "YSDKSetStoragePolicy_XML", "YSDKSetStoragePolicyCopies_XML", "YSDKAddDataPath_XML",
         "YSDKDeleteStoragePolicy_XML", "YSDKDeleteStoragePolicyCopy_XML", "YSDKSetSchedulePolicy",
         "YSDKSetGlobalFilters", "YSDKConfigureClient", "YSDKConfigureClients", "YSDKClientGroupControl",
         "YSDKMoveEntity", "YSDKAuxCopy", "YSDKAgeData", "YSDKPruneDataByJobId", "YSDKPruneDataByStoreId",
         "YSDKSnap", "YSDKCreateRepSet", "YSDKCreateRepSetNew", "YSDKCreateReplicationPair", "YSDKReplication",
         "YSDKJobRetention", "YSDKLibraryControl", "YSDKDriveControl", "YSDKMediaExport", "YSDKDiscoverMedia",
         "YSDKVerifyMedia", "YSDKTapetrail", "YSDKSetTapetrailPolicy", "YSDKDeleteTapetrailPolicy",
         "YSDKSetTRAction", "YSDKSetLocation", "YSDKDeleteLocation", "YSDKSetContainer", "YSDKDeleteContainer",
         "YSDKSetMediaShelf", "YSDKDeleteMediaShelf", "YSDKSetIronMountain", "YSDKDeleteIronMountain",
         "YSDKSetOrvantaUser", "YSDKChangePasswords", "YSDKQExecute", "YSDKExecuteScript", "YSDKYendralUpdate",
         "YSDKRegister", "YSDKDockClient", "YSDKSendLogs", "YSDKSetPassPhrase", "YSDKSetClientEncryptionProps"});
    // Requests that ask more than their call: the hardware encryption keys are
    // secrets; a user changes their own password.
    rule.push_back({"YSDKGetMediaContents", "keys", Right::Administrator});
    rule.push_back({"YSDKSetOrvantaUser", "password", Right::OwnAccount});
    return rule;
}

// Every row of the rights table has the right the rule gives it, and every
// call of the rule has its row.
TEST(RightsTableTest, EveryRowHasTheRightTheRuleGives) {
    std::map<std::pair<std::string, std::string>, Right> rule;
    for (const Rule& each : theRule())
        EXPECT_TRUE(rule.insert({{each.call, each.asking}, each.right}).second) << each.call << ": twice in the rule";
    std::set<std::pair<std::string, std::string>> rows;
    for (const ysdk::CallRight& row : ysdk::callRights()) {
        const std::pair<std::string, std::string> key{std::string(row.call), std::string(row.asking)};
        rows.insert(key);
        const auto expected = rule.find(key);
        if (expected == rule.end()) {
            ADD_FAILURE() << row.call << " " << row.asking << ": a row the rule does not know";
            continue;
        }
        EXPECT_STREQ(rightName(row.right), rightName(expected->second)) << row.call << " " << row.asking;
    }
    for (const auto& [key, right] : rule)
        EXPECT_EQ(rows.count(key), 1u) << key.first << " " << key.second << ": no row for it";
}

// Who steers a job of each kind: whoever may start it. The kinds a user
// without the right may start, written out; every other kind, one no call
// starts and a near miss of a name included, is the administrator's.
TEST(RightsTableTest, AJobIsSteeredByWhoeverMayStartIt) {
    const std::map<std::string, std::string> startedBy = {
        {"Backup", "YSDKBackup"},         {"DR Backup", "YSDKERBackup"},         {"Restore", "YSDKRestore"},
        {"Aux Copy", "YSDKAuxCopy"},      {"Data Aging", "YSDKAgeData"},         {"Upgrade", "YSDKYendralUpdate"},
        {"Automatic Update", "YSDKYendralUpdate"}, {"Task", "YSDKQExecute"}, {"Archive", ""}};
    std::map<std::string, std::string> kinds;
    for (const ysdk::JobKind& kind : ysdk::jobKinds())
        EXPECT_TRUE(kinds.insert({std::string(kind.operation), std::string(kind.startedBy)}).second) << kind.operation;
    EXPECT_EQ(kinds, startedBy);
    const struct {
        const char* operation;
        Right right;
    } steering[] = {
        {"Backup", Right::SignedIn},      {"backup", Right::SignedIn},       {"DR Backup", Right::SignedIn},
        {"DR BACKUP", Right::SignedIn},   {"Restore", Right::SignedIn},      {"Aux Copy", Right::Administrator},
        {"Data Aging", Right::Administrator}, {"Upgrade", Right::Administrator},
        {"Automatic Update", Right::Administrator}, {"Task", Right::Administrator},
        {"Archive", Right::Administrator}, {"Backups", Right::Administrator}, {"Backu", Right::Administrator},
        {"", Right::Administrator},
    };
    for (const auto& each : steering)
        EXPECT_STREQ(rightName(ysdk::steeringRight(each.operation)), rightName(each.right)) << each.operation;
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

// Holds every call between its start and its first write while it lives:
// `between` runs there once, as another process would act at that moment.
class HeldBeforeWrite {
public:
    explicit HeldBeforeWrite(std::function<void()> between) : between_(std::move(between)) {
        ysdk::setWriteBeginObserver([this] {
            if (held_) return;
            held_ = true;
            between_();
        });
    }
    ~HeldBeforeWrite() { ysdk::setWriteBeginObserver({}); }
    HeldBeforeWrite(const HeldBeforeWrite&) = delete;
    HeldBeforeWrite& operator=(const HeldBeforeWrite&) = delete;
    bool held() const { return held_; }

private:
    std::function<void()> between_;
    bool held_ = false;
};

// A call that writes checks its session and its right again inside its write:
// a session ended (revoked, expired, its login disabled, or ended by an
// administrator's password reset) or the right taken away while the call worked stops the write, and
// nothing changes; the call answers the code it would have answered at its start.
TEST_F(RightsTest, ASessionEndedOrARightTakenAwayWhileACallWorksStopsItsWrite) {
    addUser("bob", "Bob-old");
    const int bob = static_cast<int>(hubcellNumber("SELECT id FROM users WHERE name = 'bob'"));
    const auto newJob = [&](int category, const char* operation) {
        ysdk::jobs::NewJob job;
        job.category = category;
        job.operation = operation;
        return std::to_string(startJob(job));
    };
    const std::string backup = newJob(ysdk::jobs::kBackupJobs, "Backup");
    const std::string auxCopy = newJob(ysdk::jobs::kAdminJobs, "Aux Copy");

    const auto setPassword = [](int operation, int userId, const char* name, const char* secret) {
        return [=] {
            _YSetOrvantaUserParameters request;
            request.operation = operation;
            request.userId = userId;
            std::snprintf(request.loginName, sizeof request.loginName, "%s", name);
            std::snprintf(request.password, sizeof request.password, "%s", secret);
            return YSDKSetOrvantaUser(&request);
        };
    };
    const auto suspend = [](const std::string& job) {
        return [=] {
            _YJobControlParameters request;
            request.operation = 0x21;
            request.jobId = std::stoll(job);
            return YSDKJobControl(&request);
        };
    };
    const std::string bobsSessions = "UPDATE sessions SET expires_at = 1 WHERE user_id = " + std::to_string(bob) + ";";
    const std::function<void()> revoke = [&] { ASSERT_TRUE(ysdk::admin::revokeSessions(kHost, "bob").ok()); };
    const std::function<void()> expire = [&] { changeHubcell(bobsSessions); };
    const std::function<void()> adminReset = [&] {
        const ytest::ProcessRun reset = ytest::runTool("ymodify", {"orvantapassword", "-u", "bob", "-p", "Admin-set"});
        ASSERT_EQ(reset.status, 0) << reset.err;
    };
    const std::function<void()> rightTaken = [&] { changeHubcell("UPDATE users SET admin = 0 WHERE name = 'tester';"); };
    const std::function<void()> loginDisabled = [&] {
        changeHubcell("UPDATE users SET login_enabled = 0 WHERE name = 'bob';");
    };
    const std::function<void()> nothing = [] {};
    const std::string bobsHash = "SELECT password_hash FROM users WHERE name = 'bob'";
    struct Case {
        const char* what;
        std::string user;
        std::function<YSDKResult()> call;
        std::function<void()> between;
        YSDKResult answer;
        std::string state;
    } cases[] = {
        {"bob's own password, his session revoked", "bob", setPassword(3, bob, "bob", "Bob-own"), revoke,
         kCode<"NotSignedIn">, bobsHash},
        {"bob's own password, his session expired", "bob", setPassword(3, bob, "bob", "Bob-own"), expire,
         kCode<"NotSignedIn">, bobsHash},
        {"bob's own password, reset by an administrator", "bob", setPassword(3, bob, "bob", "Bob-own"), adminReset,
         kCode<"NotSignedIn">, bobsHash},
        {"bob suspends his backup, his session revoked", "bob", suspend(backup), revoke, kCode<"NotSignedIn">,
         "SELECT state FROM jobs WHERE id = " + backup},
        {"bob's own password, his login disabled", "bob", setPassword(3, bob, "bob", "Bob-own"), loginDisabled,
         kCode<"NotSignedIn">, bobsHash},
        {"bob suspends his backup, his login disabled", "bob", suspend(backup), loginDisabled, kCode<"NotSignedIn">,
         "SELECT state FROM jobs WHERE id = " + backup},
        {"a new user, the right taken away", kUser, setPassword(1, 0, "carol", "Carol-1"), rightTaken,
         kCode<"NotAdministrator">, "SELECT COUNT(*) FROM users WHERE name = 'carol'"},
        {"an aux copy suspended, the right taken away", kUser, suspend(auxCopy), rightTaken,
         kCode<"NotAdministrator">, "SELECT state FROM jobs WHERE id = " + auxCopy},
        {"nothing in between: bob's own password", "bob", setPassword(3, bob, "bob", "Bob-own"), nothing, 0,
         bobsHash},
        {"nothing in between: bob suspends his backup", "bob", suspend(backup), nothing, 0,
         "SELECT state FROM jobs WHERE id = " + backup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changeHubcell("UPDATE users SET admin = 1 WHERE name = 'tester'; UPDATE users SET login_enabled = 1;");
        openSessionOf(c.user);
        const std::string before = hubcellText(c.state);
        std::string between;
        YSDKResult answer = 0;
        {
            const HeldBeforeWrite held([&] {
                c.between();
                between = hubcellText(c.state);
            });
            answer = c.call();
            EXPECT_TRUE(held.held()) << "the call reached its write";
        }
        EXPECT_EQ(answer, c.answer);
        if (c.answer != 0) {
            EXPECT_EQ(hubcellText(c.state), between) << "nothing written";
        } else {
            EXPECT_NE(hubcellText(c.state), before);
        }
    }
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
    ysdk::UserRecord record;
    EXPECT_EQ(ysdk::checkPassword(*store, "bob", "Bob-own", &record), 0) << "the last case's change";
}

// However a session ends (revoked, expired, its user's login disabled, its
// user deleted, with or without the session rows), it ends at once on every
// road, for every call of the rights table that its user may make: a call
// already started makes no write, a call starting now is refused, and the
// token opens no session; each answers "Not signed in".
TEST_F(RightsTest, EveryEndOfASessionHoldsAtOnceOnEveryRoadOfEveryCall) {
    const struct End {
        const char* what;
        std::function<void(const std::string& user)> make;
    } ends[] = {
        {"revoked", [&](const std::string& user) { ASSERT_TRUE(ysdk::admin::revokeSessions(kHost, user).ok()); }},
        {"expired",
         [&](const std::string& user) {
             changeHubcell("UPDATE sessions SET expires_at = 1 WHERE user_id = (SELECT id FROM users WHERE name = '" +
                           user + "');");
         }},
        {"login disabled",
         [&](const std::string& user) {
             changeHubcell("UPDATE users SET login_enabled = 0 WHERE name = '" + user + "';");
         }},
        {"user deleted", [&](const std::string& user) { changeHubcell("DELETE FROM users WHERE name = '" + user + "';"); }},
        {"user deleted, the session rows kept",
         [&](const std::string& user) { changeHubcellUnchecked("DELETE FROM users WHERE name = '" + user + "'"); }},
    };
    leaveInvariantUnchecked("foreign_keys_hold",
                            "a user is deleted with the schema's references unchecked, "
                            "leaving the sessions of a user that is gone");
    int made = 0;
    for (const End& end : ends) {
        for (const bool administrator : {true, false}) {
            const std::string user = "user" + std::to_string(++made);
            SCOPED_TRACE(std::string(end.what) + (administrator ? ", an administrator" : ", a user without the right"));
            addUser(user, "pw-" + user);
            if (administrator) changeHubcell("UPDATE users SET admin = 1 WHERE name = '" + user + "';");
            const int64_t id = hubcellNumber("SELECT id FROM users WHERE name = '" + user + "'");
            YSDKDeInitialize();
            _YInitializeParameters request;
            ASSERT_TRUE(ysdk::admin::openSession(kHost, user, 3600, &request.token).ok());
            ASSERT_EQ(YSDKInitialize(&request), 0);

            // Every call the user may make, started before the end; calls nest,
            // the last one started checking the writes until it ends.
            std::vector<std::pair<const ysdk::CallRight*, std::unique_ptr<ysdk::Call>>> started;
            for (const ysdk::CallRight& row : ysdk::callRights()) {
                if (row.right == Right::Anyone || (row.right == Right::Administrator && !administrator)) continue;
                const std::string name(row.call);
                auto each = std::make_unique<ysdk::Call>(name.c_str(), ysdk::Fields{}, ysdk::Asking{row.asking, id});
                ASSERT_EQ(each->code(), 0) << row.call << " " << row.asking;
                started.emplace_back(&row, std::move(each));
            }
            ASSERT_GT(started.size(), 10u);
            end.make(user);
            for (const auto& each : started) {
                const ysdk::CallRight* row = each.first;
                const std::string name(row->call);
                EXPECT_EQ(ysdk::Call(name.c_str(), {}, {row->asking, id}).code(), kCode<"NotSignedIn">)
                    << row->call << " " << row->asking << ": a call starting now";
            }
            while (!started.empty()) {
                {
                    ysdk::WriteTransaction write(started.back().second->store());
                    EXPECT_FALSE(write.begun()) << started.back().first->call << ": a call already started";
                    EXPECT_EQ(write.failure(), kCode<"NotSignedIn">) << started.back().first->call;
                }
                started.pop_back();
            }
            YSDKDeInitialize();
            EXPECT_EQ(YSDKInitialize(&request), kCode<"NotSignedIn">) << "the token";
            YSDKDeInitialize();
        }
    }
}

}  // namespace rights_test
