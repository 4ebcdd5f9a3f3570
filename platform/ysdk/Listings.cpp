// The listing calls over the Hubcell's configuration and its media.
//
// A pair of a request (id and name) selects by id when the id is not 0, else
// by name without regard to case when the name is not empty, else selects
// everything at that level. Rows come in the order of their ids, which is the
// order in which the Hubcell was filled.

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"

using namespace ysdk;

namespace ysdk {

bool readRows(Statement& query, int columns, std::vector<Row>* rows) {
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) {
        Row row;
        for (int column = 0; column < columns; ++column) {
            row.integers_.push_back(query.integer(column));
            row.texts_.push_back(query.text(column));
        }
        rows->push_back(std::move(row));
    }
    return step == Statement::Step::Done;
}

void addPair(Fields& fields, const std::string& what, int id, const std::string& name) {
    fields.push_back({what + ".id", std::to_string(id)});
    fields.push_back({what + ".name", name});
}

}  // namespace ysdk

namespace {

bool badArguments(const void* records, const void* count) { return !records || !count; }

// The ids that a query of one integer column answers, in order.
bool readIds(Statement& query, std::vector<int>* ids) {
    std::vector<Row> rows;
    if (!readRows(query, 1, &rows)) return false;
    for (const Row& row : rows) ids->push_back(row.integer(0));
    return true;
}

}  // namespace

YSDKResult YSDKGetClients(_YClientInfo** records, int32_t* count, std::string group, int groupFlag) {
    Call call("YSDKGetClients", {{"group", group}, {"groupFlag", std::to_string(groupFlag)}});
    if (call.code()) return call.code();
    if (badArguments(records, count) || (groupFlag != 0 && groupFlag != 1)) return kBadRequest;
    auto fill = [](const Row& row, _YClientInfo& client) {
        client.id = row.integer(0);
        copyText(client.name, row.text(1));
        client.platformType = row.integer(2);
        copyText(client.operatingSystem, row.text(3));
        client.inactive = row.integer(4);
        client.release = row.integer(5);
        return true;
    };
    if (groupFlag == 0) {
        Statement query(call.store().handle(),
                        "SELECT id, name, platform, os, inactive, release FROM clients ORDER BY id");
        return answerRows(call, query, 6, records, count, fill);
    }
    Statement findGroup(call.store().handle(),
                        "SELECT id FROM client_groups WHERE name = ?1 COLLATE NOCASE ORDER BY id LIMIT 1");
    findGroup.bind(1, group);
    Statement::Step found = findGroup.step();
    if (found == Statement::Step::Error) return kStoreFailure;
    if (found == Statement::Step::Done) return kNoSuchClientGroup;
    Statement query(call.store().handle(),
                    "SELECT c.id, c.name, c.platform, c.os, c.inactive, c.release FROM clients c "
                    "JOIN client_group_members g ON g.client_id = c.id WHERE g.group_id = ?1 ORDER BY c.id");
    query.bind(1, findGroup.integer(0));
    return answerRows(call, query, 6, records, count, fill);
}

YSDKResult YSDKGetApplicationTypes(const _YGetApplicationTypesParameters* request, _YAppTypeInfo** records,
                                   int32_t* count) {
    if (!request) return kBadRequest;
    Fields fields;
    addPair(fields, "client", request->clientId, fieldText(request->clientName));
    Call call("YSDKGetApplicationTypes", fields);
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT a.type_id, a.name, a.inactive FROM agents a JOIN clients c ON c.id = a.client_id "
                    "WHERE (CASE WHEN ?1 <> 0 THEN c.id = ?1 WHEN ?2 <> '' THEN c.name = ?2 COLLATE NOCASE "
                    "ELSE 1 END) ORDER BY a.id");
    query.bind(1, request->clientId).bind(2, fieldText(request->clientName));
    return answerRows(call, query, 3, records, count, [](const Row& row, _YAppTypeInfo& agent) {
        agent.id = row.integer(0);
        copyText(agent.name, row.text(1));
        agent.inactive = row.integer(2);
        return true;
    });
}

