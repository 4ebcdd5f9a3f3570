#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "kslib/YEvDebug.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Jobs.h"

namespace backup_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: backup [-hs hubserver] -c client -a Datapod -i instance -b backupset -s subclient "
    "-t Y_FULL|Y_INC|Y_DIFF|Y_SYNTH [-scid subclientId] [-af argsfile] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kUsageWithHint = kUsage + ytest::kUsageHint;

// The backup of linux01's subclient home (id 2) by names.
const std::string kHome = " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home";

const std::vector<std::string> kNameRoad = {"YSDKInitialize",   "YSDKGetClients",    "YSDKGetApplicationTypes",
                                            "YSDKValidateBackup", "YSDKGetInstances", "YSDKGetBackupSets",
                                            "YSDKGetSubclients", "YSDKGetDataPath",  "YSDKBackup",
                                            "YSDKDeInitialize"};

class BackupTest : public ytest::CommandTest {
protected:
    // Writes an argument file below the installation root; answers its path.
    std::string argsFile(const std::string& name, const std::string& text) {
        const std::string path = root + "/" + name;
        ytest::writeFile(path, text);
        return path;
    }

    // Runs a backup that must start a job; answers the job as the store holds it.
    ysdk::jobs::JobRecord startedJob(const std::string& args) {
        ytest::CommandRun run = ytest::runCommand(yclBackup, args);
        EXPECT_EQ(run.code, 0) << args << ": " << run.err;
        EXPECT_EQ(run.err, "") << args;
        if (run.code != 0) return {};
        const int64_t id = std::stoll(run.out);
        // The id stands alone on its line, padded as a one-column table.
        EXPECT_EQ(run.out, ytest::Cell(std::to_string(id), std::to_string(id).size() + 4) + "\n");
        return readJob(id);
    }

    // A field of the request the last successful run handed to YSDKBackup.
    std::string sent(const std::string& field) {
        std::vector<ysdk::admin::JournalEntry> entries = journal("YSDKBackup");
        EXPECT_FALSE(entries.empty()) << "YSDKBackup was not called";
        return entries.empty() ? "" : entries.back().field(field);
    }

    // Runs the command and answers the fields it sent to YSDKBackup, after checking it succeeded.
    std::map<std::string, std::string> backupFields(const std::string& args, const std::vector<std::string>& names) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclBackup, args);
        EXPECT_EQ(run.code, 0) << args << ": " << run.err;
        std::map<std::string, std::string> fields;
        for (const std::string& name : names) fields[name] = sent(name);
        return fields;
    }
};

