#include <string>
#include <vector>

#include "commands/protection/ReplicationFixture.h"
#include "support/Harness.h"
#include "ycommand/Commands.h"

namespace create_replication_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class CreateReplicationTest : public ytest::ReplicationTest {
protected:
    // The sets that ylist replicationset shows for a client, one name per line.
    std::string listedSets(const std::string& client) {
        return ytest::runCommand(yclListReplicationSets, " -c " + client).out;
    }
};

const std::string kSetUsage =
    "Usage: repset [-hs hubserver] [-rp replicationpolicy] -c client -a Datapod -n repsetname "
    "[-dh destinationhost] [-fp filterpath] [-arp allowrecoverypoint(y|n)] "
    "[-commonbasefolder commonbasefolder)] [-tf tokenfile] [-tk token] [-af argsfile]\n";
const std::string kPairUsage =
    "Usage: replicationpair [-hs hubserver] -c client -a Datapod -repset repsetname -spath sourcepath "
    "[-dpath destinationpath] [-commonbasefolder usecommonbasefolder(y/n)] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kCreated = "Created repset successfully.\n";
const std::string kPairCreated = "Created  Replication Pair Successfully.\n";

TEST_F(CreateReplicationTest, ThePolicyRoad) {
    traceCalls();
    ytest::CommandRun run =
        ytest::runCommand(yclCreateRepSet, " -c winrep -a Y_FILE_REPLICATION -n Projects -rp rp_FILES -arp n");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, kCreated);
    expectSent("YSDKCreateRepSet", {"policy", "client", "appType", "name"},
               {"rp_FILES", "winrep", "84", "Projects"}, "policy road");
    EXPECT_TRUE(journal("YSDKCreateRepSetNew").empty());
    EXPECT_NE(listedSets("winrep").find("Projects"), std::string::npos);
}

TEST_F(CreateReplicationTest, TheDestinationRoadWithFilterPathsAcrossTheArgumentFile) {
    traceCalls();
    const std::string file = root + "/repset.args";
    ytest::writeFile(file, "[filterpaths]\nb\nc\n[description]\nnightly copy\n[repsetname]\nFromFile\n");
    // REPHOST matches RepHost and rephost, Dest01 matches dest01 and DEST01,
    // none spelled so: the last one, sent as typed. -n before -af loses to the file.
    ytest::CommandRun run = ytest::runCommand(
        yclCreateRepSet, " -c REPHOST -a Y_FILE_REPLICATION -n Lost -dh Dest01 -fp a -af " + file +
                             " -fp d -arp Y -commonbasefolder E:\\base");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, kCreated);
    expectSent("YSDKCreateRepSetNew",
               {"kind", "client.id", "client.name", "appType.id", "appType.name", "destinationHost.id",
                "destinationHost.name", "name", "description", "commonBaseFolder", "allowRecoveryPoint",
                "filterPaths"},
               {"1", "21", "REPHOST", "84", "Y_FILE_REPLICATION", "25", "Dest01", "FromFile", "nightly copy",
                "E:\\base", "1", "a,b,c,d"},
               "destination road");
    EXPECT_TRUE(journal("YSDKCreateRepSet").empty());

    // A -n after -af wins; without -arp the flag is 0.
    clearJournal();
    run = ytest::runCommand(yclCreateRepSet, " -c winrep -a Y_FILE_REPLICATION -af " + file + " -n Later -dh dest01");
    EXPECT_EQ(run.code, 0) << run.err;
    expectSent("YSDKCreateRepSetNew", {"name", "allowRecoveryPoint", "filterPaths"}, {"Later", "0", "b,c"},
               "-n after -af");
}

