#include <algorithm>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_schedule_policies_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ListSchedulePoliciesTest : public ytest::CommandTest {};

const std::string kUsage = "Usage: schedulepolicy [-hs hubserver] [-c client] [-a Datapod] [-i instance] "
                           "[-b backupset] [-s subclient] [-cg clientgroup] [-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kEveryLevel{"YSDKInitialize",    "YSDKGetClients",    "YSDKGetApplicationTypes",
                                           "YSDKGetInstances",  "YSDKGetBackupSets", "YSDKGetSubclients",
                                           "YSDKGetSchedulePolicies", "YSDKDeInitialize"};
const std::vector<std::string> kGroup{"YSDKInitialize", "YSDKGetClientGroups", "YSDKGetSchedulePolicies",
                                      "YSDKDeInitialize"};

struct Policy {
    std::string name, agentType, status;
};

// The printed table: the header, its underline and one line per policy, each
// column as wide as its longest text plus 4.
std::string Table(const std::vector<Policy>& policies) {
    size_t name = 15, type = 10, status = 16;
    for (const Policy& p : policies) {
        name = std::max(name, p.name.size());
        type = std::max(type, p.agentType.size());
        status = std::max(status, p.status.size());
    }
    name += 4;
    type += 4;
    status += 4;
    std::string text = Line({{"Schedule Policy", name}, {"Agent Type", type}, {"Enabled/Disabled", status}}) +
                       Line({{std::string(15, '-'), name}, {std::string(10, '-'), type},
                             {std::string(16, '-'), status}});
    for (const Policy& p : policies) text += Line({{p.name, name}, {p.agentType, type}, {p.status, status}});
    return text;
}

const Policy kDaily{"Daily Incremental", "All Agent Types", "Enabled"};
const Policy kWeekly{"Weekly Full", "Y_LINUX_FS", "Enabled"};
const Policy kOracle{"Oracle Logs", "Y_ORACLE", "Disabled"};
const Policy kUnused{"Unused Policy", "All Agent Types", "Enabled"};

// The ids and names of the schedule policy request, level by level.
std::vector<std::string> SentLevels(const ysdk::admin::JournalEntry& request) {
    std::vector<std::string> fields;
    for (const char* level : {"client", "appType", "instance", "backupSet", "subclient", "clientGroup"})
        fields.push_back(request.field(std::string(level) + ".id") + " " + request.field(std::string(level) + ".name"));
    return fields;
}

