// The subclient calls: creating, modifying and deleting a subclient, the
// SQL Server databases of an instance, the content discovered for a backup
// set, and the discovery and content calls of the virtual-server and
// image-level agents.
//
// A create names its backup set by id; a name already taken in that backup
// set (in any case) is refused. A modify of an Exchange agent type adds the
// request's entries and takes off its removal list; any other modify replaces
// the content when the request carries some and keeps it otherwise, and so
// for the SQL Server databases, each a database of the subclient's instance
// (by id, with its row's name). Content of paths that its backups would
// index and its own restore could not ask for (a "." or ".." segment, a path
// that is not whole in its agent's family) is refused by both, with the
// restore's code (DotSegmentPath). The default subclient cannot be deleted,
// nor a subclient that a job in flight uses (data::refuseWhileInUse).

#include "ysdk/Subclients.h"

#include <strings.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "kslib/PlainText.h"
#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobData.h"
#include "ysdk/Names.h"
#include "ysdk/Paths.h"
#include "ysdk/RequestText.h"

using namespace ysdk;

namespace {

constexpr int kCreate = 1;
constexpr int kModify = 3;

bool isExchangeType(int appType) {
    static constexpr int kExchange[] = {8, 9, 14, 15, 35, 44, 45, 53, 54, 55, 56, 57, 67, 68, 82};
    return std::find(std::begin(kExchange), std::end(kExchange), appType) != std::end(kExchange);
}

// The agent types whose subclient content names no paths: the virtual
// server's (machines to discover) and the image-level agent's (volumes); the
// Exchange agents' names mailboxes and databases.
constexpr int kVirtualServerType = 106;
constexpr int kImageLevelType = 75;

// What the tools append to each entry of content whose paths hold wildcards;
// it is no part of the path.
constexpr std::string_view kWildcardMarker = "\\/\\/";

// Content that a backup would index and the subclient's own restore could not
// ask for is refused with the restore's code, naming the path: a "." or ".."
// segment, a path that is not whole in the family of the backup set's agent
// (a relative one, or one of the other family).
YSDKResult refuseContent(Store& store, int64_t backupSetId, const std::vector<std::string>& content) {
    Statement agent(store.handle(),
                    "SELECT i.type_id FROM backup_sets b JOIN instances i ON i.id = b.instance_id WHERE b.id = ?1",
                    {backupSetId});
    if (YSDKResult missing = firstRow(agent, kCode<"NoSuchEntity">)) return missing;
    const int appType = static_cast<int>(agent.integer(0));
    if (isExchangeType(appType) || appType == kVirtualServerType || appType == kImageLevelType) return 0;
    const paths::Family family = paths::familyOf(appType);
    for (const std::string& entry : content) {
        std::string_view path = entry;
        if (path.ends_with(kWildcardMarker)) path.remove_suffix(kWildcardMarker.size());
        if (const std::optional<std::string> refusal = paths::contentRefusal(family, path))
            return refuseWithText(kCode<"DotSegmentPath">, *refusal);
    }
    return 0;
}

std::string databaseNames(const std::vector<_YSQLDBInfo>& databases) {
    std::vector<std::string> names;
    for (const _YSQLDBInfo& database : databases)
        names.push_back(std::to_string(database.id) + ":" + FieldText(database.name));
    return joined(names, "|");
}

Fields setFields(const _YSetSubclientParameters& request) {
    Fields fields{{"operation", std::to_string(request.operation)}};
    const Fields pairs = pairFields({{"client", request.clientId, FieldText(request.clientName)},
                                     {"appType", request.appType, FieldText(request.appName)},
                                     {"instance", request.instanceId, FieldText(request.instanceName)},
                                     {"backupSet", request.backupSetId, FieldText(request.backupSetName)},
                                     {"subclient", request.subclientId, FieldText(request.subclientName)},
                                     {"storagePolicy", request.storagePolicyId,
                                      FieldText(request.storagePolicyName)}});
    fields.insert(fields.end(), pairs.begin(), pairs.end());
    fields.push_back({"secondStoragePolicy.id", std::to_string(request.secondStoragePolicyId)});
    fields.push_back({"content", joined(request.content, "|")});
    const std::pair<const char*, int64_t> numbers[] = {
        {"inherited", request.inheritedValue}, {"compression", request.compression},
        {"networkAgents", request.networkAgents}, {"dataStreams", request.dataStreams},
        {"logStreams", request.logStreams},     {"singleInstancing", request.singleInstancing},
        {"preserved", request.preservedValue},  {"srmMark", request.srmMark},
        {"dataReaders", request.dataReaders},
    };
    for (const auto& [name, value] : numbers) fields.push_back({name, std::to_string(value)});
    fields.push_back({"preBackup", FieldText(request.preBackupProcess)});
    fields.push_back({"postBackup", FieldText(request.postBackupProcess)});
    fields.push_back({"preScan", FieldText(request.preScanProcess)});
    fields.push_back({"postScan", FieldText(request.postScanProcess)});
    fields.push_back({"sqlDatabases", databaseNames(request.sqlDatabases)});
    fields.push_back({"description", joined(request.descriptionLines, "|")});
    fields.push_back({"removals", joined(request.removals, "|")});
    return fields;
}

bool writeContent(Store& store, int64_t id, const std::vector<std::string>& content) {
    if (!runStatement(store, "DELETE FROM subclient_content WHERE subclient_id = ?1", {id})) return false;
    int64_t position = 0;
    for (const std::string& path : content)
        if (!runStatement(store, "INSERT INTO subclient_content(subclient_id, position, path) VALUES(?1, ?2, ?3)",
                          {id, position++, path}))
            return false;
    return true;
}

// A subclient's databases are databases of its instance, each kept by its id
// with the name its row bears; one its instance lacks is refused
// (NoSuchEntity, naming its id).
YSDKResult writeDatabases(Store& store, int64_t id, const std::vector<_YSQLDBInfo>& databases) {
    if (!runStatement(store, "DELETE FROM subclient_databases WHERE subclient_id = ?1", {id}))
        return kCode<"StoreFailure">;
    int64_t position = 0;
    for (const _YSQLDBInfo& database : databases) {
        Statement insert(store.handle(),
                         "INSERT INTO subclient_databases(subclient_id, position, database_id, name) "
                         "SELECT s.id, ?2, d.id, d.name FROM subclients s JOIN backup_sets b ON b.id = s.backup_set_id "
                         "JOIN sql_databases d ON d.instance_id = b.instance_id WHERE s.id = ?1 AND d.id = ?3",
                         {id, position++, static_cast<int64_t>(database.id)});
        if (!insert.run()) return kCode<"StoreFailure">;
        if (sqlite3_changes(store.handle()) == 0)
            return refuseWithText(kCode<"NoSuchEntity">, "The subclient's instance holds no SQL Server database of "
                                                         "the id " + std::to_string(database.id) + " (" +
                                                             kslib::escapeControls(FieldText(database.name)) + ").");
    }
    return 0;
}

bool readContent(Store& store, int64_t id, std::vector<std::string>* content) {
    Statement query(store.handle(), "SELECT path FROM subclient_content WHERE subclient_id = ?1 ORDER BY position",
                    {id});
    return readTexts(query, content);
}

// An Exchange modify: the removal list's entries go (each the first of its
// text in any case), then the request's entries that are not there yet are added.
bool changeExchangeContent(Store& store, int64_t id, const _YSetSubclientParameters& request) {
    std::vector<std::string> content;
    if (!readContent(store, id, &content)) return false;
    const auto sameNoCase = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
    };
    for (const std::string& removal : request.removals) {
        auto found = std::find_if(content.begin(), content.end(),
                                  [&](const std::string& entry) { return sameNoCase(entry, removal); });
        if (found != content.end()) content.erase(found);
    }
    for (const std::string& entry : request.content)
        if (std::none_of(content.begin(), content.end(), [&](const std::string& e) { return sameNoCase(e, entry); }))
            content.push_back(entry);
    return writeContent(store, id, content);
}