TEST_F(CreateReplicationTest, SetNamesOfThirtyTwoAndThirtyThreeCharacters) {
    traceCalls();
    const std::string name32(32, 'n');
    ytest::CommandRun run =
        ytest::runCommand(yclCreateRepSet, " -c winrep -a Y_FILE_REPLICATION -dh dest01 -n " + name32);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(listedSets("winrep").find(name32), std::string::npos);
    clearJournal();
    expectRun(yclCreateRepSet, " -c winrep -a Y_FILE_REPLICATION -dh dest01 -n " + name32 + "x", 1,
              {Error("repset: Error 0x305: RepSet name cannot be more than 32 characters\n")});
    EXPECT_TRUE(calls().empty());
}

TEST_F(CreateReplicationTest, TheDuplicateTestHasRegardToCase) {
    traceCalls();
    expectRun(yclCreateRepSet, " -c winrep -a Y_FILE_REPLICATION -dh dest01 -n Mail", 2,
              {Error("repset: Error 0x303: Duplicate Repset name [Mail].\n")});
    EXPECT_TRUE(journal("YSDKCreateRepSetNew").empty());
    ytest::CommandRun run = ytest::runCommand(yclCreateRepSet, " -c winrep -a Y_FILE_REPLICATION -dh dest01 -n MAIL");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(listedSets("winrep").find("MAIL"), std::string::npos);
}

TEST_F(CreateReplicationTest, AnyInstalledAgentTypePassesTheCommandsChecks) {
    traceCalls();
    ytest::CommandRun run = ytest::runCommand(yclCreateRepSet, " -c norep -a Y_WINDOWS_FS -dh dest01 -n FsSet");
    EXPECT_EQ(run.code, 0) << run.err;
    expectSent("YSDKCreateRepSetNew", {"client.id", "appType.id", "appType.name"}, {"26", "33", "Y_WINDOWS_FS"},
               "a file system agent");
}

TEST_F(CreateReplicationTest, AFailingCloseComesAfterTheSuccessLine) {
    traceCalls();
    failCall("YSDKDeInitialize", 0x202);
    ytest::CommandRun set = ytest::runCommand(yclCreateRepSet, " -c winrep -a Y_FILE_REPLICATION -dh dest01 -n S1");
    // Each was created: the success line, then the warning, and 0.
    EXPECT_EQ(set.code, 0);
    EXPECT_EQ(set.out, kCreated);
    EXPECT_EQ(set.err, ytest::CloseFailedWarning("repset", ytest::kUnreachable));
    ytest::CommandRun pair = ytest::runCommand(
        yclCreateReplicationPair, " -c winrep -a Y_FILE_REPLICATION -repset S1 -spath C:\\s -dpath H:\\s");
    EXPECT_EQ(pair.code, 0);
    EXPECT_EQ(pair.out, kPairCreated);
    EXPECT_EQ(pair.err, ytest::CloseFailedWarning("repset", ytest::kUnreachable));
    clearFaults();
    EXPECT_EQ(ytest::runCommand(yclListReplicationPairs, " -c winrep -rsn S1").code, 0) << "both were created";
    EXPECT_EQ(journal("YSDKCreateReplicationPair").size(), 1u);
}

TEST_F(CreateReplicationTest, AFailingCreationCallIsReported) {
    failCall("YSDKCreateRepSetNew", 0x202);
    failCall("YSDKCreateReplicationPair", 0x202);
    expectRun(yclCreateRepSet, " -c winrep -a Y_FILE_REPLICATION -dh dest01 -n S1", 2,
              {Error("repset: Error 0x202: The Hubserve cannot be reached\n")});
    expectRun(yclCreateReplicationPair, " -c winrep -a Y_FILE_REPLICATION -repset Mail -spath a -dpath b", 2,
              {Error("repset: Error 0x202: The Hubserve cannot be reached\n")});
    clearFaults();
    EXPECT_EQ(listedSets("winrep").find("S1"), std::string::npos);
}

