// A server script and a web request run by tool processes, with the session
// of the sign-in that an earlier process made.

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/HttpServer.h"
#include "support/CommandTest.h"

namespace script_and_web_request_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class ScriptAndWebRequestSessionTest : public ytest::HubserveTest {};

TEST_F(ScriptAndWebRequestSessionTest, AScriptRunsOnTheHubserve) {
    ProcessRun run = runTool("yoperation", {"execscript", "-dbn", "hubserv", "-sn", "CheckLinkCredentials", "-si",
                                            "site one", "-p1", "secret", "-si", "tester", "-format", "csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\nSite,User,Result\nsite one,tester,Verified\n");
    EXPECT_EQ(run.err, "");

    ProcessRun refused = runTool("yoperation", {"execscript", "-sn", "GetClientStatus", "-c", "oldhost"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "execscript: " + ytest::kClientDeconfigured + "\n");

    // An output file that cannot be written fails the command; the output is printed.
    ProcessRun full = runTool("yoperation", {"execscript", "-sn", "GetVersionInfo", "-file", "/dev/full"});
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.out.find("Please check the path of the file[/dev/full].Failed to write the output to the file: No "
                            "space left on device.\n"),
              std::string::npos)
        << full.out;
    EXPECT_NE(full.out.find("Hubserve\t11.0.0"), std::string::npos) << full.out;
}

TEST_F(ScriptAndWebRequestSessionTest, AWebRequestCarriesTheSignedInSession) {
    ytest::LoopbackHttpServer server;
    server.answer("/status", {200, "OK", {}, "<status>up</status>", false});
    ProcessRun run = runTool("ycurl", {"-op", "GET", "-url", server.url("/status"), "-header", "Accept: text/xml"}, "",
                             {{"no_proxy", "127.0.0.1"}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "<status>up</status>");
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("Accept"), "text/xml");
    EXPECT_EQ(server.requests()[0].header("Authtoken"), defaultToken());

    ProcessRun failed =
        runTool("ycurl", {"-op", "GET", "-url", server.url("/missing")}, "", {{"no_proxy", "127.0.0.1"}});
    EXPECT_EQ(failed.status, 2);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "Curl: Error 0x281: The web request failed. The web server answered the status 404.\n");
}

// With -file the body takes that file's place, and standard output says
// where; a file that cannot be written is named with the system's reason,
// nothing is sent, and nothing claims success.
TEST_F(ScriptAndWebRequestSessionTest, AWebRequestWritesItsBodyIntoTheOutputFile) {
    ytest::LoopbackHttpServer server;
    server.answer("/status", {200, "OK", {}, "<status>up</status>", false});
    const std::map<std::string, std::string> direct{{"no_proxy", "127.0.0.1"}};
    const std::string replaced = root + "/replaced.xml";
    ytest::writeFile(replaced, std::string(4096, 'x'));
    const std::string fifo = root + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string file;
        int status;
        std::string why;  // the reason a file cannot be written; empty when it is written
    } cases[] = {
        {"a new file", root + "/out.xml", 0, ""},
        {"a file that held more", replaced, 0, ""},
        {"a missing folder", root + "/nodir/out.xml", 2, "No such file or directory"},
        {"a folder", root, 2, "Is a directory"},
        {"a FIFO, never waited on", fifo, 2, "not a regular file"},
        {"a device", "/dev/full", 2, "not a regular file"},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessRun run =
            runTool("ycurl", {"-op", "GET", "-url", server.url("/status"), "-file", c.file}, "", direct);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.why.empty()) {
            ++sent;
            EXPECT_EQ(run.out, "Results written to [" + c.file + "].\n");
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(ytest::readFile(c.file), "<status>up</status>");
        } else {
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "Curl: Error 0x70c: Failed to open the output file[" + c.file + "]: " + c.why + "\n");
        }
        EXPECT_EQ(server.requests().size(), sent);
    }
    // A failed request leaves the file as it was and says nothing of it.
    const ProcessRun missing =
        runTool("ycurl", {"-op", "GET", "-url", server.url("/missing"), "-file", replaced}, "", direct);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "Curl: Error 0x281: The web request failed. The web server answered the status 404.\n");
    EXPECT_EQ(ytest::readFile(replaced), "<status>up</status>");
}