TEST_F(BackupTest, HelpAndUsageErrors) {
    traceCalls();
    const std::string helpPage = ytest::SessionHelpPage(
        "Performs an immediate backup operation on the selected subclient", kUsage,
        {{"c", "Client computer name"}, {"a", "Datapod type installed on client computer"}, {"i", "Instance name"},
         {"b", "Backupset name"}, {"s", "Name of the Subclient to be backed up"}, {"t", "Type of backup"},
         {"scid", "SubClient Id"}, {"af", "Reads arguments from a file"}});
    const ytest::RunCase cases[] = {
        {"help", " -h", 0, {Text(helpPage)}},
        {"help stops the options", " -c linux01 -H -zz", 0, {Text(helpPage)}},
        {"an unsupported option", " -c linux01 -zz", 1,
         {Error("backup: Error 0x301: Unsupported option -zz\n"), Text(kUsageWithHint)}},
        {"-af without a file", " -af", 1,
         {Error("backup: Error 0x30a: Unable to open the file [] given with the option -af.\n")}},
        {"an argument file name that looks like a format", " -af /nonexistent/%s%n%x", 1,
         {Error("backup: Error 0x30a: Unable to open the file [/nonexistent/%s%n%x] given with the option -af.\n")}},
        {"token file and token", kHome + " -t Y_FULL -tf /x -tk y", 2,
         {Error("backup: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"an unknown agent type", " -c linux01 -a Y_NOPE -t Y_FULL", 1,
         {Error("backup: Error 0x303: Unsupported Datapod Type Y_NOPE\n")}},
        {"no backup type", kHome, 1,
         {Error("backup: Error 0x302: Backup type not specified\n"), Text(kUsageWithHint)}},
        {"a backup type in lower case", kHome + " -t y_full", 1,
         {Error("backup: Error 0x303: Invalid Backup type y_full\n")}},
        {"a differential image backup", " -c linux01 -a Y_IMAGELEVEL_UNIX -t Y_DIFF", 1,
         {Error("backup: Error 0x301: Differential backups are not supported for IMAGE POD\n")}},
        {"an -scid of letters", " -scid abc -t Y_FULL", 1, {Error("backup: Error 0x303: Invalid AppID[abc]\n")}},
        {"an -scid of 0", " -scid 0", 1, {Error("backup: Error 0x303: Invalid AppID[0]\n")}},
    };
    expectRuns(yclBackup, cases, [&](const ytest::RunCase& c) {
        EXPECT_EQ(calls(), std::vector<std::string>{}) << c.what << ": no session before the checks pass";
    });
}

TEST_F(BackupTest, AMissingClientOrAgentTypeShowsTheUsageOnTheConsole) {
    struct Case {
        std::string args;
        std::string error;
    } cases[] = {
        {" -a Y_LINUX_FS -t Y_FULL", "backup: Error 0x302: Client name not specified\n"},
        {" -c linux01 -t Y_FULL", "backup: Error 0x302: Datapod not specified\n"},
    };
    for (const Case& c : cases) {
        for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
            ytest::CommandRun run = ytest::runCommand(yclBackup, c.args, mode);
            EXPECT_EQ(run.code, 1) << c.args;
            EXPECT_EQ(run.output, c.error) << c.args;
            EXPECT_EQ(run.err, mode == YAPI_CONSOLE ? c.error : "") << c.args;
            EXPECT_EQ(run.out, kUsageWithHint) << c.args << ": the usage goes to the console in every mode";
        }
    }
}

TEST_F(BackupTest, TheNameRoadResolvesEachLevelAndStartsARunningJob) {
    traceCalls();
    ysdk::jobs::JobRecord job = startedJob(kHome + " -t Y_FULL");
    EXPECT_EQ(job.state, "Running");
    EXPECT_EQ(job.operation, "Backup");
    EXPECT_EQ(job.category, ysdk::jobs::kBackupJobs);
    EXPECT_EQ(job.target.clientName, "linux01");
    EXPECT_EQ(job.target.subclientId, 2);
    EXPECT_EQ(job.target.subclientName, "home");
    EXPECT_EQ(job.backupLevel, "Full");
    EXPECT_EQ(job.priority, 166);
    EXPECT_GT(job.startTime, 0);

    clearJournal();
    ytest::runCommand(yclBackup, kHome + " -t Y_FULL");
    EXPECT_EQ(calls(), kNameRoad);
    EXPECT_EQ(firstCall("YSDKGetClients").field("group"), "") << "every client is asked for";
    // The SDK's check sees the names and options but none of the resolved ids.
    ysdk::admin::JournalEntry validated = firstCall("YSDKValidateBackup");
    const std::map<std::string, std::string> checked = {
        {"client.id", "0"},        {"client.name", "linux01"},       {"appType.id", "29"},
        {"appType.name", "Y_LINUX_FS"}, {"instance.id", "0"},        {"backupSet.name", "defaultBackupSet"},
        {"backupSet.id", "0"},     {"subclient.name", "home"},       {"subclient.id", "0"},
        {"levelAndOptions", "1"},  {"priority", "166"},              {"retryHours", "-1"}};
    for (const auto& [field, value] : checked) EXPECT_EQ(validated.field(field), value) << field;
    const std::map<std::string, std::string> started = {
        {"client.id", "1"},    {"instance.id", "1"},  {"instance.name", ""}, {"backupSet.id", "1"},
        {"subclient.id", "2"}, {"appType.id", "29"}, {"alert.id", "0"},     {"storagePolicy.id", "0"},
        {"mediaAgent.ids", ""}, {"advancedOptions", ""}};
    for (const auto& [field, value] : started) EXPECT_EQ(sent(field), value) << field;
    ysdk::admin::JournalEntry instances = firstCall("YSDKGetInstances");
    EXPECT_EQ(instances.field("client.id"), "1");
    EXPECT_EQ(instances.field("appType.id"), "29");
    EXPECT_EQ(instances.field("appType.name"), "Y_LINUX_FS");
}

TEST_F(BackupTest, ArgvModeReadsTheSameOptions) {
    traceCalls();
    ytest::CommandRun run =
        ytest::runCommandArgv(yclBackup, {"yoperation", "backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b",
                                          "defaultBackupSet", "-S", "home", "-t", "Y_SYNTH"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(sent("levelAndOptions"), "64");
    EXPECT_EQ(sent("subclient.id"), "2");
}

TEST_F(BackupTest, BackupTypeWordsAndOptionNamesSetTheLevelBits) {
    traceCalls();
    struct Case {
        std::string type;
        std::string options;  // lines under the key "options"
        std::string levelAndOptions;
        std::string advancedOptions;
        std::string nasOptions;
    } cases[] = {
        {"Y_FULL", "", "1", "", "0"},
        {"Y_INC", "", "2", "", "0"},
        {"Y_DIFF", "", "4", "", "0"},
        {"Y_SYNTH", "", "64", "", "0"},
        {"Y_PRESELECT", "", "16777216", "", "0"},
        {"Y_ASR", "", "32768", "", "0"},
        {"Y_INC", "YB_START_SUSPENDED\nYB_SNAPSHOT\n", std::to_string(0x40040002), "", "0"},
        {"Y_FULL", "YB_FULL\n", "1", "", "0"},
        {"Y_FULL", "YB_BKP_ALL_INSTANCE\nYB_NAS_BACKUPFROMSNAPSHOT\n", "1", "25", "48"},
    };
    for (const Case& c : cases) {
        const std::string file = argsFile("options.args", "[options]\n" + c.options);
        const auto fields = backupFields(kHome + " -t " + c.type + " -af " + file,
                                         {"levelAndOptions", "advancedOptions", "nasOptions"});
        EXPECT_EQ(fields.at("levelAndOptions"), c.levelAndOptions) << c.type << " " << c.options;
        EXPECT_EQ(fields.at("advancedOptions"), c.advancedOptions) << c.type << " " << c.options;
        EXPECT_EQ(fields.at("nasOptions"), c.nasOptions) << c.type << " " << c.options;
    }
}

TEST_F(BackupTest, ValuesOfTheArgumentFileAreCheckedBeforeTheSession) {
    traceCalls();
    struct Case {
        std::string file;
        std::string error;
    } cases[] = {
        {"[options]\nYB_FULL\nyb_snapshot\n", "backup: Error 0x303: Invalid Backup option yb_snapshot\n"},
        {"[mediastatus]\nY_FULL\nY_GONE\n", "backup: Error 0x303: Invalid Media Status Y_GONE\n"},
        {"[priority]\n1000\n", "backup: Error 0x303: Invalid priority value (valid range 0-999)\n"},
        {"[priority]\n-1\n", "backup: Error 0x303: Invalid priority value (valid range 0-999)\n"},
    };
    for (const Case& c : cases) {
        clearJournal();
        const std::string file = argsFile("values.args", c.file);
        expectRun(yclBackup, kHome + " -t Y_FULL -af " + file, 1, {Error(c.error)}, c.file);
        EXPECT_EQ(calls(), std::vector<std::string>{}) << c.file;
    }
    const std::string file = argsFile("values.args", "[priority]\n999\n[mediastatus]\nY_FULL\nY_BAD\n");
    const auto fields = backupFields(kHome + " -t Y_FULL -af " + file, {"priority", "mediaStatusMask"});
    EXPECT_EQ(fields.at("priority"), "999");
    EXPECT_EQ(fields.at("mediaStatusMask"), "258");
}

TEST_F(BackupTest, ReplicationAgentsNeedNoBackupType) {
    traceCalls();
    // The backup type is not read: an unknown word passes, and the command goes
    // on to the client, where the agent type is not installed.
    for (const std::string& type : {std::string(), std::string(" -t Y_NONSENSE")}) {
        expectRun(yclBackup, " -c linux01 -a Y_REPLICATION" + type, 2,
                  {Error("backup: Error 0x303: Datapod Y_REPLICATION is not installed on the client\n")}, type);
        clearJournal();
        ytest::runCommand(yclBackup, " -c linux01 -a Y_REPLICATION" + type);
        EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                                     "YSDKDeInitialize"}));
    }
}

