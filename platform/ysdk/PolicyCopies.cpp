// The storage policy copy calls: creating a copy of a storage policy with its
// data path and settings, and adding a data path to a copy.
//
// A copy name already taken in the policy, in any case, is refused. The data
// paths must exist (the silo path too when the silo option is on). A source
// copy is a copy of the same policy and of the new copy's kind: a snap copy
// copies from a snap copy, any other copy from a copy that is not one. A
// further snap copy of a policy that has one needs its source copy,
// provisioning policy and resource pool. A copy writes to each data path once.

#include <cstdint>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/DataPaths.h"
#include "ysdk/Names.h"

using namespace ysdk;

namespace {

constexpr int kCreateCopy = 1;
constexpr int kAddDataPath = 168;
// The ciphers and key lengths a copy can be encrypted with.
constexpr int kCiphers[] = {2, 3, 4, 5, 6, 8};
constexpr int kKeyLengths[] = {128, 192, 256};

template <size_t N>
bool oneOf(const int (&values)[N], int value) {
    for (int allowed : values)
        if (allowed == value) return true;
    return false;
}

Fields copyFields(const _YSetStoragePolicyCopyParameters& request) {
    Fields fields{{"copy.name", FieldText(request.copyName)},
                  {"copy.id", std::to_string(request.copyId)},
                  {"operation", std::to_string(request.operation)}};
    const Fields path = pairFields(
        {{"storagePolicy", request.storagePolicyId, FieldText(request.storagePolicyName)},
         {"mediaAgent", request.mediaAgentId, FieldText(request.mediaAgentName)},
         {"library", request.libraryId, FieldText(request.libraryName)},
         {"drivePool", request.drivePoolId, FieldText(request.drivePoolName)},
         {"scratchPool", request.scratchPoolId, FieldText(request.scratchPoolName)}});
    fields.insert(fields.end(), path.begin(), path.end());
    fields.insert(fields.end(), {{"reserved1", std::to_string(request.reserved1)},
                                 {"reserved2", std::to_string(request.reserved2)},
                                 {"reserved3", std::to_string(request.reserved3)},
                                 {"snapCopy", std::to_string(request.snapCopy)},
                                 {"mirrorCopy", std::to_string(request.mirrorCopy)}});
    addPair(fields, "sourceCopy", request.sourceCopyId, FieldText(request.sourceCopyName));
    fields.insert(fields.end(), {{"deduplicationPath", FieldText(request.deduplicationPath)},
                                 {"encryptData", std::to_string(request.encryptData)},
                                 {"cipher", std::to_string(request.cipher)},
                                 {"keyLength", std::to_string(request.keyLength)},
                                 {"mediaAccess", std::to_string(request.mediaAccess)},
                                 {"reencryptOnCopy", std::to_string(request.reencryptOnCopy)},
                                 {"siloBackup", std::to_string(request.siloBackup)}});
    const Fields silo = pairFields(
        {{"siloLibrary", request.siloLibraryId, FieldText(request.siloLibraryName)},
         {"siloMediaAgent", request.siloMediaAgentId, FieldText(request.siloMediaAgentName)},
         {"siloDrivePool", request.siloDrivePoolId, FieldText(request.siloDrivePoolName)},
         {"siloScratchPool", request.siloScratchPoolId, FieldText(request.siloScratchPoolName)}});
    fields.insert(fields.end(), silo.begin(), silo.end());
    fields.insert(fields.end(), {{"provisioningPolicy", FieldText(request.provisioningPolicy)},
                                 {"resourcePool", FieldText(request.resourcePool)}});
    return fields;
}

DataPathIds primaryPath(const _YSetStoragePolicyCopyParameters& request) {
    return {request.mediaAgentId, request.libraryId, request.drivePoolId, request.scratchPoolId};
}

// Answers `refusal` when the query has a row, 0 when it has none.
YSDKResult refuseRow(Store& store, const char* sql, std::initializer_list<Value> values, YSDKResult refusal) {
    Statement query(store.handle(), sql, values);
    switch (query.step()) {
    case Statement::Step::Row: return refusal;
    case Statement::Step::Done: return 0;
    case Statement::Step::Error: break;
    }
    return kCode<"StoreFailure">;
}

// The source copy of a new copy, when it names one: a copy of the policy of the new copy's kind.
YSDKResult checkSource(Store& store, const _YSetStoragePolicyCopyParameters& request, int64_t policy) {
    if (request.sourceCopyId == 0) return 0;
    Statement source(store.handle(), "SELECT is_snap FROM storage_policy_copies WHERE id = ?1 AND policy_id = ?2",
                     {static_cast<int64_t>(request.sourceCopyId), policy});
    if (YSDKResult missing = firstRow(source, kCode<"NoSuchCopy">)) return missing;
    return (source.integer(0) != 0) == (request.snapCopy != 0) ? 0 : kCode<"SourceCopyRefused">;
}

YSDKResult checkNewCopy(Store& store, const _YSetStoragePolicyCopyParameters& request, const std::string& name) {
    if (name.empty() || (request.mirrorCopy != 0 && request.snapCopy == 0)) return kCode<"BadRequest">;
    if (YSDKResult refused = checkNewName(name, "storage_policy_copies")) return refused;
    if (request.encryptData != 0 && (!oneOf(kCiphers, request.cipher) || !oneOf(kKeyLengths, request.keyLength)))
        return kCode<"BadRequest">;
    const int64_t policy = request.storagePolicyId;
    Statement found(store.handle(), "SELECT id FROM storage_policies WHERE id = ?1", {policy});
    if (YSDKResult missing = firstRow(found, kCode<"NoSuchStoragePolicy">)) return missing;
    if (YSDKResult taken = requireNameFree(store, "storage_policy_copies", {policy}, name, kCode<"CopyExists">))
        return taken;
    if (request.snapCopy != 0 &&
        (request.sourceCopyId == 0 || FieldText(request.provisioningPolicy).empty() ||
         FieldText(request.resourcePool).empty())) {
        if (YSDKResult incomplete = refuseRow(
                store, "SELECT id FROM storage_policy_copies WHERE policy_id = ?1 AND is_snap != 0", {policy},
                kCode<"SnapCopyIncomplete">))
            return incomplete;
    }
    if (YSDKResult source = checkSource(store, request, policy)) return source;
    if (YSDKResult missing = checkDataPath(store, primaryPath(request))) return missing;
    if (request.siloBackup == 0) return 0;
    return checkDataPath(store, {request.siloMediaAgentId, request.siloLibraryId, request.siloDrivePoolId,
                                 request.siloScratchPoolId});
}

bool recordDataPath(Store& store, int64_t copy, const DataPathIds& path) {
    Statement insert(store.handle(),
                     "INSERT INTO copy_data_paths(copy_id, media_agent_id, library_id, drive_pool_id, "
                     "scratch_pool_id) VALUES(?1, ?2, ?3, ?4, ?5)",
                     {copy, static_cast<int64_t>(path.mediaAgentId), static_cast<int64_t>(path.libraryId),
                      static_cast<int64_t>(path.drivePoolId), static_cast<int64_t>(path.scratchPoolId)});
    return insert.run();
}

YSDKResult createCopy(Store& store, const _YSetStoragePolicyCopyParameters& request) {
    const std::string name = FieldText(request.copyName);
    if (YSDKResult refused = checkNewCopy(store, request, name)) return refused;
    Statement insert(
        store.handle(),
        "INSERT INTO storage_policy_copies(policy_id, name, name_key, is_primary, is_snap) "
        "VALUES(?1, ?2, folded_name(?2), 0, ?3) RETURNING id",
        {static_cast<int64_t>(request.storagePolicyId), name, static_cast<int64_t>(request.snapCopy != 0 ? 1 : 0)});
    if (insert.step() != Statement::Step::Row) return kCode<"StoreFailure">;
    const int64_t copy = insert.integer(0);
    if (!insert.run()) return kCode<"StoreFailure">;
    Statement settings(
        store.handle(),
        "INSERT INTO storage_policy_copy_settings(copy_id, mirror, source_copy_id, dedup_path, encrypt, cipher, "
        "key_length, media_access, reencrypt, silo_backup, silo_media_agent_id, silo_library_id, "
        "silo_drive_pool_id, silo_scratch_pool_id, provisioning_policy, resource_pool) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
        {copy, static_cast<int64_t>(request.mirrorCopy), static_cast<int64_t>(request.sourceCopyId),
         FieldText(request.deduplicationPath), static_cast<int64_t>(request.encryptData),
         static_cast<int64_t>(request.cipher), static_cast<int64_t>(request.keyLength),
         static_cast<int64_t>(request.mediaAccess), static_cast<int64_t>(request.reencryptOnCopy),
         static_cast<int64_t>(request.siloBackup), static_cast<int64_t>(request.siloMediaAgentId),
         static_cast<int64_t>(request.siloLibraryId), static_cast<int64_t>(request.siloDrivePoolId),
         static_cast<int64_t>(request.siloScratchPoolId), FieldText(request.provisioningPolicy),
         FieldText(request.resourcePool)});
    return settings.run() && recordDataPath(store, copy, primaryPath(request)) ? 0 : kCode<"StoreFailure">;
}

YSDKResult addDataPath(Store& store, const _YSetStoragePolicyCopyParameters& request) {
    const int64_t copy = request.copyId;
    Statement found(store.handle(), "SELECT id FROM storage_policy_copies WHERE id = ?1 AND policy_id = ?2",
                    {copy, static_cast<int64_t>(request.storagePolicyId)});
    if (YSDKResult missing = firstRow(found, kCode<"NoSuchCopy">)) return missing;
    const DataPathIds path = primaryPath(request);
    if (YSDKResult missing = checkDataPath(store, path)) return missing;
    // A primary copy made with its policy writes to the policy's data path.
    if (YSDKResult taken = refuseRow(
            store,
            "SELECT 1 FROM copy_data_paths WHERE copy_id = ?1 AND media_agent_id = ?2 AND library_id = ?3 "
            "AND drive_pool_id = ?4 AND scratch_pool_id = ?5 "
            "UNION ALL SELECT 1 FROM storage_policy_settings s JOIN storage_policy_copies c "
            "ON c.policy_id = s.policy_id AND c.is_primary = 1 WHERE c.id = ?1 AND s.media_agent_id = ?2 "
            "AND s.library_id = ?3 AND s.drive_pool_id = ?4 AND s.scratch_pool_id = ?5",
            {copy, static_cast<int64_t>(path.mediaAgentId), static_cast<int64_t>(path.libraryId),
             static_cast<int64_t>(path.drivePoolId), static_cast<int64_t>(path.scratchPoolId)},
            kCode<"DataPathExists">))
        return taken;
    return recordDataPath(store, copy, path) ? 0 : kCode<"StoreFailure">;
}

template <typename Change>
YSDKResult changeInTransaction(Store& store, const _YSetStoragePolicyCopyParameters& request, Change change) {
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    if (YSDKResult result = change(store, request)) return result;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

// The whole of a copy call: journalled, refusable through the fault table,
// then the change in one write transaction; a refusal is the process's last error.
template <typename Change>
YSDKResult changeCopies(const char* name, const _YSetStoragePolicyCopyParameters* request,
                        _YSetStoragePolicyCopyInfo* info, int operation, Change change) {
    if (!request) return kCode<"BadRequest">;
    Call call(name, copyFields(*request));
    if (call.code()) return call.code();
    if (!info || request->operation != operation) return rememberError(kCode<"BadRequest">);
    return rememberError(changeInTransaction(call.store(), *request, change));
}

}  // namespace

YSDKResult YSDKSetStoragePolicyCopies_XML(const _YSetStoragePolicyCopyParameters* request,
                                          _YSetStoragePolicyCopyInfo* info) {
    return changeCopies("YSDKSetStoragePolicyCopies_XML", request, info, kCreateCopy, createCopy);
}

YSDKResult YSDKAddDataPath_XML(const _YSetStoragePolicyCopyParameters* request, _YSetStoragePolicyCopyInfo* info) {
    return changeCopies("YSDKAddDataPath_XML", request, info, kAddDataPath, addDataPath);
}
