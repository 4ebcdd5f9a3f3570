// Names that nearly match a record (a letter more, a letter less, the start
// of two names) are refused by every listing that resolves names, while the
// whole name, in any case, finds its record and only that one: the Hubcell
// holds records whose names extend others (linux01b, archiveOld, homes,
// SP_Weekly_Old, "Linux Servers Old", and orcltest next to ORCL), so a name
// matched by its start alone would pick the wrong record.

#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace near_miss_names_test {

class NearMissNamesTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(
            "INSERT INTO clients(id, name, platform, os, inactive, release) VALUES (7, 'linux01b', 1, 'Linux', 0, 13);"
            "INSERT INTO backup_sets(id, instance_id, name) VALUES (8, 1, 'archiveOld');"
            "INSERT INTO subclients(id, backup_set_id, name, storage_policy) VALUES (9, 1, 'homes', 'SP_Daily'),"
            " (10, 3, 'old', 'SP_Daily');"
            "INSERT INTO storage_policies(id, name) VALUES (6, 'SP_Weekly_Old');"
            "INSERT INTO storage_policy_copies(policy_id, name, is_primary) VALUES (6, 'Primary', 1);"
            "INSERT INTO client_groups(id, name) VALUES (5, 'Linux Servers Old');");
        traceCalls();
    }
};

struct NameCase {
    const char* what;
    ytest::CommandFunction command;
    const char* word;
    std::string args;
    int code;
    std::string error;  // the 0x303 message; empty for a run that succeeds
    // What a successful run chose: a field of the last request of a call, or
    // (call empty) the name of the record whose properties were shown.
    std::string call = "", field = "", chosen = "";
};

// The value of the first property line ("Name", padded, "\t:\t", value).
std::string FirstPropertyValue(const std::string& out) {
    const std::string line = out.substr(0, out.find('\n'));
    const size_t colon = line.find("\t:\t");
    return line.rfind("Name", 0) == 0 && colon != std::string::npos ? line.substr(colon + 3) : "<no name line>";
}

