// yoperation execute against the stand-in Hubserve: the name and value pairs
// of unknown options, the checks of the options, the help roads, the exit
// value as the code, the response on the console or in a file, and the
// special handling of browse and task requests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kslib/Platform.h"
#include "support/CommandTest.h"
#include "xmlmsg/BrowseMessages.h"
#include "xmlmsg/TaskMessages.h"
#include "ycommand/Commands.h"
#include "ycommand/Wrappers.h"
#include "ysdk/Errors.h"

namespace execute_test {

// What a run prints: text and error lines as ytest::Text and ytest::Error
// give them, and the response, which the console shows between line ends and
// the API mode's output holds as it is.
struct Shown {
    enum Kind { Plain, Failure, Response } kind;
    std::string text;
};
Shown Text(std::string text) { return {Shown::Plain, std::move(text)}; }
Shown Error(std::string text) { return {Shown::Failure, std::move(text)}; }
Shown Response(std::string text) { return {Shown::Response, std::move(text)}; }

struct Case {
    const char* what;
    std::string args;
    int code;
    std::vector<Shown> shown;
};

const std::string kUsage =
    "Usage: execute [-hs hubserver] [-af argsfile] [-req Request] [-insert] [-tf tokenfile] [-tk token] "
    "[-file outFile] [-h]\n";
const std::string kUsageWithHint = kUsage + ytest::kUsageHint;
const std::string kDeclaration = "<?xml version=\"1.0\"?>\n";
const std::string kUnreadable = "execute: Error 0x304: Please provide databrowse request in correct XML format.\n";

int Execute(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclExecute(std::move(args), mode, out, argvMode, argv, argc, nullptr, 0);
}

// The client list the Hubserve answers, of the test Hubcell's clients by id.
std::string ClientList(const std::vector<int>& ids) {
    const char* names[] = {"", "linux01", "winsrv01", "mixed13", "mixed12", "oldhost", "OLDHOST"};
    std::string list = kDeclaration + "<App_GetClientListResponse>\n";
    for (int id : ids)
        list += "  <clients clientId=\"" + std::to_string(id) + "\" clientName=\"" + names[id] + "\" />\n";
    return list + "</App_GetClientListResponse>\n";
}
const std::string kEveryClient = ClientList({1, 2, 3, 4, 5, 6});

std::string ErrorResponse(YSDKResult code) {
    return kDeclaration + "<App_GenericResp errorCode=\"" + std::to_string(code) + "\" errorMessage=\"" +
           ysdk::errorText(code) + "\" />\n";
}

class ExecuteTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        outputFile = root + "/response.xml";
    }
    // The tests that read the journal switch tracing on, each case from an empty journal.
    void trace() {
        traceCalls();
        clearJournal();
    }
    // Writes a request into a file of its own (its path in requestFile); answers -af with it.
    std::string request(const std::string& text) {
        requestFile = root + "/request" + std::to_string(++requests) + ".xml";
        ytest::writeFile(requestFile, text);
        return " -af " + requestFile;
    }
    // Runs the command in console and in API mode and checks its code and
    // everything it printed, in order.
    void expectRun(const std::string& args, int code, const std::vector<Shown>& shown, const std::string& what = "") {
        std::string out, err, output;
        for (const Shown& piece : shown) {
            (piece.kind == Shown::Failure ? err : out) +=
                piece.kind == Shown::Response ? "\n" + piece.text + "\n" : piece.text;
            output += piece.text;
        }
        const ytest::CommandRun console = ytest::runCommand(Execute, args, YAPI_CONSOLE);
        EXPECT_EQ(console.code, code) << what << " (console)";
        EXPECT_EQ(console.out, out) << what << " (console)";
        EXPECT_EQ(console.err, err) << what << " (console)";
        EXPECT_EQ(console.output, err) << what << " (console)";
        const ytest::CommandRun api = ytest::runCommand(Execute, args, YAPI_API);
        EXPECT_EQ(api.code, code) << what << " (API)";
        EXPECT_EQ(api.output, output) << what << " (API)";
        EXPECT_EQ(api.out + api.err, "") << what << " (API)";
    }
    template <typename Check>
    void expectRuns(const std::vector<Case>& cases, Check check) {
        for (const Case& c : cases) {
            clearJournal();
            expectRun(c.args, c.code, c.shown, c.what);
            check(c);
        }
    }

    // The request text YSDKQExecute was sent, as the journal shows it.
    std::string sentText() { return firstCall("YSDKQExecute").field("requestText"); }

    std::string requestFile;
    std::string outputFile;
    int requests = 0;
};

