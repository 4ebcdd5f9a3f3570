#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_backup_sets_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ListBackupSetsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        ytest::CommandTest::SetUp();
        traceCalls();
    }
};

const std::string kUsage =
    "Usage: backupset [-hs hubserver] -c client -a Datapod -i instance [-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize",   "YSDKGetClients",    "YSDKGetApplicationTypes",
                                      "YSDKGetInstances", "YSDKGetBackupSets", "YSDKDeInitialize"};

TEST_F(ListBackupSetsTest, ListsTheBackupSetsOfTheChosenInstance) {
    const std::string helpPage = ytest::SessionHelpPage(
        "Lists down all the backup sets under the given client and Datapod", kUsage,
        {{"c", "Client computer name"}, {"a", "Datapod type installed on client computer"}, {"i", "Instance name"}});
    const std::string fileSystem =
        Line({{"defaultBackupSet", 20}}) + Line({{"Archive", 20}}) + Line({{"archive", 20}});
    struct Case : ytest::RunCase {
        std::vector<std::string> instance;  // id and name sent in the backup sets request; none when empty
    } cases[] = {
        // File-system agents have no instances: the first one is taken, its name is not sent.
        {"the first instance of an agent type without instances", " -c linux01 -a Y_LINUX_FS", 0,
         {Text(fileSystem)}, {"1", ""}},
        {"an instance named in another case", " -c LINUX01 -a Y_LINUX_FS -i defaultinstancename", 0,
         {Text(fileSystem)}, {"1", "defaultinstancename"}},
        // Oracle agents have instances: without -i none is chosen and whatever the Hubserve answers is listed.
        {"no instance chosen", " -c linux01 -a Y_ORACLE", 0, {Text(Line({{"default", 11}}))}, {"0", ""}},
        // ORA13 and ora13 both match: the one spelled as typed, else the later instance wins.
        {"of that name, none spelled as typed: the later instance", " -c mixed13 -a Y_ORACLE -i Ora13", 0,
         {Text(Line({{"default", 11}}) + Line({{"extra", 11}}))}, {"103", "Ora13"}},
        {"of that name, the earlier spelled as typed", " -c mixed13 -a Y_ORACLE -i ORA13", 0,
         {Text(Line({{"default", 11}}))}, {"102", "ORA13"}},
        {"no such instance", " -c linux01 -a Y_ORACLE -i nothing", 2,
         {Error("backupset: Error 0x303: Invalid Instance name nothing\n")}, {}},
        {"no such client", " -c nobody -a Y_ORACLE", 2,
         {Error("backupset: Error 0x303: Invalid Client name nobody\n")}, {}},
        {"-b is not an option here", " -c linux01 -a Y_LINUX_FS -b Archive", 1,
         {Error("backupset: Error 0x301: Unsupported option -b\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"an instance name longer than its field", " -c linux01 -a Y_ORACLE -i " + std::string(1024, 'i'), 1,
         {Error("backupset: Error 0x305: Instance name cannot be more than 1023 characters\n")}, {}},
        {"help", " -h", 0, {Text(helpPage)}, {}},
    };
    expectRuns(yclListBackupSets, cases, [&](const Case& c) {
        expectSent("YSDKGetBackupSets", {"instance.id", "instance.name"}, c.instance, c.what);
        expectNoCallOnUsageError(c);
    });
    // The client list is asked for with the client name as typed.
    clearJournal();
    ytest::runCommand(yclListBackupSets, " -c LINUX01 -a Y_LINUX_FS");
    EXPECT_EQ(calls(), kCalls);
    EXPECT_EQ(firstCall("YSDKGetClients").field("group"), "LINUX01");
}

TEST_F(ListBackupSetsTest, WithoutInstancesNoneIsChosen) {
    answerNullArray("YSDKGetInstances");
    expectRun(yclListBackupSets, " -c linux01 -a Y_LINUX_FS", 0,
              {Text(Line({{"defaultBackupSet", 20}}) + Line({{"Archive", 20}}) + Line({{"archive", 20}}))});
    EXPECT_EQ(firstCall("YSDKGetBackupSets").field("instance.id"), "0");
    answerNullArray("YSDKGetBackupSets");
    expectRun(yclListBackupSets, " -c linux01 -a Y_LINUX_FS", 0, {});
}

TEST_F(ListBackupSetsTest, AFailingCallPrintsOnlyItsError) {
    expectFailuresPrintNothing(yclListBackupSets, "backupset", " -c linux01 -a Y_LINUX_FS", kCalls);
}

}  // namespace list_backup_sets_test