YSDKResult YSDKGetInstances(const _YGetInstancesParameters* request, _YInstanceInfo** records, int32_t* count) {
    if (!request) return kBadRequest;
    Fields fields;
    addPair(fields, "client", request->clientId, fieldText(request->clientName));
    addPair(fields, "appType", request->appType, fieldText(request->appName));
    Call call("YSDKGetInstances", fields);
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT i.id, i.name, i.commandline_sp, i.log_sp, i.on_demand, i.description FROM instances i "
                    "JOIN clients c ON c.id = i.client_id "
                    "WHERE (CASE WHEN ?1 <> 0 THEN c.id = ?1 WHEN ?2 <> '' THEN c.name = ?2 COLLATE NOCASE "
                    "ELSE 1 END) AND (?3 = 0 OR i.type_id = ?3) ORDER BY i.id");
    query.bind(1, request->clientId).bind(2, fieldText(request->clientName)).bind(3, request->appType);
    return answerRows(call, query, 6, records, count, [](const Row& row, _YInstanceInfo& instance) {
        instance.id = row.integer(0);
        copyText(instance.name, row.text(1));
        copyText(instance.commandLineStoragePolicy, row.text(2));
        copyText(instance.logStoragePolicy, row.text(3));
        instance.onDemand = row.integer(4) != 0 ? 1 : 0;
        copyText(instance.description, row.text(5));
        return true;
    });
}

YSDKResult YSDKGetBackupSets(const _YGetBackupSetsParameters* request, _YBackupSetInfo** records, int32_t* count) {
    if (!request) return kBadRequest;
    Fields fields;
    addPair(fields, "client", request->clientId, fieldText(request->clientName));
    addPair(fields, "appType", request->appType, fieldText(request->appName));
    addPair(fields, "instance", request->instanceId, fieldText(request->instanceName));
    Call call("YSDKGetBackupSets", fields);
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT b.id, b.name, b.is_default, b.inherited, b.on_demand, b.description FROM backup_sets b "
                    "JOIN instances i ON i.id = b.instance_id JOIN clients c ON c.id = i.client_id "
                    "WHERE (CASE WHEN ?1 <> 0 THEN c.id = ?1 WHEN ?2 <> '' THEN c.name = ?2 COLLATE NOCASE "
                    "ELSE 1 END) AND (?3 = 0 OR i.type_id = ?3) "
                    "AND (CASE WHEN ?4 <> 0 THEN i.id = ?4 WHEN ?5 <> '' THEN i.name = ?5 COLLATE NOCASE "
                    "ELSE 1 END) ORDER BY b.id");
    query.bind(1, request->clientId)
        .bind(2, fieldText(request->clientName))
        .bind(3, request->appType)
        .bind(4, request->instanceId)
        .bind(5, fieldText(request->instanceName));
    return answerRows(call, query, 6, records, count, [](const Row& row, _YBackupSetInfo& set) {
        set.id = row.integer(0);
        copyText(set.name, row.text(1));
        set.isDefault = row.integer(2);
        set.inheritedValue = row.integer(3);
        set.onDemand = row.integer(4);
        copyText(set.description, row.text(5));
        return true;
    });
}

