#include "ysdk/Upgrades.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ysdk/Answer.h"
#include "ysdk/Invariants.h"
#include "ysdk/JobData.h"
#include "ysdk/JobHistory.h"
#include "ysdk/Jobs.h"
#include "ysdk/Migrations.h"
#include "ysdk/Repairs.h"

namespace ysdk::upgrades {

namespace {

// The schema version a store has once the named step has run: the number of
// steps up to it.
int versionAfter(std::string_view step) {
    int version = 0;
    for (const Migration& migration : migrations()) {
        ++version;
        if (migration.name == step) return version;
    }
    return version;
}

// Every job in flight that the query over jobs answers (its first column the
// id), read whole, in id order.
bool activeJobs(Store& store, const std::string& condition, std::initializer_list<Value> values,
                std::vector<jobs::JobRecord>* found) {
    Statement query(store.handle(),
                    "SELECT id FROM jobs WHERE " + jobs::isActiveJob("state") + " AND " + condition + " ORDER BY id",
                    values);
    std::vector<int64_t> ids;
    if (!forEachRow(query, [&ids](const Row& row) { ids.push_back(row.integer64(0)); })) return false;
    for (int64_t id : ids) {
        jobs::JobRecord job;
        if (jobs::readJob(store, id, &job) != 0) return false;
        found->push_back(std::move(job));
    }
    return true;
}

// A restore in flight that recorded nothing it reads reads what the model
// says now, or fails with the reason.
bool restoresRead(Store& store, int fromVersion) {
    std::vector<jobs::JobRecord> unrecorded;
    if (!activeJobs(store, "NOT EXISTS (SELECT 1 FROM jobs_read r WHERE r.reader_job_id = jobs.id)", {}, &unrecorded))
        return false;
    // Builds before the step "where a job's data lives" recorded nothing of
    // what a restore of files reads.
    const bool filesUnrecorded = fromVersion < versionAfter("where a job's data lives");
    for (const jobs::JobRecord& job : unrecorded) {
        if (data::readsOf(job.operation) != data::Reads::AnyCopy) continue;
        if (data::isDatabaseRestore(job)) {
            std::vector<int64_t> read;
            if (!data::databaseBackupsRead(store, job.target, &read)) return false;
            if (!read.empty()) {
                if (!data::recordJobsRead(store, job.id, read)) return false;
                continue;
            }
            if (jobs::failJob(store, job.id, {kCode<"NoProtectedFiles">, data::noDatabaseBackup(job.target)}) != 0)
                return false;
        } else if (filesUnrecorded &&
                   jobs::failJob(store, job.id,
                                 {kCode<"NoProtectedFiles">,
                                  "The restore was started by an older build of the Hubserve, which did not record "
                                  "the jobs whose data it reads, so nothing held that data for it: start the "
                                  "restore again."}) != 0) {
            return false;
        }
    }
    return true;
}

// A DR backup in flight that names no storage policy writes to the DR
// storage policy, or fails saying how to set one.
bool drBackupsWrite(Store& store) {
    std::vector<jobs::JobRecord> unplaced;
    if (!activeJobs(store, "operation = ?1 COLLATE NOCASE AND storage_policy_name = ''",
                    {std::string(kJobOperation<"DR Backup">)}, &unplaced))
        return false;
    for (const jobs::JobRecord& job : unplaced) {
        std::string policy, why;
        if (!data::drBackupPolicy(store, &policy, &why)) return false;
        if (policy.empty()) {
            if (jobs::failJob(store, job.id, {kCode<"NoDrStoragePolicy">, why}) != 0) return false;
            continue;
        }
        Statement write(store.handle(), "UPDATE jobs SET storage_policy_name = ?2 WHERE id = ?1", {job.id, policy});
        if (!write.run()) return false;
    }
    return true;
}

// A retention on a copy that does not hold its job comes off.
bool retentionsOnHoldingCopies(Store& store) {
    Statement retained(store.handle(), "SELECT job_id, copy_id FROM job_retention ORDER BY job_id, copy_id");
    std::vector<std::pair<int64_t, int64_t>> retentions;
    if (!forEachRow(retained, [&](const Row& row) { retentions.emplace_back(row.integer64(0), row.integer64(1)); }))
        return false;
    for (const auto& [jobId, copyId] : retentions) {
        bool holds = false;
        if (!data::holdsJob(store, jobId, copyId, &holds)) return false;
        if (!holds && !history::releaseRetention(store, jobId, copyId)) return false;
    }
    return true;
}

}  // namespace

bool jobsInFlight(Store& store, int fromVersion) { return restoresRead(store, fromVersion) && drBackupsWrite(store); }

bool leftRows(Store& store, int) { return data::releaseEmptiedMedia(store) && retentionsOnHoldingCopies(store); }

bool clientsKeptByName(Store& store, int) {
    for (const Invariant& invariant : invariants()) {
        if (invariant.repair != repairs::holdTaskClient && invariant.repair != repairs::keepMountOnItsClient) continue;
        std::vector<BrokenRow> rows;
        std::string failure;
        if (!brokenRowsOf(store, invariant, "", &rows, &failure)) return false;
        for (const BrokenRow& row : rows)
            if (!invariant.repair(store, row)) return false;
    }
    return true;
}

}  // namespace ysdk::upgrades
