#include <fstream>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace create_instance_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

const std::string kUsage =
    "Usage: instance [-hs hubserver] -c client -a Datapod -n instance -dsp defaultstoragepolicy "
    "-csp cmdlinestoragepolicy -lsp logstoragepolicy [-o overrideHSSettings] [-lsa localsysaccount] -su SQLUser "
    "-p SQLpassword -hu Host User(windows|UNIX) [-ntp ntpassword] -oh oracleHome -ocu connectUser "
    "-ocp connectPassword -ocs connectService -ct usecatalog [-ctu catalogUser] [-ctp catalogPassword] "
    "[-cts catalogService] [-tns tnsadmin] -du DB2user -dp DB2password -dh DB2Home [-tf tokenfile] [-tk token] "
    "[-af argsfile]\n";
const std::string kCreated = "Created instance successfully.\n";
// An Oracle instance with every option it needs, on linux01.
const std::string kOracle = " -c linux01 -a Y_ORACLE -dsp SP_Daily -csp SP_Weekly -lsp SP_Logs -hu oracle -oh /u01 "
                            "-ocu sys -ocp connectPw -ocs orcl -ct no";

// The stored form of a clear password, as the installation writes it.
std::string scramble(const std::string& clear) {
    std::ifstream in(ytest::sourcePath("share/argfile-alphabets"));
    std::vector<std::string> alphabets;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') alphabets.push_back(line);
    std::string stored;
    for (size_t i = 0; i < clear.size(); ++i) stored += alphabets.at(i % 16).at(static_cast<size_t>(clear[i] - 32));
    return stored;
}

class CreateInstanceTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // A DB2 agent on linux01, a SQL Server agent on mixed13 and a storage policy of another kind.
        changeHubcell("INSERT INTO agents(id, client_id, type_id, name) VALUES (50, 1, 37, 'DB2'), "
                      "(51, 3, 81, 'SQL Server'); "
                      "INSERT INTO storage_policies(id, name, type) VALUES (6, 'SP_Archive', 0);"
                      "INSERT INTO storage_policy_copies(policy_id, name, is_primary) VALUES (6, 'Primary', 1);");
        traceCalls();
    }

    // Runs the command once in console mode; expects its code and output.
    ytest::CommandRun create(const std::string& args, int code, const std::string& out, const std::string& err,
                             const std::string& what) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclCreateInstance, args);
        EXPECT_EQ(run.code, code) << what;
        EXPECT_EQ(run.out, out) << what;
        EXPECT_EQ(run.err, err) << what;
        return run;
    }
};

TEST_F(CreateInstanceTest, CreatesAnOracleInstanceThatTheListingShows) {
    create(kOracle + " -n PROD -ntp hostPw", 0, kCreated, "", "an Oracle instance");
    expectSent("YSDKSetInstances",
               {"operation", "client.id", "client.name", "appType.id", "appType.name", "instance.id", "instance.name",
                "defaultSP.id", "defaultSP.name", "commandLineSP.id", "commandLineSP.name", "logSP.id", "logSP.name",
                "oracle.hostUser", "oracle.hostPasswordGiven", "oracle.connectPasswordGiven", "oracle.useCatalog",
                "oracle.catalogFlags", "oracle.blockSize", "oracle.logStreams", "oracle.compression",
                "oracle.bandwidth", "oracle.onDemand"},
               {"1", "1", "linux01", "22", "Y_ORACLE", "-1", "PROD", "1", "SP_Daily", "2", "SP_Weekly", "4", "SP_Logs",
                "oracle", "yes", "yes", "no", "0", "262144", "1", "2", "500", "no"},
               "the request");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                                 "YSDKGetInstances", "YSDKGetStoragePolicies", "YSDKSetInstances",
                                                 "YSDKDeInitialize"}));
    ytest::CommandRun listed = ytest::runCommand(yclListInstances, " -c linux01 -a Y_ORACLE");
    EXPECT_EQ(listed.out, Line({{"ORCL", 12}}) + Line({{"orcltest", 12}}) + Line({{"PROD", 12}}));
}

