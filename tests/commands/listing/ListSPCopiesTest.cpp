#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_sp_copies_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ListSPCopiesTest : public ytest::CommandTest {};

const std::string kUsage = "Usage: spcopy [-hs hubserver] -sp storagepolicy [-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies",
                                      "YSDKDeInitialize"};

TEST_F(ListSPCopiesTest, ListsTheCopiesOfThePolicyNamedWithoutRegardToCase) {
    traceCalls();
    const std::string helpPage =
        ytest::SessionHelpPage("Lists all the copies, primary and secondary, under the given storage policy", kUsage,
                               {{"sp", "Storage policy name"}});
    const std::string missing = "spcopy: Error 0x302: Storage Policy name not specified\n";
    struct Case : ytest::RunCase {
        std::vector<std::string> policy;  // id and name sent in the copies request; none when empty
    } cases[] = {
        // Policy names are compared without regard to case.
        {"the copies in the Hubserve's order", " -sp sp_weekly", 0,
         {Text(Line({{"Primary", 11}}) + Line({{"Archive", 11}}))}, {"2", "sp_weekly"}},
        // SP_Daily and sp_daily both match; the later one wins, the name goes as typed.
        {"the last policy of that name wins", " -sp SP_DAILY", 0,
         {Text(Line({{"Primary", 13}}) + Line({{"Secondary", 13}}))}, {"3", "SP_DAILY"}},
        {"a policy without copies", " -sp sp_empty", 0, {}, {"5", "sp_empty"}},
        {"no such policy", " -sp SP_Nothing", 2,
         {Error("spcopy: Error 0x303: Invalid Storage Policy name SP_Nothing\n")}, {}},
        {"no -sp", "", 1, {Error(missing), Text(kUsage + ytest::kUsageHint)}, {}},
        {"-sp without a value", " -sp", 1, {Error(missing), Text(kUsage + ytest::kUsageHint)}, {}},
        {"the token conflict comes before the missing -sp", " -tf /tmp/token -tk abc", 2,
         {Error("spcopy: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")},
         {}},
        {"a name longer than its field", " -sp " + std::string(1024, 'p'), 1,
         {Error("spcopy: Error 0x305: Storage Policy name cannot be more than 1023 characters\n")}, {}},
        {"help", " -h", 0, {Text(helpPage)}, {}},
    };
    // SP_Empty loses its primary copy, as a store of an older build may hold a policy without copies.
    leaveInvariantUnchecked("policy_has_one_primary_copy", "SP_Empty is planted without copies, to list none");
    changeHubcell("DELETE FROM storage_policy_copies WHERE policy_id = 5;");
    // A copy that sorts before the one the Hubserve answers first.
    changeHubcell("INSERT INTO storage_policy_copies(id, policy_id, name) VALUES (8, 2, 'Archive');");
    expectRuns(yclListSPCopies, cases, [&](const Case& c) {
        expectSent("YSDKGetStoragePolicyCopies", {"storagePolicy.id", "storagePolicy.name"}, c.policy, c.what);
        expectNoCallOnUsageError(c);
    });
    clearJournal();
    ytest::runCommand(yclListSPCopies, " -sp SP_Daily");
    EXPECT_EQ(calls(), kCalls);
}

TEST_F(ListSPCopiesTest, NoCopiesPrintNothing) {
    answerNullArray("YSDKGetStoragePolicyCopies");
    expectRun(yclListSPCopies, " -sp SP_Daily", 0, {});
}

TEST_F(ListSPCopiesTest, AFailingCallPrintsOnlyItsError) {
    traceCalls();
    expectFailuresPrintNothing(yclListSPCopies, "spcopy", " -sp SP_Daily", kCalls);
}

}  // namespace list_sp_copies_test