// The name of the storage policy of an id; kCode<"NoSuchEntity"> when there is none.
YSDKResult storagePolicyName(Store& store, int id, std::string* name) {
    Statement query(store.handle(), "SELECT name FROM storage_policies WHERE id = ?1", {static_cast<int64_t>(id)});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    *name = query.text(0);
    return 0;
}

YSDKResult createSubclient(Store& store, const _YSetSubclientParameters& request, _YSetSubclientInfo* info) {
    Statement set(store.handle(),
                  "SELECT b.id FROM backup_sets b JOIN instances i ON i.id = b.instance_id "
                  "WHERE b.id = ?1 AND i.client_id = ?2",
                  {static_cast<int64_t>(request.backupSetId), static_cast<int64_t>(request.clientId)});
    if (YSDKResult missing = firstRow(set, kCode<"NoSuchEntity">)) return missing;
    if (YSDKResult refused = refuseContent(store, request.backupSetId, request.content)) return refused;
    const std::string name = FieldText(request.subclientName);
    if (YSDKResult refused = checkNewName(name, "subclients")) return refused;
    if (YSDKResult taken = requireNameFree(store, "subclients", {request.backupSetId}, name, kCode<"NameTaken">))
        return taken;
    std::string policy;
    if (YSDKResult missing = storagePolicyName(store, request.storagePolicyId, &policy)) return missing;
    Statement insert(
        store.handle(),
        "INSERT INTO subclients(backup_set_id, name, name_key, storage_policy, description, inherited, "
        "compression, network_agents, pre_backup, post_backup, pre_scan, post_scan, data_streams, "
        "log_streams, single_instancing, preserved, srm_mark, data_readers) "
        "VALUES(?1, ?2, folded_name(?2), ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
        "?17) RETURNING id",
        {static_cast<int64_t>(request.backupSetId), name, policy, joined(request.descriptionLines, "\n"),
         static_cast<int64_t>(request.inheritedValue), static_cast<int64_t>(request.compression),
         static_cast<int64_t>(request.networkAgents), FieldText(request.preBackupProcess),
         FieldText(request.postBackupProcess), FieldText(request.preScanProcess), FieldText(request.postScanProcess),
         static_cast<int64_t>(request.dataStreams), static_cast<int64_t>(request.logStreams), request.singleInstancing,
         static_cast<int64_t>(request.preservedValue), static_cast<int64_t>(request.srmMark),
         static_cast<int64_t>(request.dataReaders)});
    if (insert.step() != Statement::Step::Row) return kCode<"StoreFailure">;
    const int64_t id = insert.integer(0);
    if (!insert.run() || !writeContent(store, id, request.content)) return kCode<"StoreFailure">;
    if (YSDKResult refused = writeDatabases(store, id, request.sqlDatabases)) return refused;
    info->subclientId = static_cast<int>(id);
    return 0;
}

