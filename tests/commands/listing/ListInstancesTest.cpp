#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_instances_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ListInstancesTest : public ytest::CommandTest {};

const std::string kUsage = "Usage: instance [-hs hubserver] -c client -a Datapod [-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                      "YSDKGetInstances", "YSDKDeInitialize"};

TEST_F(ListInstancesTest, ListsTheInstancesOfAnAgentTypeOnAClient) {
    traceCalls();
    const std::string helpPage =
        ytest::SessionHelpPage("Lists down all the instances under the given client and Datapod", kUsage,
                               {{"c", "Client computer name"}, {"a", "Datapod type installed on client computer"}});
    const std::string oracle = Line({{"ORCL", 12}}) + Line({{"orcltest", 12}});
    struct Case : ytest::RunCase {
        // The instances request: client id and name, agent type id and name; none when empty.
        std::vector<std::string> sent;
    } cases[] = {
        {"the instances in the Hubserve's order", " -c linux01 -a Y_ORACLE", 0, {Text(oracle)},
         {"1", "linux01", "22", "Y_ORACLE"}},
        // Option words and client names without regard to case; the name goes as typed.
        {"client name in another case", " -C LINUX01 -A Y_ORACLE", 0, {Text(oracle)},
         {"1", "LINUX01", "22", "Y_ORACLE"}},
        // oldhost and OLDHOST both match: the one spelled as typed wins, else the later client.
        {"of that name, none spelled as typed: the later client", " -c OldHost -a Y_LINUX_FS", 0,
         {Text(Line({{"DefaultInstanceName", 23}}))}, {"6", "OldHost", "29", "Y_LINUX_FS"}},
        // The generic type becomes the first file-system type installed on mixed13.
        {"the installed type is sent", " -c mixed13 -a Y_FILESYSTEM", 0, {}, {"3", "mixed13", "33", "Y_FILESYSTEM"}},
        {"agent type not installed", " -c linux01 -a Y_MSSQL", 2,
         {Error("instance: Error 0x303: Datapod Y_MSSQL is not installed on the client\n")}, {}},
        {"no such client", " -c nobody -a Y_ORACLE", 2, {Error("instance: Error 0x303: Invalid Client name nobody\n")},
         {}},
        {"no -c", " -a Y_ORACLE", 1,
         {Error("instance: Error 0x302: Client name not specified\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"-c without a value", " -c -a Y_ORACLE", 1,
         {Error("instance: Error 0x302: Client name not specified\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"no -a", " -c linux01", 1,
         {Error("instance: Error 0x302: Datapod not specified\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"unknown agent type", " -c linux01 -a Y_FOO", 1,
         {Error("instance: Error 0x303: Unsupported Datapod Type Y_FOO\n")}, {}},
        {"agent type names are matched exactly", " -c linux01 -a y_oracle", 1,
         {Error("instance: Error 0x303: Unsupported Datapod Type y_oracle\n")}, {}},
        {"-i is not an option here", " -c linux01 -a Y_ORACLE -i ORCL", 1,
         {Error("instance: Error 0x301: Unsupported option -i\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"a client name longer than its field", " -c " + std::string(1024, 'c') + " -a Y_ORACLE", 1,
         {Error("instance: Error 0x305: Client name cannot be more than 1023 characters\n")}, {}},
        {"help", " -c linux01 -h", 0, {Text(helpPage)}, {}},
    };
    expectRuns(yclListInstances, cases, [&](const Case& c) {
        expectSent("YSDKGetInstances", {"client.id", "client.name", "appType.id", "appType.name"}, c.sent, c.what);
        for (const auto& clients : journal("YSDKGetClients")) {
            EXPECT_EQ(clients.field("group"), "") << c.what << ": the client list is asked for without a name";
        }
        expectNoCallOnUsageError(c);
    });
    clearJournal();
    ytest::CommandRun run = ytest::runCommandArgv(yclListInstances, {"ylist", "instance", "-c", "linux01", "-a",
                                                                     "Y_ORACLE"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, oracle);
    EXPECT_EQ(calls(), kCalls);
}

TEST_F(ListInstancesTest, NoInstancesPrintNothing) {
    answerNullArray("YSDKGetInstances");
    expectRun(yclListInstances, " -c linux01 -a Y_ORACLE", 0, {});
}

TEST_F(ListInstancesTest, AFailingCallPrintsOnlyItsError) {
    traceCalls();
    expectFailuresPrintNothing(yclListInstances, "instance", " -c linux01 -a Y_ORACLE", kCalls);
}

}  // namespace list_instances_test
