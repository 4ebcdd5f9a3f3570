// The listing calls over the Hubcell's configuration (the media listings are
// in Media.cpp). Each call is its journal fields, its query with the values
// bound to it, and the mapping of a row onto an element of its answer
// (listRows, ysdk/Answer.h).
//
// A pair of a request (id and name) selects by id when the id is not 0, else
// by name without regard to case when the name is not empty, else selects
// everything at that level (pairCondition). Rows come in the order of their
// ids, which is the order in which the Hubcell was filled.

#include <charconv>
#include <string>
#include <string_view>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobHistory.h"

using namespace ysdk;

namespace {

// The levels that several requests name, as conditions on their tables.
std::string byClientAndAgent(const Pair& client) {
    return pairCondition("clients", "c.id", "c.name", 1, client) + " AND (?3 = 0 OR i.type_id = ?3)";
}

}  // namespace

YSDKResult YSDKGetClients(_YClientInfo** records, int32_t* count, std::string group, int groupFlag) {
    Call call("YSDKGetClients", {{"group", group}, {"groupFlag", std::to_string(groupFlag)}});
    if (call.code()) return call.code();
    if (!records || !count || (groupFlag != 0 && groupFlag != 1)) return kCode<"BadRequest">;
    auto fill = [](const Row& row, _YClientInfo& client) {
        client.id = row.integer(0);
        copyText(client.name, row.text(1));
        client.platformType = row.integer(2);
        copyText(client.operatingSystem, row.text(3));
        client.inactive = row.integer(4);
        client.release = row.integer(5);
        return true;
    };
    if (groupFlag == 0)
        return answerQuery(call, "SELECT id, name, platform, os, inactive, release FROM clients ORDER BY id", {},
                           records, count, fill);
    int64_t groupId = 0;
    if (YSDKResult missing =
            findNamed(call.store(), "client_groups", {}, 0, group, kCode<"NoSuchClientGroup">, &groupId))
        return missing;
    return answerQuery(call,
                       "SELECT c.id, c.name, c.platform, c.os, c.inactive, c.release FROM clients c "
                       "JOIN client_group_members g ON g.client_id = c.id WHERE g.group_id = ?1 ORDER BY c.id",
                       {groupId}, records, count, fill);
}

YSDKResult YSDKGetApplicationTypes(const _YGetApplicationTypesParameters* request, _YAppTypeInfo** records,
                                   int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair client{"client", request->clientId, FieldText(request->clientName)};
    auto fill = [](const Row& row, _YAppTypeInfo& agent) {
        agent.id = row.integer(0);
        copyText(agent.name, row.text(1));
        agent.inactive = row.integer(2);
        return true;
    };
    return listRows("YSDKGetApplicationTypes", pairFields({client}),
                    "SELECT a.type_id, a.name, a.inactive FROM agents a JOIN clients c ON c.id = a.client_id WHERE " +
                        pairCondition("clients", "c.id", "c.name", 1, client) + " ORDER BY a.id",
                    {client.id, client.name}, records, count, fill);
}

YSDKResult YSDKGetInstances(const _YGetInstancesParameters* request, _YInstanceInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair client{"client", request->clientId, FieldText(request->clientName)};
    const Pair agent{"appType", request->appType, FieldText(request->appName)};
    auto fill = [](const Row& row, _YInstanceInfo& instance) {
        instance.id = row.integer(0);
        copyText(instance.name, row.text(1));
        copyText(instance.commandLineStoragePolicy, row.text(2));
        copyText(instance.logStoragePolicy, row.text(3));
        instance.onDemand = row.integer(4) != 0 ? 1 : 0;
        copyText(instance.description, row.text(5));
        return true;
    };
    return listRows("YSDKGetInstances", pairFields({client, agent}),
                    "SELECT i.id, i.name, i.commandline_sp, i.log_sp, i.on_demand, i.description FROM instances i "
                    "JOIN clients c ON c.id = i.client_id WHERE " +
                        byClientAndAgent(client) + " ORDER BY i.id",
                    {client.id, client.name, agent.id}, records, count, fill);
}

