#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace move_entity_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

const std::string kUsage =
    "Usage: move [-hs hubserver] -sc sourceclient -a Datapod -i instance -dc destinationclient [-tf tokenfile] "
    "[-tk token] [-af argsfile] [-h]\n";
const std::string kMoved = "Move operation successful.\n";

class MoveEntityTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath("client_retirement.sql")).ok());
    }
    // Every Oracle instance back on the client the Hubcell gives it, and
    // ora13 (103) its twin ORA13's kept twin again: once ORA13 has moved
    // away, mixed13's index holds ora13, which would refuse ORA13 back.
    void putInstancesBack() {
        changeHubcell("UPDATE instances SET kept_twin = 1 WHERE id = 103; "
                      "UPDATE instances SET client_id = 1 WHERE id IN (2, 3); "
                      "UPDATE instances SET client_id = 3 WHERE id IN (102, 103); "
                      "UPDATE instances SET client_id = 4 WHERE id = 403;");
    }
    // The Oracle instances `ylist instance` shows for a client.
    std::string instancesOf(const std::string& client) {
        return ytest::runCommand(yclListInstances, " -c " + client + " -a Y_ORACLE").out;
    }
};

TEST_F(MoveEntityTest, TheInstanceMovesFromTheOneSourceThatHoldsIt) {
    traceCalls();
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::string err;
        // What the move request sent: sources, instance id, instance name, destination id; empty: no request.
        std::vector<std::string> sent;
        std::string destination;  // the client whose instances are listed afterwards
        std::string listed;
    } cases[] = {
        {"three sources, only the second holds it", " -sc winsrv01 -sc linux01 -sc mixed13 -i orcltest -dc mixed12",
         0, "", {"winsrv01,linux01,mixed13", "3", "orcltest", "4", "mixed12"}, "mixed12",
         Line({{"orcltest", 12}}) + Line({{"ORCL", 12}})},
        {"two sources hold it", " -sc linux01 -sc mixed12 -i ORCL -dc mixed13", 2,
         "move: Error 0x303: Instance ORCL is present in more than one source clients specified\n", {}, "mixed13",
         Line({{"ORA13", 9}}) + Line({{"ora13", 9}})},
        {"no source holds it", " -sc mixed13 -sc mixed12 -i orcltest -dc mixed12", 2,
         "move: Error 0x303: Instance orcltest is not found in any of the source clients specified\n", {}, "", ""},
        {"a source without the Datapod is passed over", " -sc winsrv01 -i ORCL -dc mixed13", 2,
         "move: Error 0x303: Instance ORCL is not found in any of the source clients specified\n", {}, "", ""},
        {"an unknown source stops even when another holds it", " -sc linux01 -sc nohost -i ORCL -dc mixed13", 2,
         "move: Error 0x303: Invalid source client name nohost\n", {}, "", ""},
        {"a source name is taken whole", " -sc linux01,mixed13 -i ORCL -dc mixed13", 2,
         "move: Error 0x303: Invalid source client name linux01,mixed13\n", {}, "", ""},
        {"an unknown destination", " -sc linux01 -i ORCL -dc mixed1", 2,
         "move: Error 0x303: Invalid destination client name mixed1\n", {}, "", ""},
        {"the exact instance spelling wins", " -sc mixed13 -i ORA13 -dc linux01", 0, "",
         {"mixed13", "102", "ORA13", "1", "linux01"}, "linux01",
         Line({{"ORCL", 12}}) + Line({{"orcltest", 12}}) + Line({{"ORA13", 12}})},
        // Without an instance of exactly the typed name, two in other cases leave unsaid which was meant.
        {"no exact spelling and two in another case", " -sc MIXED13 -i Ora13 -dc LINUX01", 2,
         "move: Error 0x303: Instance name Ora13 is ambiguous: none has exactly this name and several differ from it "
         "only in case\n",
         {}, "", ""},
        {"the destination is not compared with the sources", " -sc linux01 -i ORCL -dc LINUX01", 2,
         "move: Error 0x40000065: The instance is on the destination client already.\n",
         {"linux01", "2", "ORCL", "1", "LINUX01"}, "", ""},
        {"a destination without the Datapod", " -sc linux01 -i ORCL -dc winsrv01", 2,
         "move: Error 0x40000015: The Datapod is not installed on the client winsrv01.\n",
         {"linux01", "2", "ORCL", "2", "winsrv01"},
         "", ""},
        {"a destination whose Datapod is deconfigured", " -sc linux01 -i ORCL -dc dept01", 2,
         "move: Error 0x308: The Datapod is deconfigured on the client.\n", {"linux01", "2", "ORCL", "401", "dept01"},
         "", ""},
        {"a destination holding the name", " -sc linux01 -i orcl -dc mixed12", 2,
         "move: Error 0x40000014: An instance or backup set of that name already exists.\n",
         {"linux01", "2", "orcl", "4", "mixed12"}, "", ""},
        {"the RAC Datapod is taken", " -sc linux01 -a Y_ORACLE_RAC -i ORCL -dc mixed13", 2,
         "move: Error 0x303: Instance ORCL is not found in any of the source clients specified\n", {}, "", ""},
    };
    for (const Case& c : cases) {
        putInstancesBack();
        clearJournal();
        const bool agentGiven = c.args.find(" -a ") != std::string::npos;
        const ytest::CommandRun run = ytest::runCommand(yclMoveEntity, c.args + (agentGiven ? "" : " -a Y_ORACLE"));
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
        EXPECT_EQ(run.out, c.code == 0 ? kMoved : "") << c.what;
        expectSent("YSDKMoveEntity",
                   {"sourceClients", "instance.id", "instance.name", "destination.id", "destination.name", "appType.id",
                    "appType.name", "backupSet.id", "backupSet.name", "subclient.id", "subclient.name"},
                   c.sent.empty() ? std::vector<std::string>{}
                                  : std::vector<std::string>{c.sent[0], c.sent[1], c.sent[2], c.sent[3], c.sent[4],
                                                             "22", "Y_ORACLE", "0", "", "0", ""},
                   c.what);
        if (!c.destination.empty()) {
            EXPECT_EQ(instancesOf(c.destination), c.listed) << c.what;
        }
    }
}

