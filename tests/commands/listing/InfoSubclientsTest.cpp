#include <string>
#include <vector>

#include "commands/listing/ListingCommandTest.h"
#include "ycommand/Commands.h"

namespace {

using ytest::Error;
using ytest::HelpLine;
using ytest::Text;

class InfoSubclientsTest : public ytest::ListingCommandTest {};

// The help lists -isp, which the command refuses, and not -tk, which it accepts.
const std::string kUsage = "Usage: subclient [-hs hubserver] -c client -a Datapod -i instance -b backupset "
                           "-s subclient [-desc] [-isp incstoragepolicy] [-tf tokenfile] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize",    "YSDKGetClients",    "YSDKGetApplicationTypes",
                                      "YSDKGetInstances",  "YSDKGetBackupSets", "YSDKGetSubclients",
                                      "YSDKDeInitialize"};
const std::string kLongDescription = "Long description begins here. " + std::string(3028, '-') + " It ends here";

std::string Property(const std::string& name, const std::string& value, size_t width = 14) {
    return ytest::Cell(name, width) + "\t:\t" + value + "\n";
}

TEST_F(InfoSubclientsTest, ShowsThePropertiesOfTheFirstSubclientOfThatName) {
    const std::string helpPage =
        "Displays information about a subclient under the given instance or backup set\n\n" + kUsage +
        "\nOptions:\n" + HelpLine("hs", 4, "Hubserver host name") + HelpLine("c", 4, "Client computer name") +
        HelpLine("a", 4, "Datapod type installed on client computer") + HelpLine("i", 4, "Instance name") +
        HelpLine("b", 4, "Backupset name") + HelpLine("s", 4, "Subclient name") + HelpLine("desc", 4, "Description") +
        HelpLine("isp", 4, "Incremental storage policy name") + HelpLine("tf", 4, "Reads token from a file") +
        HelpLine("h", 4, "Displays help");
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::vector<ytest::Printed> printed;
    } cases[] = {
        // logs and LOGS both match: the first one listed is shown.
        {"the first subclient of that name", " -c mixed13 -a Y_LINUX_FS -s LOGS", 0,
         {Text(Property("Name", "logs") + Property("Default", "No") + Property("Storage policy", "SP_Weekly") +
               Property("Description",
                        std::string("Logs of the mixed13 services, rotated daily and kept for ninety days o")))}},
        {"-desc shows the whole description alone", " -c mixed13 -a Y_LINUX_FS -s default -desc", 0,
         {Text(Property("Description", kLongDescription, 11))}},
        {"an Oracle command-line subclient is shown", " -c linux01 -a Y_ORACLE -i ORCL -s (command line)", 0,
         {Text(Property("Name", "(command line)") + Property("Default", "No") + Property("Storage policy", "SP_Daily") +
               Property("Description", ""))}},
        {"no such subclient", " -c mixed13 -a Y_LINUX_FS -s nothing", 2,
         {Error("subclient: Error 0x303: Invalid Subclient name nothing\n")}},
        {"no such backup set", " -c linux01 -a Y_LINUX_FS -b nothing -s home", 2,
         {Error("subclient: Error 0x303: Invalid BackupSet name nothing\n")}},
        {"no -s", " -c linux01 -a Y_LINUX_FS", 1,
         {Error("subclient: Error 0x302: Subclient not specified\n"), Text(kUsage + ytest::kUsageHint)}},
        {"-isp is refused", " -c linux01 -a Y_LINUX_FS -s home -isp SP_Daily", 1,
         {Error("subclient: Error 0x301: Unsupported option -isp\n"), Text(kUsage + ytest::kUsageHint)}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(yclInfoSubclients, c.args, c.code, c.printed, c.what);
        if (c.code == 0 && c.args != " -h") {
            clearJournal();
            ytest::runCommand(yclInfoSubclients, c.args);
            EXPECT_EQ(calls(), kCalls) << c.what;
        }
        if (c.code == 1) {
            EXPECT_TRUE(calls().empty()) << c.what << ": no SDK call";
        }
    }
    // -tk is accepted although the help leaves it out.
    expectRun(yclInfoSubclients, " -c linux01 -a Y_LINUX_FS -s home -tk " + defaultToken(), 0,
              {Text(Property("Name", "home") + Property("Default", "No") + Property("Storage policy", "SP_Daily") +
                    Property("Description", "Home folders"))});
}

TEST_F(InfoSubclientsTest, AFailingCallPrintsOnlyItsError) {
    expectFailuresPrintNothing(yclInfoSubclients, "subclient", " -c linux01 -a Y_LINUX_FS -s home", kCalls);
}

}  // namespace
