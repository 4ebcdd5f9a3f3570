#include <string>
#include <vector>

#include "commands/listing/ListingCommandTest.h"
#include "ycommand/Commands.h"

namespace {

using ytest::Error;
using ytest::HelpLine;
using ytest::Line;
using ytest::Text;

class ListClientGroupsTest : public ytest::ListingCommandTest {};

const std::string kUsage = "Usage: clientgroup [-hs hubserver] [-tf tokenfile] [-tk token] [-h]\n";

TEST_F(ListClientGroupsTest, ListsTheGroupNamesInTheHubservesOrder) {
    const std::string helpPage = "Lists down all the client computer groups configured in the hubcell\n\n" + kUsage +
                                 "\nOptions:\n" + HelpLine("hs", 2, "Hubserver host name") +
                                 HelpLine("tf", 2, "Reads token from a file") + HelpLine("tk", 2, "Token string") +
                                 HelpLine("h", 2, "Displays help");
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::vector<ytest::Printed> printed;
    } cases[] = {
        {"every group, no header", "", 0,
         {Text(Line({{"Linux Servers", 19}}) + Line({{"Windows Servers", 19}}) + Line({{"Empty Group", 19}}) +
               Line({{"LINUX SERVERS", 19}}))}},
        {"help", " -h", 0, {Text(helpPage)}},
        {"an option of another listing", " -cg Empty Group", 1,
         {Error("clientgroup: Error 0x301: Unsupported option -cg\n"), Text(kUsage + ytest::kUsageHint)}},
    };
    for (const Case& c : cases) expectRun(yclListClientGroups, c.args, c.code, c.printed, c.what);
    clearJournal();
    ytest::runCommand(yclListClientGroups, "");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClientGroups", "YSDKDeInitialize"}));
}

TEST_F(ListClientGroupsTest, NoGroupsPrintNothing) {
    answerNullArray("YSDKGetClientGroups");
    expectRun(yclListClientGroups, "", 0, {}, "no array");
    clearFaults();
    changeHubcell("DELETE FROM client_groups;");
    expectRun(yclListClientGroups, "", 0, {}, "an empty array");
}

TEST_F(ListClientGroupsTest, AFailingCallPrintsOnlyItsError) {
    expectFailuresPrintNothing(yclListClientGroups, "clientgroup", "",
                               {"YSDKInitialize", "YSDKGetClientGroups", "YSDKDeInitialize"});
}

}  // namespace
