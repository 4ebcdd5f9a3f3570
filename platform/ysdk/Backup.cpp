// The backup calls: resolving a subclient id, an entity's flags and the
// names of a data path; checking a backup request and starting the backup
// job it asks for.
//
// A backup request names its client either by id (the -scid road resolves
// every id) or by name alone (YSDKValidateBackup sees only names). A name
// picks the last client of that name in any case, as the commands pick it.

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Jobs.h"
#include "ysdk/Refusals.h"
#include "ysdk/RequestText.h"

using namespace ysdk;

namespace {

// The entity kind of an instance in YSDKGetEntityInfo.
constexpr int kInstanceEntity = 3;
// The flag of an on-demand instance in _YEntityInfo::flags.
constexpr int kOnDemandInstance = 0x4;

std::string instanceScripts(const std::vector<_YInstanceScript>& scripts) {
    std::vector<std::string> entries;
    for (const _YInstanceScript& script : scripts)
        entries.push_back(FieldText(script.instanceName) + ":" + FieldText(script.scriptPath));
    return joined(entries);
}

void addArchiveLog(Fields& fields, const std::string& what, const _YCLArchiveLogParam& log) {
    fields.push_back({what + ".type", std::to_string(log.selectionType)});
    fields.push_back({what + ".olderThan", std::to_string(log.olderThanDays)});
    fields.push_back({what + ".notOlderThan", std::to_string(log.notOlderThanDays)});
    fields.push_back({what + ".startTime", log.startTime.dateTime});
    fields.push_back({what + ".endTime", log.endTime.dateTime});
    fields.push_back({what + ".lsn", std::to_string(log.startLsn) + "-" + std::to_string(log.endLsn)});
    fields.push_back({what + ".scn", std::to_string(log.startScn) + "-" + std::to_string(log.endScn)});
    fields.push_back({what + ".delete", std::to_string(log.deleteBackedUp)});
    fields.push_back({what + ".likeExpression", FieldText(log.likeExpression)});
    fields.push_back({what + ".hasDestinations", std::to_string(log.hasDestinations)});
    fields.push_back({what + ".destinations", joined(log.destinations)});
}

// The fields of a backup request that tell what a command sent. The connect
// string may carry a database password and never reaches the journal.
Fields backupFields(const _YBackupParameters& request) {
    Fields fields{{"levelAndOptions", std::to_string(request.levelAndOptions)}};
    const Fields pairs = pairFields({{"client", request.clientId, FieldText(request.clientName)},
                                     {"appType", request.appType, FieldText(request.appName)},
                                     {"instance", request.instanceId, FieldText(request.instanceName)},
                                     {"backupSet", request.backupSetId, FieldText(request.backupSetName)},
                                     {"subclient", request.subclientId, FieldText(request.subclientName)},
                                     {"storagePolicy", request.storagePolicyId, FieldText(request.storagePolicyName)}});
    fields.insert(fields.end(), pairs.begin(), pairs.end());
    const std::pair<const char*, int64_t> numbers[] = {
        {"priority", request.priority},
        {"exportLocation.id", request.exportLocationId},
        {"transitLocation.id", request.transitLocationId},
        {"useVms", request.useVms},
        {"mediaStatusMask", request.mediaStatusMask},
        {"incrementalLevel", request.incrementalLevel},
        {"cumulative", request.cumulative},
        {"snapshotExecHost.id", request.quickRecoveryExecHostId},
        {"snapshotOptions", request.quickRecoveryOptions},
        {"nasOptions", static_cast<uint32_t>(request.nasOptions)},
        {"alert.id", request.alertId},
        {"retryHours", request.retryHours},
        {"retryCount", request.retryCount},
        {"dataStreams", request.dataStreams},
        {"logStreams", request.logStreams},
        {"snapshotJob.id", request.quickRecoveryJobId},
        {"corruptionLimit", request.corruptionLimit},
        {"diskRatio", request.diskRatio},
        {"xmlRequest", request.xmlRequest},
    };
    for (const auto& [name, value] : numbers) fields.push_back({name, std::to_string(value)});
    fields.push_back({"advancedOptions", setPositions(request.advancedOptions)});
    fields.push_back({"description", FieldText(request.description)});
    fields.push_back({"transportableSnap",
                      std::string(request.transportableSnap, strnlen(request.transportableSnap, 1))});
    fields.push_back({"sourceToDestination", FieldText(request.sourceToDestination)});
    fields.push_back({"entityNames", FieldText(request.entityNames)});
    fields.push_back({"onDemandInputFile", FieldText(request.onDemandInputFile)});
    fields.push_back({"vssImportMap", FieldText(request.vssImportMap)});
    fields.push_back({"vssImportExecHost", FieldText(request.vssImportExecHost)});
    fields.push_back({"connectStringGiven", yesNo(request.connectString[0] != '\0')});
    fields.push_back({"instanceScripts", instanceScripts(request.instanceScripts)});
    fields.push_back({"mediaAgent.ids", joined(request.mediaAgentIds)});
    fields.push_back({"library.ids", joined(request.libraryIds)});
    fields.push_back({"drivePool.ids", joined(request.drivePoolIds)});
    fields.push_back({"scratchPool.ids", joined(request.scratchPoolIds)});
    addArchiveLog(fields, "backupArchiveLogs", request.backupArchiveLogs);
    addArchiveLog(fields, "deleteArchiveLogs", request.deleteArchiveLogs);
    fields.push_back({"jobDescription", joined(request.jobDescription)});
    return fields;
}

struct ClientRow {
    int id = 0;
    std::string name;
    bool inactive = false;
    bool backupDisabled = false;
};

// The client a backup request names (findClient). Answers kCode<"NoSuchEntity"> when none.
YSDKResult clientNamed(Store& store, int id, const std::string& name, ClientRow* client) {
    if (YSDKResult failed = findClient(store, id, name, &client->id)) return failed;
    Statement query(store.handle(), "SELECT name, inactive, backup_disabled FROM clients WHERE id = ?1",
                    {client->id});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    client->name = query.text(0);
    client->inactive = query.integer(1) != 0;
    client->backupDisabled = query.integer(2) != 0;
    return 0;
}

// What a backup protects: the request's subclient, else the default subclient
// of the request's backup set. Without either, the target is the request's
// ids and names as sent.
YSDKResult findTarget(Store& store, const _YBackupParameters& request, const ClientRow& client,
                      jobs::JobTarget* target, std::string* storagePolicy) {
    target->clientId = client.id;
    target->clientName = client.name;
    target->appType = request.appType;
    target->appName = FieldText(request.appName);
    target->instanceId = request.instanceId;
    target->instanceName = FieldText(request.instanceName);
    target->backupSetId = request.backupSetId;
    target->backupSetName = FieldText(request.backupSetName);
    Statement query(store.handle(),
                    "SELECT i.id, i.name, b.id, b.name, s.id, s.name, s.storage_policy FROM subclients s "
                    "JOIN backup_sets b ON b.id = s.backup_set_id JOIN instances i ON i.id = b.instance_id "
                    "WHERE i.client_id = ?1 "
                    "AND (CASE WHEN ?2 <> 0 THEN s.id = ?2 ELSE b.id = ?3 AND s.is_default <> 0 END) "
                    "ORDER BY s.id LIMIT 1",
                    {client.id, request.subclientId, request.backupSetId});
    const YSDKResult found = firstRow(query, kCode<"NoSuchEntity">);
    if (found == kCode<"NoSuchEntity"> && request.subclientId == 0) return 0;
    if (found != 0) return found;
    target->instanceId = static_cast<int>(query.integer(0));
    target->instanceName = query.text(1);
    target->backupSetId = static_cast<int>(query.integer(2));
    target->backupSetName = query.text(3);
    target->subclientId = static_cast<int>(query.integer(4));
    target->subclientName = query.text(5);
    *storagePolicy = query.text(6);
    return 0;
}

// The backup level a job shows for the request's level bits.
std::string backupLevel(int levelAndOptions) {
    if (levelAndOptions & 0x1) return "Full";
    if (levelAndOptions & 0x40) return "Synthetic Full";
    if (levelAndOptions & 0x4) return "Differential";
    if (levelAndOptions & 0x2) return "Incremental";
    return "";
}

// The options a job keeps, as text.
std::string optionsText(const _YBackupParameters& request) {
    return "levelAndOptions=" + std::to_string(request.levelAndOptions) +
           " advancedOptions=" + setPositions(request.advancedOptions) +
           " snapshotOptions=" + std::to_string(request.quickRecoveryOptions) +
           " nasOptions=" + std::to_string(static_cast<uint32_t>(request.nasOptions)) +
           " mediaStatusMask=" + std::to_string(request.mediaStatusMask);
}

// For each name, the id of the row of the table whose name it is (sameName),
// among twins the one the one order takes (twinOrder); kCode<"NoSuchDataPath">
// when a name has none.
YSDKResult idsOfNames(Store& store, const char* table, const std::vector<std::string>& names, std::vector<int>* ids) {
    // The table is one of ours, never input.
    const std::string sql = std::string("SELECT id FROM ") + table + " WHERE " + sameName(table, "name", "?1") +
                            " ORDER BY " + twinOrder("name", "id", "?1") + " LIMIT 1";
    for (const std::string& name : names) {
        Statement query(store.handle(), sql, {name});
        if (YSDKResult missing = firstRow(query, kCode<"NoSuchDataPath">)) return missing;
        ids->push_back(static_cast<int>(query.integer(0)));
    }
    return 0;
}

// A backup of a Datapod deconfigured on its client is refused (0x308): the
// agent of the instance the backup protects, else of the request's type. A
// client without a row for the agent is let through, as before agents were
// kept.
YSDKResult refuseDeconfiguredAgent(Store& store, const jobs::JobTarget& target) {
    Statement agent(store.handle(),
                    "SELECT min(inactive) FROM agents WHERE client_id = ?1 "
                    "AND type_id = COALESCE((SELECT type_id FROM instances WHERE id = ?2), ?3)",
                    {target.clientId, target.instanceId, target.appType});
    if (YSDKResult failed = firstRow(agent, kCode<"StoreFailure">)) return failed;
    return !agent.isNull(0) && agent.integer(0) != 0 ? kSdkAgentDeconfigured : 0;
}

// A backup writes to the primary copy of the storage policy it names: a
// policy the Hubcell lacks, or one without a primary copy, is refused, naming
// it, so that no backup completes with its data held nowhere. A backup that
// names no policy (a client's own, without a subclient) writes nothing.
YSDKResult refuseWithoutPrimaryCopy(Store& store, const std::string& policy) {
    if (policy.empty()) return 0;
    Statement primary(store.handle(),
                      "SELECT 1 FROM storage_policy_copies WHERE policy_id = " + policyNamed("?1") +
                          " AND is_primary <> 0",
                      {policy});
    const YSDKResult found = firstRow(primary, kCode<"NoSuchStoragePolicy">);
    if (found == kCode<"NoSuchStoragePolicy">)
        return refuseWithText(found, "The Hubcell holds no storage policy named " + policy +
                                         " with a primary copy for the backup to write to.");
    return found;
}

}  // namespace

