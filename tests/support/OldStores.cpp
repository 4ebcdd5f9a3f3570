#include "support/OldStores.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "kslib/Platform.h"
#include "sdk/YSDK.h"
#include "support/Harness.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Invariants.h"
#include "ysdk/Migrations.h"
#include "ysdk/Names.h"
#include "ysdk/Store.h"

namespace ytest {

namespace {

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// A connection of its own to a host's store. It waits for no disk write:
// a store of a test lives for the test alone, and a step writes many times.
Connection openStoreFile(const std::string& host, bool create) {
    std::string path;
    sqlite3* db = nullptr;
    if (ysdk::storePath(host, &path) == 0 &&
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), nullptr) ==
            SQLITE_OK)
        sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    return Connection(db, sqlite3_close);
}

bool run(sqlite3* db, const std::string& sql, std::string* error) {
    char* message = nullptr;
    const bool ran = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ran && error) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return ran;
}

// Gives every row of a keyed kind its name's key, as a build whose steps keep
// keys wrote it with the row: a store of an earlier step has no key column,
// and a key the row holds already stays.
bool keyNames(sqlite3* db, std::string* error) {
    for (const ysdk::NamedKind& kind : ysdk::namedKinds()) {
        if (kind.rule != ysdk::NameRule::Key) continue;
        const std::string table = kind.table;
        if (ysdk::Statement(db, "SELECT 1 FROM pragma_table_info(?1) WHERE name = 'name_key'", {table}).step() !=
            ysdk::Statement::Step::Row)
            continue;
        if (!run(db, "UPDATE " + table + " SET name_key = folded_name(name) WHERE name_key IS NULL", error))
            return false;
    }
    return true;
}

// A row as builds wrote it from the step `since` (null: the first) until the
// step `until` (null: this build), each column given as an SQL literal. A
// store of an earlier step gets the columns its table has then, or no row
// when it has no such table.
struct OldRow {
    const char* table;
    std::vector<std::pair<const char*, std::string>> values;
    const char* since = nullptr;
    const char* until = nullptr;
};

// Whether the store of the first `steps` steps holds a row of builds from
// `since` until `until`.
bool written(const OldRow& row, size_t steps) {
    return (!row.since || steps > stepNamed(row.since)) && (!row.until || steps <= stepNamed(row.until));
}

bool writeRow(sqlite3* db, const OldRow& row, std::string* error) {
    std::set<std::string> columns;
    {
        ysdk::Statement info(db, "SELECT name FROM pragma_table_info(?1)", {std::string(row.table)});
        while (info.step() == ysdk::Statement::Step::Row) columns.insert(info.text(0));
    }
    if (columns.empty()) return true;
    std::string names, values;
    for (const auto& [column, value] : row.values) {
        if (!columns.count(column)) continue;
        names += (names.empty() ? "" : ", ") + std::string(column);
        values += (values.empty() ? "" : ", ") + value;
    }
    return run(db, "INSERT INTO " + std::string(row.table) + "(" + names + ") VALUES(" + values + ")", error);
}

// The steps from which builds recorded what the kinds of job read and write.
constexpr const char* kJobsTable = "jobs";
// The step since which builds repair the rows older builds left.
constexpr const char* kRowsRepaired = "rows older builds left repaired";
constexpr const char* kJobCopies = "job copies";
constexpr const char* kRestoreAndFind = "restore and find";
constexpr const char* kClientServices = "client services";
constexpr const char* kWhatAJobReads = "what a job reads";

// A job's row: its id, category, operation and state, then what else it names.
OldRow job(int64_t id, int category, const char* operation, const char* state,
           std::vector<std::pair<const char*, std::string>> more, const char* since = kJobsTable,
           const char* until = nullptr) {
    const bool finished = std::string(state) == "Completed";
    std::vector<std::pair<const char*, std::string>> values = {
        {"id", std::to_string(id)},
        {"category", std::to_string(category)},
        {"operation", "'" + std::string(operation) + "'"},
        {"state", "'" + std::string(state) + "'"},
        {"start_time", std::to_string(1736546400 + id * 60)},
        {"end_time", finished ? std::to_string(1736550000 + id * 60) : "0"},
        {"percent_complete", finished ? "100" : "0"}};
    values.insert(values.end(), more.begin(), more.end());
    return {"jobs", std::move(values), since, until};
}