TEST_F(ExecuteTest, UnknownOptionsBecomePairsInOrder) {
    trace();
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::string> names;  // of the pairs, in order
        std::vector<int> listed;         // the clients of the response
    };
    const Case cases[] = {
        {"a value and a quoted value", " -req App_GetClientListRequest -a 1 -clientName \"winsrv01\"",
         {"a", "clientName"}, {2}},
        {"a word twice: the later value holds", " -req App_GetClientListRequest -clientName linux01 -clientName mixed12",
         {"clientName", "clientName"}, {4}},
        {"a word without a value, and known words between",
         " -a -req App_GetClientListRequest -B x -insert -c",
         {"a", "B", "c"}, {1, 2, 3, 4, 5, 6}},
        {"the words of the table in another case are no pairs", " -REQ App_GetClientListRequest -Insert", {},
         {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(Execute, c.args, YAPI_API);
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(run.output, ClientList(c.listed));
        // The journal shows the pairs' names, and none of their values.
        std::vector<std::string> names;
        for (const ysdk::Field& field : firstCall("YSDKQExecute").fields) {
            if (field.name == "option") names.push_back(field.value);
            if (field.name == "value") {
                EXPECT_EQ(field.value, "*****");
            }
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(firstCall("YSDKQExecute").field("requestTag"), "App_GetClientListRequest");
    }

    // In argv mode a quoted value is one word.
    clearJournal();
    const ytest::CommandRun argv =
        ytest::runCommandArgv(Execute, {"yoperation", "execute", "-req", "App_GetClientListRequest", "-b", "two words",
                                        "-file", outputFile, "-file", outputFile + "2", "-insert"});
    EXPECT_EQ(argv.code, 0) << argv.err;
    const ysdk::admin::JournalEntry entry = firstCall("YSDKQExecute");
    EXPECT_EQ(entry.field("option"), "b");
    EXPECT_EQ(entry.field("outputFile"), outputFile + "2") << "the last -file";
    EXPECT_EQ(entry.field("insert"), "yes");
    EXPECT_EQ(ytest::readFile(outputFile + "2"), kEveryClient);
    const ytest::CommandRun quoted = ytest::runCommandArgv(
        Execute, {"yoperation", "execute", "-req", "App_GetClientListRequest", "-clientName", "mixed13"});
    const std::string mixed13 = ClientList({3});
    EXPECT_EQ(quoted.out, "\n" + mixed13 + "\n");
}

TEST_F(ExecuteTest, TheOptionsAreCheckedBeforeTheSession) {
    const std::string format = "execute: Error 0x303: Invalid req or response format. Please check the usage. \n";
    const std::string nothing = "execute: Error 0x302: Insufficient Arguments.XML File / XML Tag is expected.\n";
    const std::string binary = "execute: Error 0x303: Please provide out file name in binary output mode.\n";
    const std::string tag = " -req App_GetClientListRequest";
    const std::vector<Case> cases = {
        {"request format xml", tag + " -inFormat xml", 0, {Response(kEveryClient)}},
        {"request format in capitals", tag + " -inFormat XML", 0, {Response(kEveryClient)}},
        {"request format empty", tag + " -inFormat", 0, {Response(kEveryClient)}},
        {"request format of another word", tag + " -inFormat txt", 1, {Error(format), Text(kUsageWithHint)}},
        {"request format of a longer word", tag + " -inFormat xmlx", 1, {Error(format), Text(kUsageWithHint)}},
        {"response format axml", tag + " -outFormat AXML", 0, {Response(kEveryClient)}},
        {"response format exml",
         tag + " -outFormat exml -clientName linux01",
         0,
         {Response(kDeclaration + "<App_GetClientListResponse>\n  <clients>\n    <clientId>1</clientId>\n"
                                  "    <clientName>linux01</clientName>\n  </clients>\n"
                                  "</App_GetClientListResponse>\n")}},
        {"response format xml", tag + " -outFormat xml", 1, {Error(format), Text(kUsageWithHint)}},
        {"response format bin without -file", tag + " -outFormat bin", 1, {Error(binary), Text(kUsageWithHint)}},
        {"response format BIN without -file", tag + " -outFormat BIN", 1, {Error(binary), Text(kUsageWithHint)}},
        {"formats are checked first", " -outFormat bin -inFormat x", 1, {Error(format), Text(kUsageWithHint)}},
        {"nothing to send", " -file x -insert -a 1", 1, {Error(nothing), Text(kUsageWithHint)}},
        {"-req without a value", " -req", 1, {Error(nothing), Text(kUsageWithHint)}},
        {"-tf with -tk",
         tag + " -tf x -tk y",
         2,
         {Error("execute: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"a host of 256 characters",
         tag + " -hs " + std::string(256, 'h'),
         1,
         {Error("execute: Error 0x305: Hubserver host name cannot be more than 255 characters\n")}},
    };
    trace();
    expectRuns(cases, [&](const Case& c) {
        if (c.code == 0)
            EXPECT_EQ(calls().front(), "YSDKInitialize") << c.what;
        else
            EXPECT_TRUE(calls().empty()) << c.what << ": no SDK call";
    });
}

TEST_F(ExecuteTest, TheRequestComesFromAFileOrTheCaller) {
    trace();
    const std::string text = "<App_GetClientListRequest  clientName=\"mixed12\" >\r\n</App_GetClientListRequest>";
    expectRun(request(text), 0, {Response(ClientList({4}))});
    EXPECT_EQ(sentText(), "<App_GetClientListRequest  clientName=\"*****\" >\r\n</App_GetClientListRequest>")
        << "as it stands, its values masked";

    const std::string missing = root + "/missing.xml";
    expectRun(" -af " + missing, 1, {Error("execute: Error 0x304: Failed to read the input file[" + missing + "].\n")});
    expectRun(" -af " + root, 1, {Error("execute: Error 0x304: Failed to read the input file[" + root + "].\n")});

    // A binary request is named to the Hubserve, which reads it.
    clearJournal();
    expectRun(" -af " + missing + " -inFormat BIN", 2,
              {Error("execute: Error 0x400000c2: The binary request file cannot be read.\n")});
    EXPECT_EQ(firstCall("YSDKQExecute").field("binaryRequestFile"), missing);
    EXPECT_EQ(firstCall("YSDKQExecute").field("requestText"), "");

    // A calling program's request text and flags, when the flags are odd.
    const auto callerRun = [&](int flags) {
        std::string output;
        clearJournal();
        const int code = yclExecute(" -file " + outputFile, YAPI_API, &output, false, nullptr, 0,
                                    "<App_GetClientListRequest clientName=\"winsrv01\"/>", flags);
        return std::make_pair(code, output);
    };
    EXPECT_EQ(callerRun(3).first, 0);
    EXPECT_EQ(firstCall("YSDKQExecute").field("flags"), "3");
    EXPECT_EQ(ytest::readFile(outputFile), ClientList({2}));
    EXPECT_EQ(callerRun(-1).first, 0) << "odd";
    EXPECT_EQ(callerRun(2), std::make_pair(1, std::string("execute: Error 0x302: Insufficient Arguments.XML File / XML "
                                                          "Tag is expected.\n") +
                                                  kUsageWithHint))
        << "even flags: no request of the caller's";
    // The entry point's wrapper hands no request text.
    std::string output;
    EXPECT_EQ(CyclExecute(" -file x", YAPI_API, &output, "<App_GetClientListRequest/>"), 1) << output;
}

TEST_F(ExecuteTest, HelpPagesGoWhereTheirRoadSays) {
    const std::string page = ytest::HelpPage("Generic ycommand to execute any operation.", kUsage,
                                             {{"hs", "Hubserver host name"},
                                              {"af", "Reads arguments from a file"},
                                              {"req", "XML Request(Tag of the xml.)"},
                                              {"insert", "Insert the fields into XML"},
                                              {"tf", "Reads token from a file"},
                                              {"tk", "Token string"},
                                              {"file", "File Name where output is to be written"},
                                              {"h", "Displays help"}});
    trace();
    expectRun(" -req App_GetClientListRequest -a 1 -h -tf x -tk y", 0, {Text(page)});
    EXPECT_TRUE(calls().empty()) << "no session for -h";

    const std::string xmlHelp = "\nShows Options to replace(in input XML)/create(XML Blob).\nUsage:[-option value]\n\n";
    const std::string jobId = " -" + ytest::Cell("jobId", 8) + "Lists only the job of this id, in any state\n";
    const std::string clientName =
        " -" + ytest::Cell("clientName", 13) + "Lists only the jobs of this client (any case)\n";
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::string out;
        std::string err;
        const char* kind;
    };
    const Case cases[] = {
        {"-help", " -req JobManager_GetJobsRequest -help", 0, xmlHelp + jobId, "", "2"},
        {"-morehelp", " -req JobManager_GetJobsRequest -morehelp", 0,
         xmlHelp + " -" + ytest::Cell("jobId", 13) + "Lists only the job of this id, in any state\n" + clientName, "",
         "3"},
        {"both: -help", " -morehelp -help -req JobManager_GetJobsRequest", 0, xmlHelp + jobId, "", "2"},
        {"the request file names the request", request("<JobManager_GetJobsRequest/>") + " -help", 0, xmlHelp + jobId,
         "", "2"},
        {"an unknown request", " -req App_Nothing -HELP", 2, "",
         "execute: Error 0x400000c0: The Hubserve does not know the request.\n", "2"},
    };
    for (const Case& c : cases) {
        for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
            SCOPED_TRACE(std::string(c.what) + (mode == YAPI_API ? " (API)" : " (console)"));
            clearJournal();
            const ytest::CommandRun run = ytest::runCommand(Execute, c.args, mode);
            EXPECT_EQ(run.code, c.code);
            EXPECT_EQ(run.out, c.out) << "standard output in every mode";
            EXPECT_EQ(run.output, c.err);
            EXPECT_EQ(run.err, mode == YAPI_CONSOLE ? c.err : "");
            EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetHelp", "YSDKDeInitialize"}))
                << "not sent, the session closed";
            EXPECT_EQ(firstCall("YSDKGetHelp").field("kind"), c.kind);
        }
    }
}

TEST_F(ExecuteTest, TheExitValueIsTheCode) {
    struct Case {
        const char* what;
        YSDKResult exitValue;  // of a fault; 0: none
        std::string args;
        int code;
    };
    const Case cases[] = {
        {"an answered request", 0, " -req App_GetClientListRequest", 0},
        {"an unknown request", 0, " -req App_Nothing", static_cast<int>(ysdk::kCode<"UnknownRequest">)},
        {"exit value 5", 5, " -req App_GetClientListRequest", 5},
        {"low 32 bits 0", 0x100000000LL, " -req App_GetClientListRequest", 2},
        {"low 32 bits 0 of a negative value", -0x100000000LL, " -req App_GetClientListRequest", 2},
        {"the low 32 bits of a wider value", 0x700000005LL, " -req App_GetClientListRequest", 5},
        {"low 32 bits with the sign bit", 0xfffffffeLL, " -req App_GetClientListRequest", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFaults();
        if (c.exitValue) failCall("Hubserve::RunRequest", c.exitValue);
        const std::string response = c.exitValue ? ErrorResponse(c.exitValue)
                                     : c.code    ? ErrorResponse(ysdk::kCode<"UnknownRequest">)
                                                 : kEveryClient;
        expectRun(c.args, c.code, {Response(response)}, c.what);
    }
    clearFaults();

    // The API mode's output is the response as it stands; the entry point
    // hands it back as the message of a failed call.
    const ytest::CommandRun api = ytest::runCommand(Execute, " -req App_Nothing", YAPI_API);
    EXPECT_EQ(api.output, ErrorResponse(ysdk::kCode<"UnknownRequest">));
}

TEST_F(ExecuteTest, TheResponseGoesIntoTheFileOrIsPrintedWhenItCannot) {
    const std::string written = "Operation Successful.Results written to [" + outputFile + "].";
    expectRun(" -req App_GetClientListRequest -clientName winsrv01 -file " + outputFile, 0, {Text(written)});
    EXPECT_EQ(ytest::readFile(outputFile), ClientList({2}));

    // Binary: the Hubserve writes the file; BIN is written by the command.
    std::remove(outputFile.c_str());
    expectRun(" -req App_GetClientListRequest -clientName mixed13 -outFormat bin -file " + outputFile, 0,
              {Text(written)});
    EXPECT_EQ(ytest::readFile(outputFile), ClientList({3}));
    std::remove(outputFile.c_str());
    expectRun(" -req App_GetClientListRequest -clientName mixed13 -outFormat BIN -file " + outputFile, 0,
              {Text(written)});
    EXPECT_EQ(ytest::readFile(outputFile), ClientList({3}));

    // A request the Hubserve refused: its response is written, and the line says it failed.
    expectRun(" -req App_Nothing -file " + outputFile, static_cast<int>(ysdk::kCode<"UnknownRequest">),
              {Text("Operation Failed.Results written to [" + outputFile + "].")});
    EXPECT_EQ(ytest::readFile(outputFile), ErrorResponse(ysdk::kCode<"UnknownRequest">));

    // A file that cannot be written: the response is printed and the command
    // fails; a failed request keeps its exit value's code.
    const auto unwritten = [](const std::string& file, const char* reason, bool carriedOut) {
        return std::string(carriedOut ? "Operation Successful.But Failed to write the results to out file."
                                      : "Operation Failed.Failed to write the results to out file.") +
               "\nPlease check the path of the file[" + file + "].Failed to write the output to the file: " + reason +
               ".\n\nOutput:";
    };
    const std::pair<std::string, const char*> unwritable[] = {{root + "/no/such/out.xml", "No such file or directory"},
                                                              {"/dev/full", "No space left on device"}};
    for (const auto& [file, reason] : unwritable) {
        expectRun(" -req App_GetClientListRequest -clientName linux01 -file " + file, 2,
                  {Text(unwritten(file, reason, true)), Response(ClientList({1}))}, file);
        failCall("Hubserve::RunRequest", 5);
        const ytest::CommandRun api = ytest::runCommand(Execute, " -req App_GetClientListRequest -file " + file, YAPI_API);
        EXPECT_EQ(api.code, 5) << file;
        EXPECT_EQ(api.output, unwritten(file, reason, false) + ErrorResponse(5)) << file;
        clearFaults();
    }

    // A failed close adds its line after the output; the code stays the exit value's.
    failCall("YSDKDeInitialize", 0x202);
    expectRun(" -req App_Nothing", static_cast<int>(ysdk::kCode<"UnknownRequest">),
              {Response(ErrorResponse(ysdk::kCode<"UnknownRequest">)),
               Error("execute: Error 0x202: The Hubserve cannot be reached\n")});
    // After an answered request a failed close is a warning that the request
    // was carried out (this one only reads), and the code stays 0.
    expectRun(" -req App_GetClientListRequest", 0,
              {Response(kEveryClient), Error(ytest::RequestCloseFailedWarning("execute", ytest::kUnreachable))});
    clearFaults();
    failCall("YSDKQExecute", 0x202);
    expectRun(" -req App_GetClientListRequest", 2, {Error("execute: Error 0x202: The Hubserve cannot be reached\n")});
}

TEST_F(ExecuteTest, WithoutTheInstallationNameNothingRuns) {
    KSPI_Focus::setFocus(std::string(1024, 'i'));
    const ytest::CommandRun run = ytest::runCommand(Execute, " -req App_GetClientListRequest", YAPI_API);
    KSPI_Focus::setFocus("Instance001");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "yExecute: Error 0x40000006:The Hubserve cannot carry out a request of this kind. ");
    EXPECT_EQ(run.output, "");
}

// Browse requests: the output file, the token, and local sign-ins as root or not.
class ExecuteBrowseTest : public ExecuteTest {
protected:
    void SetUp() override {
        ExecuteTest::SetUp();
        ysdk::admin::Status status = ysdk::admin::loadHubcell(kHost, ytest::fixturePath("indexbrowse.sql"));
        ASSERT_TRUE(status.ok()) << status.message;
        browse = request(
            "<databrowse_BrowseRequest opType=\"Browse\"><entity clientName=\"linux01\"/>"
            "<paths path=\"/data/sub\"/></databrowse_BrowseRequest>");
    }
    std::string browse;
};

TEST_F(ExecuteBrowseTest, TheTokenGoesIntoTheRequestAndTheResultsIntoTheFile) {
    trace();
    setSetting("Log", "level", "10");
    expectRun(browse + " -file " + outputFile, 0, {});
    EXPECT_NE(ytest::readFile(outputFile).find("/data/sub/b.bin"), std::string::npos) << ytest::readFile(outputFile);
    EXPECT_EQ(journal("Hubserve::RunRequest").at(0).field("token"), "valid");
    EXPECT_NE(sentText().find("<Message type=\"*****\" subtype=\"*****\">"), std::string::npos)
        << "sent in the generic form";
    EXPECT_EQ(sentText().find(defaultToken()), std::string::npos);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "YSDKInitialize", "getYSDKTokenInfoWrapper", "YSDKConstructTokenWrapper", "YSDKQExecute",
                           "Hubserve::RunRequest", "YSDKDeInitialize", "YSDKInitialize", "getYSDKTokenInfoWrapper",
                           "YSDKConstructTokenWrapper", "YSDKQExecute", "Hubserve::RunRequest", "YSDKDeInitialize"}));
    // The log holds the file's path, never the request with the token.
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("Input File[" + requestFile + "]"), std::string::npos) << log;
    EXPECT_EQ(log.find(defaultToken()), std::string::npos) << log;
    EXPECT_EQ(log.find("Message type"), std::string::npos) << log;

    // An -hs names the Hubserve whose token goes in; without one, the configured host.
    clearJournal();
    ytest::runCommand(Execute, browse + " -file " + outputFile + " -hs " + kHost);
    EXPECT_EQ(firstCall("getYSDKTokenInfoWrapper").field("host"), kHost);
}

