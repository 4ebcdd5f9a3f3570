// Both sides of every fixed request field a command fills from its options:
// the longest text that fits (the field's size less its terminator) goes on to
// the Hubserve whole, and one character more is refused with 0x305 before any
// call. Hosts have 256-byte fields, names 1024-byte ones.

#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace field_limits_test {

class FieldLimitsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        traceCalls();
    }
};

// yoperation execute as the other commands are called.
int Execute(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclExecute(std::move(args), mode, out, argvMode, argv, argc, nullptr, 0);
}

struct SessionCommand {
    const char* word;
    ytest::CommandFunction command;
    std::string args;  // options that let the command reach its session
};

// Every command with the session options, each given what it needs to open a session.
const std::vector<SessionCommand>& sessionCommands() {
    static const std::vector<SessionCommand> commands = {
        {"client", yclListClients, ""},
        {"clientgroup", yclListClientGroups, ""},
        {"sp", yclListSPs, ""},
        {"alert", yclListAlerts, ""},
        {"dataagent", yclListDataAgents, " -c linux01"},
        {"instance", yclListInstances, " -c linux01 -a Y_ORACLE"},
        {"backupset", yclListBackupSets, " -c linux01 -a Y_LINUX_FS"},
        {"subclient", yclListSubclients, " -c linux01 -a Y_LINUX_FS"},
        {"instance", yclInfoInstances, " -c linux01 -a Y_ORACLE -i ORCL"},
        {"backupset", yclInfoBackupSets, " -c linux01 -a Y_LINUX_FS -b Archive"},
        {"subclient", yclInfoSubclients, " -c linux01 -a Y_LINUX_FS -s home"},
        {"schedulepolicy", yclListSchedulePolicies, ""},
        {"spcopy", yclListSPCopies, " -sp SP_Daily"},
        {"snap", yclListSnaps, " -j 1001"},
        {"schedule", yclListSchedules, ""},
        {"globalfilter", yclListGlobalFilters, " -t Unix"},
        {"job", yclListJobs, ""},
        {"jobcontrol", yclJobControl, " -o suspend -all"},
        {"backup", yclBackup, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home -t Y_FULL"},
        {"library", yclListMediaLibraries, ""},
        {"media", yclInfoMedia, " -b BC0001"},
        {"mediaagent", yclListMediaAgents, ""},
        {"scratchpool", yclListScratchPools, " -l x"},
        {"masterdrivepool", yclListMDrivePools, " -m x -l y"},
        {"drivepool", yclListDrivePools, " -m x -l y -md z"},
        {"drive", yclListDrives, " -l x"},
        {"quickmedia", yclListQuickMedia, " -c x"},
        {"mediacontents", yclListMediaContents, " -b x"},
        {"load", yclLoadMedia, " -b BC0002 -s A -dr \"Drive 1\" -m ma01"},
        {"discover", yclDiscoverMedia, " -l x -srp y -mt z -b NEW01"},
        {"ylogout", yclLogout, ""},
        {"execscript", yclExecuteScript, " -sn GetVersionInfo"},
        {"execute", Execute, " -req App_GetClientListRequest"},
    };
    return commands;
}

TEST_F(FieldLimitsTest, EveryCommandTakesHostsOf255CharactersAndRefuses256) {
    const std::string longest(255, 'h');
    for (const SessionCommand& c : sessionCommands()) {
        SCOPED_TRACE(c.word);
        ytest::CommandRun refused = ytest::runCommand(c.command, c.args + " -hs " + longest + "h");
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.err,
                  std::string(c.word) + ": Error 0x305: Hubserver host name cannot be more than 255 characters\n");

        // The session is asked for that host, of which the stand-in has no Hubserve.
        ytest::CommandRun taken = ytest::runCommand(c.command, c.args + " -hs " + longest);
        EXPECT_EQ(taken.code, 2);
        EXPECT_EQ(taken.err, std::string(c.word) + ": Error 0x40000004: " + unknownHostText(longest) + "\n");
    }
}

struct NameField {
    const char* word;
    ytest::CommandFunction command;
    std::string before;  // the options before the name's option
    const char* option;
    std::string after;   // the options after its value
    const char* what;    // the field's name in the refusal
    const char* reached; // a call the run with the longest name makes; null: none
    // A request field that carries the longest name whole; empty: none to check.
    std::string call = "", field = "";
};

