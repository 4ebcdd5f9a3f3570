#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace create_backup_set_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

const std::string kUsage =
    "Usage: backupset [-hs hubserver] -c client -a Datapod -n backupset [-sp storagepolicy] "
    "[-t NORMAL|DEFAULT|ONDEMAND] [-tf tokenfile] [-tk token] [-af argsfile] [-h]\n";
const std::string kCreated = "Created backupset successfully.\n";
const std::string kOnDemandRefused = "backupset: Error 0x309: The operation is not allowed on an on-demand backup set.\n";

class CreateBackupSetTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // nw01 has only a Netware file system (12); SP_Archive is of another kind;
        // mixed12's Linux file system is deconfigured; OLDHOST is deconfigured.
        changeHubcell("INSERT INTO clients(id, name) VALUES (7, 'nw01'); "
                      "INSERT INTO agents(id, client_id, type_id, name) VALUES (60, 7, 12, 'Netware File System'); "
                      "INSERT INTO storage_policies(id, name, type) VALUES (6, 'SP_Archive', 0); "
                      "INSERT INTO storage_policy_copies(policy_id, name, is_primary) VALUES (6, 'Primary', 1); "
                      "UPDATE agents SET inactive = 1 WHERE id = 12; UPDATE clients SET inactive = 1 WHERE id = 6;");
        traceCalls();
    }

    ytest::CommandRun create(const std::string& args, int code, const std::string& out, const std::string& err,
                             const std::string& what) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclCreateBackupSet, args);
        EXPECT_EQ(run.code, code) << what;
        EXPECT_EQ(run.out, out) << what;
        EXPECT_EQ(run.err, err) << what;
        return run;
    }
};

TEST_F(CreateBackupSetTest, CreatesABackupSetThatTheListingShows) {
    create(" -c LINUX01 -a Y_LINUX_FS -n Weekly -sp SP_DAILY", 0, kCreated, "", "a backup set");
    // SP_Daily (1) and sp_daily (3) differ only in case: the later is taken; names go as typed.
    expectSent("YSDKSetBackupSets",
               {"operation", "client.id", "client.name", "appType.id", "appType.name", "instance.id", "instance.name",
                "backupSet.id", "backupSet.name", "storagePolicy.id", "storagePolicy.name", "onDemand", "compression",
                "networkAgents"},
               {"1", "1", "LINUX01", "29", "Y_LINUX_FS", "1", "", "-1", "Weekly", "3", "SP_DAILY", "0", "2", "2"},
               "the request");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                                 "YSDKGetInstances", "YSDKGetBackupSets", "YSDKGetStoragePolicies",
                                                 "YSDKSetBackupSets", "YSDKDeInitialize"}));
    ytest::CommandRun listed = ytest::runCommand(yclListBackupSets, " -c linux01 -a Y_LINUX_FS");
    EXPECT_EQ(listed.out, Line({{"defaultBackupSet", 20}}) + Line({{"Archive", 20}}) + Line({{"archive", 20}}) +
                              Line({{"Weekly", 20}}));
}

