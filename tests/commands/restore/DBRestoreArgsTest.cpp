#include <functional>
#include <list>
#include <string>
#include <vector>

#include "commands/restore/DBRestoreArgs.h"
#include "kslib/ErrorStrings.h"
#include "support/Harness.h"

namespace db_restore_args_test {

using ytest::scramblePassword;

// The rendering of a fresh record, label by label in their order.
const std::string kFreshRendering =
    "\nHubserv Name: []\nPre Cmd:[]\nPost Cmd:[]\nPrepost User Name:[]\nMedia Agent Name:[]\nLibrary Name:[]\n"
    "Drive Pool Name:[]\nStart Suspended:[0]\nPriority:[66]\nSource Client Name:[]\nDestination Client Name:[]\n"
    "Datapod Name:[]\nInstance Name:[]\nBackupSet Name:[]\nSubclient Name:[]\nInput File: []\nAlert Name:[]\n"
    "Alert Id:[0]\nRetry Hours:[-1]\nRetry No:[-1]\n"
    "SQL Restore Args:Changed Databases:[]\nPhysical Fiels:[]\nChanged Files:[]\nMultiple Db:[0]\n"
    "Log Mark Name:[]\nUnix Time:[]\nBackup Set Name:[]\nUndoPath:[]\nCopy Name:[]\n"
    "Storage Policy Copy Precedence:[0]\nSystem Db Flag:[0]\nOptions:[]"
    "Informix Restore Args:\nCopy Name:[]\nRestore From:[]\nRestore Time:[]\nStream Count:[1]\n"
    "Logical Log No:[0]\nSource Paths:[]\nOptions:[]"
    "DB2 Restore Args\nRunPostCommand Always:[0]\nDestination Instance name:[]\nRestore Mode:[0]\n"
    "Restore Type:[0]\nTarget Database:[]\nTarget Path:[]\nStart Lsn No.:[0]\nStop Lsn No:[0]\nReport File: []\n"
    "Restore Buffers:[0]\nRestore Buffer Size:[0]\nRoll Forward Time:[]\nRoll Forward OverFlow direction:[]\n"
    "Alternate Log:[]\nTime Stamp:[]\nStart Log Time:[]\nEnd Log Time:[]\nNo.of Streams:[1]\n"
    "Storage Policy Copy Precedence:[0]\nSource Paths:[]\nRename All:[]\nOptions:[]"
    "Oracle Restore Args:\nControl File Path:[]\nFile Time:[]\nStart Lsn No:[]\nEnd Lsn No:[]\nRestore From:[]\n"
    "Restore Time:[]\nRestore Tag:[]\nRecover From:[]\nRecover Time:[]\nRecover SCN:[]\nEnd Log Time:[]\n"
    "Control File Time:[]\nArchive Log:[0]\nLog Target:[0]\nNo of Streams:[1]\n"
    "Storage Policy Copy Precedence:[0]\nRename All:[]\nReset Logs:[0]\nDuplicate To Name:[]\n"
    "Duplicate To PFile:[]\nDuplicate To Skip Table Spaces:[]\nDuplicate To Log File: []\nPass Phrase: [*****]\n"
    "SP File Path:[]\nCatalog Connect User:[]\nCatalog Connect ServiceName:[]\nOptions:[]\n"
    "ConnectString:[*****]\nExtended Options:[]\nTable Restore Options:[]\nData Base Name:[]\n"
    "Table DB Client Name:[]\nTable PFilePath :[]\nTable Staging Path:[]\nTable Import Option:[]\n"
    "Table Import DB Name:[]\nTable Import Client Name:[]\nRestore Table Source Paths:[]\nSource Paths:[]\n"
    "Redirect Paths:[]\nRestore Script:[]"
    "User description:[]";

class DBRestoreArgsTest : public ytest::InstallTest {
protected:
    // Reads text as the argument file of an agent type into args; answers the reader's code.
    int read(_YCLDBRestoreArgs& args, int appType, const std::string& text, std::string* errorText = nullptr) {
        args.inputFile = instance + "/args.txt";
        ytest::writeFile(args.inputFile, text);
        std::string error;
        const int code = ProcessInputFile(args, appType, error);
        if (errorText) *errorText = error;
        return code;
    }
};

TEST_F(DBRestoreArgsTest, AFreshRecordRendersEveryLabelWithSecretsMasked) {
    _YCLDBRestoreArgs args;
    EXPECT_EQ(args.c_str(), kFreshRendering);
    args.prePostPassword = "pp-secret";
    args.oracle.catalogPassword = "cat-secret";
    args.oracle.passPhrase = "phrase-secret";
    args.oracle.connectString = "scott/tiger@orcl";
    args.oracle.rmanLogFile = "/logs/rman.log";
    args.sql.databaseFiles = {"db.mdf"};
    args.inic = 1;
    EXPECT_EQ(args.c_str(), kFreshRendering) << "no secret, RMAN log file, database file or inic flag is shown";
}

TEST_F(DBRestoreArgsTest, ListsAndTheDescriptionRenderInTheirPlaces) {
    _YCLDBRestoreArgs args;
    args.oracle.sourcePaths = {"/u01", "/u02"};
    args.oracle.restoreScript = "rman@/s.rman";
    args.sql.changedDatabases = {"db1", "db2"};
    args.userDescription = {"first", "second"};
    const std::string rendering = args.c_str();
    EXPECT_NE(rendering.find("SQL Restore Args:Changed Databases:[db1 db2 ]\n"), std::string::npos) << rendering;
    EXPECT_NE(rendering.find("\nSource Paths:[/u01 /u02 ]\nRedirect Paths:[]\nRestore Script:[rman@/s.rman]User"),
              std::string::npos)
        << rendering;
    EXPECT_TRUE(rendering.ends_with("User description:[first\nsecond\n]")) << rendering;
}

// Each family's keys fill only that family's part; the agent type chooses it.
TEST_F(DBRestoreArgsTest, TheAgentTypeChoosesTheFamilyKeys) {
    const std::string text =
        "[sourceclient]\nsrc\n[controlfilepath]\n/ctl\n[logicallogno]\n7\n[targetdb]\nTDB\n[changeddbs]\nd1\nd2\n"
        "[streamcount]\n4\n[options]\nOPT\n[backupset]\nbs\n[jobdescription]\nline\n";
    struct Case {
        int appType;
        bool oracle, informix, db2, sql;
    } cases[] = {
        {2, true, false, false, false},  {22, true, false, false, false},  {23, true, false, false, false},
        {80, true, false, false, false}, {3, false, true, false, false},   {37, false, false, true, false},
        {62, false, false, true, false}, {103, false, false, true, false}, {4, false, false, false, true},
        {16, false, false, false, true}, {70, false, false, false, true},  {81, false, false, false, true},
        {29, false, false, false, false}, {1, false, false, false, false}, {24, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("agent type " + std::to_string(c.appType));
        _YCLDBRestoreArgs args;
        ASSERT_EQ(read(args, c.appType, text), 0);
        EXPECT_EQ(args.sourceClientName, "src") << "common keys are read for every type";
        EXPECT_EQ(args.userDescription, std::list<std::string>{"line"});
        EXPECT_EQ(args.backupSetName, "bs");
        EXPECT_EQ(args.oracle.controlFilePath, c.oracle ? "/ctl" : "");
        EXPECT_EQ(args.oracle.streamCount, c.oracle ? 4 : 1);
        EXPECT_EQ(args.oracle.options.size(), c.oracle ? 1u : 0u);
        EXPECT_EQ(args.informix.logicalLogNo, c.informix ? 7 : 0);
        EXPECT_EQ(args.informix.streamCount, c.informix ? 4 : 1);
        EXPECT_EQ(args.db2.targetDatabase, c.db2 ? "TDB" : "");
        EXPECT_EQ(args.db2.streamCount, c.db2 ? 4 : 1);
        EXPECT_EQ(args.sql.changedDatabases, c.sql ? (std::list<std::string>{"d1", "d2"}) : std::list<std::string>{});
        EXPECT_EQ(args.sql.backupSetName, c.sql ? "bs" : "") << "a SQL Server restore also keeps the backup set";
        EXPECT_EQ(args.sql.options.size(), c.sql ? 1u : 0u);
    }
}

TEST_F(DBRestoreArgsTest, EveryOracleKeyFillsItsField) {
    const std::string text =
        "[controlfilepath]\n/ctl\n[filetime]\n01/02/2024 10:00:00\n[startlsnno]\n100\n[endlsnno]\n200\n"
        "[restorefrom]\n01/03/2024 10:00:00\n[restoretime]\n2024/01/04 10:00:00\n[restoretag]\nTAG1\n"
        "[recoverfrom]\n01/05/2024 10:00:00\n[recovertime]\n01/06/2024 10:00:00\n[recoverscn]\n4711\n"
        "[endlogtime]\n01/07/2024 10:00:00\n[controlfiletime]\n01/08/2024 10:00:00\n[archivelog]\n1\n"
        "[logtarget]\n2\n[streamcount]\n3\n[copyprecedence]\n4\n[sourcepaths]\n/u01\n/u02\n[redirectpaths]\n/r1\n"
        "[renameall]\n/ren\n[resetlogs]\n5\n[duplicatetoname]\nDUP\n[duplicatetopfile]\n/pf\n"
        "[skiptablespace]\nTS1\n[duplicatelogfile]\n/dl\n[options]\nYR_ORA_RECOVER\n[passphrase]\nplain phrase\n"
        "[spfilepath]\n/sp\n[cataloguser]\nrman\n[catalogpassword]\n" +
        scramblePassword("cat-pw") +
        "\n[catalogservice]\nrcat\n[oraclerestorescript]\nrun@/s.rman\n[connectstring]\nsys/pw@orcl\n"
        "[rmanlogfile]\n/rman.log\n[tablerestoreoptions]\nYR_ORA_IS_TABLE_RESTORE\n[dbname]\nTDB\n[dbclient]\naux\n"
        "[pffile]\n/tpf\n[stagingpath]\n/stage\n[importclient]\nimp\n[importoption]\nYR_ORA_IMPORT_TO_SOURCE\n"
        "[importdbname]\nIDB\n[tablesourcepaths]\n/t1\n/t2\n";
    _YCLDBRestoreArgs args;
    ASSERT_EQ(read(args, 22, text), 0);
    const _YCLOracleRestoreArgs& o = args.oracle;
    const std::vector<std::pair<std::string, std::string>> texts = {
        {o.controlFilePath, "/ctl"}, {o.fileTime, "01/02/2024 10:00:00"}, {o.startLsnNo, "100"},
        {o.endLsnNo, "200"}, {o.restoreFrom, "01/03/2024 10:00:00"}, {o.restoreTime, "2024/01/04 10:00:00"},
        {o.restoreTag, "TAG1"}, {o.recoverFrom, "01/05/2024 10:00:00"}, {o.recoverTime, "01/06/2024 10:00:00"},
        {o.recoverScn, "4711"}, {o.endLogTime, "01/07/2024 10:00:00"}, {o.controlFileTime, "01/08/2024 10:00:00"},
        {o.renameAll, "/ren"}, {o.duplicateToName, "DUP"}, {o.duplicateToPFile, "/pf"},
        {o.duplicateToSkipTablespaces, "TS1"}, {o.duplicateToLogFile, "/dl"}, {o.passPhrase, "plain phrase"},
        {o.spFilePath, "/sp"}, {o.catalogUser, "rman"}, {o.catalogPassword, "cat-pw"},
        {o.catalogServiceName, "rcat"}, {o.restoreScript, "run@/s.rman"}, {o.connectString, "sys/pw@orcl"},
        {o.rmanLogFile, "/rman.log"}, {o.tableDatabaseName, "TDB"}, {o.tableClientName, "aux"},
        {o.tablePFilePath, "/tpf"}, {o.tableStagingPath, "/stage"}, {o.tableImportClientName, "imp"},
        {o.tableImportOption, "YR_ORA_IMPORT_TO_SOURCE"}, {o.tableImportDatabaseName, "IDB"}};
    for (const auto& [value, expected] : texts) EXPECT_EQ(value, expected);
    EXPECT_EQ((std::vector<int>{o.archiveLog, o.logTarget, o.streamCount, o.copyPrecedence, o.resetLogs}),
              (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(o.sourcePaths, (std::list<std::string>{"/u01", "/u02"}));
    EXPECT_EQ(o.redirectPaths, std::list<std::string>{"/r1"});
    EXPECT_EQ(o.options, std::list<std::string>{"YR_ORA_RECOVER"});
    EXPECT_EQ(o.tableRestoreOptions, std::list<std::string>{"YR_ORA_IS_TABLE_RESTORE"});
    EXPECT_EQ(o.tableSourcePaths, (std::list<std::string>{"/t1", "/t2"}));
    const std::string rendering = args.c_str();
    for (const char* secret : {"plain phrase", "cat-pw", "sys/pw@orcl", "/rman.log"})
        EXPECT_EQ(rendering.find(secret), std::string::npos) << secret;
}

TEST_F(DBRestoreArgsTest, CommonDB2InformixAndSqlServerKeys) {
    const std::string common =
        "[server]\nhs9\n[precmd]\n/pre\n[postcmd]\n/post\n[prepostuser]\nppu\n[prepostpassword]\n" +
        scramblePassword("pp-pw") +
        "\n[mediaagent]\nma01\n[library]\nlib\n[drivepool]\ndp\n[startsuspended]\nyes\n[priority]\n12abc\n"
        "[sourceclient]\nsrc\n[destinationclient]\ndst\n[dataagent]\nY_DB2\n[instance]\ninst\n[backupset]\nbs\n"
        "[subclient]\nsub\n[alert]\nal\n[alertid]\nabc\n[retryno]\n3\n[retrytime]\n4\n";
    _YCLDBRestoreArgs db2;
    ASSERT_EQ(read(db2, 37,
                   common +
                       "[runpostcommandalways]\n1\n[destinstance]\ndi\n[restoremode]\n2\n[restoretype]\n3\n"
                       "[targetdb]\nTDB\n[targetpath]\n/tp\n[startlsnno]\n100\n[reportfile]\n/rf\n"
                       "[restorebuffers]\n5\n[restorebuffersize]\n6\n[rollforwardtime]\n01/02/2024 10:00:00\n"
                       "[rollfwdoverflowdir]\n/of\n[alternatelog]\n/al\n[timestamp]\n20240102\n"
                       "[startlogtime]\n01/03/2024 10:00:00\n[endlogtime]\n01/04/2024 10:00:00\n[streamcount]\n7\n"
                       "[copyprecedence]\n8\n[sourcepaths]\n/s\n[renameall]\n/ren\n[options]\nYR_DB2_ROLL_FORWARD\n"),
              0);
    const std::vector<std::pair<std::string, std::string>> texts = {
        {db2.hubservName, "hs9"}, {db2.preCommand, "/pre"}, {db2.postCommand, "/post"}, {db2.prePostUser, "ppu"},
        {db2.prePostPassword, "pp-pw"}, {db2.mediaAgentName, "ma01"}, {db2.libraryName, "lib"},
        {db2.drivePoolName, "dp"}, {db2.sourceClientName, "src"}, {db2.destinationClientName, "dst"},
        {db2.appTypeName, "Y_DB2"}, {db2.instanceName, "inst"}, {db2.backupSetName, "bs"},
        {db2.subclientName, "sub"}, {db2.alertName, "al"}, {db2.db2.destinationInstanceName, "di"},
        {db2.db2.targetDatabase, "TDB"}, {db2.db2.targetPath, "/tp"}, {db2.db2.reportFile, "/rf"},
        {db2.db2.rollForwardTime, "01/02/2024 10:00:00"}, {db2.db2.rollForwardOverflowDirection, "/of"},
        {db2.db2.alternateLog, "/al"}, {db2.db2.timeStamp, "20240102"}, {db2.db2.startLogTime, "01/03/2024 10:00:00"},
        {db2.db2.endLogTime, "01/04/2024 10:00:00"}, {db2.db2.renameAll, "/ren"}};
    for (const auto& [value, expected] : texts) EXPECT_EQ(value, expected);
    // "yes" reads as 0, "12abc" as 12 and "abc" as 0.
    EXPECT_EQ((std::vector<int>{db2.startSuspended, db2.priority, db2.alertId, db2.retryNo, db2.retryHours}),
              (std::vector<int>{0, 12, 0, 3, 4}));
    EXPECT_EQ((std::vector<int>{db2.db2.runPostCommandAlways, db2.db2.restoreMode, db2.db2.restoreType,
                                db2.db2.startLsnNo, db2.db2.stopLsnNo, db2.db2.restoreBuffers,
                                db2.db2.restoreBufferSize, db2.db2.streamCount, db2.db2.copyPrecedence}),
              (std::vector<int>{1, 2, 3, 100, 0, 5, 6, 7, 8}))
        << "without endlsnno the stop LSN stays 0";

    _YCLDBRestoreArgs informix;
    ASSERT_EQ(read(informix, 3,
                   "[spcopy]\nPrimary\n[restorefrom]\n01/02/2024 10:00:00\n[restoretime]\n01/03/2024 10:00:00\n"
                   "[streamcount]\n2\n[sourcepaths]\n/dbs1\n/dbs2\n[logicallogno]\n9\n[options]\n"
                   "YR_INFORMIX_PHYSICAL\n"),
              0);
    EXPECT_EQ(informix.informix.copyName, "Primary");
    EXPECT_EQ(informix.informix.restoreFrom, "01/02/2024 10:00:00");
    EXPECT_EQ(informix.informix.restoreTime, "01/03/2024 10:00:00");
    EXPECT_EQ(informix.informix.streamCount, 2);
    EXPECT_EQ(informix.informix.logicalLogNo, 9);
    EXPECT_EQ(informix.informix.sourcePaths, (std::list<std::string>{"/dbs1", "/dbs2"}));
    EXPECT_EQ(informix.informix.options, std::list<std::string>{"YR_INFORMIX_PHYSICAL"});

    _YCLDBRestoreArgs sql;
    ASSERT_EQ(read(sql, 81,
                   "[changeddbs]\na\nb\nc\n[physicalfiles]\n/p1\n[changedfiles]\n/c1\n[multidb]\n1\n"
                   "[logmarkname]\nmark\n[time]\n01/02/2024 10:00:00\n[undopath]\n/undo\n[spcopy]\nPrimary\n"
                   "[copyprecedence]\n2\n[systemdbflag]\n1\n[databasefiles]\nf1\nf2\n[options]\nYR_UNCONDITIONAL\n"),
              0);
    EXPECT_EQ(sql.sql.changedDatabases, (std::list<std::string>{"a", "b", "c"}));
    EXPECT_EQ(sql.sql.physicalFiles, std::list<std::string>{"/p1"});
    EXPECT_EQ(sql.sql.changedFiles, std::list<std::string>{"/c1"});
    EXPECT_EQ(sql.sql.logMarkName, "mark");
    EXPECT_EQ(sql.sql.unixTime, "01/02/2024 10:00:00");
    EXPECT_EQ(sql.sql.undoPath, "/undo");
    EXPECT_EQ(sql.sql.copyName, "Primary");
    EXPECT_EQ((std::vector<int>{sql.sql.multipleDb, sql.sql.copyPrecedence, sql.sql.systemDbFlag}),
              (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(sql.sql.databaseFiles, (std::list<std::string>{"f1", "f2"}));
    EXPECT_EQ(sql.sql.options, std::list<std::string>{"YR_UNCONDITIONAL"});
    EXPECT_EQ(sql.c_str().find("f1"), std::string::npos) << "database files are not rendered";
}

TEST_F(DBRestoreArgsTest, AFailingTimeKeyStopsTheReading) {
    struct Case {
        const char* time;
        int code;
    } cases[] = {{"13/45/2024 10:00:00", 789}, {"02/30/2024 10:00:00", 790}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        _YCLDBRestoreArgs args;
        std::string error;
        EXPECT_EQ(read(args, 22,
                       std::string("[priority]\n5\n[filetime]\n01/02/2024 10:00:00\n[restorefrom]\n"
                                   "01/03/2024 10:00:00\n[restoretime]\n") +
                           c.time + "\n[restoretag]\nTAG\n[connectstring]\nc\n[jobdescription]\nd\n",
                       &error),
                  c.code);
        EXPECT_EQ(error, GetErrorString(c.code));
        EXPECT_EQ(args.priority, 5) << "common keys come first";
        EXPECT_EQ(args.oracle.fileTime, "01/02/2024 10:00:00");
        EXPECT_EQ(args.oracle.restoreFrom, "01/03/2024 10:00:00");
        EXPECT_EQ(args.oracle.restoreTime, c.time) << "the failing field holds the bad text";
        EXPECT_EQ(args.oracle.restoreTag, "") << "later keys are not read";
        EXPECT_EQ(args.oracle.connectString, "");
        EXPECT_TRUE(args.userDescription.empty());
    }
    _YCLDBRestoreArgs db2;
    EXPECT_EQ(read(db2, 37, "[targetpath]\n/t\n[rollforwardtime]\n13/45/2024 10:00:00\n[renameall]\n/x\n"), 789);
    EXPECT_EQ(db2.db2.targetPath, "/t");
    EXPECT_EQ(db2.db2.renameAll, "") << "a DB2 time key stops the reading too";
}

TEST_F(DBRestoreArgsTest, KeysMatchWithCaseAndEmptyKeysChangeNothing) {
    _YCLDBRestoreArgs args;
    args.sourceClientName = "from the command line";
    ASSERT_EQ(read(args, 22, "[Server]\nhs\n[SourceClient]\nx\n[priority]\n[retryno]\n"), 0);
    EXPECT_EQ(args.hubservName, "");
    EXPECT_EQ(args.sourceClientName, "from the command line");
    EXPECT_EQ(args.priority, 66);
    EXPECT_EQ(args.retryNo, -1);
    ASSERT_EQ(read(args, 22, "[sourceclient]\nfrom the file\n"), 0);
    EXPECT_EQ(args.sourceClientName, "from the file") << "the file's value wins over the command line's";
}

TEST_F(DBRestoreArgsTest, AFileThatCannotBeOpenedChangesNothing) {
    for (const std::string& inputFile : {std::string(), instance + "/missing.txt"}) {
        _YCLDBRestoreArgs args;
        args.inputFile = inputFile;
        args.sourceClientName = "kept";
        std::string error;
        EXPECT_EQ(ProcessInputFile(args, 22, error), 0x30a) << inputFile;
        EXPECT_EQ(error, GetFormattedErrorString(GetErrorString(0x30a), {inputFile, "af"}));
        EXPECT_EQ(args.sourceClientName, "kept");
    }
}

}  // namespace db_restore_args_test