TEST_F(CreateInstanceTest, TheOnDemandInstanceNeedsNoPoliciesOrOracleSettings) {
    create(" -c linux01 -a Y_ORACLE -n \"On Demand Instance\"", 0, kCreated, "", "on demand");
    expectSent("YSDKSetInstances",
               {"defaultSP.id", "defaultSP.name", "logSP.id", "commandLineSP.id", "oracle.onDemand",
                "oracle.blockSize", "oracle.compression", "oracle.logStreams", "oracle.bandwidth", "oracle.useCatalog",
                "oracle.catalogFlags", "oracle.hostUser"},
               {"1", "", "1", "1", "yes", "0", "0", "0", "0", "no", "0", ""}, "on demand");
    EXPECT_TRUE(journal("YSDKGetStoragePolicies").empty());
    // Written in other capitals it is an ordinary instance.
    create(" -c linux01 -a Y_ORACLE -n \"on demand instance\"", 1, kUsage + ytest::kUsageHint,
           "instance: Error 0x302: Default Storage policy should be specified\n", "lower case");
}

TEST_F(CreateInstanceTest, ChecksEachFamilyInItsOrder) {
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string sql = " -c mixed13 -a Y_MSSQL -n SQL2 -dsp SP_Daily -lsp SP_Logs";
    const std::string db2 = " -c linux01 -a Y_DB2 -n DB2A -dsp SP_Daily -csp SP_Weekly -lsp SP_Logs";
    const ytest::RunCase cases[] = {
        {"no client", " -a Y_ORACLE", 1, {Error("instance: Error 0x302: Client name not specified\n"), Text(usage)}},
        {"no Datapod", " -c linux01", 1, {Error("instance: Error 0x302: Datapod not specified\n"), Text(usage)}},
        {"a Datapod in lower case", " -c linux01 -a y_oracle", 1,
         {Error("instance: Error 0x303: Unsupported Datapod Type y_oracle\n")}},
        {"a file-system Datapod", " -c linux01 -a Y_LINUX_FS", 1,
         {Error("instance: Error 0x303: Only DB2,Oracle,and SQL Datapods are supported by this command\n")}},
        {"no instance", " -c linux01 -a Y_ORACLE", 1,
         {Error("instance: Error 0x302: Instance name should be specified\n"), Text(usage)}},
        {"no log policy", " -c linux01 -a Y_ORACLE -n X -dsp SP_Daily", 1,
         {Error("instance: Error 0x302: Log storage policy should be specified\n"), Text(usage)}},
        {"Oracle without a command-line policy", " -c linux01 -a Y_ORACLE -n X -dsp SP_Daily -lsp SP_Logs", 1,
         {Error("instance: Error 0x302: Command Line Storage policy should be specified\n"), Text(usage)}},
        {"Oracle without a host user", " -c linux01 -a Y_ORACLE -n X -dsp a -csp b -lsp c -ct yes", 1,
         {Error("instance: Error 0x302: Host user Name should be specified.\n"), Text(usage)}},
        {"Oracle without a connect password", " -c linux01 -a Y_ORACLE -n X -dsp a -csp b -lsp c -hu u -oh h -ocu s",
         1, {Error("instance: Error 0x302: Oracle Connect String Password should be specified.\n"), Text(usage)}},
        {"Oracle without -ct", " -c linux01 -a Y_ORACLE -n X -dsp a -csp b -lsp c -hu u -oh h -ocu s -ocp p -ocs o",
         1, {Error("instance: Error 0x302: Oracle use Catalog [yes|no] should be specified.\n"), Text(usage)}},
        {"Oracle with -ct maybe", kOracle + " -n X -ct maybe", 1,
         {Error("instance: Error 0x302: Invalid value:maybe\n"), Text(usage)}},
        {"Oracle catalog without its password", kOracle + " -n X -ct YES -ctu rman", 1,
         {Error("instance: Error 0x302: Oracle Catalog password should be specified.\n"), Text(usage)}},
        {"SQL Server with -o maybe", sql + " -o maybe", 1,
         {Error("instance: Error 0x303: Invalid argument.Please Enter yes or no.\n"), Text(usage)}},
        {"SQL Server with -lsa maybe", sql + " -lsa maybe", 1,
         {Error("instance: Error 0x303: Invalid argument.Please Enter yes or no.\n"), Text(usage)}},
        {"SQL Server overriding without a user", sql + " -o yes -lsa no", 1,
         {Error("instance: Error 0x302: SQL User Name should be specified.\n"), Text(usage)}},
        {"SQL Server overriding without a password", sql + " -o YES -lsa No -su sa", 1,
         {Error("instance: Error 0x302: SQL Password should be specified.\n"), Text(usage)}},
        {"DB2 without a home", db2 + " -du u -dp p", 1,
         {Error("instance: Error 0x302: DB2 Home should be specified\n"), Text(usage)}},
        {"DB2 without a user", db2 + " -dh /db2 -dp p", 1,
         {Error("instance: Error 0x302: DB2 User should be specified\n"), Text(usage)}},
        {"DB2 without a password", db2 + " -dh /db2 -du u", 1,
         {Error("instance: Error 0x302: DB2 Password should be specified\n"), Text(usage)}},
        {"an instance name that does not fit", kOracle + " -n " + std::string(1024, 'n'), 1,
         {Error("instance: Error 0x305: Instance name cannot be more than 1023 characters\n")}},
        {"a connect password that does not fit", kOracle + " -n X -ocp " + std::string(1024, 'p'), 1,
         {Error("instance: Error 0x305: Oracle Connect String Password cannot be more than 1023 characters\n")}},
        {"a duplicate in another case", kOracle + " -n orcl", 2,
         {Error("instance: Error 0x303: Duplicate Instance name.\n")}},
        {"no such client", kOracle + " -n X -c nobody", 2, {Error("instance: Error 0x303: Invalid Client name nobody\n")}},
        {"no such log policy", kOracle + " -n X -lsp SP_None", 2,
         {Error("instance: Error 0x303: Invalid Log Storage Policy name SP_None\n")}},
        {"a SQL Server command-line policy is looked up", sql + " -csp SP_None", 2,
         {Error("instance: Error 0x303: Invalid Commandline Storage Policy name SP_None\n")}},
        {"an Oracle policy of another kind", kOracle + " -n X -dsp sp_archive", 2,
         {Error("instance: Error 0x30f: The storage policy is not of the kind the operation needs.\n")}},
    };
    for (const ytest::RunCase& c : cases) {
        clearJournal();
        expectRun(yclCreateInstance, c.args, c.code, c.printed, c.what);
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetInstances").empty()) << c.what;
    }
}

