#include "commands/restore/DBRestoreArgs.h"

#include "kslib/YConvert.h"
#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/RecordDump.h"

namespace {

// Reads keys in order until a date-time key or a password fails; after that
// no key is read.
class KeyReader {
public:
    explicit KeyReader(InputFileParser& file) : file_(file) {}

    void Text(const char* key, std::string& field) {
        if (code_ == 0) file_.GetValue(key, field);
    }
    void Number(const char* key, int& field) {
        if (code_ == 0) file_.GetValue(key, field);
    }
    void List(const char* key, std::list<std::string>& field) {
        if (code_ == 0) file_.GetValues(key, field);
    }
    // A password that cannot be read stops the reading too; one not given does not.
    void Password(const char* key, std::string& field) {
        if (code_ == 0 && (code_ = file_.GetPassword(key, field)) == kErrMissingValue) code_ = 0;
    }
    void Time(const char* key, std::string& field) {
        if (code_ == 0) code_ = file_.GetTime(key, field);
    }
    int code() const { return code_; }

private:
    InputFileParser& file_;
    int code_ = 0;
};

void ReadOracleKeys(KeyReader& read, _YCLOracleRestoreArgs& oracle) {
    read.Text("controlfilepath", oracle.controlFilePath);
    read.Time("filetime", oracle.fileTime);
    read.Text("startlsnno", oracle.startLsnNo);
    read.Text("endlsnno", oracle.endLsnNo);
    read.Time("restorefrom", oracle.restoreFrom);
    read.Time("restoretime", oracle.restoreTime);
    read.Text("restoretag", oracle.restoreTag);
    read.Time("recoverfrom", oracle.recoverFrom);
    read.Time("recovertime", oracle.recoverTime);
    read.Text("recoverscn", oracle.recoverScn);
    read.Time("endlogtime", oracle.endLogTime);
    read.Time("controlfiletime", oracle.controlFileTime);
    read.Number("archivelog", oracle.archiveLog);
    read.Number("logtarget", oracle.logTarget);
    read.Number("streamcount", oracle.streamCount);
    read.Number("copyprecedence", oracle.copyPrecedence);
    read.List("sourcepaths", oracle.sourcePaths);
    read.List("redirectpaths", oracle.redirectPaths);
    read.Text("renameall", oracle.renameAll);
    read.Number("resetlogs", oracle.resetLogs);
    read.Text("duplicatetoname", oracle.duplicateToName);
    read.Text("duplicatetopfile", oracle.duplicateToPFile);
    read.Text("skiptablespace", oracle.duplicateToSkipTablespaces);
    read.Text("duplicatelogfile", oracle.duplicateToLogFile);
    read.List("options", oracle.options);
    // Existing argument files hold the pass phrase in plain text.
    read.Text("passphrase", oracle.passPhrase);
    read.Text("spfilepath", oracle.spFilePath);
    read.Text("cataloguser", oracle.catalogUser);
    read.Password("catalogpassword", oracle.catalogPassword);
    read.Text("catalogservice", oracle.catalogServiceName);
    read.Text("oraclerestorescript", oracle.restoreScript);
    read.Text("connectstring", oracle.connectString);
    read.Text("rmanlogfile", oracle.rmanLogFile);
    read.List("tablerestoreoptions", oracle.tableRestoreOptions);
    read.Text("dbname", oracle.tableDatabaseName);
    read.Text("dbclient", oracle.tableClientName);
    read.Text("pffile", oracle.tablePFilePath);
    read.Text("stagingpath", oracle.tableStagingPath);
    read.Text("importclient", oracle.tableImportClientName);
    read.Text("importoption", oracle.tableImportOption);
    read.Text("importdbname", oracle.tableImportDatabaseName);
    read.List("tablesourcepaths", oracle.tableSourcePaths);
}

void ReadInformixKeys(KeyReader& read, _YCLInformixRestoreArgs& informix) {
    read.Text("spcopy", informix.copyName);
    read.Time("restorefrom", informix.restoreFrom);
    read.Time("restoretime", informix.restoreTime);
    read.Number("streamcount", informix.streamCount);
    read.List("sourcepaths", informix.sourcePaths);
    read.Number("logicallogno", informix.logicalLogNo);
    read.List("options", informix.options);
}

void ReadDB2Keys(KeyReader& read, _YCLDB2RestoreArgs& db2) {
    read.Number("runpostcommandalways", db2.runPostCommandAlways);
    read.Text("destinstance", db2.destinationInstanceName);
    read.Number("restoremode", db2.restoreMode);
    read.Number("restoretype", db2.restoreType);
    read.Text("targetdb", db2.targetDatabase);
    read.Text("targetpath", db2.targetPath);
    read.Number("startlsnno", db2.startLsnNo);
    read.Number("endlsnno", db2.stopLsnNo);
    read.Text("reportfile", db2.reportFile);
    read.Number("restorebuffers", db2.restoreBuffers);
    read.Number("restorebuffersize", db2.restoreBufferSize);
    read.Time("rollforwardtime", db2.rollForwardTime);
    read.Text("rollfwdoverflowdir", db2.rollForwardOverflowDirection);
    read.Text("alternatelog", db2.alternateLog);
    read.Text("timestamp", db2.timeStamp);
    read.Time("startlogtime", db2.startLogTime);
    read.Time("endlogtime", db2.endLogTime);
    read.Number("streamcount", db2.streamCount);
    read.Number("copyprecedence", db2.copyPrecedence);
    read.List("sourcepaths", db2.sourcePaths);
    read.Text("renameall", db2.renameAll);
    read.List("options", db2.options);
}

void ReadSqlKeys(KeyReader& read, _YCLDBRestoreArgs& args) {
    _YCLSQLRestoreArgs& sql = args.sql;
    read.List("changeddbs", sql.changedDatabases);
    read.List("physicalfiles", sql.physicalFiles);
    read.List("changedfiles", sql.changedFiles);
    read.Number("multidb", sql.multipleDb);
    read.Text("logmarkname", sql.logMarkName);
    read.Time("time", sql.unixTime);
    // The backup set of a SQL Server restore is also the one the command looks up.
    read.Text("backupset", sql.backupSetName);
    read.Text("backupset", args.backupSetName);
    read.Text("undopath", sql.undoPath);
    read.Text("spcopy", sql.copyName);
    read.Number("copyprecedence", sql.copyPrecedence);
    read.Number("systemdbflag", sql.systemDbFlag);
    read.List("databasefiles", sql.databaseFiles);
    read.List("options", sql.options);
}

std::string Converted(const std::string& text) { return yConvertStr2ywstr(text); }

}  // namespace