const std::vector<std::pair<const char*, std::string>> kWebWww = {{"client_id", "1"},
                                                                  {"client_name", "'web01'"},
                                                                  {"app_type", "29"},
                                                                  {"app_name", "'Y_LINUX_FS'"},
                                                                  {"instance_id", "1"},
                                                                  {"instance_name", "'DefaultInstanceName'"},
                                                                  {"backup_set_id", "1"},
                                                                  {"backup_set_name", "'defaultBackupSet'"},
                                                                  {"subclient_id", "1"},
                                                                  {"subclient_name", "'www'"},
                                                                  {"storage_policy_name", "'Nightly'"}};

std::vector<std::pair<const char*, std::string>> with(std::vector<std::pair<const char*, std::string>> values,
                                                      std::vector<std::pair<const char*, std::string>> more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

std::vector<OldRow> jobsInFlightRows() {
    using inflight::kWebBackup, inflight::kShopBackup;
    const std::vector<std::pair<const char*, std::string>> shop = {{"client_id", "2"},   {"client_name", "'db01'"},
                                                                   {"app_type", "22"},   {"app_name", "'Y_ORACLE'"},
                                                                   {"instance_id", "2"}, {"instance_name", "'SHOP'"}};
    return {
        // The Hubcell.
        {"clients", {{"id", "1"}, {"name", "'web01'"}, {"platform", "1"}, {"os", "'Linux'"}}},
        {"clients", {{"id", "2"}, {"name", "'db01'"}, {"platform", "1"}, {"os", "'Linux'"}}},
        {"agents", {{"id", "1"}, {"client_id", "1"}, {"type_id", "29"}, {"name", "'Linux File System'"}}},
        {"agents", {{"id", "2"}, {"client_id", "2"}, {"type_id", "22"}, {"name", "'Oracle'"}}},
        {"instances", {{"id", "1"}, {"client_id", "1"}, {"type_id", "29"}, {"name", "'DefaultInstanceName'"}}},
        {"instances", {{"id", "2"}, {"client_id", "2"}, {"type_id", "22"}, {"name", "'SHOP'"}}},
        {"instances", {{"id", "3"}, {"client_id", "2"}, {"type_id", "22"}, {"name", "'EMPTY'"}}},
        {"backup_sets", {{"id", "1"}, {"instance_id", "1"}, {"name", "'defaultBackupSet'"}, {"is_default", "1"}}},
        {"backup_sets", {{"id", "2"}, {"instance_id", "2"}, {"name", "'default'"}, {"is_default", "1"}}},
        {"backup_sets", {{"id", "3"}, {"instance_id", "3"}, {"name", "'default'"}, {"is_default", "1"}}},
        {"subclients", {{"id", "1"}, {"backup_set_id", "1"}, {"name", "'www'"}, {"storage_policy", "'Nightly'"}}},
        {"subclients",
         {{"id", "2"}, {"backup_set_id", "2"}, {"name", "'archivelogs'"}, {"storage_policy", "'Nightly'"}}},
        {"subclients", {{"id", "3"}, {"backup_set_id", "3"}, {"name", "'data'"}, {"storage_policy", "'Nightly'"}}},
        {"subclient_content", {{"subclient_id", "1"}, {"position", "0"}, {"path", "'/var/www'"}}},
        {"storage_policies", {{"id", "1"}, {"name", "'Nightly'"}}},
        {"storage_policies", {{"id", "2"}, {"name", "'DR'"}}},
        {"storage_policy_copies", {{"id", "1"}, {"policy_id", "1"}, {"name", "'Primary'"}, {"is_primary", "1"}}},
        {"storage_policy_copies", {{"id", "2"}, {"policy_id", "1"}, {"name", "'Offsite'"}, {"is_primary", "0"}}},
        {"storage_policy_copies", {{"id", "3"}, {"policy_id", "2"}, {"name", "'Primary'"}, {"is_primary", "1"}}},
        {"media_agents", {{"id", "1"}, {"name", "'backup01'"}}},
        {"libraries", {{"id", "1"}, {"name", "'Tape Library'"}, {"media_agent_id", "1"}, {"type", "1"}}},
        {"master_drive_pools", {{"id", "1"}, {"library_id", "1"}, {"name", "'Tape Drives'"}}},
        {"drive_pools", {{"id", "1"}, {"master_pool_id", "1"}, {"name", "'Tape Drive Pool'"}}},
        {"drives", {{"id", "1"}, {"master_pool_id", "1"}, {"name", "'Drive A'"}, {"value", "1"}}},
        {"scratch_pools", {{"id", "1"}, {"library_id", "1"}, {"name", "'Scratch'"}}},
        {"copy_data_paths",
         {{"copy_id", "1"},
          {"media_agent_id", "1"},
          {"library_id", "1"},
          {"drive_pool_id", "1"},
          {"scratch_pool_id", "1"}}},
        {"copy_data_paths",
         {{"copy_id", "2"},
          {"media_agent_id", "1"},
          {"library_id", "1"},
          {"drive_pool_id", "1"},
          {"scratch_pool_id", "1"}}},
        {"copy_data_paths",
         {{"copy_id", "3"},
          {"media_agent_id", "1"},
          {"library_id", "1"},
          {"drive_pool_id", "1"},
          {"scratch_pool_id", "1"}}},
        // The tapes: a copy's tape is named by its policy and copy before the
        // media world, by the copy's id from then on.
        {"media",
         {{"id", "1"},
          {"library_id", "1"},
          {"barcode", "'T1'"},
          {"storage_policy", "'Nightly'"},
          {"copy", "'Primary'"},
          {"copy_id", "1"},
          {"status", "'Active'"},
          {"location", "'Slot 1'"}}},
        {"media",
         {{"id", "2"},
          {"library_id", "1"},
          {"barcode", "'T2'"},
          {"storage_policy", "'Nightly'"},
          {"copy", "'Offsite'"},
          {"copy_id", "2"},
          {"status", "'Full'"},
          {"location", "'Slot 2'"}},
         nullptr,
         kRowsRepaired},
        {"media",
         {{"id", "3"},
          {"library_id", "1"},
          {"barcode", "'T3'"},
          {"storage_policy", "'DR'"},
          {"copy", "'Primary'"},
          {"copy_id", "3"},
          {"status", "'Active'"},
          {"location", "'Slot 3'"}},
         nullptr,
         kRowsRepaired},
        {"media",
         {{"id", "4"},
          {"library_id", "1"},
          {"scratch_pool_id", "1"},
          {"barcode", "'T4'"},
          {"status", "'Spare'"},
          {"location", "'Slot 4'"}}},
        {"media",
         {{"id", "5"},
          {"library_id", "1"},
          {"barcode", "'T5'"},
          {"storage_policy", "'Nightly'"},
          {"copy", "'Offsite'"},
          {"copy_id", "2"},
          {"status", "'Bad'"},
          {"location", "'Slot 5'"}},
         nullptr,
         kRowsRepaired},

        // Builds since the repair of the rows older builds left keep no tape
        // in a copy that holds no job's data: such tapes are spares again.
        {"media",
         {{"id", "2"}, {"library_id", "1"}, {"scratch_pool_id", "1"}, {"barcode", "'T2'"}, {"status", "'Spare'"},
          {"location", "'Slot 2'"}},
         kRowsRepaired},
        {"media",
         {{"id", "3"}, {"library_id", "1"}, {"scratch_pool_id", "1"}, {"barcode", "'T3'"}, {"status", "'Spare'"},
          {"location", "'Slot 3'"}},
         kRowsRepaired},
        {"media",
         {{"id", "5"}, {"library_id", "1"}, {"barcode", "'T5'"}, {"status", "'Bad'"}, {"location", "'Slot 5'"}},
         kRowsRepaired},
        // The completed backups that the jobs in flight read.
        job(kWebBackup, 2, "Backup", "Completed", with(kWebWww, {{"backup_level", "'Full'"}})),
        job(kShopBackup, 2, "Backup", "Completed",
            with(shop, {{"backup_set_id", "2"},
                        {"backup_set_name", "'default'"},
                        {"subclient_id", "2"},
                        {"subclient_name", "'archivelogs'"},
                        {"storage_policy_name", "'Nightly'"},
                        {"backup_level", "'Full'"}})),
        {"job_copies", {{"job_id", "10"}, {"copy_id", "1"}}},
        {"job_copies", {{"job_id", "11"}, {"copy_id", "1"}}},
        {"media_jobs", {{"media_id", "1"}, {"job_id", "10"}}},
        {"media_jobs", {{"media_id", "1"}, {"job_id", "11"}}},
        // A retention on a copy that never held its job, which builds since the
        // repair of the rows older builds left no longer keep.
        {"job_retention", {{"job_id", "10"}, {"copy_id", "2"}}, nullptr, kRowsRepaired},
        {"job_retention", {{"job_id", "11"}, {"copy_id", "1"}}},
        {"protected_files",
         {{"id", "1"},
          {"client_id", "1"},
          {"backup_set_id", "1"},
          {"subclient_id", "1"},
          {"job_id", "10"},
          {"path", "'/var/www/index.html'"},
          {"backup_time", "1736550000"}}},

        // The jobs in flight.
        job(inflight::kFileRestore, 4, "Restore", "Running",
            with(kWebWww, {{"storage_policy_name", "''"},
                           {"destination_client_name", "'web01'"},
                           {"destination_client_id", "1"},
                           {"options", "'restoreMask=0x0 destinationClient=web01 destinationPath=/restored files=1'"}}),
            kRestoreAndFind),
        {"restore_sources", {{"restore_job_id", "20"}, {"job_id", "10"}}},
        {"jobs_read", {{"reader_job_id", "20"}, {"job_id", "10"}}},
        job(inflight::kShopRestore, 4, "Restore", "Waiting",
            with(shop, {{"destination_client_name", "'db01'"},
                        {"destination_client_id", "2"},
                        {"options", "'database destinationClient=db01'"}}),
            kRestoreAndFind),
        {"jobs_read", {{"reader_job_id", "21"}, {"job_id", "11"}}},
        job(inflight::kEmptyRestore, 4, "Restore", "Suspended",
            {{"client_id", "2"},
             {"client_name", "'db01'"},
             {"app_type", "22"},
             {"app_name", "'Y_ORACLE'"},
             {"instance_id", "3"},
             {"instance_name", "'EMPTY'"},
             {"destination_client_name", "'db01'"},
             {"destination_client_id", "2"},
             {"options", "'database destinationClient=db01'"}},
            kRestoreAndFind, kWhatAJobReads),
        job(inflight::kAuxCopy, 1, "Aux Copy", "Queued", {{"storage_policy_name", "'Nightly'"}}, kJobCopies),
        {"aux_copy_jobs", {{"job_id", "23"}, {"policy_id", "1"}, {"copy_id", "2"}}, kJobCopies},
        {"jobs_read", {{"reader_job_id", "23"}, {"job_id", "10"}}},
        {"jobs_read", {{"reader_job_id", "23"}, {"job_id", "11"}}},
        job(inflight::kDrBackup, 1, "DR Backup", "Running", {{"backup_level", "'Full'"}}, kJobsTable, kWhatAJobReads),
        job(inflight::kDrBackup, 1, "DR Backup", "Running",
            {{"backup_level", "'Full'"}, {"storage_policy_name", "'DR'"}}, kWhatAJobReads),
        {"settings", {{"key", "'dr_storage_policy'"}, {"value", "'DR'"}}, kWhatAJobReads},
        job(inflight::kDataAging, 1, "Data Aging", "Pending", {}),
        job(inflight::kUpgrade, 1, "Upgrade", "Running", {{"client_id", "1"}, {"client_name", "'web01'"}},
            kClientServices),
        {"update_jobs",
         {{"job_id", "26"},
          {"target_kind", "'client'"},
          {"target_id", "1"},
          {"target_name", "'web01'"},
          {"options", "''"},
          {"upgrade", "1"},
          {"reboot", "0"}}},
        job(inflight::kAutomaticUpdate, 1, "Automatic Update", "Waiting",
            {{"client_id", "1"}, {"client_name", "'web01'"}}, kClientServices),
        {"update_jobs",
         {{"job_id", "27"},
          {"target_kind", "'client'"},
          {"target_id", "1"},
          {"target_name", "'web01'"},
          {"options", "''"},
          {"upgrade", "0"},
          {"reboot", "0"}}},
        job(inflight::kTask, 1, "Task", "Suspended", {{"client_id", "1"}, {"client_name", "'web01'"}}),
        job(inflight::kArchive, 2, "Archive", "Queued", kWebWww),
        job(inflight::kBackup, 2, "Backup", "Running", with(kWebWww, {{"backup_level", "'Full'"}})),
    };
}

}  // namespace

