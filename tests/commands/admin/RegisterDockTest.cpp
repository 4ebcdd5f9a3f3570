#include <string>
#include <vector>

#include "ClientServicesFixture.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace register_dock_test {

using ytest::Error;
using ytest::Text;

const std::string kRegisterUsage =
    "Usage: register [-hs hubserver] [-hn client host name] [-port KSD port number] [-file path of XML file] "
    "[-ocn Display name override] [-ohn Host name override] [-dock yes/no] [-roaming yes/no] [-af argsfile] "
    "[-tf tokenfile] [-tk token] [-h]\n";
const std::string kDockUsage = "Usage: dock [-hs hubserver] -c Client name [-roaming yes/no] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kRegistered = "Client registered successfully.\n";
const std::string kDocked = "Confirmed client registration successfully.\n";
const std::string kConflict =
    "Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token file\n";

class RegisterDockTest : public ytest::ClientServicesTest {
protected:
    // A file of the test's installation root holding the text; answers its path.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = root + "/" + name;
        ytest::writeFile(path, text);
        return path;
    }

    // What the one registration request of the journal sent.
    std::vector<std::string> registered() {
        const std::vector<ysdk::admin::JournalEntry> sent = journal("YSDKRegister");
        EXPECT_EQ(sent.size(), 1u);
        if (sent.size() != 1) return {};
        const ysdk::admin::JournalEntry& request = sent.front();
        return {request.field("hostName"), request.field("xmlFilePath"), request.field("displayName"),
                request.field("port"), request.field("flags")};
    }
};

// Each case registers a client of its own host name, once.
TEST_F(RegisterDockTest, RegisterFillsTheRequestFromOptionsAndArgumentFile) {
    const std::string dockYes = file("dock.args", "[hostname]\nfile01\n[dock]\nyes\n");
    const std::string dockCapital = file("dock-capital.args", "[hostname]\nfile02\n[dock]\nYes\n[roaming]\nyes\n");
    const std::string overrides = file("override.args", "[overridehostname]\nfile03\n[overridename]\nFile Three\n");
    const std::string both = file("both.args", "[hostname]\nfile04\n[overridehostname]\nother04\n[port]\n9104\n");
    const std::string server = file("server.args", "[server]\nno-such-host.example.com\n[hostname]\nfile05\n");
    const std::string installation = file("install.xml", "<Installation clientName=\"xml01\" hostName=\"xml01.example.com\" port=\"9001\"/>");
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::string> sent;  // host name, XML path, display name, port, flags
    } cases[] = {
        {"-hn then -ohn: -hn", " -hn h01 -ohn other01", {"h01", "", "", "8400", "0"}},
        {"-ohn then -hn: the later -hn replaces", " -ohn other02 -hn h02", {"h02", "", "", "8400", "0"}},
        {"-ohn alone", " -ohn h03", {"h03", "", "", "8400", "0"}},
        {"a port given", " -hn h04 -port 9004", {"h04", "", "", "9004", "0"}},
        {"the lowest port", " -hn h14 -port 1", {"h14", "", "", "1", "0"}},
        {"the highest port, with leading zeros", " -hn h15 -port 065535", {"h15", "", "", "65535", "0"}},
        {"an empty port: the default", " -hn h16 -port \"\"", {"h16", "", "", "8400", "0"}},
        {"a display name", " -hn h05.example.com -ocn Host Five", {"h05.example.com", "", "Host Five", "8400", "0"}},
        {"an XML file without -port sends port 0", " -file " + installation, {"", installation, "", "0", "0"}},
        {"-dock yes", " -hn h06 -dock yes", {"h06", "", "", "8400", "1"}},
        {"-dock Yes counts for nothing", " -hn h07 -dock Yes", {"h07", "", "", "8400", "0"}},
        {"-dock y counts for nothing", " -hn h08 -dock y", {"h08", "", "", "8400", "0"}},
        {"-dock 1 counts for nothing", " -hn h09 -dock 1", {"h09", "", "", "8400", "0"}},
        {"-roaming yes", " -hn h10 -roaming yes", {"h10", "", "", "8400", "2"}},
        {"both flags", " -hn h11 -roaming yes -dock yes", {"h11", "", "", "8400", "3"}},
        {"the file's dock stays after -dock no", " -af " + dockYes + " -dock no", {"file01", "", "", "8400", "1"}},
        {"the file's Yes counts for nothing, its yes does", " -af " + dockCapital, {"file02", "", "", "8400", "2"}},
        {"the file's overrides", " -af " + overrides, {"file03", "", "File Three", "8400", "0"}},
        {"the file's override only while no host name", " -af " + both, {"file04", "", "", "9104", "0"}},
        {"-hn before -af: the file's replaces it", " -hn h12 -af " + both + " -ocn x",
         {"file04", "", "x", "9104", "0"}},
        {"-hn after -af replaces the file's", " -af " + dockYes + " -hn h13", {"h13", "", "", "8400", "1"}},
        {"-hs after -af replaces the file's server", " -af " + server + " -hs " + kHost, {"file05", "", "", "8400", "0"}},
    };
    for (const Case& c : cases) {
        // The file of both.args registers file04 twice: remove the first.
        changeHubcell("DELETE FROM clients WHERE name = 'file04'");
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(yclRegister, c.args);
        EXPECT_EQ(run.code, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, kRegistered) << c.what;
        // The override of both.args, which its host name makes no use of, is named as a key the command ignores.
        EXPECT_EQ(run.err, c.args.find(both) == std::string::npos
                               ? ""
                               : "register: Warning: The argument file [" + both +
                                     "] holds the key [overridehostname], which this command does not read: it is "
                                     "ignored.\n")
            << c.what;
        EXPECT_EQ(registered(), c.sent) << c.what;
        EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKRegister", "YSDKDeInitialize"})) << c.what;
    }
    // The registered clients are listed, the XML file's under its client name.
    const ytest::CommandRun listed = ytest::runCommand(yclListClients, "");
    for (const char* name : {"h01", "h02", "h03", "Host Five", "xml01", "File Three"})
        EXPECT_NE(listed.out.find(std::string(name) + " "), std::string::npos) << name;
}