TEST_F(BackupTest, TheSubclientIdRoadLetsTheSdkResolveTheIds) {
    traceCalls();
    clearJournal();
    ysdk::jobs::JobRecord job = startedJob(" -scid 2 -t Y_INC");
    EXPECT_EQ(job.target.subclientName, "home");
    EXPECT_EQ(job.backupLevel, "Incremental");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKProcessApplicationID", "YSDKGetEntityInfo",
                                                 "YSDKGetDataPath", "YSDKBackup", "YSDKDeInitialize"}));
    EXPECT_EQ(firstCall("YSDKProcessApplicationID").field("applicationId"), "2");
    ysdk::admin::JournalEntry entity = firstCall("YSDKGetEntityInfo");
    EXPECT_EQ(entity.field("id"), "1");
    EXPECT_EQ(entity.field("kind"), "3");
    // Ids only: the name fields stay empty even when names are given.
    const std::map<std::string, std::string> expected = {
        {"client.id", "1"},    {"client.name", ""},   {"appType.id", "29"}, {"appType.name", ""},
        {"instance.id", "1"},  {"backupSet.id", "1"}, {"subclient.id", "2"}, {"subclient.name", ""},
        {"levelAndOptions", "2"}};
    const auto fields = backupFields(" -scid 2 -c other -s other -t Y_INC", {"client.id", "client.name",
        "appType.id", "appType.name", "instance.id", "backupSet.id", "subclient.id", "subclient.name",
        "levelAndOptions"});
    for (const auto& [field, value] : expected) EXPECT_EQ(fields.at(field), value) << field;

    // A negative id (which only an argument file can give) passes the
    // command's check and is refused by the SDK.
    clearJournal();
    expectRun(yclBackup, " -t Y_FULL -af " + argsFile("negative.args", "[subclientid]\n-5\n"), 2,
              {Error("backup: Error 0x4000000f: The Hubcell holds no client, instance or subclient of that id or "
                     "name.\n")});
    EXPECT_EQ(firstCall("YSDKProcessApplicationID").field("applicationId"), "-5");
}

TEST_F(BackupTest, RefusedClientsAgentTypesAndBackups) {
    traceCalls();
    struct Case {
        const char* what;
        std::string change;
        std::string args;
        std::string error;
        std::vector<std::string> calls;
    } cases[] = {
        {"a deconfigured client", ytest::deconfiguredClient(1), kHome + " -t Y_FULL",
         "backup: " + ytest::kClientDeconfigured + "\n",
         {"YSDKInitialize", "YSDKGetClients", "YSDKDeInitialize"}},
        {"a deconfigured agent type", "", " -c winsrv01 -a Y_MSSQL -i MSSQLSERVER -t Y_FULL",
         "backup: Error 0x308: The Datapod is deconfigured on the client.\n",
         {"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes", "YSDKValidateBackup", "YSDKDeInitialize"}},
        {"backups disabled for the client", "UPDATE clients SET backup_disabled = 1 WHERE id = 1;",
         kHome + " -t Y_FULL", "backup: Error 0x40000010: Backups are disabled for the client.\n",
         {"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes", "YSDKValidateBackup", "YSDKDeInitialize"}},
        // The -scid road does not ask the SDK to check the request: no job is started.
        {"no job started", "UPDATE clients SET backup_disabled = 1 WHERE id = 1;", " -scid 2 -t Y_FULL",
         "backup: Error 0x0: The operation completed successfully.\n",
         {"YSDKInitialize", "YSDKProcessApplicationID", "YSDKGetEntityInfo", "YSDKGetDataPath", "YSDKBackup",
          "YSDKDeInitialize"}},
    };
    for (const Case& c : cases) {
        if (!c.change.empty()) changeHubcell(c.change);
        expectRun(yclBackup, c.args, 2, {Error(c.error)}, c.what);
        clearJournal();
        ytest::runCommand(yclBackup, c.args);
        EXPECT_EQ(calls(), c.calls) << c.what;
        if (!c.change.empty()) changeHubcell("UPDATE clients SET inactive = 0, backup_disabled = 0 WHERE id = 1;");
    }
}