TEST_F(CreateReplicationTest, SetCreationRefusals) {
    traceCalls();
    const std::string usageText = kSetUsage + ytest::kUsageHint;
    const std::string agent = " -a Y_FILE_REPLICATION";
    ytest::RunCase cases[] = {
        {"-rp without a value", " -c winrep -rp -dh dest01", 2,
         {Error("repset: Error 0x303: Replication Policy [ -rp ] should be non empty\n")}},
        {"-dh without a value", " -dh -c winrep", 2,
         {Error("repset: Error 0x303: DestinationHost [ -dh ] should be non empty\n")}},
        {"-commonbasefolder without a value", " -commonbasefolder -c winrep", 2,
         {Error("repset: Error 0x303: CommonBaseFolder should be non empty\n")}},
        {"no client", agent + " -n S -rp RP_Files", 1,
         {Error("repset: Error 0x302: Client name not specified\n"), Text(usageText)}},
        {"neither road", " -c winrep" + agent + " -n S", 2,
         {Error("repset: Error 0x302: Either ReplicationPolicy[ -rp ] or DestinationHost [ -dh ] should be "
                "passed\n")}},
        {"both roads", " -c winrep" + agent + " -n S -rp RP_Files -dh dest01", 2,
         {Error("repset: Error 0x303: Either ReplicationPolicy[ -rp ] or DestinationHost [ -dh ] can be passed\n")}},
        {"no agent", " -c winrep -n S -rp RP_Files", 1,
         {Error("repset: Error 0x302: Datapod not specified\n"), Text(usageText)}},
        {"an unknown agent", " -c winrep -a Y_NOPE -n S -rp RP_Files", 1,
         {Error("repset: Error 0x303: Unsupported Datapod Type Y_NOPE\n")}},
        {"no set name", " -c winrep" + agent + " -rp RP_Files", 1,
         {Error("repset: Error 0x302: RepSet Name name not specified\n"), Text(usageText)}},
        {"-arp yes", " -c winrep" + agent + " -n S -rp RP_Files -arp yes", 2,
         {Error("repset: Error 0x303: Allow Replication Point[ -arp ] should be either 'y' or 'n'\n")}},
        {"the token conflict", " -c winrep -tf /tmp/t -tk abc", 2,
         {Error("repset: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"a client name longer than its field", " -c " + std::string(1024, 'c') + agent + " -n S -rp RP_Files", 1,
         {Error("repset: Error 0x305: Client name cannot be more than 1023 characters\n")}},
        {"a destination host longer than its field", " -c winrep" + agent + " -n S -dh " + std::string(1024, 'd'), 1,
         {Error("repset: Error 0x305: Destination Host cannot be more than 1023 characters\n")}},
        {"an argument file that cannot be read", " -c winrep -af /nonexistent/repset.args", 1,
         {Error("repset: Error 0x30a: Unable to open the file [/nonexistent/repset.args] given with the option "
                "-af.\n")}},
        {"no such client", " -c nobody" + agent + " -n S -rp RP_Files", 2,
         {Error("repset: Error 0x303: Invalid Client name nobody\n")}},
        {"a deconfigured client", " -c repgone" + agent + " -n S -rp RP_Files", 2,
         {Error("repset: " + ytest::kClientDeconfigured + "\n")}},
        {"no such destination host", " -c winrep" + agent + " -n S -dh dest0", 2,
         {Error("repset: Error 0x303: Invalid Destination Host dest0\n")}},
        {"the agent is not installed", " -c norep" + agent + " -n S -rp RP_Files", 2,
         {Error("repset: Error 0x303: Datapod Y_FILE_REPLICATION is not installed on the client\n")}},
        {"a deconfigured agent", " -c repoff" + agent + " -n S -rp RP_Files", 2,
         {Error("repset: Error 0x308: The Datapod is deconfigured on the client.\n")}},
        {"a second set for Y_WBA", " -c wbahost -a Y_WBA -n S -rp RP_Files", 2,
         {Error("repset: Error 0x303: Creation of repset failed.Only one repset is supported for WBA.\n")}},
        {"an unknown policy", " -c winrep" + agent + " -n S -rp RP_Filez", 2,
         {Error("repset: Error 0x40000020: The replication policy does not exist.\n")}},
    };
    expectRuns(yclCreateRepSet, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        if (c.what != std::string("an unknown policy")) {
            EXPECT_TRUE(journal("YSDKCreateRepSet").empty()) << c.what;
            EXPECT_TRUE(journal("YSDKCreateRepSetNew").empty()) << c.what;
        }
    });
    const std::string help = ytest::HelpPage(
        "Creates a Replication Set", kSetUsage,
        {{"hs", "Hubserver host name"}, {"rp", "Replication Set Policy"}, {"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"}, {"n", "Replication Set Name"},
         {"dh", "Destination Host"}, {"fp", "Filter File Path/Pattern"}, {"arp", "Allow Recovery Point(y|n)"},
         {"commonbasefolder", "CommonBaseFolderPath"}, {"tf", "Reads token from a file"}, {"tk", "Token string"},
         {"af", "Reads arguments from a file"}});
    expectRun(yclCreateRepSet, " -h", 0, {Text(help)});
}

TEST_F(CreateReplicationTest, PairDestinations) {
    traceCalls();
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::string> sent;  // client id, set id, source and destination paths
    } cases[] = {
        {"given", " -repset Docs -spath C:\\new -dpath H:\\new", {"30", "1", "C:\\new", "H:\\new"}},
        {"from the base folder", " -repset Docs -spath D:\\x -commonbasefolder y",
         {"30", "1", "D:\\x", "E:\\replica\\D\\x"}},
        {"only the first colon goes", " -repset Docs -spath C:\\a:b -commonbasefolder Y",
         {"30", "1", "C:\\a:b", "E:\\replica\\C\\a:b"}},
        {"a path without a colon is appended unchanged", " -repset Docs -spath /data/x -commonbasefolder y",
         {"30", "1", "/data/x", "E:\\replica\\/data/x"}},
        {"n leaves the destination empty", " -repset Mail -spath C:\\m -commonbasefolder n", {"30", "3", "C:\\m", ""}},
    };
    for (const Case& c : cases) {
        clearJournal();
        ytest::CommandRun run =
            ytest::runCommand(yclCreateReplicationPair, " -c winrep -a Y_FILE_REPLICATION" + c.args);
        EXPECT_EQ(run.code, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, kPairCreated) << c.what;
        expectSent("YSDKCreateReplicationPair",
                   {"client.id", "replicationSet.id", "sourcePath", "destinationPath"}, c.sent, c.what);
        expectSent("YSDKCreateReplicationPair", {"kind", "client.name", "appType.id", "creationTimeGiven"},
                   {"1", "winrep", "84", "yes"}, c.what);
    }
    // RepHost is spelled so, though rephost comes later.
    clearJournal();
    ytest::CommandRun run = ytest::runCommand(
        yclCreateReplicationPair, " -c RepHost -a Y_FILE_REPLICATION -repset FirstFiles -spath C:\\f -dpath H:\\f");
    EXPECT_EQ(run.code, 0) << run.err;
    expectSent("YSDKCreateReplicationPair", {"client.id", "client.name", "replicationSet.id"}, {"20", "RepHost", "6"},
               "the client spelled as typed");
}

