#include "ysdk/Invariants.h"

#include <sqlite3.h>

#include <cstdlib>

#include "sdk/TrackingRecords.h"
#include "ysdk/Answer.h"
#include "ysdk/DataPaths.h"
#include "ysdk/JobData.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Jobs.h"
#include "ysdk/Medium.h"
#include "ysdk/Names.h"
#include "ysdk/Repairs.h"
#include "ysdk/Session.h"
#include "ysdk/Tracking.h"

namespace ysdk {

namespace {

// The columns of a kind's scope, each followed by ", " (none for a kind
// whose names are unique store-wide).
std::string scopeOf(const NamedKind& kind) {
    std::string columns;
    for (const char* column : kind.scope)
        if (column) columns += std::string(column) + ", ";
    return columns;
}

// Which named kinds a query over them takes.
enum class Kinds {
    All,
    Keyed,  // the kinds unique by their names' keys
    Unique,  // the kinds an index keeps unique by a name: the keyed kinds and replication sets, by the exact name
};

// A query over the named kinds taken of the SQL that `select` makes of its table.
template <typename Select>
std::string overNamedKinds(Kinds taken, Select select) {
    std::string query;
    for (const NamedKind& kind : namedKinds()) {
        if (taken == Kinds::Keyed && kind.rule != NameRule::Key) continue;
        if (taken == Kinds::Unique && kind.rule == NameRule::Barcode) continue;
        if (!query.empty()) query += " UNION ALL ";
        query += select(kind);
    }
    return query;
}

// The rows of `table` (alias t, with client_id, instance_id, backup_set_id
// and subclient_id columns) whose client, and agent type (`typeColumn`, none
// when empty; a row naming none, 0, names no agent), are not those of the
// instance, backup set and subclient they name, or whose instance is not its
// backup set's, or backup set not its subclient's: each entity named or the
// parent of one named.
std::string entitiesDisagree(const std::string& table, const std::string& typeColumn, const std::string& shown) {
    return "SELECT " + shown + " FROM " + table +
           " t LEFT JOIN subclients s ON s.id = t.subclient_id "
           "LEFT JOIN backup_sets b ON b.id = COALESCE(t.backup_set_id, s.backup_set_id) "
           "LEFT JOIN instances i ON i.id = COALESCE(t.instance_id, b.instance_id) "
           "WHERE (s.id IS NOT NULL AND s.backup_set_id IS NOT b.id) OR (b.id IS NOT NULL AND b.instance_id IS NOT "
           "i.id) "
           "OR (i.id IS NOT NULL AND (i.client_id IS NOT t.client_id" +
           (typeColumn.empty() ? "" : " OR (t." + typeColumn + " <> 0 AND i.type_id IS NOT t." + typeColumn + ")") +
           "))";
}

// The SQL condition that a client (its id the SQL expression gives) has a
// Datapod of the agent type the other gives.
std::string hasDatapod(const std::string& client, const std::string& type) {
    return "EXISTS (SELECT 1 FROM agents a WHERE a.client_id = " + client + " AND a.type_id = " + type + ")";
}

// The SQL condition that a place of a Tapetrail policy (its type and id
// columns) exists: a library that is no shelf, a media shelf, or an export
// location.
std::string trackedPlaceExists(const std::string& type, const std::string& id) {
    const std::string shelf = std::to_string(medium::kShelfLibraryType);
    return "CASE " + type + " WHEN " + std::to_string(kTapetrailLibrary) +
           " THEN EXISTS (SELECT 1 FROM libraries l WHERE l.id = " + id + " AND l.type <> " + shelf + ") WHEN " +
           std::to_string(kTapetrailShelf) + " THEN EXISTS (SELECT 1 FROM libraries l WHERE l.id = " + id +
           " AND l.type = " + shelf + ") WHEN " + std::to_string(kTapetrailLocation) +
           " THEN EXISTS (SELECT 1 FROM locations e WHERE e.id = " + id + ") ELSE 0 END";
}

// The SQL condition that a text column holds a control character (C0, DEL
// or C1: kslib::holdsControlCharacter), a line feed aside when `lineFeeds`.
std::string holdsControl(const std::string& column, bool lineFeeds) {
    const std::string c0 =
        lineFeeds ? "char(1) || '-' || char(9) || char(11) || '-' || char(31)" : "char(1) || '-' || char(31)";
    return column + " GLOB '*[' || " + c0 + " || char(127) || '-' || char(159) || ']*'";
}

std::vector<Invariant> made() {
    const std::string active = jobs::isActiveJob("state");
    const std::string finished = jobs::isKnownJobState("state") + " AND NOT (" + active + ")";
    const std::string writingToPrimary =
        operationsSql([](const JobKind& kind) { return kind.writes == data::Writes::PrimaryCopy; });
    const std::string writingToAuxCopies =
        operationsSql([](const JobKind& kind) { return kind.writes == data::Writes::AuxCopyTargets; });
    // A restore reads from any copy, and writes to its destination client.
    const std::string restoring = operationsSql([](const JobKind& kind) { return kind.reads == data::Reads::AnyCopy; });
    const std::string inLibrary = medium::liesIn("m", {medium::Place::InLibrary});
    const std::string actionMayPutBack = tracking::actionMayPutBack("a.state");
    return {
        {"foreign_keys_hold", "Every reference names a row that exists.",
         "SELECT \"table\" AS child, rowid AS row, parent, fkid FROM pragma_foreign_key_check", "",
         repairs::dropDanglingReference, ""},

        {"integrity_holds", "SQLite's integrity check finds no fault in the store's file.",
         "SELECT integrity_check AS fault FROM pragma_integrity_check WHERE integrity_check <> 'ok'", "", nullptr,
         "Stop every tool that uses the store and put back the copy of its file saved before the damage; the sqlite3 "
         "shell's .recover command saves what of it remains readable."},

        // Names. Two invariants only restate a unique index of the schema:
        // names_unique_by_key (each keyed kind's <table>_name_key, and
        // replication_sets_name) and
        // barcode_names_one_medium (one_medium_per_barcode); every other
        // invariant is a rule no index or foreign key of the schema keeps.
        {"name_keys_are_folded_names", "A row of a keyed kind keeps its name's key: name_key is folded_name(name).",
         overNamedKinds(Kinds::Keyed,
                        [](const NamedKind& kind) {
                            const std::string table = kind.table;
                            return "SELECT '" + table + "' AS kind, id, name, name_key FROM " + table +
                                   " WHERE name_key IS NOT folded_name(name)";
                        }),
         "", repairs::keyTheName, ""},
        {"names_unique_by_key",
         "Of the rows of a keyed kind's scope that share a name key, or the replication sets of a client's agent "
         "that share a name, exactly one is no kept twin: the one the kind's unique index holds.",
         overNamedKinds(Kinds::Unique,
                        [](const NamedKind& kind) {
                            const std::string table = kind.table;
                            const std::string key = kind.rule == NameRule::Key ? "name_key" : kind.column;
                            return "SELECT '" + table + "' AS kind, " + key + " AS name_key, group_concat(id) AS ids, "
                                   "sum(kept_twin = 0) AS held FROM " + table + " GROUP BY " + scopeOf(kind) + key +
                                   " HAVING sum(kept_twin = 0) <> 1";
                        }),
         "", repairs::keepNameTwins, ""},
        {"names_pass_the_name_check",
         "Every stored name and barcode passes the one name check: no control character, well-formed UTF-8, "
         "no longer than its kind keeps.",
         overNamedKinds(Kinds::All,
                        [](const NamedKind& kind) {
                            const std::string table = kind.table, column = kind.column;
                            const std::string fault = "name_fault(" + column + ", '" + table + "')";
                            // The name is left out of the row: it may hold control
                            // characters that a terminal would act on.
                            return "SELECT '" + table + "' AS kind, id, " + fault + " AS fault FROM " + table +
                                   " WHERE " + fault + " IS NOT NULL";
                        }),
         "", nullptr,
         "Give the row named (its kind and id) a name that passes the check with the command that renames a row of its "
         "kind (a medium: a relabelling); a name is not changed behind the administrator's back."},
        {"barcode_names_one_medium",
         "A barcode names one medium, kept twins aside, in any case and whatever blanks lie around it.",
         "SELECT " + trimmedBarcode("barcode") +
             " COLLATE NOCASE AS barcode, group_concat(id) AS media FROM media "
             "WHERE kept_barcode_twin = 0 GROUP BY 1 HAVING count(*) > 1",
         "", repairs::keepBarcodeTwins, ""},

        // Media and drives.
        {"spare_medium_holds_nothing", "A spare medium belongs to no copy and holds no job's data.",
         "SELECT m.id, m.barcode, m.copy_id FROM media m WHERE m.status = 'Spare' AND (m.copy_id IS NOT NULL "
         "OR EXISTS (SELECT 1 FROM media_jobs j WHERE j.media_id = m.id))",
         "", repairs::settleSpareWithData, ""},
        // A spare marked full or appendable holds no job either, and stays in no copy.
        {"medium_in_a_copy_holds_a_job", "A medium is in a copy, or active, only while it holds some job's data.",
         "SELECT m.id, m.barcode, m.status, m.copy_id FROM media m WHERE (m.copy_id IS NOT NULL OR m.status = " +
             medium::stateSql(medium::State::Active) +
             ") AND NOT EXISTS (SELECT 1 FROM media_jobs p WHERE p.media_id = m.id)",
         "", repairs::releaseEmptiedMedia,
         "A medium whose copy holds a job on none of its media (as builds before media recorded their jobs left it) "
         "may hold that job's data, and keeps its copy: prune the job off the copy when its data is no longer needed "
         "(yoperation agedata -delbyjobid -j <job>)."},
        {"medium_holds_jobs_of_its_copy", "A medium holds only jobs that its copy holds (a medium of no copy none).",
         "SELECT p.media_id, m.barcode, m.copy_id, p.job_id FROM media_jobs p JOIN media m ON m.id = p.media_id "
         "WHERE NOT EXISTS (SELECT 1 FROM job_copies h WHERE h.job_id = p.job_id AND h.copy_id = m.copy_id)",
         "", repairs::holdJobOnItsMedium, ""},
        {"bad_medium_in_no_pool", "A medium marked bad that belongs to no copy lies in no scratch pool.",
         "SELECT id, barcode, scratch_pool_id FROM media WHERE status = 'Bad' AND copy_id IS NULL "
         "AND scratch_pool_id IS NOT NULL",
         "", repairs::releaseBadMedium, ""},
        {"medium_pool_of_its_library", "A medium's scratch pool is a pool of the medium's library.",
         "SELECT m.id, m.barcode, m.library_id, s.library_id AS pool_library FROM media m "
         "JOIN scratch_pools s ON s.id = m.scratch_pool_id WHERE s.library_id <> m.library_id",
         "", repairs::settleMedium, ""},
        {"medium_in_one_drive", "A medium is loaded in one drive at most.",
         "SELECT media_id, group_concat(id) AS drives FROM drives WHERE media_id IS NOT NULL GROUP BY media_id "
         "HAVING count(*) > 1",
         "", repairs::keepMediumInOneDrive, ""},
        {"drive_holds_a_medium_of_its_library",
         "A drive holds only a medium of its own library that lies there: not exported, in no container, on no shelf.",
         "SELECT d.id AS drive, m.barcode, m.library_id, p.library_id AS drive_library, m.exported, m.container_id "
         "FROM drives d JOIN master_drive_pools p ON p.id = d.master_pool_id JOIN media m ON m.id = d.media_id "
         "WHERE m.library_id <> p.library_id OR NOT " +
             inLibrary,
         "", repairs::putMediumWhereItsLibrarySays, ""},
        {"one_medium_per_slot", "A slot of a library holds one medium at most.",
         "SELECT m.library_id, m.location, group_concat(m.id) AS media FROM media m WHERE " +
             medium::holdsItsSlot("m") + " GROUP BY m.library_id, m.location HAVING count(*) > 1",
         "", repairs::freeSharedSlot, ""},
        // A container's capacity is a limit: one of capacity N holds N media
        // at most. A capacity of 0 (none given) sets no limit.
        {"container_within_its_capacity", "A container of a capacity holds no more media than its capacity.",
         "SELECT k.id, k.name, k.capacity, count(*) AS media FROM containers k JOIN media m ON m.container_id = k.id "
         "WHERE k.capacity > 0 GROUP BY k.id HAVING count(*) > k.capacity",
         "", nullptr,
         "Give the container the capacity of the media it holds (ymodify container -container <name> -cap <media>), or "
         "take the media beyond its capacity out of it; no repair chooses which tapes leave a box."},
        {"spare_medium_in_a_pool", "A spare medium (not marked bad) lies in a scratch pool.",
         "SELECT id, barcode, library_id FROM media WHERE status = " + medium::stateSql(medium::State::Spare) +
             " AND scratch_pool_id IS NULL",
         "", repairs::settleMedium, ""},
        {"medium_copy_exists", "A medium's copy exists.",
         "SELECT m.id, m.barcode, m.copy_id FROM media m WHERE m.copy_id IS NOT NULL "
         "AND NOT EXISTS (SELECT 1 FROM storage_policy_copies c WHERE c.id = m.copy_id)",
         "", repairs::joinCopyOfItsJobs, ""},
        {"exported_medium_at_a_location", "An exported medium lies at an export location.",
         "SELECT id, barcode FROM media WHERE exported <> 0 AND export_location_id IS NULL", "", nullptr,
         "Where the medium lies is not known: bring it back into its library (ylibrary import) once it is there, or "
         "export it again to the export location where it lies (ymedia export)."},
        {"held_in_a_magnetic_library", "A copy that holds a job in a library holds it in a magnetic library.",
         "SELECT h.job_id, h.copy_id, h.library_id FROM job_copies h JOIN libraries l ON l.id = h.library_id "
         "WHERE l.type <> " +
             std::to_string(kMagneticLibraryType),
         "", repairs::holdJobOnMediumNotLibrary,
         "Where a copy holds the job in a library that is not magnetic, and on none of its media, where its data lies "
         "is not known: prune the job off the copy when its data is no longer needed (yoperation agedata -delbyjobid "
         "-j <job>)."},

        // Tapetrail.
        {"tapetrail_policy_places_exist",
         "A Tapetrail policy's sources and destination, and its storage policies and copies, exist.",
         "SELECT s.policy_id, 'source' AS place, s.type, s.place_id AS id FROM tapetrail_sources s "
         "WHERE s.place_id <> -1 AND NOT (" +
             trackedPlaceExists("s.type", "s.place_id") +
             ") "
             "UNION ALL SELECT p.id, 'destination', p.destination_type, p.destination_id FROM tapetrail_policies p "
             "WHERE p.destination_type <> 0 AND NOT (p.destination_type = " +
             std::to_string(kTapetrailLibrary) + " AND p.destination_id = 0) AND NOT (" +
             trackedPlaceExists("p.destination_type", "p.destination_id") +
             ") "
             "UNION ALL SELECT c.policy_id, 'copy', c.storage_policy_id, c.copy_id FROM tapetrail_copies c "
             "WHERE (c.storage_policy_id <> 0 AND NOT EXISTS (SELECT 1 FROM storage_policies sp "
             "WHERE sp.id = c.storage_policy_id)) OR (c.copy_id <> 0 AND NOT EXISTS (SELECT 1 FROM "
             "storage_policy_copies k WHERE k.id = c.copy_id AND k.policy_id = c.storage_policy_id))",
         "", repairs::dropGoneTapetrailPlace, ""},
        {"tapetrail_action_remembers_places_that_exist",
         "A Tapetrail action that can still put its media back remembers a library and an export location that "
         "exist.",
         "SELECT am.action_id, am.media_id, am.from_library_id, am.from_location_id FROM tapetrail_action_media am "
         "JOIN tapetrail_actions a ON a.id = am.action_id WHERE " +
             actionMayPutBack +
             " AND (NOT EXISTS (SELECT 1 FROM libraries l WHERE l.id = am.from_library_id) OR "
             "(am.from_location_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM locations e "
             "WHERE e.id = am.from_location_id)))",
         "", repairs::rememberWhereMediumLies, ""},
        {"open_action_medium_where_expected",
         "A medium on its way in an open Tapetrail action lies where the action expects it.",
         "SELECT am.action_id, a.state, am.media_id, m.barcode FROM tapetrail_action_media am "
         "JOIN tapetrail_actions a ON a.id = am.action_id JOIN media m ON m.id = am.media_id WHERE NOT " +
             tracking::liesWhereActionExpects("m", "a", "am"),
         "", repairs::rememberWhereMediumLies, ""},

        // Where a job's data lives.
        {"held_job_completed", "Every job a copy holds has completed.",
         "SELECT h.job_id, h.copy_id, j.state FROM job_copies h JOIN jobs j ON j.id = h.job_id WHERE NOT (" +
             jobs::isJobState("j.state", jobs::State::Completed) + ")",
         "", repairs::takeUnfinishedJobOffCopy, ""},
        {"held_job_has_a_place", "A copy holds a job on one of its media or in a magnetic library.",
         "SELECT h.job_id, h.copy_id FROM job_copies h WHERE h.library_id IS NULL AND NOT EXISTS (SELECT 1 "
         "FROM media_jobs p JOIN media m ON m.id = p.media_id WHERE p.job_id = h.job_id AND m.copy_id = h.copy_id)",
         "", nullptr,
         "The copy holds the job on none of its media and in no library (as builds before media recorded their jobs "
         "left it): its data may lie on any medium of the copy, which keeps them; prune the job off the copy when its "
         "data is no longer needed (yoperation agedata -delbyjobid -j <job>)."},
        {"held_job_on_a_copy_of_its_policy",
         "A copy holds a job that names a storage policy only if it is a copy of that policy.",
         "SELECT h.job_id, h.copy_id, j.storage_policy_name AS policy FROM job_copies h JOIN jobs j ON j.id = h.job_id "
         "JOIN storage_policy_copies c ON c.id = h.copy_id WHERE j.storage_policy_name <> '' AND c.policy_id IS NOT " +
             policyNamed("j.storage_policy_name"),
         "", repairs::nameThePolicyOfItsCopies,
         "A job that copies of several storage policies hold: prune it off the copies of the policies it does not "
         "name (yoperation agedata -delbyjobid -j <job> -sp <policy>) once its data there is no longer needed."},
        {"retention_on_a_holding_copy", "A job is retained only on a copy that holds it.",
         "SELECT r.job_id, r.copy_id FROM job_retention r WHERE NOT EXISTS "
         "(SELECT 1 FROM job_copies h WHERE h.job_id = r.job_id AND h.copy_id = r.copy_id)",
         "", repairs::releaseRetentionOffCopy, ""},
        {"retained_job_pinned", "A job retained on any copy is pinned.",
         "SELECT j.id FROM jobs j WHERE j.pinned = 0 AND EXISTS (SELECT 1 FROM job_retention r WHERE r.job_id = j.id)",
         "", repairs::pinRetainedJob, ""},
        {"pinned_job_retained", "A pinned job is retained on some copy.",
         "SELECT j.id FROM jobs j WHERE j.pinned <> 0 AND NOT EXISTS (SELECT 1 FROM job_retention r "
         "WHERE r.job_id = j.id)",
         "", repairs::retainPinnedJob, ""},
        {"index_entry_of_a_held_job", "An index entry of a job lies on some copy that holds the job.",
         "SELECT f.id, f.path, f.job_id FROM protected_files f WHERE f.job_id IS NOT NULL "
         "AND NOT EXISTS (SELECT 1 FROM job_copies h WHERE h.job_id = f.job_id)",
         "", repairs::forgetUnheldIndex, ""},
        {"content_recorded_by_a_backup", "Only a backup job of a subclient records the content it protects.",
         "SELECT c.job_id, j.operation, count(*) AS paths FROM job_content c JOIN jobs j ON j.id = c.job_id "
         "WHERE j.category <> " +
             std::to_string(jobs::kBackupJobs) + " OR j.subclient_id IS NULL GROUP BY c.job_id",
         "", repairs::dropContentOfNoBackup, ""},
        // A job that recorded no content is left aside: an older store's, or
        // a fixture's entries of its own.
        {"index_entry_of_recorded_content",
         "A backup's index entries are paths of the content it recorded as it started.",
         "SELECT f.id, f.path, f.job_id FROM protected_files f "
         "WHERE EXISTS (SELECT 1 FROM job_content c WHERE c.job_id = f.job_id) "
         "AND NOT EXISTS (SELECT 1 FROM job_content c WHERE c.job_id = f.job_id AND c.path = f.path)",
         "", repairs::recordIndexedPath, ""},
        {"active_reader_reads_held_data",
         "Every job an active restore or aux copy reads (jobs_read) is held by some copy.",
         "SELECT s.reader_job_id, r.operation, s.job_id FROM jobs_read s JOIN jobs r ON r.id = s.reader_job_id WHERE " +
             jobs::isActiveJob("r.state") + " AND NOT EXISTS (SELECT 1 FROM job_copies h WHERE h.job_id = s.job_id)",
         "", repairs::endReaderOfGoneData, ""},
        {"active_restore_reads_its_source_client", "An active restore reads only jobs of its source client.",
         "SELECT s.reader_job_id, r.client_id, s.job_id, d.client_id AS job_client FROM jobs_read s "
         "JOIN jobs r ON r.id = s.reader_job_id JOIN jobs d ON d.id = s.job_id WHERE " +
             jobs::isActiveJob("r.state") + " AND lower(r.operation) IN " + restoring +
             " AND d.client_id IS NOT r.client_id",
         "", repairs::endRestoreOfAnotherClient, ""},
        {"active_aux_copy_reads_its_primary_copy",
         "An active aux copy reads only what its own policy's primary "
         "copy holds.",
         "SELECT s.reader_job_id, a.policy_id, s.job_id FROM jobs_read s JOIN jobs r ON r.id = s.reader_job_id "
         "JOIN aux_copy_jobs a ON a.job_id = r.id WHERE " +
             jobs::isActiveJob("r.state") +
             " AND NOT EXISTS (SELECT 1 FROM job_copies h JOIN storage_policy_copies c ON c.id = h.copy_id "
             "WHERE h.job_id = s.job_id AND c.policy_id = a.policy_id AND c.is_primary <> 0)",
         "", repairs::endAuxCopyOffItsPrimary, ""},
        {"aux_copy_writes_to_a_secondary_copy", "An aux copy job targets a secondary copy of its own policy.",
         "SELECT a.job_id, a.policy_id, a.copy_id FROM aux_copy_jobs a JOIN storage_policy_copies c "
         "ON c.id = a.copy_id WHERE c.policy_id <> a.policy_id OR c.is_primary <> 0",
         "", repairs::targetEverySecondaryCopy, ""},

        // Storage policies and what names them.
        // A primary snap copy may stand beside the primary copy.
        {"policy_has_one_primary_copy",
         "A storage policy has exactly one primary copy, and at most one primary snap copy beside it.",
         "SELECT p.id, p.name, (SELECT count(*) FROM storage_policy_copies c WHERE c.policy_id = p.id "
         "AND c.is_primary <> 0 AND c.is_snap = 0) AS primary_copies, (SELECT count(*) FROM storage_policy_copies c "
         "WHERE c.policy_id = p.id AND c.is_primary <> 0 AND c.is_snap <> 0) AS primary_snap_copies "
         "FROM storage_policies p WHERE primary_copies > 1 OR primary_snap_copies > 1 "
         "OR primary_copies + primary_snap_copies = 0",
         "", repairs::keepOnePrimaryCopy,
         "A storage policy without a copy has none to make primary: give it a copy (ycreate spcopy) or delete it "
         "(ydelete sp)."},
        {"named_storage_policy_exists",
         "The storage policy a subclient, backup set or instance names, and the DR storage policy setting, exists.",
         "SELECT 'subclient' AS kind, id, storage_policy AS policy FROM subclients WHERE storage_policy <> '' AND " +
             policyNamed("storage_policy") +
             " IS NULL UNION ALL SELECT 'backup set', id, storage_policy "
             "FROM backup_sets WHERE storage_policy <> '' AND " +
             policyNamed("storage_policy") +
             " IS NULL "
             "UNION ALL SELECT 'instance', id, default_sp FROM instances WHERE default_sp <> '' AND " +
             policyNamed("default_sp") +
             " IS NULL UNION ALL SELECT 'instance', id, commandline_sp FROM instances "
             "WHERE commandline_sp <> '' AND " +
             policyNamed("commandline_sp") +
             " IS NULL "
             "UNION ALL SELECT 'instance', id, log_sp FROM instances WHERE log_sp <> '' AND " +
             policyNamed("log_sp") +
             " IS NULL UNION ALL SELECT 'setting', 0, value FROM settings "
             "WHERE key = 'dr_storage_policy' AND " +
             policyNamed("value") + " IS NULL",
         "", repairs::forgetGonePolicyName, ""},
        {"data_path_exists",
         "Every data path of a storage policy or a copy (a silo's too) names a library that exists and a scratch pool "
         "of it.",
         "SELECT 'copy' AS owner, copy_id AS id, library_id, scratch_pool_id FROM copy_data_paths p "
         "WHERE NOT " +
             dataPathExists("p.media_agent_id", "p.library_id", "p.scratch_pool_id") +
             " UNION ALL SELECT 'policy', policy_id, library_id, scratch_pool_id "
             "FROM storage_policy_settings s WHERE NOT " +
             dataPathExists("s.media_agent_id", "s.library_id", "s.scratch_pool_id") +
             " UNION ALL SELECT 'policy silo', policy_id, silo_library_id, silo_scratch_pool_id "
             "FROM storage_policy_settings s WHERE silo_backup <> 0 AND NOT " +
             dataPathExists("s.silo_media_agent_id", "s.silo_library_id", "s.silo_scratch_pool_id") +
             " UNION ALL SELECT 'copy silo', copy_id, silo_library_id, silo_scratch_pool_id "
             "FROM storage_policy_copy_settings s WHERE silo_backup <> 0 AND NOT " +
             dataPathExists("s.silo_media_agent_id", "s.silo_library_id", "s.silo_scratch_pool_id"),
         "", repairs::repointDataPath,
         "A storage policy's own data path whose library has no scratch pool, or is gone, while its primary copy has "
         "no data path that exists: add a scratch pool to the library (ylibrary scratchpool) or give the primary copy "
         "a data path (ymodify spcopy)."},
        {"incremental_policy_exists", "A storage policy's incremental storage policy exists and is marked one.",
         "SELECT s.policy_id, s.incremental_policy_id FROM storage_policy_settings s WHERE s.incremental_policy_id <> "
         "0 "
         "AND NOT EXISTS (SELECT 1 FROM storage_policies p WHERE p.id = s.incremental_policy_id AND p.incremental <> "
         "0)",
         "", repairs::forgetGoneIncrementalPolicy, ""},
        {"source_copy_of_its_policy", "A copy's source copy is a copy of the same storage policy.",
         "SELECT k.copy_id, k.source_copy_id FROM storage_policy_copy_settings k JOIN storage_policy_copies c "
         "ON c.id = k.copy_id WHERE k.source_copy_id <> 0 AND NOT EXISTS (SELECT 1 FROM storage_policy_copies o "
         "WHERE o.id = k.source_copy_id AND o.policy_id = c.policy_id)",
         "", repairs::forgetForeignSourceCopy, ""},
        {"replication_set_names_what_exists",
         "A replication set's destination client and its replication policy exist.",
         "SELECT r.id, r.destination_client_id, r.policy_name FROM replication_sets r WHERE "
         "(r.destination_client_id <> 0 AND NOT EXISTS (SELECT 1 FROM clients c WHERE c.id = r.destination_client_id)) "
         "OR (r.policy_name <> '' AND NOT EXISTS (SELECT 1 FROM replication_policies p WHERE " +
             sameName("replication_policies", "p.name", "r.policy_name") + "))",
         "", repairs::forgetGoneReplicationTargets, ""},

        // Entities and what names them.
        {"job_of_its_entities",
         "A job's client and agent type are its instance's, backup set's and subclient's, its instance its backup "
         "set's, its backup set its subclient's.",
         entitiesDisagree("jobs", "app_type",
                          "t.id, t.client_id, t.app_type, t.instance_id, t.backup_set_id, t.subclient_id"),
         "", repairs::followTheInstance, ""},
        {"job_names_its_entities",
         "A job's client, instance, backup set and subclient names are those of the rows its ids name.",
         "SELECT j.id, j.client_id, j.instance_id, j.backup_set_id, j.subclient_id FROM jobs j "
         "LEFT JOIN clients c ON c.id = j.client_id LEFT JOIN instances i ON i.id = j.instance_id "
         "LEFT JOIN backup_sets b ON b.id = j.backup_set_id LEFT JOIN subclients s ON s.id = j.subclient_id "
         "WHERE (c.id IS NOT NULL AND folded_name(j.client_name) IS NOT c.name_key) "
         "OR (i.id IS NOT NULL AND folded_name(j.instance_name) IS NOT i.name_key) "
         "OR (b.id IS NOT NULL AND folded_name(j.backup_set_name) IS NOT b.name_key) "
         "OR (s.id IS NOT NULL AND folded_name(j.subclient_name) IS NOT s.name_key)",
         "", repairs::nameJobEntities, ""},
        // A restore that older builds stored without its destination's name
        // restores to its source client, which its destination id names.
        {"job_names_its_media_agent_and_destination",
         "A job's media agent and destination client names are those of the rows its ids name (a restore's "
         "destination left unnamed being its source client).",
         "SELECT j.id, j.media_agent_id, j.destination_client_id FROM jobs j "
         "LEFT JOIN media_agents m ON m.id = j.media_agent_id LEFT JOIN clients c ON c.id = j.destination_client_id "
         "WHERE (m.id IS NOT NULL AND folded_name(j.media_agent_name) IS NOT m.name_key) "
         "OR (c.id IS NOT NULL AND folded_name(j.destination_client_name) IS NOT c.name_key AND NOT "
         "(j.destination_client_name = '' AND j.destination_client_id IS j.client_id))",
         "", repairs::nameJobMediaAgentAndDestination, ""},
        {"update_job_of_its_target",
         "An update job updates its own client, a media agent of its id and name (while active, one that exists), "
         "or the Hubserve.",
         "SELECT u.job_id, u.target_kind, u.target_id, u.target_name FROM update_jobs u JOIN jobs j ON j.id = u.job_id "
         "WHERE NOT CASE u.target_kind WHEN 'client' THEN j.client_id IS u.target_id AND "
         "folded_name(u.target_name) IS folded_name(j.client_name) "
         "WHEN 'mediaagent' THEN EXISTS (SELECT 1 FROM media_agents m WHERE m.id = u.target_id AND "
         "m.name_key = folded_name(u.target_name)) OR (NOT EXISTS (SELECT 1 FROM media_agents m WHERE m.id = "
         "u.target_id) AND NOT (" +
             jobs::isActiveJob("j.state") + ")) WHEN 'hubserve' THEN u.target_id = " +
             std::to_string(kHubserveClientId) + " ELSE 0 END",
         "", repairs::followTheUpdateTarget,
         "An update job of a kind of target this build does not know: let it finish, or kill it (yoperation "
         "jobcontrol -o kill -j <job>)."},
        {"index_entry_of_its_job",
         "An index entry's client, backup set and subclient are its job's, and those of each other.",
         "SELECT f.id, f.job_id, f.client_id, f.backup_set_id, f.subclient_id FROM protected_files f "
         "LEFT JOIN jobs j ON j.id = f.job_id LEFT JOIN subclients s ON s.id = f.subclient_id "
         "LEFT JOIN backup_sets b ON b.id = COALESCE(f.backup_set_id, s.backup_set_id) "
         "LEFT JOIN instances i ON i.id = b.instance_id WHERE (j.id IS NOT NULL AND (f.client_id IS NOT j.client_id "
         "OR f.backup_set_id IS NOT j.backup_set_id OR f.subclient_id IS NOT j.subclient_id)) "
         "OR (s.id IS NOT NULL AND s.backup_set_id IS NOT b.id) OR (b.id IS NOT NULL AND i.client_id IS NOT "
         "f.client_id)",
         "", repairs::followTheJob, ""},
        {"settings_of_their_entities",
         "An agent password's and a schedule policy target's client and agent type are those of the instance, "
         "backup set and subclient it names.",
         entitiesDisagree("agent_passwords", "app_type", "'agent password' AS kind, t.id AS row, t.client_id") +
             " UNION ALL " +
             entitiesDisagree("schedule_policy_targets", "type_id", "'schedule target', t.rowid, t.client_id"),
         "", repairs::followTheEntity,
         "An agent password whose agent type is not its instance's: set the Datapod's passwords of the entity again "
         "(ymodify orvantapassword)."},
        {"datapod_installed_for_what_names_it",
         "An instance, a replication set, an agent password and a schedule policy target name an agent type of "
         "which their client has a Datapod.",
         "SELECT 'instance' AS kind, id AS row, client_id, type_id FROM instances t WHERE NOT " +
             hasDatapod("t.client_id", "t.type_id") +
             " UNION ALL SELECT 'replication set', id, client_id, app_type FROM replication_sets t WHERE NOT " +
             hasDatapod("t.client_id", "t.app_type") +
             " UNION ALL SELECT 'agent password', id, client_id, app_type FROM agent_passwords t WHERE NOT " +
             hasDatapod("t.client_id", "t.app_type") +
             " UNION ALL SELECT 'schedule target', rowid, client_id, type_id FROM schedule_policy_targets t "
             "WHERE t.client_id IS NOT NULL AND t.type_id IS NOT NULL AND NOT " +
             hasDatapod("t.client_id", "t.type_id"),
         "", repairs::installDeconfiguredDatapod, ""},
        {"agent_password_names_its_entity",
         "An agent password's entity is the ids of its client, agent type, instance, backup set and subclient.",
         "SELECT id, entity FROM agent_passwords WHERE entity IS NOT (client_id || '/' || app_type || '/' || "
         "COALESCE(instance_id, 0) || '/' || COALESCE(backup_set_id, 0) || '/' || COALESCE(subclient_id, 0))",
         "", nullptr,
         "An agent password is sealed for the entity it names; one whose ids name another entity cannot be opened "
         "for them: set the passwords of the Datapod's entity again (ymodify password)."},
        {"subclient_database_of_its_instance",
         "A subclient's SQL Server database is a database of its instance, named as that database is.",
         "SELECT d.subclient_id, d.position, d.database_id, d.name FROM subclient_databases d "
         "JOIN subclients s ON s.id = d.subclient_id JOIN backup_sets b ON b.id = s.backup_set_id "
         "WHERE NOT EXISTS (SELECT 1 FROM sql_databases q WHERE q.id = d.database_id AND q.instance_id = b.instance_id "
         "AND q.name = d.name)",
         "", repairs::nameOrDropSubclientDatabase, ""},
        // A snapshot names its job by its id, of the Hubcell its hubcell_id
        // names; the store need not hold it, and no id is given twice.
        {"snapshot_of_a_backup",
         "A snapshot of a job the store holds is of a backup, on a copy of the storage policy the backup names.",
         "SELECT s.id, s.job_id, s.copy FROM snapshots s JOIN jobs j ON s.job_id GLOB '[1-9]*' AND "
         "s.job_id NOT GLOB '*[^0-9]*' AND j.id = CAST(s.job_id AS INTEGER) WHERE j.category <> " +
             std::to_string(jobs::kBackupJobs) +
             " OR (s.copy <> '' AND NOT EXISTS (SELECT 1 FROM storage_policy_copies c WHERE c.policy_id = " +
             policyNamed("j.storage_policy_name") + " AND " + sameName("storage_policy_copies", "c.name_key", "s.copy") +
             "))",
         "", nullptr,
         "A snapshot is the Hubserve's record of what a backup made: check the snapshot's job and copy against the "
         "job and its storage policy (ylist snap -j <job>), and mount none of it until they agree; no repair guesses "
         "which of them is wrong."},
        {"user_texts_plain",
         "A user's full name and e-mail hold no control character, nor does the description but between its lines.",
         "SELECT id FROM users WHERE " + holdsControl("full_name", false) + " OR " + holdsControl("email", false) +
             " OR " + holdsControl("description", true),
         "", nullptr,
         "Set the user's full name, e-mail and description again without control characters; a user's texts are not "
         "changed behind the administrator's back."},

        // Jobs.
        {"job_state_known", "Every job is in a known state.",
         "SELECT id, state FROM jobs WHERE NOT (" + jobs::isKnownJobState("state") + ")", "",
         repairs::endJobOfUnknownState, ""},
        {"end_time_once_finished", "A job has an end time exactly when it has finished.",
         "SELECT id, state, end_time FROM jobs WHERE (" + finished + ") <> (end_time <> 0)", "", repairs::setEndTime,
         ""},
        {"job_ends_after_it_starts", "A job does not end before it starts.",
         "SELECT id, start_time, end_time FROM jobs WHERE end_time <> 0 AND end_time < start_time", "",
         repairs::setEndTime, ""},
        {"active_restore_has_its_destination",
         "An active restore's destination client exists and is configured, with its Datapod of the restore's type.",
         "SELECT j.id, j.destination_client_id, j.app_type FROM jobs j WHERE " + jobs::isActiveJob("j.state") +
             " AND lower(j.operation) IN " + restoring +
             " AND NOT EXISTS (SELECT 1 FROM clients c WHERE c.id = j.destination_client_id AND c.inactive = 0 "
             "AND (j.app_type = 0 OR EXISTS (SELECT 1 FROM agents a WHERE a.client_id = c.id "
             "AND a.type_id = j.app_type AND a.inactive = 0)))",
         "", repairs::endRestoreWithoutDestination, ""},
        {"active_writer_of_a_configured_client",
         "An active job that writes a client's data to its storage policy works for a configured client.",
         "SELECT j.id, j.operation, c.name AS client FROM jobs j JOIN clients c ON c.id = j.client_id WHERE " +
             jobs::isActiveJob("j.state") + " AND lower(j.operation) IN " + writingToPrimary + " AND c.inactive <> 0",
         "", repairs::endWriterOfDeconfiguredClient, ""},
        {"active_writer_of_a_configured_datapod",
         "An active job that writes a client's data to its storage policy works for a configured Datapod of its "
         "type, where its client has one.",
         "SELECT j.id, j.operation, j.client_id, j.app_type FROM jobs j WHERE " + jobs::isActiveJob("j.state") +
             " AND lower(j.operation) IN " + writingToPrimary +
             " AND (SELECT min(a.inactive) FROM agents a WHERE a.client_id = j.client_id AND a.type_id = "
             "COALESCE((SELECT i.type_id FROM instances i WHERE i.id = j.instance_id), j.app_type)) <> 0",
         "", repairs::endWriterOfDeconfiguredDatapod, ""},
        {"active_writer_has_a_primary_copy",
         "An active job that writes to the primary copy of the storage policy it names has that copy.",
         "SELECT j.id, j.operation, j.storage_policy_name AS policy FROM jobs j WHERE " + jobs::isActiveJob("j.state") +
             " AND lower(j.operation) IN " + writingToPrimary +
             " AND j.storage_policy_name <> '' AND NOT EXISTS (SELECT 1 FROM storage_policy_copies c WHERE c.policy_id "
             "= " +
             policyNamed("j.storage_policy_name") + " AND c.is_primary <> 0)",
         "", repairs::endWriterWithoutPrimaryCopy, ""},
        // A task named by its client's name alone kept no id of it, and its client could go under it.
        {"active_task_holds_its_client",
         "An active task that names a client keeps it by its id, and the client is configured.",
         "SELECT j.id, j.client_id, j.client_name AS client FROM jobs j LEFT JOIN clients c ON c.id = j.client_id "
         "WHERE " +
             jobs::isActiveJob("j.state") + " AND lower(j.operation) = lower('" + std::string(kJobOperation<"Task">) +
             "') AND (j.client_id IS NOT NULL OR j.client_name <> '') AND (c.id IS NULL OR c.inactive <> 0)",
         "", repairs::holdTaskClient, ""},
        // Its row goes with the policy or the copy it names (the schema's cascades).
        {"active_aux_copy_keeps_its_target", "An active aux copy keeps its storage policy and the copy it names.",
         "SELECT j.id, j.operation, j.state FROM jobs j WHERE " + jobs::isActiveJob("j.state") +
             " AND lower(j.operation) IN " + writingToAuxCopies +
             " AND NOT EXISTS (SELECT 1 FROM aux_copy_jobs a WHERE a.job_id = j.id)",
         "", repairs::endAuxCopyWithoutTarget, ""},
        {"one_dr_backup_and_one_data_aging", "At most one DR backup and one data aging job are active.",
         "SELECT min(operation) AS operation, group_concat(id) AS jobs FROM jobs WHERE lower(operation) IN " +
             operationsSql([](const JobKind& kind) {
                 return kind.operation == kJobOperation<"DR Backup"> || kind.operation == kJobOperation<"Data Aging">;
             }) +
             " AND " + active + " GROUP BY lower(operation) HAVING count(*) > 1",
         "", repairs::endSecondJob, ""},

        // Snapshots. A volume names the client it is mounted on as the client spells its name.
        {"mounted_volume_on_a_configured_client",
         "A mounted snapshot volume lies on a configured client, named as the client spells its name.",
         "SELECT s.id, s.volume_id, s.mount_host AS client FROM snapshots s WHERE s.mounted = 'Yes' COLLATE NOCASE "
         "AND NOT EXISTS (SELECT 1 FROM clients c WHERE c.name = s.mount_host AND c.inactive = 0)",
         "", repairs::keepMountOnItsClient, ""},

        // Steps.
        // A new job takes an id above every id given before, the rule of the
        // store's own job starts.
        {"job_ids_increase", "A new job's id is above every job id given before.",
         "SELECT j.id FROM jobs j WHERE j.id <= json_extract(?1, '$.highest') "
         "AND NOT EXISTS (SELECT 1 FROM json_each(?1, '$.ids') b WHERE b.value = j.id)",
         "SELECT json_object('highest', max(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'jobs'), 0), "
         "COALESCE((SELECT max(id) FROM jobs), 0)), 'ids', json((SELECT json_group_array(id) FROM jobs)))",
         nullptr,
         "A change that gives a job an id at or below one given before is refused: let the store give each new job its "
         "id."},
        // A job is the one of its id before while its kind and start stay: an
        // id given again within the step, to another job, is not.
        {"job_id_names_one_job", "A job's id keeps naming the job it was given to.",
         "SELECT j.id, json_extract(b.value, '$[2]') || ' started ' || json_extract(b.value, '$[3]') AS was, "
         "j.operation || ' started ' || j.start_time AS now FROM json_each(?1) b "
         "JOIN jobs j ON j.id = json_extract(b.value, '$[0]') WHERE NOT (j.category IS json_extract(b.value, '$[1]') "
         "AND j.operation IS json_extract(b.value, '$[2]') AND j.start_time IS json_extract(b.value, '$[3]'))",
         "SELECT json_group_array(json_array(id, category, operation, start_time)) FROM jobs", nullptr,
         "A change that gives a job's id to another job is refused: keep each job under its id, and let the store "
         "give each new job an id of its own."},
        {"finished_job_keeps_its_state", "A finished job keeps its state.",
         "SELECT j.id, json_extract(b.value, '$[1]') AS was, j.state FROM json_each(?1) b "
         "JOIN jobs j ON j.id = json_extract(b.value, '$[0]') WHERE lower(j.state) <> lower(json_extract(b.value, "
         "'$[1]'))",
         "SELECT json_group_array(json_array(id, state)) FROM jobs WHERE " + finished, nullptr,
         "A change that moves a finished job to another state is refused: a finished job stays as it ended; start the "
         "job again instead."},
        {"active_job_stays", "An active job is never deleted.",
         "SELECT json_extract(b.value, '$[0]') AS job, json_extract(b.value, '$[1]') AS operation FROM json_each(?1) b "
         "WHERE NOT EXISTS (SELECT 1 FROM jobs j WHERE j.id = json_extract(b.value, '$[0]'))",
         "SELECT json_group_array(json_array(id, operation)) FROM jobs WHERE " + active, nullptr,
         "A change that deletes a job in flight is refused: kill the job first (yoperation jobcontrol -o kill -j "
         "<job>) and let it end."},
        {"active_reader_keeps_what_it_reads", "An active restore or aux copy never loses a job it reads.",
         "SELECT json_extract(b.value, '$[0]') AS reader_job, json_extract(b.value, '$[1]') AS job "
         "FROM json_each(?1) b JOIN jobs r ON r.id = json_extract(b.value, '$[0]') WHERE " +
             jobs::isActiveJob("r.state") +
             " AND NOT EXISTS (SELECT 1 FROM jobs_read s WHERE s.reader_job_id = r.id "
             "AND s.job_id = json_extract(b.value, '$[1]'))",
         "SELECT json_group_array(json_array(s.reader_job_id, s.job_id)) FROM jobs_read s "
         "JOIN jobs r ON r.id = s.reader_job_id WHERE " +
             jobs::isActiveJob("r.state"),
         nullptr,
         "A change that takes from a restore or aux copy in flight a job whose data it reads is refused: kill the "
         "reader first (yoperation jobcontrol -o kill -j <job>) and let it end."},
        {"active_writer_keeps_a_data_path",
         "A copy an active job writes to keeps a data path to write through while it had one.",
         "SELECT json_extract(b.value, '$[0]') AS job, json_extract(b.value, '$[1]') AS copy FROM json_each(?1) b "
         "JOIN jobs j ON j.id = json_extract(b.value, '$[0]') WHERE " +
             jobs::isActiveJob("j.state") + " AND NOT " + data::writablePathSql("json_extract(b.value, '$[1]')") +
             // A copy the job no longer writes to (an aux copy's target deleted with its row) needs no path.
             " AND EXISTS (SELECT 1 FROM (" + data::activeWriterCopiesSql() +
             ") w WHERE w.job_id = json_extract(b.value, '$[0]') AND w.copy_id = json_extract(b.value, '$[1]'))",
         "SELECT json_group_array(json_array(w.job_id, w.copy_id)) FROM (" + data::activeWriterCopiesSql() +
             ") w WHERE " + data::writablePathSql("w.copy_id"),
         nullptr,
         "A change that leaves a copy an active job writes to without the last data path it could write through (an "
         "enabled library with a media agent) is refused: let the job finish, or kill it first (yoperation "
         "jobcontrol -o kill -j <job>)."},
        {"active_job_keeps_its_media_agent", "An active job keeps the media agent it runs through.",
         "SELECT json_extract(b.value, '$[0]') AS job, json_extract(b.value, '$[1]') AS media_agent "
         "FROM json_each(?1) b JOIN jobs j ON j.id = json_extract(b.value, '$[0]') WHERE " +
             jobs::isActiveJob("j.state") +
             " AND (j.media_agent_id IS NOT json_extract(b.value, '$[1]') OR NOT EXISTS (SELECT 1 FROM media_agents m "
             "WHERE m.id = json_extract(b.value, '$[1]')))",
         "SELECT json_group_array(json_array(id, media_agent_id)) FROM jobs WHERE media_agent_id IS NOT NULL AND " +
             active,
         nullptr,
         "A change that deletes the media agent a job in flight runs through is refused: let the job finish, or "
         "kill it first (yoperation jobcontrol -o kill -j <job>)."},
        // In a library with no scratch pool to take it, it is new until a
        // discovery puts it in one.
        {"emptied_medium_leaves_its_copy",
         "A medium whose last job's data went leaves its copy, spare again (new where no scratch pool takes it, or "
         "still bad).",
         "SELECT m.id, m.barcode, m.status, m.copy_id FROM json_each(?1) b JOIN media m ON m.id = b.value "
         "WHERE NOT EXISTS (SELECT 1 FROM media_jobs p WHERE p.media_id = m.id) "
         "AND (m.copy_id IS NOT NULL OR NOT (m.status IN ('Spare', 'Bad') OR (m.status = 'New' AND "
         "m.scratch_pool_id IS NULL AND NOT EXISTS (SELECT 1 FROM scratch_pools p WHERE p.library_id = "
         "m.library_id))))",
         "SELECT json_group_array(DISTINCT media_id) FROM media_jobs", nullptr,
         "A change that takes a medium's last job off it and leaves it in its copy is refused: take the job off "
         "through the road that prunes it, which releases the medium (yoperation agedata -delbyjobid -j <job>)."},
    };
}

}  // namespace

const std::vector<Invariant>& invariants() {
    static const std::vector<Invariant> kInvariants = made();
    return kInvariants;
}

bool readBefore(Store& store, const Invariant& invariant, std::string* value) {
    value->clear();
    if (invariant.before.empty()) return true;
    Statement query(store.handle(), invariant.before.c_str());
    switch (query.step()) {
    case Statement::Step::Row: *value = query.text(0); return true;
    case Statement::Step::Done: return true;
    case Statement::Step::Error: break;
    }
    return false;
}

int64_t BrokenRow::integer(std::string_view column) const {
    const std::string value = text(column);
    return value.empty() ? 0 : std::strtoll(value.c_str(), nullptr, 10);
}

std::string BrokenRow::text(std::string_view column) const {
    for (const auto& [name, value] : columns)
        if (name == column) return value.value_or("");
    return "";
}

bool BrokenRow::isNull(std::string_view column) const {
    for (const auto& [name, value] : columns)
        if (name == column) return !value;
    return true;
}

std::string BrokenRow::shown() const {
    std::string row;
    for (const auto& [name, value] : columns) {
        if (!row.empty()) row += ", ";
        row.append(name).append("=").append(value.value_or("NULL"));
    }
    return row;
}

bool brokenRowsOf(Store& store, const Invariant& invariant, const std::string& before, std::vector<BrokenRow>* rows,
                  std::string* failure) {
    rows->clear();
    Statement query(store.handle(), invariant.broken, {});
    if (!invariant.before.empty()) query.bind(1, before);
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) {
        BrokenRow row;
        for (int column = 0; column < query.columns(); ++column)
            row.columns.emplace_back(std::string(query.columnName(column)),
                                     query.isNull(column) ? std::nullopt : std::optional(query.text(column)));
        rows->push_back(std::move(row));
    }
    if (step == Statement::Step::Done) return true;
    *failure = sqlite3_errmsg(store.handle());
    return false;
}

bool brokenRows(Store& store, const Invariant& invariant, const std::string& before, std::vector<std::string>* rows) {
    rows->clear();
    std::vector<BrokenRow> found;
    std::string failure;
    if (!brokenRowsOf(store, invariant, before, &found, &failure)) {
        rows->assign(1, failure);
        return false;
    }
    for (const BrokenRow& row : found) rows->push_back(row.shown());
    return true;
}

bool breaksNow(Store& store, Breaks* breaks, std::string* failure) {
    breaks->clear();
    for (const Invariant& invariant : invariants()) {
        if (!invariant.before.empty()) continue;
        std::vector<BrokenRow> rows;
        if (!brokenRowsOf(store, invariant, "", &rows, failure)) {
            *failure = invariant.name + ": " + *failure;
            return false;
        }
        if (rows.empty()) continue;
        std::set<std::string>& shown = (*breaks)[invariant.name];
        for (const BrokenRow& row : rows) shown.insert(row.shown());
    }
    return true;
}

}  // namespace ysdk