YSDKResult YSDKProcessApplicationID(int64_t applicationId, _YApplicationIDInfo* result) {
    Call call("YSDKProcessApplicationID", {{"applicationId", std::to_string(applicationId)}});
    if (call.code()) return call.code();
    if (!result) return kCode<"BadRequest">;
    // The application id of a backup is the subclient's id.
    Statement query(call.store().handle(),
                    "SELECT i.client_id, i.type_id, i.id, b.id, s.id FROM subclients s "
                    "JOIN backup_sets b ON b.id = s.backup_set_id JOIN instances i ON i.id = b.instance_id "
                    "WHERE s.id = ?1",
                    {applicationId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    result->clientId = query.integer(0);
    result->appType = query.integer(1);
    result->instanceId = query.integer(2);
    result->backupSetId = query.integer(3);
    result->subclientId = query.integer(4);
    return 0;
}

// Only instances (kind 3) are entities here; their flags carry the on-demand bit.
YSDKResult YSDKGetEntityInfo(int id, int entityKind, _YEntityInfo* info) {
    Call call("YSDKGetEntityInfo", {{"id", std::to_string(id)}, {"kind", std::to_string(entityKind)}});
    if (call.code()) return call.code();
    if (!info || entityKind != kInstanceEntity) return kCode<"BadRequest">;
    Statement query(call.store().handle(), "SELECT id, name, on_demand FROM instances WHERE id = ?1", {id});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    info->id = static_cast<int>(query.integer(0));
    copyText(info->name, query.text(1));
    info->flags = query.integer(2) != 0 ? kOnDemandInstance : 0;
    return 0;
}

// Each name becomes the id of the entry of that name (idsOfNames); a drive
// pool name is looked up among the master drive pools.
YSDKResult YSDKGetDataPath(const _YGetDataPathParameters* request, _YDataPathInfo* result) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKGetDataPath", {{"mediaAgents", joined(request->mediaAgents)},
                                  {"libraries", joined(request->libraries)},
                                  {"drivePools", joined(request->drivePools)},
                                  {"scratchPools", joined(request->scratchPools)}});
    if (call.code()) return call.code();
    if (!result) return kCode<"BadRequest">;
    _YDataPathInfo found;
    const struct {
        const char* table;
        const std::vector<std::string>& names;
        std::vector<int>* ids;
    } lookups[] = {{"media_agents", request->mediaAgents, &found.mediaAgentIds},
                   {"libraries", request->libraries, &found.libraryIds},
                   {"master_drive_pools", request->drivePools, &found.drivePoolIds},
                   {"scratch_pools", request->scratchPools, &found.scratchPoolIds}};
    for (const auto& lookup : lookups)
        if (YSDKResult failed = idsOfNames(call.store(), lookup.table, lookup.names, lookup.ids)) return failed;
    *result = std::move(found);
    return 0;
}

