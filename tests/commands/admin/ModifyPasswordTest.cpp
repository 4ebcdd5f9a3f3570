#include <string>
#include <vector>

#include "UsersFixture.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace modify_password_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: password [-hs hubserver] -c client -a Datapod -i instance -b backupset -s subclient [-tf tokenfile] "
    "[-tk token]\n";
const std::string kConnectPrompts = "Connect username: \nPassword: \nConfirm Password: \nService name: \n";
const std::string kCatalogQuestion = "Do you want to use catalog connect ? [n]: \n";
const std::string kCatalogPrompts = "Catalog connect user name: \nPassword: \nConfirm Password: \nService name: \n";
const std::string kAccountQuestion = "Do you want to change user account and passwd (only for windows clients) ? [n]: \n";
const std::string kAccountPrompts = "User Name: \nPassword: \nConfirm Password: \n";
const std::string kOracle = " -c linux01 -a Y_ORACLE -i ORCL";
// The Oracle instance ORCL of linux01; the Datapod has no backup set level, so its first set is taken.
const ysdk::users::AgentEntity kOracleEntity{1, 22, 2, 4, 0};

class ModifyPasswordTest : public ytest::UsersTest {
protected:
    ytest::CommandRun change(const std::string& args, const std::string& input, YAPI_OutputMode mode = YAPI_CONSOLE) {
        return ytest::runCommandWithInput(yclModifyPassword, args, input, mode);
    }
};

TEST_F(ModifyPasswordTest, TheOracleDialogueAsksTheConnectAccountThenAsAnswered) {
    struct Case {
        const char* what;
        std::string input;
        std::string prompts;
        std::vector<std::string> sent;  // connect user and service, catalog user and service, account user
        std::vector<std::string> passwords;  // connect, catalog, account
    } cases[] = {
        {"no and no", "scott\nTiger#1\nTiger#1\nORCLSVC\nn\nno\n",
         kConnectPrompts + kCatalogQuestion + kAccountQuestion, {"scott", "ORCLSVC", "", "", ""}, {"Tiger#1", "", ""}},
        {"the defaults are no", "scott\nTiger#2\nTiger#2\n\n\n\n",
         kConnectPrompts + kCatalogQuestion + kAccountQuestion, {"scott", "", "", "", ""}, {"Tiger#2", "", ""}},
        {"no answer at the questions is no", "scott\nTiger#3\nTiger#3\nSVC\n",
         kConnectPrompts + kCatalogQuestion + kAccountQuestion, {"scott", "SVC", "", "", ""}, {"Tiger#3", "", ""}},
        {"yes and yes", "scott\nTiger#4\nTiger#4\nORCLSVC\ny\nrman\nCat#4\nCat#4\nCATSVC\nYES\noracle\nAcct#4\nAcct#4\n",
         kConnectPrompts + kCatalogQuestion + kCatalogPrompts + kAccountQuestion + kAccountPrompts,
         {"scott", "ORCLSVC", "rman", "CATSVC", "oracle"}, {"Tiger#4", "Cat#4", "Acct#4"}},
        {"an answer that is no yes or no is asked again", "scott\nT5\nT5\nS\nmaybe\nn\ny\nadm\nA5\nA5\n",
         kConnectPrompts + kCatalogQuestion + kCatalogQuestion + kAccountQuestion + kAccountPrompts,
         {"scott", "S", "", "", "adm"}, {"T5", "", "A5"}},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = change(kOracle, c.input);
        EXPECT_EQ(run.code, 0) << c.what << ": " << run.out;
        EXPECT_EQ(run.out, "") << c.what << ": a change prints nothing";
        EXPECT_EQ(run.err, c.prompts) << c.what;
        expectSent("YSDKChangePasswords",
                   {"client.id", "client.name", "appType.id", "appType.name", "instance.id", "instance.name",
                    "backupSet.id", "backupSet.name", "subclient.id", "subclient.name", "connectUser",
                    "connectServiceName", "catalogConnectUser", "catalogServiceName", "userName"},
                   {"1", "linux01", "22", "Y_ORACLE", "2", "ORCL", "4", "", "0", "", c.sent[0], c.sent[1], c.sent[2],
                    c.sent[3], c.sent[4]},
                   c.what);
        EXPECT_EQ(calls().back(), "YSDKDeInitialize") << c.what;
        ysdk::users::AgentAccount account;
        ASSERT_TRUE(ysdk::admin::readAgentAccount(kHost, kOracleEntity, &account).ok()) << c.what;
        EXPECT_EQ(account.connectUser, c.sent[0]) << c.what;
        EXPECT_EQ(account.connectPassword, c.passwords[0]) << c.what;
        if (!c.sent[2].empty()) {
            EXPECT_EQ(account.catalogUser, c.sent[2]) << c.what;
            EXPECT_EQ(account.catalogPassword, c.passwords[1]) << c.what;
        }
        if (!c.sent[4].empty()) {
            EXPECT_EQ(account.userName, c.sent[4]) << c.what;
            EXPECT_EQ(account.password, c.passwords[2]) << c.what;
        }
    }
    // An account left unasked keeps what it was given before.
    ysdk::users::AgentAccount account;
    ASSERT_TRUE(ysdk::admin::readAgentAccount(kHost, kOracleEntity, &account).ok());
    EXPECT_EQ(account.catalogUser, "rman");
    EXPECT_EQ(account.catalogService, "CATSVC");
    EXPECT_EQ(account.catalogPassword, "Cat#4");
    EXPECT_EQ(account.userName, "adm");
}