TEST_F(CreateInstanceTest, HelpListsTwentyEightOptionsWithoutItsOwn) {
    const std::string page = ytest::HelpPage(
        "Creates an instance under specified Datapod", kUsage,
        {{"hs", "Hubserver host name"},
         {"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"},
         {"n", "Name of the Instance as created in the agent [SQL,DB2 and ORACLE]|On Demand Instance [ORACLE]"},
         {"dsp", "Default Storage policy name[SQL,DB2,ORACLE]"},
         {"csp", "Commandline Storage policy name[DB2,ORACLE]"},
         {"lsp", "Log Storage policy name[SQL,DB2,ORACLE]"},
         {"o", "Overrides the HS Settings(yes|no)[SQL]"},
         {"lsa", "Local System Account(yes|no)[SQL]"},
         {"su", "SQL USER Name[SQL]"},
         {"p", "Password(in plain text)[SQL]"},
         {"hu", "Host User Name[ORACLE]"},
         {"ntp", "NT Password(in plain text)[ORACLE]"},
         {"oh", "Oracle Home[ORACLE]"},
         {"ocu", "Connect User[ORACLE]"},
         {"ocp", "Connect Password[ORACLE]"},
         {"ocs", "Connect Service[ORACLE]"},
         {"ct", "Use Catalog(yes|no)[ORACLE]"},
         {"ctu", "Catalog User[ORACLE]"},
         {"ctp", "Catalog Password[ORACLE]"},
         {"cts", "Catalog Service[ORACLE]"},
         {"tns", "TNS Admin[ORACLE]"},
         {"du", "DB2 User Name[DB2]"},
         {"dp", "DB2 Password(in plain text)[DB2]"},
         {"dh", "DB2 Home[DB2]"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"af", "Reads arguments from a file"}});
    expectRun(yclCreateInstance, " -h", 0, {Text(page)});
    EXPECT_TRUE(calls().empty());
}

