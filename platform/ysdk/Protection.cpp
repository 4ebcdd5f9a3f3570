// The calls that work on protected data after the backups: the disaster-
// recovery backup, the aux copy and data aging jobs, pruning by job id or by
// deduplication store id, and the mount and unmount of snapshot volumes.
// One DR backup and one data aging job run at a time: a request made while
// one is active is refused, naming the running job. (A "null" fault makes
// either call accept the request and answer job id -1, no job started, as a
// Hubserve may.)

#include "ysdk/Protection.h"

#include <strings.h>

#include <cstring>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/DataPaths.h"
#include "ysdk/JobHistory.h"
#include "ysdk/Refusals.h"
#include "ysdk/RequestText.h"

namespace ysdk::copies {

namespace {

// The statuses of a medium that takes more data.
constexpr const char* kWritable = "'Active', 'Appendable'";

// The data paths of the copy bound to ?1, as (library_id, scratch_pool_id)
// rows: its own, and for a primary copy its policy's.
constexpr const char* kDataPathsOfCopy =
    "SELECT library_id, scratch_pool_id FROM copy_data_paths WHERE copy_id = ?1 "
    "UNION ALL SELECT s.library_id, s.scratch_pool_id FROM storage_policy_settings s "
    "JOIN storage_policy_copies c ON c.policy_id = s.policy_id AND c.is_primary <> 0 WHERE c.id = ?1";

// Where a copy writes a job's data next: on a medium (one of its own that
// takes more data, else a spare of a scratch pool of its data paths, which
// then joins the copy), else in a magnetic library of its data paths, which
// keeps the data in its own mount paths. Neither: the copy has nowhere to write.
struct WritePlace {
    int64_t mediumId = 0;
    bool spare = false;
    int64_t libraryId = 0;
    bool found() const { return mediumId != 0 || libraryId != 0; }
};

// The first id a query answers, 0 when it answers none; false on a store failure.
bool firstId(Statement& query, int64_t* id) {
    *id = 0;
    switch (query.step()) {
    case Statement::Step::Row: *id = query.integer(0); return true;
    case Statement::Step::Done: return true;
    case Statement::Step::Error: break;
    }
    return false;
}

bool findWritePlace(Store& store, int64_t copyId, WritePlace* place) {
    *place = {};
    Statement writing(store.handle(),
                      std::string("SELECT id FROM media WHERE copy_id = ?1 AND exported = 0 AND status IN (") +
                          kWritable + ") ORDER BY id LIMIT 1",
                      {copyId});
    if (!firstId(writing, &place->mediumId)) return false;
    if (place->mediumId != 0) return true;
    Statement spare(store.handle(),
                    std::string("SELECT m.id FROM media m WHERE m.copy_id IS NULL AND m.exported = 0 "
                                "AND m.status = 'Spare' AND EXISTS (SELECT 1 FROM (") +
                        kDataPathsOfCopy +
                        ") d WHERE d.library_id = m.library_id AND d.scratch_pool_id = m.scratch_pool_id) "
                        "ORDER BY m.id LIMIT 1",
                    {copyId});
    if (!firstId(spare, &place->mediumId)) return false;
    if (place->mediumId != 0) {
        place->spare = true;
        return true;
    }
    Statement magnetic(store.handle(),
                       std::string("SELECT l.id FROM (") + kDataPathsOfCopy +
                           ") d JOIN libraries l ON l.id = d.library_id WHERE l.type = ?2 ORDER BY l.id LIMIT 1",
                       {copyId, int64_t{kMagneticLibraryType}});
    return firstId(magnetic, &place->libraryId);
}

// Puts a job that a copy now holds where the copy writes (findWritePlace): on
// a medium, or in a magnetic library, which job_copies records. A copy with
// nowhere to write holds the job on nothing.
bool placeJob(Store& store, int64_t jobId, int64_t copyId) {
    WritePlace place;
    if (!findWritePlace(store, copyId, &place)) return false;
    if (place.libraryId != 0) {
        Statement inLibrary(store.handle(), "UPDATE job_copies SET library_id = ?3 WHERE job_id = ?1 AND copy_id = ?2",
                            {jobId, copyId, place.libraryId});
        return inLibrary.run();
    }
    if (place.mediumId == 0) return true;
    if (place.spare) {
        Statement join(store.handle(), "UPDATE media SET copy_id = ?1, status = 'Active' WHERE id = ?2",
                       {copyId, place.mediumId});
        if (!join.run()) return false;
    }
    Statement onMedium(store.handle(), "INSERT OR IGNORE INTO media_jobs(media_id, job_id) VALUES (?1, ?2)",
                       {place.mediumId, jobId});
    return onMedium.run();
}

// Whether a job of the operation goes to its storage policy's primary copy when it completes.
bool writesToPrimaryCopy(const jobs::JobRecord& job) {
    return strcasecmp(job.operation.c_str(), "Backup") == 0 || strcasecmp(job.operation.c_str(), "Archive") == 0;
}

// Records each (job, copy) pair of the query on the copy, and on its medium
// when the pair is new.
bool recordOnCopies(Store& store, Statement& pairs) {
    std::vector<std::pair<int64_t, int64_t>> found;
    if (!forEachRow(pairs, [&found](const Row& row) { found.emplace_back(row.integer64(0), row.integer64(1)); }))
        return false;
    for (const auto& [jobId, copyId] : found) {
        Statement insert(store.handle(), "INSERT OR IGNORE INTO job_copies(job_id, copy_id) VALUES (?1, ?2)",
                         {jobId, copyId});
        if (!insert.run()) return false;
        if (sqlite3_changes(store.handle()) == 1 && !placeJob(store, jobId, copyId)) return false;
    }
    return true;
}

}  // namespace

bool recordCompletedJob(Store& store, const jobs::JobRecord& job) {
    if (writesToPrimaryCopy(job)) {
        Statement primary(store.handle(),
                          "SELECT ?1, c.id FROM storage_policy_copies c WHERE c.policy_id = " + policyNamed("?2") +
                              " AND c.is_primary <> 0 ORDER BY c.id LIMIT 1",
                          {job.id, job.storagePolicyName});
        return recordOnCopies(store, primary);
    }
    if (strcasecmp(job.operation.c_str(), "Aux Copy") == 0) {
        Statement targets(store.handle(),
                          "SELECT DISTINCT held.job_id, target.id FROM aux_copy_jobs a "
                          "JOIN storage_policy_copies source ON source.policy_id = a.policy_id "
                          "JOIN job_copies held ON held.copy_id = source.id "
                          "JOIN storage_policy_copies target ON target.policy_id = a.policy_id "
                          "WHERE a.job_id = ?1 AND (CASE WHEN a.copy_id IS NOT NULL THEN target.id = a.copy_id "
                          "ELSE target.is_primary = 0 END) ORDER BY held.job_id, target.id",
                          {job.id});
        return recordOnCopies(store, targets);
    }
    return true;
}

bool awaitedMedium(Store& store, const jobs::JobRecord& job, std::string* reason) {
    reason->clear();
    if (!writesToPrimaryCopy(job)) return true;
    Statement primary(store.handle(),
                      "SELECT c.id, c.name, p.name FROM storage_policy_copies c "
                      "JOIN storage_policies p ON p.id = c.policy_id WHERE c.policy_id = " +
                          policyNamed("?1") + " AND c.is_primary <> 0 ORDER BY c.id LIMIT 1",
                      {job.storagePolicyName});
    switch (primary.step()) {
    case Statement::Step::Row: break;
    case Statement::Step::Done: return true;
    case Statement::Step::Error: return false;
    }
    const int64_t copyId = primary.integer(0);
    WritePlace place;
    if (!findWritePlace(store, copyId, &place)) return false;
    if (place.found()) return true;
    // The scratch pools of its data paths; a copy without a data path is not
    // known to write to media.
    Statement pools(store.handle(),
                    std::string("SELECT DISTINCT p.id, p.name FROM (") + kDataPathsOfCopy +
                        ") d LEFT JOIN scratch_pools p ON p.id = d.scratch_pool_id AND p.library_id = d.library_id "
                        "ORDER BY p.id",
                    {copyId});
    bool hasDataPath = false;
    std::vector<std::string> names;
    size_t total = 0;
    const bool read = forEachRow(pools, [&](const Row& row) {
        hasDataPath = true;
        if (row.integer64(0) == 0) return;
        if (names.size() < kNamedFew) names.emplace_back(row.text(1));
        ++total;
    });
    if (!read) return false;
    if (!hasDataPath) return true;
    const std::string where = total == 0   ? "its data path names no scratch pool"
                              : total == 1 ? "its scratch pool " + names.front() + " has no spare medium"
                                           : "its scratch pools " + namedFew(names, total) + " have no spare medium";
    *reason = "Waiting for a medium: the copy " + primary.text(1) + " of the storage policy " + primary.text(2) +
              " has no medium that takes data, and " + where + ".";
    return true;
}

bool eraseMedium(Store& store, int64_t mediumId) {
    Statement held(store.handle(),
                   "SELECT mj.job_id, COALESCE(m.copy_id, 0) FROM media_jobs mj JOIN media m ON m.id = mj.media_id "
                   "WHERE mj.media_id = ?1 ORDER BY mj.job_id",
                   {mediumId});
    std::vector<std::pair<int64_t, int64_t>> jobsOnCopy;
    if (!forEachRow(held, [&](const Row& row) { jobsOnCopy.emplace_back(row.integer64(0), row.integer64(1)); }))
        return false;
    Statement erase(store.handle(), "DELETE FROM media_jobs WHERE media_id = ?1", {mediumId});
    if (!erase.run()) return false;
    // Where no medium of the copy holds the job any more, the copy holds it no more.
    constexpr const char* kOnNoMediumOfTheCopy =
        " WHERE job_id = ?1 AND copy_id = ?2 AND NOT EXISTS (SELECT 1 FROM media_jobs o JOIN media om "
        "ON om.id = o.media_id WHERE o.job_id = ?1 AND om.copy_id = ?2)";
    for (const auto& [jobId, copyId] : jobsOnCopy) {
        Statement offCopy(store.handle(), std::string("DELETE FROM job_copies") + kOnNoMediumOfTheCopy,
                          {jobId, copyId});
        Statement offRetention(store.handle(), std::string("DELETE FROM job_retention") + kOnNoMediumOfTheCopy,
                               {jobId, copyId});
        Statement offIndex(store.handle(),
                           "DELETE FROM protected_files WHERE job_id = ?1 "
                           "AND NOT EXISTS (SELECT 1 FROM job_copies WHERE job_id = ?1)",
                           {jobId});
        if (!offCopy.run() || !offRetention.run() || !history::updatePinned(store, jobId) || !offIndex.run())
            return false;
    }
    return true;
}

bool copiesOfJob(Store& store, int64_t jobId, std::vector<JobCopy>* copies) {
    Statement query(store.handle(),
                    "SELECT p.id, p.name, c.id, c.name FROM job_copies j "
                    "JOIN storage_policy_copies c ON c.id = j.copy_id JOIN storage_policies p ON p.id = c.policy_id "
                    "WHERE j.job_id = ?1 ORDER BY c.id",
                    {jobId});
    return forEachRow(query, [copies](const Row& row) {
        copies->push_back({row.integer(0), std::string(row.text(1)), row.integer(2), std::string(row.text(3))});
    });
}

bool snapshotMounts(Store& store, std::vector<SnapshotMount>* mounts) {
    Statement query(store.handle(),
                    "SELECT volume_id, job_id, mounted, mount_host, mount_path FROM snapshots ORDER BY volume_id, id");
    return forEachRow(query, [mounts](const Row& row) {
        mounts->push_back({row.integer(0), std::string(row.text(1)),
                           strcasecmp(std::string(row.text(2)).c_str(), "Yes") == 0, std::string(row.text(3)),
                           std::string(row.text(4))});
    });
}

}  // namespace ysdk::copies

