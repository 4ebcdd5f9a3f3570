#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_global_filters_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ListGlobalFiltersTest : public ytest::CommandTest {};

const std::string kUsage =
    "Usage: globalfilter [-hs hubserver] -t filter type [-tf tokenfile] [-tk token] [-h]\n";

TEST_F(ListGlobalFiltersTest, ListsThePatternsOfOneFamily) {
    traceCalls();
    const std::string helpPage = ytest::SessionHelpPage("Lists configured globalfilters", kUsage,
                                                        {{"t", "Filter type (Windows|Unix|Netware)"}});
    const std::vector<ytest::Printed> missing{Error("globalfilter: Error 0x302: Subclient type not specified\n"),
                                              Text(kUsage + ytest::kUsageHint)};
    struct Case : ytest::RunCase {
        bool listed;  // the filters were asked for
    } cases[] = {
        {"Windows", " -t Windows", 0,
         {Text(Line({{"*.tmp", 19}}) + Line({{"C:\\pagefile.sys", 19}}) + Line({{"*\\Temp\\*", 19}}))}, true},
        {"the family word in any case", " -t unix", 0,
         {Text(Line({{"*.o", 10}}) + Line({{"/tmp/*", 10}}) + Line({{"/proc", 10}}))}, true},
        {"a family without filters", " -t NETWARE", 0, {}, true},
        {"an unknown family", " -t Linux", 0, {}, true},
        // A missing family answers 2 here, not 1.
        {"no -t", "", 2, missing, false},
        {"-t without a value", " -t", 2, missing, false},
        {"the token conflict comes first", " -tf /tmp/token -tk abc", 2,
         {Error("globalfilter: Error 0x303: Options -t and -tf cannot be used together. Either give the token or "
                "the token file\n")},
         false},
        {"help", " -h", 0, {Text(helpPage)}, false},
    };
    expectRuns(yclListGlobalFilters, cases, [&](const Case& c) {
        EXPECT_EQ(!journal("YSDKGetGlobalFilters").empty(), c.listed) << c.what;
        EXPECT_EQ(!journal("YSDKInitialize").empty(), c.listed) << c.what;
    });
    clearJournal();
    ytest::runCommand(yclListGlobalFilters, " -t Unix");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetGlobalFilters", "YSDKDeInitialize"}));
}

TEST_F(ListGlobalFiltersTest, NoFiltersPrintNothing) {
    answerNullArray("YSDKGetGlobalFilters");
    expectRun(yclListGlobalFilters, " -t Windows", 0, {});
}

TEST_F(ListGlobalFiltersTest, AFailingCallPrintsOnlyItsError) {
    traceCalls();
    expectFailuresPrintNothing(yclListGlobalFilters, "globalfilter", " -t Windows",
                               {"YSDKInitialize", "YSDKGetGlobalFilters", "YSDKDeInitialize"});
}

}  // namespace list_global_filters_test
