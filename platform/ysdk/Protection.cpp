// The calls that work on protected data after the backups: the disaster-
// recovery backup, the aux copy and data aging jobs, pruning by job id or by
// deduplication store id, and the mount and unmount of snapshot volumes.
// One DR backup and one data aging job run at a time: a request made while
// one is active is refused, naming the running job. (A "null" fault makes
// either call accept the request and answer job id -1, no job started, as a
// Hubserve may.) A DR backup writes to the primary copy of the DR storage
// policy (a setting of the store, data::drStoragePolicy); without one it is
// refused, saying how to set one. Pruning takes nothing a job in flight
// reads (data::refuseWhileInUse).

#include "ysdk/Protection.h"

#include <strings.h>

#include <cstring>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobData.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Jobs.h"
#include "ysdk/Refusals.h"
#include "ysdk/RequestText.h"

namespace ysdk::copies {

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
YSDKResult startJob(Store& store, std::string_view operation, const std::string& policyName, int priority,
                    const std::string& level, const std::vector<std::string>& description, int64_t* id) {
    jobs::NewJob job;
    job.category = jobs::kAdminJobs;
    job.operation = operation;
    job.state = jobs::stateText(jobs::State::Running);
    job.storagePolicyName = policyName;
    job.priority = priority;
    job.backupLevel = level;
    job.description = joined(description, "|");
    return jobs::createJob(store, job, id);
}

// A kind of job the Hubserve runs one at a time: its operation, and its name in a refusal.
struct SingleJob {
    std::string_view operation;
    const char* kind;
};
constexpr SingleJob kDrBackup{kJobOperation<"DR Backup">, "DR backup"};
constexpr SingleJob kDataAging{kJobOperation<"Data Aging">, "data aging"};

// Starts a running admin job of the operation, writing to the storage policy
// policyOf names (none: empty), unless one is active already, which is
// refused naming it, or policyOf refuses. A "null" fault accepts the request
// and starts no job (id -1).
YSDKResult startSingleJob(Call& call, const SingleJob& single, const std::string& level,
                          const std::vector<std::string>& description, int64_t* id,
                          YSDKResult (*policyOf)(Store&, std::string*) = nullptr) {
    if (call.nullArray()) {
        *id = -1;
        return 0;
    }
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    {
        Statement running(store.handle(),
                          "SELECT id FROM jobs WHERE operation = ?1 COLLATE NOCASE AND " + jobs::isActiveJob("state") +
                              " ORDER BY id LIMIT 1",
                          {std::string(single.operation)});
        if (YSDKResult refused = refuseSecondJob(single.kind, running)) return refused;
    }
    std::string policy;
    if (policyOf)
        if (YSDKResult refused = policyOf(store, &policy)) return refused;
    if (YSDKResult failed = startJob(store, single.operation, policy, 0, level, description, id)) return failed;
    return write.commit() ? 0 : kCode<"StoreFailure">;
}

// The storage policy DR backups write to, as its record spells it: the DR
// storage policy, without which a DR backup is refused saying how to set one.
YSDKResult drPolicy(Store& store, std::string* policy) {
    std::string why;
    if (!data::drBackupPolicy(store, policy, &why)) return kCode<"StoreFailure">;
    return policy->empty() ? refuseWithText(kCode<"NoDrStoragePolicy">, why) : 0;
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

// The copies that a pruning by job id selects and that hold the job (?1):
// its policy ?2 and copy ?3 as the request gives them, as (job, copy) rows.
constexpr const char* kPrunedCopies =
    "SELECT job_id, copy_id FROM job_copies WHERE job_id = ?1 AND copy_id IN (SELECT id FROM "
    "storage_policy_copies WHERE (?3 <> -1 AND id = ?3) OR (?3 = -1 AND (?2 = -1 OR policy_id = ?2))) "
    "ORDER BY copy_id";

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
                                           request->jobDescription, &id, drPolicy))
        return failed;
    info->jobId = id;
    return 0;
}