TEST_F(CreateBackupSetTest, TheTypeSetsTheFlagsOfTheModifyRequest) {
    struct Case {
        const char* what;
        std::string type;
        std::vector<std::string> modify;  // on-demand and default flags; no modify request when empty
        std::string setOnDemand;
    } cases[] = {
        {"no type", "", {}, "0"},
        {"NORMAL", " -t NORMAL", {}, "0"},
        {"DEFAULT", " -t DEFAULT", {"0", "1"}, "0"},
        {"ONDEMAND", " -t ONDEMAND", {"1", "0"}, "1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Set" + std::to_string(++n);
        create(" -c linux01 -a Y_LINUX_FS -n " + name + c.type, 0, kCreated, "", c.what);
        expectSent("YSDKSetBackupSets", {"onDemand"}, {c.setOnDemand}, c.what);
        if (c.modify.empty())
            EXPECT_TRUE(journal("YSDKModifyBackupSets").empty()) << c.what;
        else
            expectSent("YSDKModifyBackupSets", {"onDemand", "makeDefault", "backupSet.name", "client.id"},
                       {c.modify[0], c.modify[1], name, "1"}, c.what);
    }
    // Set3 became the default backup set, which ydelete backupset refuses.
    ytest::CommandRun refused = ytest::runCommand(yclDeleteBackupSet, " -c linux01 -a Y_LINUX_FS -b Set3 -skc");
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err, "backupset: Error 0x306: The operation is not allowed on the default backup set.\n");
    EXPECT_EQ(ytest::runCommand(yclDeleteBackupSet, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -skc").code, 0);
}

TEST_F(CreateBackupSetTest, Refusals) {
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string helpPage = ytest::HelpPage(
        "Creates a Backupset", kUsage,
        {{"hs", "Hubserver host name"},
         {"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"},
         {"n", "Name of the Backupset to be created"},
         {"sp", "Name of the Storage policy to be associated with the Backupset"},
         {"t", "Backupset type (NORMAL|DEFAULT|ONDEMAND)"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"af", "Reads arguments from a file"},
         {"h", "Displays help"}});
    const std::string fs = " -c linux01 -a Y_LINUX_FS";
    const ytest::RunCase cases[] = {
        {"no client", " -a Y_LINUX_FS -n x", 1,
         {Error("backupset: Error 0x302: Client name not specified\n"), Text(usage)}},
        {"an Oracle Datapod", " -c linux01 -a Y_ORACLE -n x", 1,
         {Error("backupset: Error 0x303: Only FileSystem and NAS Datapods are supported by this command\n")}},
        {"no backup set", fs, 1, {Error("backupset: Error 0x302: BackupSet name not specified\n"), Text(usage)}},
        {"the virtual server without an instance", " -c linux01 -a Y_VIRTUAL_SERVER -n x", 1,
         {Error("backupset: Error 0x302: Instance name not specified. Required for this Datapod\n"), Text(usage)}},
        {"a type in lower case", fs + " -n x -t ondemand", 1,
         {Error("backupset: Error 0x303: Invalid BackupSet type ondemand\n"), Text(usage)}},
        {"ONDEMAND for the Netware file system", " -c nw01 -a Y_NETWARE_FS -n x -t ONDEMAND", 1,
         {Error(kOnDemandRefused)}},
        {"101 characters", fs + " -n " + std::string(101, 'n'), 1,
         {Error("backupset: Error 0x305: BackupSet name cannot be more than 100 characters\n")}},
        {"an unreadable argument file", fs + " -n x -af " + ytest::sourcePath("no/such/file"), 1,
         {Error("backupset: Error 0x30a: Unable to open the file [" + ytest::sourcePath("no/such/file") +
                "] given with the option -af.\n")}},
        {"a deconfigured client", " -c oldhost -a Y_LINUX_FS -n x", 2,
         {Error("backupset: " + ytest::kClientDeconfigured + "\n")}},
        {"a deconfigured Datapod", " -c mixed12 -a Y_LINUX_FS -n x", 2,
         {Error("backupset: Error 0x308: The Datapod is deconfigured on the client.\n")}},
        {"a duplicate in another case", fs + " -n ARCHIVE", 2,
         {Error("backupset: Error 0x303: Duplicate Backupset name ARCHIVE\n")}},
        {"an instance that does not exist", fs + " -n x -i Nothing", 2,
         {Error("backupset: Error 0x303: Invalid Instance name Nothing\n")}},
        {"no such storage policy", fs + " -n x -sp SP_None", 2,
         {Error("backupset: Error 0x303: Invalid Storage Policy name SP_None\n")}},
        {"a policy of another kind", fs + " -n x -sp sp_archive", 2,
         {Error("backupset: Error 0x30f: The storage policy is not of the kind the operation needs.\n")}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclCreateBackupSet, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetBackupSets").empty()) << c.what;
    });
}

TEST_F(CreateBackupSetTest, OnDemandIsRefusedForTheNetwareFileSystemInBothPasses) {
    // Before the session, for the type named.
    create(" -c nw01 -a Y_NETWARE_FS -n x -t ONDEMAND", 1, "", kOnDemandRefused, "the type named");
    EXPECT_TRUE(calls().empty());
    // In the session, once the group of types has become the installed Netware member.
    create(" -c nw01 -a Y_FILESYSTEM -n x -t ONDEMAND", 1, "", kOnDemandRefused, "the group's member");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                                 "YSDKDeInitialize"}));
    // DEFAULT is accepted there.
    create(" -c nw01 -a Y_FILESYSTEM -n x -t DEFAULT", 0, kCreated, "", "DEFAULT on Netware");
    expectSent("YSDKModifyBackupSets", {"appType.id", "makeDefault", "onDemand"}, {"12", "1", "0"},
               "DEFAULT on Netware");
}

