#include <string>
#include <vector>

#include "commands/protection/ReplicationFixture.h"
#include "ycommand/Commands.h"

namespace list_replication_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ListReplicationTest : public ytest::ReplicationTest {};

const std::string kSetsUsage = "Usage: replicationset [-hs hubserver] -c client [-tf tokenfile] [-tk token] [-h]\n";
const std::string kPairsUsage =
    "Usage: replicationpair [-hs hubserver] -c client -rsn repset [-tf tokenfile] [-tk token] [-h]\n";
const std::string kConflict =
    "Options -t and -tf cannot be used together. Either give the token or the token file\n";
const std::vector<std::string> kSetCalls{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                         "YSDKGetReplicationSets", "YSDKDeInitialize"};
const std::vector<std::string> kPairCalls{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                          "YSDKGetReplicationSets", "YSDKGetReplicationPairs", "YSDKDeInitialize"};

TEST_F(ListReplicationTest, SetsOfTheFirstClientAndFirstReplicationAgent) {
    traceCalls();
    const std::string help = ytest::SessionHelpPage(
        "Lists down all replication sets configured on the given client computer", kSetsUsage,
        {{"c", "Client computer name"}});
    const std::string missing = "replicationset: Error 0x302: Client name not specified\n";
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // client id and agent type of the set request; none when empty
    } cases[] = {
        {"the sets in the Hubserve's order", " -c winrep", 0,
         {Text(Line({{"Docs", 11}}) + Line({{"docs", 11}}) + Line({{"Mail", 11}}) + Line({{"Archive", 11}}) +
               Line({{"Empty", 11}}))},
         {"30", "84"}},
        // RepHost and rephost both match: the one spelled as typed, else the
        // later; RepHost installs 84 before 107.
        {"the client of that name spelled as typed", " -c RepHost", 0, {Text(Line({{"FirstFiles", 14}}))},
         {"20", "84"}},
        {"of clients of that name, none spelled as typed: the later", " -c REPHOST", 0,
         {Text(Line({{"LastWeb", 11}}))}, {"21", "107"}},
        {"the first replication agent installed", " -c dualhost", 0, {Text(Line({{"DualFiles", 13}}))},
         {"29", "84"}},
        {"the single Y_WBA agent", " -c wbahost", 0, {Text(Line({{"WebSet", 10}}))}, {"23", "107"}},
        {"no sets", " -c dest01", 0, {Text("No replications sets to display.\n")}, {"24", "84"}},
        {"no replication agent", " -c norep", 2,
         {Error("replicationset: Error 0x303: Datapod Y_FILE_REPLICATION is not installed on the client, command "
                "cannot run\n")},
         {}},
        {"no such client", " -c nobody", 2, {Error("replicationset: Error 0x303: Invalid Client name nobody\n")}, {}},
        {"no client", "", 1, {Error(missing), Text(kSetsUsage + ytest::kUsageHint)}, {}},
        {"the token conflict comes first", " -tf /tmp/t -tk abc", 2,
         {Error("replicationset: Error 0x303: " + kConflict)},
         {}},
        {"a client name longer than its field", " -c " + std::string(1024, 'c'), 1,
         {Error("replicationset: Error 0x305: Client name cannot be more than 1023 characters\n")}, {}},
        {"help", " -h", 0, {Text(help)}, {}},
    };
    expectRuns(yclListReplicationSets, cases, [&](const Case& c) {
        expectSent("YSDKGetReplicationSets", {"client.id", "appType"}, c.sent, c.what);
        expectNoCallOnUsageError(c);
        if (!c.sent.empty()) expectCallsOfASuccess(yclListReplicationSets, c, kSetCalls);
    });
}