TEST_F(FieldLimitsTest, NamesOf1023CharactersGoOnAndNamesOf1024AreRefused) {
    traceCalls();
    const std::string fs = " -c linux01 -a Y_LINUX_FS";
    const std::string oracle = " -c linux01 -a Y_ORACLE";
    const std::string backup = " -t Y_FULL";
    const NameField fields[] = {
        {"dataagent", yclListDataAgents, "", "c", "", "Client name", "YSDKInitialize", "YSDKGetClients", "group"},
        {"instance", yclListInstances, "", "c", " -a Y_ORACLE", "Client name", "YSDKInitialize"},
        {"backupset", yclListBackupSets, "", "c", " -a Y_LINUX_FS", "Client name", "YSDKInitialize"},
        {"backupset", yclListBackupSets, oracle, "i", "", "Instance name", "YSDKInitialize"},
        {"subclient", yclListSubclients, oracle, "i", "", "Instance name", "YSDKInitialize"},
        {"subclient", yclListSubclients, fs, "b", "", "Backupset name", "YSDKInitialize"},
        {"instance", yclInfoInstances, oracle, "i", "", "Instance name", "YSDKInitialize"},
        {"backupset", yclInfoBackupSets, fs, "b", "", "Backupset name", "YSDKInitialize"},
        {"subclient", yclInfoSubclients, fs, "b", " -s home", "Backupset name", "YSDKInitialize"},
        {"schedulepolicy", yclListSchedulePolicies, "", "c", "", "Client name", "YSDKInitialize", "YSDKGetClients",
         "group"},
        {"schedulepolicy", yclListSchedulePolicies, oracle, "i", "", "Instance name", "YSDKInitialize"},
        {"schedulepolicy", yclListSchedulePolicies, fs, "b", "", "Backupset name", "YSDKInitialize"},
        {"schedulepolicy", yclListSchedulePolicies, fs + " -b defaultBackupSet", "s", "", "Subclient name",
         "YSDKInitialize"},
        {"schedulepolicy", yclListSchedulePolicies, "", "cg", "", "ClientGroup name", "YSDKGetClientGroups"},
        {"spcopy", yclListSPCopies, "", "sp", "", "Storage Policy name", "YSDKGetStoragePolicies"},
        {"job", yclListJobs, "", "c", "", "Client name", "YSDKGetClients", "YSDKGetClients", "group"},
        {"job", yclListJobs, " -a Y_ORACLE", "i", "", "Instance name", "YSDKInitialize"},
        {"job", yclListJobs, " -a Y_ORACLE", "b", "", "Backupset name", "YSDKInitialize"},
        {"job", yclListJobs, " -a Y_ORACLE", "s", "", "Subclient name", "YSDKInitialize"},
        {"jobcontrol", yclJobControl, " -o kill", "c", "", "Client name", "YSDKGetClients", "YSDKGetClients",
         "group"},
        {"jobcontrol", yclJobControl, " -o kill", "m", "", "Media agent name", "YSDKGetMediaAgents"},
        {"jobcontrol", yclJobControl, " -o kill" + fs, "i", "", "Instance name", "YSDKGetInstances"},
        {"jobcontrol", yclJobControl, " -o kill" + fs, "b", "", "Backup set name", "YSDKGetBackupSets"},
        {"jobcontrol", yclJobControl, " -o kill" + fs + " -b defaultBackupSet", "s", "", "Subclient name",
         "YSDKGetSubclients"},
        {"backup", yclBackup, "", "c", " -a Y_LINUX_FS" + backup, "Client name", "YSDKGetClients"},
        {"backup", yclBackup, " -c linux01", "a", backup, "Datapod", nullptr},
        {"backup", yclBackup, oracle, "i", backup, "Instance name", "YSDKValidateBackup", "YSDKValidateBackup",
         "instance.name"},
        {"backup", yclBackup, fs, "b", backup, "Backupset name", "YSDKValidateBackup", "YSDKValidateBackup",
         "backupSet.name"},
        {"backup", yclBackup, fs + " -b defaultBackupSet", "s", backup, "Subclient name", "YSDKValidateBackup",
         "YSDKValidateBackup", "subclient.name"},
        {"spcopy", yclCreateSPCopy, " -sp SP_Daily -n C1 -m ma01", "l", "", "Library name", "YSDKGetMediaLibraries"},
        {"spcopy", yclCreateSPCopy, " -sp SP_Daily -n C2 -m ma02 -l \"Disk Library\"", "provisioningPolicy", "",
         "Provisioning policy name", "YSDKSetStoragePolicyCopies_XML", "YSDKSetStoragePolicyCopies_XML",
         "provisioningPolicy"},
        {"spcopy", yclCreateSPCopy, " -sp SP_Daily -n C3 -m ma02 -l \"Disk Library\"", "ddpath", "", "DDB Path",
         "YSDKSetStoragePolicyCopies_XML", "YSDKSetStoragePolicyCopies_XML", "deduplicationPath"},
        {"sp", yclModifySPCopy, " -sp SP_Daily -o add_datapath -m ma01 -l x", "spc", "", "Storage Policy Copy name",
         "YSDKGetStoragePolicyCopies"},
        {"sp", yclModifySPCopy, " -sp sp_daily -spc Secondary -o add_datapath -m ma02 -l \"Disk Library\"", "d", "",
         "Drive Pool name", "YSDKAddDataPath_XML", "YSDKAddDataPath_XML", "drivePool.name"},
        {"library", yclListMediaLibraries, "", "m", "", "Mediaagent name", "YSDKGetMediaAgents"},
        {"media", yclInfoMedia, "", "b", "", "Barcode", "YSDKGetMedia", "YSDKGetMedia", "barcode"},
        {"scratchpool", yclListScratchPools, "", "l", "", "Library name", "YSDKGetMediaLibraries"},
        {"scratchpool", yclListScratchPools, " -l x", "m", "", "Mediaagent name", "YSDKGetMediaAgents"},
        {"masterdrivepool", yclListMDrivePools, "", "m", " -l x", "Mediaagent name", "YSDKGetMediaAgents"},
        {"masterdrivepool", yclListMDrivePools, " -m ma01", "l", "", "Library name", "YSDKGetMediaLibraries"},
        {"drivepool", yclListDrivePools, "", "m", " -l x -md y", "Mediaagent name", "YSDKGetMediaAgents"},
        {"drivepool", yclListDrivePools, " -m ma01", "l", " -md y", "Library name", "YSDKGetMediaLibraries"},
        {"drivepool", yclListDrivePools, " -m ma01 -l \"Tape Library 1\"", "md", "", "Master Drive pool name",
         "YSDKGetMasterDrivePools"},
        {"quickmedia", yclListQuickMedia, "", "c", "", "Client name", "YSDKGetClients"},
        {"quickmedia", yclListQuickMedia, oracle, "i", "", "Instance name", "YSDKGetInstances"},
        {"quickmedia", yclListQuickMedia, fs, "b", "", "Backupset name", "YSDKGetBackupSets"},
        {"quickmedia", yclListQuickMedia, fs, "s", "", "Subclient name", "YSDKGetSubclients"},
        {"mediacontents", yclListMediaContents, " -o getenckeysforjobs -j 12", "sp", " -spc x", "Storage Policy name",
         "YSDKGetStoragePolicies"},
        {"verify", yclVerifyMedia, "", "b", "", "Barcode", "YSDKGetMedia", "YSDKGetMedia", "barcode"},
        {"discover", yclDiscoverMedia, " -l \"Tape Library 1\" -srp \"Default Scratch\" -b NEW01", "mt", "",
         "Media Type name", "YSDKDiscoverMedia", "YSDKDiscoverMedia", "mediaType"},
        {"media", yclMediaOperations, " -o export -el x -b BC0002 -l \"Tape Library 1\"", "m", "",
         "Mediaagent name", "YSDKGetMediaAgents"},
    };
    const std::string longest(1023, 'n');
    for (const NameField& f : fields) {
        const std::string what = std::string(f.word) + " -" + f.option;
        SCOPED_TRACE(what);
        clearJournal();
        ytest::CommandRun refused =
            ytest::runCommand(f.command, f.before + " -" + f.option + " " + longest + "n" + f.after);
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.err, std::string(f.word) + ": Error 0x305: " + f.what +
                                   " cannot be more than 1023 characters\n");
        EXPECT_EQ(calls(), std::vector<std::string>{}) << "no call for a name that does not fit";

        clearJournal();
        ytest::CommandRun taken = ytest::runCommand(f.command, f.before + " -" + f.option + " " + longest + f.after);
        EXPECT_EQ(taken.err.find("0x305"), std::string::npos) << taken.err;
        if (!f.reached) {
            EXPECT_EQ(taken.code, 1);
            continue;
        }
        EXPECT_FALSE(journal(f.reached).empty()) << f.reached << " was not called\n" << taken.err;
        if (!f.call.empty()) {
            std::vector<ysdk::admin::JournalEntry> sent = journal(f.call);
            ASSERT_FALSE(sent.empty()) << f.call;
            EXPECT_EQ(sent.front().field(f.field), longest) << f.field;
        }
    }
}