using namespace ysdk;

namespace {

// A fixed text field that the command may leave without a terminator.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Starts a running admin job of the operation.
YSDKResult startJob(Store& store, const char* operation, const std::string& policyName, int priority,
                    const std::string& level, const std::vector<std::string>& description, int64_t* id) {
    jobs::NewJob job;
    job.category = jobs::kAdminJobs;
    job.operation = operation;
    job.state = "Running";
    job.storagePolicyName = policyName;
    job.priority = priority;
    job.backupLevel = level;
    job.description = joined(description, "|");
    return jobs::createJob(store, job, id);
}

// A kind of job the Hubserve runs one at a time: its operation, and its name in a refusal.
struct SingleJob {
    const char* operation;
    const char* kind;
};
constexpr SingleJob kDrBackup{"DR Backup", "DR backup"};
constexpr SingleJob kDataAging{"Data Aging", "data aging"};

// Starts a running admin job of the operation unless one is active already,
// which is refused naming it. A "null" fault accepts the request and starts
// no job (id -1).
YSDKResult startSingleJob(Call& call, const SingleJob& single, const std::string& level,
                          const std::vector<std::string>& description, int64_t* id) {
    if (call.nullArray()) {
        *id = -1;
        return 0;
    }
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    {
        Statement running(store.handle(),
                          "SELECT id FROM jobs WHERE operation = ?1 AND " + jobs::isActiveJob("state") +
                              " ORDER BY id LIMIT 1",
                          {std::string(single.operation)});
        if (YSDKResult refused = refuseSecondJob(single.kind, running)) return refused;
    }
    if (YSDKResult failed = startJob(store, single.operation, "", 0, level, description, id)) return failed;
    return write.commit() ? 0 : kCode<"StoreFailure">;
}

// The name of a storage policy; kCode<"NoSuchStoragePolicy"> when none has the id.
YSDKResult policyName(Store& store, int policyId, std::string* name) {
    Statement query(store.handle(), "SELECT name FROM storage_policies WHERE id = ?1", {policyId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchStoragePolicy">)) return missing;
    *name = query.text(0);
    return 0;
}

// The name of a copy of a policy; kCode<"NoSuchStoragePolicy"> when the policy has no copy of that id.
YSDKResult copyName(Store& store, int policyId, int copyId, std::string* name) {
    Statement query(store.handle(), "SELECT name FROM storage_policy_copies WHERE id = ?1 AND policy_id = ?2",
                    {copyId, policyId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchStoragePolicy">)) return missing;
    *name = query.text(0);
    return 0;
}

// Removes a job's data from the copies selected; answers how many held it.
bool removeJobData(Store& store, int64_t jobId, int policyId, int copyId, int* removed) {
    Statement remove(store.handle(),
                     "DELETE FROM job_copies WHERE job_id = ?1 AND copy_id IN (SELECT id FROM storage_policy_copies "
                     "WHERE (?3 <> -1 AND id = ?3) OR (?3 = -1 AND (?2 = -1 OR policy_id = ?2)))",
                     {jobId, policyId, copyId});
    if (!remove.run()) return false;
    *removed = sqlite3_changes(store.handle());
    return true;
}

}  // namespace

YSDKResult YSDKERBackup(const _YERBackupParameters* request, _YERBackupInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKERBackup", {{"backupType", std::to_string(request->backupType)},
                               {"options", fieldText(request->options)},
                               {"retryHours", std::to_string(request->retryHours)},
                               {"retryCount", std::to_string(request->retryCount)},
                               {"alert.id", std::to_string(request->alertId)},
                               {"jobDescription", joined(request->jobDescription)}});
    if (call.code()) return call.code();
    if (!info || (request->backupType != 0 && request->backupType != 1)) return kCode<"BadRequest">;
    int64_t id = 0;
    if (YSDKResult failed = startSingleJob(call, kDrBackup, request->backupType == 1 ? "Full" : "Differential",
                                           request->jobDescription, &id))
        return failed;
    info->jobId = id;
    return 0;
}

// The policy must exist, and a named copy must be one of its copies.
YSDKResult YSDKAuxCopy(const _YAuxCopyParameters* request, int64_t* jobId) {
    if (!request) return kCode<"BadRequest">;
    Fields fields = pairFields({{"storagePolicy", request->storagePolicyId, FieldText(request->storagePolicyName)},
                                {"copy", request->copyId, FieldText(request->copyName)}});
    const std::pair<const char*, int> numbers[] = {
        {"priority", request->priority},
        {"exportLocation.id", request->exportLocationId},
        {"transitLocation.id", request->transitLocationId},
        {"useVms", request->useVms},
        {"mediaStatus", request->mediaStatus},
        {"streams", request->streams},
        {"startNewMedia", request->startNewMedia},
        {"markMediaFull", request->markMediaFull},
        {"alert.id", request->alertId},
        {"startSuspended", request->startSuspended},
        {"retryHours", request->retryHours},
        {"retryCount", request->retryCount},
        {"selectMostRecentFull", request->selectMostRecentFull},
    };
    for (const auto& [name, value] : numbers) fields.push_back({name, std::to_string(value)});
    fields.push_back({"options", fieldText(request->options)});
    fields.push_back({"jobDescription", joined(request->jobDescription)});
    Call call("YSDKAuxCopy", std::move(fields));
    if (call.code()) return call.code();
    if (!jobId) return kCode<"BadRequest">;
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    std::string policy;
    if (YSDKResult failed = policyName(store, request->storagePolicyId, &policy)) return failed;
    std::string copy;
    if (request->copyId != 0)
        if (YSDKResult failed = copyName(store, request->storagePolicyId, request->copyId, &copy)) return failed;
    int64_t id = 0;
    if (YSDKResult failed = startJob(store, "Aux Copy", policy, request->priority, "", request->jobDescription, &id))
        return failed;
    Statement target(store.handle(),
                     "INSERT INTO aux_copy_jobs(job_id, policy_id, copy_id) VALUES(?1, ?2, NULLIF(?3, 0))",
                     {id, request->storagePolicyId, request->copyId});
    if (!target.run() || !write.commit()) return kCode<"StoreFailure">;
    *jobId = id;
    return 0;
}

YSDKResult YSDKAgeData(const _YAgeDataParameters* request, _YAgeDataInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKAgeData", {{"retryHours", std::to_string(request->retryHours)},
                              {"retryCount", std::to_string(request->retryCount)},
                              {"alert.id", std::to_string(request->alertId)},
                              {"jobDescription", joined(request->jobDescription)}});
    if (call.code()) return call.code();
    if (!info) return kCode<"BadRequest">;
    int64_t id = 0;
    if (YSDKResult failed = startSingleJob(call, kDataAging, "", request->jobDescription, &id)) return failed;
    info->jobId = id;
    return 0;
}