TEST_F(ListSchedulePoliciesTest, ListsThePoliciesOfTheLevelsNamed) {
    traceCalls();
    const std::string helpPage = ytest::SessionHelpPage(
        "Lists Schedule policies", kUsage,
        {{"c", "Client computer name"}, {"a", "Datapod type installed on client computer"}, {"i", "Instance name"},
         {"b", "Backupset name"}, {"s", "Subclient name"}, {"cg", "ClientGroup name"}});
    const std::string none = "0 ";
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // the request's levels; none when empty
    } cases[] = {
        {"every policy", "", 0, {Text(Table({kDaily, kWeekly, kOracle, kUnused}))},
         {none, none, none, none, none, none}},
        {"an instance", " -c LINUX01 -a Y_ORACLE -i orcl", 0, {Text(Table({kDaily, kOracle}))},
         {"1 LINUX01", "22 Y_ORACLE", "2 orcl", none, none, none}},
        {"an agent type alone", " -a Y_ORACLE", 0, {Text(Table({kDaily, kOracle}))},
         {none, "22 Y_ORACLE", none, none, none, none}},
        // Archive and archive both match: the one spelled as typed, else the
        // later backup set; no instances: the first instance.
        {"a backup set", " -c linux01 -a Y_LINUX_FS -b ARCHIVE", 0, {Text(Table({kDaily, kWeekly}))},
         {"1 linux01", "29 Y_LINUX_FS", "1 ", "3 ARCHIVE", none, none}},
        {"a backup set spelled as typed", " -c linux01 -a Y_LINUX_FS -b Archive", 0, {Text(Table({kDaily, kWeekly}))},
         {"1 linux01", "29 Y_LINUX_FS", "1 ", "2 Archive", none, none}},
        // Without -a neither instances nor backup sets are assumed: the first of each is taken.
        {"a subclient alone", " -s HOME", 0, {Text(Table({kDaily, kWeekly}))},
         {none, none, "1 ", "1 ", "2 HOME", none}},
        // The group of that name; the other levels are sent as typed, not resolved.
        {"a client group", " -cg Linux Servers -c nobody", 0, {Text(Table({kDaily, kWeekly, kOracle}))},
         {"0 nobody", none, none, none, none, "1 Linux Servers"}},
        // Of the twins Linux Servers and LINUX SERVERS, a name spelled as neither takes the last.
        {"a client group's twins, spelled as neither", " -cg linux servers -c nobody", 0, {},
         {"0 nobody", none, none, none, none, "4 linux servers"}},
        {"a client group without policies", " -cg Empty Group", 0, {}, {none, none, none, none, none, "3 Empty Group"}},
        {"no such client group", " -cg No Group", 1,
         {Error("schedulepolicy: Error 0x303: Invalid ClientGroup name No Group\n")}, {}},
        {"no such client", " -c nobody", 2, {Error("schedulepolicy: Error 0x303: Invalid Client name nobody\n")}, {}},
        {"agent type not installed", " -c winsrv01 -a Y_ORACLE", 2,
         {Error("schedulepolicy: Error 0x303: Datapod Y_ORACLE is not installed on the client\n")}, {}},
        // Oracle agents have instances: without -i no instance is taken, and that is refused here.
        {"a backup set without its instance", " -c linux01 -a Y_ORACLE -b default", 2,
         {Error("schedulepolicy: Error 0x303: Invalid Instance name \n")}, {}},
        {"no such backup set", " -c linux01 -a Y_LINUX_FS -b nothing", 2,
         {Error("schedulepolicy: Error 0x303: Invalid BackupSet name nothing\n")}, {}},
        // File-system agents have backup sets: without -b none is taken, and that is refused here.
        {"a subclient without its backup set", " -c linux01 -a Y_LINUX_FS -s home", 2,
         {Error("schedulepolicy: Error 0x303: Invalid BackupSet name \n")}, {}},
        {"no such subclient", " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s nothing", 2,
         {Error("schedulepolicy: Error 0x303: Invalid SubClient name nothing\n")}, {}},
        {"unknown agent type", " -a Y_FOO", 1, {Error("schedulepolicy: Error 0x303: Unsupported Datapod Type Y_FOO\n")},
         {}},
        {"a group name longer than its field", " -cg " + std::string(1024, 'g'), 1,
         {Error("schedulepolicy: Error 0x305: ClientGroup name cannot be more than 1023 characters\n")}, {}},
        {"-x is not an option", " -x", 1,
         {Error("schedulepolicy: Error 0x301: Unsupported option -x\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"help", " -h", 0, {Text(helpPage)}, {}},
    };
    expectRuns(yclListSchedulePolicies, cases, [&](const Case& c) {
        std::vector<ysdk::admin::JournalEntry> sent = journal("YSDKGetSchedulePolicies");
        ASSERT_EQ(sent.empty(), c.sent.empty()) << c.what;
        for (const auto& request : sent) EXPECT_EQ(SentLevels(request), c.sent) << c.what;
        // A client group is looked up before its name is refused.
        if (c.args != " -cg No Group") expectNoCallOnUsageError(c);
    });

    struct Sequence {
        std::string args;
        std::vector<std::string> calls;
    } sequences[] = {
        {"", {"YSDKInitialize", "YSDKGetSchedulePolicies", "YSDKDeInitialize"}},
        {" -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home", kEveryLevel},
        {" -cg Linux Servers -c linux01 -s home", kGroup},
        // A client group that is not found ends the command with 1, after the session was closed.
        {" -cg No Group", {"YSDKInitialize", "YSDKGetClientGroups", "YSDKDeInitialize"}},
    };
    for (const Sequence& s : sequences) {
        clearJournal();
        ytest::runCommand(yclListSchedulePolicies, s.args);
        EXPECT_EQ(calls(), s.calls) << s.args;
    }
    clearJournal();
    ytest::runCommand(yclListSchedulePolicies, " -c LINUX01");
    EXPECT_EQ(firstCall("YSDKGetClients").field("group"), "LINUX01") << "the client list is asked for by name";
}

TEST_F(ListSchedulePoliciesTest, NoPoliciesPrintNothing) {
    answerNullArray("YSDKGetSchedulePolicies");
    expectRun(yclListSchedulePolicies, "", 0, {});
}

TEST_F(ListSchedulePoliciesTest, AFailingCallPrintsOnlyItsError) {
    traceCalls();
    expectFailuresPrintNothing(yclListSchedulePolicies, "schedulepolicy",
                               " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home", kEveryLevel);
    expectFailuresPrintNothing(yclListSchedulePolicies, "schedulepolicy", " -cg Linux Servers", kGroup);
}

}  // namespace list_schedule_policies_test