// The values of the backup's argument file that go into fixed request fields.
TEST_F(FieldLimitsTest, BackupArgumentFileValuesOf1023CharactersGoOnAndOf1024AreRefused) {
    traceCalls();
    const std::string home = " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home -t Y_FULL -af ";
    struct Value {
        const char* key;
        const char* what;
        std::string sent;  // the YSDKBackup field that carries the value whole; empty: none
        std::string before = "", after = "";  // around the value on its line
    } values[] = {
        {"description", "Backup description", "description"},
        {"srctodest", "Source to destination", "sourceToDestination"},
        {"entitynames", "Entity names", "entityNames"},
        {"ondemandinputfile", "On demand input file", "onDemandInputFile"},
        {"vssimportmap", "VSS import map", "vssImportMap"},
        {"vssimportexechostname", "VSS import exec host name", "vssImportExecHost"},
        {"connectstring", "Connect string", ""},
        {"rmanlogfile", "rman log file", ""},
        {"bkuparchloglikeexp", "Like expression", ""},
        {"delarchloglikeExp", "Like expression", ""},
        {"instancescripts", "Instance script", "", "ORCL,"},
        {"instancescripts", "Instance name", "", "", ",script"},
    };
    const std::string longest(1023, 'v');
    for (const Value& v : values) {
        const std::string what = std::string(v.key) + " " + v.what;
        SCOPED_TRACE(what);
        const std::string file = root + "/values.args";
        const std::string section = std::string("[") + v.key + "]\n";
        ytest::writeFile(file, section + v.before + longest + "v" + v.after + "\n");
        clearJournal();
        expectRun(yclBackup, home + file, 1,
                  {ytest::Error("backup: Error 0x305: " + std::string(v.what) + " cannot be more than 1023 characters\n")},
                  what);
        EXPECT_EQ(calls(), std::vector<std::string>{});

        ytest::writeFile(file, section + v.before + longest + v.after + "\n");
        clearJournal();
        ytest::CommandRun taken = ytest::runCommand(yclBackup, home + file);
        EXPECT_EQ(taken.code, 0) << taken.err;
        std::vector<ysdk::admin::JournalEntry> started = journal("YSDKBackup");
        ASSERT_EQ(started.size(), 1u);
        if (!v.sent.empty()) {
            EXPECT_EQ(started.front().field(v.sent), longest);
        }
    }
    // The file's server is the session's host, held to the host field.
    ytest::writeFile(root + "/server.args", "[server]\n" + std::string(255, 'h') + "\n");
    expectRun(yclBackup, home + root + "/server.args", 2,
              {ytest::Error("backup: Error 0x40000004: " + unknownHostText(std::string(255, 'h')) + "\n")});
    ytest::writeFile(root + "/server.args", "[server]\n" + std::string(256, 'h') + "\n");
    expectRun(yclBackup, home + root + "/server.args", 1,
              {ytest::Error("backup: Error 0x305: Hubserver host name cannot be more than 255 characters\n")});
    // A storage policy name that fits is looked up; one that does not is refused first.
    ytest::writeFile(root + "/sp.args", "[sp]\n" + longest + "\n");
    expectRun(yclBackup, home + root + "/sp.args", 2,
              {ytest::Error("backup: Error 0x303: Invalid Storage Policy name " + longest + "\n")});
    ytest::writeFile(root + "/sp.args", "[sp]\n" + longest + "v\n");
    expectRun(yclBackup, home + root + "/sp.args", 1,
              {ytest::Error("backup: Error 0x305: Storage policy name cannot be more than 1023 characters\n")});
}

