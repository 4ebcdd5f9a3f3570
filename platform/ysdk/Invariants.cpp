#include "ysdk/Invariants.h"

#include <sqlite3.h>

#include <cctype>

#include "ysdk/Answer.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Jobs.h"
#include "ysdk/Medium.h"
#include "ysdk/Names.h"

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

// A query over every named kind (keyed ones alone when asked) of the SQL that
// `select` makes of its table.
template <typename Select>
std::string overNamedKinds(bool keyedOnly, Select select) {
    std::string query;
    for (const NamedKind& kind : namedKinds()) {
        if (keyedOnly && kind.rule != NameRule::Key) continue;
        if (!query.empty()) query += " UNION ALL ";
        query += select(kind);
    }
    return query;
}

// The operations in lower case, as an SQL list, of the kinds of job that
// write what the condition asks (the jobs table's operations compare without
// regard to case).
template <typename Writes>
std::string operationsWriting(Writes writes) {
    std::string list;
    for (const JobKind& kind : jobKinds()) {
        if (!writes(kind.writes)) continue;
        list += list.empty() ? "'" : ", '";
        for (char c : kind.operation) list += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        list += "'";
    }
    return "(" + list + ")";
}

std::vector<Invariant> made() {
    const std::string active = jobs::isActiveJob("state");
    const std::string finished = jobs::isKnownJobState("state") + " AND NOT (" + active + ")";
    const std::string writingToPrimary =
        operationsWriting([](data::Writes writes) { return writes == data::Writes::PrimaryCopy; });
    const std::string writingToAuxCopies =
        operationsWriting([](data::Writes writes) { return writes == data::Writes::AuxCopyTargets; });
    return {
        {"foreign_keys_hold", "Every reference names a row that exists.",
         "SELECT \"table\" AS child, rowid AS row, parent, fkid FROM pragma_foreign_key_check", ""},

        {"integrity_holds", "SQLite's integrity check finds no fault in the store's file.",
         "SELECT integrity_check AS fault FROM pragma_integrity_check WHERE integrity_check <> 'ok'", ""},

        // Names.
        {"name_keys_are_folded_names", "A row of a keyed kind keeps its name's key: name_key is folded_name(name).",
         overNamedKinds(true,
                        [](const NamedKind& kind) {
                            const std::string table = kind.table;
                            return "SELECT '" + table + "' AS kind, id, name, name_key FROM " + table +
                                   " WHERE name_key IS NOT folded_name(name)";
                        }),
         ""},
        {"names_unique_by_key", "No two rows of a keyed kind's scope share a name key, kept twins aside.",
         overNamedKinds(true,
                        [](const NamedKind& kind) {
                            const std::string table = kind.table;
                            return "SELECT '" + table + "' AS kind, name_key, group_concat(id) AS ids FROM " + table +
                                   " WHERE kept_twin = 0 GROUP BY " + scopeOf(kind) +
                                   "name_key HAVING count(*) > 1";
                        }),
         ""},
        {"names_pass_the_name_check",
         "Every stored name and barcode passes the one name check: no control character, well-formed UTF-8, "
         "no longer than its kind keeps.",
         overNamedKinds(false,
                        [](const NamedKind& kind) {
                            const std::string table = kind.table, column = kind.column;
                            const std::string fault = "name_fault(" + column + ", '" + table + "')";
                            // The name is left out of the row: it may hold control
                            // characters that a terminal would act on.
                            return "SELECT '" + table + "' AS kind, id, " + fault + " AS fault FROM " + table +
                                   " WHERE " + fault + " IS NOT NULL";
                        }),
         ""},
        {"barcode_names_one_medium",
         "A barcode names one medium, kept twins aside, in any case and whatever blanks lie around it.",
         "SELECT " + trimmedBarcode("barcode") +
             " COLLATE NOCASE AS barcode, group_concat(id) AS media FROM media "
             "WHERE kept_barcode_twin = 0 GROUP BY 1 HAVING count(*) > 1",
         ""},

        // Media and drives.
        {"spare_medium_holds_nothing", "A spare medium belongs to no copy and holds no job's data.",
         "SELECT m.id, m.barcode, m.copy_id FROM media m WHERE m.status = 'Spare' AND (m.copy_id IS NOT NULL "
         "OR EXISTS (SELECT 1 FROM media_jobs j WHERE j.media_id = m.id))",
         ""},
        // A spare marked full or appendable holds no job either, and stays in no copy.
        {"medium_in_a_copy_holds_a_job", "A medium is in a copy, or active, only while it holds some job's data.",
         "SELECT m.id, m.barcode, m.status, m.copy_id FROM media m WHERE (m.copy_id IS NOT NULL OR m.status = " +
             medium::stateSql(medium::State::Active) +
             ") AND NOT EXISTS (SELECT 1 FROM media_jobs p WHERE p.media_id = m.id)",
         ""},
        {"medium_holds_jobs_of_its_copy", "A medium holds only jobs that its copy holds (a medium of no copy none).",
         "SELECT p.media_id, m.barcode, m.copy_id, p.job_id FROM media_jobs p JOIN media m ON m.id = p.media_id "
         "WHERE NOT EXISTS (SELECT 1 FROM job_copies h WHERE h.job_id = p.job_id AND h.copy_id = m.copy_id)",
         ""},
        {"bad_medium_in_no_pool", "A medium marked bad that belongs to no copy lies in no scratch pool.",
         "SELECT id, barcode, scratch_pool_id FROM media WHERE status = 'Bad' AND copy_id IS NULL "
         "AND scratch_pool_id IS NOT NULL",
         ""},
        {"medium_pool_of_its_library", "A medium's scratch pool is a pool of the medium's library.",
         "SELECT m.id, m.barcode, m.library_id, s.library_id AS pool_library FROM media m "
         "JOIN scratch_pools s ON s.id = m.scratch_pool_id WHERE s.library_id <> m.library_id",
         ""},
        {"medium_in_one_drive", "A medium is loaded in one drive at most.",
         "SELECT media_id, group_concat(id) AS drives FROM drives WHERE media_id IS NOT NULL GROUP BY media_id "
         "HAVING count(*) > 1",
         ""},
        {"drive_holds_a_medium_of_its_library", "A drive holds only a medium of its own library that is not exported.",
         "SELECT d.id AS drive, m.barcode, m.library_id, p.library_id AS drive_library, m.exported FROM drives d "
         "JOIN master_drive_pools p ON p.id = d.master_pool_id JOIN media m ON m.id = d.media_id "
         "WHERE m.library_id <> p.library_id OR m.exported <> 0",
         ""},

        // Where a job's data lives.
        {"held_job_completed", "Every job a copy holds has completed.",
         "SELECT h.job_id, h.copy_id, j.state FROM job_copies h JOIN jobs j ON j.id = h.job_id "
         "WHERE lower(j.state) <> 'completed'",
         ""},
        {"held_job_has_a_place", "A copy holds a job on one of its media or in a magnetic library.",
         "SELECT h.job_id, h.copy_id FROM job_copies h WHERE h.library_id IS NULL AND NOT EXISTS (SELECT 1 "
         "FROM media_jobs p JOIN media m ON m.id = p.media_id WHERE p.job_id = h.job_id AND m.copy_id = h.copy_id)",
         ""},
        {"retention_on_a_holding_copy", "A job is retained only on a copy that holds it.",
         "SELECT r.job_id, r.copy_id FROM job_retention r WHERE NOT EXISTS "
         "(SELECT 1 FROM job_copies h WHERE h.job_id = r.job_id AND h.copy_id = r.copy_id)",
         ""},
        {"retained_job_pinned", "A job retained on any copy is pinned.",
         "SELECT j.id FROM jobs j WHERE j.pinned = 0 AND EXISTS (SELECT 1 FROM job_retention r WHERE r.job_id = j.id)",
         ""},
        {"index_entry_of_a_held_job", "An index entry of a job lies on some copy that holds the job.",
         "SELECT f.id, f.path, f.job_id FROM protected_files f WHERE f.job_id IS NOT NULL "
         "AND NOT EXISTS (SELECT 1 FROM job_copies h WHERE h.job_id = f.job_id)",
         ""},
        {"content_recorded_by_a_backup", "Only a backup job of a subclient records the content it protects.",
         "SELECT c.job_id, j.operation, count(*) AS paths FROM job_content c JOIN jobs j ON j.id = c.job_id "
         "WHERE j.category <> " +
             std::to_string(jobs::kBackupJobs) + " OR j.subclient_id IS NULL GROUP BY c.job_id",
         ""},
        // A job that recorded no content is left aside: an older store's, or
        // a fixture's entries of its own.
        {"index_entry_of_recorded_content",
         "A backup's index entries are paths of the content it recorded as it started.",
         "SELECT f.id, f.path, f.job_id FROM protected_files f "
         "WHERE EXISTS (SELECT 1 FROM job_content c WHERE c.job_id = f.job_id) "
         "AND NOT EXISTS (SELECT 1 FROM job_content c WHERE c.job_id = f.job_id AND c.path = f.path)",
         ""},
        {"active_reader_reads_held_data",
         "Every job an active restore or aux copy reads (jobs_read) is held by some copy.",
         "SELECT s.reader_job_id, r.operation, s.job_id FROM jobs_read s JOIN jobs r ON r.id = s.reader_job_id WHERE " +
             jobs::isActiveJob("r.state") + " AND NOT EXISTS (SELECT 1 FROM job_copies h WHERE h.job_id = s.job_id)",
         ""},
        {"aux_copy_writes_to_a_secondary_copy", "An aux copy job targets a secondary copy of its own policy.",
         "SELECT a.job_id, a.policy_id, a.copy_id FROM aux_copy_jobs a JOIN storage_policy_copies c "
         "ON c.id = a.copy_id WHERE c.policy_id <> a.policy_id OR c.is_primary <> 0",
         ""},

        // Jobs.
        {"job_state_known", "Every job is in a known state.",
         "SELECT id, state FROM jobs WHERE NOT (" + jobs::isKnownJobState("state") + ")", ""},
        {"end_time_once_finished", "A job has an end time exactly when it has finished.",
         "SELECT id, state, end_time FROM jobs WHERE (" + finished + ") <> (end_time <> 0)", ""},
        {"active_writer_of_a_configured_client",
         "An active job that writes a client's data to its storage policy works for a configured client.",
         "SELECT j.id, j.operation, c.name AS client FROM jobs j JOIN clients c ON c.id = j.client_id WHERE " +
             jobs::isActiveJob("j.state") + " AND lower(j.operation) IN " + writingToPrimary +
             " AND c.inactive <> 0",
         ""},
        {"active_writer_has_a_primary_copy",
         "An active job that writes to the primary copy of the storage policy it names has that copy.",
         "SELECT j.id, j.operation, j.storage_policy_name AS policy FROM jobs j WHERE " +
             jobs::isActiveJob("j.state") + " AND lower(j.operation) IN " + writingToPrimary +
             " AND j.storage_policy_name <> '' AND NOT EXISTS (SELECT 1 FROM storage_policy_copies c WHERE c.policy_id = " +
             policyNamed("j.storage_policy_name") + " AND c.is_primary <> 0)",
         ""},
        // Its row goes with the policy or the copy it names (the schema's cascades).
        {"active_aux_copy_keeps_its_target", "An active aux copy keeps its storage policy and the copy it names.",
         "SELECT j.id, j.operation, j.state FROM jobs j WHERE " + jobs::isActiveJob("j.state") +
             " AND lower(j.operation) IN " + writingToAuxCopies +
             " AND NOT EXISTS (SELECT 1 FROM aux_copy_jobs a WHERE a.job_id = j.id)",
         ""},
        {"one_dr_backup_and_one_data_aging", "At most one DR backup and one data aging job are active.",
         "SELECT operation, group_concat(id) AS jobs FROM jobs WHERE operation IN ('DR Backup', 'Data Aging') AND " +
             active + " GROUP BY operation HAVING count(*) > 1",
         ""},

        // Steps.
        {"job_ids_increase", "A new job's id is above every job id given before.",
         "SELECT id FROM jobs WHERE id <= json_extract(?1, '$.highest') "
         "AND id NOT IN (SELECT value FROM json_each(?1, '$.ids'))",
         "SELECT json_object('highest', max(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'jobs'), 0), "
         "COALESCE((SELECT max(id) FROM jobs), 0)), 'ids', json((SELECT json_group_array(id) FROM jobs)))"},
        {"finished_job_keeps_its_state", "A finished job keeps its state.",
         "SELECT j.id, json_extract(b.value, '$[1]') AS was, j.state FROM json_each(?1) b "
         "JOIN jobs j ON j.id = json_extract(b.value, '$[0]') WHERE lower(j.state) <> lower(json_extract(b.value, "
         "'$[1]'))",
         "SELECT json_group_array(json_array(id, state)) FROM jobs WHERE " + finished},
        {"active_job_stays", "An active job is never deleted.",
         "SELECT json_extract(b.value, '$[0]') AS job, json_extract(b.value, '$[1]') AS operation FROM json_each(?1) b "
         "WHERE NOT EXISTS (SELECT 1 FROM jobs j WHERE j.id = json_extract(b.value, '$[0]'))",
         "SELECT json_group_array(json_array(id, operation)) FROM jobs WHERE " + active},
        {"active_reader_keeps_what_it_reads", "An active restore or aux copy never loses a job it reads.",
         "SELECT json_extract(b.value, '$[0]') AS reader_job, json_extract(b.value, '$[1]') AS job "
         "FROM json_each(?1) b JOIN jobs r ON r.id = json_extract(b.value, '$[0]') WHERE " +
             jobs::isActiveJob("r.state") +
             " AND NOT EXISTS (SELECT 1 FROM jobs_read s WHERE s.reader_job_id = r.id "
             "AND s.job_id = json_extract(b.value, '$[1]'))",
         "SELECT json_group_array(json_array(s.reader_job_id, s.job_id)) FROM jobs_read s "
         "JOIN jobs r ON r.id = s.reader_job_id WHERE " +
             jobs::isActiveJob("r.state")},
        {"emptied_medium_leaves_its_copy",
         "A medium whose last job's data went leaves its copy, spare again (or still bad).",
         "SELECT m.id, m.barcode, m.status, m.copy_id FROM json_each(?1) b JOIN media m ON m.id = b.value "
         "WHERE NOT EXISTS (SELECT 1 FROM media_jobs p WHERE p.media_id = m.id) "
         "AND (m.copy_id IS NOT NULL OR m.status NOT IN ('Spare', 'Bad'))",
         "SELECT json_group_array(DISTINCT media_id) FROM media_jobs"},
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

bool brokenRows(Store& store, const Invariant& invariant, const std::string& before, std::vector<std::string>* rows) {
    rows->clear();
    Statement query(store.handle(), invariant.broken, {});
    if (!invariant.before.empty()) query.bind(1, before);
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) {
        std::string row;
        for (int column = 0; column < query.columns(); ++column) {
            if (column) row += ", ";
            row.append(query.columnName(column)).append("=").append(query.isNull(column) ? "NULL" : query.text(column));
        }
        rows->push_back(std::move(row));
    }
    if (step == Statement::Step::Done) return true;
    rows->assign(1, sqlite3_errmsg(store.handle()));
    return false;
}

}  // namespace ysdk
