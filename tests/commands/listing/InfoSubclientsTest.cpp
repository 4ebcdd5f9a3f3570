#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace info_subclients_test {

using ytest::Error;
using ytest::Properties;
using ytest::Text;

class InfoSubclientsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        ytest::CommandTest::SetUp();
        traceCalls();
    }
};

// The help lists -isp, which the command refuses, and not -tk, which it accepts.
const std::string kUsage = "Usage: subclient [-hs hubserver] -c client -a Datapod -i instance -b backupset "
                           "-s subclient [-desc] [-isp incstoragepolicy] [-tf tokenfile] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize",    "YSDKGetClients",    "YSDKGetApplicationTypes",
                                      "YSDKGetInstances",  "YSDKGetBackupSets", "YSDKGetSubclients",
                                      "YSDKDeInitialize"};

TEST_F(InfoSubclientsTest, ShowsThePropertiesOfTheSubclientOfThatName) {
    const std::string helpPage = ytest::HelpPage(
        "Displays information about a subclient under the given instance or backup set", kUsage,
        {{"hs", "Hubserver host name"}, {"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"}, {"i", "Instance name"}, {"b", "Backupset name"},
         {"s", "Subclient name"}, {"desc", "Description"}, {"isp", "Incremental storage policy name"},
         {"tf", "Reads token from a file"}, {"h", "Displays help"}});
    const ytest::RunCase cases[] = {
        // logs and LOGS both match: the one spelled as typed is shown, else
        // the later listed.
        {"the earlier subclient of that name, spelled as typed", " -c mixed13 -a Y_LINUX_FS -s logs", 0,
         {Text(Properties(
             {{"Name", "logs"},
              {"Default", "No"},
              {"Storage policy", "SP_Weekly"},
              {"Description", "Logs of the mixed13 services, rotated daily and kept for ninety days o"}}))}},
        {"of that name, none spelled as typed: the later", " -c mixed13 -a Y_LINUX_FS -s Logs", 0,
         {Text(Properties({{"Name", "LOGS"}, {"Default", "No"}, {"Storage policy", "SP_Daily"}, {"Description", ""}}))}},
        {"-desc shows the whole description alone", " -c mixed13 -a Y_LINUX_FS -s default -desc", 0,
         {Text(Properties({{"Description", ytest::kLongDescription}}))}},
        {"an Oracle command-line subclient is shown", " -c linux01 -a Y_ORACLE -i ORCL -s (command line)", 0,
         {Text(Properties(
             {{"Name", "(command line)"}, {"Default", "No"}, {"Storage policy", "SP_Daily"}, {"Description", ""}}))}},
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
    expectRuns(yclInfoSubclients, cases, [&](const ytest::RunCase& c) {
        expectCallsOfASuccess(yclInfoSubclients, c, kCalls);
        expectNoCallOnUsageError(c);
    });
    // -tk is accepted although the help leaves it out.
    expectRun(yclInfoSubclients, " -c linux01 -a Y_LINUX_FS -s home -tk " + defaultToken(), 0,
              {Text(Properties({{"Name", "home"}, {"Default", "No"}, {"Storage policy", "SP_Daily"},
                                {"Description", "Home folders"}}))});
}

TEST_F(InfoSubclientsTest, AFailingCallPrintsOnlyItsError) {
    expectFailuresPrintNothing(yclInfoSubclients, "subclient", " -c linux01 -a Y_LINUX_FS -s home", kCalls);
}

}  // namespace info_subclients_test
