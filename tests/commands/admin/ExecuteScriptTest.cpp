#include <cstdio>
#include <string>
#include <vector>

#include "kslib/YEvDebug.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ycommand/Wrappers.h"
#include "ysdk/Admin.h"

namespace execute_script_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: execscript [-hs hubserver] -dbn dbName -sn scriptname [-c client] [-si scriptparam] [-p1 password] "
    "[-p2 password] [-p3 password] [-file outFile] [-format outputFormat] [-usesql] [-help] [-getparam]\n";
const std::string kUsageWithHint = kUsage + ytest::kUsageHint;
const std::string kVersionTable = "Component\tVersion\nHubserve\t11.0.0\nDatabase\t11.0.0";
const std::string kRun = "YSDKExecuteScript";

class ExecuteScriptTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // These tests read what the command sent.
        traceCalls();
    }
    std::string logText() { return ytest::readFile(YEvDebug().path()); }
};

TEST_F(ExecuteScriptTest, TheHelpPageShowsThirteenOptions) {
    const std::string page =
        ytest::HelpPage("Executes the script with the supplied arguments", kUsage,
                        {{"hs", "Hubserver host name"},
                         {"dbn", "Name of the database "},
                         {"sn", "Name of the Script to be executed "},
                         {"c", "Remote client name"},
                         {"si", "Inputs to the script"},
                         {"p1", "Password to be encrypted using V1 Encryption"},
                         {"p2", "Password to be encrypted using V2 Encryption"},
                         {"p3", "Password to be encrypted using V3 Encryption"},
                         {"file", "File Name where output is to be written"},
                         {"format", "xml|xls|csv|max|unicode|maxunicode (where xls:tab, csv:comma separated.)"},
                         {"usesql", "Force yscript execution using sql script file"},
                         {"help", "Displays help on sql script"},
                         {"getparam", "Displays input parameters of sql script"}});
    for (const char* args : {" -h", " -H", " -sn x -h -bogus"})
        expectRun(yclExecuteScript, args, 0, {Text(page)}, args);
    EXPECT_TRUE(calls().empty());
}

// Each case: what the request sent (mode, client id, format; empty: no request).
struct ScriptCase : ytest::RunCase {
    std::vector<std::string> sent;
};