TEST_F(BackupTest, EachFailingSdkCallEndsTheCommand) {
    traceCalls();
    expectFailuresBeforeTheJob(yclBackup, "backup", kHome + " -t Y_FULL", kNameRoad);
}

TEST_F(BackupTest, NamesThatAreNotFound) {
    struct Case {
        std::string args;
        std::string error;
    } cases[] = {
        {" -c nohost -a Y_LINUX_FS -t Y_FULL", "Invalid Client name nohost"},
        {" -c linux01 -a Y_ORACLE -i nodb -t Y_FULL", "Invalid Instance name nodb"},
        {" -c linux01 -a Y_LINUX_FS -b noset -t Y_FULL", "Invalid BackupSet name noset"},
        {" -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s nosub -t Y_FULL", "Invalid SubClient name nosub"},
    };
    for (const Case& c : cases)
        expectRun(yclBackup, c.args, 2, {Error("backup: Error 0x303: " + c.error + "\n")}, c.args);
    struct FileCase {
        std::string file;
        std::string error;
    } fileCases[] = {
        {"[sp]\nSP_None\n", "backup: Error 0x303: Invalid Storage Policy name SP_None\n"},
        {"[exportlocation]\nNowhere\n", "backup: Error 0x303: Invalid export location name Nowhere\n"},
        {"[transitlocation]\nNowhere\n", "backup: Error 0x303: Invalid transit location name Nowhere\n"},
        {"[alert]\nNo Such Alert\n", "backup: Error 0x303: Invalid Alert name No Such Alert\n"},
        {"[library]\nNo Library\n",
         "backup: Error 0x40000011: A media agent, library, drive pool or scratch pool of the data path does not "
         "exist.\n"},
    };
    for (const FileCase& c : fileCases)
        expectRun(yclBackup, kHome + " -t Y_FULL -af " + argsFile("names.args", c.file), 2, {Error(c.error)}, c.file);
}

TEST_F(BackupTest, LookupsIgnoreCaseAndTakeTheLastMatch) {
    traceCalls();
    const std::string file =
        argsFile("lookups.args",
                 "[sp]\nSP_DAILY\n[exportlocation]\nOFFSITE VAULT\n[transitlocation]\ncourier van\n"
                 "[alert]\nbackup failed\n[mediaagent]\nma02\n[library]\nTape Library 1\n[drivepool]\nMDP_Tape1\n"
                 "[scratchpool]\nCleaning Media\nDefault Scratch\n[jobdescription]\nfirst\nsecond\n");
    clearJournal();
    const auto fields = backupFields(" -c OldHost -a Y_LINUX_FS -t Y_FULL -af " + file,
                                     {"client.id", "storagePolicy.id", "storagePolicy.name", "exportLocation.id",
                                      "transitLocation.id", "alert.id", "mediaAgent.ids", "library.ids",
                                      "drivePool.ids", "scratchPool.ids", "jobDescription"});
    const std::map<std::string, std::string> expected = {
        {"client.id", "6"},          {"storagePolicy.id", "3"}, {"storagePolicy.name", "SP_DAILY"},
        {"exportLocation.id", "3"},  {"transitLocation.id", "2"}, {"alert.id", "1"},
        {"mediaAgent.ids", "2"},     {"library.ids", "1"},        {"drivePool.ids", "1"},
        {"scratchPool.ids", "2,1"},  {"jobDescription", "first,second"}};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(journal("YSDKGetLocations").size(), 1u) << "one list serves both locations";
}