size_t stepNamed(std::string_view name) {
    size_t step = 0;
    while (step < ysdk::migrations().size() && ysdk::migrations()[step].name != name) ++step;
    return step;
}

bool makeStoreAtStep(const std::string& host, size_t steps, size_t version) {
    if (!kslib::makePrivateFolder(ysdk::storeFolder())) return false;
    Connection db = openStoreFile(host, true);
    // Every build made its stores in WAL mode, which readers and a writer
    // of several processes at once rely on.
    bool made = db && run(db.get(), "PRAGMA journal_mode=WAL", nullptr) && ysdk::addNameFolding(db.get());
    for (size_t i = 0; made && i < steps; ++i) made = run(db.get(), ysdk::migrations()[i].sql, nullptr);
    return made && run(db.get(), "PRAGMA user_version = " + std::to_string(version), nullptr);
}

bool writeOldStore(const std::string& host, const std::string& sql, std::string* error, NameFolding folding) {
    Connection db = openStoreFile(host, false);
    if (!db) return false;
    return (folding ? folding : ysdk::addNameFolding)(db.get()) && run(db.get(), sql, error) &&
           keyNames(db.get(), error);
}

const std::vector<KeptStore>& keptStores() {
    static const std::vector<KeptStore> kept = {
        {"previous_release_demo.sql", "the previous release's demo, a job of every kind in flight"},
        {"kept_d916050_every_road.sql", "every road the previous release left unmended, each on rows of its own"},
        {"kept_59edde0_pin_and_unpin.sql", "a job pinned with no retention, a retained one unpinned"},
        {"kept_59edde0_deleted_scratch_pool.sql", "a scratch pool deleted that a copy's data path names"},
        {"kept_59edde0_restore_to_a_deconfigured_datapod.sql",
         "a restore in flight to a client whose Datapod was deconfigured"},
        {"kept_59edde0_moved_instance.sql", "an instance moved to another client, its jobs left behind"},
        {"kept_59edde0_boxed_tape_in_a_drive.sql", "a tape in a drive boxed into a container past its capacity"},
        {"kept_59edde0_relabel_across_libraries.sql",
         "a tape relabelled onto another library's barcode, left in its own library's drive"},
    };
    return kept;
}

