// A server script and a web request run by tool processes, with the session
// of the sign-in that an earlier process made.

#include <string>

#include "support/HttpServer.h"
#include "support/Hubserve.h"

namespace {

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
    EXPECT_EQ(refused.err, "execscript: Error 0x307: The client is deconfigured.\n");

    // An output file that cannot be written fails the command; the output is printed.
    ProcessRun full = runTool("yoperation", {"execscript", "-sn", "GetVersionInfo", "-file", "/dev/full"});
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.out.find("Please check the path of the file[/dev/full].Failed to write the output to the file."),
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
    EXPECT_EQ(failed.err, "Curl: Error 0x281: The web request failed.\n");
}

}  // namespace