TEST_F(ModifyPasswordTest, EveryReadingThatFailsEndsTheDialogueWithItsOwnText) {
    struct Case {
        const char* what;
        std::string input;
        std::string out;
        std::string err;
    } cases[] = {
        {"no connect user name", "", "password: Error: Failed to read SQL connect name\n", "Connect username: \n"},
        {"an empty connect user name", "\n", "password: Error: Failed to read SQL connect name\n",
         "Connect username: \n"},
        {"no connect password", "scott\n", "password: Error: Failed to read password\n",
         "Connect username: \nPassword: \n"},
        {"no confirmation", "scott\nT\n", "password: Error: Failed to read password\n",
         "Connect username: \nPassword: \nConfirm Password: \n"},
        {"passwords that differ", "scott\nT\nt\n", "",
         "Connect username: \nPassword: \nConfirm Password: \npassword: Error 0x314: The password and its confirmation "
         "do not match.\n"},
        {"no service name", "scott\nT\nT\n", "password: Error: Failed to read service name\n", kConnectPrompts},
        {"no catalog user name", "scott\nT\nT\nS\ny\n", "password: Error: Failed to read Catalog connect user name\n",
         kConnectPrompts + kCatalogQuestion + "Catalog connect user name: \n"},
        {"no catalog service name", "scott\nT\nT\nS\ny\nrman\nC\nC\n", "password: Error: Failed to read service name\n",
         kConnectPrompts + kCatalogQuestion + kCatalogPrompts},
        {"no account user name", "scott\nT\nT\nS\nn\ny\n", "password: Error: Failed to read user name\n",
         kConnectPrompts + kCatalogQuestion + kAccountQuestion + "User Name: \n"},
        {"an empty account user name", "scott\nT\nT\nS\nn\ny\n\n", "password: Error: Failed to read user name\n",
         kConnectPrompts + kCatalogQuestion + kAccountQuestion + "User Name: \n"},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = change(kOracle, c.input);
        EXPECT_EQ(run.code, 1) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
        EXPECT_TRUE(journal("YSDKChangePasswords").empty()) << c.what;
    }
    ysdk::users::AgentAccount account;
    EXPECT_FALSE(ysdk::admin::readAgentAccount(kHost, kOracleEntity, &account).ok()) << "nothing was kept";
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    for (const char* line : {"password,Failed to read password\n", "password,Failed to read service name\n",
                             "password,Failed to read Catalog connect user name\n",
                             "password,Failed to read user name\n", "password,Failed to read SQL connect name\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    // In API mode the dialogue is the same, and its failure is part of the output string.
    const ytest::CommandRun api = change(kOracle, "scott\n", YAPI_API);
    EXPECT_EQ(api.code, 1);
    EXPECT_EQ(api.err, "Connect username: \nPassword: \n");
    EXPECT_EQ(api.output, "password: Error: Failed to read password\n");
}

TEST_F(ModifyPasswordTest, OtherDatapodsAskTheUserAccountAndNeedASubclientUnlessSqlServer) {
    changeHubcell(
        "INSERT INTO backup_sets(id, instance_id, name, is_default, inherited, on_demand, description) VALUES "
        "(40, 4, 'Projects', 0, 0, 0, ''), (41, 4, 'projects', 0, 0, 0, '');"
        "INSERT INTO subclients(id, backup_set_id, name, is_default, storage_policy, description) VALUES "
        "(40, 41, 'docs', 0, 'SP_Daily', ''), (41, 5, 'Docs', 0, 'SP_Daily', ''), (42, 5, 'DOCS', 0, 'SP_Daily', '');");
    struct Case {
        std::string args;
        std::vector<std::string> sent;  // client, Datapod, instance, backup set and subclient ids
    } cases[] = {
        {" -c winsrv01 -a Y_MSSQL -i MSSQLSERVER", {"2", "81", "5", "6", "0"}},
        {" -c WINSRV01 -a Y_WINDOWS_FS -b defaultBackupSet -s default", {"2", "33", "4", "5", "7"}},
        {" -c winsrv01 -a Y_FILESYSTEM -b projects -s docs", {"2", "33", "4", "41", "40"}},
        {" -c winsrv01 -a Y_WINDOWS_FS -b defaultBackupSet -s DOCS", {"2", "33", "4", "5", "42"}},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = change(c.args, "svc\nAcct#9\nAcct#9\n");
        EXPECT_EQ(run.code, 0) << c.args << ": " << run.out;
        EXPECT_EQ(run.err, kAccountPrompts) << c.args;
        expectSent("YSDKChangePasswords",
                   {"client.id", "appType.id", "instance.id", "backupSet.id", "subclient.id", "userName",
                    "connectUser", "catalogConnectUser"},
                   {c.sent[0], c.sent[1], c.sent[2], c.sent[3], c.sent[4], "svc", "", ""}, c.args);
        ysdk::users::AgentAccount account;
        const ysdk::users::AgentEntity entity{std::stoi(c.sent[0]), std::stoi(c.sent[1]), std::stoi(c.sent[2]),
                                              std::stoi(c.sent[3]), std::stoi(c.sent[4])};
        ASSERT_TRUE(ysdk::admin::readAgentAccount(kHost, entity, &account).ok()) << c.args;
        EXPECT_EQ(account.userName, "svc") << c.args;
        EXPECT_EQ(account.password, "Acct#9") << c.args;
    }

    const ytest::RunCase refused[] = {
        {"a file system Datapod without a subclient", " -c winsrv01 -a Y_WINDOWS_FS", 1,
         {Error("password: Error 0x302: SubClient name not specified\n"), Text(kUsage + ytest::kUsageHint)}},
        {"backup sets that differ only in case, neither spelled so", " -c winsrv01 -a Y_WINDOWS_FS -b PROJECTS -s docs",
         2,
         {Error("password: Error 0x303: BackupSet name PROJECTS is ambiguous: none has exactly this name and several "
                "differ from it only in case\n")}},
        {"subclients that differ only in case, neither spelled so",
         " -c winsrv01 -a Y_WINDOWS_FS -b defaultBackupSet -s docs", 2,
         {Error("password: Error 0x303: SubClient name docs is ambiguous: none has exactly this name and several "
                "differ from it only in case\n")}},
        {"no such subclient", " -c winsrv01 -a Y_WINDOWS_FS -s nope", 2,
         {Error("password: Error 0x303: Invalid SubClient name nope\n")}},
        {"no such backup set", " -c winsrv01 -a Y_WINDOWS_FS -b nope -s default", 2,
         {Error("password: Error 0x303: Invalid BackupSet name nope\n")}},
        {"no such instance", " -c linux01 -a Y_ORACLE -i ORCX", 2,
         {Error("password: Error 0x303: Invalid Instance name ORCX\n")}},
    };
    expectRuns(yclModifyPassword, refused,
               [&](const ytest::RunCase& c) { EXPECT_TRUE(journal("YSDKChangePasswords").empty()) << c.what; });
}

TEST_F(ModifyPasswordTest, RefusalsOfOptionsNamesAndDatapods) {
    const std::string helpPage = ytest::HelpPage("Modifies Agent Passwords", kUsage,
                                                 {{"hs", "Hubserver host name"},
                                                  {"c", "Client computer name"},
                                                  {"a", "Datapod type installed on client computer"},
                                                  {"i", "Instance name"},
                                                  {"b", "Backupset name"},
                                                  {"s", "Subclient name"},
                                                  {"tf", "Reads token from a file"},
                                                  {"tk", "Token string"}});
    struct Case : ytest::RunCase {
        bool session;  // the command opened a session before it stopped
    };
    const Case cases[] = {
        {{"help", " -h", 0, {Text(helpPage)}}, false},
        {{"no client", " -a Y_ORACLE", 1,
          {Error("password: Error 0x302: Client name not specified\n"), Text(kUsage + ytest::kUsageHint)}},
         false},
        {{"no Datapod", " -c linux01", 1,
          {Error("password: Error 0x302: Datapod not specified\n"), Text(kUsage + ytest::kUsageHint)}},
         false},
        {{"a Datapod the catalogue lacks", " -c linux01 -a Y_ORACLEX", 1,
          {Error("password: Error 0x303: Unsupported Datapod Type Y_ORACLEX\n")}},
         false},
        {{"a Datapod name in another case", " -c linux01 -a y_oracle", 1,
          {Error("password: Error 0x303: Unsupported Datapod Type y_oracle\n")}},
         false},
        {{"-tf with -tk", kOracle + " -tf t.token -tk abc", 2,
          {Error("password: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                 "token file\n")}},
         false},
        {{"an unsupported option", kOracle + " -p secret", 1,
          {Error("password: Error 0x301: Unsupported option -p\n"), Text(kUsage + ytest::kUsageHint)}},
         false},
        {{"a subclient name that does not fit", kOracle + " -s " + std::string(1024, 's'), 1,
          {Error("password: Error 0x305: Subclient name cannot be more than 1023 characters\n")}},
         false},
        {{"no such client", " -c linux0 -a Y_ORACLE", 2, {Error("password: Error 0x303: Invalid Client name linux0\n")}},
         true},
        {{"clients that differ only in case, neither spelled so", " -c Oldhost -a Y_LINUX_FS", 2,
          {Error("password: Error 0x303: Client name Oldhost is ambiguous: none has exactly this name and several "
                 "differ from it only in case\n")}},
         true},
        {{"a Datapod the command does not take", " -c linux01 -a Y_LINUX_FS -s home", 1,
          {Error("password: Error 0x303: The Datapod is not supported by this command\n")}},
         true},
        {{"the generic file system of a Linux client", " -c linux01 -a Y_FILESYSTEM -s home", 1,
          {Error("password: Error 0x303: The Datapod is not supported by this command\n")}},
         true},
        {{"a Datapod not taken and not installed: the installation first", " -c winsrv01 -a Y_LINUX_FS", 2,
          {Error("password: Error 0x303: Datapod Y_LINUX_FS is not installed on the client\n")}},
         true},
    };
    expectRuns(yclModifyPassword, cases, [&](const Case& c) {
        EXPECT_EQ(!journal("YSDKInitialize").empty(), c.session) << c.what;
        EXPECT_TRUE(journal("YSDKChangePasswords").empty()) << c.what;
    });

    for (const char* call : {"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes", "YSDKGetInstances",
                             "YSDKGetBackupSets", "YSDKChangePasswords"}) {
        clearFaults();
        failCall(call, 0x202);
        clearJournal();
        const ytest::CommandRun run = change(kOracle, "scott\nT\nT\nS\nn\nn\n");
        EXPECT_EQ(run.code, 2) << call;
        EXPECT_EQ(run.out, "") << call;
        EXPECT_NE(run.err.find("password: Error 0x202: The Hubserve cannot be reached\n"), std::string::npos)
            << call << ": " << run.err;
    }
    // A close that fails after the change: the warning alone, and 0.
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    clearJournal();
    const ytest::CommandRun closing = change(kOracle, "scott\nT\nT\nS\nn\nn\n");
    clearFaults();
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.out, "");
    EXPECT_NE(closing.err.find(ytest::CloseFailedWarning("password", ytest::kUnreachable)), std::string::npos)
        << closing.err;
    EXPECT_EQ(journal("YSDKChangePasswords").size(), 1u);
}

}  // namespace modify_password_test