YSDKResult YSDKGetSubclients(const _YGetSubclientsParameters* request, _YSubclientInfo** records, int32_t* count) {
    if (!request) return kBadRequest;
    Fields fields;
    addPair(fields, "client", request->clientId, fieldText(request->clientName));
    addPair(fields, "appType", request->appType, fieldText(request->appName));
    addPair(fields, "instance", request->instanceId, fieldText(request->instanceName));
    addPair(fields, "backupSet", request->backupSetId, fieldText(request->backupSetName));
    Call call("YSDKGetSubclients", fields);
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    sqlite3* db = call.store().handle();
    Statement query(db,
                    "SELECT s.id, s.name, s.is_default, s.storage_policy, s.description FROM subclients s "
                    "JOIN backup_sets b ON b.id = s.backup_set_id JOIN instances i ON i.id = b.instance_id "
                    "JOIN clients c ON c.id = i.client_id "
                    "WHERE (CASE WHEN ?1 <> 0 THEN c.id = ?1 WHEN ?2 <> '' THEN c.name = ?2 COLLATE NOCASE "
                    "ELSE 1 END) AND (?3 = 0 OR i.type_id = ?3) "
                    "AND (CASE WHEN ?4 <> 0 THEN i.id = ?4 WHEN ?5 <> '' THEN i.name = ?5 COLLATE NOCASE "
                    "ELSE 1 END) "
                    "AND (CASE WHEN ?6 <> 0 THEN b.id = ?6 WHEN ?7 <> '' THEN b.name = ?7 COLLATE NOCASE "
                    "ELSE 1 END) ORDER BY s.id");
    query.bind(1, request->clientId)
        .bind(2, fieldText(request->clientName))
        .bind(3, request->appType)
        .bind(4, request->instanceId)
        .bind(5, fieldText(request->instanceName))
        .bind(6, request->backupSetId)
        .bind(7, fieldText(request->backupSetName));
    return answerRows(call, query, 5, records, count, [db](const Row& row, _YSubclientInfo& subclient) {
        subclient.id = row.integer(0);
        copyText(subclient.name, row.text(1));
        subclient.isDefault = row.integer(2);
        copyText(subclient.storagePolicy, row.text(3));
        copyText(subclient.description, row.text(4));
        Statement content(db, "SELECT path FROM subclient_content WHERE subclient_id = ?1 ORDER BY position");
        content.bind(1, subclient.id);
        std::vector<Row> paths;
        if (!readRows(content, 1, &paths)) return false;
        for (const Row& path : paths) subclient.content.push_back(path.text(0));
        return true;
    });
}

YSDKResult YSDKGetStoragePolicies(_YStoragePolicyInfo** records, int32_t* count) {
    Call call("YSDKGetStoragePolicies", {});
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT id, name, type, incremental, flags FROM storage_policies ORDER BY id");
    return answerRows(call, query, 5, records, count, [](const Row& row, _YStoragePolicyInfo& policy) {
        policy.id = row.integer(0);
        copyText(policy.name, row.text(1));
        policy.type = row.integer(2);
        policy.isIncremental = row.integer(3);
        policy.flags = row.integer(4);
        return true;
    });
}

YSDKResult YSDKGetStoragePolicyCopies(const _YGetStoragePolicycopiesParameters* request,
                                      _YStoragePolicyCopyInfo** records, int32_t* count) {
    if (!request) return kBadRequest;
    Fields fields;
    addPair(fields, "storagePolicy", request->storagePolicyId, fieldText(request->storagePolicyName));
    Call call("YSDKGetStoragePolicyCopies", fields);
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT p.id, p.name, p.is_primary, p.is_snap FROM storage_policy_copies p "
                    "JOIN storage_policies s ON s.id = p.policy_id "
                    "WHERE (CASE WHEN ?1 <> 0 THEN s.id = ?1 WHEN ?2 <> '' THEN s.name = ?2 COLLATE NOCASE "
                    "ELSE 1 END) ORDER BY p.id");
    query.bind(1, request->storagePolicyId).bind(2, fieldText(request->storagePolicyName));
    return answerRows(call, query, 4, records, count, [](const Row& row, _YStoragePolicyCopyInfo& copy) {
        copy.id = row.integer(0);
        copyText(copy.name, row.text(1));
        copy.isPrimary = row.integer(2);
        copy.isSnap = row.integer(3);
        return true;
    });
}

