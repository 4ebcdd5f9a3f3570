#include "commands/restore/DBRestoreRequest.h"

#include <list>
#include <string>
#include <vector>

#include "kslib/Files.h"
#include "services/Messages.h"
#include "services/OptionTables.h"

namespace {

// The advanced option that marks a restore run by an RMAN script.
constexpr const char* kRmanJobOption = "YR_ORACLE_RMAN_JOB";

// Copies texts into their fields while they fit; the first that does not is refused.
class FieldCopier {
public:
    explicit FieldCopier(OutputFormatter& out) : out_(out) {}
    template <size_t N>
    FieldCopier& Text(char (&field)[N], const std::string& text, const char* what) {
        fits_ = fits_ && CopyField(out_, field, text, what);
        return *this;
    }
    bool fits() const { return fits_; }

private:
    OutputFormatter& out_;
    bool fits_ = true;
};

std::vector<std::string> AsVector(const std::list<std::string>& values) { return {values.begin(), values.end()}; }

void FillCommon(FieldCopier& copy, const _YCLDBRestoreArgs& args, DBRestoreRequest& request) {
    copy.Text(request.preCommand, args.preCommand, "Pre command")
        .Text(request.postCommand, args.postCommand, "Post command")
        .Text(request.prePostUser, args.prePostUser, "Prepost user")
        .Text(request.prePostPassword, args.prePostPassword, "Prepost password")
        .Text(request.sourceClientName, args.sourceClientName, "Source Client name")
        .Text(request.destinationClientName, args.destinationClientName, "Destination Client name")
        .Text(request.appName, args.appTypeName, "Datapod")
        .Text(request.instanceName, args.instanceName, "Instance name")
        .Text(request.backupSetName, args.backupSetName, "Backupset name")
        .Text(request.subclientName, args.subclientName, "Subclient name");
    request.startSuspended = args.startSuspended;
    request.priority = args.priority;
    request.retryHours = args.retryHours;
    request.retryCount = args.retryNo;
    request.inic = args.inic;
    request.jobDescription = AsVector(args.userDescription);
}

void FillOracle(FieldCopier& copy, const _YCLOracleRestoreArgs& args, int64_t mask, const TableRestore& table,
                _YOracleRestoreParameters& oracle) {
    copy.Text(oracle.rmanLogFile, args.rmanLogFile, "RMAN log file")
        .Text(oracle.controlFilePath, args.controlFilePath, "Control file path")
        .Text(oracle.startLsn, args.startLsnNo, "Start LSN")
        .Text(oracle.endLsn, args.endLsnNo, "End LSN")
        .Text(oracle.restoreTag, args.restoreTag, "Restore tag")
        .Text(oracle.recoverScn, args.recoverScn, "Recover SCN")
        .Text(oracle.renameAll, args.renameAll, "Rename all")
        .Text(oracle.duplicateToName, args.duplicateToName, "Duplicate to name")
        .Text(oracle.duplicateToPFile, args.duplicateToPFile, "Duplicate to PFile")
        .Text(oracle.duplicateToSkipTablespaces, args.duplicateToSkipTablespaces, "Duplicate to skip table spaces")
        .Text(oracle.duplicateToLogFile, args.duplicateToLogFile, "Duplicate to log file")
        .Text(oracle.passPhrase, args.passPhrase, "Pass phrase")
        .Text(oracle.spFilePath, args.spFilePath, "SP file path")
        .Text(oracle.catalogUser, args.catalogUser, "Catalog user")
        .Text(oracle.catalogPassword, args.catalogPassword, "Catalog password")
        .Text(oracle.catalogServiceName, args.catalogServiceName, "Catalog service name")
        .Text(oracle.restoreScript, args.restoreScript, "Restore script")
        .Text(oracle.connectString, args.connectString, "Connect string");
    oracle.fileTime.dateTime = args.fileTime;
    oracle.restoreFrom.dateTime = args.restoreFrom;
    oracle.restoreTime.dateTime = args.restoreTime;
    oracle.recoverFrom.dateTime = args.recoverFrom;
    oracle.recoverTime.dateTime = args.recoverTime;
    oracle.endLogTime.dateTime = args.endLogTime;
    oracle.controlFileTime.dateTime = args.controlFileTime;
    oracle.archiveLog = args.archiveLog;
    oracle.logTarget = args.logTarget;
    oracle.streams = args.streamCount;
    oracle.copyPrecedence = args.copyPrecedence;
    oracle.sourcePaths = AsVector(args.sourcePaths);
    oracle.redirectPaths = AsVector(args.redirectPaths);
    oracle.resetLogs = args.resetLogs;
    oracle.optionMask = mask;
    if (!table.requested) return;
    copy.Text(oracle.tableDatabaseName, args.tableDatabaseName, "Table database name")
        .Text(oracle.auxInstanceClientName, args.tableClientName, "Auxiliary instance client name")
        .Text(oracle.importClientName, args.tableImportClientName, "Import client name")
        .Text(oracle.importDatabaseName, args.tableImportDatabaseName, "Import database name")
        .Text(oracle.tablePFilePath, args.tablePFilePath, "Table PFile path")
        .Text(oracle.stagingPath, args.tableStagingPath, "Staging path");
    oracle.tableRestoreMask = table.mask;
    oracle.importOption = table.importOption;
    oracle.tableSourcePaths = AsVector(args.tableSourcePaths);
}

void FillInformix(const _YCLInformixRestoreArgs& args, int64_t mask, _YInformixRestoreParameters& informix) {
    informix.reserved = 0;
    informix.restoreFrom.dateTime = args.restoreFrom;
    informix.restoreTime.dateTime = args.restoreTime;
    informix.streams = args.streamCount;
    informix.logicalLogNumber = args.logicalLogNo;
    informix.sourcePaths = AsVector(args.sourcePaths);
    informix.optionMask = mask;
}

void FillDB2(FieldCopier& copy, const _YCLDB2RestoreArgs& args, int64_t mask, _YDB2RestoreParameters& db2) {
    copy.Text(db2.targetDatabase, args.targetDatabase, "Target database")
        .Text(db2.targetPath, args.targetPath, "Target path")
        .Text(db2.reportFile, args.reportFile, "Report file")
        .Text(db2.rollForwardOverflowDirection, args.rollForwardOverflowDirection, "Roll forward overflow directory")
        .Text(db2.alternateLog, args.alternateLog, "Alternate log")
        .Text(db2.timeStamp, args.timeStamp, "Time stamp")
        .Text(db2.renameAll, args.renameAll, "Rename all");
    db2.runPostCommandAlways = args.runPostCommandAlways;
    db2.reserved = 0;
    db2.restoreMode = args.restoreMode;
    db2.restoreType = args.restoreType;
    db2.startLsn = args.startLsnNo;
    db2.stopLsn = args.stopLsnNo;
    db2.restoreBuffers = args.restoreBuffers;
    db2.restoreBufferSize = args.restoreBufferSize;
    db2.rollForwardTime.dateTime = args.rollForwardTime;
    db2.startLogTime.dateTime = args.startLogTime;
    db2.endLogTime.dateTime = args.endLogTime;
    db2.streams = args.streamCount;
    db2.copyPrecedence = args.copyPrecedence;
    db2.sourcePaths = AsVector(args.sourcePaths);
    db2.optionMask = mask;
}

void FillSql(FieldCopier& copy, const _YCLSQLRestoreArgs& args, int64_t mask, _YSQLRestoreParameters& sql) {
    for (const std::string& name : args.changedDatabases) {
        _YSQLDb& database = sql.databases.emplace_back();
        copy.Text(database.name, name, "Database name");
    }
    for (const std::string& path : args.physicalFiles) {
        _YSQLPhysicalFile& file = sql.physicalFiles.emplace_back();
        copy.Text(file.path, path, "Physical file");
    }
    copy.Text(sql.logMarkName, args.logMarkName, "Log mark name").Text(sql.undoPath, args.undoPath, "Undo path");
    sql.multipleDatabases = args.multipleDb;
    sql.pointInTime.dateTime = args.unixTime;
    sql.copyPrecedence = args.copyPrecedence;
    sql.systemDatabase = args.systemDbFlag;
    sql.optionMask = mask;
    sql.databaseFiles = AsVector(args.databaseFiles);
}

// The script path is what follows the first "@", or the whole text.
Stop CheckRestoreScript(OutputFormatter& out, const std::string& script, _YOracleRestoreParameters& oracle) {
    if (script.empty()) return kGoOn;
    const size_t at = script.find('@');
    const std::string path = at == std::string::npos ? script : script.substr(at + 1);
    // Only a regular file is a script; a FIFO is never waited on.
    if (kslib::Descriptor(kslib::openRegularFile(path)).get() < 0) {
        out.DisplayError(kErrInvalidArgument, "Script file, %s, does not exist, please specify a valid file name",
                         path.c_str());
        return StopWith(kUsageError);
    }
    oracle.advancedOptions[GetAdvRestoreOptionValue(kRmanJobOption)] = '1';
    return kGoOn;
}

// The id of the first client of exactly that name (case counts); 0 for an empty name.
Stop FindExactClient(OutputFormatter& out, const SdkArray<_YClientInfo>& clients, const std::string& name,
                     const char* kind, int& id) {
    if (name.empty()) return kGoOn;
    for (const _YClientInfo& client : clients) {
        if (FieldText(client.name) != name) continue;
        id = client.id;
        return kGoOn;
    }
    return InvalidName(out, kind, name);
}

}  // namespace

