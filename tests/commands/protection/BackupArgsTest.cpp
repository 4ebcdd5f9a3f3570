#include <functional>
#include <list>
#include <string>

#include "commands/protection/BackupArgs.h"
#include "support/Harness.h"

namespace backup_args_test {

using ytest::InstallTest;

std::string joined(const std::list<std::string>& values) {
    std::string text;
    for (const std::string& value : values) text += value + "|";
    return text;
}

const std::string kDefaultArchiveLog =
    "\nType:[]\nOlder Than:[0]\nNot Older Than:[0]\nStart Time:[]\nEnd Time:[]\nStart LSN:[-1]\nEnd LSN:[-1]\n"
    "Start SCN:[-1]\nEnd SCN:[-1]\nDel Backup Archive Log Files:[-1]\nLike Exp:[]\nArchLog Destination:[]";

// The dump of a default record, with the lines a test changes passed in.
std::string defaultDump(const std::string& clientName = "", const std::string& options = "",
                        const std::string& taskPriority = "166", const std::string& jobDescription = "") {
    return "\nHS Name:[]\nApp ID:[]\nClient Name:[" + clientName +
           "]\nApplication Type:[]\nInstance NAme:[]\nBackupSet Name:[]\nSubClient Name:[]\nBackup Type:[]\n"
           "Input File :[]\nOptions:[" + options + "]\nTask Priority:[" + taskPriority +
           "]\nExport Location:[]\nTransit Location:[]\nUse VMS:[0]\nMedia Status:[]\nIncrement Level:[0]\n"
           "Cumulative:[0]\nYR Exec Host ID:[0]\nAlert Name:[]\nAlert Id:[0]\nBackup Description:[]\n"
           "Transportable Snap:[]\nSource to Destination:]\nEntity Names:[]\nOn Demand input Fie:[]\n"
           "VSS Import Map:[]\nVSS Import Exec Host Name:[]\nRetry Hours:[-1]\nRetry No:[-1]\n"
           "Connect String:[*****]\nInstance scripts:[]\nStorage Policy:[]\nData Type:[]\nStream Count:[1]\n"
           "YR Job Id:[0]\nrman Log File: []\nBackup Archive Log Options:" +
           kDefaultArchiveLog + "\nDelete Archive Log Options:" + kDefaultArchiveLog + "\nJob Description:[" +
           jobDescription + "]\nConvertIni:[0]\n";
}

TEST(BackupArgsDump, ShowsEveryDumpedFieldInOrder) {
    _YCLBackupArgs args;
    EXPECT_EQ(args.c_str(), defaultDump());
    args.clientName = "linux01";
    args.options = {"YB_FULL", "YB_ASR"};
    args.taskPriority = 12;
    args.jobDescription = {"first line", "second line"};
    EXPECT_EQ(args.c_str(), defaultDump("linux01", "YB_FULL YB_ASR ", "12", "first line\nsecond line\n"));
}

TEST(BackupArgsDump, NeverShowsTheConnectString) {
    _YCLBackupArgs args;
    args.connectString = "sys/secret@ORCL";
    EXPECT_EQ(args.c_str(), defaultDump());
}

TEST(BackupArgsDump, ArchiveLogSelectionsEndWithTheirDestinations) {
    _YCLArchiveLogArgs log;
    log.type = "YB_ARCH_LOG_BY_TIME";
    log.startTime = "1/2/2024 10:00:00";
    log.endLsn = 99;
    log.likeExpression = "arch%";
    log.destinations = {"/arch1", "/arch2"};
    EXPECT_EQ(log.c_str(),
              "\nType:[YB_ARCH_LOG_BY_TIME]\nOlder Than:[0]\nNot Older Than:[0]\nStart Time:[1/2/2024 10:00:00]\n"
              "End Time:[]\nStart LSN:[-1]\nEnd LSN:[99]\nStart SCN:[-1]\nEnd SCN:[-1]\n"
              "Del Backup Archive Log Files:[-1]\nLike Exp:[arch%]\nArchLog Destination:[/arch1 /arch2 ]");
}

class BackupArgsFileTest : public InstallTest {
protected:
    // Reads text as the argument file into args; answers the reader's code.
    int read(_YCLBackupArgs& args, const std::string& text) {
        args.inputFile = instance + "/backup.args";
        ytest::writeFile(args.inputFile, text);
        return ProcessInputFile(args);
    }
};

TEST_F(BackupArgsFileTest, EveryKeyFillsItsField) {
    using Field = std::function<std::string(const _YCLBackupArgs&)>;
    auto number = [](int value) { return std::to_string(value); };
    struct Case {
        const char* key;
        std::list<std::string> values;
        std::string expected;
        Field field;
    } cases[] = {
        // Every value differs from the others, so a key read into another key's field shows.
        {"server", {"hs9"}, "hs9", [](auto& a) { return a.hsName; }},
        {"subclientid", {"42"}, "42", [](auto& a) { return a.appId; }},
        {"client", {"linux01"}, "linux01", [](auto& a) { return a.clientName; }},
        {"dataagent", {"Y_LINUX_FS"}, "Y_LINUX_FS", [](auto& a) { return a.appTypeName; }},
        {"instance", {"ORCL"}, "ORCL", [](auto& a) { return a.instanceName; }},
        {"backupset", {"default"}, "default", [](auto& a) { return a.backupSetName; }},
        {"subclient", {"home"}, "home", [](auto& a) { return a.subclientName; }},
        {"backuptype", {"Y_INC"}, "Y_INC", [](auto& a) { return a.backupType; }},
        {"options", {"YB_FULL", "YB_ASR"}, "YB_FULL|YB_ASR|", [](auto& a) { return joined(a.options); }},
        {"priority", {"12"}, "12", [&](auto& a) { return number(a.taskPriority); }},
        {"exportlocation", {"Vault"}, "Vault", [](auto& a) { return a.exportLocation; }},
        {"transitlocation", {"Van"}, "Van", [](auto& a) { return a.transitLocation; }},
        {"usevms", {"1"}, "1", [&](auto& a) { return number(a.useVms); }},
        {"mediastatus", {"Y_FULL", "Y_BAD"}, "Y_FULL|Y_BAD|", [](auto& a) { return joined(a.mediaStatus); }},
        {"inclevel", {"3"}, "3", [&](auto& a) { return number(a.incrementLevel); }},
        {"cumulative", {"2"}, "2", [&](auto& a) { return number(a.cumulative); }},
        {"yrexechostid", {"7"}, "7", [&](auto& a) { return number(a.yrExecHostId); }},
        {"description", {"nightly run"}, "nightly run", [](auto& a) { return a.backupDescription; }},
        {"transportablesnap", {"yes"}, "yes", [](auto& a) { return a.transportableSnap; }},
        {"srctodest", {"/a:/b"}, "/a:/b", [](auto& a) { return a.sourceToDestination; }},
        {"entitynames", {"db1"}, "db1", [](auto& a) { return a.entityNames; }},
        {"ondemandinputfile", {"/tmp/od"}, "/tmp/od", [](auto& a) { return a.onDemandInputFile; }},
        {"vssimportmap", {"map"}, "map", [](auto& a) { return a.vssImportMap; }},
        {"vssimportexechostname", {"vsshost"}, "vsshost", [](auto& a) { return a.vssImportExecHostName; }},
        {"alert", {"Backup Failed"}, "Backup Failed", [](auto& a) { return a.alertName; }},
        {"alertid", {"22"}, "22", [&](auto& a) { return number(a.alertId); }},
        {"retryno", {"4"}, "4", [&](auto& a) { return number(a.retryNo); }},
        {"retrytime", {"5"}, "5", [&](auto& a) { return number(a.retryHours); }},
        {"connectstring", {"sys/pw@db"}, "sys/pw@db", [](auto& a) { return a.connectString; }},
        {"instancescripts", {"ORCL,/s1", "TEST,@/s2"}, "ORCL,/s1|TEST,@/s2|",
         [](auto& a) { return joined(a.instanceScripts); }},
        {"sp", {"SP_Daily"}, "SP_Daily", [](auto& a) { return a.storagePolicy; }},
        {"datatype", {"LOG"}, "LOG", [](auto& a) { return a.dataType; }},
        {"streamcount", {"6"}, "6", [&](auto& a) { return number(a.streamCount); }},
        {"yrjob", {"1234"}, "1234", [&](auto& a) { return number(a.yrJobId); }},
        {"rmanlogfile", {"/tmp/rman.log"}, "/tmp/rman.log", [](auto& a) { return a.rmanLogFile; }},
        {"mediaagent", {"ma01", "ma02"}, "ma01|ma02|", [](auto& a) { return joined(a.mediaAgents); }},
        {"library", {"Tape Library 1"}, "Tape Library 1|", [](auto& a) { return joined(a.libraries); }},
        {"drivepool", {"MDP_Tape1"}, "MDP_Tape1|", [](auto& a) { return joined(a.drivePools); }},
        {"scratchpool", {"Default Scratch"}, "Default Scratch|", [](auto& a) { return joined(a.scratchPools); }},
        {"bkuparchlogtype", {"YB_ARCH_LOG_ALL"}, "YB_ARCH_LOG_ALL", [](auto& a) { return a.backupArchiveLog.type; }},
        {"bkuparchlogolderthan", {"8"}, "8", [&](auto& a) { return number(a.backupArchiveLog.olderThan); }},
        {"bkuparchlognotolderthan", {"9"}, "9", [&](auto& a) { return number(a.backupArchiveLog.notOlderThan); }},
        {"bkuparchlogstarttime", {"1/1/2024 00:00:00"}, "1/1/2024 00:00:00",
         [](auto& a) { return a.backupArchiveLog.startTime; }},
        {"bkuparchlogendtime", {"1/2/2024 00:00:00"}, "1/2/2024 00:00:00",
         [](auto& a) { return a.backupArchiveLog.endTime; }},
        {"bkuparchlogstartlsn", {"10"}, "10", [&](auto& a) { return number(a.backupArchiveLog.startLsn); }},
        {"bkuparchlogendlsn", {"11"}, "11", [&](auto& a) { return number(a.backupArchiveLog.endLsn); }},
        {"bkuparchlogstartscn", {"23"}, "23", [&](auto& a) { return number(a.backupArchiveLog.startScn); }},
        {"bkuparchlogendscn", {"13"}, "13", [&](auto& a) { return number(a.backupArchiveLog.endScn); }},
        {"bkuparchlogdellog", {"24"}, "24", [&](auto& a) { return number(a.backupArchiveLog.deleteLogFiles); }},
        {"bkuparchloglikeexp", {"arch*"}, "arch*", [](auto& a) { return a.backupArchiveLog.likeExpression; }},
        {"bkuparchlogdestination", {"/d1", "/d2"}, "/d1|/d2|",
         [](auto& a) { return joined(a.backupArchiveLog.destinations); }},
        {"delarchlogtype", {"YB_ARCH_LOG_LIKE"}, "YB_ARCH_LOG_LIKE", [](auto& a) { return a.deleteArchiveLog.type; }},
        {"delarchlogolderthan", {"14"}, "14", [&](auto& a) { return number(a.deleteArchiveLog.olderThan); }},
        {"delarchlognotolderthan", {"15"}, "15", [&](auto& a) { return number(a.deleteArchiveLog.notOlderThan); }},
        {"delarchlogstarttime", {"2/1/2024 00:00:00"}, "2/1/2024 00:00:00",
         [](auto& a) { return a.deleteArchiveLog.startTime; }},
        {"delarchlogendtime", {"2/2/2024 00:00:00"}, "2/2/2024 00:00:00",
         [](auto& a) { return a.deleteArchiveLog.endTime; }},
        {"delarchlogstartlsn", {"16"}, "16", [&](auto& a) { return number(a.deleteArchiveLog.startLsn); }},
        {"delarchlogendlsn", {"17"}, "17", [&](auto& a) { return number(a.deleteArchiveLog.endLsn); }},
        {"delarchlogstartscn", {"18"}, "18", [&](auto& a) { return number(a.deleteArchiveLog.startScn); }},
        {"delarchlogendscn", {"19"}, "19", [&](auto& a) { return number(a.deleteArchiveLog.endScn); }},
        {"delarchlogdelLog", {"0"}, "0", [&](auto& a) { return number(a.deleteArchiveLog.deleteLogFiles); }},
        {"delarchloglikeExp", {"old*"}, "old*", [](auto& a) { return a.deleteArchiveLog.likeExpression; }},
        {"delarchlogdestination", {"/d3"}, "/d3|", [](auto& a) { return joined(a.deleteArchiveLog.destinations); }},
        {"rmandiskratio", {"20"}, "20", [&](auto& a) { return number(a.rmanDiskRatio); }},
        {"maxcorruptions", {"21"}, "21", [&](auto& a) { return number(a.maxCorruptions); }},
        {"jobdescription", {"line one", "line two"}, "line one|line two|",
         [](auto& a) { return joined(a.jobDescription); }},
    };
    std::string file;
    for (const Case& c : cases) {
        file += std::string("[") + c.key + "]\n";
        for (const std::string& value : c.values) file += value + "\n";
    }
    _YCLBackupArgs args;
    ASSERT_EQ(read(args, file), 0);
    for (const Case& c : cases) EXPECT_EQ(c.field(args), c.expected) << c.key;
    // Neither -af's own name nor the -inic flag has a key.
    EXPECT_EQ(args.inputFile, instance + "/backup.args");
    EXPECT_EQ(args.convertIni, 0);
}

TEST_F(BackupArgsFileTest, KeysThatAreAbsentOrWrittenOtherwiseLeaveTheirFields) {
    struct Case {
        const char* what;
        std::string file;
        std::string dump;
    } cases[] = {
        {"only the client", "[client]\nlinux01\n", defaultDump("linux01")},
        {"a key with a capital", "[Client]\nlinux01\n", defaultDump()},
        {"a key without a value", "[client]\n", defaultDump()},
        {"a priority of letters", "[priority]\nhigh\n", defaultDump("", "", "0")},
        {"a priority of digits and letters", "[priority]\n12x\n", defaultDump("", "", "12")},
        {"the delete like-expression in lower case", "[delarchloglikeexp]\nold*\n", defaultDump()},
    };
    for (const Case& c : cases) {
        _YCLBackupArgs args;
        EXPECT_EQ(read(args, c.file), 0) << c.what;
        args.inputFile.clear();
        EXPECT_EQ(args.c_str(), c.dump) << c.what;
    }
}

TEST_F(BackupArgsFileTest, ALaterFileReplacesAListOnlyWhenItHasTheKey) {
    _YCLBackupArgs args;
    ASSERT_EQ(read(args, "[options]\nYB_FULL\nYB_ASR\nYB_TEMPLATE\n"), 0);
    EXPECT_EQ(joined(args.options), "YB_FULL|YB_ASR|YB_TEMPLATE|");
    ASSERT_EQ(read(args, "[client]\nlinux01\n"), 0);
    EXPECT_EQ(joined(args.options), "YB_FULL|YB_ASR|YB_TEMPLATE|");
    ASSERT_EQ(read(args, "[options]\nYB_SNAPSHOT\n"), 0);
    EXPECT_EQ(joined(args.options), "YB_SNAPSHOT|");
}

TEST_F(BackupArgsFileTest, AFileThatCannotBeOpenedChangesNothing) {
    _YCLBackupArgs args;
    args.clientName = "linux01";
    args.inputFile = instance + "/missing.args";
    const std::string before = args.c_str();
    EXPECT_EQ(ProcessInputFile(args), 0x30a);
    EXPECT_EQ(args.c_str(), before);
}

}  // namespace backup_args_test