TEST_F(ExecuteBrowseTest, RefusedBrowseRequests) {
    trace();
    const std::string noFile = "execute: Error 0x302: Please provide output file name for databrowse request.\n";
    const std::vector<Case> cases = {
        {"no output file", browse, 1, {Error(noFile), Text(kUsageWithHint)}},
        {"no output file, the generic form",
         request("<Message type=\"100\" subtype=\"92\"/>"),
         1,
         {Error(noFile), Text(kUsageWithHint)}},
        {"an element the form does not have",
         request("<databrowse_BrowseRequest><nothing/></databrowse_BrowseRequest>") + " -file " + outputFile,
         1,
         {Error(kUnreadable), Text(kUsageWithHint)}},
        {"a prefixed name",
         request("<b:databrowse_BrowseRequest xmlns:b=\"urn:b\"/>") + " -file " + outputFile,
         1,
         {Error(kUnreadable), Text(kUsageWithHint)}},
    };
    expectRuns(cases, [&](const Case& c) {
        EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKDeInitialize", "YSDKInitialize",
                                                     "YSDKDeInitialize"}))
            << c.what << ": refused before the token";
    });

    failCall("YSDKConstructTokenWrapper", 0x202);
    expectRun(browse + " -file " + outputFile, 2, {Error("execute: Error 0x202: The Hubserve cannot be reached\n")});
    clearFaults();
    failCall("getYSDKTokenInfoWrapper", 0x202);
    expectRun(browse + " -file " + outputFile, 2, {Error("execute: Error 0x202: The Hubserve cannot be reached\n")});
    EXPECT_TRUE(journal("YSDKQExecute").empty());
}

