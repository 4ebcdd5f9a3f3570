// The storage policy calls: creating a storage policy with its data path,
// and the data path check that the copy calls share.
//
// A policy name already taken in any case is refused. The data path must
// exist: the library belongs to the media agent, and unless the library is
// magnetic (type 3) the drive pool and scratch pool belong to the library.
// The new policy gets its primary copy, "Primary"; an incremental storage
// policy named by it is marked as one.

#include <cstdint>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/DataPaths.h"
#include "ysdk/Names.h"

using namespace ysdk;

namespace {

constexpr int kCreate = 1;

// Answers 0 when the query has a row, kCode<"NoSuchDataPath"> when it has none.
YSDKResult exists(Store& store, const char* sql, std::initializer_list<Value> values) {
    Statement query(store.handle(), sql, values);
    return firstRow(query, kCode<"NoSuchDataPath">);
}

Fields createFields(const _YSetStoragePolicyParameters& request) {
    Fields fields{{"operation", std::to_string(request.operation)},
                  {"storagePolicy.id", std::to_string(request.storagePolicyId)},
                  {"storagePolicy.name", FieldText(request.storagePolicyName)}};
    const Fields pairs = pairFields(
        {{"mediaAgent", request.mediaAgentId, FieldText(request.mediaAgentName)},
         {"library", request.libraryId, FieldText(request.libraryName)},
         {"drivePool", request.drivePoolId, FieldText(request.drivePoolName)},
         {"scratchPool", request.scratchPoolId, FieldText(request.scratchPoolName)}});
    fields.insert(fields.end(), pairs.begin(), pairs.end());
    fields.push_back({"streams", std::to_string(request.streams)});
    addPair(fields, "incrementalStoragePolicy", request.incrementalStoragePolicyId,
            FieldText(request.incrementalStoragePolicyName));
    fields.push_back({"deduplicationPath", FieldText(request.deduplicationPath)});
    fields.push_back({"siloBackup", std::to_string(request.siloBackup)});
    const Fields silo = pairFields(
        {{"siloLibrary", request.siloLibraryId, FieldText(request.siloLibraryName)},
         {"siloMediaAgent", request.siloMediaAgentId, FieldText(request.siloMediaAgentName)},
         {"siloDrivePool", request.siloDrivePoolId, FieldText(request.siloDrivePoolName)},
         {"siloScratchPool", request.siloScratchPoolId, FieldText(request.siloScratchPoolName)}});
    fields.insert(fields.end(), silo.begin(), silo.end());
    fields.push_back({"dfmServerName", FieldText(request.dfmServerName)});
    return fields;
}

}  // namespace

YSDKResult ysdk::checkDataPath(Store& store, const DataPathIds& path) {
    const int64_t library = path.libraryId;
    Statement found(store.handle(), "SELECT type FROM libraries WHERE id = ?1 AND media_agent_id = ?2",
                    {library, static_cast<int64_t>(path.mediaAgentId)});
    if (YSDKResult missing = firstRow(found, kCode<"NoSuchDataPath">)) return missing;
    if (found.integer(0) == kMagneticLibraryType) return 0;
    if (YSDKResult missing = exists(store,
                                    "SELECT d.id FROM drive_pools d JOIN master_drive_pools m "
                                    "ON m.id = d.master_pool_id WHERE d.id = ?1 AND m.library_id = ?2",
                                    {static_cast<int64_t>(path.drivePoolId), library}))
        return missing;
    return exists(store, "SELECT id FROM scratch_pools WHERE id = ?1 AND library_id = ?2",
                  {static_cast<int64_t>(path.scratchPoolId), library});
}

std::string ysdk::dataPathExists(const std::string& mediaAgent, const std::string& library,
                                const std::string& scratchPool) {
    return "EXISTS (SELECT 1 FROM libraries l WHERE l.id = " + library + " AND (l.media_agent_id IS NULL OR " +
           "l.media_agent_id = " + mediaAgent + ") AND (l.type = " + std::to_string(kMagneticLibraryType) +
           " OR EXISTS (SELECT 1 FROM scratch_pools sp WHERE sp.id = " + scratchPool + " AND sp.library_id = l.id)))";
}

namespace {

YSDKResult createPolicy(Store& store, const _YSetStoragePolicyParameters& request) {
    const std::string name = FieldText(request.storagePolicyName);
    if (name.empty()) return kCode<"BadRequest">;
    if (YSDKResult refused = checkNewName(name, "storage_policies")) return refused;
    if (YSDKResult taken = requireNameFree(store, "storage_policies", {}, name, kCode<"StoragePolicyExists">))
        return taken;
    if (YSDKResult missing = checkDataPath(
            store, {request.mediaAgentId, request.libraryId, request.drivePoolId, request.scratchPoolId}))
        return missing;
    const int64_t incremental = request.incrementalStoragePolicyId;
    if (incremental != 0) {
        Statement policy(store.handle(), "SELECT id FROM storage_policies WHERE id = ?1", {incremental});
        if (YSDKResult missing = firstRow(policy, kCode<"NoSuchStoragePolicy">)) return missing;
    }
    Statement insert(store.handle(),
                     "INSERT INTO storage_policies(name, name_key) VALUES(?1, folded_name(?1)) RETURNING id", {name});
    if (insert.step() != Statement::Step::Row) return kCode<"StoreFailure">;
    const int64_t id = insert.integer(0);
    if (!insert.run()) return kCode<"StoreFailure">;
    const bool written =
        runStatement(store,
                     "INSERT INTO storage_policy_settings(policy_id, media_agent_id, library_id, drive_pool_id, "
                     "scratch_pool_id, streams, incremental_policy_id, dedup_path, silo_backup, silo_media_agent_id, "
                     "silo_library_id, silo_drive_pool_id, silo_scratch_pool_id, dfm_server) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
                     {id, static_cast<int64_t>(request.mediaAgentId), static_cast<int64_t>(request.libraryId),
                      static_cast<int64_t>(request.drivePoolId), static_cast<int64_t>(request.scratchPoolId),
                      static_cast<int64_t>(request.streams), incremental, FieldText(request.deduplicationPath),
                      static_cast<int64_t>(request.siloBackup), static_cast<int64_t>(request.siloMediaAgentId),
                      static_cast<int64_t>(request.siloLibraryId), static_cast<int64_t>(request.siloDrivePoolId),
                      static_cast<int64_t>(request.siloScratchPoolId), FieldText(request.dfmServerName)}) &&
        runStatement(store,
                     "INSERT INTO storage_policy_copies(policy_id, name, name_key, is_primary) "
                     "VALUES(?1, 'Primary', folded_name('Primary'), 1)",
                     {id}) &&
        (incremental == 0 ||
         runStatement(store, "UPDATE storage_policies SET incremental = 1 WHERE id = ?1", {incremental}));
    return written ? 0 : kCode<"StoreFailure">;
}

}  // namespace

YSDKResult YSDKSetStoragePolicy_XML(const _YSetStoragePolicyParameters* request, _YSetStoragePolicyInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKSetStoragePolicy_XML", createFields(*request));
    if (call.code()) return call.code();
    if (!info || request->operation != kCreate) return kCode<"BadRequest">;
    WriteTransaction transaction(call.store());
    if (!transaction.begun()) return transaction.failure();
    if (YSDKResult result = createPolicy(call.store(), *request)) return result;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}
