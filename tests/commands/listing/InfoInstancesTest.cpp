#include <string>
#include <vector>

#include "commands/listing/ListingCommandTest.h"
#include "ycommand/Commands.h"

namespace {

using ytest::Error;
using ytest::HelpLine;
using ytest::Text;

class InfoInstancesTest : public ytest::ListingCommandTest {};

const std::string kUsage =
    "Usage: instance [-hs hubserver] -c client -a Datapod -i instance [-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                      "YSDKGetInstances", "YSDKDeInitialize"};
const std::string kLongDescription = "Long description begins here. " + std::string(3028, '-') + " It ends here";

std::string Property(const std::string& name, const std::string& value, size_t width) {
    return ytest::Cell(name, width) + "\t:\t" + value + "\n";
}

TEST_F(InfoInstancesTest, ShowsThePropertiesOfTheFirstInstanceOfThatName) {
    const std::string helpPage =
        "Displays information about a given instance under the given client and Datapod\n\n" + kUsage +
        "\nOptions:\n" + HelpLine("hs", 2, "Hubserver host name") + HelpLine("c", 2, "Client computer name") +
        HelpLine("a", 2, "Datapod type installed on client computer") + HelpLine("i", 2, "Instance name") +
        HelpLine("tf", 2, "Reads token from a file") + HelpLine("tk", 2, "Token string") +
        HelpLine("h", 2, "Displays help");
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::vector<ytest::Printed> printed;
    } cases[] = {
        // ORA13 and ora13 both match: the first one listed is shown, with its storage policies.
        {"an Oracle instance", " -c mixed13 -a Y_ORACLE -i ora13", 0,
         {Text(Property("Name", "ORA13", 26) + Property("Description", kLongDescription.substr(0, 70), 26) +
               Property("Commandline storage policy", "SP_Daily", 26) +
               Property("Log storage policy", "SP_Logs", 26))}},
        {"-desc shows the whole description alone", " -c mixed13 -a Y_ORACLE -i ora13 -desc", 0,
         {Text(Property("Description", kLongDescription, 11))}},
        {"a file-system instance", " -c linux01 -a Y_LINUX_FS -i defaultinstancename", 0,
         {Text(Property("Name", "DefaultInstanceName", 11) + Property("Description", "File system instance", 11))}},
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
    for (const Case& c : cases) {
        clearJournal();
        expectRun(yclInfoInstances, c.args, c.code, c.printed, c.what);
        if (c.code == 0 && c.args != " -h") {
            clearJournal();
            ytest::runCommand(yclInfoInstances, c.args);
            EXPECT_EQ(calls(), kCalls) << c.what;
            EXPECT_EQ(firstCall("YSDKGetClients").field("group"), "") << c.what;
        }
        if (c.code == 1) {
            EXPECT_TRUE(calls().empty()) << c.what << ": no SDK call";
        }
    }
}

TEST_F(InfoInstancesTest, AFailingCallPrintsOnlyItsError) {
    expectFailuresPrintNothing(yclInfoInstances, "instance", " -c linux01 -a Y_ORACLE -i ORCL", kCalls);
}

}  // namespace
