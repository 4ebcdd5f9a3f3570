// The listings that take only the session options and make one listing call:
// client groups, storage policies and alerts.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace plain_listings_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

struct PlainListing {
    const char* word;
    ytest::CommandFunction command;
    const char* call;         // the SDK call that lists
    const char* description;  // the first line of the help page
    std::string listed;       // what a run without options prints
    const char* listedWhat;
    std::string otherArgs;  // an option the listing does not take, with its value
    const char* otherOption;
    const char* otherWhat;
    const char* emptying;  // SQL that empties what is listed
    std::vector<std::pair<std::string, std::string>> request;  // fields the listing call sends
};

void PrintTo(const PlainListing& listing, std::ostream* out) { *out << listing.word; }

std::vector<PlainListing> plainListings() {
    return {
        {"clientgroup", yclListClientGroups, "YSDKGetClientGroups",
         "Lists down all the client computer groups configured in the hubcell",
         Line({{"Linux Servers", 19}}) + Line({{"Windows Servers", 19}}) + Line({{"Empty Group", 19}}) +
             Line({{"LINUX SERVERS", 19}}),
         "every group, no header", " -cg Empty Group", "-cg", "an option of another listing",
         "DELETE FROM client_groups;", {}},
        {"sp", yclListSPs, "YSDKGetStoragePolicies",
         "Lists down all (types of) storage policies available in the hubcell",
         Line({{"SP_Daily", 13}}) + Line({{"SP_Weekly", 13}}) + Line({{"sp_daily", 13}}) + Line({{"SP_Logs", 13}}) +
             Line({{"SP_Empty", 13}}),
         "every policy, no header", " -sp SP_Daily", "-sp", "an option of another listing",
         "DELETE FROM storage_policies; UPDATE subclients SET storage_policy = '';"
         "UPDATE instances SET commandline_sp = '', log_sp = '', default_sp = '';",
         {}},
        {"alert", yclListAlerts, "YSDKGetAlerts", "Lists configured Alerts",
         Line({{"NAME", 19}, {"ALERTCATEGORY", 20}, {"ALERTTYPE", 22}, {"CREATOR", 12}}) +
             Line({{"----", 19}, {"-------------", 20}, {"---------", 22}, {"-------", 12}}) +
             Line({{"Backup Failed", 19}, {"Job Management", 20}, {"Data Protection", 22}, {"admin", 12}}) +
             Line({{"Library Offline", 19}, {"Media Management", 20}, {"Library Management", 22}, {"admin", 12}}) +
             Line({{"Disk Space Low", 19}, {"Configuration", 20}, {"MediaAgents", 22}, {"operator", 12}}),
         "every alert", " -n Backup Failed", "-n", "an unsupported option", "DELETE FROM alerts;",
         // Every alert is asked for.
         {{"nameFilter", ""}}},
    };
}

class PlainListingTest : public ytest::CommandTest, public ::testing::WithParamInterface<PlainListing> {
protected:
    std::vector<std::string> sequence() const { return {"YSDKInitialize", GetParam().call, "YSDKDeInitialize"}; }
};

TEST_P(PlainListingTest, ListsWhatTheHubserveAnswersInItsOrder) {
    traceCalls();
    const PlainListing& listing = GetParam();
    const std::string word = listing.word;
    const std::string usage = "Usage: " + word + " [-hs hubserver] [-tf tokenfile] [-tk token] [-h]\n";
    const ytest::RunCase cases[] = {
        {listing.listedWhat, "", 0, {Text(listing.listed)}},
        {"help", " -h", 0, {Text(ytest::SessionHelpPage(listing.description, usage, {}))}},
        {listing.otherWhat, listing.otherArgs, 1,
         {Error(word + ": Error 0x301: Unsupported option " + listing.otherOption + "\n"),
          Text(usage + ytest::kUsageHint)}},
    };
    expectRuns(listing.command, cases);
    clearJournal();
    ytest::runCommand(listing.command, "");
    EXPECT_EQ(calls(), sequence());
    for (const auto& [field, value] : listing.request) EXPECT_EQ(firstCall(listing.call).field(field), value) << field;
}

TEST_P(PlainListingTest, NothingListedPrintsNothing) {
    const PlainListing& listing = GetParam();
    answerNullArray(listing.call);
    expectRun(listing.command, "", 0, {}, "no array");
    clearFaults();
    changeHubcell(listing.emptying);
    expectRun(listing.command, "", 0, {}, "an empty array");
}

TEST_P(PlainListingTest, AFailingCallPrintsOnlyItsError) {
    traceCalls();
    expectFailuresPrintNothing(GetParam().command, GetParam().word, "", sequence());
}

INSTANTIATE_TEST_SUITE_P(PlainListings, PlainListingTest, ::testing::ValuesIn(plainListings()),
                         [](const ::testing::TestParamInfo<PlainListing>& info) {
                             return std::string(info.param.word);
                         });

}  // namespace plain_listings_test
