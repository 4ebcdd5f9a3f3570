// The client administration calls: the entities a schedule policy applies to,
// the global exclusion filters of an operating-system family and the member
// list of a client group.
//
// Associating an entity with a schedule policy adds a target to the policy:
// a client group, or a client with the agent type, instance, backup set and
// subclient that the request names (0 stands for every entity of a level).
// Dissociating removes the target of exactly those levels. Only a generic
// policy takes targets this way, and a target is held once.
//
// Setting the global filters replaces every pattern of the family with the
// request's list, in its order; an empty list removes them all. A pattern too
// long for the listing's field is refused, so that what is stored is what a
// listing shows. The client group call takes the group's complete member
// list: a client listed twice is a member once, and a member id without a
// client record (a client deleted since the caller read the group) is left out.

#include <string>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/RequestText.h"

using namespace ysdk;

namespace {

constexpr int kFilterFamilies[] = {20, 21, 32};
// The operation of the client group call that sets the member list.
constexpr int kSetMembers = 3;
// The operations of the schedule policy call.
constexpr int kDissociate = 0;
constexpr int kAssociate = 1;
// The flag of a generic schedule policy.
constexpr int64_t kGenericPolicy = 0x8;

bool knownFamily(int filterType) {
    for (int family : kFilterFamilies)
        if (family == filterType) return true;
    return false;
}

// The entity of an association exists: the client group, or the client with
// each level the request names below it, its Datapod of the agent type named
// (when one is) among them, the instance of that type.
YSDKResult checkEntity(Store& store, const _YSetSchedulePolicyParameters& request) {
    if (request.clientGroupId != 0) {
        Statement group(store.handle(), "SELECT 1 FROM client_groups WHERE id = ?1", {request.clientGroupId});
        return firstRow(group, kCode<"NoSuchClientGroup">);
    }
    Statement client(store.handle(),
                     "SELECT 1 FROM clients c WHERE c.id = ?1 "
                     "AND (?5 = 0 OR EXISTS (SELECT 1 FROM agents a WHERE a.client_id = c.id AND a.type_id = ?5)) "
                     "AND (?2 = 0 OR EXISTS (SELECT 1 FROM instances i WHERE i.id = ?2 AND i.client_id = c.id "
                     "  AND (?5 = 0 OR i.type_id = ?5))) "
                     "AND (?3 = 0 OR EXISTS (SELECT 1 FROM backup_sets b JOIN instances i ON i.id = b.instance_id "
                     "  WHERE b.id = ?3 AND i.client_id = c.id AND (?2 = 0 OR i.id = ?2))) "
                     "AND (?4 = 0 OR EXISTS (SELECT 1 FROM subclients s JOIN backup_sets b ON b.id = s.backup_set_id "
                     "  JOIN instances i ON i.id = b.instance_id "
                     "  WHERE s.id = ?4 AND i.client_id = c.id AND (?3 = 0 OR b.id = ?3) AND (?2 = 0 OR i.id = ?2)))",
                     {request.clientId, request.instanceId, request.backupSetId, request.subclientId,
                      request.appType});
    return firstRow(client, kCode<"NoSuchEntity">);
}

}  // namespace