DBFamily FamilyOf(int appType) {
    switch (appType) {
    case 2: case 22: case 23: case 80: return DBFamily::Oracle;
    case 3: return DBFamily::Informix;
    case 37: case 62: case 103: return DBFamily::DB2;
    case 4: case 16: case 70: case 81: return DBFamily::SqlServer;
    default: return DBFamily::None;
    }
}

std::string _YCLSQLRestoreArgs::c_str() const {
    return DumpLine("Changed Databases:[", DumpList(changedDatabases)) +
           DumpLine("Physical Fiels:[", DumpList(physicalFiles)) +
           DumpLine("Changed Files:[", DumpList(changedFiles)) + DumpLine("Multiple Db:[", multipleDb) +
           DumpLine("Log Mark Name:[", Converted(logMarkName)) + DumpLine("Unix Time:[", Converted(unixTime)) +
           DumpLine("Backup Set Name:[", backupSetName) + DumpLine("UndoPath:[", Converted(undoPath)) +
           DumpLine("Copy Name:[", copyName) + DumpLine("Storage Policy Copy Precedence:[", copyPrecedence) +
           DumpLine("System Db Flag:[", systemDbFlag) + DumpLine("Options:[", Converted(DumpList(options)), "]");
}

std::string _YCLInformixRestoreArgs::c_str() const {
    return DumpLine("\nCopy Name:[", copyName) + DumpLine("Restore From:[", Converted(restoreFrom)) +
           DumpLine("Restore Time:[", Converted(restoreTime)) + DumpLine("Stream Count:[", streamCount) +
           DumpLine("Logical Log No:[", logicalLogNo) + DumpLine("Source Paths:[", DumpList(sourcePaths)) +
           DumpLine("Options:[", Converted(DumpList(options)), "]");
}

