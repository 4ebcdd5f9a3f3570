#include <string>
#include <vector>

#include "commands/protection/ReplicationFixture.h"
#include "ycommand/Commands.h"

namespace replication_operation_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ReplicationOperationTest : public ytest::ReplicationTest {
protected:
    // Set id, set name, pair id, operation and state of each YSDKReplication request, in order.
    std::vector<std::vector<std::string>> requests() {
        std::vector<std::vector<std::string>> sent;
        for (const auto& entry : journal("YSDKReplication"))
            sent.push_back({entry.field("replicationSet.id"), entry.field("replicationSet.name"),
                            entry.field("pair.id"), entry.field("operation"), entry.field("pairState")});
        return sent;
    }
    // The STATUS column of a set's pair listing, one state name per pair.
    std::vector<std::string> states(const std::string& client, const std::string& set) {
        ytest::CommandRun run = ytest::runCommand(yclListReplicationPairs, " -c " + client + " -rsn " + set);
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<std::string> names;
        size_t start = run.out.find('\n', run.out.find('\n') + 1) + 1;  // past the header and its rule
        while (start < run.out.size()) {
            const size_t end = run.out.find('\n', start);
            std::string line = run.out.substr(start, end - start);
            line.erase(line.find_last_not_of(' ') + 1);
            names.push_back(line.substr(line.find_last_of(' ') + 1));
            start = end + 1;
        }
        return names;
    }
};

const std::string kUsage =
    "Usage: replication [-hs hubserver] -c client -rsn repset -rpi reppairid -o "
    "start|startfullsync|abort|forceabort|suspend|resume [-tf tokenfile] [-tk token] [-h]\n";
const std::string kDone = "Replication operation successful";

