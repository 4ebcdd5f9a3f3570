#include <set>
#include <string>
#include <vector>

#include "services/AppTypes.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace modify_schedule_policy_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: schedulepolicy [-hs hubserver] -o add|remove -scp schedulepolicy -c client [-a Datapod] [-i instance] "
    "[-b backupset] [-s subclient] [-cg clientgroup] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kAssociated = "Associated the entity with the Schedule policy successfully.\n";
const std::string kDissociated = "Dissociated the entity with the Schedule policy successfully.\n";

// The fields of the association request, in the order the cases give them.
const std::vector<std::string> kRequestFields{"schedulePolicy.id", "operation",    "client.id",
                                              "appType",           "instance.id",  "backupSet.id",
                                              "subclient.id",      "policyText",   "clientGroup.id"};

class ModifySchedulePolicyTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(ytest::readFile(ytest::fixturePath("clientadmin.sql")));
        traceCalls();
    }
    // The names of the policies `ylist schedulepolicy <args>` lists.
    std::set<std::string> listed(const std::string& args) {
        ytest::CommandRun run = ytest::runCommand(yclListSchedulePolicies, args);
        EXPECT_EQ(run.code, 0) << args << run.err;
        std::set<std::string> names;
        size_t start = 0;
        for (int line = 0; start < run.out.size(); ++line) {
            const size_t end = run.out.find('\n', start);
            const std::string text = run.out.substr(start, end - start);
            // Past the header and its underline; a name holds no two blanks in a row.
            if (line >= 2) names.insert(text.substr(0, text.find("  ")));
            start = end == std::string::npos ? run.out.size() : end + 1;
        }
        return names;
    }
};

const std::vector<std::string> kClientCalls{"YSDKInitialize", "YSDKGetSchedulePolicies", "YSDKGetClients",
                                            "YSDKSetSchedulePolicy", "YSDKDeInitialize"};
const std::vector<std::string> kGroupCalls{"YSDKInitialize", "YSDKGetSchedulePolicies", "YSDKGetClientGroups",
                                           "YSDKSetSchedulePolicy", "YSDKDeInitialize"};
const std::vector<std::string> kSubclientCalls{
    "YSDKInitialize",    "YSDKGetSchedulePolicies", "YSDKGetClients",        "YSDKGetApplicationTypes",
    "YSDKGetInstances",  "YSDKGetBackupSets",       "YSDKGetSubclients",     "YSDKSetSchedulePolicy",
    "YSDKDeInitialize"};

