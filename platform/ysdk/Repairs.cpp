#include "ysdk/Repairs.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "kslib/YEvDebug.h"
#include "sdk/ResultCodes.h"
#include "ysdk/DataPaths.h"
#include "ysdk/Errors.h"
#include "ysdk/JobData.h"
#include "ysdk/JobHistory.h"
#include "ysdk/Jobs.h"
#include "ysdk/Medium.h"
#include "ysdk/Names.h"
#include "ysdk/Refusals.h"
#include "ysdk/Session.h"
#include "ysdk/Users.h"

namespace ysdk::repairs {

namespace {

// A round of repairs may leave rows that the next one mends (a dangling
// reference a repair's deletion left while references go unchecked); a
// store whose repairs still change it after this many rounds is left as the
// last round left it, its breaks named by the check.
constexpr int kRounds = 8;

bool run(Store& store, const std::string& sql, std::initializer_list<Value> values) {
    return runStatement(store, sql.c_str(), values);
}

// The ids of a list the invariant's query joined ("3,1,2"), in ascending order.
std::vector<int64_t> idsIn(const std::string& list) {
    std::vector<int64_t> ids;
    const char* at = list.data();
    const char* end = at + list.size();
    while (at < end) {
        int64_t id = 0;
        const auto [stop, error] = std::from_chars(at, end, id);
        if (error == std::errc()) ids.push_back(id);
        at = stop == at ? at + 1 : stop;
        while (at < end && *at == ',') ++at;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The first column of each row a query answers, as ids.
bool idsOf(Store& store, const std::string& sql, std::initializer_list<Value> values, std::vector<int64_t>* ids) {
    Statement query(store.handle(), sql, values);
    return forEachRow(query, [ids](const Row& row) { ids->push_back(row.integer64(0)); });
}

// Ends a job in flight failed with its reason (jobs::failJob); a job that has
// finished, or is gone, is left as it is.
bool endJob(Store& store, int64_t jobId, YSDKResult code, const std::string& text) {
    const YSDKResult ended = jobs::failJob(store, jobId, {code, text});
    return ended == 0 || ended == kCode<"JobStateRefused"> || ended == kCode<"NoSuchJob">;
}

// The named kind of a table the invariant's row names; null for none.
const NamedKind* kindOfTable(const std::string& table) {
    for (const NamedKind& kind : namedKinds())
        if (table == kind.table) return &kind;
    return nullptr;
}

// Marks every row of the list but the first as a kept twin (`mark`, a column
// of ours), and the first as none: the row the unique index holds.
bool keepTwins(Store& store, const std::string& table, const char* mark, const std::string& ids) {
    const std::vector<int64_t> twins = idsIn(ids);
    for (size_t i = 1; i < twins.size(); ++i)
        if (!run(store, "UPDATE " + table + " SET " + mark + " = 1 WHERE id = ?1", {twins[i]})) return false;
    return twins.empty() || run(store, "UPDATE " + table + " SET " + mark + " = 0 WHERE id = ?1", {twins[0]});
}

bool settleEach(Store& store, const std::vector<int64_t>& media) {
    for (int64_t medium : media)
        if (!medium::settle(store, medium)) return false;
    return true;
}

// The records of a job on a medium go (with the medium's chunks of it, which
// a cascade takes only while references are checked); a medium left holding
// nothing is released.
bool takeJobOffMedium(Store& store, int64_t mediumId, int64_t jobId) {
    if (!run(store, "DELETE FROM media_chunks WHERE media_id = ?1 AND job_id = ?2", {mediumId, jobId}) ||
        !run(store, "DELETE FROM media_jobs WHERE media_id = ?1 AND job_id = ?2", {mediumId, jobId}))
        return false;
    Statement rest(store.handle(), "SELECT 1 FROM media_jobs WHERE media_id = ?1", {mediumId});
    switch (rest.step()) {
    case Statement::Step::Row: return true;
    case Statement::Step::Done: break;
    case Statement::Step::Error: return false;
    }
    return data::releaseMedium(store, mediumId, 0);
}

// The instance of the entity a row names last (its subclient, backup set or
// instance, as columns of the row `t`), as SQL.
std::string instanceOfEntity(const std::string& t) {
    return "COALESCE((SELECT b.instance_id FROM backup_sets b WHERE b.id = COALESCE((SELECT s.backup_set_id "
           "FROM subclients s WHERE s.id = " +
           t + ".subclient_id), " + t + ".backup_set_id)), " + t + ".instance_id)";
}

// An instance and its client, as a query over one id answers them.
struct InstanceOf {
    bool found = false;
    int64_t id = 0;
    int clientId = 0;
};

// Reads the instance a query (its id, then its client's) answers for an id,
// its statement done before the caller writes. False on a store failure.
bool instanceOf(Store& store, const std::string& sql, int64_t id, InstanceOf* instance) {
    Statement query(store.handle(), sql, {id});
    return forEachRow(query, [instance](const Row& row) { *instance = {true, row.integer64(0), row.integer(1)}; });
}

}  // namespace

bool repairAll(Store& store, std::vector<Mended>* mended, std::string* failure) {
    Breaks before;
    if (!breaksNow(store, &before, failure)) return false;
    if (before.empty()) return true;
    for (int round = 0; round < kRounds; ++round) {
        const int64_t changes = sqlite3_total_changes64(store.handle());
        for (const Invariant& invariant : invariants()) {
            if (!invariant.repair || !invariant.before.empty()) continue;
            std::vector<BrokenRow> rows;
            if (!brokenRowsOf(store, invariant, "", &rows, failure)) {
                *failure = invariant.name + ": " + *failure;
                return false;
            }
            for (const BrokenRow& row : rows) {
                if (invariant.repair(store, row)) continue;
                *failure = invariant.name + " (" + row.shown() + "): " + sqlite3_errmsg(store.handle());
                return false;
            }
        }
        if (sqlite3_total_changes64(store.handle()) == changes) break;
    }
    // A row is mended that broke its invariant before the repairs and no
    // longer does, whichever repair mended it.
    Breaks after;
    if (!breaksNow(store, &after, failure)) return false;
    for (const Invariant& invariant : invariants()) {
        const auto broke = before.find(invariant.name);
        if (broke == before.end()) continue;
        const std::set<std::string>& left = after[invariant.name];
        for (const std::string& row : broke->second)
            if (!left.count(row)) mended->push_back({invariant.name, row});
    }
    return true;
}

void logRepairs(Store& store, const std::vector<Mended>& mended, const std::string& ranBy) {
    YEvDebug log;
    const char* file = sqlite3_db_filename(store.handle(), "main");
    for (const Mended& row : mended)
        log.debugLvl(1, "Hubserve store %s: %s repaired %s: %s", file ? file : "", ranBy.c_str(), row.invariant.c_str(),
                     row.row.c_str());
}

bool dropDanglingReference(Store& store, const BrokenRow& row) {
    if (row.isNull("row")) return true;
    const std::string table = row.text("child");
    const int64_t rowId = row.integer("row");
    std::vector<std::string> columns;
    bool nullable = true;
    {
        Statement reference(store.handle(),
                            "SELECT k.\"from\", t.\"notnull\" OR t.pk FROM pragma_foreign_key_list(?1) k "
                            "JOIN pragma_table_info(?1) t ON t.name = k.\"from\" WHERE k.id = ?2 ORDER BY k.seq",
                            {table, row.integer("fkid")});
        if (!forEachRow(reference, [&](const Row& column) {
                columns.emplace_back(column.text(0));
                nullable = nullable && column.integer(1) == 0;
            }))
            return false;
    }
    if (columns.empty()) return true;
    if (table == "jobs") {
        Statement active(store.handle(), "SELECT 1 FROM jobs WHERE rowid = ?1 AND " + jobs::isActiveJob("state"),
                         {rowId});
        const Statement::Step step = active.step();
        if (step == Statement::Step::Error) return false;
        const bool inFlight = step == Statement::Step::Row;
        active.reset();
        if (inFlight && !endJob(store, rowId, kCode<"NoSuchEntity">,
                                "The " + row.text("parent") + " row the job names is gone: the job ends."))
            return false;
    }
    if (!nullable) return run(store, "DELETE FROM " + quotedName(table) + " WHERE rowid = ?1", {rowId});
    std::string set;
    for (const std::string& column : columns) set += (set.empty() ? "" : ", ") + quotedName(column) + " = NULL";
    return run(store, "UPDATE " + quotedName(table) + " SET " + set + " WHERE rowid = ?1", {rowId});
}

bool keyTheName(Store& store, const BrokenRow&) { return keyNames(store); }

bool keepNameTwins(Store& store, const BrokenRow& row) {
    const NamedKind* kind = kindOfTable(row.text("kind"));
    return !kind || keepTwins(store, kind->table, "kept_twin", row.text("ids"));
}

bool keepBarcodeTwins(Store& store, const BrokenRow& row) {
    return keepTwins(store, "media", "kept_barcode_twin", row.text("media"));
}

bool settleSpareWithData(Store& store, const BrokenRow& row) {
    const std::string holdsData = "EXISTS (SELECT 1 FROM media_jobs p WHERE p.media_id = media.id)";
    return run(store,
               "UPDATE media SET status = " + medium::stateSql(medium::State::Active) +
                   ", scratch_pool_id = NULL WHERE id = ?1 AND " + holdsData,
               {row.integer("id")}) &&
           run(store, "UPDATE media SET copy_id = NULL WHERE id = ?1 AND NOT " + holdsData, {row.integer("id")});
}

bool releaseEmptiedMedia(Store& store, const BrokenRow&) { return data::releaseEmptiedMedia(store); }

bool holdJobOnItsMedium(Store& store, const BrokenRow& row) {
    const int64_t mediumId = row.integer("media_id"), jobId = row.integer("job_id");
    // A completed job's data on a medium of a copy that exists: the copy holds the job there.
    if (!run(store,
             "INSERT OR IGNORE INTO job_copies(job_id, copy_id) SELECT j.id, c.id FROM jobs j "
             "JOIN storage_policy_copies c ON c.id = ?2 WHERE j.id = ?1 AND " +
                 jobs::isJobState("j.state", jobs::State::Completed),
             {jobId, row.isNull("copy_id") ? int64_t{0} : row.integer("copy_id")}))
        return false;
    Statement held(store.handle(), "SELECT 1 FROM job_copies WHERE job_id = ?1 AND copy_id = ?2",
                   {jobId, row.integer("copy_id")});
    switch (held.step()) {
    case Statement::Step::Row: return true;
    case Statement::Step::Done: break;
    case Statement::Step::Error: return false;
    }
    held.reset();
    return takeJobOffMedium(store, mediumId, jobId);
}

bool releaseBadMedium(Store& store, const BrokenRow& row) { return data::releaseMedium(store, row.integer("id"), 0); }

bool settleMedium(Store& store, const BrokenRow& row) { return medium::settle(store, row.integer("id")); }

bool keepMediumInOneDrive(Store& store, const BrokenRow& row) {
    const int64_t mediumId = row.integer("media_id");
    return medium::settle(store, mediumId) &&
           run(store,
               "UPDATE drives SET media_id = NULL WHERE media_id = ?1 AND id <> (SELECT min(id) FROM drives "
               "WHERE media_id = ?1)",
               {mediumId});
}

bool putMediumWhereItsLibrarySays(Store& store, const BrokenRow& row) {
    Statement held(store.handle(),
                   "SELECT m.id, m.location, p.library_id = m.library_id FROM drives d JOIN master_drive_pools p "
                   "ON p.id = d.master_pool_id JOIN media m ON m.id = d.media_id WHERE d.id = ?1",
                   {row.integer("drive")});
    switch (held.step()) {
    case Statement::Step::Row: break;
    case Statement::Step::Done: return true;
    case Statement::Step::Error: return false;
    }
    const int64_t mediumId = held.integer(0);
    const std::string location = held.text(1);
    const bool ofItsLibrary = held.integer(2) != 0;
    held.reset();
    if (ofItsLibrary && !medium::comeInto(store, mediumId, row.integer("library_id"), location)) return false;
    return medium::settle(store, mediumId);
}

bool freeSharedSlot(Store& store, const BrokenRow& row) {
    std::vector<int64_t> media = idsIn(row.text("media"));
    if (!media.empty()) media.erase(media.begin());
    return settleEach(store, media);
}

bool joinCopyOfItsJobs(Store& store, const BrokenRow& row) {
    const int64_t mediumId = row.integer("id");
    if (!run(store,
             "UPDATE media SET copy_id = (SELECT h.copy_id FROM media_jobs p JOIN job_copies h ON h.job_id = p.job_id "
             "JOIN storage_policy_copies c ON c.id = h.copy_id WHERE p.media_id = media.id ORDER BY h.copy_id "
             "LIMIT 1) WHERE id = ?1 AND EXISTS (SELECT 1 FROM media_jobs p JOIN job_copies h ON h.job_id = "
             "p.job_id JOIN storage_policy_copies c ON c.id = h.copy_id WHERE p.media_id = media.id)",
             {mediumId}))
        return false;
    Statement copy(store.handle(),
                   "SELECT 1 FROM media m JOIN storage_policy_copies c ON c.id = m.copy_id "
                   "WHERE m.id = ?1",
                   {mediumId});
    switch (copy.step()) {
    case Statement::Step::Row: return true;
    case Statement::Step::Done: break;
    case Statement::Step::Error: return false;
    }
    copy.reset();
    return run(store, "DELETE FROM media_chunks WHERE media_id = ?1", {mediumId}) &&
           run(store, "DELETE FROM media_jobs WHERE media_id = ?1", {mediumId}) &&
           data::releaseMedium(store, mediumId, 0);
}

bool holdJobOnMediumNotLibrary(Store& store, const BrokenRow& row) {
    return run(store,
               "UPDATE job_copies SET library_id = NULL WHERE job_id = ?1 AND copy_id = ?2 AND EXISTS (SELECT 1 "
               "FROM media_jobs p JOIN media m ON m.id = p.media_id WHERE p.job_id = ?1 AND m.copy_id = ?2)",
               {row.integer("job_id"), row.integer("copy_id")});
}

bool dropGoneTapetrailPlace(Store& store, const BrokenRow& row) {
    const std::string place = row.text("place");
    const int64_t policy = row.integer("policy_id");
    if (place == "source")
        return run(store, "DELETE FROM tapetrail_sources WHERE policy_id = ?1 AND type = ?2 AND place_id = ?3",
                   {policy, row.integer("type"), row.integer("id")});
    if (place == "destination")
        return run(store, "UPDATE tapetrail_policies SET destination_type = 0, destination_id = 0 WHERE id = ?1",
                   {policy});
    // A copy's row: its storage policy in the type column, its copy in the id column.
    return run(store, "DELETE FROM tapetrail_copies WHERE policy_id = ?1 AND storage_policy_id = ?2 AND copy_id = ?3",
               {policy, row.integer("type"), row.integer("id")});
}

bool rememberWhereMediumLies(Store& store, const BrokenRow& row) {
    return run(store,
               "UPDATE tapetrail_action_media SET from_library_id = m.library_id, from_exported = m.exported, "
               "from_location_id = (SELECT e.id FROM locations e WHERE e.id = m.export_location_id) FROM media m "
               "WHERE m.id = tapetrail_action_media.media_id AND tapetrail_action_media.action_id = ?1 "
               "AND tapetrail_action_media.media_id = ?2",
               {row.integer("action_id"), row.integer("media_id")});
}

bool takeUnfinishedJobOffCopy(Store& store, const BrokenRow& row) {
    return data::takeOffCopy(store, row.integer("job_id"), row.integer("copy_id"));
}

bool nameThePolicyOfItsCopies(Store& store, const BrokenRow& row) {
    return run(store,
               "UPDATE jobs SET storage_policy_name = (SELECT p.name FROM job_copies h JOIN storage_policy_copies c "
               "ON c.id = h.copy_id JOIN storage_policies p ON p.id = c.policy_id WHERE h.job_id = jobs.id LIMIT 1) "
               "WHERE id = ?1 AND (SELECT count(DISTINCT c.policy_id) FROM job_copies h JOIN storage_policy_copies c "
               "ON c.id = h.copy_id WHERE h.job_id = jobs.id) = 1",
               {row.integer("job_id")});
}

bool releaseRetentionOffCopy(Store& store, const BrokenRow& row) {
    return history::releaseRetention(store, row.integer("job_id"), row.integer("copy_id"));
}

bool pinRetainedJob(Store& store, const BrokenRow& row) { return history::updatePinned(store, row.integer("id")); }

bool retainPinnedJob(Store& store, const BrokenRow& row) {
    const int64_t jobId = row.integer("id");
    std::vector<int64_t> copies;
    if (!idsOf(store, "SELECT copy_id FROM job_copies WHERE job_id = ?1 ORDER BY copy_id", {jobId}, &copies))
        return false;
    for (int64_t copy : copies)
        if (!history::retainOn(store, jobId, copy, 0)) return false;
    return history::updatePinned(store, jobId);
}

bool forgetUnheldIndex(Store& store, const BrokenRow& row) {
    return data::forgetIndexOfUnheldJob(store, row.integer("job_id"));
}

bool dropContentOfNoBackup(Store& store, const BrokenRow& row) {
    return run(store, "DELETE FROM job_content WHERE job_id = ?1", {row.integer("job_id")});
}

bool recordIndexedPath(Store& store, const BrokenRow& row) {
    return run(store,
               "INSERT INTO job_content(job_id, position, path) SELECT ?1, COALESCE(max(position) + 1, 0), ?2 "
               "FROM job_content WHERE job_id = ?1 AND NOT EXISTS (SELECT 1 FROM job_content WHERE job_id = ?1 "
               "AND path = ?2)",
               {row.integer("job_id"), row.text("path")});
}

bool endReaderOfGoneData(Store& store, const BrokenRow& row) {
    return endJob(store, row.integer("reader_job_id"), kCode<"NoProtectedFiles">,
                  "No copy holds the data of job " + row.text("job_id") +
                      ", which the job reads: the job ends. Start it again for what is held.");
}

bool endAuxCopyOffItsPrimary(Store& store, const BrokenRow& row) {
    return endJob(store, row.integer("reader_job_id"), kCode<"NoProtectedFiles">,
                  "The primary copy of the aux copy's storage policy does not hold job " + row.text("job_id") +
                      ", which the aux copy reads: the job ends. Start it again for what the primary copy holds.");
}

bool endRestoreOfAnotherClient(Store& store, const BrokenRow& row) {
    return endJob(store, row.integer("reader_job_id"), kCode<"NoProtectedFiles">,
                  "Job " + row.text("job_id") + ", whose data the restore reads, is another client's: the job ends. "
                  "Start it again for what its source client's jobs hold.");
}

bool targetEverySecondaryCopy(Store& store, const BrokenRow& row) {
    return run(store, "UPDATE aux_copy_jobs SET copy_id = NULL WHERE job_id = ?1", {row.integer("job_id")});
}

bool keepOnePrimaryCopy(Store& store, const BrokenRow& row) {
    const int64_t policy = row.integer("id");
    // The first primary copy and the first primary snap copy stay primary.
    if (!run(store,
             "UPDATE storage_policy_copies SET is_primary = 0 WHERE policy_id = ?1 AND is_primary <> 0 AND id NOT IN "
             "(SELECT min(id) FROM storage_policy_copies WHERE policy_id = ?1 AND is_primary <> 0 GROUP BY is_snap <> "
             "0)",
             {policy}))
        return false;
    // With none, the first copy that is no snap copy, else the first, becomes primary.
    return run(store,
               "UPDATE storage_policy_copies SET is_primary = 1 WHERE id = (SELECT id FROM storage_policy_copies "
               "WHERE policy_id = ?1 ORDER BY is_snap <> 0, id LIMIT 1) AND NOT EXISTS (SELECT 1 FROM "
               "storage_policy_copies WHERE policy_id = ?1 AND is_primary <> 0)",
               {policy});
}

bool forgetGonePolicyName(Store& store, const BrokenRow& row) {
    const std::string kind = row.text("kind");
    if (kind == "setting") return data::setDrStoragePolicy(store, "") == 0;
    const int64_t id = row.integer("id");
    if (kind == "subclient")
        return run(
            store,
            "UPDATE subclients SET storage_policy = '' WHERE id = ?1 AND " + policyNamed("storage_policy") + " IS NULL",
            {id});
    if (kind == "backup set")
        return run(store,
                   "UPDATE backup_sets SET storage_policy = '' WHERE id = ?1 AND " + policyNamed("storage_policy") +
                       " IS NULL",
                   {id});
    for (const char* column : {"default_sp", "commandline_sp", "log_sp"})
        if (!run(store,
                 std::string("UPDATE instances SET ") + column + " = '' WHERE id = ?1 AND " + policyNamed(column) +
                     " IS NULL",
                 {id}))
            return false;
    return true;
}

bool repointDataPath(Store& store, const BrokenRow& row) {
    const std::string owner = row.text("owner");
    const bool silo = owner.ends_with("silo");
    const bool ofCopy = owner.starts_with("copy");
    const std::string table =
        ofCopy ? (silo ? "storage_policy_copy_settings" : "copy_data_paths") : "storage_policy_settings";
    const std::string key = ofCopy ? "copy_id" : "policy_id";
    const std::string prefix = silo ? "silo_" : "";
    const std::string mediaAgent = prefix + "media_agent_id", library = prefix + "library_id",
                      pool = prefix + "scratch_pool_id";
    // The path's own columns, named with their table inside the queries of other tables.
    const std::string ownMediaAgent = table + "." + mediaAgent, ownLibrary = table + "." + library,
                      ownPool = table + "." + pool;
    const std::string exists = dataPathExists(ownMediaAgent, ownLibrary, ownPool);
    // The path keeps its library: its media agent is the library's, and its
    // scratch pool, where the library is not magnetic, the library's first
    // when the one it names is not the library's. A copy's path that would
    // then repeat another of its paths is that path.
    const std::string repoint =
        "UPDATE OR IGNORE " + table + " SET " + mediaAgent + " = COALESCE((SELECT l.media_agent_id FROM libraries l " +
        "WHERE l.id = " + ownLibrary + "), " + ownMediaAgent + "), " + pool + " = CASE WHEN EXISTS (SELECT 1 FROM " +
        "scratch_pools sp WHERE sp.id = " + ownPool + " AND sp.library_id = " + ownLibrary + ") THEN " + ownPool +
        " ELSE COALESCE((SELECT min(sp.id) FROM scratch_pools sp WHERE sp.library_id = " + ownLibrary + "), " +
        ownPool + ") END WHERE " + key + " = ?1 AND " + library + " = ?2 AND NOT " + exists;
    const std::initializer_list<Value> values = {row.integer("id"), row.integer("library_id")};
    if (!run(store, repoint, values)) return false;
    if (silo)
        return run(store,
                   "UPDATE " + table + " SET silo_backup = 0 WHERE " + key + " = ?1 AND silo_library_id = ?2 AND NOT " +
                       exists,
                   values);
    if (ofCopy)
        return run(store, "DELETE FROM copy_data_paths WHERE copy_id = ?1 AND library_id = ?2 AND NOT " + exists,
                   values);
    // A storage policy's own path takes a path of its primary copy that exists.
    const std::string primaryPath =
        "FROM copy_data_paths d JOIN storage_policy_copies c ON c.id = d.copy_id "
        "WHERE c.policy_id = ?1 AND c.is_primary <> 0 AND " +
        dataPathExists("d.media_agent_id", "d.library_id", "d.scratch_pool_id");
    return run(store,
               "UPDATE storage_policy_settings SET (media_agent_id, library_id, drive_pool_id, scratch_pool_id) = "
               "(SELECT d.media_agent_id, d.library_id, d.drive_pool_id, d.scratch_pool_id " +
                   primaryPath + " ORDER BY d.rowid LIMIT 1) WHERE policy_id = ?1 AND library_id = ?2 AND NOT " +
                   exists + " AND EXISTS (SELECT 1 " + primaryPath + ")",
               values);
}

bool forgetGoneIncrementalPolicy(Store& store, const BrokenRow& row) {
    return run(store, "UPDATE storage_policy_settings SET incremental_policy_id = 0 WHERE policy_id = ?1",
               {row.integer("policy_id")});
}

bool forgetForeignSourceCopy(Store& store, const BrokenRow& row) {
    return run(store, "UPDATE storage_policy_copy_settings SET source_copy_id = 0 WHERE copy_id = ?1",
               {row.integer("copy_id")});
}

bool forgetGoneReplicationTargets(Store& store, const BrokenRow& row) {
    const int64_t id = row.integer("id");
    return run(store,
               "UPDATE replication_sets SET destination_client_id = 0 WHERE id = ?1 AND NOT EXISTS (SELECT 1 "
               "FROM clients c WHERE c.id = destination_client_id)",
               {id}) &&
           run(store,
               "UPDATE replication_sets SET policy_name = '' WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM "
               "replication_policies p WHERE " +
                   sameName("replication_policies", "p.name", "replication_sets.policy_name") + ")",
               {id});
}

bool followTheInstance(Store& store, const BrokenRow& row) {
    const int64_t jobId = row.integer("id");
    // The job belongs to the entity it names last, and to the entities above it.
    if (!run(store,
             "UPDATE jobs SET backup_set_id = COALESCE((SELECT s.backup_set_id FROM subclients s "
             "WHERE s.id = jobs.subclient_id), backup_set_id) WHERE id = ?1",
             {jobId}) ||
        !run(store,
             "UPDATE jobs SET instance_id = COALESCE((SELECT b.instance_id FROM backup_sets b "
             "WHERE b.id = jobs.backup_set_id), instance_id) WHERE id = ?1",
             {jobId}) ||
        !run(store,
             "UPDATE jobs SET app_type = (SELECT i.type_id FROM instances i WHERE i.id = jobs.instance_id) "
             "WHERE id = ?1 AND app_type <> 0 AND instance_id IS NOT NULL",
             {jobId}))
        return false;
    InstanceOf instance;
    return instanceOf(store,
                      "SELECT i.id, i.client_id FROM jobs j JOIN instances i ON i.id = j.instance_id WHERE j.id = ?1",
                      jobId, &instance) &&
           (!instance.found || data::moveJobsWith(store, instance.id, instance.clientId));
}

bool nameJobEntities(Store& store, const BrokenRow& row) {
    return run(store,
               "UPDATE jobs SET client_name = COALESCE((SELECT name FROM clients WHERE id = jobs.client_id), "
               "client_name), instance_name = COALESCE((SELECT name FROM instances WHERE id = jobs.instance_id), "
               "instance_name), backup_set_name = COALESCE((SELECT name FROM backup_sets "
               "WHERE id = jobs.backup_set_id), backup_set_name), subclient_name = COALESCE((SELECT name "
               "FROM subclients WHERE id = jobs.subclient_id), subclient_name) WHERE id = ?1",
               {row.integer("id")});
}

bool nameJobMediaAgentAndDestination(Store& store, const BrokenRow& row) {
    return run(store,
               "UPDATE jobs SET media_agent_name = COALESCE((SELECT name FROM media_agents WHERE id = "
               "jobs.media_agent_id), media_agent_name), destination_client_name = COALESCE((SELECT name FROM clients "
               "WHERE id = jobs.destination_client_id), destination_client_name) WHERE id = ?1",
               {row.integer("id")});
}

bool followTheUpdateTarget(Store& store, const BrokenRow& row) {
    const int64_t jobId = row.integer("job_id");
    const std::string kind = row.text("target_kind");
    if (kind == "client")
        return run(store,
                   "UPDATE update_jobs SET target_id = j.client_id, target_name = j.client_name FROM jobs j "
                   "WHERE j.id = update_jobs.job_id AND update_jobs.job_id = ?1 AND j.client_id IS NOT NULL",
                   {jobId});
    if (kind == "hubserve")
        return run(store, "UPDATE update_jobs SET target_id = ?2 WHERE job_id = ?1",
                   {jobId, int64_t{kHubserveClientId}});
    if (kind != "mediaagent") return true;
    std::vector<int64_t> agent;
    if (!idsOf(store, "SELECT id FROM media_agents WHERE id = ?1", {row.integer("target_id")}, &agent)) return false;
    if (agent.empty())
        return endJob(store, jobId, kCode<"NoSuchMediaAgent">,
                      "The media agent " + row.text("target_name") + " the job updates is gone: the job ends.");
    return run(store,
               "UPDATE update_jobs SET target_name = m.name FROM media_agents m WHERE m.id = update_jobs.target_id "
               "AND update_jobs.job_id = ?1",
               {jobId});
}

bool followTheJob(Store& store, const BrokenRow& row) {
    const int64_t entry = row.integer("id");
    // An entry of a job that exists takes its job's entities; any other
    // follows the subclient and backup set it names.
    return run(store,
               "UPDATE protected_files SET client_id = j.client_id, backup_set_id = j.backup_set_id, "
               "subclient_id = j.subclient_id FROM jobs j WHERE j.id = protected_files.job_id "
               "AND protected_files.id = ?1 AND j.client_id IS NOT NULL",
               {entry}) &&
           run(store,
               "UPDATE protected_files SET backup_set_id = COALESCE((SELECT s.backup_set_id FROM subclients s "
               "WHERE s.id = protected_files.subclient_id), backup_set_id) WHERE id = ?1 AND NOT EXISTS "
               "(SELECT 1 FROM jobs j WHERE j.id = protected_files.job_id)",
               {entry}) &&
           run(store,
               "UPDATE protected_files SET client_id = COALESCE((SELECT i.client_id FROM backup_sets b "
               "JOIN instances i ON i.id = b.instance_id WHERE b.id = protected_files.backup_set_id), client_id) "
               "WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM jobs j WHERE j.id = protected_files.job_id)",
               {entry});
}

bool followTheEntity(Store& store, const BrokenRow& row) {
    if (row.text("kind") != "agent password")
        return run(store,
                   "UPDATE schedule_policy_targets SET client_id = COALESCE((SELECT i.client_id FROM instances i "
                   "WHERE i.id = " +
                       instanceOfEntity("schedule_policy_targets") +
                       "), client_id), type_id = CASE WHEN type_id IS NULL THEN NULL ELSE COALESCE((SELECT "
                       "i.type_id FROM instances i WHERE i.id = " +
                       instanceOfEntity("schedule_policy_targets") + "), type_id) END WHERE rowid = ?1",
                   {row.integer("row")});
    // A password is sealed for its entity: it moves with the instance it lies under.
    InstanceOf instance;
    return instanceOf(store,
                      "SELECT i.id, i.client_id FROM agent_passwords t JOIN instances i ON i.id = " +
                          instanceOfEntity("t") + " WHERE t.id = ?1",
                      row.integer("row"), &instance) &&
           (!instance.found ||
            users::moveAgentPasswords(store, instance.id, instance.clientId) != kCode<"StoreFailure">);
}

bool installDeconfiguredDatapod(Store& store, const BrokenRow& row) {
    // Named as another client's Datapod of the type is, where one is.
    return run(store,
               "INSERT INTO agents(client_id, type_id, name, inactive) SELECT ?1, ?2, COALESCE((SELECT name FROM "
               "agents WHERE type_id = ?2 ORDER BY id LIMIT 1), 'Agent type ' || ?2), 1 WHERE EXISTS (SELECT 1 FROM "
               "clients WHERE id = ?1) AND NOT EXISTS (SELECT 1 FROM agents WHERE client_id = ?1 AND type_id = ?2)",
               {row.integer("client_id"), row.integer("type_id")});
}

bool nameOrDropSubclientDatabase(Store& store, const BrokenRow& row) {
    const std::initializer_list<Value> database = {row.integer("subclient_id"), row.integer("position")};
    const std::string ofItsInstance =
        "FROM sql_databases q JOIN backup_sets b ON b.instance_id = q.instance_id JOIN subclients s "
        "ON s.backup_set_id = b.id WHERE s.id = subclient_databases.subclient_id AND q.id = "
        "subclient_databases.database_id";
    return run(store,
               "UPDATE subclient_databases SET name = (SELECT q.name " + ofItsInstance +
                   ") WHERE subclient_id = ?1 AND position = ?2 AND EXISTS (SELECT 1 " + ofItsInstance + ")",
               database) &&
           run(store,
               "DELETE FROM subclient_databases WHERE subclient_id = ?1 AND position = ?2 AND NOT EXISTS (SELECT 1 " +
                   ofItsInstance + ")",
               database);
}

bool endJobOfUnknownState(Store& store, const BrokenRow& row) {
    return endJob(store, row.integer("id"), kCode<"JobStateRefused">,
                  "The job was in the state " + row.text("state") +
                      ", which this build of the Hubserve does not know: the job ends.");
}

bool setEndTime(Store& store, const BrokenRow& row) {
    const std::string active = jobs::isActiveJob("state");
    return run(store,
               "UPDATE jobs SET end_time = CASE WHEN " + active +
                   " THEN 0 WHEN start_time > 0 THEN start_time ELSE ?2 END WHERE id = ?1",
               {row.integer("id"), static_cast<int64_t>(std::time(nullptr))});
}

bool endRestoreWithoutDestination(Store& store, const BrokenRow& row) {
    const int64_t jobId = row.integer("id");
    Statement named(store.handle(), "SELECT destination_client_name FROM jobs WHERE id = ?1", {jobId});
    if (named.step() == Statement::Step::Error) return false;
    const std::string client = named.text(0);
    named.reset();
    YSDKResult code = kCode<"NoSuchEntity">;
    std::string what = "is gone";
    if (!row.isNull("destination_client_id")) {
        code = refuseUnlessConfigured(store, static_cast<int>(row.integer("destination_client_id")),
                                      static_cast<int>(row.integer("app_type")));
        if (code == kCode<"StoreFailure">) return false;
        if (code == 0) return true;
        what = code == kSdkClientDeconfigured  ? "is deconfigured"
               : code == kSdkAgentDeconfigured ? "has its Datapod of the restore's type deconfigured"
               : code == kCode<"NoSuchEntity"> ? "is gone"
                                               : "has no Datapod of the restore's type";
        forgetRefusalText();
    }
    return endJob(store, jobId, code, "The client " + client + " the restore writes to " + what + ": the job ends.");
}

bool endWriterOfDeconfiguredClient(Store& store, const BrokenRow& row) {
    return endJob(store, row.integer("id"), kSdkClientDeconfigured,
                  "The client " + row.text("client") + " the job works for is deconfigured: the job ends.");
}

bool endWriterOfDeconfiguredDatapod(Store& store, const BrokenRow& row) {
    return endJob(store, row.integer("id"), kSdkAgentDeconfigured,
                  "The Datapod of agent type " + row.text("app_type") +
                      " the job works for is deconfigured on its client: the job ends.");
}

bool endWriterWithoutPrimaryCopy(Store& store, const BrokenRow& row) {
    return endJob(store, row.integer("id"), kCode<"NoSuchStoragePolicy">,
                  "The storage policy " + row.text("policy") +
                      " the job writes to is gone, or has no primary copy: the job ends.");
}

bool holdTaskClient(Store& store, const BrokenRow& row) {
    int clientId = 0;
    const YSDKResult found =
        findConfiguredClient(store, static_cast<int>(row.integer("client_id")), row.text("client"), &clientId);
    if (found == kCode<"StoreFailure">) return false;
    forgetRefusalText();
    if (found == 0)
        return run(store, "UPDATE jobs SET client_id = ?2 WHERE id = ?1", {row.integer("id"), int64_t{clientId}});
    return endJob(store, row.integer("id"), found,
                  "The client " + row.text("client") + " the task works on " +
                      (found == kSdkClientDeconfigured ? "is deconfigured" : "is gone") + ": the job ends.");
}

bool endAuxCopyWithoutTarget(Store& store, const BrokenRow& row) {
    return endJob(store, row.integer("id"), kCode<"NoSuchStoragePolicy">,
                  "The storage policy or the copy the aux copy writes to is gone: the job ends.");
}

bool endSecondJob(Store& store, const BrokenRow& row) {
    const std::vector<int64_t> running = idsIn(row.text("jobs"));
    for (size_t i = 1; i < running.size(); ++i)
        if (!endJob(store, running[i], kCode<"JobAlreadyRunning">,
                    "A " + row.text("operation") + " job (" + std::to_string(running.front()) +
                        ") is already running: the Hubserve runs one at a time, and this one ends."))
            return false;
    return true;
}

bool keepMountOnItsClient(Store& store, const BrokenRow& row) {
    int clientId = 0;
    const YSDKResult found = findConfiguredClient(store, 0, row.text("client"), &clientId);
    if (found == kCode<"StoreFailure">) return false;
    forgetRefusalText();
    if (found != 0)
        return run(store, "UPDATE snapshots SET mounted = 'No', mount_host = '', mount_path = '' WHERE id = ?1",
                   {row.integer("id")});
    return run(store, "UPDATE snapshots SET mount_host = (SELECT name FROM clients WHERE id = ?2) WHERE id = ?1",
               {row.integer("id"), int64_t{clientId}});
}

}  // namespace ysdk::repairs
