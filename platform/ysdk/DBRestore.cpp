// The database restore call: starts a restore job of an Oracle, Informix,
// DB2 or SQL Server agent (or of any agent the request names, with the common
// fields only), journalling the whole request, its agent family's part
// included; secrets only as whether they were given.

#include <cinttypes>
#include <cstdio>
#include <optional>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobData.h"
#include "ysdk/Jobs.h"
#include "ysdk/Refusals.h"
#include "ysdk/RequestText.h"
#include "ysdk/RestoreRules.h"

using namespace ysdk;

namespace {

std::string hex(uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%" PRIx64, value);
    return text;
}

void add(Fields& fields, const std::string& name, const std::string& value) { fields.push_back({name, value}); }
void add(Fields& fields, const std::string& name, int64_t value) { fields.push_back({name, std::to_string(value)}); }

void addOracle(Fields& fields, const _YOracleRestoreParameters& oracle) {
    const std::string p = "oracle.";
    add(fields, p + "controlFilePath", FieldText(oracle.controlFilePath));
    add(fields, p + "fileTime", oracle.fileTime.dateTime);
    add(fields, p + "startLsn", FieldText(oracle.startLsn));
    add(fields, p + "endLsn", FieldText(oracle.endLsn));
    add(fields, p + "restoreFrom", oracle.restoreFrom.dateTime);
    add(fields, p + "restoreTime", oracle.restoreTime.dateTime);
    add(fields, p + "restoreTag", FieldText(oracle.restoreTag));
    add(fields, p + "recoverFrom", oracle.recoverFrom.dateTime);
    add(fields, p + "recoverTime", oracle.recoverTime.dateTime);
    add(fields, p + "recoverScn", FieldText(oracle.recoverScn));
    add(fields, p + "endLogTime", oracle.endLogTime.dateTime);
    add(fields, p + "controlFileTime", oracle.controlFileTime.dateTime);
    add(fields, p + "archiveLog", oracle.archiveLog);
    add(fields, p + "logTarget", oracle.logTarget);
    add(fields, p + "streams", oracle.streams);
    add(fields, p + "copyPrecedence", oracle.copyPrecedence);
    add(fields, p + "sourcePaths", joined(oracle.sourcePaths));
    add(fields, p + "redirectPaths", joined(oracle.redirectPaths));
    add(fields, p + "renameAll", FieldText(oracle.renameAll));
    add(fields, p + "resetLogs", oracle.resetLogs);
    add(fields, p + "duplicateToName", FieldText(oracle.duplicateToName));
    add(fields, p + "duplicateToPFile", FieldText(oracle.duplicateToPFile));
    add(fields, p + "duplicateToSkipTablespaces", FieldText(oracle.duplicateToSkipTablespaces));
    add(fields, p + "duplicateToLogFile", FieldText(oracle.duplicateToLogFile));
    add(fields, p + "passPhraseGiven", yesNo(oracle.passPhrase[0] != '\0'));
    add(fields, p + "spFilePath", FieldText(oracle.spFilePath));
    add(fields, p + "catalogUser", FieldText(oracle.catalogUser));
    add(fields, p + "catalogPasswordGiven", yesNo(oracle.catalogPassword[0] != '\0'));
    add(fields, p + "catalogServiceName", FieldText(oracle.catalogServiceName));
    add(fields, p + "optionMask", hex(static_cast<uint64_t>(oracle.optionMask)));
    add(fields, p + "restoreScript", FieldText(oracle.restoreScript));
    add(fields, p + "connectStringGiven", yesNo(oracle.connectString[0] != '\0'));
    add(fields, p + "advancedOptions", setPositions(oracle.advancedOptions));
    add(fields, p + "rmanLogFile", FieldText(oracle.rmanLogFile));
    add(fields, p + "tableRestoreMask", oracle.tableRestoreMask);
    add(fields, p + "tableDatabaseName", FieldText(oracle.tableDatabaseName));
    addPair(fields, p + "auxInstanceClient", oracle.auxInstanceClientId, FieldText(oracle.auxInstanceClientName));
    add(fields, p + "tablePFilePath", FieldText(oracle.tablePFilePath));
    add(fields, p + "stagingPath", FieldText(oracle.stagingPath));
    add(fields, p + "importOption", oracle.importOption);
    add(fields, p + "importDatabaseName", FieldText(oracle.importDatabaseName));
    addPair(fields, p + "importClient", oracle.importClientId, FieldText(oracle.importClientName));
    add(fields, p + "tableSourcePaths", joined(oracle.tableSourcePaths));
}

void addInformix(Fields& fields, const _YInformixRestoreParameters& informix) {
    const std::string p = "informix.";
    add(fields, p + "reserved", informix.reserved);
    add(fields, p + "restoreFrom", informix.restoreFrom.dateTime);
    add(fields, p + "restoreTime", informix.restoreTime.dateTime);
    add(fields, p + "streams", informix.streams);
    add(fields, p + "logicalLogNumber", informix.logicalLogNumber);
    add(fields, p + "sourcePaths", joined(informix.sourcePaths));
    add(fields, p + "optionMask", hex(static_cast<uint64_t>(informix.optionMask)));
}

void addDB2(Fields& fields, const _YDB2RestoreParameters& db2) {
    const std::string p = "db2.";
    add(fields, p + "runPostCommandAlways", db2.runPostCommandAlways);
    add(fields, p + "restoreMode", db2.restoreMode);
    add(fields, p + "restoreType", db2.restoreType);
    add(fields, p + "targetDatabase", FieldText(db2.targetDatabase));
    add(fields, p + "targetPath", FieldText(db2.targetPath));
    add(fields, p + "startLsn", db2.startLsn);
    add(fields, p + "stopLsn", db2.stopLsn);
    add(fields, p + "reportFile", FieldText(db2.reportFile));
    add(fields, p + "restoreBuffers", db2.restoreBuffers);
    add(fields, p + "restoreBufferSize", db2.restoreBufferSize);
    add(fields, p + "rollForwardTime", db2.rollForwardTime.dateTime);
    add(fields, p + "rollForwardOverflowDirection", FieldText(db2.rollForwardOverflowDirection));
    add(fields, p + "alternateLog", FieldText(db2.alternateLog));
    add(fields, p + "timeStamp", FieldText(db2.timeStamp));
    add(fields, p + "startLogTime", db2.startLogTime.dateTime);
    add(fields, p + "endLogTime", db2.endLogTime.dateTime);
    add(fields, p + "streams", db2.streams);
    add(fields, p + "copyPrecedence", db2.copyPrecedence);
    add(fields, p + "sourcePaths", joined(db2.sourcePaths));
    add(fields, p + "renameAll", FieldText(db2.renameAll));
    add(fields, p + "optionMask", hex(static_cast<uint64_t>(db2.optionMask)));
}

void addSql(Fields& fields, const _YSQLRestoreParameters& sql) {
    const std::string p = "sql.";
    std::vector<std::string> databases, physicalFiles;
    for (const _YSQLDb& database : sql.databases)
        databases.push_back(std::to_string(database.id) + ":" + FieldText(database.name));
    for (const _YSQLPhysicalFile& file : sql.physicalFiles)
        physicalFiles.push_back(std::to_string(file.id) + ":" + FieldText(file.path));
    add(fields, p + "databases", joined(databases));
    add(fields, p + "physicalFiles", joined(physicalFiles));
    add(fields, p + "files", static_cast<int64_t>(sql.files.size()));
    add(fields, p + "multipleDatabases", sql.multipleDatabases);
    add(fields, p + "logMarkName", FieldText(sql.logMarkName));
    add(fields, p + "pointInTime", sql.pointInTime.dateTime);
    add(fields, p + "undoPath", FieldText(sql.undoPath));
    add(fields, p + "copyPrecedence", sql.copyPrecedence);
    add(fields, p + "systemDatabase", sql.systemDatabase);
    add(fields, p + "optionMask", hex(static_cast<uint64_t>(sql.optionMask)));
    add(fields, p + "databaseFiles", joined(sql.databaseFiles));
}

// The whole request as the journal shows it.
Fields dbRestoreFields(const _YDBRestoreParameters& request) {
    Fields fields = pairFields({{"sourceClient", request.sourceClientId, FieldText(request.sourceClientName)},
                                {"destinationClient", request.destinationClientId,
                                 FieldText(request.destinationClientName)},
                                {"appType", request.appType, FieldText(request.appName)},
                                {"instance", request.instanceId, FieldText(request.instanceName)},
                                {"backupSet", request.backupSetId, FieldText(request.backupSetName)},
                                {"subclient", request.subclientId, FieldText(request.subclientName)}});
    add(fields, "preCommand", FieldText(request.preCommand));
    add(fields, "postCommand", FieldText(request.postCommand));
    add(fields, "prePostUser", FieldText(request.prePostUser));
    add(fields, "prePostPasswordGiven", yesNo(request.prePostPassword[0] != '\0'));
    add(fields, "mediaAgent.id", request.mediaAgentId);
    add(fields, "drivePool.id", request.drivePoolId);
    add(fields, "startSuspended", request.startSuspended);
    add(fields, "priority", request.priority);
    add(fields, "reserved", request.reserved);
    add(fields, "alert.id", request.alertId);
    add(fields, "retryHours", request.retryHours);
    add(fields, "retryCount", request.retryCount);
    add(fields, "jobDescription", joined(request.jobDescription));
    add(fields, "inic", request.inic);
    addSql(fields, request.sql);
    addInformix(fields, request.informix);
    addDB2(fields, request.db2);
    addOracle(fields, request.oracle);
    return fields;
}

// Whether the source client has an agent of the request's type.
YSDKResult checkAgent(Store& store, const _YDBRestoreParameters& request) {
    Statement query(store.handle(), "SELECT id FROM agents WHERE client_id = ?1 AND type_id = ?2",
                    {request.sourceClientId, request.appType});
    return requireAgentRow(store, query, request.sourceClientId);
}

}  // namespace

