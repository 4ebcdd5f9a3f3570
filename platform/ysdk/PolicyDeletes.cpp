// Deleting storage policies and their copies.
//
// A request names the policy (and the copy within it) by id, or by name when
// the id is 0 (findNamed: among twins a store kept, the one spelled so; a
// name that several twins spelled otherwise share is refused as ambiguous,
// as the tools refuse it). Refused: a policy that is the active
// incremental storage policy of another, a policy that subclients, backup
// sets, instances, the DR storage policy setting or a Tapetrail policy still
// name, a copy that another copy copies from or a Tapetrail policy names, a
// policy or copy that a job in flight uses (data::refuseWhileInUse: it writes
// to one of its copies, copies the policy, or reads data they hold), the
// primary copy, and the primary snap copy while the policy has another snap
// copy. The
// refusals of a user and of a job name them. A deleted copy
// first gives up the jobs' data it holds and its media (data::releaseCopy);
// the rest goes with it (the schema's cascades): its settings, data paths,
// deduplication stores and archived-data mark.

#include <cstdint>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobData.h"
#include "ysdk/Refusals.h"

using namespace ysdk;

namespace {

struct PolicyRow {
    int64_t id = 0;
    std::string name;
    bool incremental = false;
};

// The policy a request names; kCode<"NoSuchStoragePolicy"> when none has it.
YSDKResult findPolicy(Store& store, const Pair& policy, PolicyRow* found) {
    if (policy.id == 0 && policy.name.empty()) return kCode<"BadRequest">;
    int64_t id = 0;
    if (YSDKResult missing = findNamed(store, "storage_policies", {}, policy.id, policy.name,
                                       kCode<"NoSuchStoragePolicy">, &id, AmongTwins::Refuse))
        return missing;
    Statement query(store.handle(), "SELECT name, incremental FROM storage_policies WHERE id = ?1", {id});
    if (YSDKResult failed = firstRow(query, kCode<"StoreFailure">)) return failed;
    *found = PolicyRow{id, query.text(0), query.integer(1) != 0};
    return 0;
}

// A policy that subclients, backup sets, instances or the DR storage policy
// setting name is refused, naming the first of them (the entities by their
// path: client/instance/backup set/subclient).
YSDKResult refusePolicyInUse(Store& store, const PolicyRow& policy) {
    std::string drPolicy;
    if (!data::drStoragePolicy(store, &drPolicy)) return kCode<"StoreFailure">;
    const std::string named = " = ?1";
    Statement subclients(store.handle(),
                         "SELECT 'subclient ' || c.name || '/' || i.name || '/' || b.name || '/' || s.name FROM subclients s "
                         "JOIN backup_sets b ON b.id = s.backup_set_id JOIN instances i ON i.id = b.instance_id "
                         "JOIN clients c ON c.id = i.client_id WHERE " + policyNamed("s.storage_policy") + named +
                             " ORDER BY s.id",
                         {policy.id});
    Statement backupSets(store.handle(),
                         "SELECT 'backup set ' || c.name || '/' || i.name || '/' || b.name FROM backup_sets b "
                         "JOIN instances i ON i.id = b.instance_id JOIN clients c ON c.id = i.client_id WHERE " +
                             policyNamed("b.storage_policy") + named + " ORDER BY b.id",
                         {policy.id});
    Statement instances(store.handle(),
                        "SELECT 'instance ' || c.name || '/' || i.name FROM instances i "
                        "JOIN clients c ON c.id = i.client_id WHERE " + policyNamed("i.default_sp") + named +
                            " OR " + policyNamed("i.commandline_sp") + named + " OR " + policyNamed("i.log_sp") +
                            named + " ORDER BY i.id",
                        {policy.id});
    Statement drSetting(store.handle(),
                        "SELECT 'the DR storage policy setting (ysdkadmin drpolicy)' WHERE ?2 <> '' AND " +
                            policyNamed("?2") + named,
                        {policy.id, drPolicy});
    Statement tapetrail(store.handle(),
                        "SELECT 'Tapetrail policy ' || t.name FROM tapetrail_policies t WHERE EXISTS (SELECT 1 FROM "
                        "tapetrail_copies c WHERE c.policy_id = t.id AND c.storage_policy_id = ?1) ORDER BY t.id",
                        {policy.id});
    return refuseInUse("storage policy " + policy.name, {&subclients, &backupSets, &instances, &drSetting, &tapetrail});
}

struct CopyRow {
    int64_t id = 0;
    std::string name;
    bool primary = false;
    bool snap = false;
};

// The copy a request names within its policy; kCode<"NoSuchCopy"> when the policy has none of it.
YSDKResult findCopy(Store& store, int64_t policyId, const Pair& copy, CopyRow* found) {
    if (copy.id == 0 && copy.name.empty()) return kCode<"BadRequest">;
    int64_t id = 0;
    if (YSDKResult missing =
            findNamed(store, "storage_policy_copies", {policyId}, copy.id, copy.name, kCode<"NoSuchCopy">, &id,
                      AmongTwins::Refuse))
        return missing;
    Statement query(store.handle(), "SELECT name, is_primary, is_snap FROM storage_policy_copies WHERE id = ?1",
                    {id});
    if (YSDKResult failed = firstRow(query, kCode<"StoreFailure">)) return failed;
    *found = CopyRow{id, query.text(0), query.integer(1) != 0, query.integer(2) != 0};
    return 0;
}

YSDKResult refuseCopy(Store& store, int64_t policyId, const CopyRow& copy) {
    if (!copy.primary) return 0;
    if (!copy.snap) return kCode<"PrimaryCopyRefused">;
    Statement other(store.handle(),
                    "SELECT id FROM storage_policy_copies WHERE policy_id = ?1 AND id <> ?2 AND is_primary = 0 "
                    "AND is_snap <> 0",
                    {policyId, copy.id});
    switch (other.step()) {
    case Statement::Step::Row: return kCode<"PrimarySnapCopyRefused">;
    case Statement::Step::Error: return kCode<"StoreFailure">;
    case Statement::Step::Done: return 0;
    }
    return kCode<"StoreFailure">;
}

// A copy that another copy of its policy copies from (its source copy), or
// that a Tapetrail policy names, is refused, naming them.
YSDKResult refuseCopyInUse(Store& store, const PolicyRow& policy, const CopyRow& copy) {
    Statement copiers(store.handle(),
                      "SELECT 'copy ' || c.name || ', which copies from it' FROM storage_policy_copy_settings k "
                      "JOIN storage_policy_copies c ON c.id = k.copy_id WHERE k.source_copy_id = ?1 "
                      "AND k.copy_id <> ?1 ORDER BY c.id",
                      {copy.id});
    Statement tapetrail(store.handle(),
                        "SELECT 'Tapetrail policy ' || t.name FROM tapetrail_policies t WHERE EXISTS (SELECT 1 FROM "
                        "tapetrail_copies c WHERE c.policy_id = t.id AND c.copy_id = ?1) ORDER BY t.id",
                        {copy.id});
    return refuseInUse("copy " + copy.name + " of storage policy " + policy.name, {&copiers, &tapetrail});
}

}  // namespace