YSDKResult modifySubclient(Store& store, const _YSetSubclientParameters& request, _YSetSubclientInfo* info) {
    const int64_t id = request.subclientId;
    Statement found(store.handle(), "SELECT backup_set_id FROM subclients WHERE id = ?1", {id});
    if (YSDKResult missing = firstRow(found, kCode<"NoSuchEntity">)) return missing;
    if (YSDKResult refused = refuseContent(store, found.integer(0), request.content)) return refused;
    if (request.storagePolicyId > 0) {
        std::string policy;
        if (YSDKResult missing = storagePolicyName(store, request.storagePolicyId, &policy)) return missing;
        if (!runStatement(store, "UPDATE subclients SET storage_policy = ?2 WHERE id = ?1", {id, policy}))
            return kCode<"StoreFailure">;
    }
    if (!request.descriptionLines.empty() &&
        !runStatement(store, "UPDATE subclients SET description = ?2 WHERE id = ?1",
                      {id, joined(request.descriptionLines, "\n")}))
        return kCode<"StoreFailure">;
    if (!runStatement(
            store,
            "UPDATE subclients SET inherited = ?2, compression = ?3, network_agents = ?4, single_instancing = ?5, "
            "preserved = ?6, srm_mark = ?7, data_readers = ?8 WHERE id = ?1",
            {id, static_cast<int64_t>(request.inheritedValue), static_cast<int64_t>(request.compression),
             static_cast<int64_t>(request.networkAgents), request.singleInstancing,
             static_cast<int64_t>(request.preservedValue), static_cast<int64_t>(request.srmMark),
             static_cast<int64_t>(request.dataReaders)}))
        return kCode<"StoreFailure">;
    if (isExchangeType(request.appType)) {
        if (!changeExchangeContent(store, id, request)) return kCode<"StoreFailure">;
    } else if (!request.content.empty() && !writeContent(store, id, request.content)) {
        return kCode<"StoreFailure">;
    }
    if (!request.sqlDatabases.empty())
        if (YSDKResult refused = writeDatabases(store, id, request.sqlDatabases)) return refused;
    info->subclientId = static_cast<int>(id);
    return 0;
}