// A name that a record's name extends, or that extends one, is refused at
// every level; the whole name, in any case, takes its own record even where
// another record's name begins with it (linux01b, archiveOld, homes,
// SP_Weekly_Old, orcltest next to ORCL).
TEST_F(BackupTest, NamesThatNearlyMatchAreRefusedAndWholeNamesTakeTheirOwnRecord) {
    traceCalls();
    changeHubcell(
        "INSERT INTO clients(id, name, platform, os, inactive, release) VALUES (7, 'linux01b', 1, 'Linux', 0, 13);"
        "INSERT INTO backup_sets(id, instance_id, name) VALUES (8, 1, 'archiveOld');"
        "INSERT INTO subclients(id, backup_set_id, name, storage_policy) VALUES (9, 1, 'homes', 'SP_Daily'),"
        " (10, 3, 'old', 'SP_Daily');"
        "INSERT INTO storage_policies(id, name) VALUES (6, 'SP_Weekly_Old');"
        "INSERT INTO storage_policy_copies(policy_id, name, is_primary) VALUES (6, 'Primary', 1);");
    const std::string fs = " -c linux01 -a Y_LINUX_FS -t Y_FULL";
    const std::string oracle = " -c linux01 -a Y_ORACLE -t Y_FULL";
    struct Case {
        std::string args;
        std::string error;
    } refused[] = {
        {" -c linux01x -a Y_LINUX_FS -t Y_FULL", "Invalid Client name linux01x"},
        {" -c linux0 -a Y_LINUX_FS -t Y_FULL", "Invalid Client name linux0"},
        {oracle + " -i ORCLx", "Invalid Instance name ORCLx"},
        {oracle + " -i ORC", "Invalid Instance name ORC"},
        {fs + " -b Archivex", "Invalid BackupSet name Archivex"},
        {fs + " -b Archiv", "Invalid BackupSet name Archiv"},
        {fs + " -b defaultBackupSet -s homex", "Invalid SubClient name homex"},
        {fs + " -b defaultBackupSet -s hom", "Invalid SubClient name hom"},
        {kHome + " -t Y_FULL -af " + argsFile("sp-longer.args", "[sp]\nSP_Weeklyx\n"),
         "Invalid Storage Policy name SP_Weeklyx"},
        {kHome + " -t Y_FULL -af " + argsFile("sp-shorter.args", "[sp]\nSP_Week\n"), "Invalid Storage Policy name SP_Week"},
        {kHome + " -t Y_FULL -af " + argsFile("export.args", "[exportlocation]\nCourier Vanx\n"),
         "Invalid export location name Courier Vanx"},
        {kHome + " -t Y_FULL -af " + argsFile("transit.args", "[transitlocation]\nCourier Va\n"),
         "Invalid transit location name Courier Va"},
        {kHome + " -t Y_FULL -af " + argsFile("alert-longer.args", "[alert]\nBackup Failedx\n"),
         "Invalid Alert name Backup Failedx"},
        {kHome + " -t Y_FULL -af " + argsFile("alert-shorter.args", "[alert]\nBackup Faile\n"),
         "Invalid Alert name Backup Faile"},
    };
    for (const Case& c : refused) {
        clearJournal();
        expectRun(yclBackup, c.args, 2, {Error("backup: Error 0x303: " + c.error + "\n")}, c.error);
        EXPECT_TRUE(journal("YSDKBackup").empty()) << c.error;
    }

    struct Chosen {
        std::string args;
        std::map<std::string, std::string> sent;
    } chosen[] = {
        {fs + " -b defaultBackupSet -s home", {{"client.id", "1"}, {"backupSet.id", "1"}, {"subclient.id", "2"}}},
        {fs + " -b defaultbackupset -s HOMES", {{"client.id", "1"}, {"backupSet.id", "1"}, {"subclient.id", "9"}}},
        {oracle + " -i orcl", {{"instance.id", "2"}}},
        {oracle + " -i ORCLTEST", {{"instance.id", "3"}}},
        {fs + " -b archive -s OLD", {{"backupSet.id", "3"}, {"subclient.id", "10"}}},
        {kHome + " -t Y_FULL -af " + argsFile("sp-whole.args", "[sp]\nsp_weekly\n"), {{"storagePolicy.id", "2"}}},
        {kHome + " -t Y_FULL -af " + argsFile("sp-extended.args", "[sp]\nSP_WEEKLY_OLD\n"), {{"storagePolicy.id", "6"}}},
    };
    for (const Chosen& c : chosen) {
        std::vector<std::string> names;
        for (const auto& [field, value] : c.sent) names.push_back(field);
        EXPECT_EQ(backupFields(c.args, names), c.sent) << c.args;
    }
}

TEST_F(BackupTest, AGivenAlertIdIsSentWithoutLookingAtTheName) {
    traceCalls();
    const std::string file = argsFile("alert.args", "[alertid]\n3\n[alert]\nNo Such Alert\n");
    const auto fields = backupFields(kHome + " -t Y_FULL -af " + file, {"alert.id"});
    EXPECT_EQ(fields.at("alert.id"), "3");
    EXPECT_TRUE(journal("YSDKGetAlerts").empty());
}

TEST_F(BackupTest, OptionsAfterTheArgumentFileWinAndOptionsBeforeItLose) {
    traceCalls();
    const std::string file = argsFile("order.args",
                                      "[client]\nlinux01\n[dataagent]\nY_LINUX_FS\n[backupset]\ndefaultBackupSet\n"
                                      "[backuptype]\nY_INC\n[server]\n" + std::string(kHost) + "\n");
    struct Case {
        std::string args;
        std::string level;
        std::string subclient;
    } cases[] = {
        {" -t Y_FULL -s home -af " + file, "2", "2"},
        {" -s home -af " + file + " -t Y_FULL", "1", "2"},
        {" -s etc -af " + file + " -s home", "2", "2"},
        {" -af " + file + " -s etc -yrjob 77", "2", "3"},
    };
    for (const Case& c : cases) {
        const auto fields = backupFields(c.args, {"levelAndOptions", "subclient.id"});
        EXPECT_EQ(fields.at("levelAndOptions"), c.level) << c.args;
        EXPECT_EQ(fields.at("subclient.id"), c.subclient) << c.args;
    }
    EXPECT_EQ(sent("snapshotJob.id"), "77");
    // The file's server replaces an earlier -hs, and a later -hs replaces the file's.
    EXPECT_EQ(ytest::runCommand(yclBackup, " -hs nohost.example.com -s home -af " + file).code, 0);
    expectRun(yclBackup, " -s home -af " + file + " -hs nohost.example.com", 2,
              {Error("backup: Error 0x40000004: " + unknownHostText("nohost.example.com") + "\n")});
}