// A user's description has no request field of a fixed size: each line holds
// at most 1023 characters and the whole description, its line ends included,
// at most 4095. From -desc or from the argument file, one character more is
// refused before any call.
TEST_F(FieldLimitsTest, AUsersDescriptionOf1023CharactersALineAnd4095InAllGoesOn) {
    const std::string line(1023, 'd');
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* refusal;  // null: the user is made
    } cases[] = {
        {"the longest line", {line}, nullptr},
        {"a line one longer", {line + "d"}, "Description line cannot be more than 1023 characters"},
        {"the longest description", {line, line, line, line}, nullptr},
        {"one character more in all", {line, line, line, line.substr(1), "d"},
         "Description cannot be more than 4095 characters"},
    };
    int made = 0;
    for (const Case& c : cases) {
        std::string commas, lines;
        for (const std::string& each : c.lines) {
            commas += (commas.empty() ? "" : ",") + each;
            lines += each + "\n";
        }
        const std::string file = root + "/description.args";
        ytest::writeFile(file, "[description]\n" + lines);
        for (const std::string& given : {" -desc " + commas, " -af " + file}) {
            const std::string what = std::string(c.what) + (given[2] == 'd' ? " in -desc" : " in the file");
            SCOPED_TRACE(what);
            const std::string name = "described" + std::to_string(made++);
            clearJournal();
            if (c.refusal) {
                expectRun(yclCreateUser, " -u " + name + " -p x" + given, 1,
                          {ytest::Error("user: Error 0x305: " + std::string(c.refusal) + "\n")}, what);
                EXPECT_EQ(calls(), std::vector<std::string>{});
                continue;
            }
            const ytest::CommandRun run = ytest::runCommand(yclCreateUser, " -u " + name + " -p x" + given);
            EXPECT_EQ(run.code, 0) << run.err;
            EXPECT_EQ(firstCall("YSDKSetOrvantaUser").field("description"), lines.substr(0, lines.size() - 1));
        }
    }
}

}  // namespace field_limits_test