TEST_F(CreateReplicationTest, PairCreationRefusals) {
    traceCalls();
    const std::string usageText = kPairUsage + ytest::kUsageHint;
    const std::string base = " -c winrep -a Y_FILE_REPLICATION";
    ytest::RunCase cases[] = {
        {"no client", " -a Y_FILE_REPLICATION -repset Docs -dpath x", 1,
         {Error("repset: Error 0x302: Client name not specified\n"), Text(usageText)}},
        {"no set name: code 2 without usage", " -c winrep -a Y_FILE_REPLICATION -dpath x", 2,
         {Error("repset: Error 0x302: Replication Name not specified\n")}},
        {"a set name of 33 characters", base + " -dpath x -repset " + std::string(33, 's'), 1,
         {Error("repset: Error 0x305: RepSet name cannot be more than 32 characters\n")}},
        {"no agent", " -c winrep -repset Docs -dpath x", 1,
         {Error("repset: Error 0x302: Datapod not specified\n"), Text(usageText)}},
        {"neither destination", base + " -repset Docs -spath C:\\a", 1,
         {Error("repset: Error 0x302: Either Destination Path[ -dpath ] or Common Base Folder [ -commonbasefolder ] "
                "should be passed\n"),
          Text(usageText)}},
        {"both destinations", base + " -repset Docs -dpath x -commonbasefolder y", 2,
         {Error("repset: Error 0x303: Either Destination Path[ -dpath ] or Common Base Folder [ -commonbasefolder ] "
                "can be passed\n")}},
        {"an unknown agent", " -c winrep -a Y_REPL -repset Docs -dpath x", 1,
         {Error("repset: Error 0x303: Unsupported Datapod Type Y_REPL\n")}},
        {"a source path longer than its field", base + " -repset Docs -dpath x -spath " + std::string(1024, 'p'), 1,
         {Error("repset: Error 0x305: Source path cannot be more than 1023 characters\n")}},
        {"no such client, before a bad -commonbasefolder", " -c nobody -a Y_FILE_REPLICATION -repset Docs "
                                                           "-commonbasefolder x",
         2, {Error("repset: Error 0x303: Invalid Client name nobody\n")}},
        {"a bad -commonbasefolder", base + " -repset Docs -commonbasefolder x", 2,
         {Error("repset: Error 0x303: CommonBaseFolder should be either 'y' or 'n'\n")}},
        {"a deconfigured client", " -c repgone -a Y_FILE_REPLICATION -repset Docs -dpath x", 2,
         {Error("repset: " + ytest::kClientDeconfigured + "\n")}},
        {"the set name has regard to case", base + " -repset DOCS -dpath x", 2,
         {Error("repset: Error 0x303: Invalide Repset name [DOCS].\n")}},
        {"a set without base folder", base + " -repset docs -spath C:\\a -commonbasefolder y", 2,
         {Error("repset: Error 0x303: Common Base Folder Path for replication set [docs] is empty. Destination path "
                "should be passed. \n")}},
        // E:\replica\ (11 characters) and the 1013 characters left of the source path make 1024.
        {"a built destination longer than its field",
         base + " -repset Docs -commonbasefolder y -spath C:" + std::string(1012, 'p'), 1,
         {Error("repset: Error 0x305: Destination path cannot be more than 1023 characters\n")}},
    };
    expectRuns(yclCreateReplicationPair, cases, [&](const ytest::RunCase& c) {
        EXPECT_TRUE(journal("YSDKCreateReplicationPair").empty()) << c.what;
        // The built destination is known only once the set is found.
        if (c.what != std::string("a built destination longer than its field")) expectNoCallOnUsageError(c);
    });
    // One character less fits.
    ytest::CommandRun run = ytest::runCommand(
        yclCreateReplicationPair, base + " -repset Docs -commonbasefolder y -spath C:" + std::string(1011, 'p'));
    EXPECT_EQ(run.code, 0) << run.err;
    const std::string help = ytest::SessionHelpPage(
        "Creates a Replication Pair", kPairUsage,
        {{"c", "Client computer name"}, {"a", "Datapod type installed on client computer"},
         {"repset", "Replication Set Name"}, {"spath", "Source Path"}, {"dpath", "Destination Path"},
         {"commonbasefolder", "Use Common Base Folder Path"}});
    expectRun(yclCreateReplicationPair, " -h", 0, {Text(help)});
}

}  // namespace create_replication_test