TEST_F(RegisterDockTest, TheLogShowsOnlyTheFileFlagsBeforeTheCommandLineOnesAreAdded) {
    const std::string dockYes = file("dock.args", "[hostname]\nfile01\n[dock]\nyes\n");
    const ytest::CommandRun run = ytest::runCommand(yclRegister, " -af " + dockYes + " -roaming yes");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(registered()[4], "3");
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    const std::string dump = "\\nHubserv Name: []\\nClient Host Name: [file01]\\nKSD Port: [0]\\nXML file Path: []\\n"
                             "Dock: [1]\\nDisplay name override: []\\nInput File: [" + dockYes + "]\n";
    EXPECT_NE(log.find("Command Line Input:" + dump), std::string::npos) << log;
    EXPECT_NE(log.find("Input from File[" + dockYes + "]:" + dump), std::string::npos) << log;
    EXPECT_NE(log.find("Assuming KSD port 8400 for client file01.\n"), std::string::npos) << log;
}

TEST_F(RegisterDockTest, RegisterRefusals) {
    const std::string helpPage = ytest::SessionHelpPage(
        "Registers a new client computer with the Hubserve before or after a decoupled install.", kRegisterUsage,
        {{"hn", "Host name of the client being registered"},
         {"port", "Port number to contact KSD on the client"},
         {"file", "Path of XML file with installation details"},
         {"ocn", "Override client display name in the XML file"},
         {"ohn", "Override client host name in the XML file"},
         {"dock", "Flag to confirm registration"},
         {"roaming", "Flag to indicate roaming client"},
         {"af", "Reads arguments from a file"}});
    const std::string missing = root + "/no-such.args";
    const std::string longest(1023, 'h');
    struct Case : ytest::RunCase {
        bool sent;  // the request reached the Hubserve
    };
    const Case cases[] = {
        {{"neither a host name nor an XML file", " -port 9000 -dock yes", 1,
          {Text("Error: Either XML file path or Client host name should be provided as input.\n")}},
         false},
        {{"neither, with -tf and -tk", " -tf t.token -tk abc", 1,
          {Text("Error: Either XML file path or Client host name should be provided as input.\n")}},
         false},
        {{"-tf with -tk", " -hn h01 -tf t.token -tk abc", 2, {Error("register: " + kConflict)}}, false},
        {{"an argument file that cannot be read", " -af " + missing, 1,
          {Error("register: Error 0x30a: Unable to open the file [" + missing + "] given with the option -af.\n")}},
         false},
        {{"a client that is registered already", " -hn linux01", 2,
          {Error("register: Error 0x400000d3: A client of that name is registered already.\n")}},
         true},
        {{"the longest host name reaches the Hubserve", " -hn " + longest, 2,
          {Error("register: Error 0x400000d1: The client host name is not valid: use letters, digits, '.', '-' and "
                 "'_' only, at most 255 characters.\n")}},
         true},
        {{"a host name that does not fit", " -hn " + longest + "h", 1,
          {Error("register: Error 0x305: Client host name cannot be more than 1023 characters\n")}},
         false},
        {{"an XML path that does not fit", " -file " + std::string(1024, 'f'), 1,
          {Error("register: Error 0x305: XML file path cannot be more than 1023 characters\n")}},
         false},
        {{"a display name that does not fit", " -hn h01 -ocn " + std::string(1024, 'd'), 1,
          {Error("register: Error 0x305: Display name cannot be more than 1023 characters\n")}},
         false},
        {{"an XML file that cannot be read", " -file " + missing, 2,
          {Error("register: Error 0x400000d2: The installation file cannot be read, or it holds no Installation "
                 "element with a client host name.\n")}},
         true},
        {{"an unsupported option", " -hn h01 -c x", 1,
          {Error("register: Error 0x301: Unsupported option -c\n"), Text(kRegisterUsage + ytest::kUsageHint)}},
         false},
        {{"help", " -h", 0, {Text(helpPage)}}, false},
    };
    expectRuns(yclRegister, cases, [&](const Case& c) {
        expectNoCallOnUsageError(c);
        EXPECT_EQ(journal("YSDKRegister").size(), c.sent ? 2u : 0u) << c.what;
    });

    // A port that is no number from 1 to 65535, on the command line or in the file.
    for (const std::string& port :
         std::vector<std::string>{"0", "65536", "99999", "-1", "+80", "abc", "12abc", "99999999999999999999"}) {
        const std::string refused = "register: Error 0x303: Invalid KSD port number " + port +
                                    ". It should be a number from 1 to 65535.\n";
        clearJournal();
        expectRun(yclRegister, " -hn p01 -port \"" + port + "\"", 1, {Error(refused)}, "-port " + port);
        const std::string args = file("port.args", "[hostname]\np02\n[port]\n" + port + "\n");
        expectRun(yclRegister, " -af " + args, 1, {Error(refused)}, "the key port " + port);
        EXPECT_TRUE(calls().empty()) << port;
    }
    const std::string listed = ytest::runCommand(yclListClients, "").out;
    EXPECT_EQ(listed.find("p01 "), std::string::npos);
    EXPECT_EQ(listed.find("p02 "), std::string::npos);

    // Deconfiguring is one-way: registering the name of a deconfigured client
    // says so and how the name is had anew, and configures nothing.
    changeHubcell(ytest::deconfiguredClient(1));
    expectRun(yclRegister, " -hn LINUX01", 2,
              {Error("register: Error 0x400000d3: A client of that name is registered already, and deconfigured, "
                     "which cannot be undone: delete it (ydelete client) to register its name anew.\n")},
              "a deconfigured client");
    EXPECT_EQ(hubcellNumber("SELECT inactive FROM clients WHERE id = 1"), 1);
}