std::string _YCLDB2RestoreArgs::c_str() const {
    return DumpLine("\nRunPostCommand Always:[", runPostCommandAlways) +
           DumpLine("Destination Instance name:[", destinationInstanceName) +
           DumpLine("Restore Mode:[", restoreMode) + DumpLine("Restore Type:[", restoreType) +
           DumpLine("Target Database:[", Converted(targetDatabase)) +
           DumpLine("Target Path:[", Converted(targetPath)) + DumpLine("Start Lsn No.:[", startLsnNo) +
           DumpLine("Stop Lsn No:[", stopLsnNo) + DumpLine("Report File: [", Converted(reportFile)) +
           DumpLine("Restore Buffers:[", restoreBuffers) + DumpLine("Restore Buffer Size:[", restoreBufferSize) +
           DumpLine("Roll Forward Time:[", Converted(rollForwardTime)) +
           DumpLine("Roll Forward OverFlow direction:[", Converted(rollForwardOverflowDirection)) +
           DumpLine("Alternate Log:[", Converted(alternateLog)) + DumpLine("Time Stamp:[", Converted(timeStamp)) +
           DumpLine("Start Log Time:[", Converted(startLogTime)) +
           DumpLine("End Log Time:[", Converted(endLogTime)) + DumpLine("No.of Streams:[", streamCount) +
           DumpLine("Storage Policy Copy Precedence:[", copyPrecedence) +
           DumpLine("Source Paths:[", DumpList(sourcePaths)) + DumpLine("Rename All:[", Converted(renameAll)) +
           DumpLine("Options:[", Converted(DumpList(options)), "]");
}

std::string _YCLOracleRestoreArgs::c_str() const {
    // The pass phrase and the connect string (often user/password@service)
    // are shown masked; the catalog password and the RMAN log file not at all.
    const std::string first =
        DumpLine("\nControl File Path:[", controlFilePath) + DumpLine("File Time:[", fileTime) +
        DumpLine("Start Lsn No:[", startLsnNo) + DumpLine("End Lsn No:[", endLsnNo) +
        DumpLine("Restore From:[", restoreFrom) + DumpLine("Restore Time:[", restoreTime) +
        DumpLine("Restore Tag:[", restoreTag) + DumpLine("Recover From:[", recoverFrom) +
        DumpLine("Recover Time:[", recoverTime) + DumpLine("Recover SCN:[", recoverScn) +
        DumpLine("End Log Time:[", endLogTime) + DumpLine("Control File Time:[", controlFileTime) +
        DumpLine("Archive Log:[", archiveLog) + DumpLine("Log Target:[", logTarget) +
        DumpLine("No of Streams:[", streamCount) + DumpLine("Storage Policy Copy Precedence:[", copyPrecedence) +
        DumpLine("Rename All:[", renameAll) + DumpLine("Reset Logs:[", resetLogs) +
        DumpLine("Duplicate To Name:[", duplicateToName) + DumpLine("Duplicate To PFile:[", duplicateToPFile) +
        DumpLine("Duplicate To Skip Table Spaces:[", duplicateToSkipTablespaces) +
        DumpLine("Duplicate To Log File: [", duplicateToLogFile) + DumpLine("Pass Phrase: [", kMaskedValue) +
        DumpLine("SP File Path:[", spFilePath) + DumpLine("Catalog Connect User:[", catalogUser) +
        DumpLine("Catalog Connect ServiceName:[", catalogServiceName) + DumpLine("Options:[", DumpList(options)) +
        DumpLine("ConnectString:[", kMaskedValue) + DumpLine("Extended Options:[", extendedOptions) +
        DumpLine("Table Restore Options:[", DumpList(tableRestoreOptions)) +
        DumpLine("Data Base Name:[", tableDatabaseName) + DumpLine("Table DB Client Name:[", tableClientName) +
        DumpLine("Table PFilePath :[", tablePFilePath) + DumpLine("Table Staging Path:[", tableStagingPath) +
        DumpLine("Table Import Option:[", tableImportOption) +
        DumpLine("Table Import DB Name:[", tableImportDatabaseName) +
        DumpLine("Table Import Client Name:[", tableImportClientName);
    return Converted(first) + DumpLine("Restore Table Source Paths:[", DumpList(tableSourcePaths)) +
           DumpLine("Source Paths:[", DumpList(sourcePaths)) + DumpLine("Redirect Paths:[", DumpList(redirectPaths)) +
           DumpLine("Restore Script:[", restoreScript, "]");
}