TEST_F(CreateInstanceTest, SqlServerOverrideAndLocalSystemAccount) {
    struct Case {
        const char* what;
        std::string options;
        std::vector<std::string> sent;  // override, local system account, user, password given
    } cases[] = {
        {"defaults", "", {"no", "yes", "", "no"}},
        {"-o yes alone needs no user", " -o yes", {"yes", "yes", "", "no"}},
        {"-o yes -lsa no sends the user", " -o yes -lsa no -su sa -p pw", {"yes", "no", "sa", "yes"}},
        {"-o no sends no user", " -o no -lsa no -su sa -p pw", {"no", "no", "", "no"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "SQL" + std::to_string(++n);
        create(" -c mixed13 -a Y_MSSQL -n " + name + " -dsp SP_Daily -lsp SP_Logs" + c.options, 0, kCreated, "",
               c.what);
        expectSent("YSDKSetInstances",
                   {"sql.override", "sql.localSystemAccount", "sql.user", "sql.passwordGiven", "commandLineSP.id"},
                   {c.sent[0], c.sent[1], c.sent[2], c.sent[3], "0"}, c.what);
    }
}

TEST_F(CreateInstanceTest, CompressionAndTheDefaultsOfOracleAndDb2) {
    const std::string file = root + "/compression.args";
    ytest::writeFile(file, "[compressionat]\nma\n[networkbandwidth]\n100\n");
    create(kOracle + " -n A1 -af " + file, 0, kCreated, "", "Oracle with compressionat ma");
    expectSent("YSDKSetInstances", {"oracle.compression", "oracle.bandwidth", "oracle.blockSize"},
               {"1", "100", "262144"}, "Oracle with compressionat ma");
    create(" -c linux01 -a Y_DB2 -n D1 -dsp SP_Daily -csp SP_Weekly -lsp SP_Logs -dh /db2 -du u -dp p", 0, kCreated,
           "", "DB2 defaults");
    expectSent("YSDKSetInstances", {"db2.compression", "db2.networkAgents", "db2.bandwidth", "db2.home",
                                    "db2.passwordGiven", "commandLineSP.id"},
               {"0", "1", "500", "/db2", "yes", "2"}, "DB2 defaults");
    ytest::writeFile(file, "[compressionat]\nclient\n");
    create(" -c linux01 -a Y_DB2 -n D2 -dsp SP_Daily -csp SP_Weekly -lsp SP_Logs -dh /db2 -du u -dp p -af " + file,
           0, kCreated, "", "DB2 at the client");
    expectSent("YSDKSetInstances", {"db2.compression"}, {"0"}, "DB2 at the client");
    ytest::writeFile(file, "[compressionat]\nsomewhere\n");
    create(kOracle + " -n A2 -af " + file, 1, kUsage + ytest::kUsageHint,
           "instance: Error 0x302: Invalid compression value\n", "bad compression");
}

TEST_F(CreateInstanceTest, ThePolicySpelledAsTypedElseTheLaterOfTheNameIsTaken) {
    // SP_Daily (1) and sp_daily (3) differ only in case; the policy name goes as typed.
    create(kOracle + " -n P1 -dsp SP_DAILY", 0, kCreated, "", "neither spelled so");
    expectSent("YSDKSetInstances", {"defaultSP.id", "defaultSP.name"}, {"3", "SP_DAILY"}, "neither spelled so");
    create(kOracle + " -n P2 -dsp SP_Daily", 0, kCreated, "", "the earlier spelled so");
    expectSent("YSDKSetInstances", {"defaultSP.id", "defaultSP.name"}, {"1", "SP_Daily"}, "the earlier spelled so");
}

TEST_F(CreateInstanceTest, NoPasswordReachesTheLogTheOutputOrTheJournal) {
    const std::vector<std::string> secrets{"Pw-Host-1", "Pw-Connect-2", "Pw-Catalog-3", "Pw-Sql-4", "Pw-Db2-5",
                                           "-Pw-Dash-6"};
    const std::string file = root + "/secrets.args";
    ytest::writeFile(file, "[oracleconnectpassword]\n" + scramble(secrets[1]) + "\n[catalogpassword]\n" +
                               scramble(secrets[2]) + "\n[dbpassword]\n" + scramble(secrets[4]) + "\n");
    std::string printed;
    for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
        const std::string suffix = mode == YAPI_API ? "b" : "a";
        const std::string runs[] = {
            kOracle + " -n S1" + suffix + " -ntp " + secrets[0] + " -ct yes -ctu rman -cts rcat -af " + file,
            " -c mixed13 -a Y_MSSQL -n S2" + suffix + " -dsp SP_Daily -lsp SP_Logs -o yes -lsa no -su sa -p " + secrets[3],
            " -c linux01 -a Y_DB2 -n S3" + suffix + " -dsp SP_Daily -csp SP_Weekly -lsp SP_Logs -dh /db2 -du u -af " + file,
            // A refused run shows its error and the usage line.
            kOracle + " -n S4 -ntp " + secrets[0] + " -ct maybe -af " + file,
            // A password that begins with a dash is the value all the same, never an option.
            kOracle + " -n S5" + suffix + " -ntp " + secrets[5],
        };
        for (const std::string& args : runs) {
            ytest::CommandRun run = ytest::runCommand(yclCreateInstance, args, mode);
            printed += run.out + run.err + run.output;
        }
    }
    EXPECT_EQ(journal("YSDKSetInstances").size(), 8u);
    EXPECT_EQ(printed.find("Unsupported option"), std::string::npos) << printed;
    std::string journalled;
    for (const auto& entry : journal())
        for (const auto& field : entry.fields) journalled += field.value + "\n";
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("Command Line Input:"), std::string::npos);
    for (const std::string& secret : secrets) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_EQ(printed.find(secret), std::string::npos) << secret;
        EXPECT_EQ(journalled.find(secret), std::string::npos) << secret;
    }
}