// The client of exactly the typed name is confirmed, else the one client of
// the name in another case; several case twins without the exact spelling are
// refused as ambiguous.
TEST_F(RegisterDockTest, DockConfirmsTheClientOfTheName) {
    struct Case {
        const char* what;
        std::string args;
        std::string clientId;
        std::string roaming;
    } cases[] = {
        {"the exact spelling wins over later ones in another case", " -c web01", "20", "0"},
        {"roaming yes", " -c WEB01 -roaming yes", "21", "1"},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(yclDockClient, c.args);
        EXPECT_EQ(run.code, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, kDocked) << c.what;
        expectSent("YSDKDockClient", {"client.id", "roaming"}, {c.clientId, c.roaming}, c.what);
        expectSent("YSDKGetClients", {"group", "groupFlag"}, {"", "0"}, c.what);
    }
    // Each is confirmed once: a second confirmation is refused.
    expectRun(yclDockClient, " -c web01", 2,
              {Error("dock: Error 0x400000d4: The registration of the client is confirmed already.\n")}, "again");
}

TEST_F(RegisterDockTest, DockRefusalsAndHelp) {
    const std::string helpPage = ytest::SessionHelpPage(
        "Confirms registration of a client that is already registered.", kDockUsage,
        {{"c", "Name of the registered client to confirm"}, {"roaming", "Flag to indicate roaming client"}});
    const ytest::RunCase cases[] = {
        {"no client name", " -roaming yes", 1, {Text("Error: Failed to read client name\n")}},
        {"-tf with -tk", " -c web01 -tf t.token -tk abc", 2, {Error("dock: " + kConflict)}},
        {"an unknown client", " -c web0", 2, {Error("dock: Error 0x303: Invalid Client name web0\n")}},
        {"case twins without the exact spelling", " -c wEB01 -roaming Yes", 2,
         {Error("dock: Error 0x303: Client name wEB01 is ambiguous: none has exactly this name and several differ "
                "from it only in case\n")}},
        {"a longer name", " -c web011", 2, {Error("dock: Error 0x303: Invalid Client name web011\n")}},
        {"an unsupported option", " -c web01 -dock yes", 1,
         {Error("dock: Error 0x301: Unsupported option -dock\n"), Text(kDockUsage + ytest::kUsageHint)}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclDockClient, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKDockClient").empty()) << c.what;
    });
    expectRun(yclDockClient, " -c linux01", 2,
              {Error("dock: Error 0x400000d4: The registration of the client is confirmed already.\n")},
              "a client that was never waiting");
    // A deconfigured client whose registration waits is refused before the Hubserve is asked.
    changeHubcell("UPDATE clients SET inactive = 1 WHERE id = 22;");
    clearJournal();
    expectRun(yclDockClient, " -c Web01", 2, {Error("dock: " + ytest::kClientDeconfigured + "\n")},
              "a deconfigured client");
    EXPECT_TRUE(journal("YSDKDockClient").empty());
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("Error: Failed to read client name from console\n"), std::string::npos);
}

