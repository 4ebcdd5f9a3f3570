#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_subclients_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ListSubclientsTest : public ytest::CommandTest {};

const std::string kUsage = "Usage: subclient [-hs hubserver] -c client -a Datapod -i instance -b backupset "
                           "[-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize",    "YSDKGetClients",    "YSDKGetApplicationTypes",
                                      "YSDKGetInstances",  "YSDKGetBackupSets", "YSDKGetSubclients",
                                      "YSDKDeInitialize"};

TEST_F(ListSubclientsTest, ListsTheSubclientsOfTheChosenBackupSet) {
    traceCalls();
    const std::string helpPage = ytest::SessionHelpPage(
        "Lists down all the subclients under the given instance or backup set", kUsage,
        {{"c", "Client computer name"}, {"a", "Datapod type installed on client computer"}, {"i", "Instance name"},
         {"b", "Backupset name"}});
    struct Case : ytest::RunCase {
        std::vector<std::string> backupSet;  // id and name sent in the subclients request; none when empty
    } cases[] = {
        // Oracle agents have no backup sets: the first is taken; their "(command line)" subclient is left out.
        {"an Oracle backup set without its command-line subclient", " -c linux01 -a Y_ORACLE -i ORCL", 0,
         {Text(Line({{"default", 15}}) + Line({{"archivelogs", 15}}))}, {"4", ""}},
        {"a file-system agent lists its command-line subclient", " -c mixed13 -a Y_LINUX_FS", 0,
         {Text(Line({{"default", 18}}) + Line({{"(command line)", 18}}) + Line({{"logs", 18}}) +
               Line({{"LOGS", 18}}))},
         {"0", ""}},
        // ORA13 and ora13, neither spelled as typed: the later instance, ora13.
        {"nothing but a command-line subclient", " -c mixed13 -a Y_ORACLE -i Ora13", 0, {}, {"104", ""}},
        {"the name in another case is listed", " -c mixed13 -a Y_ORACLE -i Ora13 -b EXTRA", 0,
         {Text(Line({{"(Command Line)", 18}}) + Line({{"nightly", 18}}))}, {"105", "EXTRA"}},
        // Archive and archive both match: the one spelled as typed wins, else the later backup set.
        {"of that name, none spelled as typed: the later backup set", " -c linux01 -a Y_LINUX_FS -b ARCHIVE", 0, {},
         {"3", "ARCHIVE"}},
        {"of that name, the earlier spelled as typed", " -c linux01 -a Y_LINUX_FS -b Archive", 0,
         {Text(Line({{"projects", 12}}))}, {"2", "Archive"}},
        {"no such backup set", " -c linux01 -a Y_LINUX_FS -b nothing", 2,
         {Error("subclient: Error 0x303: Invalid BackupSet name nothing\n")}, {}},
        {"the instance is checked first", " -c linux01 -a Y_LINUX_FS -i nothing -b nothing", 2,
         {Error("subclient: Error 0x303: Invalid Instance name nothing\n")}, {}},
        {"-s is not an option here", " -c linux01 -a Y_LINUX_FS -s home", 1,
         {Error("subclient: Error 0x301: Unsupported option -s\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"a backup set name longer than its field", " -c linux01 -a Y_LINUX_FS -b " + std::string(1024, 'b'), 1,
         {Error("subclient: Error 0x305: Backupset name cannot be more than 1023 characters\n")}, {}},
        {"help", " -h", 0, {Text(helpPage)}, {}},
    };
    expectRuns(yclListSubclients, cases, [&](const Case& c) {
        expectSent("YSDKGetSubclients", {"backupSet.id", "backupSet.name"}, c.backupSet, c.what);
        expectNoCallOnUsageError(c);
    });
    clearJournal();
    ytest::runCommand(yclListSubclients, " -c linux01 -a Y_ORACLE -i ORCL");
    EXPECT_EQ(calls(), kCalls);
}

TEST_F(ListSubclientsTest, NoSubclientsPrintNothing) {
    answerNullArray("YSDKGetSubclients");
    expectRun(yclListSubclients, " -c linux01 -a Y_LINUX_FS", 0, {});
}

TEST_F(ListSubclientsTest, AFailingCallPrintsOnlyItsError) {
    traceCalls();
    expectFailuresPrintNothing(yclListSubclients, "subclient", " -c linux01 -a Y_ORACLE -i ORCL", kCalls);
}

}  // namespace list_subclients_test
