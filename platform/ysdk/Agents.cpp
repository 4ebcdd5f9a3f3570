// The agent configuration calls: creating and modifying instances, creating,
// modifying and deleting backup sets, and the check of the archived data that
// deleting an entity would prune.
//
// Each call changes the store, so later listings in any process show the
// change; a duplicate name, an unknown client, agent, instance, backup set or
// storage policy is refused with an SDK error. Names compare without regard
// to case. Passwords never reach the journal: it only shows whether one was sent.

#include "sdk/YSDK.h"
#include "xmlmsg/GenericEntity.h"
#include "ysdk/Answer.h"
#include "ysdk/ArchivedData.h"
#include "ysdk/JobData.h"
#include "ysdk/Names.h"
#include "ysdk/Refusals.h"

using namespace ysdk;

namespace {

constexpr int kCreate = 1;
constexpr int kModify = 3;
// The instance a file-system or NAS agent keeps its backup sets under.
constexpr const char* kDefaultInstance = "DefaultInstanceName";

// The entity types of an entity message and the kind of archived-data mark of each.
struct EntityKind {
    int64_t type;
    const char* kind;  // the kind of archived data (ysdk/ArchivedData.h)
    int idField;       // the field number of the entity's id
    uint32_t idFieldId;
};
constexpr EntityKind kEntityKinds[] = {
    {3, "client", 47, 0x253646},
    {6, "backupset", 20, 0xd1089b},
    {17, "sp", 105, 0xa32588},
    {18, "spcopy", 100, 0x40af70},
};
constexpr uint32_t kEntityTypeId = 0xb7bb66;

std::string given(const char* secret) { return yesNo(secret[0] != '\0'); }

Fields instanceFields(const _YSetInstanceParameters& request) {
    Fields fields{{"operation", std::to_string(request.operation)}};
    const Fields pairs =
        pairFields({{"client", request.clientId, FieldText(request.clientName)},
                    {"appType", request.appType, FieldText(request.appName)},
                    {"instance", request.instanceId, FieldText(request.instanceName)},
                    {"defaultSP", request.defaultStoragePolicyId, FieldText(request.defaultStoragePolicyName)},
                    {"logSP", request.logStoragePolicyId, FieldText(request.logStoragePolicyName)},
                    {"commandLineSP", request.commandLineStoragePolicyId,
                     FieldText(request.commandLineStoragePolicyName)}});
    fields.insert(fields.end(), pairs.begin(), pairs.end());
    const _YSetSQLInstanceParameters& sql = request.sql;
    const _YSetOracleInstanceParameters& oracle = request.oracle;
    const _YSetDb2InstanceParameters& db2 = request.db2;
    const Fields parts{
        {"sql.user", FieldText(sql.sqlUser)},
        {"sql.passwordGiven", given(sql.sqlPassword)},
        {"sql.override", yesNo(sql.overrideGlobalSettings)},
        {"sql.localSystemAccount", yesNo(sql.localSystemAccount)},
        {"oracle.hostUser", FieldText(oracle.hostUser)},
        {"oracle.hostPasswordGiven", given(oracle.hostPassword)},
        {"oracle.home", FieldText(oracle.oracleHome)},
        {"oracle.connectUser", FieldText(oracle.connectUser)},
        {"oracle.connectPasswordGiven", given(oracle.connectPassword)},
        {"oracle.connectService", FieldText(oracle.connectService)},
        {"oracle.useCatalog", yesNo(oracle.useCatalog)},
        {"oracle.catalogUser", FieldText(oracle.catalogUser)},
        {"oracle.catalogPasswordGiven", given(oracle.catalogPassword)},
        {"oracle.catalogService", FieldText(oracle.catalogService)},
        {"oracle.tnsAdmin", FieldText(oracle.tnsAdminFolder)},
        {"oracle.blockSize", std::to_string(oracle.blockSize)},
        {"oracle.logStreams", std::to_string(oracle.logBackupStreams)},
        {"oracle.compression", std::to_string(oracle.compression)},
        {"oracle.bandwidth", std::to_string(oracle.networkBandwidth)},
        {"oracle.onDemand", yesNo(oracle.onDemand)},
        {"oracle.catalogFlags", std::to_string(oracle.catalogFlags)},
        {"db2.user", FieldText(db2.db2User)},
        {"db2.passwordGiven", given(db2.db2Password)},
        {"db2.home", FieldText(db2.db2Home)},
        {"db2.compression", std::to_string(db2.compression)},
        {"db2.networkAgents", std::to_string(db2.networkAgents)},
        {"db2.bandwidth", std::to_string(db2.networkBandwidth)},
    };
    fields.insert(fields.end(), parts.begin(), parts.end());
    return fields;
}

YSDKResult requireAgent(Store& store, int clientId, int appType) {
    Statement query(store.handle(), "SELECT 1 FROM agents WHERE client_id = ?1 AND type_id = ?2", {clientId, appType});
    return requireAgentRow(store, query, clientId);
}

// The name of a storage policy given by id; an id of 0 names none (empty name).
YSDKResult policyName(Store& store, int id, std::string* name) {
    name->clear();
    if (id == 0) return 0;
    Statement query(store.handle(), "SELECT name FROM storage_policies WHERE id = ?1", {id});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    *name = query.text(0);
    return 0;
}

YSDKResult createInstance(Store& store, const _YSetInstanceParameters& request, _YSetInstanceInfo* info) {
    int clientId = 0;
    if (YSDKResult failed = findClient(store, request.clientId, FieldText(request.clientName), &clientId)) return failed;
    if (YSDKResult failed = requireAgent(store, clientId, request.appType)) return failed;
    const std::string name = FieldText(request.instanceName);
    if (name.empty()) return kCode<"BadRequest">;
    if (YSDKResult refused = checkNewName(name, "instances")) return refused;
    if (YSDKResult taken =
            requireNameFree(store, "instances", {clientId, request.appType}, name, kCode<"EntityExists">))
        return taken;
    const bool onDemand = request.oracle.onDemand;
    std::string defaultPolicy, logPolicy, commandLinePolicy;
    // The on-demand instance is sent with policy ids of 1 that stand for none.
    if (!onDemand) {
        for (const auto& [id, text] : {std::pair{request.defaultStoragePolicyId, &defaultPolicy},
                                       std::pair{request.logStoragePolicyId, &logPolicy},
                                       std::pair{request.commandLineStoragePolicyId, &commandLinePolicy}})
            if (YSDKResult failed = policyName(store, id, text)) return failed;
    }
    Statement insert(store.handle(),
                     "INSERT INTO instances(client_id, type_id, name, name_key, commandline_sp, log_sp, default_sp, "
                     "on_demand) VALUES (?1, ?2, ?3, folded_name(?3), ?4, ?5, ?6, ?7)",
                     {clientId, request.appType, name, commandLinePolicy, logPolicy, defaultPolicy,
                      static_cast<int64_t>(onDemand ? 1 : 0)});
    if (!insert.run()) return kCode<"StoreFailure">;
    info->instanceId = static_cast<int>(sqlite3_last_insert_rowid(store.handle()));
    return 0;
}

// Changes the command-line and log storage policies that the request names (id not 0).
YSDKResult modifyInstance(Store& store, const _YSetInstanceParameters& request, _YSetInstanceInfo* info) {
    int clientId = 0;
    if (YSDKResult failed = findClient(store, request.clientId, FieldText(request.clientName), &clientId)) return failed;
    Statement instance(store.handle(), "SELECT id FROM instances WHERE id = ?1 AND client_id = ?2 AND type_id = ?3",
                       {request.instanceId, clientId, request.appType});
    if (YSDKResult missing = firstRow(instance, kCode<"NoSuchEntity">)) return missing;
    const struct {
        int id;
        const char* sql;
    } changes[] = {
        {request.commandLineStoragePolicyId, "UPDATE instances SET commandline_sp = ?1 WHERE id = ?2"},
        {request.logStoragePolicyId, "UPDATE instances SET log_sp = ?1 WHERE id = ?2"},
    };
    for (const auto& change : changes) {
        if (change.id == 0) continue;
        std::string name;
        if (YSDKResult failed = policyName(store, change.id, &name)) return failed;
        Statement update(store.handle(), change.sql, {name, request.instanceId});
        if (!update.run()) return kCode<"StoreFailure">;
    }
    info->instanceId = request.instanceId;
    return 0;
}

Fields backupSetFields(const _YSetBackupSetParameters& request) {
    Fields fields{{"operation", std::to_string(request.operation)}};
    const Fields pairs = pairFields({{"client", request.clientId, FieldText(request.clientName)},
                                     {"appType", request.appType, FieldText(request.appName)},
                                     {"instance", request.instanceId, FieldText(request.instanceName)},
                                     {"backupSet", request.backupSetId, FieldText(request.backupSetName)},
                                     {"storagePolicy", request.storagePolicyId, FieldText(request.storagePolicyName)}});
    fields.insert(fields.end(), pairs.begin(), pairs.end());
    const Fields rest{{"onDemand", std::to_string(request.onDemand)},
                      {"compression", std::to_string(request.compression)},
                      {"networkAgents", std::to_string(request.networkAgents)},
                      {"preBackup", FieldText(request.preBackupProcess)},
                      {"postBackup", FieldText(request.postBackupProcess)},
                      {"preScan", FieldText(request.preScanProcess)},
                      {"postScan", FieldText(request.postScanProcess)}};
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

// The instance a backup set request names: by id, else by name, within the
// client's agent (findNamed); a request without either names the agent's
// first instance, made when the agent has none yet.
YSDKResult findInstance(Store& store, int clientId, int appType, int id, const std::string& name, int* instanceId) {
    if (id != 0 || !name.empty()) {
        int64_t found = 0;
        if (YSDKResult missing =
                findNamed(store, "instances", {clientId, appType}, id, name, kCode<"NoSuchEntity">, &found))
            return missing;
        *instanceId = static_cast<int>(found);
        return 0;
    }
    Statement query(store.handle(),
                    "SELECT id FROM instances WHERE client_id = ?1 AND type_id = ?2 ORDER BY id LIMIT 1",
                    {clientId, appType});
    const YSDKResult found = firstRow(query, kCode<"NoSuchEntity">);
    if (found == 0) {
        *instanceId = static_cast<int>(query.integer(0));
        return 0;
    }
    if (found != kCode<"NoSuchEntity">) return found;
    Statement insert(store.handle(),
                     "INSERT INTO instances(client_id, type_id, name, name_key) VALUES (?1, ?2, ?3, folded_name(?3))",
                     {clientId, appType, std::string(kDefaultInstance)});
    if (!insert.run()) return kCode<"StoreFailure">;
    *instanceId = static_cast<int>(sqlite3_last_insert_rowid(store.handle()));
    return 0;
}

// The backup set of a modify or delete request, by id, of the request's client.
YSDKResult findBackupSet(Store& store, int clientId, int id, int* instanceId, bool* isDefault) {
    Statement query(store.handle(),
                    "SELECT b.instance_id, b.is_default FROM backup_sets b JOIN instances i ON i.id = b.instance_id "
                    "WHERE b.id = ?1 AND i.client_id = ?2",
                    {id, clientId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    *instanceId = static_cast<int>(query.integer(0));
    *isDefault = query.integer(1) != 0;
    return 0;
}

Fields modifyFields(const _YModifyBackupSetParameters& request) {
    Fields fields = pairFields({{"client", request.clientId, FieldText(request.clientName)},
                                {"appType", request.appType, FieldText(request.appName)},
                                {"instance", request.instanceId, FieldText(request.instanceName)},
                                {"backupSet", request.backupSetId, FieldText(request.backupSetName)}});
    fields.push_back({"onDemand", std::to_string(request.onDemand)});
    fields.push_back({"makeDefault", std::to_string(request.makeDefault)});
    return fields;
}

// One entity of an archived-data check as the journal shows it.
std::string entityText(const KsEntities::GenericEntity& entity) {
    const uint32_t cls = KsEntities::kGenericEntityClass;
    std::string text = "type=" + std::to_string(entity.getint64(0, cls, kEntityTypeId));
    const struct {
        const char* label;
        int idField;
        uint32_t idFieldId;
        int nameField;
        uint32_t nameFieldId;
    } parts[] = {{"client", 47, 0x253646, 48, 0xb304f6},
                 {"storagePolicy", 105, 0xa32588, 106, 0x722bb8},
                 {"copy", 100, 0x40af70, 101, 0xd4dba0},
                 {"backupSet", 20, 0xd1089b, 21, 0xb3960b}};
    for (const auto& part : parts) {
        const int64_t id = entity.getint64(part.idField, cls, part.idFieldId);
        const std::string name = entity.getstring(part.nameField, cls, part.nameFieldId);
        if (id == 0 && name.empty()) continue;
        text += std::string(" ") + part.label + "=";
        text += std::to_string(id);
        text += ':';
        text += name;
    }
    const std::string agent = entity.getstring(39, cls, 0xaa704c);
    if (!agent.empty()) text += " agent=" + agent;
    return text;
}

}  // namespace

YSDKResult YSDKSetInstances(const _YSetInstanceParameters* request, _YSetInstanceInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKSetInstances", instanceFields(*request));
    if (call.code()) return call.code();
    if (!info || (request->operation != kCreate && request->operation != kModify)) return kCode<"BadRequest">;
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    const YSDKResult result = request->operation == kCreate ? createInstance(store, *request, info)
                                                            : modifyInstance(store, *request, info);
    if (result != 0) return result;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult YSDKSetBackupSets(const _YSetBackupSetParameters* request, _YSetBackupSetInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKSetBackupSets", backupSetFields(*request));
    if (call.code()) return call.code();
    if (!info || request->operation != kCreate) return kCode<"BadRequest">;
    const std::string name = FieldText(request->backupSetName);
    if (name.empty()) return kCode<"BadRequest">;
    if (YSDKResult refused = checkNewName(name, "backup_sets")) return refused;
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    int clientId = 0;
    int instanceId = 0;
    std::string policy;
    if (YSDKResult failed = findClient(store, request->clientId, FieldText(request->clientName), &clientId))
        return failed;
    if (YSDKResult failed = requireAgent(store, clientId, request->appType)) return failed;
    if (YSDKResult failed = findInstance(store, clientId, request->appType, request->instanceId,
                                         FieldText(request->instanceName), &instanceId))
        return failed;
    if (YSDKResult taken = requireNameFree(store, "backup_sets", {instanceId}, name, kCode<"EntityExists">))
        return taken;
    if (YSDKResult failed = policyName(store, request->storagePolicyId, &policy)) return failed;
    Statement insert(store.handle(),
                     "INSERT INTO backup_sets(instance_id, name, name_key, on_demand, storage_policy) "
                     "VALUES (?1, ?2, folded_name(?2), ?3, ?4)",
                     {instanceId, name, static_cast<int64_t>(request->onDemand != 0 ? 1 : 0), policy});
    if (!insert.run()) return kCode<"StoreFailure">;
    const int id = static_cast<int>(sqlite3_last_insert_rowid(store.handle()));
    if (!transaction.commit()) return kCode<"StoreFailure">;
    info->backupSetId = id;
    return 0;
}

// Makes the backup set the default of its instance (the others stop being
// it) and, with the on-demand flag, an on-demand backup set.
YSDKResult YSDKModifyBackupSets(const _YModifyBackupSetParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKModifyBackupSets", modifyFields(*request));
    if (call.code()) return call.code();
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    int clientId = 0;
    int instanceId = 0;
    bool isDefault = false;
    if (YSDKResult failed = findClient(store, request->clientId, FieldText(request->clientName), &clientId))
        return failed;
    if (YSDKResult failed = findBackupSet(store, clientId, request->backupSetId, &instanceId, &isDefault))
        return failed;
    if (request->makeDefault) {
        Statement update(store.handle(), "UPDATE backup_sets SET is_default = (id = ?1) WHERE instance_id = ?2",
                         {request->backupSetId, instanceId});
        if (!update.run()) return kCode<"StoreFailure">;
    }
    if (request->onDemand) {
        Statement update(store.handle(), "UPDATE backup_sets SET on_demand = 1 WHERE id = ?1", {request->backupSetId});
        if (!update.run()) return kCode<"StoreFailure">;
    }
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

// Deletes a backup set with its subclients; the default backup set is
// refused (0x306), and so is a backup set that a job in flight uses
// (data::refuseWhileInUse).
YSDKResult YSDKDeleteBackupSet(const _YDeleteBackupSetParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKDeleteBackupSet",
              pairFields({{"client", request->clientId, FieldText(request->clientName)},
                          {"appType", request->appType, FieldText(request->appName)},
                          {"instance", request->instanceId, FieldText(request->instanceName)},
                          {"backupSet", request->backupSetId, FieldText(request->backupSetName)}}));
    if (call.code()) return call.code();
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    int clientId = 0;
    int instanceId = 0;
    bool isDefault = false;
    if (YSDKResult failed = findClient(store, request->clientId, FieldText(request->clientName), &clientId))
        return failed;
    if (YSDKResult failed = findBackupSet(store, clientId, request->backupSetId, &instanceId, &isDefault))
        return failed;
    if (isDefault) return kSdkDefaultBackupSet;
    if (YSDKResult refused =
            data::refuseWhileInUse(store, {data::Removal::BackupSetDeletion, request->backupSetId}))
        return refused;
    // Its jobs leave their copies; its subclients, jobs, protected files and
    // archived-data mark go with it (the schema's cascades).
    Statement remove(store.handle(), "DELETE FROM backup_sets WHERE id = ?1", {request->backupSetId});
    if (!data::takeJobsOffCopies(store, data::JobOwner::BackupSet, request->backupSetId) || !remove.run())
        return kCode<"StoreFailure">;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

// The bits of the archived data of every entity of the list: 1 archiver
// jobs, 2 reference copy jobs would be pruned. An entity of a type the check
// does not know is refused.
YSDKResult YSDKArchiveDataExistanceCheck(std::vector<KsEntities::GenericEntity> entities, uint32_t* result) {
    Fields fields;
    for (size_t i = 0; i < entities.size(); ++i)
        fields.push_back({"entity" + std::to_string(i), entityText(entities[i])});
    Call call("YSDKArchiveDataExistanceCheck", fields);
    if (call.code()) return call.code();
    if (!result) return kCode<"BadRequest">;
    uint32_t bits = 0;
    for (const KsEntities::GenericEntity& entity : entities) {
        const int64_t type = entity.getint64(0, KsEntities::kGenericEntityClass, kEntityTypeId);
        const EntityKind* kind = nullptr;
        for (const EntityKind& known : kEntityKinds)
            if (known.type == type) kind = &known;
        if (!kind) return kCode<"BadRequest">;
        const int64_t id = entity.getint64(kind->idField, KsEntities::kGenericEntityClass, kind->idFieldId);
        uint32_t held = 0;
        if (YSDKResult failed = archived::bitsOf(call.store(), kind->kind, id, &held)) return failed;
        bits |= held;
    }
    *result = bits;
    return 0;
}