TEST_F(BackupTest, InicWritesTheRequestXmlNextToTheArgumentFile) {
    traceCalls();
    const std::string file = argsFile("inic.args", "[client]\nlinux01\n[dataagent]\nY_LINUX_FS\n"
                                                   "[backupset]\ndefaultBackupSet\n[subclient]\nhome\n"
                                                   "[backuptype]\nY_FULL\n");
    expectRun(yclBackup, " -inic -af " + file, 0, {Text("0    \n")});
    const std::string xml = ytest::readFile(file + "xml");
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << xml;
    EXPECT_NE(xml.find("name=\"subclient.name\" value=\"home\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("name=\"xmlRequest\" value=\"1\""), std::string::npos) << xml;
    EXPECT_EQ(sent("xmlRequest"), "1");

    // Without an argument file nothing is written and 0 is printed all the same.
    expectRun(yclBackup, kHome + " -t Y_FULL -inic", 0, {Text("0    \n")});

    // A file that cannot be written is reported with its name and the system's reason.
    ASSERT_EQ(std::remove((file + "xml").c_str()), 0);
    ASSERT_EQ(mkdir((file + "xml").c_str(), 0700), 0);
    expectRun(yclBackup, " -inic -af " + file, 2,
              {Error("backup: Error 0x70c: Failed to write the request file " + file + "xml: Is a directory\n")});
    // Only a regular file takes the request: a FIFO is refused at once, as it was.
    ASSERT_EQ(rmdir((file + "xml").c_str()), 0);
    ASSERT_EQ(mkfifo((file + "xml").c_str(), 0600), 0);
    expectRun(yclBackup, " -inic -af " + file, 2,
              {Error("backup: Error 0x70c: Failed to write the request file " + file + "xml: not a regular file\n")});
    struct stat fifoStatus {};
    EXPECT_TRUE(lstat((file + "xml").c_str(), &fifoStatus) == 0 && S_ISFIFO(fifoStatus.st_mode));
}

TEST_F(BackupTest, OverLongValuesAreRefusedBeforeAnySdkCall) {
    traceCalls();
    const std::string longName(1024, 'n');
    // A path of 1021 characters: "<root>/" and folders of 200, then a file name to fill up.
    std::string longPath = root;
    while (longPath.size() + 201 < 1000) {
        longPath += "/" + std::string(200, 'd');
        mkdir(longPath.c_str(), 0700);
    }
    longPath += "/" + std::string(1021 - longPath.size() - 1, 'f');
    ytest::writeFile(longPath, "[client]\nlinux01\n");
    struct Case {
        std::string args;
        std::string error;
    } cases[] = {
        {" -hs " + std::string(256, 'h') + kHome + " -t Y_FULL",
         "Hubserver host name cannot be more than 255 characters"},
        {" -c " + longName + " -a Y_LINUX_FS -t Y_FULL", "Client name cannot be more than 1023 characters"},
        {" -scid 2 -t Y_FULL -c " + longName, "Client name cannot be more than 1023 characters"},
        {kHome + " -i " + longName + " -t Y_FULL", "Instance name cannot be more than 1023 characters"},
        {kHome + " -t Y_FULL -af " + argsFile("long-connect.args", "[connectstring]\n" + longName + "\n"),
         "Connect string cannot be more than 1023 characters"},
        {kHome + " -t Y_FULL -af " + argsFile("long-script.args", "[instancescripts]\nORCL," + longName + "\n"),
         "Instance script cannot be more than 1023 characters"},
        {kHome + " -t Y_FULL -af " + argsFile("long-like.args", "[bkuparchloglikeexp]\n" + longName + "\n"),
         "Like expression cannot be more than 1023 characters"},
        {" -a Y_LINUX_FS -b defaultBackupSet -s home -t Y_FULL -inic -af " + longPath,
         "Argument file name cannot be more than 1020 characters"},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(yclBackup, c.args, 1, {Error("backup: Error 0x305: " + c.error + "\n")}, c.error);
        EXPECT_EQ(calls(), std::vector<std::string>{}) << c.error;
    }
    // An argument file name that leaves room for the suffix is accepted.
    longPath.pop_back();
    ytest::writeFile(longPath, "[client]\nlinux01\n");
    EXPECT_EQ(ytest::runCommand(yclBackup, " -a Y_LINUX_FS -b defaultBackupSet -s home -t Y_FULL -inic -af " +
                                               longPath).code, 0);
    EXPECT_EQ(ytest::readFile(longPath + "xml").rfind("<?xml", 0), 0u);
}

TEST_F(BackupTest, TheLogShowsTheArgumentRecordWithoutTheConnectString) {
    setSetting("Log", "level", "10");
    const std::string file = argsFile("connect.args", "[connectstring]\nsys/Secret123@ORCL\n");
    ASSERT_EQ(ytest::runCommand(yclBackup, kHome + " -t Y_FULL -af " + file).code, 0);
    YEvDebug log;
    const std::string text = ytest::readFile(log.path());
    EXPECT_NE(text.find("Input from File[" + file + "]:\\nHS Name:[]"), std::string::npos) << text;
    EXPECT_NE(text.find("Command Line Input:\\nHS Name:[]"), std::string::npos) << text;
    EXPECT_NE(text.find("Connect String:[*****]"), std::string::npos) << text;
    EXPECT_EQ(text.find("Secret123"), std::string::npos) << "the connect string reached the log";
    EXPECT_NE(text.find("Y_LINUX_FS:SupportInstances[No],SupportBackupSets[Yes]"), std::string::npos) << text;
}