// A subclient of an id must exist for the calls that act on one.
YSDKResult subclientExists(Store& store, int64_t id) {
    Statement query(store.handle(), "SELECT id FROM subclients WHERE id = ?1", {id});
    return firstRow(query, kCode<"NoSuchEntity">);
}

}  // namespace

namespace ysdk::subclients {

YSDKResult readSubclient(Store& store, int64_t id, SubclientRecord* record) {
    Statement query(store.handle(),
                    "SELECT id, backup_set_id, name, is_default, storage_policy, description, inherited, compression, "
                    "network_agents, pre_backup, post_backup, pre_scan, post_scan, data_streams, log_streams, "
                    "single_instancing, srm_mark, data_readers, vs_content FROM subclients WHERE id = ?1",
                    {id});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    SubclientRecord read;
    read.id = query.integer(0);
    read.backupSetId = query.integer(1);
    read.name = query.text(2);
    read.isDefault = query.integer(3) != 0;
    read.storagePolicy = query.text(4);
    read.description = query.text(5);
    read.inherited = query.integer(6);
    read.compression = query.integer(7);
    read.networkAgents = query.integer(8);
    read.preBackup = query.text(9);
    read.postBackup = query.text(10);
    read.preScan = query.text(11);
    read.postScan = query.text(12);
    read.dataStreams = query.integer(13);
    read.logStreams = query.integer(14);
    read.singleInstancing = query.integer(15);
    read.srmMark = query.integer(16);
    read.dataReaders = query.integer(17);
    read.virtualServerContent = query.text(18);
    Statement databases(store.handle(),
                        "SELECT name FROM subclient_databases WHERE subclient_id = ?1 ORDER BY position", {id});
    if (!readContent(store, id, &read.content) || !readTexts(databases, &read.databases)) return kCode<"StoreFailure">;
    *record = std::move(read);
    return 0;
}

}  // namespace ysdk::subclients

YSDKResult YSDKSetSubclients(const _YSetSubclientParameters* request, _YSetSubclientInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKSetSubclients", setFields(*request));
    if (call.code()) return call.code();
    if (!info || (request->operation != kCreate && request->operation != kModify)) return kCode<"BadRequest">;
    WriteTransaction transaction(call.store());
    if (!transaction.begun()) return transaction.failure();
    const YSDKResult result = request->operation == kCreate ? createSubclient(call.store(), *request, info)
                                                            : modifySubclient(call.store(), *request, info);
    if (result != 0) return result;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult YSDKDeleteSubclient(const _YDeleteSubclientParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKDeleteSubclient",
              pairFields({{"client", request->clientId, FieldText(request->clientName)},
                          {"appType", request->appType, FieldText(request->appName)},
                          {"instance", request->instanceId, FieldText(request->instanceName)},
                          {"backupSet", request->backupSetId, FieldText(request->backupSetName)},
                          {"subclient", request->subclientId, FieldText(request->subclientName)}}));
    if (call.code()) return call.code();
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    const int64_t id = request->subclientId;
    Statement found(store.handle(), "SELECT is_default FROM subclients WHERE id = ?1", {id});
    if (YSDKResult missing = firstRow(found, kCode<"NoSuchEntity">)) return missing;
    if (found.integer(0) != 0) return kSdkDefaultSubclient;
    if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::SubclientDeletion, id})) return refused;
    // Its jobs leave their copies; its content, databases, jobs and protected
    // files go with it (the schema's cascades).
    if (!data::takeJobsOffCopies(store, data::JobOwner::Subclient, id) ||
        !runStatement(store, "DELETE FROM subclients WHERE id = ?1", {id}))
        return kCode<"StoreFailure">;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult YSDKGetSQLDataBases(const _YGetSQLDataBasesParams* request, _YSQLDBInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    auto fill = [](const Row& row, _YSQLDBInfo& database) {
        database.id = row.integer(0);
        copyText(database.name, row.text(1));
        return true;
    };
    return listRows("YSDKGetSQLDataBases",
                    {{"client.id", std::to_string(request->clientId)},
                     {"appType.id", std::to_string(request->appType)},
                     {"instance.id", std::to_string(request->instanceId)}},
                    "SELECT d.id, d.name FROM sql_databases d JOIN instances i ON i.id = d.instance_id "
                    "WHERE i.id = ?1 AND i.client_id = ?2 AND i.type_id = ?3 ORDER BY d.id",
                    {static_cast<int64_t>(request->instanceId), static_cast<int64_t>(request->clientId),
                     static_cast<int64_t>(request->appType)},
                    records, count, fill);
}