YSDKResult YSDKGetClientGroups(_YClientGroupInfo** records, int32_t* count) {
    Call call("YSDKGetClientGroups", {});
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    sqlite3* db = call.store().handle();
    Statement query(db, "SELECT id, name FROM client_groups ORDER BY id");
    return answerRows(call, query, 2, records, count, [db](const Row& row, _YClientGroupInfo& group) {
        group.id = row.integer(0);
        copyText(group.name, row.text(1));
        Statement members(db, "SELECT client_id FROM client_group_members WHERE group_id = ?1 ORDER BY client_id");
        members.bind(1, group.id);
        std::vector<int> ids;
        if (!readIds(members, &ids)) return false;
        for (int id : ids) group.members.push_back(_YClientGroupAssoc{0, id});
        return true;
    });
}

// A policy is listed when the request names no level, or when one of its
// targets agrees with every level that the request names by id. A target's
// client group covers a named client that belongs to it, and a target's
// client belongs to a named client group when it is a member.
YSDKResult YSDKGetSchedulePolicies(const _YGetSchedulePoliciesParameters* request, _YSchedulePolicyInfo** records,
                                   int32_t* count) {
    if (!request) return kBadRequest;
    Fields fields;
    addPair(fields, "client", request->clientId, fieldText(request->clientName));
    addPair(fields, "appType", request->appType, fieldText(request->appName));
    addPair(fields, "instance", request->instanceId, fieldText(request->instanceName));
    addPair(fields, "backupSet", request->backupSetId, fieldText(request->backupSetName));
    addPair(fields, "subclient", request->subclientId, fieldText(request->subclientName));
    addPair(fields, "clientGroup", request->clientGroupId, fieldText(request->clientGroupName));
    Call call("YSDKGetSchedulePolicies", fields);
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(
        call.store().handle(),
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
        "ORDER BY p.id");
    query.bind(1, request->clientId)
        .bind(2, request->appType)
        .bind(3, request->instanceId)
        .bind(4, request->backupSetId)
        .bind(5, request->subclientId)
        .bind(6, request->clientGroupId);
    return answerRows(call, query, 6, records, count, [](const Row& row, _YSchedulePolicyInfo& policy) {
        policy.id = row.integer(0);
        policy.flags = row.integer(1);
        policy.disabled = row.integer(2);
        policy.appType = row.integer(3);
        copyText(policy.name, row.text(4));
        policy.text = row.text(5);
        return true;
    });
}

YSDKResult YSDKGetSchedules(const _YGetSchedulesParameters* request, _YScheduleInfo** records, int32_t* count) {
    if (!request) return kBadRequest;
    Call call("YSDKGetSchedules", {{"day", std::to_string(request->dayOfWeek)},
                                   {"hour", std::to_string(request->hour)},
                                   {"reserved", std::to_string(request->reserved)}});
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT label, admin_jobs, backup_jobs, restore_jobs FROM schedule_slots "
                    "WHERE (?1 < 0 OR day = ?1) AND (?2 < 0 OR hour = ?2) ORDER BY id");
    query.bind(1, request->dayOfWeek).bind(2, request->hour);
    return answerRows(call, query, 4, records, count, [](const Row& row, _YScheduleInfo& slot) {
        slot.slotLabel = row.text(0);
        slot.adminJobs = row.integer(1);
        slot.backupJobs = row.integer(2);
        slot.restoreJobs = row.integer(3);
        return true;
    });
}

YSDKResult YSDKGetAlerts(const _YGetAlertsParameters* request, _YAlertInfo** records, int32_t* count) {
    if (!request) return kBadRequest;
    Call call("YSDKGetAlerts", {{"nameFilter", fieldText(request->nameFilter)}});
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT id, name, category, type, creator FROM alerts "
                    "WHERE ?1 = '' OR name = ?1 COLLATE NOCASE ORDER BY id");
    query.bind(1, fieldText(request->nameFilter));
    return answerRows(call, query, 5, records, count, [](const Row& row, _YAlertInfo& alert) {
        alert.id = row.integer(0);
        copyText(alert.name, row.text(1));
        copyText(alert.category, row.text(2));
        copyText(alert.type, row.text(3));
        copyText(alert.creator, row.text(4));
        return true;
    });
}