YSDKResult YSDKGetBackupSets(const _YGetBackupSetsParameters* request, _YBackupSetInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair client{"client", request->clientId, FieldText(request->clientName)};
    const Pair agent{"appType", request->appType, FieldText(request->appName)};
    const Pair instance{"instance", request->instanceId, FieldText(request->instanceName)};
    auto fill = [](const Row& row, _YBackupSetInfo& set) {
        set.id = row.integer(0);
        copyText(set.name, row.text(1));
        set.isDefault = row.integer(2);
        set.inheritedValue = row.integer(3);
        set.onDemand = row.integer(4);
        copyText(set.description, row.text(5));
        return true;
    };
    return listRows("YSDKGetBackupSets", pairFields({client, agent, instance}),
                    "SELECT b.id, b.name, b.is_default, b.inherited, b.on_demand, b.description FROM backup_sets b "
                    "JOIN instances i ON i.id = b.instance_id JOIN clients c ON c.id = i.client_id WHERE " +
                        byClientAndAgent(client) + " AND " + pairCondition("instances", "i.id", "i.name", 4, instance) +
                        " ORDER BY b.id",
                    {client.id, client.name, agent.id, instance.id, instance.name}, records, count, fill);
}

YSDKResult YSDKGetSubclients(const _YGetSubclientsParameters* request, _YSubclientInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair client{"client", request->clientId, FieldText(request->clientName)};
    const Pair agent{"appType", request->appType, FieldText(request->appName)};
    const Pair instance{"instance", request->instanceId, FieldText(request->instanceName)};
    const Pair backupSet{"backupSet", request->backupSetId, FieldText(request->backupSetName)};
    auto fill = [](const Row& row, _YSubclientInfo& subclient, Store& store) {
        subclient.id = row.integer(0);
        copyText(subclient.name, row.text(1));
        subclient.isDefault = row.integer(2);
        copyText(subclient.storagePolicy, row.text(3));
        copyText(subclient.description, row.text(4));
        subclient.inheritedValue = row.integer(5);
        subclient.compression = row.integer(6);
        subclient.srmMark = row.integer(7);
        subclient.preservedValue = row.integer(8);
        subclient.networkAgents = row.integer(9);
        subclient.singleInstancing = row.integer64(10);
        subclient.dataReaders = row.integer(11);
        subclient.subclientPolicy = row.integer64(12);
        Statement content(store.handle(),
                          "SELECT path FROM subclient_content WHERE subclient_id = ?1 ORDER BY position",
                          {subclient.id});
        Statement databases(store.handle(),
                            "SELECT database_id, name FROM subclient_databases WHERE subclient_id = ?1 "
                            "ORDER BY position",
                            {subclient.id});
        return readTexts(content, &subclient.content) && forEachRow(databases, [&subclient](const Row& database) {
                   _YSQLDBInfo& entry = subclient.sqlDatabases.emplace_back();
                   entry.id = database.integer(0);
                   copyText(entry.name, database.text(1));
               });
    };
    return listRows("YSDKGetSubclients", pairFields({client, agent, instance, backupSet}),
                    "SELECT s.id, s.name, s.is_default, s.storage_policy, s.description, s.inherited, s.compression, "
                    "s.srm_mark, s.preserved, s.network_agents, s.single_instancing, s.data_readers, "
                    "s.subclient_policy FROM subclients s "
                    "JOIN backup_sets b ON b.id = s.backup_set_id JOIN instances i ON i.id = b.instance_id "
                    "JOIN clients c ON c.id = i.client_id WHERE " +
                        byClientAndAgent(client) + " AND " + pairCondition("instances", "i.id", "i.name", 4, instance) +
                        " AND " + pairCondition("backup_sets", "b.id", "b.name", 6, backupSet) + " ORDER BY s.id",
                    {client.id, client.name, agent.id, instance.id, instance.name, backupSet.id, backupSet.name},
                    records, count, fill);
}

YSDKResult YSDKGetStoragePolicies(_YStoragePolicyInfo** records, int32_t* count) {
    auto fill = [](const Row& row, _YStoragePolicyInfo& policy) {
        policy.id = row.integer(0);
        copyText(policy.name, row.text(1));
        policy.type = row.integer(2);
        policy.isIncremental = row.integer(3);
        policy.flags = row.integer(4);
        return true;
    };
    return listRows("YSDKGetStoragePolicies", {},
                    "SELECT id, name, type, incremental, flags FROM storage_policies ORDER BY id", {}, records, count,
                    fill);
}