bool loadKeptStore(const std::string& host, const std::string& fixture, std::string* error) {
    return makeStoreAtStep(host, 0, 0) && writeOldStore(host, readFile(fixturePath(fixture)), error);
}

bool upgradeStore(const std::string& host, std::vector<UpgradeBreak>* broken, std::string* error) {
    // The value each step invariant reads of the store before the upgrade.
    std::vector<std::pair<const ysdk::Invariant*, std::string>> before;
    {
        std::string path;
        sqlite3* db = nullptr;
        if (ysdk::storePath(host, &path) != 0 ||
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            *error = "the store of " + host + " cannot be read";
            return false;
        }
        const Connection closing(db, sqlite3_close);
        for (const ysdk::Invariant& invariant : ysdk::invariants()) {
            if (invariant.before.empty()) continue;
            ysdk::Statement query(db, invariant.before.c_str());
            if (query.step() == ysdk::Statement::Step::Row) before.emplace_back(&invariant, query.text(0));
        }
    }
    ysdk::forgetRefusalText();
    std::unique_ptr<ysdk::Store> store;
    const YSDKResult opened = ysdk::Store::open(host, &store);
    if (opened != 0) {
        *error = YSDKGetErrorString(&opened);
        return false;
    }
    for (const auto& [invariant, value] : before) {
        std::vector<std::string> rows;
        if (!ysdk::brokenRows(*store, *invariant, value, &rows)) {
            *error = invariant->name + ": " + (rows.empty() ? "the store failed" : rows.front());
            return false;
        }
        if (!rows.empty()) broken->push_back({invariant->name, rows.front()});
    }
    store.reset();
    std::vector<ysdk::admin::BrokenInvariant> alone;
    size_t checked = 0;
    const ysdk::admin::Status status = ysdk::admin::checkStore(host, &alone, &checked);
    if (!status.ok()) {
        *error = status.message;
        return false;
    }
    for (const ysdk::admin::BrokenInvariant& invariant : alone) broken->push_back({invariant.name, invariant.rows.front()});
    return true;
}