YSDKResult YSDKGetGlobalFilters(_YGlobalFilterInfo** records, int32_t* count) {
    Call call("YSDKGetGlobalFilters", {});
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    sqlite3* db = call.store().handle();
    Statement query(db, "SELECT kind FROM global_filters GROUP BY kind ORDER BY MIN(id)");
    return answerRows(call, query, 1, records, count, [db](const Row& row, _YGlobalFilterInfo& family) {
        family.filterType = row.integer(0);
        Statement patterns(db, "SELECT pattern FROM global_filters WHERE kind = ?1 ORDER BY id");
        patterns.bind(1, family.filterType);
        std::vector<Row> rows;
        if (!readRows(patterns, 1, &rows)) return false;
        family.filters.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) copyText(family.filters[i].pattern, rows[i].text(0));
        return true;
    });
}

YSDKResult YSDKGetSnaps(const _YGetSnapsParameters* request, _YSnapInfo** records, int32_t* count) {
    if (!request) return kBadRequest;
    Call call("YSDKGetSnaps", {{"jobId", request->jobId},
                               {"storagePolicyCopy", request->storagePolicyCopy},
                               {"hubcellId", std::to_string(request->hubcellId)}});
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT volume_id, source, creation_time, mounted, mount_host, mount_path FROM snapshots "
                    "WHERE job_id = ?1 AND (?2 = '' OR copy = ?2 COLLATE NOCASE) AND hubcell_id = ?3 ORDER BY id");
    query.bind(1, request->jobId).bind(2, request->storagePolicyCopy).bind(3, request->hubcellId);
    return answerRows(call, query, 6, records, count, [](const Row& row, _YSnapInfo& snap) {
        snap.volumeId = row.integer(0);
        snap.source = row.text(1);
        snap.creationTime = row.text(2);
        snap.mounted = row.text(3);
        snap.mountHost = row.text(4);
        snap.mountPath = row.text(5);
        return true;
    });
}

YSDKResult YSDKGetMediaAgents(_YMediaAgentInfo** records, int32_t* count) {
    Call call("YSDKGetMediaAgents", {});
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(), "SELECT id, name FROM media_agents ORDER BY id");
    return answerRows(call, query, 2, records, count, [](const Row& row, _YMediaAgentInfo& agent) {
        agent.id = row.integer(0);
        copyText(agent.name, row.text(1));
        return true;
    });
}

YSDKResult YSDKGetMediaLibraries(const _YGetMediaLibrariesParameters* request, _YMediaLibraryInfo** records,
                                 int32_t* count) {
    if (!request) return kBadRequest;
    Fields fields;
    addPair(fields, "mediaAgent", request->mediaAgentId, fieldText(request->mediaAgentName));
    Call call("YSDKGetMediaLibraries", fields);
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    sqlite3* db = call.store().handle();
    Statement query(db,
                    "SELECT l.id, l.name, l.type, l.verify_restriction, l.enabled FROM libraries l "
                    "LEFT JOIN media_agents m ON m.id = l.media_agent_id "
                    "WHERE (CASE WHEN ?1 <> 0 THEN l.media_agent_id = ?1 WHEN ?2 <> '' THEN m.name = ?2 "
                    "COLLATE NOCASE ELSE 1 END) ORDER BY l.id");
    query.bind(1, request->mediaAgentId).bind(2, fieldText(request->mediaAgentName));
    return answerRows(call, query, 5, records, count, [db](const Row& row, _YMediaLibraryInfo& library) {
        library.id = row.integer(0);
        copyText(library.name, row.text(1));
        library.libraryType = row.integer(2);
        library.verifyRestriction = row.integer(3);
        library.enabled = row.integer(4);
        Statement drives(db,
                         "SELECT d.id FROM drives d JOIN master_drive_pools p ON p.id = d.master_pool_id "
                         "WHERE p.library_id = ?1 ORDER BY d.id");
        drives.bind(1, library.id);
        return readIds(drives, &library.driveIds);
    });
}