class OracleBackupTest : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        script = argsFile("backup.rman", "backup database;\n");
    }

    // An argument file for an Oracle backup of linux01 with the given further lines.
    std::string oracleFile(const std::string& lines) {
        return argsFile("oracle.args", "[client]\nlinux01\n[dataagent]\nY_ORACLE\n[backuptype]\nY_FULL\n" + lines);
    }

    // Adds an on-demand Oracle instance ORCL_OD (id 20) to linux01, with its
    // backup set and default subclient (ids 20).
    void addOnDemandInstance() {
        changeHubcell(
            "INSERT INTO instances(id, client_id, type_id, name, on_demand) VALUES (20, 1, 22, 'ORCL_OD', 1);"
            "INSERT INTO backup_sets(id, instance_id, name, is_default) VALUES (20, 20, 'default', 1);"
            "INSERT INTO subclients(id, backup_set_id, name, is_default) VALUES (20, 20, 'other', 0),"
            " (21, 20, 'default', 1);");
    }

    std::string script;
};

TEST_F(OracleBackupTest, ArchiveLogRulesApplyWithoutInstanceScripts) {
    traceCalls();
    const auto fields = backupFields(" -i ORCL -af " + oracleFile("[rmanlogfile]\n/tmp/rman.log\n"
                                                                  "[ondemandinputfile]\n/tmp/od.txt\n"
                                                                  "[bkuparchlogdestination]\n/arch1\n/arch2\n"
                                                                  "[delarchlogtype]\nYB_ARCH_LOG_OLDER_THAN\n"),
                                     {"instance.id", "backupSet.id", "subclient.id", "incrementalLevel",
                                      "backupArchiveLogs.type", "backupArchiveLogs.delete",
                                      "backupArchiveLogs.hasDestinations", "backupArchiveLogs.destinations",
                                      "deleteArchiveLogs.type", "deleteArchiveLogs.delete", "onDemandInputFile",
                                      "diskRatio", "advancedOptions"});
    const std::map<std::string, std::string> expected = {
        {"instance.id", "2"},
        {"backupSet.id", "4"},
        {"subclient.id", "0"},
        {"incrementalLevel", "1"},
        {"backupArchiveLogs.type", "7"},
        {"backupArchiveLogs.delete", "1"},
        {"backupArchiveLogs.hasDestinations", "1"},
        {"backupArchiveLogs.destinations", "/arch1,/arch2"},
        {"deleteArchiveLogs.type", "1"},
        {"deleteArchiveLogs.delete", "0"},
        {"onDemandInputFile", "/tmp/rman.log"},
        {"diskRatio", "-1"},
        {"advancedOptions", ""}};
    EXPECT_EQ(fields, expected);

    const std::string badTime = oracleFile("[bkuparchlogstarttime]\n13/45/2024 10:00:00\n");
    expectRun(yclBackup, " -i ORCL -af " + badTime, 1,
              {Error("backup: Error 0x315: The date-time is out of range. Give it as mm/dd/yyyy hh:mm:ss or yyyy/mm/dd hh:mm:ss.\n")});
}

TEST_F(OracleBackupTest, InstanceScriptsNeedAnOnDemandInstance) {
    traceCalls();
    addOnDemandInstance();
    const std::string file = oracleFile("[sp]\nSP_Logs\n[datatype]\nlog\n[instancescripts]\nORCL,@" + script +
                                        "\norcltest," + script + "\n");
    clearJournal();
    const auto fields = backupFields(" -af " + file, {"instance.id", "subclient.id", "instanceScripts",
                                                      "advancedOptions", "logStreams", "dataStreams",
                                                      "storagePolicy.id"});
    const std::map<std::string, std::string> expected = {
        {"instance.id", "20"},
        {"subclient.id", "21"},
        {"instanceScripts", "ORCL:@" + script + ",orcltest:" + script},
        {"advancedOptions", "25,26"},
        {"logStreams", "1"},
        {"dataStreams", "0"},
        {"storagePolicy.id", "4"}};
    EXPECT_EQ(fields, expected);

    // On the -scid road the instances are asked for once per entry.
    clearJournal();
    const auto scid = backupFields(" -scid 21 -af " + file, {"instance.id", "subclient.id", "instanceScripts"});
    EXPECT_EQ(scid.at("instanceScripts"), "ORCL:@" + script + ",orcltest:" + script);
    EXPECT_EQ(journal("YSDKGetInstances").size(), 2u);
    EXPECT_EQ(firstCall("YSDKGetInstances").field("client.name"), "linux01");
}

// The scan of the subclients for instance scripts stops at the default
// subclient: a named subclient listed after it is not taken.
TEST_F(OracleBackupTest, InstanceScriptsTakeTheDefaultSubclientBeforeANamedOneListedAfterIt) {
    changeHubcell(
        "INSERT INTO instances(id, client_id, type_id, name, on_demand) VALUES (20, 1, 22, 'ORCL_OD', 1);"
        "INSERT INTO backup_sets(id, instance_id, name, is_default) VALUES (20, 20, 'default', 1);"
        "INSERT INTO subclients(id, backup_set_id, name, is_default) VALUES (20, 20, 'default', 1),"
        " (21, 20, 'other', 0);");
    const std::string file = oracleFile("[sp]\nSP_Logs\n[datatype]\nlog\n[instancescripts]\nORCL," + script + "\n");
    EXPECT_EQ(startedJob(" -s other -af " + file).target.subclientId, 20);
}

