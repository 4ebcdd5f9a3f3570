#include <string>
#include <vector>

#include "ClientServicesFixture.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace check_readiness_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: checkready [-hs hubserver] -c client [-sm summary] [-dt detail] [-tf tokenfile] [-tk token] [-h]\n";

using CheckReadinessTest = ytest::ClientServicesTest;

// The printed texts and the code by the client's report and the -sm and -dt switches.
TEST_F(CheckReadinessTest, TheTextsFollowTheSwitchesAndTheCodeTheVerdict) {
    traceCalls();
    struct Case : ytest::RunCase {
        std::string clientId;  // the id the readiness request carried
    };
    const std::string readyDetail = "Detailed Report:Communications: up\nDatapods: ready\n";
    const Case cases[] = {
        {{"the summary by default", " -c ready01", 0, {Text("Summary:All services of ready01 are up\n")}}, "30"},
        {{"-sm", " -c ready01 -sm", 0, {Text("Summary:All services of ready01 are up\n")}}, "30"},
        {{"-dt alone", " -c ready01 -dt", 0, {Text(readyDetail)}}, "30"},
        {{"-dt before -sm: the summary first", " -c ready01 -dt -sm", 0,
          {Text("Summary:All services of ready01 are up\n" + readyDetail)}},
         "30"},
        {{"partly ready", " -c partly01 -sm -dt", 3,
          {Text("Summary:Some services of partly01 are down\nDetailed Report:Communications: up\nDatapods: down\n")}},
         "31"},
        {{"not ready", " -c notready01", 4, {Text("Summary:notready01 cannot be reached\n")}}, "32"},
        {{"an empty summary prints nothing, its label included", " -c blank01", 0, {}}, "33"},
        {{"a report text is printed as data", " -c blank01 -dt", 0,
          {Text("Detailed Report:Only a detail for blank01 (100% %s)")}},
         "33"},
        {{"ready and not partly ready is ready", " -c BLANK01 -sm", 0, {}}, "33"},
        {{"of twins in case, the earlier spelled as typed", " -c twin01", 0, {Text("Summary:twin01 is ready\n")}}, "34"},
        {{"of twins in case, the later spelled as typed", " -c TWIN01", 4, {Text("Summary:TWIN01 is not ready\n")}},
         "35"},
        {{"of twins in case, neither spelled as typed: the later", " -c Twin01", 4,
          {Text("Summary:TWIN01 is not ready\n")}},
         "35"},
        {{"a state without a report set: deconfigured", " -c oldhost", 4,
          {Text("Summary:Client oldhost is not ready: it is deconfigured.\n")}},
         "5"},
        {{"a state without a report set: ready", " -c web02 -sm", 0,
          {Text("Summary:Client web02 is ready.\n")}},
         "23"},
        {{"a state without a report set: waiting for docking", " -c web01 -dt", 3,
          {Text("Detailed Report:Client web01\n  Release: 13\n  Registration: not confirmed\n  Datapods: none\n")}},
         "20"},
    };
    expectRuns(yclCheckReadiness, cases, [&](const Case& c) {
        expectSent("YSDKCheckReadiness", {"client.id"}, {c.clientId}, c.what);
        expectSent("YSDKGetClients", {"group", "groupFlag"}, {c.args.substr(4, c.args.find(' ', 4) - 4), "0"},
                   c.what);
    });
}

TEST_F(CheckReadinessTest, RefusalsAndHelp) {
    traceCalls();
    const std::string helpPage = ytest::SessionHelpPage("Gives report of the readiness of  the client", kUsage,
                                                        {{"c", "Client computer name"},
                                                         {"sm", "Displays summary of check readiness"},
                                                         {"dt", "Displays detailed report on check readiness"}});
    const std::string conflict =
        "checkready: Error 0x303: Options -tk and -tf cannot be used together. Either give the token or the token file\n";
    const ytest::RunCase cases[] = {
        {"no client name", " -sm", 1, {Error("checkready: Error 0x302: Clientname cannot be empty\n")}},
        {"an empty client name", " -c \"\"", 1, {Error("checkready: Error 0x302: Clientname cannot be empty\n")}},
        {"-tf with -tk comes before the client name", " -tf t.token -tk abc", 2, {Error(conflict)}},
        {"an unknown client", " -c ready0", 2, {Error("checkready: Error 0x303: Invalid Client name [ready0]\n")}},
        {"a longer name", " -c ready011", 2, {Error("checkready: Error 0x303: Invalid Client name [ready011]\n")}},
        {"an unsupported option", " -c ready01 -x", 1,
         {Error("checkready: Error 0x301: Unsupported option -x\n"), Text(kUsage + ytest::kUsageHint)}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclCheckReadiness, cases, [&](const ytest::RunCase& c) {
        if (c.code != 2 || c.args.find("-tk") != std::string::npos) {
            EXPECT_TRUE(calls().empty()) << c.what;
        }
        EXPECT_TRUE(journal("YSDKCheckReadiness").empty()) << c.what;
    });
}

TEST_F(CheckReadinessTest, EachFailingCallEndsWithTwo) {
    const std::string error = "checkready: Error 0x202: The Hubserve cannot be reached\n";
    struct Case {
        const char* call;
        std::vector<ytest::Printed> printed;
    } cases[] = {
        {"YSDKInitialize", {Error(error)}},
        {"YSDKGetClients", {Error(error)}},
        {"YSDKCheckReadiness", {Error(error)}},
        // The summary is out before the session is closed.
        {"YSDKDeInitialize", {Text("Summary:All services of ready01 are up\n"), Error(error)}},
    };
    for (const auto& c : cases) {
        clearFaults();
        failCall(c.call, 0x202);
        expectRun(yclCheckReadiness, " -c ready01", 2, c.printed, c.call);
    }
}

}  // namespace check_readiness_test
