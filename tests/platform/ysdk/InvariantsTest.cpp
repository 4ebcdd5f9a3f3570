// The store's invariants on the demo Hubcell: every one holds there, and
// every one answers the rows of a small change that breaks it (a table with a
// row for each invariant of the list, so that a new invariant without its
// row fails). Each change runs in a transaction that is rolled back.

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Invariants.h"
#include "ysdk/JobData.h"
#include "ysdk/Medium.h"
#include "ysdk/Names.h"

namespace invariants_test {

// A completed backup job of web01's www, a running restore of web01 to
// itself, and a running backup of web01's www to Nightly.
const std::string kCompletedJob =
    "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, subclient_id, subclient_name, "
    "start_time, end_time) VALUES (50, 2, 'Backup', 'Completed', 1, 'web01', 29, 2, 'www', 1, 2);";
const std::string kRunningRestore =
    "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, destination_client_id, "
    "destination_client_name, start_time) VALUES (51, 4, 'Restore', 'Running', 1, 'web01', 29, 1, 'web01', 1);";
const std::string kRunningBackup =
    "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, subclient_id, subclient_name, "
    "storage_policy_name, start_time) VALUES (53, 2, 'Backup', 'Running', 1, 'web01', 29, 2, 'www', 'Nightly', 1);";
// A running aux copy of Nightly to Offsite, reading job 2 off its primary copy.
const std::string kRunningAuxCopy =
    "INSERT INTO jobs(id, category, operation, state, start_time) VALUES (52, 1, 'Aux Copy', 'Running', 1);"
    "INSERT INTO aux_copy_jobs(job_id, policy_id, copy_id) VALUES (52, 1, 2);"
    "INSERT INTO jobs_read VALUES (52, 2);";
// A Tapetrail policy that takes the tapes of the Office Tape Library to the
// Iron Vault.
const std::string kTapetrailPolicy =
    "INSERT INTO tapetrail_rules(id) VALUES (1);"
    "INSERT INTO tapetrail_policies(id, name, name_key, rule_id, destination_type, destination_id) "
    "VALUES (1, 'Vault Run', 'vault run', 1, 2, 1);"
    "INSERT INTO tapetrail_sources(policy_id, position, type, place_id) VALUES (1, 0, 17, 1);";
// Settings of the Logs policy as a creation writes them: Office Tape Library
// through its drive pool and Scratch, its incremental policy Nightly; and
// settings of the copy Offsite, whose source copy is Nightly's Primary.
const std::string kPolicySettings =
    "INSERT INTO storage_policy_settings(policy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id, "
    "streams, incremental_policy_id, dedup_path, silo_backup, silo_media_agent_id, silo_library_id, "
    "silo_drive_pool_id, silo_scratch_pool_id, dfm_server) VALUES (2, 1, 1, 1, 1, 1, 1, '', 0, 0, 0, 0, 0, '');"
    "UPDATE storage_policies SET incremental = 1 WHERE id = 1;"
    "INSERT INTO storage_policy_copy_settings(copy_id, mirror, source_copy_id, dedup_path, encrypt, cipher, "
    "key_length, media_access, reencrypt, silo_backup, silo_media_agent_id, silo_library_id, silo_drive_pool_id, "
    "silo_scratch_pool_id, provisioning_policy, resource_pool) VALUES (2, 0, 1, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
    "'', '');";
// Job 50 held by Nightly's Primary: in the disk library, or on the spare
// OFF002, which joined the copy to take it.
const std::string kHeldInLibrary =
    kCompletedJob + "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (50, 1, 2);";
const std::string kHeldOnTape = kCompletedJob +
                                "INSERT INTO job_copies(job_id, copy_id) VALUES (50, 1);"
                                "UPDATE media SET copy_id = 1, status = 'Active', scratch_pool_id = NULL WHERE id = 2;"
                                "INSERT INTO media_jobs VALUES (2, 50);";

// Action 1 of the Vault Run, pending, holding the spare OFF002 where it lay
// when the run chose it, in the Office Tape Library.
const std::string kPendingAction = kTapetrailPolicy +
                                   "INSERT INTO tapetrail_actions(id, policy_id, state) VALUES (1, 1, 'Pending');"
                                   "INSERT INTO tapetrail_action_media(action_id, media_id, from_library_id, "
                                   "from_exported, from_location_id) VALUES (1, 2, 1, 0, NULL);";
// A running update of the media agent backup01.
const std::string kRunningUpdate =
    "INSERT INTO jobs(id, category, operation, state, client_name, start_time) "
    "VALUES (60, 1, 'Automatic Update', 'Running', 'backup01', 1);"
    "INSERT INTO update_jobs(job_id, target_kind, target_id, target_name, options, upgrade, reboot) "
    "VALUES (60, 'mediaagent', 1, 'backup01', '', 0, 0);";

// What a repair leaves of a medium and of a job: OFF002's state, copy and
// scratch pool; a job's state and the code of its last reason.
const std::string kMediumTwo =
    "SELECT status || ' copy ' || COALESCE(copy_id, '-') || ' pool ' || COALESCE(scratch_pool_id, '-') FROM media "
    "WHERE id = 2";
std::string jobEnded(int id) {
    return "SELECT j.state || ' ' || COALESCE((SELECT printf('0x%x', r.code) FROM job_reasons r WHERE r.job_id = j.id "
           "ORDER BY r.position DESC LIMIT 1), '-') FROM jobs j WHERE j.id = " +
           std::to_string(id);
}
const std::string kJobFiftyOne = jobEnded(51), kJobFiftyTwo = jobEnded(52), kJobFiftyThree = jobEnded(53);

struct BreakingCase {
    const char* invariant;
    std::string setup;  // what the store holds before the change (the invariant holds)
    std::string change;  // what breaks it
    // What the invariant's repair leaves of the rows it mends: a query's one
    // text (the side of the rule it chose), and the text. None for an
    // invariant no repair mends, which gives its advice.
    std::string repaired = "";
    std::string kept = "";
    // The tables whose rows the repair may take: what the break left that no
    // data stands behind.
    std::vector<std::string> mayLose = {};
};

const BreakingCase kCases[] = {
    // A row that a CHECK constraint refuses, written past the check.
    {"integrity_holds", "CREATE TABLE checked(value INTEGER CHECK (value > 0));",
     "PRAGMA ignore_check_constraints = ON; INSERT INTO checked VALUES (-1); PRAGMA ignore_check_constraints = OFF;"},
    // The record of a job that does not exist goes, with its chunk (which its
    // insertion made), as the deletion of the job would have taken them.
    {"foreign_keys_hold",
     "",
     "INSERT INTO media_jobs(media_id, job_id) VALUES (1, 999);",
     "SELECT count(*) || ' ' || (SELECT count(*) FROM media_chunks WHERE job_id = 999) FROM media_jobs "
     "WHERE job_id = 999",
     "0 0",
     {"media_jobs", "media_chunks"}},
    {"name_keys_are_folded_names", "", "UPDATE clients SET name_key = 'web1' WHERE id = 1;",
     "SELECT name_key FROM clients WHERE id = 1", "web01"},
    {"names_unique_by_key", "",
     "DROP INDEX clients_name_key; INSERT INTO clients(name, name_key) VALUES ('WEB01', 'web01');",
     "SELECT group_concat(kept_twin, ' ') FROM (SELECT kept_twin FROM clients WHERE name_key = 'web01' ORDER BY id)",
     "0 1"},
    {"names_pass_the_name_check", "", "UPDATE locations SET name = 'Iron' || char(31) || 'Vault';"},
    {"barcode_names_one_medium", "",
     "DROP INDEX one_medium_per_barcode; UPDATE media SET barcode = 'off001' || char(160) WHERE id = 2;",
     "SELECT group_concat(kept_barcode_twin, ' ') FROM (SELECT kept_barcode_twin FROM media WHERE id IN (1, 2) ORDER "
     "BY id)",
     "0 1"},
    {"spare_medium_holds_nothing", "", "UPDATE media SET copy_id = 1 WHERE id = 2;", kMediumTwo, "Spare copy - pool 1"},
    // OFF002 took job 50 into Nightly's Primary; the job goes and the tape stays.
    {"medium_in_a_copy_holds_a_job", kHeldOnTape,
     "DELETE FROM media_jobs WHERE job_id = 50; DELETE FROM job_copies WHERE job_id = 50;", kMediumTwo,
     "Spare copy - pool 1"},
    {"medium_holds_jobs_of_its_copy", kCompletedJob, "INSERT INTO media_jobs VALUES (1, 50);",
     "SELECT group_concat(copy_id) FROM job_copies WHERE job_id = 50", "1"},
    {"bad_medium_in_no_pool", "", "UPDATE media SET status = 'Bad' WHERE id = 2;", kMediumTwo, "Bad copy - pool -"},
    {"medium_pool_of_its_library", "", "UPDATE media SET scratch_pool_id = 2 WHERE id = 2;", kMediumTwo,
     "New copy - pool -"},
    {"medium_in_one_drive", "", "UPDATE drives SET media_id = 1 WHERE id = 2;",
     "SELECT group_concat(id) FROM drives WHERE media_id = 1", "1"},
    {"drive_holds_a_medium_of_its_library", "", "UPDATE drives SET media_id = 3 WHERE id = 2;",
     "SELECT exported || ' ' || location || ' drive ' || (SELECT group_concat(id) FROM drives WHERE media_id = 3) FROM "
     "media WHERE id = 3",
     "0 Slot 3 drive 2"},
    // OFF002 is put in the slot OFF001 keeps while Drive A holds it.
    {"one_medium_per_slot", "", "UPDATE media SET location = 'Slot 1' WHERE id = 2;",
     "SELECT group_concat(location, ' ') FROM (SELECT location FROM media WHERE id IN (1, 2) ORDER BY id)",
     "Slot 1 Slot 2"},
    // A box of capacity 1 holds OFF002, then BR0001 too.
    {"container_within_its_capacity",
     "INSERT INTO containers(id, name, name_key, capacity) VALUES (1, 'Box', 'box', 1);"
     "UPDATE media SET container_id = 1 WHERE id = 2;",
     "UPDATE media SET container_id = 1 WHERE id = 5;"},
    {"spare_medium_in_a_pool", "", "UPDATE media SET scratch_pool_id = NULL WHERE id = 2;", kMediumTwo,
     "New copy - pool -"},
    {"medium_copy_exists", "", "UPDATE media SET copy_id = 99 WHERE id = 1;",
     "SELECT copy_id || ' ' || status FROM media WHERE id = 1", "1 Active"},
    {"exported_medium_at_a_location", "", "UPDATE media SET export_location_id = NULL WHERE id = 3;"},
    // Job 50 lies in the disk library and on OFF002 too.
    {"held_in_a_magnetic_library",
     kHeldInLibrary + "UPDATE media SET copy_id = 1, status = 'Active', scratch_pool_id = NULL WHERE id = 2;"
                      "INSERT INTO media_jobs VALUES (2, 50);",
     "UPDATE job_copies SET library_id = 1 WHERE job_id = 50;",
     "SELECT COALESCE(library_id, '-') FROM job_copies WHERE job_id = 50", "-"},
    // The policy names Logs' Primary as a copy of Nightly.
    {"tapetrail_policy_places_exist",
     kTapetrailPolicy,
     "INSERT INTO tapetrail_copies(policy_id, position, storage_policy_id, copy_id) VALUES (1, 0, 1, 3);",
     "SELECT count(*) || ' ' || (SELECT count(*) FROM tapetrail_sources) FROM tapetrail_copies",
     "0 1",
     {"tapetrail_copies"}},
    // The pending action's OFF002 is exported: the action remembers it where it lies.
    {"open_action_medium_where_expected", kPendingAction,
     "UPDATE media SET exported = 1, export_location_id = 1 WHERE id = 2;",
     "SELECT from_library_id || ' ' || from_exported || ' ' || COALESCE(from_location_id, '-') FROM "
     "tapetrail_action_media WHERE action_id = 1",
     "1 1 1"},
    {"tapetrail_action_remembers_places_that_exist",
     kTapetrailPolicy +
         "INSERT INTO tapetrail_actions(id, policy_id, state) VALUES (1, 1, 'Reached');"
         "INSERT INTO tapetrail_action_media(action_id, media_id, from_library_id, from_exported, from_location_id) "
         "VALUES (1, 3, 1, 1, 1);",
     "DELETE FROM locations WHERE id = 1;",
     "SELECT from_library_id || ' ' || from_exported || ' ' || COALESCE(from_location_id, '-') FROM "
     "tapetrail_action_media",
     "1 1 -"},
    {"held_job_completed",
     kHeldInLibrary,
     "UPDATE jobs SET state = 'Running', end_time = 0 WHERE id = 50;",
     "SELECT count(*) FROM job_copies WHERE job_id = 50",
     "0",
     {"job_copies"}},
    {"held_job_has_a_place", kHeldOnTape, "DELETE FROM media_jobs WHERE job_id = 50;"},
    // Job 2 of Nightly, which Nightly's Primary holds, comes to name Logs.
    {"held_job_on_a_copy_of_its_policy", "", "UPDATE jobs SET storage_policy_name = 'Logs' WHERE id = 2;",
     "SELECT storage_policy_name FROM jobs WHERE id = 2", "Nightly"},
    {"retention_on_a_holding_copy",
     kHeldInLibrary + "UPDATE jobs SET pinned = 1 WHERE id = 50;",
     "INSERT INTO job_retention(job_id, copy_id) VALUES (50, 2);",
     "SELECT count(*) || ' pinned ' || (SELECT pinned FROM jobs WHERE id = 50) FROM job_retention WHERE job_id = 50",
     "0 pinned 0",
     {"job_retention"}},
    {"retained_job_pinned", kHeldInLibrary, "INSERT INTO job_retention(job_id, copy_id) VALUES (50, 1);",
     "SELECT pinned FROM jobs WHERE id = 50", "1"},
    {"pinned_job_retained", kHeldInLibrary, "UPDATE jobs SET pinned = 1 WHERE id = 50;",
     "SELECT group_concat(copy_id || ' until ' || retain_until) || ' pinned ' || (SELECT pinned FROM jobs WHERE id = "
     "50) FROM job_retention WHERE job_id = 50",
     "1 until 0 pinned 1"},
    {"index_entry_of_a_held_job",
     kHeldInLibrary +
         "INSERT INTO protected_files(client_id, job_id, path, backup_time) VALUES (1, 50, '/var/www', 2);",
     "DELETE FROM job_copies WHERE job_id = 50;",
     "SELECT count(*) FROM protected_files WHERE job_id = 50",
     "0",
     {"protected_files"}},
    // The running backup 53 recorded its content; the running restore 51 records some.
    {"content_recorded_by_a_backup",
     kRunningRestore + kRunningBackup + "INSERT INTO job_content VALUES (53, 0, '/var/www');",
     "INSERT INTO job_content VALUES (51, 0, '/var/www');",
     "SELECT count(*) || ' ' || (SELECT count(*) FROM job_content WHERE job_id = 53) FROM job_content WHERE job_id = "
     "51",
     "0 1",
     {"job_content"}},
    // Job 50 recorded /var/www as it started; the index takes a path it never read.
    {"index_entry_of_recorded_content",
     kHeldInLibrary + "INSERT INTO job_content VALUES (50, 0, '/var/www');"
                      "INSERT INTO protected_files(client_id, job_id, path, backup_time) "
                      "VALUES (1, 50, '/var/www', 2);",
     "INSERT INTO protected_files(client_id, job_id, path, backup_time) VALUES (1, 50, '/var/www/new', 2);",
     "SELECT group_concat(path, ' ') FROM (SELECT path FROM job_content WHERE job_id = 50 ORDER BY position)",
     "/var/www /var/www/new"},
    {"active_reader_reads_held_data", kHeldInLibrary + kRunningRestore + "INSERT INTO jobs_read VALUES (51, 50);",
     "DELETE FROM job_copies WHERE job_id = 50;", kJobFiftyOne, "Failed 0x4000001a"},
    // The restore of web01 reads db01's backup 3.
    {"active_restore_reads_its_source_client", kHeldInLibrary + kRunningRestore + "INSERT INTO jobs_read VALUES (51, 50);",
     "INSERT INTO jobs_read VALUES (51, 3);", kJobFiftyOne, "Failed 0x4000001a"},
    // The aux copy of Nightly reads job 3, which Logs' primary copy holds.
    {"active_aux_copy_reads_its_primary_copy", kRunningAuxCopy, "INSERT INTO jobs_read VALUES (52, 3);", kJobFiftyTwo,
     "Failed 0x4000001a"},
    {"aux_copy_writes_to_a_secondary_copy",
     "INSERT INTO jobs(id, category, operation, state, start_time) VALUES (52, 1, 'Aux Copy', 'Running', 1);",
     "INSERT INTO aux_copy_jobs(job_id, policy_id, copy_id) VALUES (52, 1, 1);",
     "SELECT COALESCE(copy_id, 'every secondary copy') FROM aux_copy_jobs WHERE job_id = 52", "every secondary copy"},
    // Two primary copies of Nightly.
    {"policy_has_one_primary_copy", "", "UPDATE storage_policy_copies SET is_primary = 1 WHERE id = 2;",
     "SELECT group_concat(id) FROM storage_policy_copies WHERE policy_id = 1 AND is_primary <> 0", "1"},
    {"named_storage_policy_exists", "", "UPDATE subclients SET storage_policy = 'Nightly2' WHERE id = 1;",
     "SELECT '[' || storage_policy || ']' FROM subclients WHERE id = 1", "[]"},
    // Nightly's Primary writes to the branch's scratch pool through the office library.
    {"data_path_exists", "", "UPDATE copy_data_paths SET scratch_pool_id = 2 WHERE copy_id = 1;",
     "SELECT library_id || ' ' || scratch_pool_id FROM copy_data_paths WHERE copy_id = 1", "1 1"},
    {"incremental_policy_exists", kPolicySettings, "UPDATE storage_policies SET incremental = 0 WHERE id = 1;",
     "SELECT incremental_policy_id FROM storage_policy_settings WHERE policy_id = 2", "0"},
    {"source_copy_of_its_policy", kPolicySettings,
     "UPDATE storage_policy_copy_settings SET source_copy_id = 3 WHERE copy_id = 2;",
     "SELECT source_copy_id FROM storage_policy_copy_settings WHERE copy_id = 2", "0"},
    {"replication_set_names_what_exists", "", "UPDATE replication_sets SET destination_client_id = 9 WHERE id = 1;",
     "SELECT destination_client_id FROM replication_sets WHERE id = 1", "0"},
    // web01's backup of January, its instance's row moved to db01 alone.
    {"job_of_its_entities", "", "UPDATE jobs SET client_id = 2 WHERE id = 2;",
     "SELECT client_id || ' ' || client_name FROM jobs WHERE id = 2", "1 web01"},
    {"job_names_its_entities", "", "UPDATE jobs SET client_name = 'web02' WHERE id = 2;",
     "SELECT client_name FROM jobs WHERE id = 2", "web01"},
    {"job_names_its_media_agent_and_destination", kRunningRestore,
     "UPDATE jobs SET destination_client_name = 'db01' WHERE id = 51;",
     "SELECT destination_client_name FROM jobs WHERE id = 51", "web01"},
    {"update_job_of_its_target", kRunningUpdate, "UPDATE update_jobs SET target_name = 'backup02' WHERE job_id = 60;",
     "SELECT target_name FROM update_jobs WHERE job_id = 60", "backup01"},
    {"index_entry_of_its_job",
     kHeldInLibrary + "INSERT INTO protected_files(client_id, subclient_id, job_id, path, backup_time) "
                      "VALUES (1, 2, 50, '/var/www', 2);",
     "UPDATE protected_files SET client_id = 2 WHERE job_id = 50;",
     "SELECT client_id FROM protected_files WHERE job_id = 50", "1"},
    // The Database Logs policy's target names db01's SHOP on web01.
    {"settings_of_their_entities", "", "UPDATE schedule_policy_targets SET client_id = 1 WHERE policy_id = 3;",
     "SELECT client_id FROM schedule_policy_targets WHERE policy_id = 3", "2"},
    // db01's Oracle Datapod goes, its instance SHOP stays: the Datapod is back, deconfigured.
    {"datapod_installed_for_what_names_it", "", "DELETE FROM agents WHERE id = 3;",
     "SELECT name || ' ' || inactive FROM agents WHERE client_id = 2 AND type_id = 22", "Agent type 22 1"},
    {"agent_password_names_its_entity",
     "INSERT INTO agent_passwords(id, entity, client_id, app_type, instance_id) VALUES (1, '2/22/3/0/0', 2, 22, 3);",
     "UPDATE agent_passwords SET entity = '2/22/0/0/0' WHERE id = 1;"},
    {"subclient_database_of_its_instance",
     "INSERT INTO sql_databases(id, instance_id, name) VALUES (1, 3, 'SHOP');"
     "INSERT INTO subclient_databases(subclient_id, position, database_id, name) VALUES (4, 0, 1, 'SHOP');",
     "UPDATE subclient_databases SET name = 'shop' WHERE subclient_id = 4;",
     "SELECT name FROM subclient_databases WHERE subclient_id = 4", "SHOP"},
    // The snapshot comes to name job 3, of Logs, whose policy has no copy Offsite.
    {"snapshot_of_a_backup", "", "UPDATE snapshots SET job_id = '3', copy = 'Offsite' WHERE id = 1;"},
    {"user_texts_plain", "", "UPDATE users SET email = 'op' || char(27) || '@example.com';"},
    {"job_state_known", "",
     "INSERT INTO jobs(category, operation, state, start_time) VALUES (2, 'Backup', 'Sleeping', 1);",
     "SELECT group_concat(state) FROM jobs WHERE start_time = 1", "Failed"},
    {"end_time_once_finished", kCompletedJob, "UPDATE jobs SET end_time = 0 WHERE id = 50;",
     "SELECT end_time FROM jobs WHERE id = 50", "1"},
    // It ends as it starts, then a second before it.
    {"job_ends_after_it_starts", kCompletedJob + "UPDATE jobs SET start_time = 2 WHERE id = 50;",
     "UPDATE jobs SET start_time = 3 WHERE id = 50;", "SELECT end_time FROM jobs WHERE id = 50", "3"},
    {"active_restore_has_its_destination", kRunningRestore,
     "UPDATE agents SET inactive = 1 WHERE client_id = 1 AND type_id = 29;", kJobFiftyOne, "Failed 0x308"},
    {"active_writer_of_a_configured_client", kRunningBackup, "UPDATE clients SET inactive = 1 WHERE id = 1;",
     kJobFiftyThree, "Failed 0x307"},
    {"active_writer_of_a_configured_datapod", kRunningBackup,
     "UPDATE agents SET inactive = 1 WHERE client_id = 1 AND type_id = 29;", kJobFiftyThree, "Failed 0x308"},
    {"active_writer_has_a_primary_copy", kRunningBackup,
     "UPDATE storage_policy_copies SET is_primary = 0 WHERE id = 1;", kJobFiftyThree, "Failed 0x40000016"},
    // A task that named its client by name alone kept no id of it: it holds the client its name names.
    {"active_task_holds_its_client",
     "INSERT INTO jobs(id, category, operation, state, client_id, client_name, start_time) "
     "VALUES (54, 1, 'Task', 'Running', 1, 'WEB01', 1);",
     "UPDATE jobs SET client_id = NULL WHERE id = 54;", "SELECT client_id || ' ' || state FROM jobs WHERE id = 54",
     "1 Running"},
    // The aux copy's row goes as the deletion of the copy it names takes it.
    {"active_aux_copy_keeps_its_target",
     "INSERT INTO jobs(id, category, operation, state, start_time) VALUES (52, 1, 'Aux Copy', 'Running', 1);"
     "INSERT INTO aux_copy_jobs(job_id, policy_id, copy_id) VALUES (52, 1, 2);",
     "DELETE FROM aux_copy_jobs WHERE job_id = 52;", kJobFiftyTwo, "Failed 0x40000016"},
    {"one_dr_backup_and_one_data_aging",
     "INSERT INTO jobs(category, operation, state, start_time) VALUES (1, 'Data Aging', 'Running', 1);",
     "INSERT INTO jobs(category, operation, state, start_time) VALUES (1, 'Data Aging', 'suspended', 1);",
     "SELECT group_concat(state, ' ') FROM (SELECT state FROM jobs WHERE operation = 'Data Aging' ORDER BY id)",
     "Running Failed"},
    // A volume mounted on web01 as another spelling names it: it keeps the client's own.
    {"mounted_volume_on_a_configured_client",
     "UPDATE snapshots SET mounted = 'Yes', mount_host = 'web01', mount_path = '/mnt/700' WHERE id = 1;",
     "UPDATE snapshots SET mount_host = 'WEB01' WHERE id = 1;",
     "SELECT mounted || ' ' || mount_host || ' ' || mount_path FROM snapshots WHERE id = 1", "Yes web01 /mnt/700"},
    {"job_ids_increase",
     kCompletedJob +
         "INSERT INTO jobs(id, category, operation, state, start_time) VALUES (60, 2, 'Backup', 'Running', 1);"
         "DELETE FROM jobs WHERE id = 60;",
     "INSERT INTO jobs(id, category, operation, state, start_time) VALUES (55, 2, 'Backup', 'Running', 1);"},
    {"job_id_names_one_job", kCompletedJob, "UPDATE jobs SET operation = 'Restore', category = 4 WHERE id = 50;"},
    {"finished_job_keeps_its_state", kCompletedJob, "UPDATE jobs SET state = 'Failed' WHERE id = 50;"},
    {"active_job_stays", kRunningRestore, "DELETE FROM jobs WHERE id = 51;"},
    {"active_reader_keeps_what_it_reads", kHeldInLibrary + kRunningRestore + "INSERT INTO jobs_read VALUES (51, 50);",
     "DELETE FROM jobs_read WHERE reader_job_id = 51;"},
    // Nightly's Primary writes through the Office Tape Library alone.
    {"active_writer_keeps_a_data_path", kRunningBackup, "UPDATE libraries SET enabled = 0 WHERE id = 1;"},
    // The running backup goes through backup01, which a load deletes.
    {"active_job_keeps_its_media_agent",
     kRunningBackup + "UPDATE jobs SET media_agent_id = 1, media_agent_name = 'backup01' WHERE id = 53;",
     "DELETE FROM media_agents WHERE id = 1;"},
    {"emptied_medium_leaves_its_copy", kHeldOnTape,
     "DELETE FROM media_jobs WHERE job_id = 50; UPDATE job_copies SET library_id = 2 WHERE job_id = 50;"},
};

// The invariant of the list named so.
const ysdk::Invariant* named(const std::string& name) {
    const auto& all = ysdk::invariants();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const ysdk::Invariant& invariant) { return invariant.name == name; });
    return found == all.end() ? nullptr : &*found;
}