YSDKResult YSDKGetStoragePolicyCopies(const _YGetStoragePolicycopiesParameters* request,
                                      _YStoragePolicyCopyInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair policy{"storagePolicy", request->storagePolicyId, FieldText(request->storagePolicyName)};
    auto fill = [](const Row& row, _YStoragePolicyCopyInfo& copy) {
        copy.id = row.integer(0);
        copyText(copy.name, row.text(1));
        copy.isPrimary = row.integer(2);
        copy.isSnap = row.integer(3);
        return true;
    };
    return listRows("YSDKGetStoragePolicyCopies", pairFields({policy}),
                    "SELECT p.id, p.name, p.is_primary, p.is_snap FROM storage_policy_copies p "
                    "JOIN storage_policies s ON s.id = p.policy_id WHERE " +
                        pairCondition("storage_policies", "s.id", "s.name", 1, policy) + " ORDER BY p.id",
                    {policy.id, policy.name}, records, count, fill);
}

YSDKResult YSDKGetClientGroups(_YClientGroupInfo** records, int32_t* count) {
    auto fill = [](const Row& row, _YClientGroupInfo& group, Store& store) {
        group.id = row.integer(0);
        copyText(group.name, row.text(1));
        Statement members(store.handle(),
                          "SELECT client_id FROM client_group_members WHERE group_id = ?1 ORDER BY client_id",
                          {group.id});
        std::vector<int> ids;
        if (!readIds(members, &ids)) return false;
        for (int id : ids) group.members.push_back(_YClientGroupAssoc{0, id});
        return true;
    };
    return listRows("YSDKGetClientGroups", {}, "SELECT id, name FROM client_groups ORDER BY id", {}, records, count,
                    fill);
}

// A policy is listed when the request names no level, or when one of its
// targets agrees with every level that the request names by id. A target's
// client group covers a named client that belongs to it, and a target's
// client belongs to a named client group when it is a member.
YSDKResult YSDKGetSchedulePolicies(const _YGetSchedulePoliciesParameters* request, _YSchedulePolicyInfo** records,
                                   int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    auto fill = [](const Row& row, _YSchedulePolicyInfo& policy) {
        policy.id = row.integer(0);
        policy.flags = row.integer(1);
        policy.disabled = row.integer(2);
        policy.appType = row.integer(3);
        copyText(policy.name, row.text(4));
        policy.text = row.text(5);
        return true;
    };
    return listRows(
        "YSDKGetSchedulePolicies",
        pairFields({{"client", request->clientId, FieldText(request->clientName)},
                    {"appType", request->appType, FieldText(request->appName)},
                    {"instance", request->instanceId, FieldText(request->instanceName)},
                    {"backupSet", request->backupSetId, FieldText(request->backupSetName)},
                    {"subclient", request->subclientId, FieldText(request->subclientName)},
                    {"clientGroup", request->clientGroupId, FieldText(request->clientGroupName)}}),
        "SELECT p.id, p.flags, p.disabled, p.type_id, p.name, p.text FROM schedule_policies p "
        "WHERE (?1 = 0 AND ?2 = 0 AND ?3 = 0 AND ?4 = 0 AND ?5 = 0 AND ?6 = 0) "
        "OR ((?2 = 0 OR p.type_id = 0 OR p.type_id = ?2) AND EXISTS (SELECT 1 FROM schedule_policy_targets t "
        "  WHERE t.policy_id = p.id "
        "  AND (?1 = 0 OR ((t.client_id IS NULL OR t.client_id = ?1) AND (t.group_id IS NULL OR EXISTS ("
        "      SELECT 1 FROM client_group_members m WHERE m.group_id = t.group_id AND m.client_id = ?1)))) "
        "  AND (?2 = 0 OR t.type_id IS NULL OR t.type_id = ?2) "
        "  AND (?3 = 0 OR t.instance_id IS NULL OR t.instance_id = ?3) "
        "  AND (?4 = 0 OR t.backup_set_id IS NULL OR t.backup_set_id = ?4) "
        "  AND (?5 = 0 OR t.subclient_id IS NULL OR t.subclient_id = ?5) "
        "  AND (?6 = 0 OR t.group_id = ?6 OR (t.group_id IS NULL AND (t.client_id IS NULL OR EXISTS ("
        "      SELECT 1 FROM client_group_members m WHERE m.group_id = ?6 AND m.client_id = t.client_id)))))) "
        "ORDER BY p.id",
        {request->clientId, request->appType, request->instanceId, request->backupSetId, request->subclientId,
         request->clientGroupId},
        records, count, fill);
}