// Hubcell: clients linux01 1, winsrv01 2, mixed13 3, oldhost 5, OLDHOST 6;
// groups Linux Servers 1, Empty Group 3, LINUX SERVERS 4; linux01's
// Y_LINUX_FS (29) instance 1 with backup sets defaultBackupSet 1, Archive 2,
// archive 3, and in set 1 the subclients home 2, etc 3 and HOME 100; its
// Y_ORACLE (22) instances ORCL 2 and orcltest 3. Policies: Daily Incremental
// 1 (generic, targets linux01 and winsrv01), Nightly Generic 5, NIGHTLY
// GENERIC 6, nightly generic 7, Flagged Generic 8 (generic, no targets).
TEST_F(ModifySchedulePolicyTest, AssociatesAndDissociatesTheEntityNamed) {
    struct Case {
        const char* what;
        std::string options;  // after -o <operation>
        std::vector<std::string> sent;  // kRequestFields but the operation
        std::vector<std::string> calls;
        std::string listArgs;  // the ylist schedulepolicy that shows the association; none when empty
        std::string policy;    // the policy it lists
    } cases[] = {
        {"a client", " -scp Daily Incremental -c mixed13", {"1", "3", "0", "0", "0", "0", "", "0"}, kClientCalls,
         " -c mixed13", "Daily Incremental"},
        {"option words in another case", " -SCP Flagged Generic -C mixed13",
         {"8", "3", "0", "0", "0", "0", "<policy id=\"8\"/>", "0"}, kClientCalls, " -c mixed13", "Flagged Generic"},
        {"the policy of exactly the typed name", " -scp NIGHTLY GENERIC -c mixed13",
         {"6", "3", "0", "0", "0", "0", "nightly-6", "0"}, kClientCalls, " -c mixed13", "NIGHTLY GENERIC"},
        // The listing takes the last client of the name in any case, OLDHOST: only the request shows it.
        {"the client of exactly the typed name", " -scp Nightly Generic -c oldhost",
         {"5", "5", "0", "0", "0", "0", "nightly-5", "0"}, kClientCalls, "", ""},
        {"a client group wins over a client", " -scp Daily Incremental -c winsrv01 -cg Empty Group",
         {"1", "0", "0", "0", "0", "0", "", "3"}, kGroupCalls, " -cg Empty Group", "Daily Incremental"},
        {"a client group keeps the agent type", " -scp Flagged Generic -cg Linux Servers -a Y_LINUX_FS",
         {"8", "0", "29", "0", "0", "0", "<policy id=\"8\"/>", "1"}, kGroupCalls, " -cg Linux Servers",
         "Flagged Generic"},
        {"the group of exactly the typed name", " -scp Nightly Generic -cg LINUX SERVERS",
         {"5", "0", "0", "0", "0", "0", "nightly-5", "4"}, kGroupCalls, " -c OLDHOST", "Nightly Generic"},
        {"an agent type", " -scp Nightly Generic -c mixed13 -a Y_FS",
         {"5", "3", "1", "0", "0", "0", "nightly-5", "0"},
         {"YSDKInitialize", "YSDKGetSchedulePolicies", "YSDKGetClients", "YSDKGetApplicationTypes",
          "YSDKSetSchedulePolicy", "YSDKDeInitialize"},
         " -c mixed13 -a Y_FS", "Nightly Generic"},
        {"an Oracle instance", " -scp Nightly Generic -c linux01 -a Y_ORACLE -i ORCLTEST",
         {"5", "1", "22", "3", "0", "0", "nightly-5", "0"},
         {"YSDKInitialize", "YSDKGetSchedulePolicies", "YSDKGetClients", "YSDKGetApplicationTypes",
          "YSDKGetInstances", "YSDKSetSchedulePolicy", "YSDKDeInitialize"},
         " -c linux01 -a Y_ORACLE -i orcltest", "Nightly Generic"},
        {"the backup set of exactly the typed name", " -scp Nightly Generic -c linux01 -a Y_LINUX_FS -b Archive",
         {"5", "1", "29", "1", "2", "0", "nightly-5", "0"},
         {"YSDKInitialize", "YSDKGetSchedulePolicies", "YSDKGetClients", "YSDKGetApplicationTypes",
          "YSDKGetInstances", "YSDKGetBackupSets", "YSDKSetSchedulePolicy", "YSDKDeInitialize"},
         " -c linux01 -a Y_LINUX_FS", "Nightly Generic"},
        {"the subclient of exactly the typed name",
         " -scp Nightly Generic -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home",
         {"5", "1", "29", "1", "1", "2", "nightly-5", "0"}, kSubclientCalls,
         " -c linux01 -a Y_LINUX_FS -b defaultBackupSet", "Nightly Generic"},
        // Without -a the client has neither instances nor backup sets to name: the first of each is taken.
        {"a backup set without -a and -i", " -scp Nightly Generic -c linux01 -b archive",
         {"5", "1", "0", "1", "3", "0", "nightly-5", "0"},
         {"YSDKInitialize", "YSDKGetSchedulePolicies", "YSDKGetClients", "YSDKGetInstances", "YSDKGetBackupSets",
          "YSDKSetSchedulePolicy", "YSDKDeInitialize"},
         " -c linux01", "Nightly Generic"},
        {"a subclient without -a and -b", " -scp Nightly Generic -c linux01 -s etc",
         {"5", "1", "0", "1", "1", "3", "nightly-5", "0"},
         {"YSDKInitialize", "YSDKGetSchedulePolicies", "YSDKGetClients", "YSDKGetInstances", "YSDKGetBackupSets",
          "YSDKGetSubclients", "YSDKSetSchedulePolicy", "YSDKDeInitialize"},
         " -c linux01", "Nightly Generic"},
    };
    for (const Case& c : cases) {
        if (!c.listArgs.empty()) {
            EXPECT_EQ(listed(c.listArgs).count(c.policy), 0u) << c.what << ": not associated before";
        }
        for (const char* operation : {"add", "remove"}) {
            const bool add = std::string(operation) == "add";
            const std::string what = std::string(c.what) + ", " + operation;
            std::vector<std::string> sent = c.sent;
            sent.insert(sent.begin() + 1, add ? "1" : "0");
            clearJournal();
            ytest::CommandRun run =
                ytest::runCommand(yclModifySchedulePolicy, std::string(" -o ") + operation + c.options);
            EXPECT_EQ(run.code, 0) << what << run.err;
            EXPECT_EQ(run.out, add ? kAssociated : kDissociated) << what;
            EXPECT_EQ(run.err, "") << what;
            EXPECT_EQ(calls(), c.calls) << what;
            expectSent("YSDKSetSchedulePolicy", kRequestFields, sent, what);
            if (!c.listArgs.empty()) {
                EXPECT_EQ(listed(c.listArgs).count(c.policy), add ? 1u : 0u) << what;
            }
        }
    }
}