// Starts a running database restore job (suspended when the request asks) of
// the source client's agent, which reads the newest backup of each subclient
// of the database that a copy holds (data::databaseBackupsRead); refuses an
// agent the client does not have, a database no copy holds a backup of, and
// a restore a rule of the store refuses. With the request's XML flag set the
// call only hands the request back as XML and starts nothing.
YSDKResult YSDKDBRestore(const _YDBRestoreParameters* request, YRestoreInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Fields fields = dbRestoreFields(*request);
    Call call("YSDKDBRestore", fields);
    if (call.code()) return call.code();
    if (!info) return kCode<"BadRequest">;
    if (request->inic) {
        info->jobId = 0;
        info->xml = requestXml("DBRestoreRequest", fields);
        return 0;
    }
    Store& store = call.store();
    // The backups are selected, and the restore started with the jobs it
    // reads, in one write.
    return inWriteTransaction(store, [&]() -> YSDKResult {
        std::optional<YSDKResult> refusal;
        const std::string source = FieldText(request->sourceClientName);
        if (YSDKResult failed =
                restore::findRefusal(store, source, FieldText(request->destinationClientName), &refusal))
            return failed;
        if (refusal == 0) {
            info->jobId = -1;
            return 0;
        }
        if (refusal) return *refusal;
        if (YSDKResult failed = checkAgent(store, *request)) return failed;
        jobs::NewJob job = restore::restoreJob(*request);
        job.target.subclientId = request->subclientId;
        job.target.subclientName = FieldText(request->subclientName);
        std::vector<int64_t> read;
        if (!data::databaseBackupsRead(store, job.target, &read)) return kCode<"StoreFailure">;
        if (read.empty()) return refuseWithText(kCode<"NoProtectedFiles">, data::noDatabaseBackup(job.target));
        job.options = data::databaseRestoreOptions(FieldText(request->destinationClientName));
        int64_t id = 0;
        if (YSDKResult failed = jobs::createJob(store, job, &id)) return failed;
        if (!data::recordJobsRead(store, id, read)) return kCode<"StoreFailure">;
        info->jobId = id;
        return 0;
    });
}