void DBRestoreRequest::WipeSecrets() {
    WipeSecret(prePostPassword, sizeof prePostPassword);
    WipeSecret(oracle.passPhrase, sizeof oracle.passPhrase);
    WipeSecret(oracle.catalogPassword, sizeof oracle.catalogPassword);
    WipeSecret(oracle.connectString, sizeof oracle.connectString);
}

Stop FillRequestValues(OutputFormatter& out, const _YCLDBRestoreArgs& args, int appType, int64_t familyMask,
                       const TableRestore& table, DBRestoreRequest& request) {
    FieldCopier copy(out);
    FillCommon(copy, args, request);
    request.appType = appType;
    switch (FamilyOf(appType)) {
    case DBFamily::Oracle: FillOracle(copy, args.oracle, familyMask, table, request.oracle); break;
    case DBFamily::Informix: FillInformix(args.informix, familyMask, request.informix); break;
    case DBFamily::DB2: FillDB2(copy, args.db2, familyMask, request.db2); break;
    case DBFamily::SqlServer: FillSql(copy, args.sql, familyMask, request.sql); break;
    case DBFamily::None: break;
    }
    return copy.fits() ? kGoOn : StopWith(kUsageError);
}

Stop CompleteRequest(OutputFormatter& out, const _YCLDBRestoreArgs& args, int appType, const TableRestore& table,
                     const DBRestoreIds& ids, const SdkArray<_YClientInfo>& clients, DBRestoreRequest& request) {
    if (FamilyOf(appType) == DBFamily::Oracle) {
        _YOracleRestoreParameters& oracle = request.oracle;
        if (Stop stop = CheckRestoreScript(out, args.oracle.restoreScript, oracle)) return stop;
        if (table.requested) {
            if (Stop stop = FindExactClient(out, clients, args.oracle.tableClientName, "Auxillary Instance Client",
                                            oracle.auxInstanceClientId))
                return stop;
            if (Stop stop = FindExactClient(out, clients, args.oracle.tableImportClientName, "Import Client",
                                            oracle.importClientId))
                return stop;
        }
    }
    request.sourceClientId = ids.sourceClient;
    request.destinationClientId = ids.destinationClient;
    request.instanceId = ids.instance;
    request.backupSetId = ids.backupSet;
    request.subclientId = ids.subclient;
    request.alertId = ids.alert;
    return kGoOn;
}
