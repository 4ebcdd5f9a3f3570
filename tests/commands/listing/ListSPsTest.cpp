#include <string>
#include <vector>

#include "commands/listing/ListingCommandTest.h"
#include "ycommand/Commands.h"

namespace {

using ytest::Error;
using ytest::HelpLine;
using ytest::Line;
using ytest::Text;

class ListSPsTest : public ytest::ListingCommandTest {};

const std::string kUsage = "Usage: sp [-hs hubserver] [-tf tokenfile] [-tk token] [-h]\n";

TEST_F(ListSPsTest, ListsThePolicyNamesInTheHubservesOrder) {
    const std::string helpPage = "Lists down all (types of) storage policies available in the hubcell\n\n" + kUsage +
                                 "\nOptions:\n" + HelpLine("hs", 2, "Hubserver host name") +
                                 HelpLine("tf", 2, "Reads token from a file") + HelpLine("tk", 2, "Token string") +
                                 HelpLine("h", 2, "Displays help");
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::vector<ytest::Printed> printed;
    } cases[] = {
        {"every policy, no header", "", 0,
         {Text(Line({{"SP_Daily", 13}}) + Line({{"SP_Weekly", 13}}) + Line({{"sp_daily", 13}}) +
               Line({{"SP_Logs", 13}}) + Line({{"SP_Empty", 13}}))}},
        {"help", " -h", 0, {Text(helpPage)}},
        {"an option of another listing", " -sp SP_Daily", 1,
         {Error("sp: Error 0x301: Unsupported option -sp\n"), Text(kUsage + ytest::kUsageHint)}},
    };
    for (const Case& c : cases) expectRun(yclListSPs, c.args, c.code, c.printed, c.what);
    clearJournal();
    ytest::runCommand(yclListSPs, "");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKDeInitialize"}));
}

TEST_F(ListSPsTest, NoPoliciesPrintNothing) {
    answerNullArray("YSDKGetStoragePolicies");
    expectRun(yclListSPs, "", 0, {}, "no array");
    clearFaults();
    changeHubcell("DELETE FROM storage_policies;");
    expectRun(yclListSPs, "", 0, {}, "an empty array");
}

TEST_F(ListSPsTest, AFailingCallPrintsOnlyItsError) {
    expectFailuresPrintNothing(yclListSPs, "sp", "",
                               {"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKDeInitialize"});
}

}  // namespace
