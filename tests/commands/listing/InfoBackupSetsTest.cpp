#include <string>
#include <vector>

#include "commands/listing/ListingCommandTest.h"
#include "ycommand/Commands.h"

namespace {

using ytest::Error;
using ytest::HelpLine;
using ytest::Text;

class InfoBackupSetsTest : public ytest::ListingCommandTest {};

const std::string kUsage = "Usage: backupset [-hs hubserver] -c client -a Datapod -i instance -b backupset [-desc] "
                           "[-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize",   "YSDKGetClients",    "YSDKGetApplicationTypes",
                                      "YSDKGetInstances", "YSDKGetBackupSets", "YSDKDeInitialize"};
// The description of 3071 characters that the mixed13 fixture gives its long records.
const std::string kLongDescription = "Long description begins here. " + std::string(3028, '-') + " It ends here";

// One property line: the name padded to the list's longest name, tab, colon, tab, value.
std::string Property(const std::string& name, const std::string& value, size_t width = 11) {
    return ytest::Cell(name, width) + "\t:\t" + value + "\n";
}

TEST_F(InfoBackupSetsTest, ShowsThePropertiesOfTheFirstBackupSetOfThatName) {
    const std::string helpPage =
        "Displays information about a backupset\n\n" + kUsage + "\nOptions:\n" +
        HelpLine("hs", 4, "Hubserver host name") + HelpLine("c", 4, "Client computer name") +
        HelpLine("a", 4, "Datapod type installed on client computer") + HelpLine("i", 4, "Instance name") +
        HelpLine("b", 4, "Backupset name") + HelpLine("desc", 4, "Description") +
        HelpLine("tf", 4, "Reads token from a file") + HelpLine("tk", 4, "Token string") +
        HelpLine("h", 4, "Displays help");
    const std::string seventy = "Default backup set of mixed13, holding the whole root file system tree";
    const std::string seventyOne = "Logs of the mixed13 services, rotated daily and kept for ninety days ok";
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::vector<ytest::Printed> printed;
    } cases[] = {
        {"a description of 70 characters is shown whole", " -c mixed13 -a Y_LINUX_FS -b defaultBackupSet", 0,
         {Text(Property("Name", "defaultBackupSet") + Property("Default", "Yes") + Property("Ondemand", "No") +
               Property("Description", seventy))}},
        {"one of 71 loses its last character", " -b Seventy One -c mixed13 -a Y_LINUX_FS", 0,
         {Text(Property("Name", "Seventy One") + Property("Default", "No") + Property("Ondemand", "Yes") +
               Property("Description", seventyOne.substr(0, 70)))}},
        {"-desc shows the whole description alone", " -c mixed13 -a Y_LINUX_FS -b long -DESC", 0,
         {Text(Property("Description", kLongDescription))}},
        {"without -desc the long description is cut", " -c mixed13 -a Y_LINUX_FS -b long", 0,
         {Text(Property("Name", "Long") + Property("Default", "No") + Property("Ondemand", "No") +
               Property("Description", kLongDescription.substr(0, 70)))}},
        // Archive and archive both match: the first one listed is shown.
        {"the first backup set of that name", " -c linux01 -a Y_LINUX_FS -b ARCHIVE", 0,
         {Text(Property("Name", "Archive") + Property("Default", "No") + Property("Ondemand", "Yes") +
               Property("Description", "Yearly archive of the project shares, kept for seven years on the offs"))}},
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
    for (const Case& c : cases) {
        clearJournal();
        expectRun(yclInfoBackupSets, c.args, c.code, c.printed, c.what);
        if (c.code == 0 && c.args != " -h") {
            clearJournal();
            ytest::runCommand(yclInfoBackupSets, c.args);
            EXPECT_EQ(calls(), kCalls) << c.what;
        }
        if (c.code == 1) {
            EXPECT_TRUE(calls().empty()) << c.what << ": no SDK call";
        }
    }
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
    for (const char* line : {"Command Line Input:\nClient Name:[mixed13]\nDatapod:[Y_LINUX_FS]\nInstance Name:[]\n"
                             "BackupSet Name:[Long]\n",
                             "Datapod:[Y_LINUX_FS] does not support Instances\n", "Request successful.\n"}) {
        EXPECT_NE(written.find(line), std::string::npos) << line;
    }
}

TEST_F(InfoBackupSetsTest, AFailingCallPrintsOnlyItsError) {
    expectFailuresPrintNothing(yclInfoBackupSets, "backupset", " -c linux01 -a Y_LINUX_FS -b Archive", kCalls);
}

}  // namespace
