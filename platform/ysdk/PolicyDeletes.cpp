// Deleting storage policies and their copies.
//
// A request names the policy (and the copy) by id, or by name when the id is
// 0; a name picks the record of exactly that name when there is one, else the
// last of that name in any case. Refused: a policy that is the active
// incremental storage policy of another, the primary copy, and the primary
// snap copy while the policy has another snap copy. What lay on a deleted
// copy goes with it: the jobs' data on it, their retention, its
// deduplication stores and its archived-data mark.

#include <cstdint>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"

using namespace ysdk;

namespace {

bool runAll(Store& store, std::initializer_list<const char*> statements, int64_t id) {
    for (const char* sql : statements) {
        Statement statement(store.handle(), sql, {id});
        if (!statement.run()) return false;
    }
    return true;
}

// The id of the policy a request names; kCode<"NoSuchStoragePolicy"> when none has it.
YSDKResult findPolicy(Store& store, const Pair& policy, int64_t* id, bool* incremental) {
    if (policy.id == 0 && policy.name.empty()) return kCode<"BadRequest">;
    Statement query(store.handle(),
                    "SELECT id, incremental FROM storage_policies WHERE " + pairCondition("id", "name", 1, policy) +
                        " ORDER BY name = ?2 DESC, id DESC LIMIT 1",
                    {policy.id, policy.name});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchStoragePolicy">)) return missing;
    *id = query.integer(0);
    *incremental = query.integer(1) != 0;
    return 0;
}

struct CopyRow {
    int64_t id = 0;
    bool primary = false;
    bool snap = false;
};

// The copy a request names within its policy; kCode<"NoSuchCopy"> when the policy has none of it.
YSDKResult findCopy(Store& store, int64_t policyId, const Pair& copy, CopyRow* found) {
    if (copy.id == 0 && copy.name.empty()) return kCode<"BadRequest">;
    Statement query(store.handle(),
                    "SELECT id, is_primary, is_snap FROM storage_policy_copies WHERE policy_id = ?3 AND " +
                        pairCondition("id", "name", 1, copy) + " ORDER BY name = ?2 DESC, id DESC LIMIT 1",
                    {copy.id, copy.name, policyId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchCopy">)) return missing;
    found->id = query.integer(0);
    found->primary = query.integer(1) != 0;
    found->snap = query.integer(2) != 0;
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

}  // namespace

YSDKResult YSDKDeleteStoragePolicy_XML(const _YDeleteStoragePolicyParameters* request) {
    if (!request) return kCode<"BadRequest">;
    const Pair policy{"storagePolicy", request->storagePolicyId, FieldText(request->storagePolicyName)};
    Call call("YSDKDeleteStoragePolicy_XML", pairFields({policy}));
    if (call.code()) return call.code();
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return kCode<"StoreFailure">;
    int64_t id = 0;
    bool incremental = false;
    if (YSDKResult failed = findPolicy(store, policy, &id, &incremental)) return failed;
    if (incremental) return kCode<"IncrementalPolicyInUse">;
    // The policy's own incremental policy stops being one unless another policy still uses it.
    const bool deleted = runAll(
        store,
        {"UPDATE storage_policies SET incremental = 0 WHERE id = (SELECT incremental_policy_id FROM "
         "storage_policy_settings WHERE policy_id = ?1) AND NOT EXISTS (SELECT 1 FROM storage_policy_settings s "
         "WHERE s.incremental_policy_id = storage_policies.id AND s.policy_id <> ?1)",
         "DELETE FROM job_copies WHERE copy_id IN (SELECT id FROM storage_policy_copies WHERE policy_id = ?1)",
         "DELETE FROM job_retention WHERE copy_id IN (SELECT id FROM storage_policy_copies WHERE policy_id = ?1)",
         "DELETE FROM dedup_stores WHERE copy_id IN (SELECT id FROM storage_policy_copies WHERE policy_id = ?1)",
         "DELETE FROM archived_data WHERE kind = 'spcopy' AND entity_id IN "
         "(SELECT id FROM storage_policy_copies WHERE policy_id = ?1)",
         "DELETE FROM archived_data WHERE kind = 'sp' AND entity_id = ?1",
         "DELETE FROM storage_policy_copies WHERE policy_id = ?1",
         "DELETE FROM storage_policy_settings WHERE policy_id = ?1",
         "DELETE FROM storage_policies WHERE id = ?1"},
        id);
    if (!deleted) return kCode<"StoreFailure">;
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
    if (!transaction.begun()) return kCode<"StoreFailure">;
    int64_t policyId = 0;
    bool incremental = false;
    if (YSDKResult failed = findPolicy(store, policy, &policyId, &incremental)) return failed;
    CopyRow found;
    if (YSDKResult failed = findCopy(store, policyId, copy, &found)) return failed;
    if (YSDKResult refused = refuseCopy(store, policyId, found)) return refused;
    const bool deleted = runAll(store,
                                {"DELETE FROM job_copies WHERE copy_id = ?1",
                                 "DELETE FROM job_retention WHERE copy_id = ?1",
                                 "DELETE FROM dedup_stores WHERE copy_id = ?1",
                                 "DELETE FROM archived_data WHERE kind = 'spcopy' AND entity_id = ?1",
                                 "DELETE FROM storage_policy_copies WHERE id = ?1"},
                                found.id);
    if (!deleted) return kCode<"StoreFailure">;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}