// The policy must exist, and a named copy must be one of its copies other
// than the primary copy, which the aux copy reads from. The job records the
// jobs it copies: those the primary copy holds and a target copy lacks.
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
    if (request->copyId != 0) {
        std::string copy;
        if (YSDKResult failed = copyName(store, request->storagePolicyId, request->copyId, &copy)) return failed;
        int64_t source = 0;
        if (!data::auxCopySource(store, request->storagePolicyId, &source)) return kCode<"StoreFailure">;
        if (source == request->copyId)
            return refuseWithText(kCode<"AuxCopyToItsSource">,
                                  "The copy " + copy + " of the storage policy " + policy +
                                      " is the copy its aux copies copy from: an aux copy writes only to a secondary "
                                      "copy.");
    }
    int64_t id = 0;
    if (YSDKResult failed =
            startJob(store, kJobOperation<"Aux Copy">, policy, request->priority, "", request->jobDescription, &id))
        return failed;
    Statement target(store.handle(),
                     "INSERT INTO aux_copy_jobs(job_id, policy_id, copy_id) VALUES(?1, ?2, NULLIF(?3, 0))",
                     {id, request->storagePolicyId, request->copyId});
    std::vector<int64_t> read;
    if (!target.run() || !data::auxCopyReads(store, id, &read) || !data::recordJobsRead(store, id, read) ||
        !write.commit())
        return kCode<"StoreFailure">;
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
    const int64_t policy = request->storagePolicyId, copy = request->copyId;
    for (int64_t jobId : request->jobIds) {
        Statement held(store.handle(), kPrunedCopies, {jobId, policy, copy});
        size_t rows = 0;
        if (!countRows(held, &rows)) return kCode<"StoreFailure">;
        if (rows == 0)
            return refuseWithText(kCode<"NoDataToPrune">,
                                  "Job " + std::to_string(jobId) + " has no data on " + where + ".");
        if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::PruneByJob, jobId})) return refused;
    }
    for (int64_t jobId : request->jobIds) {
        Statement held(store.handle(), kPrunedCopies, {jobId, policy, copy});
        if (!data::takeOffCopies(store, held)) return kCode<"StoreFailure">;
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
    std::vector<int64_t> copies;
    for (int64_t storeId : request->storeIds) {
        Statement query(store.handle(), "SELECT copy_id FROM dedup_stores WHERE id = ?1", {storeId});
        const YSDKResult found = firstRow(query, kCode<"NoSuchStoragePolicy">);
        if (found == kCode<"NoSuchStoragePolicy">)
            return refuseWithText(found, "Deduplication store " + std::to_string(storeId) + " does not exist.");
        if (found != 0) return found;
        if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::PruneByStore, storeId}))
            return refused;
        copies.push_back(query.integer(0));
    }
    for (int64_t copy : copies) {
        Statement held(store.handle(), "SELECT job_id, copy_id FROM job_copies WHERE copy_id = ?1 ORDER BY job_id",
                       {copy});
        if (!data::takeOffCopies(store, held)) return kCode<"StoreFailure">;
    }
    if (!write.commit()) return kCode<"StoreFailure">;
    outcome->clear();
    return 0;
}

// Mounts each volume on the destination client at its path, or unmounts it:
// all of them or, when one is refused, none. The destination is a client the
// Hubcell holds, configured (findConfiguredClient), and a volume keeps it as
// the client spells its name; the check and the mount are one write, and the
// client cannot be deleted or deconfigured while a volume is mounted on it.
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
    std::string host;
    if (mount) {
        int clientId = 0;
        if (YSDKResult refused = findConfiguredClient(store, 0, request->destinationClient, &clientId)) return refused;
        Statement client(store.handle(), "SELECT name FROM clients WHERE id = ?1", {clientId});
        if (YSDKResult failed = firstRow(client, kCode<"StoreFailure">)) return failed;
        host = client.text(0);
    }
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
                         {query.integer(0), std::string(mount ? "Yes" : "No"), host, mount ? *path : std::string()});
        if (!update.run()) return kCode<"StoreFailure">;
        if (mount) ++path;
    }
    return write.commit() ? 0 : kCode<"StoreFailure">;
}