class InvariantsTest : public ytest::DemoHubserveTest {
protected:
    void SetUp() override {
        DemoHubserveTest::SetUp();
        if (HasFatalFailure()) return;
        // Foreign keys can be switched only outside a transaction.
        ASSERT_TRUE(store->makeWritable() && store->executeScript("PRAGMA foreign_keys=OFF"));
    }

    // The rows that break the invariant now.
    std::vector<std::string> broken(const ysdk::Invariant& invariant, const std::string& before = "") {
        std::vector<std::string> rows;
        EXPECT_TRUE(ysdk::brokenRows(*store, invariant, before, &rows)) << invariant.name << ": " << rows.front();
        return rows;
    }

    std::string before(const ysdk::Invariant& invariant) {
        std::string value;
        EXPECT_TRUE(ysdk::readBefore(*store, invariant, &value)) << invariant.name;
        return value;
    }

    // The first column of the first row of a query, as text.
    std::string text(const std::string& sql) {
        ysdk::Statement query(store->handle(), sql.c_str());
        EXPECT_EQ(query.step(), ysdk::Statement::Step::Row) << sql;
        return query.text(0);
    }

    // The invariants of a store alone that break now.
    std::set<std::string> brokenInvariants() {
        std::set<std::string> names;
        for (const ysdk::Invariant& invariant : ysdk::invariants())
            if (invariant.before.empty() && !broken(invariant).empty()) names.insert(invariant.name);
        return names;
    }