YSDKResult YSDKSetSchedulePolicy(const _YSetSchedulePolicyParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKSetSchedulePolicy", {{"schedulePolicy.id", std::to_string(request->schedulePolicyId)},
                                        {"operation", std::to_string(request->operation)},
                                        {"client.id", std::to_string(request->clientId)},
                                        {"appType", std::to_string(request->appType)},
                                        {"instance.id", std::to_string(request->instanceId)},
                                        {"backupSet.id", std::to_string(request->backupSetId)},
                                        {"subclient.id", std::to_string(request->subclientId)},
                                        {"policyText", request->policyText},
                                        {"clientGroup.id", std::to_string(request->clientGroupId)}});
    if (call.code()) return call.code();
    // The entity is a client group alone, or a client with the levels below it.
    const bool clientLevels = request->clientId != 0 || request->instanceId != 0 || request->backupSetId != 0 ||
                              request->subclientId != 0;
    const bool oneEntity = request->clientGroupId != 0 ? !clientLevels : request->clientId != 0;
    if ((request->operation != kAssociate && request->operation != kDissociate) || !oneEntity) return kCode<"BadRequest">;
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    Statement policy(store.handle(), "SELECT flags FROM schedule_policies WHERE id = ?1", {request->schedulePolicyId});
    if (YSDKResult missing = firstRow(policy, kCode<"NoSuchSchedulePolicy">)) return missing;
    if ((policy.integer(0) & kGenericPolicy) == 0) return kCode<"NotGenericPolicy">;
    if (YSDKResult missing = checkEntity(store, *request)) return missing;

    // A level of 0 is stored as NULL, which stands for every entity of that level.
    const std::initializer_list<Value> target{request->schedulePolicyId, request->clientId,    request->appType,
                                              request->instanceId,       request->backupSetId, request->subclientId,
                                              request->clientGroupId};
    Statement held(store.handle(),
                   "SELECT rowid FROM schedule_policy_targets WHERE policy_id = ?1 AND client_id IS NULLIF(?2, 0) "
                   "AND type_id IS NULLIF(?3, 0) AND instance_id IS NULLIF(?4, 0) AND backup_set_id IS NULLIF(?5, 0) "
                   "AND subclient_id IS NULLIF(?6, 0) AND group_id IS NULLIF(?7, 0) LIMIT 1",
                   target);
    const YSDKResult found = firstRow(held, kCode<"NotAssociated">);
    if (found != 0 && found != kCode<"NotAssociated">) return found;
    if (request->operation == kAssociate) {
        if (found == 0) return kCode<"AlreadyAssociated">;
        if (!runStatement(
                store,
                "INSERT INTO schedule_policy_targets(policy_id, client_id, type_id, instance_id, backup_set_id, "
                "subclient_id, group_id) VALUES (?1, NULLIF(?2, 0), NULLIF(?3, 0), NULLIF(?4, 0), NULLIF(?5, 0), "
                "NULLIF(?6, 0), NULLIF(?7, 0))",
                target))
            return kCode<"StoreFailure">;
    } else {
        if (found != 0) return found;
        if (!runStatement(store, "DELETE FROM schedule_policy_targets WHERE rowid = ?1", {held.integer(0)}))
            return kCode<"StoreFailure">;
    }
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult YSDKSetGlobalFilters(const _YSetOSFilterParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Fields fields{{"filterType", std::to_string(request->filterType)},
                  {"count", std::to_string(request->patterns.size())}};
    for (size_t i = 0; i < request->patterns.size(); ++i)
        fields.push_back({"pattern" + std::to_string(i), request->patterns[i]});
    Call call("YSDKSetGlobalFilters", std::move(fields));
    if (call.code()) return call.code();
    if (!knownFamily(request->filterType)) return kCode<"BadRequest">;
    for (const std::string& pattern : request->patterns)
        if (pattern.size() >= sizeof(_YFilterInfo::pattern)) return kCode<"PatternTooLong">;
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    const int64_t family = request->filterType;
    if (!runStatement(store, "DELETE FROM global_filters WHERE kind = ?1", {family})) return kCode<"StoreFailure">;
    for (const std::string& pattern : request->patterns)
        if (!runStatement(store, "INSERT INTO global_filters(kind, pattern) VALUES(?1, ?2)", {family, pattern}))
            return kCode<"StoreFailure">;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult YSDKClientGroupControl(const _YClientGroupControlParams* request) {
    if (!request) return kCode<"BadRequest">;
    Fields fields{{"reserved", std::to_string(request->reserved)},
                  {"operation", std::to_string(request->operation)}};
    addPair(fields, "clientGroup", request->clientGroupId, FieldText(request->clientGroupName));
    fields.push_back({"members", joined(request->members, "|", [](const auto& member) {
                          return std::to_string(member.id) + ":" + FieldText(member.name);
                      })});
    fields.push_back({"description", joined(request->descriptionLines, "|")});
    Call call("YSDKClientGroupControl", std::move(fields));
    if (call.code()) return call.code();
    if (request->operation != kSetMembers) return kCode<"BadRequest">;
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    const int64_t group = request->clientGroupId;
    Statement found(store.handle(), "SELECT id FROM client_groups WHERE id = ?1", {group});
    if (YSDKResult missing = firstRow(found, kCode<"NoSuchClientGroup">)) return missing;
    if (!runStatement(store, "DELETE FROM client_group_members WHERE group_id = ?1", {group}))
        return kCode<"StoreFailure">;
    for (const _YClientInfo& member : request->members)
        if (!runStatement(store,
                          "INSERT OR IGNORE INTO client_group_members(group_id, client_id) SELECT ?1, id FROM clients "
                          "WHERE id = ?2",
                          {group, static_cast<int64_t>(member.id)}))
            return kCode<"StoreFailure">;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}