_YCLDBRestoreArgs::~_YCLDBRestoreArgs() {
    WipeSecret(prePostPassword);
    WipeSecret(oracle.catalogPassword);
    WipeSecret(oracle.passPhrase);
    WipeSecret(oracle.connectString);
}

std::string _YCLDBRestoreArgs::c_str() const {
    std::string descriptionLines;
    for (const std::string& line : userDescription) descriptionLines += line + "\n";
    return DumpLine("\nHubserv Name: [", hubservName) + DumpLine("Pre Cmd:[", preCommand) +
           DumpLine("Post Cmd:[", postCommand) + DumpLine("Prepost User Name:[", prePostUser) +
           DumpLine("Media Agent Name:[", mediaAgentName) + DumpLine("Library Name:[", libraryName) +
           DumpLine("Drive Pool Name:[", drivePoolName) + DumpLine("Start Suspended:[", startSuspended) +
           DumpLine("Priority:[", priority) + DumpLine("Source Client Name:[", sourceClientName) +
           DumpLine("Destination Client Name:[", destinationClientName) +
           DumpLine("Datapod Name:[", appTypeName) + DumpLine("Instance Name:[", instanceName) +
           DumpLine("BackupSet Name:[", backupSetName) + DumpLine("Subclient Name:[", subclientName) +
           DumpLine("Input File: [", inputFile) + DumpLine("Alert Name:[", alertName) +
           DumpLine("Alert Id:[", alertId) + DumpLine("Retry Hours:[", retryHours) +
           DumpLine("Retry No:[", retryNo) + "SQL Restore Args:" + sql.c_str() + "Informix Restore Args:" +
           informix.c_str() + "DB2 Restore Args" + db2.c_str() + "Oracle Restore Args:" + oracle.c_str() +
           DumpLine("User description:[", descriptionLines, "]");
}

int ProcessInputFile(_YCLDBRestoreArgs& args, int appType, std::string& errorText) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) {
        file.GetLastError(errorText);
        return code;
    }
    // An absent key, or one without a value, leaves its field alone; only a
    // date-time that is not valid ends the reading.
    KeyReader read(file);
    read.Text("server", args.hubservName);
    read.Text("precmd", args.preCommand);
    read.Text("postcmd", args.postCommand);
    read.Text("prepostuser", args.prePostUser);
    read.Password("prepostpassword", args.prePostPassword);
    read.Text("mediaagent", args.mediaAgentName);
    read.Text("library", args.libraryName);
    read.Text("drivepool", args.drivePoolName);
    read.Number("startsuspended", args.startSuspended);
    read.Number("priority", args.priority);
    read.Text("sourceclient", args.sourceClientName);
    read.Text("destinationclient", args.destinationClientName);
    read.Text("dataagent", args.appTypeName);
    read.Text("instance", args.instanceName);
    read.Text("backupset", args.backupSetName);
    read.Text("subclient", args.subclientName);
    read.Text("alert", args.alertName);
    read.Number("alertid", args.alertId);
    read.Number("retryno", args.retryNo);
    read.Number("retrytime", args.retryHours);
    switch (FamilyOf(appType)) {
    case DBFamily::Oracle: ReadOracleKeys(read, args.oracle); break;
    case DBFamily::Informix: ReadInformixKeys(read, args.informix); break;
    case DBFamily::DB2: ReadDB2Keys(read, args.db2); break;
    case DBFamily::SqlServer: ReadSqlKeys(read, args); break;
    case DBFamily::None: break;
    }
    read.List("jobdescription", args.userDescription);
    file.GetLastError(errorText);
    return read.code();
}