TEST_F(NearMissNamesTest, OnlyTheWholeNameFindsItsRecord) {
    const std::string fs = " -c linux01 -a Y_LINUX_FS";
    const std::string oracle = " -c linux01 -a Y_ORACLE";
    const std::string home = fs + " -b defaultBackupSet";
    const NameCase cases[] = {
        // Clients, resolved by every drill-down.
        {"a client with a letter more", yclListDataAgents, "dataagent", " -c linux01x", 2,
         "Invalid Client name linux01x"},
        {"a client with a letter less", yclListDataAgents, "dataagent", " -c linux0", 2, "Invalid Client name linux0"},
        {"the start of two clients", yclListDataAgents, "dataagent", " -c mixed1", 2, "Invalid Client name mixed1"},
        {"a client that another extends", yclListDataAgents, "dataagent", " -c linux01", 0, "",
         "YSDKGetApplicationTypes", "client.id", "1"},
        {"the longer client in another case", yclListDataAgents, "dataagent", " -c LINUX01B", 0, "",
         "YSDKGetApplicationTypes", "client.id", "7"},
        {"instances: a client with a letter more", yclListInstances, "instance", " -c linux01x -a Y_ORACLE", 2,
         "Invalid Client name linux01x"},
        {"instances: a client with a letter less", yclListInstances, "instance", " -c linux0 -a Y_ORACLE", 2,
         "Invalid Client name linux0"},
        {"instances: a client that another extends", yclListInstances, "instance", " -c Linux01 -a Y_ORACLE", 0, "",
         "YSDKGetInstances", "client.id", "1"},
        {"backup sets: a client with a letter more", yclListBackupSets, "backupset", " -c linux01x -a Y_LINUX_FS", 2,
         "Invalid Client name linux01x"},
        {"subclients: a client with a letter less", yclListSubclients, "subclient", " -c linux0 -a Y_LINUX_FS", 2,
         "Invalid Client name linux0"},

        // Instances: ORCL is the start of orcltest.
        {"an instance with a letter more", yclListBackupSets, "backupset", oracle + " -i ORCLx", 2,
         "Invalid Instance name ORCLx"},
        {"an instance with a letter less", yclListBackupSets, "backupset", oracle + " -i ORC", 2,
         "Invalid Instance name ORC"},
        {"an instance that another extends", yclListBackupSets, "backupset", oracle + " -i orcl", 0, "",
         "YSDKGetBackupSets", "instance.id", "2"},
        {"the longer instance in another case", yclListBackupSets, "backupset", oracle + " -i ORCLTEST", 0, "",
         "YSDKGetBackupSets", "instance.id", "3"},
        {"subclients: an instance with a letter more", yclListSubclients, "subclient", oracle + " -i ORCLx", 2,
         "Invalid Instance name ORCLx"},
        {"subclients: an instance that another extends", yclListSubclients, "subclient", oracle + " -i orcl", 0, "",
         "YSDKGetSubclients", "instance.id", "2"},

        // Backup sets: archive is the start of archiveOld.
        {"a backup set with a letter more", yclListSubclients, "subclient", fs + " -b Archivex", 2,
         "Invalid BackupSet name Archivex"},
        {"a backup set with a letter less", yclListSubclients, "subclient", fs + " -b Archiv", 2,
         "Invalid BackupSet name Archiv"},
        {"a backup set that another extends", yclListSubclients, "subclient", fs + " -b archive", 0, "",
         "YSDKGetSubclients", "backupSet.id", "3"},
        {"the longer backup set in another case", yclListSubclients, "subclient", fs + " -b ARCHIVEOLD", 0, "",
         "YSDKGetSubclients", "backupSet.id", "8"},

        // Property listings show the first record of the whole name.
        {"info: a client with a letter less", yclInfoInstances, "instance", " -c linux0 -a Y_ORACLE -i ORCL", 2,
         "Invalid Client name linux0"},
        {"info: an instance with a letter more", yclInfoInstances, "instance", oracle + " -i ORCLx", 2,
         "Invalid Instance name ORCLx"},
        {"info: an instance with a letter less", yclInfoInstances, "instance", oracle + " -i ORC", 2,
         "Invalid Instance name ORC"},
        {"info: an instance that another extends", yclInfoInstances, "instance", oracle + " -i orcl", 0, "", "", "",
         "ORCL"},
        {"info: the longer instance in another case", yclInfoInstances, "instance", oracle + " -i ORCLTEST", 0, "", "",
         "", "orcltest"},
        {"info: a backup set with a letter more", yclInfoBackupSets, "backupset", fs + " -b Archivex", 2,
         "Invalid Backupset name Archivex"},
        {"info: a backup set with a letter less", yclInfoBackupSets, "backupset", fs + " -b defaultBackupSe", 2,
         "Invalid Backupset name defaultBackupSe"},
        {"info: the longer backup set in another case", yclInfoBackupSets, "backupset", fs + " -b archiveold", 0, "",
         "", "", "archiveOld"},
        {"info: a subclient with a letter more", yclInfoSubclients, "subclient", fs + " -s homex", 2,
         "Invalid Subclient name homex"},
        {"info: a subclient with a letter less", yclInfoSubclients, "subclient", fs + " -s hom", 2,
         "Invalid Subclient name hom"},
        {"info: a subclient that another extends", yclInfoSubclients, "subclient", fs + " -s HOME", 0, "", "", "",
         "home"},
        {"info: the longer subclient", yclInfoSubclients, "subclient", fs + " -s Homes", 0, "", "", "", "homes"},
        {"info: the backup set before the subclient", yclInfoSubclients, "subclient", fs + " -b Archivex -s home", 2,
         "Invalid BackupSet name Archivex"},

        // The schedule policy listing resolves every level it is given.
        {"policies: a client with a letter more", yclListSchedulePolicies, "schedulepolicy", " -c linux01x", 2,
         "Invalid Client name linux01x"},
        {"policies: a client that another extends", yclListSchedulePolicies, "schedulepolicy", " -c linux01", 0, "",
         "YSDKGetSchedulePolicies", "client.id", "1"},
        {"policies: an instance with a letter more", yclListSchedulePolicies, "schedulepolicy", oracle + " -i ORCLx",
         2, "Invalid Instance name ORCLx"},
        {"policies: an instance that another extends", yclListSchedulePolicies, "schedulepolicy", oracle + " -i orcl",
         0, "", "YSDKGetSchedulePolicies", "instance.id", "2"},
        {"policies: a backup set with a letter less", yclListSchedulePolicies, "schedulepolicy", fs + " -b Archiv", 2,
         "Invalid BackupSet name Archiv"},
        {"policies: a backup set that another extends", yclListSchedulePolicies, "schedulepolicy", fs + " -b archive",
         0, "", "YSDKGetSchedulePolicies", "backupSet.id", "3"},
        {"policies: a subclient with a letter more", yclListSchedulePolicies, "schedulepolicy", home + " -s homex", 2,
         "Invalid SubClient name homex"},
        {"policies: a subclient with a letter less", yclListSchedulePolicies, "schedulepolicy", home + " -s hom", 2,
         "Invalid SubClient name hom"},
        {"policies: a subclient that another extends", yclListSchedulePolicies, "schedulepolicy", home + " -s home", 0,
         "", "YSDKGetSchedulePolicies", "subclient.id", "2"},
        {"policies: a client group with a letter more", yclListSchedulePolicies, "schedulepolicy",
         " -cg Linux Serversx", 1, "Invalid ClientGroup name Linux Serversx"},
        {"policies: a client group with a letter less", yclListSchedulePolicies, "schedulepolicy",
         " -cg Linux Server", 1, "Invalid ClientGroup name Linux Server"},
        {"policies: a client group that another extends", yclListSchedulePolicies, "schedulepolicy",
         " -cg LINUX SERVERS", 0, "", "YSDKGetSchedulePolicies", "clientGroup.id", "4"},
        {"policies: the longer client group", yclListSchedulePolicies, "schedulepolicy", " -cg linux servers old", 0,
         "", "YSDKGetSchedulePolicies", "clientGroup.id", "5"},

        // Storage policies of the copy listing.
        {"a storage policy with a letter more", yclListSPCopies, "spcopy", " -sp SP_Weeklyx", 2,
         "Invalid Storage Policy name SP_Weeklyx"},
        {"a storage policy with a letter less", yclListSPCopies, "spcopy", " -sp SP_Week", 2,
         "Invalid Storage Policy name SP_Week"},
        {"a storage policy that another extends", yclListSPCopies, "spcopy", " -sp sp_weekly", 0, "",
         "YSDKGetStoragePolicyCopies", "storagePolicy.id", "2"},
        {"the longer storage policy in another case", yclListSPCopies, "spcopy", " -sp sp_weekly_old", 0, "",
         "YSDKGetStoragePolicyCopies", "storagePolicy.id", "6"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(c.command, c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        if (!c.error.empty()) {
            EXPECT_EQ(run.err, std::string(c.word) + ": Error 0x303: " + c.error + "\n");
            EXPECT_EQ(run.out, "");
            continue;
        }
        EXPECT_EQ(run.err, "");
        if (c.call.empty()) {
            EXPECT_EQ(FirstPropertyValue(run.out), c.chosen) << run.out;
            continue;
        }
        std::vector<ysdk::admin::JournalEntry> sent = journal(c.call);
        ASSERT_FALSE(sent.empty()) << c.call << " was not called";
        EXPECT_EQ(sent.back().field(c.field), c.chosen) << c.field;
    }
}

// The words of fixed vocabularies (agent types, backup types, job states and
// types, job operations, media states, backup options, option words) are
// matched whole: a letter more or less is refused.
TEST_F(NearMissNamesTest, WordsOfFixedVocabulariesMatchOnlyWhole) {
    const std::string home = " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home";
    auto argsFile = [this](const std::string& name, const std::string& text) {
        const std::string path = root + "/" + name;
        ytest::writeFile(path, text);
        return path;
    };
    const struct {
        ytest::CommandFunction command;
        const char* word;
        std::string args;
        int code;
        std::string error;
    } cases[] = {
        {yclListInstances, "instance", " -c linux01 -a Y_ORACL", 1, "0x303: Unsupported Datapod Type Y_ORACL"},
        {yclListInstances, "instance", " -c linux01 -a Y_ORACLEx", 1, "0x303: Unsupported Datapod Type Y_ORACLEx"},
        {yclListInstances, "instance", " -c linux01 -a Y_ORACLE_RA", 1,
         "0x303: Unsupported Datapod Type Y_ORACLE_RA"},
        {yclBackup, "backup", home + " -t Y_FUL", 1, "0x303: Invalid Backup type Y_FUL"},
        {yclBackup, "backup", home + " -t Y_FULLx", 1, "0x303: Invalid Backup type Y_FULLx"},
        {yclBackup, "backup", home + " -t Y_INC -af " + argsFile("status-less.args", "[mediastatus]\nY_FUL\n"), 1,
         "0x303: Invalid Media Status Y_FUL"},
        {yclBackup, "backup", home + " -t Y_INC -af " + argsFile("status-more.args", "[mediastatus]\nY_FULLx\n"),
         1, "0x303: Invalid Media Status Y_FULLx"},
        {yclBackup, "backup", home + " -t Y_INC -af " + argsFile("status-case.args", "[mediastatus]\ny_full\n"),
         1, "0x303: Invalid Media Status y_full"},
        {yclBackup, "backup", home + " -t Y_INC -af " + argsFile("option-less.args", "[options]\nYB_SNAPSHO\n"), 1,
         "0x303: Invalid Backup option YB_SNAPSHO"},
        {yclBackup, "backup", home + " -t Y_INC -af " + argsFile("option-more.args", "[options]\nYB_FULLx\n"), 1,
         "0x303: Invalid Backup option YB_FULLx"},
        {yclBackup, "backup", " -scidx 2 -t Y_FULL", 1, "0x301: Unsupported option -scidx"},
        {yclListJobs, "job", " -js Runnin", 1, "0x303: Invalid job status Runnin"},
        {yclListJobs, "job", " -js Runningx", 1, "0x303: Invalid job status Runningx"},
        {yclListJobs, "job", " -jt BACKU", 2, "0x303: Invalid job type BACKU"},
        {yclListJobs, "job", " -jt backups", 2, "0x303: Invalid job type backups"},
        {yclJobControl, "jobcontrol", " -o kil -all", 1, "0x303: Invalid operation kil"},
        {yclJobControl, "jobcontrol", " -o killx -all", 1, "0x303: Invalid operation killx"},
        {yclListClients, "client", " -c Linux Servers", 1, "0x301: Unsupported option -c"},
        {yclListClients, "client", " -cgx Linux Servers", 1, "0x301: Unsupported option -cgx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(c.command, c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.err, std::string(c.word) + ": Error " + c.error + "\n");
        EXPECT_TRUE(journal("YSDKBackup").empty());
        EXPECT_TRUE(journal("YSDKGetJobs").empty());
        EXPECT_TRUE(journal("YSDKJobControl").empty());
    }
}

}  // namespace near_miss_names_test