TEST_F(ExecuteBrowseTest, ALocalSignInBrowsesOnlyAsRoot) {
    const std::string refused =
        "execute: Error 0x304: yoperation execute with browse xml is not supported for "
        "localadmin non root user. Use ylist backupfiles -h.\n";
    struct Case {
        const char* user;
        const char* uid;
        bool refused;
        bool keptTwin = false;  // a name only a store made before names were unique in any case holds
    } cases[] = {
        {"-localadmin", "1000", true}, {"localadmin", "1000", true},         {"-localuser", "1000", true},
        {"-localadmin", "0", false},   {"-LocalAdmin", "1000", false, true}, {"--localadmin", "1000", false},
        {kUser, "1000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " as uid " + c.uid);
        // Administrators, since generic requests need the right.
        if (c.keptTwin)
            addCaseTwin(c.user, true);
        else if (std::string(c.user) != kUser)
            ysdk::admin::addUser(kHost, c.user, "secret-" + password, true);
        ASSERT_TRUE(ysdk::admin::signIn(kHost, c.user).ok());
        ytest::UserIdOverride uid(c.uid);
        trace();
        std::remove(outputFile.c_str());
        if (c.refused) {
            expectRun(browse + " -file " + outputFile, 1, {Error(refused)});
            EXPECT_TRUE(journal("YSDKQExecute").empty());
            EXPECT_EQ(journal("YSDKConstructTokenWrapper").size(), 2u) << "refused after the token";
            EXPECT_EQ(ytest::fileMode(outputFile), -1);
        } else {
            expectRun(browse + " -file " + outputFile, 0, {});
            EXPECT_EQ(journal("Hubserve::RunRequest").at(0).field("token"), "valid");
            EXPECT_NE(ytest::readFile(outputFile).find("/data/sub/b.bin"), std::string::npos);
        }
    }
}

// A browse request built from its tag is a browse request too: it needs its
// file, gets the token, and a local sign-in sends it only as root.
TEST_F(ExecuteBrowseTest, ABrowseNamedByItsTagAloneIsHandledAsOne) {
    trace();
    setSetting("Log", "level", "10");
    const std::string tag = " -req databrowse_BrowseRequest";
    expectRun(tag, 1,
              {Error("execute: Error 0x302: Please provide output file name for databrowse request.\n"),
               Text(kUsageWithHint)});
    clearJournal();
    const ytest::CommandRun run = ytest::runCommand(Execute, tag + " -file " + outputFile, YAPI_API);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(journal("Hubserve::RunRequest").at(0).field("token"), "valid");
    EXPECT_EQ(firstCall("YSDKQExecute").field("requestTag"), "databrowse_BrowseRequest");

    ysdk::admin::addUser(kHost, "-localadmin", "secret-" + password, false);
    ASSERT_TRUE(ysdk::admin::signIn(kHost, "-localadmin").ok());
    ytest::UserIdOverride uid("1000");
    clearJournal();
    expectRun(tag + " -file " + outputFile, 1,
              {Error("execute: Error 0x304: yoperation execute with browse xml is not supported for localadmin non "
                     "root user. Use ylist backupfiles -h.\n")});
    EXPECT_TRUE(journal("YSDKQExecute").empty());
}

// Task requests of a local sign-in of a process that does not run as root.
class ExecuteTaskTest : public ExecuteTest {
protected:
    void SetUp() override {
        ExecuteTest::SetUp();
        // An administrator, since generic requests need the right.
        ysdk::admin::addUser(kHost, "-localuser", "secret-" + password, true);
        ASSERT_TRUE(ysdk::admin::signIn(kHost, "-localuser").ok());
        changeHubcell("INSERT OR REPLACE INTO settings(key, value) VALUES('user_access:-localuser', '/home/ann')");
        trace();
    }

    static std::string Task(const std::string& associations, const std::string& subTasks) {
        return "<TMMsg_CreateTaskReq><taskInfo>" + associations + subTasks + "</taskInfo></TMMsg_CreateTaskReq>";
    }
    static std::string SubTask(int type) {
        return "<subTasks><subTask subTaskType=\"" + std::to_string(type) + "\"/></subTasks>";
    }

    // Whose access each subtask of the task runs with, as the job that the
    // Hubserve started for the run's response says: the user's ("-localuser"),
    // none ("-") or another ("?"); empty when no subtask carries any.
    std::string RunsWith(const ytest::CommandRun& run) {
        const std::string mark = "jobId=\"";
        const size_t at = run.output.find(mark);
        EXPECT_NE(at, std::string::npos) << run.output;
        if (at == std::string::npos) return "no job";
        const std::string description = readJob(std::atoll(run.output.c_str() + at + mark.size())).description;
        const std::string access = "; user access: ";
        const size_t listed = description.find(access);
        return listed == std::string::npos ? "" : description.substr(listed + access.size());
    }
};

TEST_F(ExecuteTaskTest, FileSystemSubtasksGetTheAccessInformation) {
    ytest::UserIdOverride uid("1000");
    // Both case twins configured, so that the Hubserve starts the task on either.
    changeHubcell("UPDATE clients SET inactive = 0 WHERE id = 5;");
    const std::string fileSystem = "<associations clientName=\"LINUX01\" appName=\"file system\"/>";
    struct Case {
        const char* what;
        std::string args;
        std::string access;  // whose access each subtask runs with
        const char* entity;  // the client id the access information was asked for
    };
    const Case cases[] = {
        {"two file-system subtasks and another", request(Task(fileSystem, SubTask(3) + SubTask(4) + SubTask(3))),
         "-localuser,-,-localuser", "1"},
        {"a type whose low 32 bits are 3",
         request(Task(fileSystem, SubTask(3) + "<subTasks><subTask subTaskType=\"4294967299\"/></subTasks>")),
         "-localuser,-localuser", "1"},
        {"a Unix file-system agent type and a client id",
         request(Task("<associations clientId=\"3\" appType=\"29\"/>", SubTask(3))), "-localuser", "3"},
        {"a name wins over a type; the last client wins",
         request(Task("<associations appName=\"File System\" appType=\"33\" clientName=\"mixed13\"/><associations "
                      "clientName=\"winsrv01\" appType=\"33\"/>",
                      SubTask(3))),
         "-localuser", "2"},
        {"a client named by case twins, neither spelled so: the later of them",
         request(Task("<associations clientName=\"Oldhost\" appName=\"File System\"/>", SubTask(3))), "-localuser",
         "6"},
        {"a client named by case twins, the earlier spelled so",
         request(Task("<associations clientName=\"oldhost\" appName=\"File System\"/>", SubTask(3))), "-localuser",
         "5"},
        {"pairs that make the subtask a file-system one",
         request(Task("<associations clientName=\"mixed12\" appName=\"Oracle\"/>", SubTask(4))) +
             " -appName \"File System\" -subTaskType 3",
         "-localuser", "4"},
        {"a Windows agent type is no file system",
         request(Task("<associations clientName=\"linux01\" appType=\"33\"/>", SubTask(3))), "", nullptr},
        {"another agent name", request(Task("<associations clientName=\"linux01\" appName=\"Oracle\"/>", SubTask(3))),
         "", nullptr},
        {"a subtask without a type", request(Task(fileSystem, "<subTasks><subTask/></subTasks>")), "", nullptr},
        {"the generic form", "", "-localuser,-", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string args = c.args;
        if (args.empty()) {
            TMMsg::CreateTaskReq task;
            ASSERT_EQ(task.unserialize(Task(fileSystem, SubTask(3) + SubTask(5))), 0);
            std::string text;
            task.serialize(text, false);
            EXPECT_EQ(text.find("TMMsg_CreateTaskReq"), std::string::npos) << "the tag is nowhere in it";
            args = request(text);
        }
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(Execute, args, YAPI_API);
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(RunsWith(run), c.access);
        const std::vector<ysdk::admin::JournalEntry> asked = journal("KSSIDINFO::GetUserAccesInfo");
        if (c.entity) {
            ASSERT_FALSE(asked.empty());
            for (const auto& entry : asked) EXPECT_EQ(entry.field("entity"), c.entity);
            EXPECT_NE(sentText().find("<Message "), std::string::npos) << "sent changed, in the generic form";
            EXPECT_EQ(firstCall("YSDKQExecute").field("option"), "") << "its pairs are in it";
        } else {
            EXPECT_TRUE(asked.empty());
            EXPECT_EQ(sentText().rfind("<TMMsg_CreateTaskReq>", 0), 0u) << "unchanged";
        }
    }

    // The setting nCLIENTID names the client whatever the associations name,
    // a client id they carry included; the Hubserve then starts the task on
    // the client the associations name, and refuses one it lacks.
    setSetting("FileSystemAgent", "nCLIENTID", "42");
    for (const std::string association : {"clientName=\"nosuch\"", "clientId=\"3\""}) {
        SCOPED_TRACE(association);
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(
            Execute, request(Task("<associations " + association + " appName=\"File System\"/>", SubTask(3))),
            YAPI_API);
        EXPECT_EQ(firstCall("KSSIDINFO::GetUserAccesInfo").field("entity"), "42");
        EXPECT_TRUE(journal("YSDKGetClients").empty());
        if (association.find("nosuch") != std::string::npos) {
            EXPECT_EQ(run.code, 2);
            EXPECT_NE(run.output.find("The Hubcell holds no client named nosuch."), std::string::npos) << run.output;
        } else {
            EXPECT_EQ(RunsWith(run), "-localuser");
        }
    }
}

TEST_F(ExecuteTaskTest, RefusedTaskRequests) {
    ytest::UserIdOverride uid("1000");
    const std::string fileSystem = "appName=\"File System\"";
    const std::vector<Case> cases = {
        {"no client name or id",
         request(Task("<associations " + fileSystem + "/>", SubTask(3))),
         1,
         {Error("execute: Error 0x304: Client name/ID not set.\n"), Text(kUsageWithHint)}},
        {"a client of no such name",
         request(Task("<associations clientName=\"nosuch\" " + fileSystem + "/>", SubTask(3))),
         1,
         {Error("execute: Error 0x304: Client ID not found.\n"), Text(kUsageWithHint)}},
        {"an element the form does not have",
         request(Task("<nothing/>", "")),
         1,
         {Error(kUnreadable), Text(kUsageWithHint)}},
        {"the name with a prefix",
         request("<t:TMMsg_CreateTaskReq xmlns:t=\"urn:t\"><t:taskInfo/></t:TMMsg_CreateTaskReq>"),
         1,
         {Error(kUnreadable), Text(kUsageWithHint)}},
        {"a text that is no XML", request("<TMMsg_CreateTaskReq"), 1, {Error(kUnreadable), Text(kUsageWithHint)}},
        {"a request built from the task's tag with a pair its form has not",
         " -req TMMsg_CreateTaskReq -clientName linux01",
         1,
         {Error(kUnreadable), Text(kUsageWithHint)}},
        {"pairs that make a request the task, unreadable",
         request("<Message type=\"1\" subtype=\"1\"><Nothing/></Message>") + " -type 12 -subtype 175",
         1,
         {Error(kUnreadable), Text(kUsageWithHint)}},
        {"a moniker naming the task", " -op x:TMMsg_CreateTaskReq", 1, {Error(kUnreadable), Text(kUsageWithHint)}},
        {"a binary request file",
         " -af " + root + "/request.bin -inFormat bin",
         1,
         {Error(kUnreadable), Text(kUsageWithHint)}},
        {"options of another message",
         request("<Message type=\"12\" subtype=\"175\"><Object index=\"2\" field=\"2\" id=\"0x88c3d3\">"
                 "<Message type=\"12\" subtype=\"40\"><List index=\"3\" field=\"3\" id=\"0x52b412\">"
                 "<Message type=\"18\" subtype=\"46\"><Text index=\"15\" field=\"39\" id=\"0xaa704c\">File System"
                 "</Text><Int index=\"17\" field=\"47\" id=\"0x253646\">1</Int></Message></List>"
                 "<List index=\"5\" field=\"5\" id=\"0x68b52e\"><Message type=\"12\" subtype=\"41\">"
                 "<Object index=\"1\" field=\"1\" id=\"0xa047e5\"><Message type=\"12\" subtype=\"10\">"
                 "<Int index=\"3\" field=\"6\" id=\"0xe7d0bf\">3</Int></Message></Object>"
                 "<Object index=\"4\" field=\"4\" id=\"0x86869e\"><Message type=\"12\" subtype=\"999\"/></Object>"
                 "</Message></List></Message></Object></Message>"),
         1,
         {Error(kUnreadable), Text(kUsageWithHint)}},
    };
    expectRuns(cases, [&](const Case& c) {
        EXPECT_TRUE(journal("YSDKQExecute").empty()) << c.what << ": not sent";
        EXPECT_EQ(journal("getYSDKTokenInfoWrapper").size(), 2u) << c.what << ": after the sign-in was read";
    });

    failCall("YSDKGetClients", 0x202);
    expectRun(request(Task("<associations clientName=\"linux01\" " + fileSystem + "/>", SubTask(3))), 1,
              {Error("execute: Error 0x202: The Hubserve cannot be reached\n")});
    clearFaults();
    failCall("getYSDKTokenInfoWrapper", 0x202);
    expectRun(request(Task("", SubTask(3))), 2, {Error("execute: Error 0x202: The Hubserve cannot be reached\n")});
}

TEST_F(ExecuteTaskTest, OtherSenderAndRequestsPassAsTheyStand) {
    const std::string task =
        "<TMMsg_CreateTaskReq>\n  <taskInfo><associations clientName=\"linux01\" appName=\"File System\"/>" +
        SubTask(3) + "</taskInfo>\r\n</TMMsg_CreateTaskReq>";
    const std::string shown =
        "<TMMsg_CreateTaskReq>\n  <taskInfo><associations clientName=\"*****\" appName=\"*****\"/><subTasks>"
        "<subTask subTaskType=\"*****\"/></subTasks></taskInfo>\r\n</TMMsg_CreateTaskReq>";
    struct Case {
        const char* what;
        const char* user;
        const char* uid;
        std::string args;
        std::string shown;  // the request text the journal shows
    };
    const Case cases[] = {
        {"root", "-localuser", "0", request(task), shown},
        {"an ordinary user", kUser, "1000", request(task), shown},
        {"a request of another message", "-localuser", "1000",
         request("<App_GetClientListRequest note=\"TMMsg_CreateTaskReq\"/>"), "<App_GetClientListRequest note=\"*****\"/>"},
        {"the task's name in another case", "-localuser", "1000", request("<TMMSG_CREATETASKREQ/>"),
         "<TMMSG_CREATETASKREQ/>"},
        {"no XML from an ordinary user", kUser, "1000", request("<TMMsg_CreateTaskReq"), "<TMMsg_CreateTaskReq"},
        {"an empty task built from its tag has nothing to add", "-localuser", "1000", " -req TMMsg_CreateTaskReq", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ysdk::admin::signIn(kHost, c.user).ok());
        ytest::UserIdOverride uid(c.uid);
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(Execute, c.args, YAPI_API);
        EXPECT_EQ(sentText(), c.shown);
        EXPECT_TRUE(journal("KSSIDINFO::GetUserAccesInfo").empty());
        if (run.output.find("jobId=") != std::string::npos) {
            EXPECT_EQ(RunsWith(run), "");
        }
    }
}

}  // namespace execute_test