std::vector<std::string> readRows(const std::string& host, const std::string& sql) {
    Connection db = openStoreFile(host, false);
    if (!db || !ysdk::addNameFolding(db.get())) return {"error: the store of " + host + " does not open"};
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return {"error: " + std::string(sqlite3_errmsg(db.get()))};
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finishing(statement, sqlite3_finalize);
    std::vector<std::string> rows;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const unsigned char* text = sqlite3_column_text(statement, column);
            row += (column ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(row);
    }
    if (stepped != SQLITE_DONE) rows.push_back("error: " + std::string(sqlite3_errmsg(db.get())));
    return rows;
}

bool makeStoreWithJobsInFlight(const std::string& host, size_t steps, std::string* error) {
    if (!makeStoreAtStep(host, steps, steps)) return false;
    Connection db = openStoreFile(host, false);
    if (!db || !ysdk::addNameFolding(db.get()) || !run(db.get(), "BEGIN", error)) return false;
    for (const OldRow& row : jobsInFlightRows())
        if (written(row, steps) && !writeRow(db.get(), row, error)) return false;
    // A job retained on a copy is pinned, as retention pinned it.
    if (steps > stepNamed("job history") &&
        !run(db.get(), "UPDATE jobs SET pinned = 1 WHERE id IN (SELECT job_id FROM job_retention)", error))
        return false;
    return keyNames(db.get(), error) && run(db.get(), "COMMIT", error);
}

}  // namespace ytest
