#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace modify_instance_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: instance [-hs hubserver] -c client -a Datapod -i instance -csp cmdlinestoragepolicy "
    "-lsp logstoragepolicy [-af argsfile] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kModified = "Modified instance successfully.\n";

class ModifyInstanceTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell("INSERT INTO storage_policies(id, name, type) VALUES (6, 'SP_Archive', 0);"
                      "INSERT INTO storage_policy_copies(policy_id, name, is_primary) VALUES (6, 'Primary', 1);");
        traceCalls();
    }
};

TEST_F(ModifyInstanceTest, ChangesThePoliciesGivenAndTheInfoListingShowsThem) {
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // command-line and log policy id and name, instance id
    } cases[] = {
        // SP_Daily (1) and sp_daily (3) differ only in case: the later one is taken.
        {"both policies, the last of the name", " -c linux01 -a Y_ORACLE -i orcl -csp SP_DAILY -lsp sp_logs", 0,
         {Text(kModified)}, {"3", "SP_DAILY", "4", "sp_logs", "2"}},
        {"only the log policy", " -c linux01 -a Y_ORACLE -i ORCLTEST -lsp SP_Weekly", 0, {Text(kModified)},
         {"0", "", "2", "SP_Weekly", "3"}},
    };
    expectRuns(yclModifyInstance, cases, [&](const Case& c) {
        expectSent("YSDKSetInstances",
                   {"commandLineSP.id", "commandLineSP.name", "logSP.id", "logSP.name", "operation", "instance.id"},
                   {c.sent[0], c.sent[1], c.sent[2], c.sent[3], "3", c.sent[4]}, c.what);
    });
    // The store holds the change: ORCL's command-line policy is now sp_daily, orcltest's log policy SP_Weekly.
    ytest::CommandRun info = ytest::runCommand(yclInfoInstances, " -c linux01 -a Y_ORACLE -i ORCL");
    EXPECT_NE(info.out.find("sp_daily"), std::string::npos) << info.out;
    info = ytest::runCommand(yclInfoInstances, " -c linux01 -a Y_ORACLE -i orcltest");
    EXPECT_EQ(info.out.find("SP_Logs"), std::string::npos) << info.out;
}

TEST_F(ModifyInstanceTest, Refusals) {
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string helpPage = ytest::HelpPage(
        "Modifies the commandline and log storagepolicies of oracle instance", kUsage,
        {{"hs", "Hubserver host name"},
         {"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"},
         {"i", "Name of the Instance to be modified"},
         {"csp", "Commandline Storage policy name"},
         {"lsp", "Log Storage policy name"},
         {"af", "Reads arguments from a file"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"h", "Displays help"}});
    const ytest::RunCase cases[] = {
        {"no client", " -a Y_ORACLE", 1, {Error("instance: Error 0x302: Client name not specified\n"), Text(usage)}},
        {"no Datapod", " -c linux01", 1, {Error("instance: Error 0x302: Datapod not specified\n"), Text(usage)}},
        {"a SQL Server Datapod", " -c linux01 -a Y_MSSQL", 1,
         {Error("instance: Error 0x303: Only Oracle Datapods are supported by this command\n")}},
        {"a DB2 Datapod", " -c linux01 -a Y_DB2", 1,
         {Error("instance: Error 0x303: Only Oracle Datapods are supported by this command\n")}},
        {"no instance", " -c linux01 -a Y_ORACLE", 1,
         {Error("instance: Error 0x302: Instance name not specified\n"), Text(usage)}},
        {"no policy", " -c linux01 -a Y_ORACLE -i ORCL", 1,
         {Error("instance: Error 0x302: Either Commandline or log storage policy should be specified\n"),
          Text(usage)}},
        {"a policy name that does not fit", " -c linux01 -a Y_ORACLE -i ORCL -lsp " + std::string(1024, 'l'), 1,
         {Error("instance: Error 0x305: Log storage policy name cannot be more than 1023 characters\n")}},
        {"no such instance", " -c linux01 -a Y_ORACLE -i ORCL2 -lsp SP_Logs", 2,
         {Error("instance: Error 0x303: Invalid Instance name ORCL2\n")}},
        {"no such command-line policy", " -c linux01 -a Y_ORACLE -i ORCL -csp SP_None", 2,
         {Error("instance: Error 0x303: Invalid Commandline Storage Policy name SP_None\n")}},
        {"no such log policy", " -c linux01 -a Y_ORACLE -i ORCL -lsp SP_None", 2,
         {Error("instance: Error 0x303: Invalid Log Storage Policy name SP_None\n")}},
        {"a policy of another kind", " -c linux01 -a Y_ORACLE -i ORCL -lsp SP_ARCHIVE", 2,
         {Error("instance: Error 0x30f: The storage policy is not of the kind the operation needs.\n")}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclModifyInstance, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetInstances").empty()) << c.what;
    });
}

TEST_F(ModifyInstanceTest, AnArgumentFileWithOnlyTheLogPolicy) {
    const std::string file = root + "/modify.args";
    ytest::writeFile(file, "[logsp]\nSP_Weekly\n");
    expectRun(yclModifyInstance, " -c linux01 -a Y_ORACLE -i ORCL -af " + file, 0, {Text(kModified)});
    expectSent("YSDKSetInstances", {"commandLineSP.id", "logSP.id", "logSP.name"}, {"0", "2", "SP_Weekly"}, "file");
}

}  // namespace modify_instance_test