TEST_F(ModifySchedulePolicyTest, Refusals) {
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string tooLong(1024, 'c');
    const std::string longest(1023, 'c');
    const std::string helpPage = ytest::SessionHelpPage(
        "Associates/Dissociates an entity with a Schedule policy", kUsage,
        {{"o", "Operation to be performed on the clientgroup"},
         {"scp", "Schedule Policy name"},
         {"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"},
         {"i", "Instance name"},
         {"b", "Backupset name"},
         {"s", "Subclient name"},
         {"cg", "ClientGroup name"}});
    const std::string daily = " -o add -scp Daily Incremental";
    auto ambiguous = [](const std::string& kind, const std::string& name) {
        return "schedulepolicy: Error 0x303: " + kind + " name " + name +
               " is ambiguous: none has exactly this name and several differ from it only in case\n";
    };
    struct Case : ytest::RunCase {
        bool beforeSession;
    } cases[] = {
        {{"no policy", " -o add -c mixed13", 1,
          {Error("schedulepolicy: Error 0x302: Schedule policy name not specified\n"), Text(usage)}}, true},
        {{"no operation", " -scp Daily Incremental -c mixed13", 1,
          {Error("schedulepolicy: Error 0x302: Operation not specified\n"), Text(usage)}}, true},
        {{"neither client nor group", daily + " -a Y_FS", 1,
          {Error("schedulepolicy: Error 0x302: Client name/Clientgroup Name not specified\n"), Text(usage)}}, true},
        {{"Add with a capital", " -o Add -scp Daily Incremental -c mixed13", 1,
          {Error("schedulepolicy: Error 0x303: Invalid operation Add\n"), Text(usage)}}, true},
        {{"an operation with a suffix", " -o removed -scp Daily Incremental -c mixed13", 1,
          {Error("schedulepolicy: Error 0x303: Invalid operation removed\n"), Text(usage)}}, true},
        {{"an unknown agent type", daily + " -c mixed13 -a Y_fs", 1,
          {Error("schedulepolicy: Error 0x303: Unsupported Datapod Type Y_fs\n")}}, true},
        {{"Oracle with a backup set", daily + " -c linux01 -a Y_ORACLE -b default", 1,
          {Error("schedulepolicy: Error 0x303: Backupset is not supported on this application \n")}}, true},
        {{"Oracle RAC with a backup set", daily + " -cg Empty Group -a Y_ORACLE_RAC -b x", 1,
          {Error("schedulepolicy: Error 0x303: Backupset is not supported on this application \n")}}, true},
        {{"Informix with a backup set", daily + " -c linux01 -a Y_INFORMIX -b x", 1,
          {Error("schedulepolicy: Error 0x303: Backupset is not supported on this application \n")}}, true},
        {{"a client name that does not fit", daily + " -c " + tooLong, 1,
          {Error("schedulepolicy: Error 0x305: Client name cannot be more than 1023 characters\n")}}, true},
        {{"an instance name that does not fit", daily + " -c linux01 -i " + tooLong, 1,
          {Error("schedulepolicy: Error 0x305: Instance name cannot be more than 1023 characters\n")}}, true},
        {{"a client name that just fits is looked up", daily + " -c " + longest, 2,
          {Error("schedulepolicy: Error 0x303: Invalid Client name " + longest + "\n")}}, false},
        {{"a policy name with a suffix missing", " -o add -scp Daily Incrementa -c mixed13", 2,
          {Error("schedulepolicy: Error 0x303: Invalid Schedule policy name Daily Incrementa\n")}}, false},
        {{"a policy that is not generic", " -o add -scp weekly full -c mixed13", 1,
          {Error("schedulepolicy: Error 0x303: This command supports association/de-association of entities with "
                 "generic schedule policies only\n")}}, false},
        {{"a group name with a prefix", daily + " -cg AEmpty Group", 1,
          {Error("schedulepolicy: Error 0x303: Invalid ClientGroup name AEmpty Group\n")}}, false},
        {{"a client name with a suffix missing", daily + " -c mixed1", 2,
          {Error("schedulepolicy: Error 0x303: Invalid Client name mixed1\n")}}, false},
        {{"an agent type the client lacks", daily + " -c winsrv01 -a Y_ORACLE", 2,
          {Error("schedulepolicy: Error 0x303: Datapod Y_ORACLE is not installed on the client\n")}}, false},
        {{"an instance name with a suffix missing", daily + " -c linux01 -a Y_ORACLE -i orcltes", 2,
          {Error("schedulepolicy: Error 0x303: Invalid Instance name orcltes\n")}}, false},
        {{"a backup set name with a suffix missing", daily + " -c linux01 -a Y_LINUX_FS -b Archiv", 2,
          {Error("schedulepolicy: Error 0x303: Invalid BackupSet name Archiv\n")}}, false},
        // The agent has backup sets: none is guessed.
        {{"a subclient without a backup set", daily + " -c linux01 -a Y_LINUX_FS -s home", 2,
          {Error("schedulepolicy: Error 0x303: Invalid BackupSet name \n")}}, false},
        {{"a subclient name with a suffix missing", daily + " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s hom",
          2, {Error("schedulepolicy: Error 0x303: Invalid SubClient name hom\n")}}, false},
        // Without a record of exactly the typed name, several in other cases leave
        // unsaid which was meant, at every level.
        {{"a policy name three policies have in other cases", " -o add -scp nightly GENERIC -c mixed13", 2,
          {Error(ambiguous("Schedule policy", "nightly GENERIC"))}}, false},
        {{"a client name two clients have in other cases", daily + " -c OldHost", 2,
          {Error(ambiguous("Client", "OldHost"))}}, false},
        {{"a group name two groups have in other cases", daily + " -cg linux servers", 2,
          {Error(ambiguous("ClientGroup", "linux servers"))}}, false},
        {{"a backup set name two backup sets have in other cases", daily + " -c linux01 -a Y_LINUX_FS -b ARCHIVE", 2,
          {Error(ambiguous("BackupSet", "ARCHIVE"))}}, false},
        {{"a subclient name two subclients have in other cases",
          daily + " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s Home", 2,
          {Error(ambiguous("SubClient", "Home"))}}, false},
        {{"an association held already", daily + " -c LINUX01", 2,
          {Error("schedulepolicy: Error 0x40000073: The entity is already associated with the schedule policy.\n")}},
         false},
        {{"no association to remove", " -o remove -scp Daily Incremental -c mixed13", 2,
          {Error("schedulepolicy: Error 0x40000074: The entity is not associated with the schedule policy.\n")}},
         false},
        {{"help", " -h", 0, {Text(helpPage)}}, true},
    };
    expectRuns(yclModifySchedulePolicy, cases, [&](const Case& c) {
        if (c.beforeSession)
            EXPECT_TRUE(calls().empty()) << c.what;
        else
            EXPECT_EQ(calls().back(), "YSDKDeInitialize") << c.what;
    });
    // Nothing was changed: linux01 and winsrv01 hold the daily policy, mixed13 does not.
    EXPECT_EQ(listed(" -c mixed13"), (std::set<std::string>{"Weekly Full"}));
    EXPECT_EQ(listed(" -c winsrv01"), (std::set<std::string>{"Daily Incremental"}));
}