YSDKResult YSDKGetSchedules(const _YGetSchedulesParameters* request, _YScheduleInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    auto fill = [](const Row& row, _YScheduleInfo& slot) {
        slot.slotLabel = row.text(0);
        slot.adminJobs = row.integer(1);
        slot.backupJobs = row.integer(2);
        slot.restoreJobs = row.integer(3);
        return true;
    };
    return listRows("YSDKGetSchedules",
                    {{"day", std::to_string(request->dayOfWeek)},
                     {"hour", std::to_string(request->hour)},
                     {"reserved", std::to_string(request->reserved)}},
                    "SELECT label, admin_jobs, backup_jobs, restore_jobs FROM schedule_slots "
                    "WHERE (?1 < 0 OR day = ?1) AND (?2 < 0 OR hour = ?2) ORDER BY id",
                    {request->dayOfWeek, request->hour}, records, count, fill);
}

YSDKResult YSDKGetAlerts(const _YGetAlertsParameters* request, _YAlertInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const std::string nameFilter = FieldText(request->nameFilter);
    auto fill = [](const Row& row, _YAlertInfo& alert) {
        alert.id = row.integer(0);
        copyText(alert.name, row.text(1));
        copyText(alert.category, row.text(2));
        copyText(alert.type, row.text(3));
        copyText(alert.creator, row.text(4));
        return true;
    };
    return listRows("YSDKGetAlerts", {{"nameFilter", nameFilter}},
                    "SELECT id, name, category, type, creator FROM alerts "
                    "WHERE ?1 = '' OR " +
                        sameName("alerts", "name", "?1") + " ORDER BY id",
                    {nameFilter}, records, count, fill);
}

YSDKResult YSDKGetGlobalFilters(_YGlobalFilterInfo** records, int32_t* count) {
    auto fill = [](const Row& row, _YGlobalFilterInfo& family, Store& store) {
        family.filterType = row.integer(0);
        Statement patterns(store.handle(), "SELECT pattern FROM global_filters WHERE kind = ?1 ORDER BY id",
                           {family.filterType});
        std::vector<std::string> texts;
        if (!readTexts(patterns, &texts)) return false;
        family.filters.resize(texts.size());
        for (size_t i = 0; i < texts.size(); ++i) copyText(family.filters[i].pattern, texts[i]);
        return true;
    };
    return listRows("YSDKGetGlobalFilters", {}, "SELECT kind FROM global_filters GROUP BY kind ORDER BY MIN(id)", {},
                    records, count, fill);
}

namespace {

// A time the store keeps as seconds since the epoch (a snapshot's creation)
// as the date and time of the local zone, as the job history shows its
// times; a text that is no such number as it is.
std::string shownTime(std::string_view stored) {
    int64_t seconds = 0;
    const char* end = stored.data() + stored.size();
    const auto [stop, failure] = std::from_chars(stored.data(), end, seconds);
    return failure == std::errc() && stop == end && !stored.empty() ? history::localTimeText(seconds)
                                                                    : std::string(stored);
}

}  // namespace

YSDKResult YSDKGetSnaps(const _YGetSnapsParameters* request, _YSnapInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    auto fill = [](const Row& row, _YSnapInfo& snap) {
        snap.volumeId = row.integer(0);
        snap.source = row.text(1);
        snap.creationTime = shownTime(row.text(2));
        snap.mounted = row.text(3);
        snap.mountHost = row.text(4);
        snap.mountPath = row.text(5);
        return true;
    };
    return listRows("YSDKGetSnaps",
                    {{"jobId", request->jobId},
                     {"storagePolicyCopy", request->storagePolicyCopy},
                     {"hubcellId", std::to_string(request->hubcellId)}},
                    "SELECT volume_id, source, creation_time, mounted, mount_host, mount_path FROM snapshots "
                    "WHERE job_id = ?1 AND (?2 = '' OR " +
                        sameName("storage_policy_copies", "copy", "?2") + ") AND hubcell_id = ?3 ORDER BY id",
                    {request->jobId, request->storagePolicyCopy, request->hubcellId}, records, count, fill);
}