TEST_F(CreateBackupSetTest, ANameOfOneHundredCharactersIsCreated) {
    const std::string name(100, 'n');
    create(" -c linux01 -a Y_LINUX_FS -n " + name, 0, kCreated, "", "100 characters");
    expectSent("YSDKSetBackupSets", {"backupSet.name"}, {name}, "100 characters");
}

TEST_F(CreateBackupSetTest, ArgumentFileValuesAndCompression) {
    const std::string file = root + "/set.args";
    ytest::writeFile(file, "[backupset]\nFromFile\n[compressionat]\nclient\n[prebackup]\n/bin/pre\n");
    // -n after -af replaces the file's name.
    create(" -c linux01 -a Y_LINUX_FS -af " + file + " -n Later", 0, kCreated, "", "file then -n");
    expectSent("YSDKSetBackupSets", {"backupSet.name", "compression", "networkAgents", "preBackup"},
               {"Later", "0", "2", "/bin/pre"}, "file then -n");
    ytest::writeFile(file, "[networkagents]\n4\n[compressionat]\nMa\n");
    create(" -c linux01 -a Y_LINUX_FS -n FromOptions -af " + file, 0, kCreated, "", "-n then file");
    expectSent("YSDKSetBackupSets", {"backupSet.name", "compression", "networkAgents"}, {"FromOptions", "1", "4"},
               "-n then file");
    ytest::writeFile(file, "[compressionat]\nsomewhere\n");
    create(" -c linux01 -a Y_LINUX_FS -n Bad -af " + file, 1, kUsage + ytest::kUsageHint,
           "backupset: Error 0x302: Invalid compression value\n", "bad compression");
}

TEST_F(CreateBackupSetTest, AFailedModifyLeavesTheCreatedSetAndSaysSo) {
    failCall("YSDKModifyBackupSets", 0x202);
    create(" -c linux01 -a Y_LINUX_FS -n Kept -t DEFAULT", 2, "",
           "backupset: Error 0x202: Backupset Kept was created, but could not be made DEFAULT: The Hubserve cannot be "
           "reached\n",
           "the modify fails");
    clearFaults();
    ytest::CommandRun listed = ytest::runCommand(yclListBackupSets, " -c linux01 -a Y_LINUX_FS");
    EXPECT_NE(listed.out.find("Kept"), std::string::npos);
}

TEST_F(CreateBackupSetTest, FailuresOfTheHubserveCreateNothing) {
    for (const char* call : {"YSDKGetClients", "YSDKGetBackupSets", "YSDKGetStoragePolicies", "YSDKSetBackupSets"}) {
        failCall(call, 0x202);
        create(" -c linux01 -a Y_LINUX_FS -n Failing -sp SP_Weekly", 2, "",
               "backupset: Error 0x202: The Hubserve cannot be reached\n", call);
        clearFaults();
    }
    create(" -c linux01 -a Y_LINUX_FS -n Failing -sp SP_Weekly", 0, kCreated, "", "after the failures");
}

}  // namespace create_backup_set_test