// Policy -1 with copy -1 selects every copy, a policy with copy -1 every copy
// of the policy, a copy that one copy. A job with no data there is refused,
// naming the first such job, and nothing is pruned; the outcome is empty.
YSDKResult YSDKPruneDataByJobId(const _YPruneDataByJobIdParameters* request, std::string* outcome) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKPruneDataByJobId", {{"storagePolicy.id", std::to_string(request->storagePolicyId)},
                                       {"copy.id", std::to_string(request->copyId)},
                                       {"fileType", std::to_string(request->fileType)},
                                       {"hubcellName", fieldText(request->server)},
                                       {"jobIds", joined(request->jobIds)}});
    if (call.code()) return call.code();
    if (!outcome || (request->storagePolicyId == -1 && request->copyId != -1)) return kCode<"BadRequest">;
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    std::string where = "any copy";
    std::string name;
    if (request->storagePolicyId != -1) {
        if (YSDKResult failed = policyName(store, request->storagePolicyId, &name)) return failed;
        where = "any copy of " + name;
    }
    if (request->copyId != -1) {
        if (YSDKResult failed = copyName(store, request->storagePolicyId, request->copyId, &name)) return failed;
        where = "copy " + name;
    }
    for (int64_t jobId : request->jobIds) {
        int removed = 0;
        if (!removeJobData(store, jobId, request->storagePolicyId, request->copyId, &removed)) return kCode<"StoreFailure">;
        if (removed == 0)
            return refuseWithText(kCode<"NoDataToPrune">,
                                  "Job " + std::to_string(jobId) + " has no data on " + where + ".");
    }
    if (!write.commit()) return kCode<"StoreFailure">;
    outcome->clear();
    return 0;
}