TEST_F(ModifySchedulePolicyTest, HubserveFailuresChangeNothing) {
    const std::string args = " -o add -scp Nightly Generic -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home";
    for (const std::string& call : kSubclientCalls) {
        if (call == "YSDKDeInitialize") continue;
        failCall(call, 0x202);
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclModifySchedulePolicy, args);
        EXPECT_EQ(run.code, 2) << call;
        EXPECT_EQ(run.err, "schedulepolicy: Error 0x202: The Hubserve cannot be reached\n") << call;
        EXPECT_EQ(run.out, "") << call;
        clearFaults();
        EXPECT_EQ(listed(" -c linux01").count("Nightly Generic"), 0u) << call;
    }
    // A failing close comes after the change and its message, as a warning, and the code stays 0.
    failCall("YSDKDeInitialize", 0x202);
    ytest::CommandRun run = ytest::runCommand(yclModifySchedulePolicy, args);
    clearFaults();
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, kAssociated);
    EXPECT_EQ(run.err, ytest::CloseFailedWarning("schedulepolicy", ytest::kUnreachable));
    EXPECT_EQ(listed(" -c linux01").count("Nightly Generic"), 1u);
}

TEST(BackupSetVisibilityTest, HiddenForOracleAndInformixTypesOnly) {
    const struct {
        int appType;
        bool visible;
    } cases[] = {{2, false},  {3, false}, {22, false}, {23, false}, {80, false}, {0, true},  {1, true},
                 {4, true},   {21, true}, {24, true},  {29, true},  {79, true},  {81, true}, {-1, true}};
    for (const auto& c : cases) EXPECT_EQ(isBackupSetVisibleToUser(c.appType), c.visible) << c.appType;
}

}  // namespace modify_schedule_policy_test