YSDKResult YSDKGetMasterDrivePools(const _YGetMasterDrivePoolsParameters* request, _YMasterDrivePoolInfo** records,
                                   int32_t* count) {
    if (!request) return kBadRequest;
    Fields fields;
    addPair(fields, "mediaAgent", request->mediaAgentId, fieldText(request->mediaAgentName));
    addPair(fields, "library", request->libraryId, fieldText(request->libraryName));
    Call call("YSDKGetMasterDrivePools", fields);
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT p.id, p.name FROM master_drive_pools p JOIN libraries l ON l.id = p.library_id "
                    "LEFT JOIN media_agents m ON m.id = l.media_agent_id "
                    "WHERE (CASE WHEN ?1 <> 0 THEN l.media_agent_id = ?1 WHEN ?2 <> '' THEN m.name = ?2 "
                    "COLLATE NOCASE ELSE 1 END) "
                    "AND (CASE WHEN ?3 <> 0 THEN l.id = ?3 WHEN ?4 <> '' THEN l.name = ?4 COLLATE NOCASE "
                    "ELSE 1 END) ORDER BY p.id");
    query.bind(1, request->mediaAgentId)
        .bind(2, fieldText(request->mediaAgentName))
        .bind(3, request->libraryId)
        .bind(4, fieldText(request->libraryName));
    return answerRows(call, query, 2, records, count, [](const Row& row, _YMasterDrivePoolInfo& pool) {
        pool.id = row.integer(0);
        copyText(pool.name, row.text(1));
        return true;
    });
}

YSDKResult YSDKGetScratchPools(const _YGetScratchPoolsParameters* request, _YScratchPoolInfo** records,
                               int32_t* count) {
    if (!request) return kBadRequest;
    Fields fields;
    addPair(fields, "mediaAgent", request->mediaAgentId, fieldText(request->mediaAgentName));
    addPair(fields, "library", request->libraryId, fieldText(request->libraryName));
    Call call("YSDKGetScratchPools", fields);
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT p.id, p.name FROM scratch_pools p JOIN libraries l ON l.id = p.library_id "
                    "LEFT JOIN media_agents m ON m.id = l.media_agent_id "
                    "WHERE (CASE WHEN ?1 <> 0 THEN l.media_agent_id = ?1 WHEN ?2 <> '' THEN m.name = ?2 "
                    "COLLATE NOCASE ELSE 1 END) "
                    "AND (CASE WHEN ?3 <> 0 THEN l.id = ?3 WHEN ?4 <> '' THEN l.name = ?4 COLLATE NOCASE "
                    "ELSE 1 END) ORDER BY p.id");
    query.bind(1, request->mediaAgentId)
        .bind(2, fieldText(request->mediaAgentName))
        .bind(3, request->libraryId)
        .bind(4, fieldText(request->libraryName));
    return answerRows(call, query, 2, records, count, [](const Row& row, _YScratchPoolInfo& pool) {
        pool.id = row.integer(0);
        copyText(pool.name, row.text(1));
        return true;
    });
}