TEST_F(ReplicationOperationTest, RequestsByOperationPairAndPlatform) {
    traceCalls();
    const std::string help = ytest::SessionHelpPage(
        "Performs replication operations on a replication pair", kUsage,
        {{"c", "Client computer name"},
         {"rsn", "Replication set name"},
         {"rpi", "Replication pair id"},
         {"o", "Operation"}});
    struct Case : ytest::RunCase {
        std::vector<std::vector<std::string>> sent;  // the YSDKReplication requests, in order
    } cases[] = {
        // A Unix-family client: one request for the named set as typed, pair 0, state 0.
        {"suspend on a Unix client", " -c replix -rsn unixset -o SUSPEND", 0, {Text(kDone)},
         {{"10", "unixset", "0", "1", "0"}}},
        // winrep: Docs (8, 3), docs (10) and Archive (3, 3) form group 7, Mail (8) group 3.
        {"suspend over the group; the last qualifying pair's state", " -c winrep -rsn Docs -o suspend", 0,
         {Text(kDone)}, {{"1", "", "0", "1", "8"}, {"2", "", "0", "1", "10"}}},
        {"resume over the group of the last set of that name", " -c winrep -rsn DOCS -o Resume", 0, {Text(kDone)},
         {{"1", "", "0", "2", "3"}, {"4", "", "0", "2", "3"}}},
        {"no set of the group qualifies", " -c winrep -rsn empty -o resume", 0, {Text(kDone)}, {}},
        {"start names one pair", " -c winrep -rsn mail -o START -rpi 4", 2,
         {Error("replication: Error 0x40000022: The current state of the replication pair does not allow this "
                "operation.\n")},
         {{"3", "mail", "4", "0", "8"}}},
        {"abort", " -c winrep -rsn Mail -o abort -rpi 4", 0, {Text(kDone)}, {{"3", "Mail", "4", "3", "8"}}},
        {"a pair of another set", " -c winrep -rsn Mail -o abort -rpi 1", 2,
         {Error("replication: Error 0x303: Invalid Replication pair id 1\n")}, {}},
        {"suspend refuses a pair id", " -c winrep -rsn Mail -o suspend -rpi 5", 1,
         {Error("replication: Error 0x303: Suspend/Resume operations can only be performed on a replication set\n"),
          Text(kUsage + ytest::kUsageHint)},
         {}},
        {"start needs a pair id", " -c winrep -rsn Mail -o start", 1,
         {Error("replication: Error 0x302: Replication pair id not specified\n"), Text(kUsage + ytest::kUsageHint)},
         {}},
        {"pair id 0 is no pair id", " -c winrep -rsn Mail -o startfullsync -rpi 0", 1,
         {Error("replication: Error 0x302: Replication pair id not specified\n"), Text(kUsage + ytest::kUsageHint)},
         {}},
        {"an unknown operation", " -c winrep -rsn Mail -o pause", 1,
         {Error("replication: Error 0x303: Invalid operation pause\n")}, {}},
        {"no operation", " -c winrep -rsn Mail", 1,
         {Error("replication: Error 0x302: Operation not specified\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"no set", " -c winrep -o start", 1,
         {Error("replication: Error 0x302: Replication set name not specified\n"), Text(kUsage + ytest::kUsageHint)},
         {}},
        {"no client", " -rsn Mail -o start", 1,
         {Error("replication: Error 0x302: Client name not specified\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"no such client", " -c nobody -rsn Mail -o resume", 2,
         {Error("replication: Error 0x303: Invalid Client name nobody\n")}, {}},
        {"no replication agent", " -c norep -rsn Mail -o resume", 2,
         {Error("replication: Error 0x303: Datapod Y_FILE_REPLICATION or Y_WBA is not installed on the client, "
                "command cannot run\n")},
         {}},
        {"no such set", " -c winrep -rsn Mails -o resume", 2,
         {Error("replication: Error 0x303: Invalid Replication set name Mails\n")}, {}},
        {"help", " -h", 0, {Text(help)}, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from the fixture's states.
        changeHubcell("UPDATE replication_pairs SET state = CASE id WHEN 1 THEN 8 WHEN 2 THEN 3 WHEN 3 THEN 10 "
                      "WHEN 4 THEN 8 WHEN 5 THEN 3 WHEN 6 THEN 3 WHEN 10 THEN 8 ELSE state END;");
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclReplication, c.args);
        EXPECT_EQ(run.code, c.code) << c.what;
        std::string err, out;
        for (const ytest::Printed& p : c.printed) (p.error ? err : out) += p.text;
        EXPECT_EQ(run.err, err) << c.what;
        EXPECT_EQ(run.out, out) << c.what;
        EXPECT_EQ(requests(), c.sent) << c.what;
        expectNoCallOnUsageError(c);
    }
}

TEST_F(ReplicationOperationTest, EachOperationMovesThePairItsWay) {
    struct Step {
        const char* operation;
        int code;
        const char* state;  // the pair's state afterwards
    } steps[] = {
        {"resume", 2, "Replicating"},  // only a paused pair resumes: the Hubserve refuses
        {"suspend", 0, "Paused"},
        {"suspend", 2, "Paused"},  // a paused pair does not suspend again
        {"resume", 0, "Replicating"},
        {"abort -rpi 10", 0, "Stopped"},
        {"start -rpi 10", 0, "Replicating"},
        {"forceabort -rpi 10", 0, "SystemAborted"},
        {"startfullsync -rpi 10", 0, "InitialSync"},
        {"startfullsync -rpi 10", 2, "InitialSync"},
    };
    for (const Step& step : steps) {
        ytest::CommandRun run =
            ytest::runCommand(yclReplication, std::string(" -c replix -rsn UnixSet -o ") + step.operation);
        EXPECT_EQ(run.code, step.code) << step.operation << ": " << run.err;
        EXPECT_EQ(states("replix", "UnixSet"), std::vector<std::string>{step.state}) << step.operation;
    }
}

TEST_F(ReplicationOperationTest, AFailingPairsFetchSendsNothing) {
    traceCalls();
    failCall("YSDKGetReplicationPairs", 0x202);
    // Code 1 with the SDK's text for it.
    expectRun(yclReplication, " -c winrep -rsn Docs -o suspend", 2,
              {Error("replication: Error 0x1: The Hubserve answered an error that has no description.\n")});
    EXPECT_TRUE(requests().empty());
}

// The pairs of a group's sets answered as a null array: of no entries, no set
// holds a pair to suspend and nothing is sent; one that claims entries cannot
// be read, and fails as a failing fetch does.
TEST_F(ReplicationOperationTest, APairsFetchWithoutItsEntriesSendsNothing) {
    traceCalls();
    answerNullArray("YSDKGetReplicationPairs");
    expectRun(yclReplication, " -c winrep -rsn Docs -o suspend", 0, {Text(kDone)});
    EXPECT_TRUE(requests().empty());
    clearFaults();
    answerNullArray("YSDKGetReplicationPairs", 0, 2);
    expectRun(yclReplication, " -c winrep -rsn Docs -o suspend", 2,
              {Error("replication: Error 0x1: The Hubserve answered an error that has no description.\n")});
    EXPECT_TRUE(requests().empty());
}

TEST_F(ReplicationOperationTest, TheThirdOfFourRequestsFails) {
    traceCalls();
    // Two more sets of group 7 with a pair that suspends.
    changeHubcell("INSERT INTO replication_sets(id, client_id, app_type, name, group_number) VALUES "
                  "(40, 30, 84, 'More', 7), (41, 30, 84, 'Most', 7);"
                  "INSERT INTO replication_pairs(id, set_id, state) VALUES (40, 40, 2), (41, 41, 1);");
    failCall("YSDKReplication", 0x202, 1, 3);
    ytest::CommandRun run = ytest::runCommand(yclReplication, " -c winrep -rsn docs -o suspend");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "replication: Error 0x202: The Hubserve cannot be reached\n");
    const std::vector<std::vector<std::string>> sent{{"1", "", "0", "1", "8"},
                                                     {"2", "", "0", "1", "10"},
                                                     {"40", "", "0", "1", "2"}};
    EXPECT_EQ(requests(), sent) << "the fourth request (set 41) is not sent";
    // "docs" lists the last set of that name in any case: docs, which the second request paused.
    EXPECT_EQ(states("winrep", "docs"), std::vector<std::string>{"Paused"});
    EXPECT_EQ(states("winrep", "More"), std::vector<std::string>{"InitialSync"});
    EXPECT_EQ(states("winrep", "Most"), std::vector<std::string>{"PreparingForReplication"});
}

TEST_F(ReplicationOperationTest, AFailingCloseAfterTheRequestsOnlyWarns) {
    // No set of the group qualifies: nothing is sent, so every run ends alike.
    expectCloseFailureWarns(yclReplication, "replication", " -c winrep -rsn Empty -o resume", {Text(kDone)});
}

}  // namespace replication_operation_test