YSDKResult YSDKDeleteStoragePolicy_XML(const _YDeleteStoragePolicyParameters* request) {
    if (!request) return kCode<"BadRequest">;
    const Pair policy{"storagePolicy", request->storagePolicyId, FieldText(request->storagePolicyName)};
    Call call("YSDKDeleteStoragePolicy_XML", pairFields({policy}));
    if (call.code()) return call.code();
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    PolicyRow found;
    if (YSDKResult failed = findPolicy(store, policy, &found)) return failed;
    if (found.incremental) return kCode<"IncrementalPolicyInUse">;
    if (YSDKResult refused = refusePolicyInUse(store, found)) return refused;
    if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::PolicyDeletion, found.id})) return refused;
    // The policy's own incremental policy stops being one unless another policy still uses it.
    Statement release(store.handle(),
                      "UPDATE storage_policies SET incremental = 0 WHERE id = (SELECT incremental_policy_id FROM "
                      "storage_policy_settings WHERE policy_id = ?1) AND NOT EXISTS (SELECT 1 FROM "
                      "storage_policy_settings s WHERE s.incremental_policy_id = storage_policies.id AND "
                      "s.policy_id <> ?1)",
                      {found.id});
    Statement copies(store.handle(), "SELECT id FROM storage_policy_copies WHERE policy_id = ?1 ORDER BY id",
                     {found.id});
    std::vector<int> copyIds;
    if (!readIds(copies, &copyIds)) return kCode<"StoreFailure">;
    for (int64_t copyId : copyIds)
        if (!data::releaseCopy(store, copyId)) return kCode<"StoreFailure">;
    Statement remove(store.handle(), "DELETE FROM storage_policies WHERE id = ?1", {found.id});
    if (!release.run() || !remove.run()) return kCode<"StoreFailure">;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult YSDKDeleteStoragePolicyCopy_XML(const _YDeleteStoragePolicyCopyParameters* request) {
    if (!request) return kCode<"BadRequest">;
    const Pair policy{"storagePolicy", request->storagePolicyId, FieldText(request->storagePolicyName)};
    const Pair copy{"copy", request->copyId, FieldText(request->copyName)};
    Call call("YSDKDeleteStoragePolicyCopy_XML", pairFields({policy, copy}));
    if (call.code()) return call.code();
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    PolicyRow foundPolicy;
    if (YSDKResult failed = findPolicy(store, policy, &foundPolicy)) return failed;
    CopyRow found;
    if (YSDKResult failed = findCopy(store, foundPolicy.id, copy, &found)) return failed;
    if (YSDKResult refused = refuseCopy(store, foundPolicy.id, found)) return refused;
    if (YSDKResult refused = refuseCopyInUse(store, foundPolicy, found)) return refused;
    if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::CopyDeletion, found.id})) return refused;
    Statement remove(store.handle(), "DELETE FROM storage_policy_copies WHERE id = ?1", {found.id});
    if (!data::releaseCopy(store, found.id) || !remove.run()) return kCode<"StoreFailure">;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}