TEST_F(MoveEntityTest, OptionsAreCheckedBeforeTheSession) {
    traceCalls();
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string helpPage = ytest::HelpPage(
        "Moves an entity from one client to another (currently moving of only oracle instance is supported)", kUsage,
        {{"hs", "Hubserver host name"},
         {"sc", "Source client computer name"},
         {"a", "Datapod type installed on client computer"},
         {"i", "Instance name to be moved"},
         {"dc", "Destination client name"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"af", "Reads arguments from a file"},
         {"h", "Displays help"}});
    const std::string longest(1023, 'n');
    const std::string all = " -sc linux01 -a Y_ORACLE -i ORCL -dc mixed13";
    const ytest::RunCase cases[] = {
        {"no source", " -a Y_ORACLE -i ORCL -dc mixed13", 1,
         {Error("move: Error 0x302: Atleast one source client name should be specified\n"), Text(usage)}},
        {"no destination", " -sc linux01 -a Y_ORACLE -i ORCL", 1,
         {Error("move: Error 0x302: Destination client name not specified\n"), Text(usage)}},
        {"no Datapod", " -sc linux01 -i ORCL -dc mixed13", 1,
         {Error("move: Error 0x302: Datapod not specified\n"), Text(usage)}},
        {"an unknown Datapod", " -sc linux01 -a Y_Oracle -i ORCL -dc mixed13", 1,
         {Error("move: Error 0x303: Unsupported Datapod Type Y_Oracle\n")}},
        {"a file-system Datapod", " -sc linux01 -a Y_LINUX_FS -i ORCL -dc mixed13", 1,
         {Error("move: Error 0x303: Only Oracle Datapod is supported by this command\n")}},
        {"no instance", " -sc linux01 -a Y_ORACLE -dc mixed13", 1,
         {Error("move: Error 0x302: Instance name not specified\n"), Text(usage)}},
        {"an instance name that does not fit", all + " -i " + longest + "n", 1,
         {Error("move: Error 0x305: Instance name cannot be more than 1023 characters\n")}},
        {"a destination that does not fit", all + " -dc " + longest + "n", 1,
         {Error("move: Error 0x305: Destination client name cannot be more than 1023 characters\n")}},
        {"the longest instance name goes on", all + " -i " + longest, 2,
         {Error("move: Error 0x303: Instance " + longest + " is not found in any of the source clients specified\n")}},
        {"an argument file that cannot be read", " -af /nonexistent/move.args", 1,
         {Error("move: Error 0x30a: Unable to open the file [/nonexistent/move.args] given with the option -af.\n")}},
        {"token file and token", all + " -tf a -tk b", 2,
         {Error("move: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token "
                "file\n")}},
        {"a host that does not fit", all + " -hs " + std::string(256, 'h'), 1,
         {Error("move: Error 0x305: Hubserver host name cannot be more than 255 characters\n")}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclMoveEntity, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKMoveEntity").empty()) << c.what;
    });
}

TEST_F(MoveEntityTest, TheArgumentFileAloneDoesTheMove) {
    traceCalls();
    const std::string file = root + "/move.args";
    ytest::writeFile(file, std::string("[server]\n") + kHost +
                               "\n[sourceclient]\nmixed13\nlinux01\n[dataagent]\nY_ORACLE\n[instance]\norcltest\n"
                               "[destinationclient]\nmixed12\n");
    ytest::CommandRun run = ytest::runCommand(yclMoveEntity, " -af " + file);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, kMoved);
    expectSent("YSDKMoveEntity", {"sourceClients", "instance.id", "destination.id"}, {"mixed13,linux01", "3", "4"},
               "the file alone");
    EXPECT_EQ(firstCall("YSDKInitialize").field("host"), kHost);

    // The file's sources replace those before it; a later -sc adds to them.
    putInstancesBack();
    clearJournal();
    run = ytest::runCommand(yclMoveEntity, " -sc nohost -af " + file + " -sc winsrv01");
    EXPECT_EQ(run.code, 0) << run.err;
    expectSent("YSDKMoveEntity", {"sourceClients"}, {"mixed13,linux01,winsrv01"}, "file, then -sc");
    // A later option replaces the file's value.
    putInstancesBack();
    clearJournal();
    run = ytest::runCommand(yclMoveEntity, " -af " + file + " -i ORCL");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "move: Error 0x40000014: An instance or backup set of that name already exists.\n");
}

TEST_F(MoveEntityTest, FailuresOfTheHubserveMoveNothing) {
    const char* const failing[] = {"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes", "YSDKGetInstances",
                                   "YSDKMoveEntity"};
    for (const char* call : failing) {
        failCall(call, 0x202);
        const ytest::CommandRun run =
            ytest::runCommand(yclMoveEntity, " -sc linux01 -a Y_ORACLE -i orcltest -dc mixed12");
        EXPECT_EQ(run.code, 2) << call;
        EXPECT_EQ(run.err, "move: Error 0x202: The Hubserve cannot be reached\n") << call;
        EXPECT_EQ(run.out, "") << call;
        clearFaults();
        EXPECT_EQ(instancesOf("mixed12"), Line({{"ORCL", 8}})) << call;
    }
}

}  // namespace move_entity_test