TEST_F(ExecuteScriptTest, TheScriptRunsInTheModeAndFormatAsked) {
    const std::string longHost(256, 'h');
    const ScriptCase cases[] = {
        {{"tab separated by default", " -dbn hubserv -sn GetVersionInfo", 0, {Text("\n" + kVersionTable + "\n")}},
         {"1", "0", "xls"}},
        {{"names in any case, no database: the Hubserve's own",
          " -sn getversioninfo -format csv",
          0,
          {Text("\nComponent,Version\nHubserve,11.0.0\nDatabase,11.0.0\n")}},
         {"1", "0", "csv"}},
        {{"columns",
          " -dbn HUBSERV -sn GetVersionInfo -format max",
          0,
          {Text("\nComponent  Version\nHubserve   11.0.0\nDatabase   11.0.0\n")}},
         {"1", "0", "max"}},
        {{"xml is printed without the framing line ends",
          " -sn GetVersionInfo -format xml",
          0,
          {Text("<ScriptOutput script=\"GetVersionInfo\">\n"
                "<Row><Column name=\"Component\">Hubserve</Column><Column name=\"Version\">11.0.0</Column></Row>\n"
                "<Row><Column name=\"Component\">Database</Column><Column name=\"Version\">11.0.0</Column></Row>\n"
                "</ScriptOutput>\n")}},
         {"1", "0", "xml"}},
        {{"the script's help",
          " -sn GetVersionInfo -help",
          0,
          {Text("\nShows the versions of the Hubserve and of its database.\n")}},
         {"2", "0", "xls"}},
        {{"help wins over the parameters",
          " -sn SetServiceAccount -getparam -help",
          0,
          {Text(
              "\nSets the account that the Hubserve's services run as. Inputs: the user name, then its password.\n")}},
         {"2", "0", "xls"}},
        {{"the parameters win over the SQL file",
          " -sn SetServiceAccount -usesql -getparam -format csv",
          0,
          {Text("\nParameter,Type\nuser,Text\npassword,Password\n")}},
         {"4", "0", "csv"}},
        {{"run from the SQL script file", " -sn GetVersionInfo -USESQL", 0, {Text("\n" + kVersionTable + "\n")}},
         {"8", "0", "xls"}},
        {{"on behalf of a client", " -sn GetClientStatus -c linux01", 0, {Text("\nClient\tStatus\nlinux01\tReady\n")}},
         {"1", "1", "xls"}},
        {{"the client name in another case",
          " -sn GetClientStatus -c LINUX01",
          0,
          {Text("\nClient\tStatus\nlinux01\tReady\n")}},
         {"1", "1", "xls"}},
        {{"of two clients alike the one spelled as typed is used: here a deconfigured one",
          " -sn GetClientStatus -c oldhost",
          2,
          {Error("execscript: " + ytest::kClientDeconfigured + "\n")}},
         {}},
        {{"of two clients alike the one spelled as typed is used: here the later",
          " -sn GetClientStatus -c OLDHOST",
          0,
          {Text("\nClient\tStatus\nOLDHOST\tReady\n")}},
         {"1", "6", "xls"}},
        {{"of two clients alike, neither spelled as typed: the later",
          " -sn GetClientStatus -c OldHost",
          0,
          {Text("\nClient\tStatus\nOLDHOST\tReady\n")}},
         {"1", "6", "xls"}},
        {{"an unknown client",
          " -sn GetClientStatus -c linux0",
          2,
          {Error("execscript: Error 0x303: Invalid Client name linux0\n")}},
         {}},
        {{"an empty output",
          " -sn PurgeTempTables",
          2,
          {Error("execscript: Error 0x201: Failed to populate output.\n")}},
         {"1", "0", "xls"}},
        {{"no script name",
          " -dbn hubserv",
          1,
          {Error("execscript: Error 0x302: Script Name not specified.\n"), Text(kUsageWithHint)}},
         {}},
        {{"an unsupported option",
          " -sn GetVersionInfo -param x",
          1,
          {Error("execscript: Error 0x301: Unsupported option -param\n"), Text(kUsageWithHint)}},
         {}},
        {{"token and token file",
          " -sn GetVersionInfo -tf a -tk b",
          2,
          {Error("execscript: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                 "token file\n")}},
         {}},
        {{"the token check comes before the script name",
          " -tf a -tk b",
          2,
          {Error("execscript: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                 "token file\n")}},
         {}},
        {{"a host name that does not fit",
          " -sn GetVersionInfo -hs " + longHost,
          1,
          {Error("execscript: Error 0x305: Hubserver host name cannot be more than 255 characters\n")}},
         {}},
    };
    expectRuns(yclExecuteScript, cases, [this](const ScriptCase& c) {
        expectSent(kRun, {"mode", "client.id", "format"}, c.sent, c.what);
        expectNoCallOnUsageError(c);
    });
}

// A script run that fails is written to standard error alone, a line of its
// own as every error line; the caller's output gets nothing and the session is closed.
TEST_F(ExecuteScriptTest, AFailedRunIsReportedOnStandardErrorOnly) {
    struct Case {
        const char* what;
        std::string args;
        std::string err;
    } cases[] = {
        {"no SQL script file", " -sn GetClientStatus -usesql",
         "execscript: Error 0x400000c5: The script does not answer that request: it has no help, no parameter list "
         "or no SQL script file."},
        {"an unknown script", " -dbn hubserv -sn GetVersion",
         "execscript: Error 0x400000c4: The Hubserve holds no script of that name in that database."},
        {"an unknown database", " -dbn other -sn GetVersionInfo",
         "execscript: Error 0x400000c4: The Hubserve holds no script of that name in that database."},
        {"a plain input where a password goes", " -sn SetServiceAccount -si admin -si secret",
         "execscript: Error 0x400000c6: The inputs do not match the script's parameters: their number, or plain and "
         "password inputs in their places."},
        {"an input too few", " -sn SetServiceAccount -si admin",
         "execscript: Error 0x400000c6: The inputs do not match the script's parameters: their number, or plain and "
         "password inputs in their places."},
        {"a script about a client, without one", " -sn GetClientStatus",
         "execscript: Error 0x4000008b: The script reports on a client: name the client of the request."},
    };
    for (const Case& c : cases) {
        for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
            clearJournal();
            ytest::CommandRun run = ytest::runCommand(yclExecuteScript, c.args, mode);
            EXPECT_EQ(run.code, 2) << c.what;
            EXPECT_EQ(run.err, c.err + "\n") << c.what;
            EXPECT_EQ(run.out, "") << c.what;
            EXPECT_EQ(run.output, "") << c.what;
            EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", kRun, "YSDKDeInitialize"})) << c.what;
        }
    }
    EXPECT_EQ(logText().find("0x400000c"), std::string::npos) << "the failed run is not logged";
}

TEST_F(ExecuteScriptTest, PlainInputsKeepTheirQuotesAndPasswordsLoseThem) {
    setSetting("Log", "level", "10");
    const std::string args = " -sn CheckLinkCredentials -si \"site a\" -p2 \"pw b\" -si tester";
    expectRun(yclExecuteScript, args, 0, {Text("\nSite\tUser\tResult\n\"site a\"\ttester\tVerified\n")});
    const ysdk::admin::JournalEntry sent = firstCall(kRun);
    EXPECT_EQ(sent.field("inputs"), "3");
    EXPECT_EQ(sent.field("input1"), "0 \"site a\"");
    EXPECT_EQ(sent.field("input2"), "2 (password)");
    EXPECT_EQ(sent.field("input3"), "0 tester");
    const std::string log = logText();
    EXPECT_NE(log.find("Command Line Input:\\nHubserv Name: []\\nScript Name:[CheckLinkCredentials]\\nClient Name:[]"
                       "\\nDatabase Name:[]\\nOutput Format:[]\\nOutput File Name:[]\\nPlain Inputs To script: "
                       "[\"site a\" tester ]Help:[0]Param:[0]Use Sql:[0]"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("pw b"), std::string::npos) << "a password reached the log";

    // The Hubserve checks the password it was handed: without its quotes.
    for (const char* form : {"-p1", "-p2", "-p3"}) {
        expectRun(yclExecuteScript, std::string(" -sn VerifyPassword ") + form + " \"" + password + "\"", 0,
                  {Text("\nUser\tResult\ntester\tValid\n")}, form);
    }
    expectRun(yclExecuteScript, " -sn VerifyPassword -p1 \"x" + password + "\"", 0,
              {Text("\nUser\tResult\ntester\tInvalid\n")}, "another password");
    EXPECT_EQ(logText().find(password), std::string::npos) << "a password reached the log";
}

TEST_F(ExecuteScriptTest, ARefusedFormatPrintsTheUsageOnStandardOutputInEveryMode) {
    struct Case {
        std::string args;
        std::string error;
    } cases[] = {
        {" -sn GetVersionInfo -format XML", "execscript: Error 0x303: Incorrect output format specified.\n"},
        {" -sn GetVersionInfo -format tab", "execscript: Error 0x303: Incorrect output format specified.\n"},
        {" -sn GetVersionInfo -format unicode",
         "execscript: Error 0x303: Please provide output file for unicode output format.\n"},
        {" -sn GetVersionInfo -format maxunicode",
         "execscript: Error 0x303: Please provide output file for unicode output format.\n"},
    };
    for (const Case& c : cases) {
        ytest::CommandRun console = ytest::runCommand(yclExecuteScript, c.args, YAPI_CONSOLE);
        EXPECT_EQ(console.code, 1) << c.args;
        EXPECT_EQ(console.err, c.error) << c.args;
        EXPECT_EQ(console.out, kUsageWithHint) << c.args;
        ytest::CommandRun api = ytest::runCommand(yclExecuteScript, c.args, YAPI_API);
        EXPECT_EQ(api.code, 1) << c.args;
        EXPECT_EQ(api.output, c.error) << c.args;
        EXPECT_EQ(api.out, kUsageWithHint) << c.args;
        EXPECT_EQ(api.err, "") << c.args;
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(ExecuteScriptTest, TheOutputGoesIntoTheFileOrIsPrintedWhenTheFileCannotBeWritten) {
    const std::string file = root + "/out.txt";
    for (const char* format : {"unicode", "xls", "maxunicode"}) {
        std::remove(file.c_str());
        expectRun(yclExecuteScript, " -sn GetVersionInfo -file " + file + " -format " + std::string(format), 0, {},
                  format);
        const std::string written = std::string(format) == "maxunicode"
                                        ? "Component  Version\nHubserve   11.0.0\nDatabase   11.0.0"
                                        : kVersionTable;
        EXPECT_EQ(ytest::readFile(file), written) << format;
    }
    // A file that cannot be written (a folder, a full device, a missing
    // folder): the output is printed after the message, and the command fails.
    const std::pair<std::string, const char*> unwritable[] = {{root, "Is a directory"},
                                                              {"/dev/full", "No space left on device"},
                                                              {root + "/no/such/out.txt", "No such file or directory"}};
    for (const auto& [file, reason] : unwritable)
        expectRun(yclExecuteScript, " -sn GetVersionInfo -file " + file, 2,
                  {Text("\nPlease check the path of the file[" + file + "].Failed to write the output to the file: " +
                        reason + ".\n\nOutput:\n" + kVersionTable + "\n")},
                  file);
    // An empty output is not written: there is nothing to populate.
    std::remove(file.c_str());
    expectRun(yclExecuteScript, " -sn PurgeTempTables -file " + file, 0, {});
    EXPECT_EQ(ytest::readFile(file), "");
}

TEST_F(ExecuteScriptTest, EachFailingCallEndsWithItsCodeAndTheSessionClosed) {
    const std::string args = " -sn GetClientStatus -c linux01";
    const std::string unreachable = "execscript: Error 0x202: The Hubserve cannot be reached\n";
    struct Case {
        const char* call;
        std::vector<std::string> made;
    } cases[] = {
        {"YSDKInitialize", {"YSDKInitialize"}},
        {"YSDKGetClients", {"YSDKInitialize", "YSDKGetClients", "YSDKDeInitialize"}},
        {"YSDKDeInitialize", {"YSDKInitialize", "YSDKGetClients", kRun, "YSDKDeInitialize"}},
    };
    for (const Case& c : cases) {
        clearFaults();
        failCall(c.call, 0x202);
        expectRun(yclExecuteScript, args, 2, {Error(unreachable)}, c.call);
        clearJournal();
        ytest::runCommand(yclExecuteScript, args);
        EXPECT_EQ(calls(), c.made) << c.call;
    }
}

// The wrapper hands the caller's output string over whole, however long.
TEST_F(ExecuteScriptTest, ALongOutputReachesTheCallerWhole) {
    const std::string site(3000, 's');
    std::string output;
    ytest::Captured io = ytest::capture([&] {
        EXPECT_EQ(CyclExecuteScript((" -sn CheckLinkCredentials -si " + site + " -p1 x -si tester").c_str(), YAPI_API,
                                    &output),
                  0);
    });
    EXPECT_EQ(output, "\nSite\tUser\tResult\n" + site + "\ttester\tVerified\n");
    EXPECT_EQ(io.out + io.err, "");
}

}  // namespace execute_script_test
