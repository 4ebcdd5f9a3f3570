#include <string>
#include <vector>

#include "commands/listing/ListingCommandTest.h"
#include "ycommand/Commands.h"

namespace {

using ytest::Error;
using ytest::HelpLine;
using ytest::Line;
using ytest::Text;

class ListAlertsTest : public ytest::ListingCommandTest {};

const std::string kUsage = "Usage: alert [-hs hubserver] [-tf tokenfile] [-tk token] [-h]\n";

TEST_F(ListAlertsTest, ListsTheAlertsInTheHubservesOrder) {
    const std::string helpPage = "Lists configured Alerts\n\n" + kUsage + "\nOptions:\n" +
                                 HelpLine("hs", 2, "Hubserver host name") +
                                 HelpLine("tf", 2, "Reads token from a file") + HelpLine("tk", 2, "Token string") +
                                 HelpLine("h", 2, "Displays help");
    const std::string table =
        Line({{"NAME", 19}, {"ALERTCATEGORY", 20}, {"ALERTTYPE", 22}, {"CREATOR", 12}}) +
        Line({{"----", 19}, {"-------------", 20}, {"---------", 22}, {"-------", 12}}) +
        Line({{"Backup Failed", 19}, {"Job Management", 20}, {"Data Protection", 22}, {"admin", 12}}) +
        Line({{"Library Offline", 19}, {"Media Management", 20}, {"Library Management", 22}, {"admin", 12}}) +
        Line({{"Disk Space Low", 19}, {"Configuration", 20}, {"MediaAgents", 22}, {"operator", 12}});
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::vector<ytest::Printed> printed;
    } cases[] = {
        {"every alert", "", 0, {Text(table)}},
        {"help", " -h", 0, {Text(helpPage)}},
        {"an unsupported option", " -n Backup Failed", 1,
         {Error("alert: Error 0x301: Unsupported option -n\n"), Text(kUsage + ytest::kUsageHint)}},
    };
    for (const Case& c : cases) expectRun(yclListAlerts, c.args, c.code, c.printed, c.what);
    clearJournal();
    ytest::runCommand(yclListAlerts, "");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetAlerts", "YSDKDeInitialize"}));
    EXPECT_EQ(firstCall("YSDKGetAlerts").field("nameFilter"), "") << "every alert is asked for";
}

TEST_F(ListAlertsTest, NoAlertsPrintNothing) {
    answerNullArray("YSDKGetAlerts");
    expectRun(yclListAlerts, "", 0, {}, "no array");
    clearFaults();
    changeHubcell("DELETE FROM alerts;");
    expectRun(yclListAlerts, "", 0, {}, "an empty array");
}

TEST_F(ListAlertsTest, AFailingCallPrintsOnlyItsError) {
    expectFailuresPrintNothing(yclListAlerts, "alert", "", {"YSDKInitialize", "YSDKGetAlerts", "YSDKDeInitialize"});
}

}  // namespace