    // The rows of every table, by its name.
    std::map<std::string, int64_t> rowCounts() {
        std::vector<std::string> tables;
        {
            ysdk::Statement query(store->handle(),
                                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
            while (query.step() == ysdk::Statement::Step::Row) tables.push_back(query.text(0));
        }
        std::map<std::string, int64_t> counts;
        for (const std::string& table : tables) {
            ysdk::Statement count(store->handle(), ("SELECT count(*) FROM \"" + table + "\"").c_str());
            EXPECT_EQ(count.step(), ysdk::Statement::Step::Row) << table;
            counts[table] = count.integer(0);
        }
        return counts;
    }

    void run(const std::string& sql) {
        std::string error;
        ASSERT_TRUE(store->executeScript(sql, &error)) << sql << ": " << error;
    }
};

TEST_F(InvariantsTest, EveryInvariantHoldsOnTheDemoHubcell) {
    for (const ysdk::Invariant& invariant : ysdk::invariants())
        EXPECT_EQ(broken(invariant, before(invariant)), std::vector<std::string>{}) << invariant.name;
}

TEST_F(InvariantsTest, EachInvariantAnswersTheRowsOfAChangeThatBreaksIt) {
    std::set<std::string> names;
    for (const ysdk::Invariant& invariant : ysdk::invariants()) {
        EXPECT_TRUE(names.insert(invariant.name).second) << invariant.name << " is named twice";
        EXPECT_EQ(invariant.holds.find('\n'), std::string::npos) << invariant.name << ": one line";
        const auto c = std::find_if(std::begin(kCases), std::end(kCases),
                                    [&](const BreakingCase& c) { return invariant.name == c.invariant; });
        if (c == std::end(kCases)) {
            ADD_FAILURE() << invariant.name << " has no case that breaks it";
            continue;
        }
        run("BEGIN;" + c->setup);
        const std::string read = before(invariant);
        EXPECT_EQ(broken(invariant, read), std::vector<std::string>{}) << invariant.name << " holds before the change";
        run(c->change);
        EXPECT_NE(broken(invariant, read), std::vector<std::string>{})
            << invariant.name << " is broken by " << c->change;
        run("ROLLBACK;");
    }
    for (const BreakingCase& c : kCases) EXPECT_TRUE(names.count(c.invariant)) << c.invariant << " is no invariant";
}

// Each invariant's repair mends the break of its case: the invariant holds
// again, on the side of the rule the case names, no invariant that held
// breaks, and no table loses a row but those the case names. An invariant
// that no repair mends gives the administrator's advice.
TEST_F(InvariantsTest, EachRepairMendsItsBreakAndLosesNothingElse) {
    for (const ysdk::Invariant& invariant : ysdk::invariants()) {
        const auto c = std::find_if(std::begin(kCases), std::end(kCases),
                                    [&](const BreakingCase& c) { return invariant.name == c.invariant; });
        if (c == std::end(kCases)) continue;  // the test above names it
        if (!invariant.repair) {
            EXPECT_FALSE(invariant.advice.empty()) << invariant.name << " has neither a repair nor the advice";
            EXPECT_EQ(c->repaired, "") << invariant.name << " has no repair to leave " << c->kept;
            continue;
        }
        EXPECT_TRUE(invariant.before.empty()) << invariant.name << ": a step invariant is mended by no repair";
        EXPECT_NE(c->repaired, "") << invariant.name << ": its case names no side the repair leaves";
        run("BEGIN;" + c->setup);
        run(c->change);
        const std::set<std::string> brokenBefore = brokenInvariants();
        const std::map<std::string, int64_t> rowsBefore = rowCounts();
        // Round after round, as the upgrade runs the repairs: a row a round
        // leaves (a reference of the row it took) is the next round's.
        for (int round = 0; round < 3; ++round) {
            std::vector<ysdk::BrokenRow> rows;
            std::string failure;
            ASSERT_TRUE(ysdk::brokenRowsOf(*store, invariant, "", &rows, &failure)) << failure;
            EXPECT_TRUE(round > 0 || !rows.empty()) << invariant.name;
            for (const ysdk::BrokenRow& row : rows) EXPECT_TRUE(invariant.repair(*store, row)) << row.shown();
        }
        EXPECT_EQ(broken(invariant), std::vector<std::string>{}) << invariant.name << " holds once repaired";
        EXPECT_EQ(text(c->repaired), c->kept) << invariant.name;
        for (const std::string& name : brokenInvariants())
            EXPECT_TRUE(brokenBefore.count(name)) << "the repair of " << invariant.name << " breaks " << name;
        for (const auto& [table, count] : rowCounts())
            if (count < rowsBefore.at(table) &&
                std::find(c->mayLose.begin(), c->mayLose.end(), table) == c->mayLose.end())
                ADD_FAILURE() << "the repair of " << invariant.name << " takes rows of " << table;
        run("ROLLBACK;");
    }
}

// Changes that an invariant let pass while it held less than it says: each
// breaks it now.
TEST_F(InvariantsTest, ChangesThatSlippedPastAnInvariantBreakIt) {
    const struct {
        const char* what;
        const char* invariant;
        std::string setup, change;
    } cases[] = {
        {"a job's id given again within the step, to another job", "job_id_names_one_job", kCompletedJob,
         "DELETE FROM jobs WHERE id = 50; INSERT INTO jobs(id, category, operation, state, start_time) "
         "VALUES (50, 2, 'Backup', 'Running', 7);"},
        {"an id given again to a job of another kind, started alike", "job_id_names_one_job", kCompletedJob,
         "DELETE FROM jobs WHERE id = 50; INSERT INTO jobs(id, category, operation, state, start_time, end_time) "
         "VALUES (50, 4, 'Restore', 'Completed', 1, 2);"},
        {"a second data aging job stored in another case", "one_dr_backup_and_one_data_aging",
         "INSERT INTO jobs(category, operation, state, start_time) VALUES (1, 'Data Aging', 'Running', 1);",
         "INSERT INTO jobs(category, operation, state, start_time) VALUES (1, 'data aging', 'Running', 1);"},
        {"a second DR backup stored in another case", "one_dr_backup_and_one_data_aging",
         "INSERT INTO jobs(category, operation, state, start_time) VALUES (1, 'dr backup', 'Running', 1);",
         "INSERT INTO jobs(category, operation, state, start_time) VALUES (1, 'DR BACKUP', 'Pending', 1);"},
        {"two replication sets of one name in a client's agent", "names_unique_by_key", "",
         "DROP INDEX replication_sets_name; INSERT INTO replication_sets(client_id, app_type, name) "
         "VALUES (3, 84, 'Shares');"},
        {"a schedule target of another agent type than its instance's", "settings_of_their_entities", "",
         "UPDATE schedule_policy_targets SET type_id = 29 WHERE policy_id = 3;"},
    };
    for (const auto& c : cases) {
        const ysdk::Invariant* invariant = named(c.invariant);
        ASSERT_NE(invariant, nullptr) << c.invariant;
        run("BEGIN;" + c.setup);
        const std::string read = before(*invariant);
        EXPECT_EQ(broken(*invariant, read), std::vector<std::string>{}) << c.what << ": holds before";
        run(c.change);
        EXPECT_NE(broken(*invariant, read), std::vector<std::string>{}) << c.what;
        run("ROLLBACK;");
    }
    // A replication set's name in another case is another name.
    const ysdk::Invariant* unique = named("names_unique_by_key");
    ASSERT_NE(unique, nullptr);
    run("BEGIN; INSERT INTO replication_sets(client_id, app_type, name) VALUES (3, 84, 'SHARES');");
    EXPECT_EQ(broken(*unique), std::vector<std::string>{});
    run("ROLLBACK;");
}

// The repairs of the changes that slipped past an invariant mend them: the
// second job in another case ends, the replication set's twin is kept as one,
// the schedule target takes its instance's agent type.
TEST_F(InvariantsTest, TheRepairsMendWhatSlippedPast) {
    const struct {
        const char* invariant;
        std::string change, repaired, kept;
    } cases[] = {
        {"one_dr_backup_and_one_data_aging",
         "INSERT INTO jobs(id, category, operation, state, start_time) VALUES (60, 1, 'Data Aging', 'Running', 1),"
         " (61, 1, 'data aging', 'Running', 1);",
         "SELECT group_concat(state, ' ') FROM (SELECT state FROM jobs WHERE id IN (60, 61) ORDER BY id)",
         "Running Failed"},
        {"names_unique_by_key",
         "DROP INDEX replication_sets_name; INSERT INTO replication_sets(id, client_id, app_type, name) "
         "VALUES (9, 3, 84, 'Shares');",
         "SELECT group_concat(kept_twin, ' ') FROM (SELECT kept_twin FROM replication_sets ORDER BY id)", "0 1"},
        {"settings_of_their_entities", "UPDATE schedule_policy_targets SET type_id = 29 WHERE policy_id = 3;",
         "SELECT type_id FROM schedule_policy_targets WHERE policy_id = 3", "22"},
    };
    for (const auto& c : cases) {
        const ysdk::Invariant* invariant = named(c.invariant);
        ASSERT_NE(invariant, nullptr) << c.invariant;
        ASSERT_NE(invariant->repair, nullptr) << c.invariant;
        run("BEGIN;" + c.change);
        std::vector<ysdk::BrokenRow> rows;
        std::string failure;
        ASSERT_TRUE(ysdk::brokenRowsOf(*store, *invariant, "", &rows, &failure)) << failure;
        EXPECT_FALSE(rows.empty()) << c.invariant;
        for (const ysdk::BrokenRow& row : rows) EXPECT_TRUE(invariant->repair(*store, row)) << row.shown();
        EXPECT_EQ(broken(*invariant), std::vector<std::string>{}) << c.invariant;
        EXPECT_EQ(text(c.repaired), c.kept) << c.invariant;
        run("ROLLBACK;");
    }
}

// The repairs of a task and of a mounted volume whose client is gone, or
// deconfigured, on the side their cases above do not show: the task ends, its
// reason's code saying why, and the volume is unmounted.
TEST_F(InvariantsTest, ATaskOrAVolumeWhoseClientIsGoneOrDeconfiguredEndsOrIsUnmounted) {
    const std::string task = "INSERT INTO jobs(id, category, operation, state, client_id, client_name, start_time) "
                             "VALUES (54, 1, 'Task', 'Running', ";
    const std::string mounted = "UPDATE snapshots SET mounted = 'Yes', mount_path = '/mnt/700', mount_host = ";
    const std::string deconfigured = "UPDATE clients SET inactive = 1 WHERE id = 1;";
    const std::string volume = "SELECT mounted || ' ' || mount_host || ' ' || mount_path FROM snapshots WHERE id = 1";
    const struct {
        const char* what;
        const char* invariant;
        std::string change;
        std::string query;
        std::string left;
    } cases[] = {
        {"a task whose client is deconfigured", "active_task_holds_its_client", task + "1, 'web01', 1);" + deconfigured,
         jobEnded(54), "Failed 0x307"},
        {"a task named by a client the Hubcell lacks", "active_task_holds_its_client",
         task + "NULL, 'gone77', 1);", jobEnded(54), "Failed 0x4000000f"},
        {"a volume on a deconfigured client", "mounted_volume_on_a_configured_client",
         mounted + "'web01' WHERE id = 1;" + deconfigured, volume, "No  "},
        {"a volume on a host the Hubcell lacks", "mounted_volume_on_a_configured_client",
         mounted + "'gone77' WHERE id = 1;", volume, "No  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ysdk::Invariant* invariant = named(c.invariant);
        ASSERT_NE(invariant, nullptr);
        run("BEGIN;" + c.change);
        std::vector<ysdk::BrokenRow> rows;
        std::string failure;
        ASSERT_TRUE(ysdk::brokenRowsOf(*store, *invariant, "", &rows, &failure)) << failure;
        EXPECT_EQ(rows.size(), 1u);
        for (const ysdk::BrokenRow& row : rows) EXPECT_TRUE(invariant->repair(*store, row)) << row.shown();
        EXPECT_EQ(broken(*invariant), std::vector<std::string>{});
        EXPECT_EQ(text(c.query), c.left);
        run("ROLLBACK;");
    }
}

TEST_F(InvariantsTest, BrokenRowsNameTheirColumns) {
    const ysdk::Invariant* drives = named("medium_in_one_drive");
    ASSERT_NE(drives, nullptr);
    run("BEGIN; UPDATE drives SET media_id = 1 WHERE id = 2;");
    EXPECT_EQ(broken(*drives), std::vector<std::string>{"media_id=1, drives=1,2"});
    run("ROLLBACK;");
}

// A medium is in a copy, or active, only while it holds a job, whatever its
// state: OFF001 holds job 2 in Nightly's Primary; OFF002 is a spare of no
// copy, which marking full or appendable (or bad) leaves in no copy.
TEST_F(InvariantsTest, AMediumIsInACopyOrActiveOnlyWhileItHoldsAJob) {
    const ysdk::Invariant* holdsAJob = named("medium_in_a_copy_holds_a_job");
    ASSERT_NE(holdsAJob, nullptr);
    using ysdk::medium::State;
    for (State state : ysdk::medium::kStates) {
        const std::string status(ysdk::medium::stateText(state)), sql = ysdk::medium::stateSql(state);
        const struct {
            const char* what;
            std::string change;
            std::vector<std::string> broken;
        } cases[] = {
            {"in its copy, holding a job", "UPDATE media SET status = " + sql + " WHERE id = 1;", {}},
            {"in its copy, its job gone",
             "UPDATE media SET status = " + sql + " WHERE id = 1; DELETE FROM media_jobs WHERE media_id = 1;",
             {"id=1, barcode=OFF001, status=" + status + ", copy_id=1"}},
            {"in no copy, holding nothing",
             "UPDATE media SET status = " + sql + ", scratch_pool_id = NULL WHERE id = 2;",
             state == State::Active ? std::vector<std::string>{"id=2, barcode=OFF002, status=Active, copy_id=NULL"}
                                    : std::vector<std::string>{}},
        };
        for (const auto& c : cases) {
            run("BEGIN;" + c.change);
            EXPECT_EQ(broken(*holdsAJob), c.broken) << status << ", " << c.what;
            run("ROLLBACK;");
        }
    }
}

// A medium whose last job goes is a spare of a scratch pool of its library,
// or new where its library has none: OFF001, its job 2 taken off it, in the
// office library and in the disk library, which has no scratch pool.
TEST_F(InvariantsTest, AnEmptiedMediumIsSpareOrNewWhereNoScratchPoolTakesIt) {
    const ysdk::Invariant* emptied = named("emptied_medium_leaves_its_copy");
    ASSERT_NE(emptied, nullptr);
    const struct {
        int library;
        const char* status;
    } cases[] = {{1, "Spare"}, {2, "New"}};
    for (const auto& c : cases) {
        run("BEGIN; UPDATE media SET library_id = " + std::to_string(c.library) + " WHERE id = 1;");
        const std::string read = before(*emptied);
        run("DELETE FROM media_jobs WHERE media_id = 1;");
        ASSERT_TRUE(ysdk::data::releaseMedium(*store, 1, 0));
        EXPECT_EQ(text("SELECT status || ' ' || COALESCE(copy_id, 'no copy') FROM media WHERE id = 1"),
                  std::string(c.status) + " no copy");
        EXPECT_EQ(broken(*emptied, read), std::vector<std::string>{}) << c.status;
        // Left in its copy, or new while a scratch pool of its library could take it, it breaks the rule.
        run(c.library == 1 ? "UPDATE media SET status = 'New', scratch_pool_id = NULL WHERE id = 1;"
                           : "UPDATE media SET copy_id = 1 WHERE id = 1;");
        EXPECT_NE(broken(*emptied, read), std::vector<std::string>{}) << c.status;
        run("ROLLBACK;");
    }
}

// The admin tool's check: every invariant that holds of the store alone is
// checked, and one that breaks comes back named with its rows.
TEST_F(InvariantsTest, TheCheckNamesEachBrokenInvariantWithItsRows) {
    const size_t ofTheStoreAlone =
        static_cast<size_t>(std::count_if(ysdk::invariants().begin(), ysdk::invariants().end(),
                                          [](const ysdk::Invariant& invariant) { return invariant.before.empty(); }));
    std::vector<ysdk::admin::BrokenInvariant> found;
    size_t checked = 0;
    ysdk::admin::Status status = ysdk::admin::checkStore(kDemoHost, &found, &checked);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(checked, ofTheStoreAlone);
    EXPECT_TRUE(found.empty());

    leaveInvariantUnchecked("medium_in_one_drive",
                            "the test loads one medium in two drives to see the check report it");
    run("UPDATE drives SET media_id = 1 WHERE id = 2;");
    status = ysdk::admin::checkStore(kDemoHost, &found, &checked);
    ASSERT_TRUE(status.ok()) << status.message;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "medium_in_one_drive");
    EXPECT_EQ(found[0].holds, "A medium is loaded in one drive at most.");
    EXPECT_EQ(found[0].rows, std::vector<std::string>{"media_id=1, drives=1,2"});
}

// A user's texts hold no control character, but for the line feeds between
// the lines of a description: the edges of C0, DEL and C1 in each text.
TEST_F(InvariantsTest, UserTextsHoldNoControlCharacterButTheLinesOfADescription) {
    const ysdk::Invariant* plain = named("user_texts_plain");
    ASSERT_NE(plain, nullptr);
    const struct {
        const char* column;
        const char* text;  // SQL
        bool broken;
    } cases[] = {
        {"full_name", "'Ann' || char(9) || 'Lee'", true},
        {"full_name", "'Ann' || char(32) || 'Lee'", false},
        {"full_name", "'Ann' || char(10) || 'Lee'", true},
        {"email", "'ann' || char(31) || '@example.com'", true},
        {"email", "'ann' || char(126) || '@example.com'", false},
        {"email", "'ann' || char(127) || '@example.com'", true},
        {"description", "'first' || char(10) || 'second'", false},
        {"description", "'first' || char(13) || char(10) || 'second'", true},
        {"description", "'first' || char(11) || 'second'", true},
        {"description", "'first' || char(128) || 'second'", true},
        {"description", "'first' || char(159) || 'second'", true},
        {"description", "'first' || char(160) || 'second'", false},
    };
    for (const auto& c : cases) {
        run(std::string("BEGIN; UPDATE users SET ") + c.column + " = " + c.text + ";");
        EXPECT_EQ(broken(*plain).empty(), !c.broken) << c.column << " = " << c.text;
        run("ROLLBACK;");
    }
}

// A storage policy has one primary copy, and may keep a primary snap copy
// beside it: none, two, or two primary snap copies break the rule.
TEST_F(InvariantsTest, APolicyHasOnePrimaryCopyAndAtMostOnePrimarySnapCopy) {
    const ysdk::Invariant* primary = named("policy_has_one_primary_copy");
    ASSERT_NE(primary, nullptr);
    // Nightly's copies: Primary (1) and Offsite (2), and a third one made here.
    const struct {
        const char* what;
        const char* change;
        bool broken;
    } cases[] = {
        {"no primary copy", "UPDATE storage_policy_copies SET is_primary = 0 WHERE id = 1;", true},
        {"one primary copy", "", false},
        {"a primary snap copy alone", "UPDATE storage_policy_copies SET is_snap = 1 WHERE id = 1;", false},
        {"a primary copy and a primary snap copy",
         "UPDATE storage_policy_copies SET is_primary = 1, is_snap = 1 "
         "WHERE id = 2;",
         false},
        {"two primary copies", "UPDATE storage_policy_copies SET is_primary = 1 WHERE id = 2;", true},
        {"two primary snap copies", "UPDATE storage_policy_copies SET is_primary = 1, is_snap = 1 WHERE id IN (1, 2);",
         true},
        {"three, two of them snap copies",
         "UPDATE storage_policy_copies SET is_primary = 1, is_snap = 1 WHERE id = 2; INSERT INTO "
         "storage_policy_copies(id, policy_id, name, name_key, is_primary, is_snap) VALUES (9, 1, 'Snap', 'snap', 1, "
         "1);",
         true},
    };
    for (const auto& c : cases) {
        run(std::string("BEGIN;") + c.change);
        EXPECT_EQ(broken(*primary).empty(), !c.broken) << c.what;
        run("ROLLBACK;");
    }
}

// A Tapetrail action remembers where its media lay for as long as it can
// put them back (pending, picked or reached); once returned or aborted it
// puts nothing back, and the places it remembers may go.
TEST_F(InvariantsTest, AnActionThatCanPutItsMediaBackRemembersPlacesThatExist) {
    const ysdk::Invariant* remembers = named("tapetrail_action_remembers_places_that_exist");
    ASSERT_NE(remembers, nullptr);
    for (const char* state : {"Pending", "Picked", "Reached", "Returned", "Aborted"}) {
        const bool putsBack = std::string(state) != "Returned" && std::string(state) != "Aborted";
        run("BEGIN;" + kTapetrailPolicy + "INSERT INTO tapetrail_actions(id, policy_id, state) VALUES (1, 1, '" +
            state +
            "'); INSERT INTO tapetrail_action_media(action_id, media_id, from_library_id, from_exported, "
            "from_location_id) VALUES (1, 3, 1, 1, 1); DELETE FROM locations WHERE id = 1;");
        EXPECT_EQ(broken(*remembers).empty(), !putsBack) << state;
        run("ROLLBACK;");
    }
}

// The states that the roads left behind before they kept the invariants,
// each planted in the demo Hubcell: the admin tool's check names the
// invariant that each breaks.
struct PlantedState {
    const char* what;
    const char* plant;  // SQL over the demo Hubcell
    const char* invariant;
    std::vector<const char*> alsoBroken = {};
};

const PlantedState kPlantedStates[] = {
    {"an instance moved without its jobs",
     "INSERT INTO agents(client_id, type_id, name) VALUES (1, 22, 'Oracle');"
     "UPDATE instances SET client_id = 1 WHERE id = 3;",
     "job_of_its_entities",
     {"settings_of_their_entities"}},
    {"a relabelled tape left in its old drive", "UPDATE drives SET media_id = 1 WHERE id = 2;", "medium_in_one_drive"},
    {"a relabelled tape in a drive of another library", "UPDATE drives SET media_id = 5 WHERE id = 1;",
     "drive_holds_a_medium_of_its_library"},
    {"two tapes in one slot", "UPDATE media SET location = 'Slot 1' WHERE id = 2;", "one_medium_per_slot"},
    {"a boxed tape in a drive",
     "INSERT INTO containers(id, name, name_key, capacity) VALUES (1, 'Box', 'box', 2);"
     "UPDATE media SET container_id = 1 WHERE id = 1;",
     "drive_holds_a_medium_of_its_library"},
    {"a box beyond its capacity",
     "INSERT INTO containers(id, name, name_key, capacity) VALUES (1, 'Box', 'box', 1);"
     "UPDATE media SET container_id = 1 WHERE id IN (2, 4);",
     "container_within_its_capacity"},
    {"a job pinned and retained nowhere", "UPDATE jobs SET pinned = 1 WHERE id = 2;", "pinned_job_retained"},
    {"a retained job unpinned", "INSERT INTO job_retention(job_id, copy_id) VALUES (2, 1);", "retained_job_pinned"},
    {"a copy's scratch pool deleted",
     "INSERT INTO scratch_pools(id, library_id, name, name_key) VALUES (3, 1, 'Offsite Scratch', 'offsite scratch');"
     "INSERT INTO copy_data_paths VALUES (2, 1, 1, 1, 3); DELETE FROM scratch_pools WHERE id = 3;",
     "data_path_exists"},
    {"a released tape a spare of no pool",
     "DELETE FROM media_chunks WHERE media_id = 3; DELETE FROM media_jobs WHERE media_id = 3;"
     "DELETE FROM job_copies WHERE job_id = 1; DELETE FROM protected_files WHERE job_id = 1;"
     "UPDATE media SET copy_id = NULL, status = 'Spare' WHERE id = 3;",
     "spare_medium_in_a_pool"},
    {"a deleted location a tape came back from",
     "UPDATE media SET exported = 0 WHERE id = 3; DELETE FROM locations WHERE id = 1;", "foreign_keys_hold"},
    {"a running restore to a deconfigured client",
     "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, destination_client_id, "
     "destination_client_name, start_time) VALUES (51, 4, 'Restore', 'Running', 1, 'web01', 29, 2, 'db01', 1);"
     "UPDATE clients SET inactive = 1 WHERE id = 2; UPDATE agents SET inactive = 1 WHERE client_id = 2;",
     "active_restore_has_its_destination"},
    // The client alone is deconfigured: its Datapods are still configured.
    {"a running restore to a client deconfigured alone",
     "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, destination_client_id, "
     "destination_client_name, start_time) VALUES (51, 4, 'Restore', 'Running', 1, 'web01', 29, 2, 'db01', 1);"
     "UPDATE clients SET inactive = 1 WHERE id = 2;",
     "active_restore_has_its_destination"},
    {"a running restore to a deleted client",
     "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, destination_client_id, "
     "destination_client_name, start_time) VALUES (51, 4, 'Restore', 'Running', 1, 'web01', 29, 2, 'db01', 1);"
     "DELETE FROM clients WHERE id = 2;",
     "active_restore_has_its_destination",
     {"foreign_keys_hold"}},
    // What the erase of a bad tape said it did: the tape in the scratch pool.
    {"a bad tape put in a scratch pool", "UPDATE media SET status = 'Bad' WHERE id = 2;", "bad_medium_in_no_pool"},
    // What deleting a Datapod left: files01's replication set of it.
    {"a replication set left by its Datapod", "DELETE FROM agents WHERE id = 5;", "datapod_installed_for_what_names_it"},
    // What deconfiguring a Datapod under a backup of the client that named no instance left.
    {"a running backup's Datapod deconfigured",
     "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, start_time) "
     "VALUES (53, 2, 'Backup', 'Running', 1, 'web01', 29, 1);"
     "UPDATE agents SET inactive = 1 WHERE client_id = 1 AND type_id = 29;",
     "active_writer_of_a_configured_datapod"},
    // What an export of a tape on its way in a pending action left.
    {"a pending action's tape exported",
     "INSERT INTO tapetrail_rules(id) VALUES (1);"
     "INSERT INTO tapetrail_policies(id, name, name_key, rule_id, destination_type, destination_id) "
     "VALUES (1, 'Vault Run', 'vault run', 1, 2, 1);"
     "INSERT INTO tapetrail_actions(id, policy_id, state) VALUES (1, 1, 'Pending');"
     "INSERT INTO tapetrail_action_media(action_id, media_id, from_library_id, from_exported, from_location_id) "
     "VALUES (1, 2, 1, 0, NULL); UPDATE media SET exported = 1, export_location_id = 1 WHERE id = 2;",
     "open_action_medium_where_expected"},
};

class PlantedStateTest : public InvariantsTest, public ::testing::WithParamInterface<PlantedState> {};

TEST_P(PlantedStateTest, TheCheckNamesTheInvariantItBreaks) {
    const PlantedState& state = GetParam();
    const std::string reason = std::string("the test plants ") + state.what + " for the check to name";
    leaveInvariantUnchecked(state.invariant, reason);
    for (const char* also : state.alsoBroken) leaveInvariantUnchecked(also, reason);
    run(state.plant);
    std::vector<ysdk::admin::BrokenInvariant> found;
    size_t checked = 0;
    const ysdk::admin::Status status = ysdk::admin::checkStore(kDemoHost, &found, &checked);
    ASSERT_TRUE(status.ok()) << status.message;
    std::set<std::string> names, expected = {state.invariant};
    for (const ysdk::admin::BrokenInvariant& invariant : found) names.insert(invariant.name);
    expected.insert(state.alsoBroken.begin(), state.alsoBroken.end());
    EXPECT_EQ(names, expected) << state.what;
}

INSTANTIATE_TEST_SUITE_P(States, PlantedStateTest, ::testing::ValuesIn(kPlantedStates),
                         [](const ::testing::TestParamInfo<PlantedState>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The one name check, to the edges of its rules, over a stored name (a
// user's, kept to 255 bytes), a barcode and a location's name (1023 bytes):
// the fault the name invariant answers for each.
TEST_F(InvariantsTest, StoredNamesPassTheOneNameCheckToTheEdgesOfItsRules) {
    const ysdk::Invariant* check = named("names_pass_the_name_check");
    ASSERT_NE(check, nullptr);
    const auto repeated = [](int bytes) { return "'" + std::string(static_cast<size_t>(bytes), 'n') + "'"; };
    struct Case {
        const char* what;
        std::string kind, row, name;  // SQL of the name
        const char* fault;  // empty: the name passes
    } cases[] = {
        {"U+0001", "users", "1", "'op' || char(1) || 'er'", "BadName"},
        {"U+001F", "media", "2", "'OFF' || char(31) || '002'", "BadName"},
        {"U+0020", "locations", "1", "'Iron' || char(32) || 'Vault'", ""},
        {"U+007E", "media", "2", "'OFF' || char(126) || '002'", ""},
        {"U+007F", "users", "1", "'op' || char(127) || 'er'", "BadName"},
        {"U+0080", "locations", "1", "'Iron' || char(128) || 'Vault'", "BadName"},
        {"U+009F", "media", "2", "'OFF' || char(159) || '002'", "BadName"},
        {"U+00A0", "locations", "1", "'Iron' || char(160) || 'Vault'", ""},
        {"a lone continuation byte", "locations", "1", "CAST(x'49726f6e80' AS TEXT)", "NameNotUtf8"},
        {"an overlong slash", "media", "2", "CAST(x'4f4646c0af' AS TEXT)", "NameNotUtf8"},
        {"a surrogate", "users", "1", "CAST(x'6f70eda080' AS TEXT)", "NameNotUtf8"},
        {"a cut sequence", "locations", "1", "CAST(x'49726f6ee282' AS TEXT)", "NameNotUtf8"},
        {"four bytes whole", "locations", "1", "CAST(x'49726f6ef09f9880' AS TEXT)", ""},
        {"255 bytes of a user", "users", "1", repeated(255), ""},
        {"256 bytes of a user", "users", "1", repeated(256), "NameTooLong"},
        {"256 bytes, the last letter in two", "users", "1", repeated(254) + " || char(233)", "NameTooLong"},
        {"1023 bytes of a location", "locations", "1", repeated(1023), ""},
        {"1024 bytes of a location", "locations", "1", repeated(1024), "NameTooLong"},
        {"1024 bytes of a barcode", "media", "2", repeated(1024), "NameTooLong"},
    };
    for (const Case& c : cases) {
        const std::string column = c.kind == "media" ? "barcode" : "name";
        run("BEGIN; UPDATE " + c.kind + " SET " + column + " = " + c.name + " WHERE id = " + c.row + ";");
        const std::vector<std::string> expected =
            *c.fault ? std::vector<std::string>{"kind=" + c.kind + ", id=" + c.row + ", fault=" + c.fault}
                     : std::vector<std::string>{};
        EXPECT_EQ(broken(*check), expected) << c.what;
        run("ROLLBACK;");
    }
}

// Names are unique within the scope their kind's unique index names: the
// invariant groups each keyed kind by the index's columns.
TEST_F(InvariantsTest, NamesAreUniqueWithinTheScopeOfTheirIndex) {
    const ysdk::Invariant* unique = named("names_unique_by_key");
    ASSERT_NE(unique, nullptr);
    for (const ysdk::NamedKind& kind : ysdk::namedKinds()) {
        if (kind.rule != ysdk::NameRule::Key) continue;
        ysdk::Statement columns(store->handle(),
                                "SELECT name FROM pragma_index_info(?1) WHERE name <> 'name_key' ORDER BY seqno",
                                {std::string(kind.table) + "_name_key"});
        std::string scope;
        while (columns.step() == ysdk::Statement::Step::Row) scope += columns.text(0) + ", ";
        EXPECT_NE(unique->broken.find(std::string("FROM ") + kind.table + " GROUP BY " + scope + "name_key "),
                  std::string::npos)
            << kind.table << " by " << scope << "name_key";
    }
}

// Each name is held by one row that is no kept twin, the one the unique
// index holds: a kept twin beside it keeps the rule; a second row held, a
// kept twin left alone (as a rename that kept its mark left it), and twins
// that are all kept twins break it, so that no row escapes the one-name rule
// by its mark. The repair lets the first row of the name be the one held and
// keeps the others as twins.
TEST_F(InvariantsTest, EachNameIsHeldByOneRowThatIsNoKeptTwin) {
    const ysdk::Invariant* unique = named("names_unique_by_key");
    ASSERT_NE(unique, nullptr);
    const std::string keptTwin = "INSERT INTO clients(id, name, name_key, kept_twin) VALUES (90, 'WEB01', 'web01', 1);";
    const struct {
        const char* what;
        std::string change;
        std::vector<std::string> broken;
        const char* repaired;  // clients 1 and 90, each with its mark, once repaired
    } cases[] = {
        {"a kept twin beside the row held", keptTwin, {}, "1:0 90:1"},
        {"a second row held",
         "DROP INDEX clients_name_key; INSERT INTO clients(id, name, name_key) VALUES (90, 'WEB01', 'web01');",
         {"kind=clients, name_key=web01, ids=1,90, held=2"},
         "1:0 90:1"},
        {"a kept twin alone", "UPDATE clients SET kept_twin = 1 WHERE id = 1;",
         {"kind=clients, name_key=web01, ids=1, held=0"},
         "1:0"},
        {"a row renamed to a name of its own, marked a kept twin",
         keptTwin + "UPDATE clients SET name = 'web09', name_key = 'web09' WHERE id = 90; "
                    "UPDATE clients SET kept_twin = 1 WHERE id = 90;",
         {"kind=clients, name_key=web09, ids=90, held=0"},
         "1:0 90:0"},
        {"twins that are all kept twins", keptTwin + "UPDATE clients SET kept_twin = 1 WHERE id = 1;",
         {"kind=clients, name_key=web01, ids=1,90, held=0"},
         "1:0 90:1"},
    };
    for (const auto& c : cases) {
        run("BEGIN;" + c.change);
        EXPECT_EQ(broken(*unique), c.broken) << c.what;
        std::vector<ysdk::BrokenRow> rows;
        std::string failure;
        ASSERT_TRUE(ysdk::brokenRowsOf(*store, *unique, "", &rows, &failure)) << failure;
        for (const ysdk::BrokenRow& row : rows) EXPECT_TRUE(unique->repair(*store, row)) << c.what;
        EXPECT_EQ(broken(*unique), std::vector<std::string>{}) << c.what << ", repaired";
        EXPECT_EQ(text("SELECT group_concat(id || ':' || kept_twin, ' ') FROM (SELECT * FROM clients "
                       "WHERE id IN (1, 90) ORDER BY id)"),
                  c.repaired)
            << c.what << ", repaired";
        run("ROLLBACK;");
    }
}

}  // namespace invariants_test