TEST_F(OracleBackupTest, InstanceScriptErrors) {
    struct Case {
        const char* what;
        std::string lines;
        int code;
        std::string error;
    } cases[] = {
        {"no storage policy", "[datatype]\nDATA\n[instancescripts]\nORCL,x\n", 1,
         "0x302: Storage policy name is not specified"},
        {"no data type", "[sp]\nSP_Logs\n[instancescripts]\nORCL,x\n", 1, "0x302: Backup data type is not specified"},
        {"a data type of neither kind", "[sp]\nSP_Logs\n[datatype]\nBOTH\n[instancescripts]\nORCL,x\n", 1,
         "0x302: Invalid Backup data type is specified, valid values (DATA|LOG)"},
        {"no on-demand instance", "[sp]\nSP_Logs\n[datatype]\nDATA\n[instancescripts]\nORCL,x\n", 2,
         "0x303: Backup with instancescripts option cannot run without an On Demand instance, please create an On "
         "Demand instance and try again"},
    };
    for (const Case& c : cases)
        expectRun(yclBackup, " -af " + oracleFile(c.lines), c.code, {Error("backup: Error " + c.error + "\n")}, c.what);

    addOnDemandInstance();
    const std::string common = "[sp]\nSP_Logs\n[datatype]\nDATA\n[instancescripts]\n";
    // Only a regular file is a script: a FIFO is refused without waiting for a writer.
    const std::string folder = script.substr(0, script.rfind('/'));
    const std::string fifo = folder + "/script.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Case entries[] = {
        {"an entry without a comma", "ORCL\n", 2, "0x303: Invalid InstanceScript name ORCL"},
        {"an entry without a script", "ORCL,\n", 2, "0x303: Invalid InstanceScript name ORCL,"},
        {"a script file that does not exist", "ORCL,@/nonexistent/x.rman\n", 1,
         "0x303: Script file, /nonexistent/x.rman, does not exist, please specify a valid file name"},
        {"a FIFO as script", "ORCL,@" + fifo + "\n", 1,
         "0x303: Script file, " + fifo + ", does not exist, please specify a valid file name"},
        {"a folder as script", "ORCL,@" + folder + "\n", 1,
         "0x303: Script file, " + folder + ", does not exist, please specify a valid file name"},
        {"an instance in other letter case", "orcl," + script + "\n", 2, "0x303: Invalid Instance name orcl"},
    };
    for (const Case& c : entries)
        expectRun(yclBackup, " -af " + oracleFile(common + c.lines), c.code,
                  {Error("backup: Error " + c.error + "\n")}, c.what);
    // Given with -i, the instance name is compared without regard to case.
    EXPECT_EQ(ytest::runCommand(yclBackup, " -i orcl -af " + oracleFile("")).code, 0);
}

// Script entries name their instance exactly; -i, in instance-scripts mode,
// still compares whole names.
TEST_F(OracleBackupTest, InstanceScriptEntriesAndInstancesNeedTheWholeName) {
    traceCalls();
    const std::string common = "[sp]\nSP_Logs\n[datatype]\nDATA\n[instancescripts]\n";
    // Without an on-demand instance the named instance is looked up, and a near miss is refused.
    expectRun(yclBackup, " -i ORCLx -af " + oracleFile(common + "ORCL," + script + "\n"), 2,
              {Error("backup: Error 0x303: Invalid Instance name ORCLx\n")}, "-i with a letter more");
    expectRun(yclBackup, " -i ORC -af " + oracleFile(common + "ORCL," + script + "\n"), 2,
              {Error("backup: Error 0x303: Invalid Instance name ORC\n")}, "-i with a letter less");
    expectRun(yclBackup, " -i orcl -af " + oracleFile(common + "ORCL," + script + "\n"), 2,
              {Error("backup: Error 0x303: Backup with instancescripts option cannot run without an On Demand "
                     "instance, please create an On Demand instance and try again\n")},
              "-i with the whole name");

    addOnDemandInstance();
    for (const std::string& name : {std::string("ORCLx"), std::string("ORC"), std::string("ORCL_O")}) {
        expectRun(yclBackup, " -af " + oracleFile(common + name + "," + script + "\n"), 2,
                  {Error("backup: Error 0x303: Invalid Instance name " + name + "\n")}, name);
    }
    const auto fields = backupFields(" -af " + oracleFile(common + "ORCL_OD," + script + "\n"), {"instanceScripts"});
    EXPECT_EQ(fields.at("instanceScripts"), "ORCL_OD:" + script);
}

TEST_F(OracleBackupTest, InstanceScriptsAreIgnoredForOtherAgentTypes) {
    traceCalls();
    const auto fields = backupFields(kHome + " -t Y_FULL -af " +
                                         argsFile("fs.args", "[instancescripts]\nnot an entry\n[datatype]\nnone\n"
                                                             "[sp]\nSP_Weekly\n[streamcount]\n4\n"),
                                     {"instanceScripts", "advancedOptions", "dataStreams", "storagePolicy.id",
                                      "backupArchiveLogs.type", "incrementalLevel"});
    const std::map<std::string, std::string> expected = {
        {"instanceScripts", ""}, {"advancedOptions", ""},       {"dataStreams", "0"},
        {"storagePolicy.id", "2"}, {"backupArchiveLogs.type", "0"}, {"incrementalLevel", "0"}};
    EXPECT_EQ(fields, expected);
}

}  // namespace backup_test