// Refuses a backup of a client that is unknown (kCode<"NoSuchEntity">), deconfigured
// (0x307) or whose backups are disabled (kCode<"BackupDisabled">).
YSDKResult YSDKValidateBackup(const _YBackupParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKValidateBackup", backupFields(*request));
    if (call.code()) return call.code();
    ClientRow client;
    if (YSDKResult failed = clientNamed(call.store(), request->clientId, FieldText(request->clientName), &client))
        return failed;
    if (client.inactive) return kSdkClientDeconfigured;
    if (client.backupDisabled) return kCode<"BackupDisabled">;
    return 0;
}

// Starts a running backup job of the request's subclient. With the request's
// XML flag set the call only hands the request back as XML and starts nothing.
// A deconfigured client is refused (0x307), a deconfigured Datapod (0x308);
// for a client whose backups are disabled the call succeeds with job id -1:
// no job was started. What the backup checks (its client, Datapod, subclient
// and storage policy) and the job it starts are one write, so that no
// deconfiguring or deletion comes between them.
YSDKResult YSDKBackup(const _YBackupParameters* request, YBackupInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Fields fields = backupFields(*request);
    Call call("YSDKBackup", fields);
    if (call.code()) return call.code();
    if (!info) return kCode<"BadRequest">;
    if (request->xmlRequest) {
        info->jobId = 0;
        info->xml = requestXml("BackupRequest", fields);
        return 0;
    }
    Store& store = call.store();
    return inWriteTransaction(store, [&]() -> YSDKResult {
        ClientRow client;
        if (YSDKResult failed = clientNamed(store, request->clientId, FieldText(request->clientName), &client))
            return failed;
        if (client.inactive) return kSdkClientDeconfigured;
        if (client.backupDisabled) {
            // The request is accepted but no job starts, as the Hubserve answers
            // a backup that YSDKValidateBackup would have refused.
            info->jobId = -1;
            return 0;
        }
        jobs::NewJob job;
        std::string subclientPolicy;
        if (YSDKResult failed = findTarget(store, *request, client, &job.target, &subclientPolicy)) return failed;
        if (YSDKResult refused = refuseDeconfiguredAgent(store, job.target)) return refused;
        job.category = jobs::kBackupJobs;
        job.operation = kJobOperation<"Backup">;
        job.state = jobs::stateText(jobs::State::Running);
        job.storagePolicyName =
            request->storagePolicyName[0] ? FieldText(request->storagePolicyName) : subclientPolicy;
        if (YSDKResult refused = refuseWithoutPrimaryCopy(store, job.storagePolicyName)) return refused;
        job.backupLevel = backupLevel(request->levelAndOptions);
        job.options = optionsText(*request);
        job.priority = request->priority;
        job.description = FieldText(request->description);
        int64_t id = 0;
        if (YSDKResult failed = jobs::createJob(store, job, &id)) return failed;
        info->jobId = id;
        return 0;
    });
}