// A password the argument file holds but the reader cannot take is the
// reader's failure, told as such with the file: never a Hubserve error.
TEST_F(CreateInstanceTest, APasswordTheReaderCannotTakeIsNamedWithItsFile) {
    const std::string file = root + "/passwords.args";
    ytest::writeFile(file, "[oracleconnectpassword]\n" + std::string(128, 'a') + "\n");
    create(kOracle + " -n P1 -af " + file, 1, "",
           "instance: Error 0x305: The password of the key [oracleconnectpassword] in the argument file [" + file +
               "] is longer than 127 characters.\n",
           "a password too long");
    EXPECT_TRUE(calls().empty());

    ytest::writeFile(file, "[oracleconnectpassword]\n" + scramble("Pw-1") + "\n");
    setSetting("ArgumentFile", "sAlphabetFile", root + "/no-alphabets");
    create(kOracle + " -n P2 -af " + file, 1, "",
           "instance: Error 0x303: The password alphabets file [" + root + "/no-alphabets] cannot be opened\n",
           "alphabets that cannot be read");
    EXPECT_TRUE(calls().empty());
}

TEST_F(CreateInstanceTest, FailuresOfTheHubserve) {
    for (const char* call : {"YSDKGetInstances", "YSDKGetStoragePolicies", "YSDKSetInstances"}) {
        failCall(call, 0x202);
        create(kOracle + " -n F1", 2, "", "instance: Error 0x202: The Hubserve cannot be reached\n", call);
        clearFaults();
    }
    // Nothing was created: the name is still free.
    create(kOracle + " -n F1", 0, kCreated, "", "after the failures");
}

}  // namespace create_instance_test
