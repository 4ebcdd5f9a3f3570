#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace info_backup_sets_test {

using ytest::Error;
using ytest::Properties;
using ytest::Text;

class InfoBackupSetsTest : public ytest::CommandTest {};

const std::string kUsage = "Usage: backupset [-hs hubserver] -c client -a Datapod -i instance -b backupset [-desc] "
                           "[-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize",   "YSDKGetClients",    "YSDKGetApplicationTypes",
                                      "YSDKGetInstances", "YSDKGetBackupSets", "YSDKDeInitialize"};

TEST_F(InfoBackupSetsTest, ShowsThePropertiesOfTheBackupSetOfThatName) {
    traceCalls();
    const std::string helpPage = ytest::SessionHelpPage(
        "Displays information about a backupset", kUsage,
        {{"c", "Client computer name"}, {"a", "Datapod type installed on client computer"}, {"i", "Instance name"},
         {"b", "Backupset name"}, {"desc", "Description"}});
    const std::string seventy = "Default backup set of mixed13, holding the whole root file system tree";
    const std::string seventyOne = "Logs of the mixed13 services, rotated daily and kept for ninety days ok";
    const ytest::RunCase cases[] = {
        {"a description of 70 characters is shown whole", " -c mixed13 -a Y_LINUX_FS -b defaultBackupSet", 0,
         {Text(Properties({{"Name", "defaultBackupSet"}, {"Default", "Yes"}, {"Ondemand", "No"},
                           {"Description", seventy}}))}},
        {"one of 71 loses its last character", " -b Seventy One -c mixed13 -a Y_LINUX_FS", 0,
         {Text(Properties({{"Name", "Seventy One"}, {"Default", "No"}, {"Ondemand", "Yes"},
                           {"Description", seventyOne.substr(0, 70)}}))}},
        {"-desc shows the whole description alone", " -c mixed13 -a Y_LINUX_FS -b long -DESC", 0,
         {Text(Properties({{"Description", ytest::kLongDescription}}))}},
        {"without -desc the long description is cut", " -c mixed13 -a Y_LINUX_FS -b long", 0,
         {Text(Properties({{"Name", "Long"}, {"Default", "No"}, {"Ondemand", "No"},
                           {"Description", ytest::kLongDescription.substr(0, 70)}}))}},
        // Archive and archive both match: the one spelled as typed is shown,
        // else the later listed.
        {"the earlier backup set of that name, spelled as typed", " -c linux01 -a Y_LINUX_FS -b Archive", 0,
         {Text(Properties(
             {{"Name", "Archive"}, {"Default", "No"}, {"Ondemand", "Yes"},
              {"Description", "Yearly archive of the project shares, kept for seven years on the offs"}}))}},
        {"of that name, none spelled as typed: the later", " -c linux01 -a Y_LINUX_FS -b ARCHIVE", 0,
         {Text(Properties(
             {{"Name", "archive"}, {"Default", "No"}, {"Ondemand", "No"}, {"Description", "Second archive set"}}))}},
        {"no such backup set", " -c linux01 -a Y_LINUX_FS -b nothing", 2,
         {Error("backupset: Error 0x303: Invalid Backupset name nothing\n")}},
        {"no such instance", " -c linux01 -a Y_ORACLE -i nothing -b default", 2,
         {Error("backupset: Error 0x303: Invalid Instance name nothing\n")}},
        {"no -b", " -c linux01 -a Y_LINUX_FS", 1,
         {Error("backupset: Error 0x302: Backupset not specified\n"), Text(kUsage + ytest::kUsageHint)}},
        {"an unknown agent type is refused before the missing -b", " -c linux01 -a Y_NONE", 1,
         {Error("backupset: Error 0x303: Unsupported Datapod Type Y_NONE\n")}},
        {"-s is not an option here", " -c linux01 -a Y_LINUX_FS -b Archive -s home", 1,
         {Error("backupset: Error 0x301: Unsupported option -s\n"), Text(kUsage + ytest::kUsageHint)}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclInfoBackupSets, cases, [&](const ytest::RunCase& c) {
        expectCallsOfASuccess(yclInfoBackupSets, c, kCalls);
        expectNoCallOnUsageError(c);
    });
    clearJournal();
    ytest::runCommand(yclInfoBackupSets, " -c LINUX01 -a Y_LINUX_FS -b Archive");
    EXPECT_EQ(firstCall("YSDKGetClients").field("group"), "") << "the client list is asked for without a name";
}

TEST_F(InfoBackupSetsTest, TheLogShowsTheInputAndASuccessOnlyAfterPrinting) {
    setSetting("Log", "level", "10");
    const std::string log = instance + "/Log/ycommand.log";
    ytest::runCommand(yclInfoBackupSets, " -c mixed13 -a Y_LINUX_FS -b nothing");
    EXPECT_EQ(ytest::readFile(log).find("Request successful."), std::string::npos);
    ytest::runCommand(yclInfoBackupSets, " -c mixed13 -a Y_LINUX_FS -b Long");
    const std::string written = ytest::readFile(log);
    // Each call is one line of the log, its own line ends written escaped.
    for (const char* line : {"Command Line Input:\\nClient Name:[mixed13]\\nDatapod:[Y_LINUX_FS]\\nInstance Name:[]\\n"
                             "BackupSet Name:[Long]\n",
                             "Datapod:[Y_LINUX_FS] does not support Instances\n", "Request successful.\n"}) {
        EXPECT_NE(written.find(line), std::string::npos) << line;
    }
}

TEST_F(InfoBackupSetsTest, AFailingCallPrintsOnlyItsError) {
    traceCalls();
    expectFailuresPrintNothing(yclInfoBackupSets, "backupset", " -c linux01 -a Y_LINUX_FS -b Archive", kCalls);
}

}  // namespace info_backup_sets_test