// Removes every job's data from the copy of each store. A store that does
// not exist is refused, naming it, and nothing is pruned; the outcome is empty.
YSDKResult YSDKPruneDataByStoreId(const _YPruneDataBySIDBStoreIdParameters* request, std::string* outcome) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKPruneDataByStoreId",
              {{"hubcellName", fieldText(request->server)}, {"storeIds", joined(request->storeIds)}});
    if (call.code()) return call.code();
    if (!outcome) return kCode<"BadRequest">;
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    for (int64_t storeId : request->storeIds) {
        Statement query(store.handle(), "SELECT copy_id FROM dedup_stores WHERE id = ?1", {storeId});
        const YSDKResult found = firstRow(query, kCode<"NoSuchStoragePolicy">);
        if (found == kCode<"NoSuchStoragePolicy">)
            return refuseWithText(found, "Deduplication store " + std::to_string(storeId) + " does not exist.");
        if (found != 0) return found;
        Statement remove(store.handle(), "DELETE FROM job_copies WHERE copy_id = ?1", {query.integer(0)});
        if (!remove.run()) return kCode<"StoreFailure">;
    }
    if (!write.commit()) return kCode<"StoreFailure">;
    outcome->clear();
    return 0;
}

// Mounts each volume on the destination client at its path, or unmounts it:
// all of them or, when one is refused, none.
YSDKResult YSDKSnap(const _YCLSnapParams* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKSnap", {{"operation", request->operation},
                           {"hubcellId", std::to_string(request->hubcellId)},
                           {"volumeIds", joined(request->volumeIds)},
                           {"destinationClient", request->destinationClient},
                           {"mountPaths", joined(request->mountPaths, "|")},
                           {"serverHost", request->serverHost},
                           {"jobId", request->jobId}});
    if (call.code()) return call.code();
    const bool mount = strcasecmp(request->operation.c_str(), "mount") == 0;
    if (!mount && strcasecmp(request->operation.c_str(), "unmount") != 0) return kCode<"BadRequest">;
    if (mount && (request->volumeIds.size() != request->mountPaths.size() || request->destinationClient.empty()))
        return kCode<"BadRequest">;
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    auto path = request->mountPaths.begin();
    for (int volumeId : request->volumeIds) {
        Statement query(store.handle(), "SELECT id, mounted FROM snapshots WHERE volume_id = ?1 AND hubcell_id = ?2",
                        {volumeId, request->hubcellId});
        if (YSDKResult missing = firstRow(query, kCode<"NoSuchSnapshot">)) return missing;
        const bool mounted = strcasecmp(query.text(1).c_str(), "Yes") == 0;
        if (mount && mounted) return kCode<"SnapshotMounted">;
        if (!mount && !mounted) return kCode<"SnapshotNotMounted">;
        Statement update(store.handle(),
                         "UPDATE snapshots SET mounted = ?2, mount_host = ?3, mount_path = ?4 WHERE id = ?1",
                         {query.integer(0), std::string(mount ? "Yes" : "No"),
                          mount ? request->destinationClient : std::string(), mount ? *path : std::string()});
        if (!update.run()) return kCode<"StoreFailure">;
        if (mount) ++path;
    }
    return write.commit() ? 0 : kCode<"StoreFailure">;
}