YSDKResult YSDKGetDrives(const _YGetDrivesParameters* request, _YDriveInfo** records, int32_t* count) {
    if (!request) return kBadRequest;
    Fields fields;
    addPair(fields, "mediaAgent", request->mediaAgentId, fieldText(request->mediaAgentName));
    addPair(fields, "library", request->libraryId, fieldText(request->libraryName));
    fields.push_back({"masterDrivePool.id", std::to_string(request->masterDrivePoolId)});
    Call call("YSDKGetDrives", fields);
    if (call.code()) return call.code();
    if (badArguments(records, count)) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT d.id, d.name, d.value FROM drives d JOIN master_drive_pools p ON p.id = d.master_pool_id "
                    "JOIN libraries l ON l.id = p.library_id LEFT JOIN media_agents m ON m.id = l.media_agent_id "
                    "WHERE (CASE WHEN ?1 <> 0 THEN l.media_agent_id = ?1 WHEN ?2 <> '' THEN m.name = ?2 "
                    "COLLATE NOCASE ELSE 1 END) "
                    "AND (CASE WHEN ?3 <> 0 THEN l.id = ?3 WHEN ?4 <> '' THEN l.name = ?4 COLLATE NOCASE "
                    "ELSE 1 END) AND (?5 = 0 OR p.id = ?5) ORDER BY d.id");
    query.bind(1, request->mediaAgentId)
        .bind(2, fieldText(request->mediaAgentName))
        .bind(3, request->libraryId)
        .bind(4, fieldText(request->libraryName))
        .bind(5, request->masterDrivePoolId);
    return answerRows(call, query, 3, records, count, [](const Row& row, _YDriveInfo& drive) {
        drive.id = row.integer(0);
        copyText(drive.name, row.text(1));
        drive.driveValue = row.integer(2);
        return true;
    });
}

// The media of one library (selector 2) are what the barcode checks ask for.
YSDKResult YSDKGetMedia(const _YGetMediaParameters* request, _YMediaInfo** records, int32_t* count) {
    if (!request) return kBadRequest;
    Fields fields{{"selector", std::to_string(request->selector)}};
    addPair(fields, "library", request->libraryId, fieldText(request->libraryName));
    Call call("YSDKGetMedia", fields);
    if (call.code()) return call.code();
    if (badArguments(records, count) || request->selector != 2) return kBadRequest;
    Statement query(call.store().handle(),
                    "SELECT m.id, m.barcode, m.storage_policy, m.copy, m.location, l.name, m.status, m.media_value, "
                    "m.check_value, m.description, m.retain_until, m.library_id, m.last_export_time, "
                    "m.creation_time, COALESCE(s.name, ''), m.media_type, m.total_data_gb, m.last_backup_time, "
                    "m.last_restore_time FROM media m JOIN libraries l ON l.id = m.library_id "
                    "LEFT JOIN scratch_pools s ON s.id = m.scratch_pool_id "
                    "WHERE (CASE WHEN ?1 <> 0 THEN l.id = ?1 WHEN ?2 <> '' THEN l.name = ?2 COLLATE NOCASE "
                    "ELSE 1 END) ORDER BY m.id");
    query.bind(1, request->libraryId).bind(2, fieldText(request->libraryName));
    return answerRows(call, query, 19, records, count, [](const Row& row, _YMediaInfo& medium) {
        medium.id = row.integer(0);
        copyText(medium.barcode, row.text(1));
        copyText(medium.storagePolicy, row.text(2));
        copyText(medium.copy, row.text(3));
        copyText(medium.location, row.text(4));
        copyText(medium.library, row.text(5));
        copyText(medium.status, row.text(6));
        medium.mediaValue = row.integer(7);
        medium.barcodeCheckValue = row.integer(8);
        copyText(medium.description, row.text(9));
        copyText(medium.retainUntilDate, row.text(10));
        medium.libraryId = row.integer(11);
        copyText(medium.lastExportTime, row.text(12));
        copyText(medium.creationTime, row.text(13));
        copyText(medium.scratchPool, row.text(14));
        copyText(medium.mediaType, row.text(15));
        copyText(medium.totalDataGB, row.text(16));
        copyText(medium.lastBackupTime, row.text(17));
        copyText(medium.lastRestoreTime, row.text(18));
        return true;
    });
}
