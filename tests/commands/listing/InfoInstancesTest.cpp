#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace info_instances_test {

using ytest::Error;
using ytest::Properties;
using ytest::Text;

class InfoInstancesTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        ytest::CommandTest::SetUp();
        traceCalls();
    }
};

const std::string kUsage =
    "Usage: instance [-hs hubserver] -c client -a Datapod -i instance [-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                      "YSDKGetInstances", "YSDKDeInitialize"};

TEST_F(InfoInstancesTest, ShowsThePropertiesOfTheInstanceOfThatName) {
    const std::string helpPage = ytest::SessionHelpPage(
        "Displays information about a given instance under the given client and Datapod", kUsage,
        {{"c", "Client computer name"}, {"a", "Datapod type installed on client computer"}, {"i", "Instance name"}});
    const ytest::RunCase cases[] = {
        // ORA13 and ora13 both match: the one spelled as typed is shown, with
        // its storage policies, else the later listed.
        {"an Oracle instance", " -c mixed13 -a Y_ORACLE -i ORA13", 0,
         {Text(Properties({{"Name", "ORA13"},
                           {"Description", ytest::kLongDescription.substr(0, 70)},
                           {"Commandline storage policy", "SP_Daily"},
                           {"Log storage policy", "SP_Logs"}}))}},
        {"of that name, none spelled as typed: the later", " -c mixed13 -a Y_ORACLE -i Ora13", 0,
         {Text(Properties({{"Name", "ora13"},
                           {"Description", "Second Oracle instance"},
                           {"Commandline storage policy", "SP_Weekly"},
                           {"Log storage policy", ""}}))}},
        {"-desc shows the whole description alone", " -c mixed13 -a Y_ORACLE -i ORA13 -desc", 0,
         {Text(Properties({{"Description", ytest::kLongDescription}}))}},
        {"a file-system instance", " -c linux01 -a Y_LINUX_FS -i defaultinstancename", 0,
         {Text(Properties({{"Name", "DefaultInstanceName"}, {"Description", "File system instance"}}))}},
        {"no such instance", " -c linux01 -a Y_ORACLE -i nothing", 2,
         {Error("instance: Error 0x303: Invalid Instance name nothing\n")}},
        {"no -i", " -c linux01 -a Y_ORACLE", 1,
         {Error("instance: Error 0x302: Instance not specified\n"), Text(kUsage + ytest::kUsageHint)}},
        {"the client is checked before -i", " -a Y_ORACLE", 1,
         {Error("instance: Error 0x302: Client name not specified\n"), Text(kUsage + ytest::kUsageHint)}},
        {"-b is not an option here", " -c linux01 -a Y_ORACLE -i ORCL -b default", 1,
         {Error("instance: Error 0x301: Unsupported option -b\n"), Text(kUsage + ytest::kUsageHint)}},
        {"an instance name longer than its field", " -c linux01 -a Y_ORACLE -i " + std::string(1024, 'i'), 1,
         {Error("instance: Error 0x305: Instance name cannot be more than 1023 characters\n")}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclInfoInstances, cases, [&](const ytest::RunCase& c) {
        if (expectCallsOfASuccess(yclInfoInstances, c, kCalls)) {
            EXPECT_EQ(firstCall("YSDKGetClients").field("group"), "") << c.what;
        }
        expectNoCallOnUsageError(c);
    });
}

TEST_F(InfoInstancesTest, AFailingCallPrintsOnlyItsError) {
    expectFailuresPrintNothing(yclInfoInstances, "instance", " -c linux01 -a Y_ORACLE -i ORCL", kCalls);
}

}  // namespace info_instances_test