TEST_F(ListReplicationTest, PairsOfTheLastClientAgentAndSet) {
    traceCalls();
    const std::string help = ytest::SessionHelpPage(
        "Lists down all replication pairs under a given replication set", kPairsUsage,
        {{"c", "Client computer name"}, {"rsn", "Replication set name"}});
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // client id, set id and set name of the pair request; none when empty
    } cases[] = {
        // RepHost and rephost both match, neither spelled so: the later, rephost, installs 107 before 84.
        {"the later client and the last agent; the set name as typed", " -c REPHOST -rsn LASTFILES", 0,
         {Text(Line({{"ID", 6}, {"SOURCE PATH", 15}, {"DESTINATION PATH", 20}, {"STATUS", 15}}) +
               Line({{"--", 6}, {"-----------", 15}, {"----------------", 20}, {"------", 15}}) +
               Line({{"9", 6}, {"C:\\last", 15}, {"H:\\last", 20}, {"InitialSync", 15}}))},
         {"21", "9", "LASTFILES"}},
        {"the last agent of dualhost is Y_WBA", " -c dualhost -rsn dualweb", 0,
         {Text(Line({{"ID", 6}, {"SOURCE PATH", 15}, {"DESTINATION PATH", 20}, {"STATUS", 15}}) +
               Line({{"--", 6}, {"-----------", 15}, {"----------------", 20}, {"------", 15}}) +
               Line({{"13", 6}, {"C:\\dualweb", 15}, {"H:\\dualweb", 20}, {"Replicating", 15}}))},
         {"29", "15", "dualweb"}},
        {"a set of the first agent is not found", " -c dualhost -rsn DualFiles", 2,
         {Error("replicationpair: Error 0x303: Invalid Replication set name DualFiles\n")}, {}},
        // Docs and docs both match; the last, docs, wins.
        {"the last set of that name", " -c winrep -rsn DOCS", 0,
         {Text(Line({{"ID", 6}, {"SOURCE PATH", 15}, {"DESTINATION PATH", 20}, {"STATUS", 15}}) +
               Line({{"--", 6}, {"-----------", 15}, {"----------------", 20}, {"------", 15}}) +
               Line({{"3", 6}, {"C:\\docs", 15}, {"H:\\docs", 20}, {"Replicating", 15}}))},
         {"30", "2", "DOCS"}},
        {"no pairs", " -c winrep -rsn empty", 0, {Text("No replications pairs to display.\n")}, {"30", "5", "empty"}},
        {"no replication agent", " -c norep -rsn x", 2,
         {Error("replicationpair: Error 0x303: MRX or WBA Pod is not installed on the client, command cannot run\n")},
         {}},
        {"no such client", " -c nobody -rsn x", 2,
         {Error("replicationpair: Error 0x303: Invalid Client name nobody\n")}, {}},
        {"the missing client comes before the token conflict", " -tf /tmp/t -tk abc", 1,
         {Error("replicationpair: Error 0x302: Client name not specified\n"), Text(kPairsUsage + ytest::kUsageHint)},
         {}},
        {"the token conflict", " -c winrep -tf /tmp/t -tk abc", 2,
         {Error("replicationpair: Error 0x303: " + kConflict)},
         {}},
        {"no set name", " -c winrep", 1,
         {Error("replicationpair: Error 0x302: Replication set name not specified\n"),
          Text(kPairsUsage + ytest::kUsageHint)},
         {}},
        {"help", " -h", 0, {Text(help)}, {}},
    };
    expectRuns(yclListReplicationPairs, cases, [&](const Case& c) {
        expectSent("YSDKGetReplicationPairs", {"client.id", "replicationSet.id", "replicationSet.name"}, c.sent,
                   c.what);
        expectNoCallOnUsageError(c);
        if (!c.sent.empty()) expectCallsOfASuccess(yclListReplicationPairs, c, kPairCalls);
    });
}

TEST_F(ListReplicationTest, EveryStateHasItsName) {
    // Pairs s0 to s14, then s15 and sm1 in states 15 and -1.
    const char* names[] = {"NewPair",      "PreparingForReplication", "InitialSync",   "Paused",
                           "PausePending", "ResumePending",           "Stopped",       "StopPending",
                           "Replicating",  "Failed",                  "Replicating",   "SystemAborting",
                           "SystemAborted", "Unknown",                "LastValidState", "Unknown",
                           "Unknown"};
    std::string table = Line({{"ID", 6}, {"SOURCE PATH", 15}, {"DESTINATION PATH", 20}, {"STATUS", 27}}) +
                        Line({{"--", 6}, {"-----------", 15}, {"----------------", 20}, {"------", 27}});
    for (int i = 0; i < 17; ++i) {
        const std::string suffix = i < 16 ? std::to_string(i) : "m1";
        table += Line({{std::to_string(20 + i), 6}, {"s" + suffix, 15}, {"d" + suffix, 20}, {names[i], 27}});
    }
    expectRun(yclListReplicationPairs, " -c replix -rsn States", 0, {Text(table)});
}

TEST_F(ListReplicationTest, AFailingCallListsNothing) {
    traceCalls();
    expectFailuresPrintNothing(yclListReplicationSets, "replicationset", " -c winrep", kSetCalls);
    expectFailuresPrintNothing(yclListReplicationPairs, "replicationpair", " -c winrep -rsn Docs", kPairCalls);
}

}  // namespace list_replication_test