TEST_F(RegisterDockTest, EachFailingCallEndsWithTwoAndAFailingCloseOnlyWarns) {
    const std::string registerError = "register: Error 0x202: The Hubserve cannot be reached\n";
    const std::string dockError = "dock: Error 0x202: The Hubserve cannot be reached\n";
    for (const char* call : {"YSDKInitialize", "YSDKRegister"}) {
        failCall(call, 0x202);
        expectRun(yclRegister, " -hn failing01", 2, {Error(registerError)}, call);
        clearFaults();
    }
    for (const char* call : {"YSDKInitialize", "YSDKGetClients", "YSDKDockClient"}) {
        failCall(call, 0x202);
        expectRun(yclDockClient, " -c web01", 2, {Error(dockError)}, call);
        clearFaults();
    }
    // A failing close after the change: the success line, then the warning, and 0.
    failCall("YSDKDeInitialize", 0x202);
    const ytest::CommandRun registeredRun = ytest::runCommand(yclRegister, " -hn failing01");
    EXPECT_EQ(registeredRun.code, 0);
    EXPECT_EQ(registeredRun.out, kRegistered);
    EXPECT_EQ(registeredRun.err, ytest::CloseFailedWarning("register", ytest::kUnreachable));
    const ytest::CommandRun dockedRun = ytest::runCommand(yclDockClient, " -c web01");
    EXPECT_EQ(dockedRun.code, 0);
    EXPECT_EQ(dockedRun.out, kDocked);
    EXPECT_EQ(dockedRun.err, ytest::CloseFailedWarning("dock", ytest::kUnreachable));
}

}  // namespace register_dock_test