YSDKResult YSDKDiscoverContent(const _YDiscoverContentParams* request, _YDiscoverContentInfo** records,
                               int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    auto fill = [](const Row& row, _YDiscoverContentInfo& discovered) {
        copyText(discovered.name, row.text(0));
        return true;
    };
    return listRows("YSDKDiscoverContent",
                    {{"client.id", std::to_string(request->clientId)},
                     {"appType.id", std::to_string(request->appType)},
                     {"instance.id", std::to_string(request->instanceId)},
                     {"backupSet.id", std::to_string(request->backupSetId)}},
                    "SELECT name FROM discovered_content WHERE backup_set_id = ?1 ORDER BY id",
                    {static_cast<int64_t>(request->backupSetId)}, records, count, fill);
}

YSDKResult YSDKManualDiscoveryRequest(const _YManualDiscoverRequestParameters* request,
                                      _YManualDiscoverResult* result) {
    if (!request) return kCode<"BadRequest">;
    Fields fields = pairFields({{"client", request->clientId, FieldText(request->clientName)},
                                {"instance", request->instanceId, FieldText(request->instanceName)},
                                {"backupSet", request->backupSetId, FieldText(request->backupSetName)},
                                {"subclient", request->subclientId, FieldText(request->subclientName)}});
    fields.push_back({"content", joined(request->content, "|")});
    Call call("YSDKManualDiscoveryRequest", std::move(fields));
    if (call.code()) return call.code();
    if (!result) return kCode<"BadRequest">;
    Statement client(call.store().handle(), "SELECT id FROM clients WHERE id = ?1",
                     {static_cast<int64_t>(request->clientId)});
    if (YSDKResult missing = firstRow(client, kCode<"NoSuchEntity">)) return missing;
    result->first = "discovered " + std::to_string(request->content.size());
    result->second = joined(request->content, "|");
    return 0;
}

YSDKResult YSDKGetVSBackupsetProperty(const _YGetVSBackupsetPropertyParams* request, std::string* property) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKGetVSBackupsetProperty",
              {{"client.id", std::to_string(request->clientId)},
               {"appType.id", std::to_string(request->appType)},
               {"instance.id", std::to_string(request->instanceId)},
               {"backupSet.id", std::to_string(request->backupSetId)},
               {"subclient.id", std::to_string(request->subclientId)}});
    if (call.code()) return call.code();
    if (!property) return kCode<"BadRequest">;
    if (YSDKResult missing = subclientExists(call.store(), request->subclientId)) return missing;
    *property = "backupset " + std::to_string(request->backupSetId);
    return 0;
}

YSDKResult YSDKSetVSSubclientContent(const _YSetVSSubclientContentParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Fields fields = pairFields({{"subclient", request->subclientId, FieldText(request->subclientName)}});
    fields.push_back({"property", request->property});
    fields.push_back({"discoveredFirst", request->discoveredFirst});
    fields.push_back({"discoveredSecond", request->discoveredSecond});
    Call call("YSDKSetVSSubclientContent", std::move(fields));
    if (call.code()) return call.code();
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    if (YSDKResult missing = subclientExists(store, request->subclientId)) return missing;
    if (!runStatement(store, "UPDATE subclients SET vs_content = ?2 WHERE id = ?1",
                      {static_cast<int64_t>(request->subclientId),
                       request->property + ";" + request->discoveredFirst + ";" + request->discoveredSecond}))
        return kCode<"StoreFailure">;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult YSDKTqblConfigure(const _YTqblConfigureParams* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKTqblConfigure", {{"client.id", std::to_string(request->clientId)},
                                    {"appType.id", std::to_string(request->appType)},
                                    {"volumes", joined(request->volumes, "|")}});
    if (call.code()) return call.code();
    Statement client(call.store().handle(), "SELECT id FROM clients WHERE id = ?1",
                     {static_cast<int64_t>(request->clientId)});
    return firstRow(client, kCode<"NoSuchEntity">);
}