// A ycurl ended by SIGTERM or SIGHUP while it waits for the answer leaves the
// file as it was and no new file beside it, and ends by that signal.
TEST_F(ScriptAndWebRequestSessionTest, AWebRequestEndedByASignalLeavesTheFileAsItWasAndNothingBeside) {
    ytest::LoopbackHttpServer server;
    server.answer("/slow", {200, "OK", {}, "", true});
    ytest::DirectLoopback direct;
    const std::string folder = root + "/answers";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string file = folder + "/answer.xml";
    ytest::writeFile(file, "<kept/>");
    const auto inFolder = [&folder] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    };
    size_t sent = 0;
    for (const int number : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(number);
        ytest::ToolAtTerminal tool("ycurl", {"-op", "GET", "-url", server.url("/slow"), "-file", file});
        // Once the server has the request, the new file lies beside the file.
        ++sent;
        for (int wait = 0; wait < 3000 && server.requests().size() < sent; ++wait) usleep(10000);
        ASSERT_EQ(server.requests().size(), sent);
        EXPECT_EQ(inFolder().size(), 2u);
        tool.signal(number);
        const int status = tool.waitStatus();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;
        EXPECT_EQ(ytest::readFile(file), "<kept/>");
        EXPECT_EQ(inFolder(), std::set<std::string>{"answer.xml"});
    }
}

// The body goes out whole, NUL bytes included; a redirect is not followed
// and names where it points.
TEST_F(ScriptAndWebRequestSessionTest, AWebRequestWritesTheWholeBodyAndRefusesARedirect) {
    ytest::LoopbackHttpServer server;
    std::string body("<a>\0</a>", 8);
    body.append(100000, '\0').append("end");
    server.answer("/binary", {200, "OK", {}, body, false});
    server.answer("/moved", {302, "Found", {"Location: https://other.example.com/login"}, "go away", false});
    const std::map<std::string, std::string> direct{{"no_proxy", "127.0.0.1"}};
    ProcessRun run = runTool("ycurl", {"-op", "GET", "-url", server.url("/binary")}, "", direct);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.size(), body.size());
    EXPECT_TRUE(run.out == body);

    ProcessRun moved = runTool("ycurl", {"-op", "GET", "-url", server.url("/moved")}, "", direct);
    EXPECT_EQ(moved.status, 2);
    EXPECT_EQ(moved.out, "");
    EXPECT_EQ(moved.err,
              "Curl: Error 0x281: The web server answered the status 302 and redirects to "
              "https://other.example.com/login; redirects are not followed.\n");
    EXPECT_EQ(server.requests().size(), 2u);
}

// The objects the dynamic loader brought into a tool process, from the
// loader's own record of the files it loaded.
std::string loadedFiles(const std::string& folder) {
    std::string loaded;
    DIR* records = opendir(folder.c_str());
    if (!records) return loaded;
    while (dirent* entry = readdir(records))
        if (entry->d_name[0] != '.') loaded += ytest::readFile(folder + "/" + entry->d_name);
    closedir(records);
    return loaded;
}

// Start-up maps only what every command uses: libcurl and its libraries come
// into a process only when a web request is sent.
TEST_F(ScriptAndWebRequestSessionTest, OnlyAWebRequestLoadsLibcurl) {
    ytest::LoopbackHttpServer server;
    server.answer("/status", {200, "OK", {}, "up", false});
    struct Case {
        std::string tool;
        std::vector<std::string> args;
        bool loadsLibcurl;
    } cases[] = {
        {"ylist", {"client"}, false},
        {"ylogin", {"-h"}, false},
        {"ylogout", {"-h"}, false},
        {"yinfo", {"-h"}, false},
        {"ycreate", {"-h"}, false},
        {"ydelete", {"-h"}, false},
        {"ymodify", {"-h"}, false},
        {"yoperation", {"-h"}, false},
        {"ylibrary", {"-h"}, false},
        {"ymedia", {"-h"}, false},
        {"ydrive", {"-h"}, false},
        {"ycurl", {"-h"}, false},
        {"ycurl", {"-op", "GET", "-url", server.url("/status")}, true},
    };
    int run = 0;
    for (const Case& c : cases) {
        const std::string folder = root + "/loader" + std::to_string(++run);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ProcessRun ran =
            runTool(c.tool, c.args, "",
                    {{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", folder + "/files"}, {"no_proxy", "127.0.0.1"}});
        const std::string loaded = loadedFiles(folder);
        ASSERT_NE(loaded.find("libycommand.so"), std::string::npos) << c.tool << ": the loader's record is read";
        EXPECT_EQ(loaded.find("libcurl.so") != std::string::npos, c.loadsLibcurl) << c.tool << " " << ran.err;
        if (!c.loadsLibcurl) {
            EXPECT_EQ(loaded.find("libssl.so"), std::string::npos) << c.tool;
        }
    }
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace script_and_web_request_session_test
