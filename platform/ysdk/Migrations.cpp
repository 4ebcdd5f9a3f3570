#include "ysdk/Migrations.h"

#include "ysdk/Upgrades.h"

namespace ysdk {

namespace {

// The steps, oldest first. A step is appended at the end and never edited
// once it has landed: stores made by earlier builds hold its tables already.
// After appending one, regenerate the schema snapshot and add the step's line
// to the list of landed steps (see Migrations.h).
//
// What holds of every store between calls is the list of invariants in
// Invariants.cpp, beside this schema: a step that adds a table, a column or
// a state adds there what holds of it (each invariant a name, one sentence and
// the query of the rows that break it, and its breaking row in InvariantsTest).
constexpr Migration kMigrations[] = {
    // 1: sign-in, fault injection, the journal and the Hubcell's configuration.
    {"hubcell",
     R"SQL(
CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE users(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    admin INTEGER NOT NULL DEFAULT 0);
CREATE TABLE sessions(
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    token_hash BLOB NOT NULL UNIQUE,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    revoked INTEGER NOT NULL DEFAULT 0);
CREATE TABLE faults(
    id INTEGER PRIMARY KEY,
    call TEXT NOT NULL,
    code INTEGER NOT NULL DEFAULT 0,
    null_array INTEGER NOT NULL DEFAULT 0,
    from_call INTEGER NOT NULL DEFAULT 1,
    remaining INTEGER);
CREATE TABLE call_counts(call TEXT PRIMARY KEY, count INTEGER NOT NULL);
CREATE TABLE journal(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    call TEXT NOT NULL,
    pid INTEGER NOT NULL,
    answer INTEGER NOT NULL);
CREATE TABLE journal_fields(
    entry_id INTEGER NOT NULL REFERENCES journal(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY(entry_id, position));

CREATE TABLE clients(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    platform INTEGER NOT NULL DEFAULT 0,
    os TEXT NOT NULL DEFAULT '',
    inactive INTEGER NOT NULL DEFAULT 0,
    release INTEGER NOT NULL DEFAULT 13);
CREATE TABLE client_groups(id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE client_group_members(
    group_id INTEGER NOT NULL,
    client_id INTEGER NOT NULL,
    PRIMARY KEY(group_id, client_id));
CREATE TABLE agents(
    id INTEGER PRIMARY KEY,
    client_id INTEGER NOT NULL,
    type_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    inactive INTEGER NOT NULL DEFAULT 0);
CREATE TABLE instances(
    id INTEGER PRIMARY KEY,
    client_id INTEGER NOT NULL,
    type_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    commandline_sp TEXT NOT NULL DEFAULT '',
    log_sp TEXT NOT NULL DEFAULT '',
    on_demand INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL DEFAULT '');
CREATE TABLE backup_sets(
    id INTEGER PRIMARY KEY,
    instance_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    is_default INTEGER NOT NULL DEFAULT 0,
    inherited INTEGER NOT NULL DEFAULT 0,
    on_demand INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL DEFAULT '');
CREATE TABLE subclients(
    id INTEGER PRIMARY KEY,
    backup_set_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    is_default INTEGER NOT NULL DEFAULT 0,
    storage_policy TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '');
CREATE TABLE subclient_content(
    subclient_id INTEGER NOT NULL,
    position INTEGER NOT NULL,
    path TEXT NOT NULL,
    PRIMARY KEY(subclient_id, position));
CREATE TABLE storage_policies(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    type INTEGER NOT NULL DEFAULT 1,
    incremental INTEGER NOT NULL DEFAULT 0,
    flags INTEGER NOT NULL DEFAULT 0);
CREATE TABLE storage_policy_copies(
    id INTEGER PRIMARY KEY,
    policy_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    is_primary INTEGER NOT NULL DEFAULT 0,
    is_snap INTEGER NOT NULL DEFAULT 0);
CREATE TABLE alerts(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    category TEXT NOT NULL DEFAULT '',
    type TEXT NOT NULL DEFAULT '',
    creator TEXT NOT NULL DEFAULT '');
CREATE TABLE schedule_policies(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    flags INTEGER NOT NULL DEFAULT 0,
    type_id INTEGER NOT NULL DEFAULT 0,
    disabled INTEGER NOT NULL DEFAULT 0,
    text TEXT NOT NULL DEFAULT '');
-- What a schedule policy applies to; a NULL level stands for every entity of that level.
CREATE TABLE schedule_policy_targets(
    policy_id INTEGER NOT NULL,
    client_id INTEGER,
    type_id INTEGER,
    instance_id INTEGER,
    backup_set_id INTEGER,
    subclient_id INTEGER,
    group_id INTEGER);
CREATE TABLE schedule_slots(
    id INTEGER PRIMARY KEY,
    label TEXT NOT NULL,
    day INTEGER NOT NULL,
    hour INTEGER NOT NULL,
    admin_jobs INTEGER NOT NULL DEFAULT 0,
    backup_jobs INTEGER NOT NULL DEFAULT 0,
    restore_jobs INTEGER NOT NULL DEFAULT 0);
CREATE TABLE global_filters(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, pattern TEXT NOT NULL);
CREATE TABLE snapshots(
    id INTEGER PRIMARY KEY,
    job_id TEXT NOT NULL,
    copy TEXT NOT NULL DEFAULT '',
    hubcell_id INTEGER NOT NULL DEFAULT 2,
    volume_id INTEGER NOT NULL,
    source TEXT NOT NULL DEFAULT '',
    creation_time TEXT NOT NULL DEFAULT '',
    mounted TEXT NOT NULL DEFAULT '',
    mount_host TEXT NOT NULL DEFAULT '',
    mount_path TEXT NOT NULL DEFAULT '');
CREATE TABLE media_agents(id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE libraries(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    media_agent_id INTEGER,
    type INTEGER NOT NULL DEFAULT 0,
    verify_restriction INTEGER NOT NULL DEFAULT 0,
    enabled INTEGER NOT NULL DEFAULT 1);
CREATE TABLE master_drive_pools(id INTEGER PRIMARY KEY, library_id INTEGER NOT NULL, name TEXT NOT NULL);
CREATE TABLE scratch_pools(id INTEGER PRIMARY KEY, library_id INTEGER NOT NULL, name TEXT NOT NULL);
CREATE TABLE drives(
    id INTEGER PRIMARY KEY,
    master_pool_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    value INTEGER NOT NULL DEFAULT 0);
CREATE TABLE media(
    id INTEGER PRIMARY KEY,
    library_id INTEGER NOT NULL,
    scratch_pool_id INTEGER,
    barcode TEXT NOT NULL,
    storage_policy TEXT NOT NULL DEFAULT '',
    copy TEXT NOT NULL DEFAULT '',
    location TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL DEFAULT '',
    media_value INTEGER NOT NULL DEFAULT 0,
    check_value INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL DEFAULT '',
    retain_until TEXT NOT NULL DEFAULT '',
    last_export_time TEXT NOT NULL DEFAULT '',
    creation_time TEXT NOT NULL DEFAULT '',
    media_type TEXT NOT NULL DEFAULT '',
    total_data_gb TEXT NOT NULL DEFAULT '',
    last_backup_time TEXT NOT NULL DEFAULT '',
    last_restore_time TEXT NOT NULL DEFAULT '');
)SQL"},
    // 2: backup: the Hubcell's media locations and a client flag that makes backups refused.
    {"backup locations",
     R"SQL(
CREATE TABLE locations(id INTEGER PRIMARY KEY, name TEXT NOT NULL, type INTEGER NOT NULL DEFAULT 6);
ALTER TABLE clients ADD COLUMN backup_disabled INTEGER NOT NULL DEFAULT 0;
)SQL"},
    // 3: the job controller's jobs and their failure and pending reasons.
    {"jobs",
     R"SQL(
CREATE TABLE jobs(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    category INTEGER NOT NULL,
    operation TEXT NOT NULL,
    state TEXT NOT NULL,
    phase TEXT NOT NULL DEFAULT '',
    client_id INTEGER NOT NULL DEFAULT 0,
    client_name TEXT NOT NULL DEFAULT '',
    app_type INTEGER NOT NULL DEFAULT 0,
    app_name TEXT NOT NULL DEFAULT '',
    instance_id INTEGER NOT NULL DEFAULT 0,
    instance_name TEXT NOT NULL DEFAULT '',
    backup_set_id INTEGER NOT NULL DEFAULT 0,
    backup_set_name TEXT NOT NULL DEFAULT '',
    subclient_id INTEGER NOT NULL DEFAULT 0,
    subclient_name TEXT NOT NULL DEFAULT '',
    media_agent_name TEXT NOT NULL DEFAULT '',
    storage_policy_name TEXT NOT NULL DEFAULT '',
    backup_level TEXT NOT NULL DEFAULT '',
    options TEXT NOT NULL DEFAULT '',
    priority INTEGER NOT NULL DEFAULT 0,
    percent_complete INTEGER NOT NULL DEFAULT 0,
    pinned INTEGER NOT NULL DEFAULT 0,
    total_files TEXT NOT NULL DEFAULT '',
    files_transferred TEXT NOT NULL DEFAULT '',
    files_since_update TEXT NOT NULL DEFAULT '',
    total_bytes TEXT NOT NULL DEFAULT '',
    auto_resume_interval INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL DEFAULT '',
    start_time INTEGER NOT NULL,
    end_time INTEGER NOT NULL DEFAULT 0);
CREATE TABLE job_reasons(
    job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    code INTEGER NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY(job_id, position));
)SQL"},
    // 4: instances and backup sets made by the configuration calls, and the
    // archived data that deleting an entity would prune.
    {"configuration and archived data",
     R"SQL(
ALTER TABLE instances ADD COLUMN default_sp TEXT NOT NULL DEFAULT '';
ALTER TABLE backup_sets ADD COLUMN storage_policy TEXT NOT NULL DEFAULT '';
-- kind: 'sp', 'spcopy', 'backupset' or 'client'; bits: 1 archiver jobs, 2 reference copy jobs.
CREATE TABLE archived_data(
    kind TEXT NOT NULL,
    entity_id INTEGER NOT NULL,
    bits INTEGER NOT NULL,
    PRIMARY KEY(kind, entity_id));
)SQL"},
    // 5: which jobs' data lies on which storage policy copy, the targets of
    // aux copy jobs, and the deduplication stores of copies.
    {"job copies",
     R"SQL(
CREATE TABLE job_copies(
    job_id INTEGER NOT NULL,
    copy_id INTEGER NOT NULL,
    PRIMARY KEY(job_id, copy_id));
CREATE TABLE aux_copy_jobs(
    job_id INTEGER PRIMARY KEY,
    policy_id INTEGER NOT NULL,
    copy_id INTEGER NOT NULL);
CREATE TABLE dedup_stores(id INTEGER PRIMARY KEY, copy_id INTEGER NOT NULL);
)SQL"},
    // 6: restore and find: the index of protected files, the drive pools of the
    // master drive pools, rules that refuse a restore, and the system databases'
    // restore mask of a client's agent type.
    {"restore and find",
     R"SQL(
CREATE TABLE protected_files(
    id INTEGER PRIMARY KEY,
    client_id INTEGER NOT NULL,
    backup_set_id INTEGER NOT NULL DEFAULT 0,
    subclient_id INTEGER NOT NULL DEFAULT 0,
    job_id INTEGER NOT NULL DEFAULT 0,
    path TEXT NOT NULL,
    backup_time INTEGER NOT NULL,
    size INTEGER NOT NULL DEFAULT 0,
    version INTEGER NOT NULL DEFAULT 1);
CREATE INDEX protected_files_by_client ON protected_files(client_id, path);
CREATE TABLE drive_pools(id INTEGER PRIMARY KEY, master_pool_id INTEGER NOT NULL, name TEXT NOT NULL);
CREATE TABLE restore_refusals(id INTEGER PRIMARY KEY, client_name TEXT NOT NULL, code INTEGER NOT NULL);
CREATE TABLE system_databases(
    client_id INTEGER NOT NULL,
    app_type INTEGER NOT NULL,
    restore_mask INTEGER NOT NULL,
    PRIMARY KEY(client_id, app_type));
)SQL"},
    // 7: job history: the size a job moved and the client a restore wrote to;
    // the retention of a job's data on storage policy copies.
    {"job history",
     R"SQL(
ALTER TABLE jobs ADD COLUMN size_bytes INTEGER NOT NULL DEFAULT 0;
ALTER TABLE jobs ADD COLUMN destination_client_name TEXT NOT NULL DEFAULT '';
CREATE TABLE job_retention(
    job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,
    copy_id INTEGER NOT NULL,
    retain_until INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY(job_id, copy_id));
)SQL"},
    // 8: subclients: their settings, SQL Server databases, discovered content and virtual-server content.
    {"subclient settings",
     R"SQL(
ALTER TABLE subclients ADD COLUMN inherited INTEGER NOT NULL DEFAULT 0;
ALTER TABLE subclients ADD COLUMN compression INTEGER NOT NULL DEFAULT 2;
ALTER TABLE subclients ADD COLUMN network_agents INTEGER NOT NULL DEFAULT 2;
ALTER TABLE subclients ADD COLUMN pre_backup TEXT NOT NULL DEFAULT '';
ALTER TABLE subclients ADD COLUMN post_backup TEXT NOT NULL DEFAULT '';
ALTER TABLE subclients ADD COLUMN pre_scan TEXT NOT NULL DEFAULT '';
ALTER TABLE subclients ADD COLUMN post_scan TEXT NOT NULL DEFAULT '';
ALTER TABLE subclients ADD COLUMN data_streams INTEGER NOT NULL DEFAULT 1;
ALTER TABLE subclients ADD COLUMN log_streams INTEGER NOT NULL DEFAULT 1;
ALTER TABLE subclients ADD COLUMN single_instancing INTEGER NOT NULL DEFAULT 1;
ALTER TABLE subclients ADD COLUMN preserved INTEGER NOT NULL DEFAULT 1;
ALTER TABLE subclients ADD COLUMN srm_mark INTEGER NOT NULL DEFAULT 0;
ALTER TABLE subclients ADD COLUMN data_readers INTEGER NOT NULL DEFAULT 1;
ALTER TABLE subclients ADD COLUMN subclient_policy INTEGER NOT NULL DEFAULT 0;
ALTER TABLE subclients ADD COLUMN vs_content TEXT NOT NULL DEFAULT '';
CREATE TABLE sql_databases(id INTEGER PRIMARY KEY, instance_id INTEGER NOT NULL, name TEXT NOT NULL);
CREATE TABLE subclient_databases(
    subclient_id INTEGER NOT NULL,
    position INTEGER NOT NULL,
    database_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    PRIMARY KEY(subclient_id, position));
CREATE TABLE discovered_content(id INTEGER PRIMARY KEY, backup_set_id INTEGER NOT NULL, name TEXT NOT NULL);
)SQL"},
    // 9: indexes for the lookups of the calls: names compared without regard
    // to case, and the columns that join a level to the one above it.
    {"lookup indexes",
     R"SQL(
CREATE INDEX clients_by_name ON clients(name COLLATE NOCASE);
CREATE INDEX client_groups_by_name ON client_groups(name COLLATE NOCASE);
CREATE INDEX client_group_members_by_client ON client_group_members(client_id);
CREATE INDEX agents_by_client ON agents(client_id);
CREATE INDEX instances_by_client ON instances(client_id);
CREATE INDEX backup_sets_by_instance ON backup_sets(instance_id);
CREATE INDEX subclients_by_backup_set ON subclients(backup_set_id);
CREATE INDEX storage_policies_by_name ON storage_policies(name COLLATE NOCASE);
CREATE INDEX storage_policy_copies_by_policy ON storage_policy_copies(policy_id);
CREATE INDEX schedule_policy_targets_by_policy ON schedule_policy_targets(policy_id);
CREATE INDEX libraries_by_media_agent ON libraries(media_agent_id);
CREATE INDEX master_drive_pools_by_library ON master_drive_pools(library_id);
CREATE INDEX scratch_pools_by_library ON scratch_pools(library_id);
CREATE INDEX drives_by_master_pool ON drives(master_pool_id);
CREATE INDEX media_by_library ON media(library_id);
CREATE INDEX sessions_by_user ON sessions(user_id);
CREATE INDEX faults_by_call ON faults(call);
)SQL"},
    // 10: replication policies, the replication sets of a client's replication
    // agent and their pairs of source and destination paths.
    {"replication",
     R"SQL(
CREATE TABLE replication_policies(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    group_number INTEGER NOT NULL DEFAULT 0,
    common_base_folder TEXT NOT NULL DEFAULT '');
CREATE TABLE replication_sets(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    client_id INTEGER NOT NULL,
    app_type INTEGER NOT NULL,
    name TEXT NOT NULL,
    group_number INTEGER NOT NULL DEFAULT 0,
    common_base_folder TEXT NOT NULL DEFAULT '',
    policy_name TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    allow_recovery_point INTEGER NOT NULL DEFAULT 0,
    destination_client_id INTEGER NOT NULL DEFAULT 0,
    destination_host TEXT NOT NULL DEFAULT '',
    filter_paths TEXT NOT NULL DEFAULT '');
CREATE TABLE replication_pairs(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    set_id INTEGER NOT NULL REFERENCES replication_sets(id) ON DELETE CASCADE,
    state INTEGER NOT NULL DEFAULT 0,
    source_path TEXT NOT NULL DEFAULT '',
    destination_path TEXT NOT NULL DEFAULT '',
    created INTEGER NOT NULL DEFAULT 0);
)SQL"},
    // 11: the data path and settings a storage policy is created with.
    {"storage policy settings",
     R"SQL(
CREATE TABLE storage_policy_settings(
    policy_id INTEGER PRIMARY KEY,
    media_agent_id INTEGER NOT NULL,
    library_id INTEGER NOT NULL,
    drive_pool_id INTEGER NOT NULL,
    scratch_pool_id INTEGER NOT NULL,
    streams INTEGER NOT NULL,
    incremental_policy_id INTEGER NOT NULL,
    dedup_path TEXT NOT NULL,
    silo_backup INTEGER NOT NULL,
    silo_media_agent_id INTEGER NOT NULL,
    silo_library_id INTEGER NOT NULL,
    silo_drive_pool_id INTEGER NOT NULL,
    silo_scratch_pool_id INTEGER NOT NULL,
    dfm_server TEXT NOT NULL);
)SQL"},
    // 12: the settings a storage policy copy is created with and the data
    // paths of copies; both go with their copy when it is deleted.
    {"storage policy copies",
     R"SQL(
CREATE TABLE storage_policy_copy_settings(
    copy_id INTEGER PRIMARY KEY,
    mirror INTEGER NOT NULL,
    source_copy_id INTEGER NOT NULL,
    dedup_path TEXT NOT NULL,
    encrypt INTEGER NOT NULL,
    cipher INTEGER NOT NULL,
    key_length INTEGER NOT NULL,
    media_access INTEGER NOT NULL,
    reencrypt INTEGER NOT NULL,
    silo_backup INTEGER NOT NULL,
    silo_media_agent_id INTEGER NOT NULL,
    silo_library_id INTEGER NOT NULL,
    silo_drive_pool_id INTEGER NOT NULL,
    silo_scratch_pool_id INTEGER NOT NULL,
    provisioning_policy TEXT NOT NULL,
    resource_pool TEXT NOT NULL);
CREATE TABLE copy_data_paths(
    copy_id INTEGER NOT NULL,
    media_agent_id INTEGER NOT NULL,
    library_id INTEGER NOT NULL,
    drive_pool_id INTEGER NOT NULL,
    scratch_pool_id INTEGER NOT NULL,
    PRIMARY KEY(copy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id));
CREATE TRIGGER copy_rows_go_with_their_copy AFTER DELETE ON storage_policy_copies BEGIN
    DELETE FROM storage_policy_copy_settings WHERE copy_id = old.id;
    DELETE FROM copy_data_paths WHERE copy_id = old.id;
END;
)SQL"},
    // 13: the media world. A medium belongs to the storage policy copy whose
    // data it holds (none while it is spare): the storage policy and copy
    // texts of step 1 are read no longer, and a store made before this step
    // has them turned into the copy's id. An exported medium has left its
    // library for its export location (when it has one), which the listings
    // then show as its location; a location that holds media cannot be
    // deleted. media_jobs: which jobs' data lies on which medium, on the
    // medium's copy. A job pruned from a copy leaves the copy's media; the
    // media of a deleted copy hold nothing and are spare again.
    {"media world",
     R"SQL(
ALTER TABLE media ADD COLUMN copy_id INTEGER;
ALTER TABLE media ADD COLUMN exported INTEGER NOT NULL DEFAULT 0;
ALTER TABLE media ADD COLUMN export_location_id INTEGER REFERENCES locations(id);
UPDATE media SET copy_id = (
    SELECT c.id FROM storage_policy_copies c JOIN storage_policies p ON p.id = c.policy_id
    WHERE p.name = media.storage_policy AND c.name = media.copy ORDER BY c.id LIMIT 1)
    WHERE storage_policy <> '';
CREATE INDEX media_by_copy ON media(copy_id);
CREATE INDEX media_by_export_location ON media(export_location_id);
CREATE TABLE media_jobs(
    media_id INTEGER NOT NULL REFERENCES media(id) ON DELETE CASCADE,
    job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,
    PRIMARY KEY(media_id, job_id));
CREATE INDEX media_jobs_by_job ON media_jobs(job_id);
CREATE TRIGGER pruned_jobs_leave_the_copy_media AFTER DELETE ON job_copies BEGIN
    DELETE FROM media_jobs WHERE job_id = old.job_id AND media_id IN (SELECT id FROM media WHERE copy_id = old.copy_id);
END;
CREATE TRIGGER media_of_a_deleted_copy_are_spare AFTER DELETE ON storage_policy_copies BEGIN
    DELETE FROM media_jobs WHERE media_id IN (SELECT id FROM media WHERE copy_id = old.id);
    UPDATE media SET copy_id = NULL, status = 'Spare' WHERE copy_id = old.id;
END;
)SQL"},
    // 14: the scripts the Hubserve runs on request, with their parameters;
    // the Hubserve's own scripts come with every store. An output is a table:
    // one row a line, cells separated by "|", the first row the column heads.
    // An action names work the Hubserve does for the script (Scripts.cpp).
    {"server scripts",
     R"SQL(
CREATE TABLE scripts(
    id INTEGER PRIMARY KEY,
    database_name TEXT NOT NULL COLLATE NOCASE,
    name TEXT NOT NULL COLLATE NOCASE,
    modes INTEGER NOT NULL,
    help TEXT NOT NULL,
    output TEXT NOT NULL,
    action TEXT NOT NULL DEFAULT '',
    UNIQUE(database_name, name));
CREATE TABLE script_parameters(
    script_id INTEGER NOT NULL REFERENCES scripts(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    password INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY(script_id, position));
INSERT INTO scripts(id, database_name, name, modes, help, output) VALUES
    (1, 'hubserv', 'GetVersionInfo', 15, 'Shows the versions of the Hubserve and of its database.',
     'Component|Version
Hubserve|11.0.0
Database|11.0.0'),
    (2, 'hubserv', 'GetClientStatus', 7, 'Shows whether the client named with the request is ready.',
     'Client|Status
{client}|Ready'),
    (3, 'hubserv', 'SetServiceAccount', 15,
     'Sets the account that the Hubserve''s services run as. Inputs: the user name, then its password.',
     'Account|Result
{1}|Updated'),
    (4, 'hubserv', 'CheckLinkCredentials', 7,
     'Checks the credentials of a linked site. Inputs: the site, the password, then the user name.',
     'Site|User|Result
{1}|{2}|Verified'),
    (5, 'hubserv', 'PurgeTempTables', 7, 'Empties the Hubserve''s temporary tables. It answers nothing.', '');
INSERT INTO scripts(id, database_name, name, modes, help, output, action) VALUES
    (6, 'hubserv', 'VerifyPassword', 7,
     'Checks a password against the signed-in user''s own. Input: the password.',
     'User|Result
{user}|{result}', 'verify_password');
INSERT INTO script_parameters(script_id, position, name, password) VALUES
    (3, 1, 'user', 0), (3, 2, 'password', 1),
    (4, 1, 'site', 0), (4, 2, 'password', 1), (4, 3, 'user', 0),
    (6, 1, 'password', 1);
)SQL"},
    // 15: media tracking. Export locations keep a description. A medium lies
    // in at most one container. Media shelves are libraries of type 8 (their
    // ids serve as library ids, their media lie in them as in a library).
    // highest_ids keeps the highest id that locations and libraries ever
    // had, so that the ids of deleted ones are never given again. Iron
    // Mountain IDs. Tapetrail policies: each with its own rule, its sources
    // in order (type 0x11 library, 0x21 media shelf, 2 export location; place
    // -1 for every place of the type) and its storage policy copies (0 for
    // every policy or every copy). A Tapetrail action moves the media a run
    // chose and remembers where each lay, so that it can put them back.
    {"media tracking",
     R"SQL(
ALTER TABLE locations ADD COLUMN description TEXT NOT NULL DEFAULT '';
CREATE TABLE containers(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    capacity INTEGER NOT NULL DEFAULT 0,
    tracking_id TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '');
ALTER TABLE media ADD COLUMN container_id INTEGER REFERENCES containers(id);
CREATE INDEX media_by_container ON media(container_id);
CREATE TABLE iron_mountain_ids(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);
CREATE TABLE highest_ids(name TEXT PRIMARY KEY, id INTEGER NOT NULL);
INSERT INTO highest_ids(name, id) SELECT 'locations', COALESCE(MAX(id), 0) FROM locations;
INSERT INTO highest_ids(name, id) SELECT 'libraries', COALESCE(MAX(id), 0) FROM libraries;
CREATE TRIGGER locations_keep_their_highest_id AFTER INSERT ON locations BEGIN
    UPDATE highest_ids SET id = max(id, new.id) WHERE name = 'locations';
END;
CREATE TRIGGER libraries_keep_their_highest_id AFTER INSERT ON libraries BEGIN
    UPDATE highest_ids SET id = max(id, new.id) WHERE name = 'libraries';
END;
CREATE TABLE tapetrail_rules(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    options INTEGER NOT NULL DEFAULT 0,
    media_count INTEGER NOT NULL DEFAULT 0,
    due_back INTEGER NOT NULL DEFAULT 0);
CREATE TABLE tapetrail_policies(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    flags INTEGER NOT NULL DEFAULT 0,
    rule_id INTEGER NOT NULL REFERENCES tapetrail_rules(id),
    destination_type INTEGER NOT NULL DEFAULT 0,
    destination_id INTEGER NOT NULL DEFAULT 0,
    destination_name TEXT NOT NULL DEFAULT '',
    transit_location_id INTEGER REFERENCES locations(id),
    container_id INTEGER REFERENCES containers(id),
    container_capacity INTEGER NOT NULL DEFAULT 0,
    container_pattern TEXT NOT NULL DEFAULT '',
    quit_time INTEGER NOT NULL DEFAULT 0,
    delay_time INTEGER NOT NULL DEFAULT 0);
CREATE TABLE tapetrail_sources(
    policy_id INTEGER NOT NULL REFERENCES tapetrail_policies(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    type INTEGER NOT NULL,
    place_id INTEGER NOT NULL,
    PRIMARY KEY(policy_id, position));
CREATE TABLE tapetrail_copies(
    policy_id INTEGER NOT NULL REFERENCES tapetrail_policies(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    storage_policy_id INTEGER NOT NULL,
    copy_id INTEGER NOT NULL,
    PRIMARY KEY(policy_id, position));
CREATE TRIGGER a_deleted_policy_takes_its_rule AFTER DELETE ON tapetrail_policies BEGIN
    DELETE FROM tapetrail_rules WHERE id = old.rule_id;
END;
CREATE TABLE tapetrail_actions(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    policy_id INTEGER NOT NULL REFERENCES tapetrail_policies(id) ON DELETE CASCADE,
    state TEXT NOT NULL DEFAULT 'Pending',
    suspended INTEGER NOT NULL DEFAULT 0);
CREATE TABLE tapetrail_action_media(
    action_id INTEGER NOT NULL REFERENCES tapetrail_actions(id) ON DELETE CASCADE,
    media_id INTEGER NOT NULL REFERENCES media(id) ON DELETE CASCADE,
    from_library_id INTEGER NOT NULL,
    from_exported INTEGER NOT NULL,
    from_location_id INTEGER,
    PRIMARY KEY(action_id, media_id));
CREATE INDEX tapetrail_action_media_by_media ON tapetrail_action_media(media_id);
)SQL"},
    // 16: client services: readiness reports set for a client, registrations
    // with their docking state, the automatic update jobs and the logs
    // collected for jobs. A client's readiness and registration go with it.
    {"client services",
     R"SQL(
CREATE TABLE client_readiness(
    client_id INTEGER PRIMARY KEY,
    ready INTEGER NOT NULL,
    partly_ready INTEGER NOT NULL,
    summary TEXT NOT NULL DEFAULT '',
    detail TEXT NOT NULL DEFAULT '');
CREATE TABLE client_registrations(
    client_id INTEGER PRIMARY KEY,
    host_name TEXT NOT NULL,
    port INTEGER NOT NULL,
    installation_file TEXT NOT NULL DEFAULT '',
    docked INTEGER NOT NULL DEFAULT 0,
    roaming INTEGER NOT NULL DEFAULT 0);
CREATE TABLE update_jobs(
    job_id INTEGER PRIMARY KEY,
    target_kind TEXT NOT NULL,
    target_id INTEGER NOT NULL,
    target_name TEXT NOT NULL,
    options TEXT NOT NULL,
    upgrade INTEGER NOT NULL,
    reboot INTEGER NOT NULL);
CREATE TABLE log_collections(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    job_id INTEGER NOT NULL,
    destination TEXT NOT NULL,
    file TEXT NOT NULL);
CREATE TRIGGER client_services_go_with_their_client AFTER DELETE ON clients BEGIN
    DELETE FROM client_readiness WHERE client_id = old.id;
    DELETE FROM client_registrations WHERE client_id = old.id;
END;
)SQL"},
    // 17: library and drive control. A library remembers its last full scan
    // or reset. A drive is enabled or not, may be cleaning, and may hold a
    // medium. A scratch pool keeps its type flags, water marks and default
    // media type; scratch pool ids are never given again
    // (scratch_pool_highest_id). Media waiting in a library's import/export
    // ports (port_media) enter its slots as new media on import; discovery
    // puts the new media of a library into a scratch pool.
    {"library and drive control",
     R"SQL(
ALTER TABLE libraries ADD COLUMN state TEXT NOT NULL DEFAULT '';
ALTER TABLE drives ADD COLUMN enabled INTEGER NOT NULL DEFAULT 1;
ALTER TABLE drives ADD COLUMN state TEXT NOT NULL DEFAULT '';
ALTER TABLE drives ADD COLUMN media_id INTEGER REFERENCES media(id) ON DELETE SET NULL;
ALTER TABLE scratch_pools ADD COLUMN type_flags INTEGER NOT NULL DEFAULT 1;
ALTER TABLE scratch_pools ADD COLUMN low_watermark INTEGER NOT NULL DEFAULT 0;
ALTER TABLE scratch_pools ADD COLUMN high_watermark INTEGER NOT NULL DEFAULT 0;
ALTER TABLE scratch_pools ADD COLUMN default_media_type TEXT NOT NULL DEFAULT '';
CREATE TABLE scratch_pool_highest_id(id INTEGER NOT NULL);
INSERT INTO scratch_pool_highest_id(id) SELECT COALESCE(MAX(id), 0) FROM scratch_pools;
CREATE TRIGGER scratch_pools_keep_their_highest_id AFTER INSERT ON scratch_pools BEGIN
    UPDATE scratch_pool_highest_id SET id = max(id, new.id);
END;
CREATE TABLE port_media(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    library_id INTEGER NOT NULL REFERENCES libraries(id) ON DELETE CASCADE,
    barcode TEXT NOT NULL,
    media_type TEXT NOT NULL DEFAULT '');
CREATE INDEX port_media_by_library ON port_media(library_id);
)SQL"},
    // 18: media operations. A medium has a unique id, and the label written on
    // it (its OML) carries the unique id of the medium it was written for
    // (label_unique_id; empty: its own). Export of a medium may be prevented,
    // until a date-time as the command typed it (empty: without end). The
    // Hubserve's script SetMediaBarcode gives a medium, known by its old
    // barcode and its unique id, the barcode that its label was found under.
    {"media operations",
     R"SQL(
ALTER TABLE media ADD COLUMN unique_id TEXT NOT NULL DEFAULT '';
ALTER TABLE media ADD COLUMN label_unique_id TEXT NOT NULL DEFAULT '';
ALTER TABLE media ADD COLUMN export_prevented INTEGER NOT NULL DEFAULT 0;
ALTER TABLE media ADD COLUMN export_prevented_until TEXT NOT NULL DEFAULT '';
INSERT INTO scripts(database_name, name, modes, help, output, action) VALUES
    ('hubserv', 'SetMediaBarcode', 7,
     'Gives a medium the barcode its label was found under. Inputs: the new barcode, the old barcode, then the '
     || 'unique id of the medium.',
     'Unique Id|Old Barcode|New Barcode|Result
{3}|{2}|{1}|{result}', 'set_media_barcode');
INSERT INTO script_parameters(script_id, position, name, password)
    SELECT id, 1, 'barcode', 0 FROM scripts WHERE database_name = 'hubserv' AND name = 'SetMediaBarcode'
    UNION ALL SELECT id, 2, 'old barcode', 0 FROM scripts WHERE database_name = 'hubserv' AND name = 'SetMediaBarcode'
    UNION ALL SELECT id, 3, 'unique id', 0 FROM scripts WHERE database_name = 'hubserv' AND name = 'SetMediaBarcode';
)SQL"},
    // 19: client encryption. A client's pass-phrase is kept in the sealed
    // form it arrived in, never in clear; its encryption properties are kept
    // as set, NULL standing for a setting never given. Both go with the client.
    {"client encryption",
     R"SQL(
CREATE TABLE client_pass_phrases(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    client_id INTEGER NOT NULL UNIQUE REFERENCES clients(id) ON DELETE CASCADE,
    sealed TEXT NOT NULL);
CREATE TABLE client_encryption(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    client_id INTEGER NOT NULL UNIQUE REFERENCES clients(id) ON DELETE CASCADE,
    encrypt_data INTEGER,
    cipher INTEGER,
    key_length INTEGER,
    restore_access INTEGER,
    direct_media_access INTEGER,
    synthetic_full INTEGER);
)SQL"},
    // 20: users and agent passwords. A user keeps its full name, e-mail
    // address, description lines (one text, a line end between lines),
    // whether it may sign in and its password aging period. User groups hold
    // users in the order they joined each user's list (position). The
    // passwords a Datapod uses on an entity (a client's agent type, instance,
    // backup set or subclient; `entity` names it, ids joined by '/') are kept
    // sealed under the store's key, never in clear; they go with the entity.
    {"users and agent passwords",
     R"SQL(
ALTER TABLE users ADD COLUMN full_name TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN email TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN description TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN login_enabled INTEGER NOT NULL DEFAULT 1;
ALTER TABLE users ADD COLUMN password_aging_days INTEGER NOT NULL DEFAULT 0;
CREATE TABLE user_groups(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE);
CREATE TABLE user_group_members(
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    group_id INTEGER NOT NULL REFERENCES user_groups(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    PRIMARY KEY(user_id, group_id));
CREATE INDEX user_group_members_by_group ON user_group_members(group_id);
CREATE TABLE agent_passwords(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    entity TEXT NOT NULL UNIQUE,
    client_id INTEGER NOT NULL REFERENCES clients(id) ON DELETE CASCADE,
    app_type INTEGER NOT NULL,
    instance_id INTEGER REFERENCES instances(id) ON DELETE CASCADE,
    backup_set_id INTEGER REFERENCES backup_sets(id) ON DELETE CASCADE,
    subclient_id INTEGER REFERENCES subclients(id) ON DELETE CASCADE,
    account_user TEXT NOT NULL DEFAULT '',
    account_password BLOB,
    catalog_user TEXT NOT NULL DEFAULT '',
    catalog_password BLOB,
    catalog_service TEXT NOT NULL DEFAULT '',
    connect_user TEXT NOT NULL DEFAULT '',
    connect_password BLOB,
    connect_service TEXT NOT NULL DEFAULT '');
CREATE INDEX agent_passwords_by_client ON agent_passwords(client_id);
)SQL"},
    // 21: what lies on media, chunk by chunk. A job placed on a medium is
    // written there as a chunk at the medium's next file marker, with a key of
    // the drive's hardware encryption when the medium's copy encrypts (none
    // otherwise); its chunks go with the job's place on the medium. A store
    // made before this step gets one chunk, without a key, for each job on a
    // medium. A copy is synchronous or selective (selective copies are asked
    // for by their precedence raised by 1000).
    {"media contents",
     R"SQL(
ALTER TABLE storage_policy_copies ADD COLUMN selective INTEGER NOT NULL DEFAULT 0;
CREATE TABLE media_chunks(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    media_id INTEGER NOT NULL,
    job_id INTEGER NOT NULL,
    file_marker INTEGER NOT NULL,
    key BLOB,
    FOREIGN KEY(media_id, job_id) REFERENCES media_jobs(media_id, job_id) ON DELETE CASCADE);
CREATE INDEX media_chunks_by_job ON media_chunks(media_id, job_id);
INSERT INTO media_chunks(media_id, job_id, file_marker)
    SELECT media_id, job_id, ROW_NUMBER() OVER (PARTITION BY media_id ORDER BY job_id) FROM media_jobs;
CREATE TRIGGER jobs_placed_on_media_are_written_in_chunks AFTER INSERT ON media_jobs BEGIN
    INSERT INTO media_chunks(media_id, job_id, file_marker, key) VALUES (new.media_id, new.job_id,
        (SELECT COALESCE(MAX(file_marker), 0) + 1 FROM media_chunks WHERE media_id = new.media_id),
        (SELECT CASE WHEN s.encrypt <> 0 THEN randomblob(32) END FROM media m
            JOIN storage_policy_copy_settings s ON s.copy_id = m.copy_id WHERE m.id = new.media_id));
END;
)SQL"},
    // 22: ids are never given again, and what belongs to an entity goes with
    // it. Every table with an id of its own takes AUTOINCREMENT ids, and a row
    // that belongs to another entity references it ON DELETE CASCADE (SET NULL
    // where the row outlives it: a library without its media agent, a medium
    // without its scratch pool). The tables are made again one by one,
    // parents before children, with foreign keys off as SQLite's table-rebuild
    // procedure asks (the store checks them before the steps commit): each
    // table's rows wait in a temporary table while it is dropped and made
    // again under its own name, since renaming sixty tables would have SQLite
    // read the whole schema sixty times for every store made. Rows whose
    // entity is gone already stay behind, and the job, index and aux copy
    // columns that held 0 for "none" hold NULL. Each table keeps the
    // highest id it ever gave (from sqlite_sequence, highest_ids and
    // scratch_pool_highest_id, which AUTOINCREMENT replaces). An archived-data
    // mark names its entity in the column of its kind. The triggers that
    // deleted a copy's or a client's rows give way to the references; the
    // others come back as they were. The tables made with their references
    // already (port media, client encryption, users and agent passwords, media chunks) stay
    // as they are, without rows whose entity is gone.
    {"entity ids and cascades",
     R"SQL(
CREATE TEMP TABLE kept_sequence(name TEXT NOT NULL, seq INTEGER NOT NULL);
INSERT INTO kept_sequence(name, seq) SELECT name, seq FROM sqlite_sequence;
INSERT INTO kept_sequence(name, seq) SELECT name, id FROM highest_ids;
INSERT INTO kept_sequence(name, seq) SELECT 'scratch_pools', id FROM scratch_pool_highest_id;
DROP TRIGGER a_deleted_policy_takes_its_rule;
DROP TRIGGER client_services_go_with_their_client;
DROP TRIGGER copy_rows_go_with_their_copy;
DROP TRIGGER libraries_keep_their_highest_id;
DROP TRIGGER locations_keep_their_highest_id;
DROP TRIGGER media_of_a_deleted_copy_are_spare;
DROP TRIGGER pruned_jobs_leave_the_copy_media;
DROP TRIGGER scratch_pools_keep_their_highest_id;
DROP TABLE highest_ids;
DROP TABLE scratch_pool_highest_id;

CREATE TEMP TABLE saved_users AS SELECT * FROM users;
DROP TABLE users;
CREATE TABLE users(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    admin INTEGER NOT NULL DEFAULT 0,
    full_name TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    login_enabled INTEGER NOT NULL DEFAULT 1,
    password_aging_days INTEGER NOT NULL DEFAULT 0);
INSERT INTO users SELECT id, name, password_hash, admin, full_name, email, description, login_enabled,
    password_aging_days FROM saved_users;
DROP TABLE saved_users;

CREATE TEMP TABLE saved_sessions AS SELECT * FROM sessions;
DROP TABLE sessions;
CREATE TABLE sessions(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    token_hash BLOB NOT NULL UNIQUE,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    revoked INTEGER NOT NULL DEFAULT 0);
INSERT INTO sessions SELECT id, user_id, token_hash, created_at, expires_at, revoked FROM saved_sessions
    WHERE user_id IN (SELECT id FROM users);
DROP TABLE saved_sessions;
CREATE INDEX sessions_by_user ON sessions(user_id);

CREATE TEMP TABLE saved_faults AS SELECT * FROM faults;
DROP TABLE faults;
CREATE TABLE faults(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    call TEXT NOT NULL,
    code INTEGER NOT NULL DEFAULT 0,
    null_array INTEGER NOT NULL DEFAULT 0,
    from_call INTEGER NOT NULL DEFAULT 1,
    remaining INTEGER);
INSERT INTO faults SELECT id, call, code, null_array, from_call, remaining FROM saved_faults;
DROP TABLE saved_faults;
CREATE INDEX faults_by_call ON faults(call);

CREATE TEMP TABLE saved_clients AS SELECT * FROM clients;
DROP TABLE clients;
CREATE TABLE clients(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    platform INTEGER NOT NULL DEFAULT 0,
    os TEXT NOT NULL DEFAULT '',
    inactive INTEGER NOT NULL DEFAULT 0,
    release INTEGER NOT NULL DEFAULT 13,
    backup_disabled INTEGER NOT NULL DEFAULT 0);
INSERT INTO clients SELECT id, name, platform, os, inactive, release, backup_disabled FROM saved_clients;
DROP TABLE saved_clients;
CREATE INDEX clients_by_name ON clients(name COLLATE NOCASE);

CREATE TEMP TABLE saved_client_groups AS SELECT * FROM client_groups;
DROP TABLE client_groups;
CREATE TABLE client_groups(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);
INSERT INTO client_groups SELECT id, name FROM saved_client_groups;
DROP TABLE saved_client_groups;
CREATE INDEX client_groups_by_name ON client_groups(name COLLATE NOCASE);

CREATE TEMP TABLE saved_client_group_members AS SELECT * FROM client_group_members;
DROP TABLE client_group_members;
CREATE TABLE client_group_members(
    group_id INTEGER NOT NULL REFERENCES client_groups(id) ON DELETE CASCADE,
    client_id INTEGER NOT NULL REFERENCES clients(id) ON DELETE CASCADE,
    PRIMARY KEY(group_id, client_id));
INSERT INTO client_group_members SELECT group_id, client_id FROM saved_client_group_members
    WHERE group_id IN (SELECT id FROM client_groups) AND client_id IN (SELECT id FROM clients);
DROP TABLE saved_client_group_members;
CREATE INDEX client_group_members_by_client ON client_group_members(client_id);

CREATE TEMP TABLE saved_agents AS SELECT * FROM agents;
DROP TABLE agents;
CREATE TABLE agents(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    client_id INTEGER NOT NULL REFERENCES clients(id) ON DELETE CASCADE,
    type_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    inactive INTEGER NOT NULL DEFAULT 0);
INSERT INTO agents SELECT id, client_id, type_id, name, inactive FROM saved_agents
    WHERE client_id IN (SELECT id FROM clients);
DROP TABLE saved_agents;
CREATE INDEX agents_by_client ON agents(client_id);

CREATE TEMP TABLE saved_instances AS SELECT * FROM instances;
DROP TABLE instances;
CREATE TABLE instances(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    client_id INTEGER NOT NULL REFERENCES clients(id) ON DELETE CASCADE,
    type_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    commandline_sp TEXT NOT NULL DEFAULT '',
    log_sp TEXT NOT NULL DEFAULT '',
    on_demand INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL DEFAULT '',
    default_sp TEXT NOT NULL DEFAULT '');
INSERT INTO instances SELECT id, client_id, type_id, name, commandline_sp, log_sp, on_demand, description,
    default_sp FROM saved_instances WHERE client_id IN (SELECT id FROM clients);
DROP TABLE saved_instances;
CREATE INDEX instances_by_client ON instances(client_id);

CREATE TEMP TABLE saved_backup_sets AS SELECT * FROM backup_sets;
DROP TABLE backup_sets;
CREATE TABLE backup_sets(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    instance_id INTEGER NOT NULL REFERENCES instances(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    is_default INTEGER NOT NULL DEFAULT 0,
    inherited INTEGER NOT NULL DEFAULT 0,
    on_demand INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL DEFAULT '',
    storage_policy TEXT NOT NULL DEFAULT '');
INSERT INTO backup_sets SELECT id, instance_id, name, is_default, inherited, on_demand, description,
    storage_policy FROM saved_backup_sets WHERE instance_id IN (SELECT id FROM instances);
DROP TABLE saved_backup_sets;
CREATE INDEX backup_sets_by_instance ON backup_sets(instance_id);

CREATE TEMP TABLE saved_subclients AS SELECT * FROM subclients;
DROP TABLE subclients;
CREATE TABLE subclients(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    backup_set_id INTEGER NOT NULL REFERENCES backup_sets(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    is_default INTEGER NOT NULL DEFAULT 0,
    storage_policy TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    inherited INTEGER NOT NULL DEFAULT 0,
    compression INTEGER NOT NULL DEFAULT 2,
    network_agents INTEGER NOT NULL DEFAULT 2,
    pre_backup TEXT NOT NULL DEFAULT '',
    post_backup TEXT NOT NULL DEFAULT '',
    pre_scan TEXT NOT NULL DEFAULT '',
    post_scan TEXT NOT NULL DEFAULT '',
    data_streams INTEGER NOT NULL DEFAULT 1,
    log_streams INTEGER NOT NULL DEFAULT 1,
    single_instancing INTEGER NOT NULL DEFAULT 1,
    preserved INTEGER NOT NULL DEFAULT 1,
    srm_mark INTEGER NOT NULL DEFAULT 0,
    data_readers INTEGER NOT NULL DEFAULT 1,
    subclient_policy INTEGER NOT NULL DEFAULT 0,
    vs_content TEXT NOT NULL DEFAULT '');
INSERT INTO subclients SELECT id, backup_set_id, name, is_default, storage_policy, description, inherited,
    compression, network_agents, pre_backup, post_backup, pre_scan, post_scan, data_streams, log_streams,
    single_instancing, preserved, srm_mark, data_readers, subclient_policy, vs_content FROM saved_subclients
    WHERE backup_set_id IN (SELECT id FROM backup_sets);
DROP TABLE saved_subclients;
CREATE INDEX subclients_by_backup_set ON subclients(backup_set_id);

CREATE TEMP TABLE saved_subclient_content AS SELECT * FROM subclient_content;
DROP TABLE subclient_content;
CREATE TABLE subclient_content(
    subclient_id INTEGER NOT NULL REFERENCES subclients(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    path TEXT NOT NULL,
    PRIMARY KEY(subclient_id, position));
INSERT INTO subclient_content SELECT subclient_id, position, path FROM saved_subclient_content
    WHERE subclient_id IN (SELECT id FROM subclients);
DROP TABLE saved_subclient_content;

CREATE TEMP TABLE saved_storage_policies AS SELECT * FROM storage_policies;
DROP TABLE storage_policies;
CREATE TABLE storage_policies(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    type INTEGER NOT NULL DEFAULT 1,
    incremental INTEGER NOT NULL DEFAULT 0,
    flags INTEGER NOT NULL DEFAULT 0);
INSERT INTO storage_policies SELECT id, name, type, incremental, flags FROM saved_storage_policies;
DROP TABLE saved_storage_policies;
CREATE INDEX storage_policies_by_name ON storage_policies(name COLLATE NOCASE);

CREATE TEMP TABLE saved_storage_policy_copies AS SELECT * FROM storage_policy_copies;
DROP TABLE storage_policy_copies;
CREATE TABLE storage_policy_copies(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    policy_id INTEGER NOT NULL REFERENCES storage_policies(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    is_primary INTEGER NOT NULL DEFAULT 0,
    is_snap INTEGER NOT NULL DEFAULT 0,
    selective INTEGER NOT NULL DEFAULT 0);
INSERT INTO storage_policy_copies SELECT id, policy_id, name, is_primary, is_snap, selective
    FROM saved_storage_policy_copies
    WHERE policy_id IN (SELECT id FROM storage_policies);
DROP TABLE saved_storage_policy_copies;
CREATE INDEX storage_policy_copies_by_policy ON storage_policy_copies(policy_id);

CREATE TEMP TABLE saved_alerts AS SELECT * FROM alerts;
DROP TABLE alerts;
CREATE TABLE alerts(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    category TEXT NOT NULL DEFAULT '',
    type TEXT NOT NULL DEFAULT '',
    creator TEXT NOT NULL DEFAULT '');
INSERT INTO alerts SELECT id, name, category, type, creator FROM saved_alerts;
DROP TABLE saved_alerts;

CREATE TEMP TABLE saved_schedule_policies AS SELECT * FROM schedule_policies;
DROP TABLE schedule_policies;
CREATE TABLE schedule_policies(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    flags INTEGER NOT NULL DEFAULT 0,
    type_id INTEGER NOT NULL DEFAULT 0,
    disabled INTEGER NOT NULL DEFAULT 0,
    text TEXT NOT NULL DEFAULT '');
INSERT INTO schedule_policies SELECT id, name, flags, type_id, disabled, text FROM saved_schedule_policies;
DROP TABLE saved_schedule_policies;

-- What a schedule policy applies to; a NULL level stands for every entity of that level.
CREATE TEMP TABLE saved_schedule_policy_targets AS SELECT * FROM schedule_policy_targets;
DROP TABLE schedule_policy_targets;
CREATE TABLE schedule_policy_targets(
    policy_id INTEGER NOT NULL REFERENCES schedule_policies(id) ON DELETE CASCADE,
    client_id INTEGER REFERENCES clients(id) ON DELETE CASCADE,
    type_id INTEGER,
    instance_id INTEGER REFERENCES instances(id) ON DELETE CASCADE,
    backup_set_id INTEGER REFERENCES backup_sets(id) ON DELETE CASCADE,
    subclient_id INTEGER REFERENCES subclients(id) ON DELETE CASCADE,
    group_id INTEGER REFERENCES client_groups(id) ON DELETE CASCADE);
INSERT INTO schedule_policy_targets SELECT policy_id, client_id, type_id, instance_id, backup_set_id,
    subclient_id, group_id FROM saved_schedule_policy_targets t
    WHERE policy_id IN (SELECT id FROM schedule_policies)
    AND (client_id IS NULL OR client_id IN (SELECT id FROM clients))
    AND (instance_id IS NULL OR instance_id IN (SELECT id FROM instances))
    AND (backup_set_id IS NULL OR backup_set_id IN (SELECT id FROM backup_sets))
    AND (subclient_id IS NULL OR subclient_id IN (SELECT id FROM subclients))
    AND (group_id IS NULL OR group_id IN (SELECT id FROM client_groups));
DROP TABLE saved_schedule_policy_targets;
CREATE INDEX schedule_policy_targets_by_policy ON schedule_policy_targets(policy_id);
CREATE INDEX schedule_policy_targets_by_client ON schedule_policy_targets(client_id);

CREATE TEMP TABLE saved_schedule_slots AS SELECT * FROM schedule_slots;
DROP TABLE schedule_slots;
CREATE TABLE schedule_slots(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    label TEXT NOT NULL,
    day INTEGER NOT NULL,
    hour INTEGER NOT NULL,
    admin_jobs INTEGER NOT NULL DEFAULT 0,
    backup_jobs INTEGER NOT NULL DEFAULT 0,
    restore_jobs INTEGER NOT NULL DEFAULT 0);
INSERT INTO schedule_slots SELECT id, label, day, hour, admin_jobs, backup_jobs, restore_jobs
    FROM saved_schedule_slots;
DROP TABLE saved_schedule_slots;

CREATE TEMP TABLE saved_global_filters AS SELECT * FROM global_filters;
DROP TABLE global_filters;
CREATE TABLE global_filters(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kind INTEGER NOT NULL,
    pattern TEXT NOT NULL);
INSERT INTO global_filters SELECT id, kind, pattern FROM saved_global_filters;
DROP TABLE saved_global_filters;

CREATE TEMP TABLE saved_snapshots AS SELECT * FROM snapshots;
DROP TABLE snapshots;
CREATE TABLE snapshots(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    job_id TEXT NOT NULL,
    copy TEXT NOT NULL DEFAULT '',
    hubcell_id INTEGER NOT NULL DEFAULT 2,
    volume_id INTEGER NOT NULL,
    source TEXT NOT NULL DEFAULT '',
    creation_time TEXT NOT NULL DEFAULT '',
    mounted TEXT NOT NULL DEFAULT '',
    mount_host TEXT NOT NULL DEFAULT '',
    mount_path TEXT NOT NULL DEFAULT '');
INSERT INTO snapshots SELECT id, job_id, copy, hubcell_id, volume_id, source, creation_time, mounted,
    mount_host, mount_path FROM saved_snapshots;
DROP TABLE saved_snapshots;

CREATE TEMP TABLE saved_media_agents AS SELECT * FROM media_agents;
DROP TABLE media_agents;
CREATE TABLE media_agents(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);
INSERT INTO media_agents SELECT id, name FROM saved_media_agents;
DROP TABLE saved_media_agents;

CREATE TEMP TABLE saved_libraries AS SELECT * FROM libraries;
DROP TABLE libraries;
CREATE TABLE libraries(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    media_agent_id INTEGER REFERENCES media_agents(id) ON DELETE SET NULL,
    type INTEGER NOT NULL DEFAULT 0,
    verify_restriction INTEGER NOT NULL DEFAULT 0,
    enabled INTEGER NOT NULL DEFAULT 1,
    state TEXT NOT NULL DEFAULT '');
INSERT INTO libraries SELECT id, name,
    CASE WHEN media_agent_id IN (SELECT id FROM media_agents) THEN media_agent_id END,
    type, verify_restriction, enabled, state FROM saved_libraries;
DROP TABLE saved_libraries;
CREATE INDEX libraries_by_media_agent ON libraries(media_agent_id);

CREATE TEMP TABLE saved_master_drive_pools AS SELECT * FROM master_drive_pools;
DROP TABLE master_drive_pools;
CREATE TABLE master_drive_pools(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    library_id INTEGER NOT NULL REFERENCES libraries(id) ON DELETE CASCADE,
    name TEXT NOT NULL);
INSERT INTO master_drive_pools SELECT id, library_id, name FROM saved_master_drive_pools
    WHERE library_id IN (SELECT id FROM libraries);
DROP TABLE saved_master_drive_pools;
CREATE INDEX master_drive_pools_by_library ON master_drive_pools(library_id);

CREATE TEMP TABLE saved_drive_pools AS SELECT * FROM drive_pools;
DROP TABLE drive_pools;
CREATE TABLE drive_pools(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    master_pool_id INTEGER NOT NULL REFERENCES master_drive_pools(id) ON DELETE CASCADE,
    name TEXT NOT NULL);
INSERT INTO drive_pools SELECT id, master_pool_id, name FROM saved_drive_pools
    WHERE master_pool_id IN (SELECT id FROM master_drive_pools);
DROP TABLE saved_drive_pools;

CREATE TEMP TABLE saved_scratch_pools AS SELECT * FROM scratch_pools;
DROP TABLE scratch_pools;
CREATE TABLE scratch_pools(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    library_id INTEGER NOT NULL REFERENCES libraries(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    type_flags INTEGER NOT NULL DEFAULT 1,
    low_watermark INTEGER NOT NULL DEFAULT 0,
    high_watermark INTEGER NOT NULL DEFAULT 0,
    default_media_type TEXT NOT NULL DEFAULT '');
INSERT INTO scratch_pools SELECT id, library_id, name, type_flags, low_watermark, high_watermark,
    default_media_type FROM saved_scratch_pools WHERE library_id IN (SELECT id FROM libraries);
DROP TABLE saved_scratch_pools;
CREATE INDEX scratch_pools_by_library ON scratch_pools(library_id);

CREATE TEMP TABLE saved_locations AS SELECT * FROM locations;
DROP TABLE locations;
CREATE TABLE locations(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    type INTEGER NOT NULL DEFAULT 6,
    description TEXT NOT NULL DEFAULT '');
INSERT INTO locations SELECT id, name, type, description FROM saved_locations;
DROP TABLE saved_locations;

CREATE TEMP TABLE saved_media AS SELECT * FROM media;
DROP TABLE media;
CREATE TABLE media(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    library_id INTEGER NOT NULL REFERENCES libraries(id) ON DELETE CASCADE,
    scratch_pool_id INTEGER REFERENCES scratch_pools(id) ON DELETE SET NULL,
    barcode TEXT NOT NULL,
    storage_policy TEXT NOT NULL DEFAULT '',
    copy TEXT NOT NULL DEFAULT '',
    location TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL DEFAULT '',
    media_value INTEGER NOT NULL DEFAULT 0,
    check_value INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL DEFAULT '',
    retain_until TEXT NOT NULL DEFAULT '',
    last_export_time TEXT NOT NULL DEFAULT '',
    creation_time TEXT NOT NULL DEFAULT '',
    media_type TEXT NOT NULL DEFAULT '',
    total_data_gb TEXT NOT NULL DEFAULT '',
    last_backup_time TEXT NOT NULL DEFAULT '',
    last_restore_time TEXT NOT NULL DEFAULT '',
    copy_id INTEGER,
    exported INTEGER NOT NULL DEFAULT 0,
    export_location_id INTEGER REFERENCES locations(id),
    container_id INTEGER REFERENCES containers(id),
    unique_id TEXT NOT NULL DEFAULT '',
    label_unique_id TEXT NOT NULL DEFAULT '',
    export_prevented INTEGER NOT NULL DEFAULT 0,
    export_prevented_until TEXT NOT NULL DEFAULT '');
INSERT INTO media SELECT id, library_id,
    CASE WHEN scratch_pool_id IN (SELECT id FROM scratch_pools) THEN scratch_pool_id END,
    barcode, storage_policy, copy, location, status, media_value, check_value, description, retain_until,
    last_export_time, creation_time, media_type, total_data_gb, last_backup_time, last_restore_time,
    CASE WHEN copy_id IN (SELECT id FROM storage_policy_copies) THEN copy_id END, exported,
    CASE WHEN export_location_id IN (SELECT id FROM locations) THEN export_location_id END,
    CASE WHEN container_id IN (SELECT id FROM containers) THEN container_id END,
    unique_id, label_unique_id, export_prevented, export_prevented_until
    FROM saved_media WHERE library_id IN (SELECT id FROM libraries);
DROP TABLE saved_media;
CREATE INDEX media_by_library ON media(library_id);
CREATE INDEX media_by_copy ON media(copy_id);
CREATE INDEX media_by_export_location ON media(export_location_id);
CREATE INDEX media_by_container ON media(container_id);

CREATE TEMP TABLE saved_drives AS SELECT * FROM drives;
DROP TABLE drives;
CREATE TABLE drives(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    master_pool_id INTEGER NOT NULL REFERENCES master_drive_pools(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    value INTEGER NOT NULL DEFAULT 0,
    enabled INTEGER NOT NULL DEFAULT 1,
    state TEXT NOT NULL DEFAULT '',
    media_id INTEGER REFERENCES media(id) ON DELETE SET NULL);
INSERT INTO drives SELECT id, master_pool_id, name, value, enabled, state,
    CASE WHEN media_id IN (SELECT id FROM media) THEN media_id END
    FROM saved_drives WHERE master_pool_id IN (SELECT id FROM master_drive_pools);
DROP TABLE saved_drives;
CREATE INDEX drives_by_master_pool ON drives(master_pool_id);

CREATE TEMP TABLE saved_jobs AS SELECT * FROM jobs;
DROP TABLE jobs;
CREATE TABLE jobs(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    category INTEGER NOT NULL,
    operation TEXT NOT NULL,
    state TEXT NOT NULL,
    phase TEXT NOT NULL DEFAULT '',
    client_id INTEGER REFERENCES clients(id) ON DELETE CASCADE,
    client_name TEXT NOT NULL DEFAULT '',
    app_type INTEGER NOT NULL DEFAULT 0,
    app_name TEXT NOT NULL DEFAULT '',
    instance_id INTEGER REFERENCES instances(id) ON DELETE CASCADE,
    instance_name TEXT NOT NULL DEFAULT '',
    backup_set_id INTEGER REFERENCES backup_sets(id) ON DELETE CASCADE,
    backup_set_name TEXT NOT NULL DEFAULT '',
    subclient_id INTEGER REFERENCES subclients(id) ON DELETE CASCADE,
    subclient_name TEXT NOT NULL DEFAULT '',
    media_agent_name TEXT NOT NULL DEFAULT '',
    storage_policy_name TEXT NOT NULL DEFAULT '',
    backup_level TEXT NOT NULL DEFAULT '',
    options TEXT NOT NULL DEFAULT '',
    priority INTEGER NOT NULL DEFAULT 0,
    percent_complete INTEGER NOT NULL DEFAULT 0,
    pinned INTEGER NOT NULL DEFAULT 0,
    total_files TEXT NOT NULL DEFAULT '',
    files_transferred TEXT NOT NULL DEFAULT '',
    files_since_update TEXT NOT NULL DEFAULT '',
    total_bytes TEXT NOT NULL DEFAULT '',
    auto_resume_interval INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL DEFAULT '',
    start_time INTEGER NOT NULL,
    end_time INTEGER NOT NULL DEFAULT 0,
    size_bytes INTEGER NOT NULL DEFAULT 0,
    destination_client_name TEXT NOT NULL DEFAULT '');
INSERT INTO jobs SELECT id, category, operation, state, phase, NULLIF(client_id, 0), client_name, app_type,
    app_name, NULLIF(instance_id, 0), instance_name, NULLIF(backup_set_id, 0), backup_set_name,
    NULLIF(subclient_id, 0), subclient_name, media_agent_name, storage_policy_name, backup_level, options, priority,
    percent_complete, pinned, total_files, files_transferred, files_since_update, total_bytes, auto_resume_interval,
    description, start_time, end_time, size_bytes, destination_client_name FROM saved_jobs
    WHERE (client_id = 0 OR client_id IN (SELECT id FROM clients))
    AND (instance_id = 0 OR instance_id IN (SELECT id FROM instances))
    AND (backup_set_id = 0 OR backup_set_id IN (SELECT id FROM backup_sets))
    AND (subclient_id = 0 OR subclient_id IN (SELECT id FROM subclients));
DROP TABLE saved_jobs;
CREATE INDEX jobs_by_client ON jobs(client_id);
CREATE INDEX jobs_by_backup_set ON jobs(backup_set_id);
DELETE FROM job_reasons WHERE job_id NOT IN (SELECT id FROM jobs);
DELETE FROM media_jobs WHERE job_id NOT IN (SELECT id FROM jobs) OR media_id NOT IN (SELECT id FROM media);
DELETE FROM media_chunks WHERE NOT EXISTS
    (SELECT 1 FROM media_jobs p WHERE p.media_id = media_chunks.media_id AND p.job_id = media_chunks.job_id);

-- An archived-data mark of a storage policy, a copy, a backup set or a client: bits 1 archiver jobs, 2 reference
-- copy jobs.
CREATE TEMP TABLE saved_archived_data AS SELECT * FROM archived_data;
DROP TABLE archived_data;
CREATE TABLE archived_data(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    policy_id INTEGER UNIQUE REFERENCES storage_policies(id) ON DELETE CASCADE,
    copy_id INTEGER UNIQUE REFERENCES storage_policy_copies(id) ON DELETE CASCADE,
    backup_set_id INTEGER UNIQUE REFERENCES backup_sets(id) ON DELETE CASCADE,
    client_id INTEGER UNIQUE REFERENCES clients(id) ON DELETE CASCADE,
    bits INTEGER NOT NULL,
    CHECK((policy_id IS NOT NULL) + (copy_id IS NOT NULL) + (backup_set_id IS NOT NULL) + (client_id IS NOT NULL) = 1));
INSERT INTO archived_data(policy_id, copy_id, backup_set_id, client_id, bits)
    SELECT CASE kind WHEN 'sp' THEN entity_id END, CASE kind WHEN 'spcopy' THEN entity_id END,
    CASE kind WHEN 'backupset' THEN entity_id END, CASE kind WHEN 'client' THEN entity_id END, bits
    FROM saved_archived_data
    WHERE (kind = 'sp' AND entity_id IN (SELECT id FROM storage_policies))
    OR (kind = 'spcopy' AND entity_id IN (SELECT id FROM storage_policy_copies))
    OR (kind = 'backupset' AND entity_id IN (SELECT id FROM backup_sets))
    OR (kind = 'client' AND entity_id IN (SELECT id FROM clients));
DROP TABLE saved_archived_data;

CREATE TEMP TABLE saved_job_copies AS SELECT * FROM job_copies;
DROP TABLE job_copies;
CREATE TABLE job_copies(
    job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,
    copy_id INTEGER NOT NULL REFERENCES storage_policy_copies(id) ON DELETE CASCADE,
    PRIMARY KEY(job_id, copy_id));
INSERT INTO job_copies SELECT job_id, copy_id FROM saved_job_copies
    WHERE job_id IN (SELECT id FROM jobs) AND copy_id IN (SELECT id FROM storage_policy_copies);
DROP TABLE saved_job_copies;
CREATE INDEX job_copies_by_copy ON job_copies(copy_id);

-- An aux copy job's target: one copy of the policy, or (NULL) every secondary copy.
CREATE TEMP TABLE saved_aux_copy_jobs AS SELECT * FROM aux_copy_jobs;
DROP TABLE aux_copy_jobs;
CREATE TABLE aux_copy_jobs(
    job_id INTEGER PRIMARY KEY REFERENCES jobs(id) ON DELETE CASCADE,
    policy_id INTEGER NOT NULL REFERENCES storage_policies(id) ON DELETE CASCADE,
    copy_id INTEGER REFERENCES storage_policy_copies(id) ON DELETE CASCADE);
INSERT INTO aux_copy_jobs SELECT job_id, policy_id, NULLIF(copy_id, 0) FROM saved_aux_copy_jobs
    WHERE job_id IN (SELECT id FROM jobs) AND policy_id IN (SELECT id FROM storage_policies)
    AND (copy_id = 0 OR copy_id IN (SELECT id FROM storage_policy_copies));
DROP TABLE saved_aux_copy_jobs;

CREATE TEMP TABLE saved_dedup_stores AS SELECT * FROM dedup_stores;
DROP TABLE dedup_stores;
CREATE TABLE dedup_stores(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    copy_id INTEGER NOT NULL REFERENCES storage_policy_copies(id) ON DELETE CASCADE);
INSERT INTO dedup_stores SELECT id, copy_id FROM saved_dedup_stores
    WHERE copy_id IN (SELECT id FROM storage_policy_copies);
DROP TABLE saved_dedup_stores;

CREATE TEMP TABLE saved_protected_files AS SELECT * FROM protected_files;
DROP TABLE protected_files;
CREATE TABLE protected_files(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    client_id INTEGER NOT NULL REFERENCES clients(id) ON DELETE CASCADE,
    backup_set_id INTEGER REFERENCES backup_sets(id) ON DELETE CASCADE,
    subclient_id INTEGER REFERENCES subclients(id) ON DELETE CASCADE,
    job_id INTEGER REFERENCES jobs(id) ON DELETE CASCADE,
    path TEXT NOT NULL,
    backup_time INTEGER NOT NULL,
    size INTEGER NOT NULL DEFAULT 0,
    version INTEGER NOT NULL DEFAULT 1);
INSERT INTO protected_files SELECT id, client_id, NULLIF(backup_set_id, 0), NULLIF(subclient_id, 0),
    NULLIF(job_id, 0), path, backup_time, size, version FROM saved_protected_files
    WHERE client_id IN (SELECT id FROM clients)
    AND (backup_set_id = 0 OR backup_set_id IN (SELECT id FROM backup_sets))
    AND (subclient_id = 0 OR subclient_id IN (SELECT id FROM subclients))
    AND (job_id = 0 OR job_id IN (SELECT id FROM jobs));
DROP TABLE saved_protected_files;
CREATE INDEX protected_files_by_client ON protected_files(client_id, path);
CREATE INDEX protected_files_by_backup_set ON protected_files(backup_set_id);

CREATE TEMP TABLE saved_restore_refusals AS SELECT * FROM restore_refusals;
DROP TABLE restore_refusals;
CREATE TABLE restore_refusals(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    client_name TEXT NOT NULL,
    code INTEGER NOT NULL);
INSERT INTO restore_refusals SELECT id, client_name, code FROM saved_restore_refusals;
DROP TABLE saved_restore_refusals;

CREATE TEMP TABLE saved_system_databases AS SELECT * FROM system_databases;
DROP TABLE system_databases;
CREATE TABLE system_databases(
    client_id INTEGER NOT NULL REFERENCES clients(id) ON DELETE CASCADE,
    app_type INTEGER NOT NULL,
    restore_mask INTEGER NOT NULL,
    PRIMARY KEY(client_id, app_type));
INSERT INTO system_databases SELECT client_id, app_type, restore_mask FROM saved_system_databases
    WHERE client_id IN (SELECT id FROM clients);
DROP TABLE saved_system_databases;

CREATE TEMP TABLE saved_job_retention AS SELECT * FROM job_retention;
DROP TABLE job_retention;
CREATE TABLE job_retention(
    job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,
    copy_id INTEGER NOT NULL REFERENCES storage_policy_copies(id) ON DELETE CASCADE,
    retain_until INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY(job_id, copy_id));
INSERT INTO job_retention SELECT job_id, copy_id, retain_until FROM saved_job_retention
    WHERE job_id IN (SELECT id FROM jobs) AND copy_id IN (SELECT id FROM storage_policy_copies);
DROP TABLE saved_job_retention;
CREATE INDEX job_retention_by_copy ON job_retention(copy_id);

CREATE TEMP TABLE saved_sql_databases AS SELECT * FROM sql_databases;
DROP TABLE sql_databases;
CREATE TABLE sql_databases(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    instance_id INTEGER NOT NULL REFERENCES instances(id) ON DELETE CASCADE,
    name TEXT NOT NULL);
INSERT INTO sql_databases SELECT id, instance_id, name FROM saved_sql_databases
    WHERE instance_id IN (SELECT id FROM instances);
DROP TABLE saved_sql_databases;

CREATE TEMP TABLE saved_subclient_databases AS SELECT * FROM subclient_databases;
DROP TABLE subclient_databases;
CREATE TABLE subclient_databases(
    subclient_id INTEGER NOT NULL REFERENCES subclients(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    database_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    PRIMARY KEY(subclient_id, position));
INSERT INTO subclient_databases SELECT subclient_id, position, database_id, name FROM saved_subclient_databases
    WHERE subclient_id IN (SELECT id FROM subclients);
DROP TABLE saved_subclient_databases;

CREATE TEMP TABLE saved_discovered_content AS SELECT * FROM discovered_content;
DROP TABLE discovered_content;
CREATE TABLE discovered_content(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    backup_set_id INTEGER NOT NULL REFERENCES backup_sets(id) ON DELETE CASCADE,
    name TEXT NOT NULL);
INSERT INTO discovered_content SELECT id, backup_set_id, name FROM saved_discovered_content
    WHERE backup_set_id IN (SELECT id FROM backup_sets);
DROP TABLE saved_discovered_content;

CREATE TEMP TABLE saved_replication_policies AS SELECT * FROM replication_policies;
DROP TABLE replication_policies;
CREATE TABLE replication_policies(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    group_number INTEGER NOT NULL DEFAULT 0,
    common_base_folder TEXT NOT NULL DEFAULT '');
INSERT INTO replication_policies SELECT id, name, group_number, common_base_folder FROM saved_replication_policies;
DROP TABLE saved_replication_policies;

CREATE TEMP TABLE saved_replication_sets AS SELECT * FROM replication_sets;
DROP TABLE replication_sets;
CREATE TABLE replication_sets(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    client_id INTEGER NOT NULL REFERENCES clients(id) ON DELETE CASCADE,
    app_type INTEGER NOT NULL,
    name TEXT NOT NULL,
    group_number INTEGER NOT NULL DEFAULT 0,
    common_base_folder TEXT NOT NULL DEFAULT '',
    policy_name TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    allow_recovery_point INTEGER NOT NULL DEFAULT 0,
    destination_client_id INTEGER NOT NULL DEFAULT 0,
    destination_host TEXT NOT NULL DEFAULT '',
    filter_paths TEXT NOT NULL DEFAULT '');
INSERT INTO replication_sets SELECT id, client_id, app_type, name, group_number, common_base_folder,
    policy_name, description, allow_recovery_point, destination_client_id, destination_host, filter_paths
    FROM saved_replication_sets WHERE client_id IN (SELECT id FROM clients);
DROP TABLE saved_replication_sets;
DELETE FROM replication_pairs WHERE set_id NOT IN (SELECT id FROM replication_sets);

CREATE TEMP TABLE saved_storage_policy_settings AS SELECT * FROM storage_policy_settings;
DROP TABLE storage_policy_settings;
CREATE TABLE storage_policy_settings(
    policy_id INTEGER PRIMARY KEY REFERENCES storage_policies(id) ON DELETE CASCADE,
    media_agent_id INTEGER NOT NULL,
    library_id INTEGER NOT NULL,
    drive_pool_id INTEGER NOT NULL,
    scratch_pool_id INTEGER NOT NULL,
    streams INTEGER NOT NULL,
    incremental_policy_id INTEGER NOT NULL,
    dedup_path TEXT NOT NULL,
    silo_backup INTEGER NOT NULL,
    silo_media_agent_id INTEGER NOT NULL,
    silo_library_id INTEGER NOT NULL,
    silo_drive_pool_id INTEGER NOT NULL,
    silo_scratch_pool_id INTEGER NOT NULL,
    dfm_server TEXT NOT NULL);
INSERT INTO storage_policy_settings SELECT policy_id, media_agent_id, library_id, drive_pool_id,
    scratch_pool_id, streams, incremental_policy_id, dedup_path, silo_backup, silo_media_agent_id, silo_library_id,
    silo_drive_pool_id, silo_scratch_pool_id, dfm_server FROM saved_storage_policy_settings
    WHERE policy_id IN (SELECT id FROM storage_policies);
DROP TABLE saved_storage_policy_settings;

CREATE TEMP TABLE saved_storage_policy_copy_settings AS SELECT * FROM storage_policy_copy_settings;
DROP TABLE storage_policy_copy_settings;
CREATE TABLE storage_policy_copy_settings(
    copy_id INTEGER PRIMARY KEY REFERENCES storage_policy_copies(id) ON DELETE CASCADE,
    mirror INTEGER NOT NULL,
    source_copy_id INTEGER NOT NULL,
    dedup_path TEXT NOT NULL,
    encrypt INTEGER NOT NULL,
    cipher INTEGER NOT NULL,
    key_length INTEGER NOT NULL,
    media_access INTEGER NOT NULL,
    reencrypt INTEGER NOT NULL,
    silo_backup INTEGER NOT NULL,
    silo_media_agent_id INTEGER NOT NULL,
    silo_library_id INTEGER NOT NULL,
    silo_drive_pool_id INTEGER NOT NULL,
    silo_scratch_pool_id INTEGER NOT NULL,
    provisioning_policy TEXT NOT NULL,
    resource_pool TEXT NOT NULL);
INSERT INTO storage_policy_copy_settings SELECT copy_id, mirror, source_copy_id, dedup_path, encrypt, cipher,
    key_length, media_access, reencrypt, silo_backup, silo_media_agent_id, silo_library_id, silo_drive_pool_id,
    silo_scratch_pool_id, provisioning_policy, resource_pool FROM saved_storage_policy_copy_settings
    WHERE copy_id IN (SELECT id FROM storage_policy_copies);
DROP TABLE saved_storage_policy_copy_settings;

CREATE TEMP TABLE saved_copy_data_paths AS SELECT * FROM copy_data_paths;
DROP TABLE copy_data_paths;
CREATE TABLE copy_data_paths(
    copy_id INTEGER NOT NULL REFERENCES storage_policy_copies(id) ON DELETE CASCADE,
    media_agent_id INTEGER NOT NULL,
    library_id INTEGER NOT NULL,
    drive_pool_id INTEGER NOT NULL,
    scratch_pool_id INTEGER NOT NULL,
    PRIMARY KEY(copy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id));
INSERT INTO copy_data_paths SELECT copy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id
    FROM saved_copy_data_paths WHERE copy_id IN (SELECT id FROM storage_policy_copies);
DROP TABLE saved_copy_data_paths;

CREATE TEMP TABLE saved_scripts AS SELECT * FROM scripts;
DROP TABLE scripts;
CREATE TABLE scripts(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    database_name TEXT NOT NULL COLLATE NOCASE,
    name TEXT NOT NULL COLLATE NOCASE,
    modes INTEGER NOT NULL,
    help TEXT NOT NULL,
    output TEXT NOT NULL,
    action TEXT NOT NULL DEFAULT '',
    UNIQUE(database_name, name));
INSERT INTO scripts SELECT id, database_name, name, modes, help, output, action FROM saved_scripts;
DROP TABLE saved_scripts;

CREATE TEMP TABLE saved_client_readiness AS SELECT * FROM client_readiness;
DROP TABLE client_readiness;
CREATE TABLE client_readiness(
    client_id INTEGER PRIMARY KEY REFERENCES clients(id) ON DELETE CASCADE,
    ready INTEGER NOT NULL,
    partly_ready INTEGER NOT NULL,
    summary TEXT NOT NULL DEFAULT '',
    detail TEXT NOT NULL DEFAULT '');
INSERT INTO client_readiness SELECT client_id, ready, partly_ready, summary, detail FROM saved_client_readiness
    WHERE client_id IN (SELECT id FROM clients);
DROP TABLE saved_client_readiness;

CREATE TEMP TABLE saved_client_registrations AS SELECT * FROM client_registrations;
DROP TABLE client_registrations;
CREATE TABLE client_registrations(
    client_id INTEGER PRIMARY KEY REFERENCES clients(id) ON DELETE CASCADE,
    host_name TEXT NOT NULL,
    port INTEGER NOT NULL,
    installation_file TEXT NOT NULL DEFAULT '',
    docked INTEGER NOT NULL DEFAULT 0,
    roaming INTEGER NOT NULL DEFAULT 0);
INSERT INTO client_registrations SELECT client_id, host_name, port, installation_file, docked, roaming
    FROM saved_client_registrations WHERE client_id IN (SELECT id FROM clients);
DROP TABLE saved_client_registrations;

CREATE TEMP TABLE saved_update_jobs AS SELECT * FROM update_jobs;
DROP TABLE update_jobs;
CREATE TABLE update_jobs(
    job_id INTEGER PRIMARY KEY REFERENCES jobs(id) ON DELETE CASCADE,
    target_kind TEXT NOT NULL,
    target_id INTEGER NOT NULL,
    target_name TEXT NOT NULL,
    options TEXT NOT NULL,
    upgrade INTEGER NOT NULL,
    reboot INTEGER NOT NULL);
INSERT INTO update_jobs SELECT job_id, target_kind, target_id, target_name, options, upgrade, reboot
    FROM saved_update_jobs WHERE job_id IN (SELECT id FROM jobs);
DROP TABLE saved_update_jobs;

CREATE TEMP TABLE saved_log_collections AS SELECT * FROM log_collections;
DROP TABLE log_collections;
CREATE TABLE log_collections(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,
    destination TEXT NOT NULL,
    file TEXT NOT NULL);
INSERT INTO log_collections SELECT id, job_id, destination, file FROM saved_log_collections
    WHERE job_id IN (SELECT id FROM jobs);
DROP TABLE saved_log_collections;

DELETE FROM tapetrail_action_media WHERE media_id NOT IN (SELECT id FROM media);
UPDATE tapetrail_action_media SET from_location_id = NULL WHERE from_location_id NOT IN (SELECT id FROM locations);
UPDATE tapetrail_policies SET transit_location_id = NULL WHERE transit_location_id NOT IN (SELECT id FROM locations);
DELETE FROM port_media WHERE library_id NOT IN (SELECT id FROM libraries);
DELETE FROM client_pass_phrases WHERE client_id NOT IN (SELECT id FROM clients);
DELETE FROM client_encryption WHERE client_id NOT IN (SELECT id FROM clients);
DELETE FROM user_group_members WHERE user_id NOT IN (SELECT id FROM users)
    OR group_id NOT IN (SELECT id FROM user_groups);
DELETE FROM agent_passwords WHERE client_id NOT IN (SELECT id FROM clients)
    OR (instance_id IS NOT NULL AND instance_id NOT IN (SELECT id FROM instances))
    OR (backup_set_id IS NOT NULL AND backup_set_id NOT IN (SELECT id FROM backup_sets))
    OR (subclient_id IS NOT NULL AND subclient_id NOT IN (SELECT id FROM subclients));

CREATE TRIGGER a_deleted_policy_takes_its_rule AFTER DELETE ON tapetrail_policies BEGIN
    DELETE FROM tapetrail_rules WHERE id = old.rule_id;
END;
CREATE TRIGGER pruned_jobs_leave_the_copy_media AFTER DELETE ON job_copies BEGIN
    DELETE FROM media_jobs WHERE job_id = old.job_id AND media_id IN (SELECT id FROM media WHERE copy_id = old.copy_id);
END;
CREATE TRIGGER media_of_a_deleted_copy_are_spare AFTER DELETE ON storage_policy_copies BEGIN
    DELETE FROM media_jobs WHERE media_id IN (SELECT id FROM media WHERE copy_id = old.id);
    UPDATE media SET copy_id = NULL, status = 'Spare' WHERE copy_id = old.id;
END;

DELETE FROM sqlite_sequence WHERE name IN (SELECT name FROM kept_sequence);
INSERT INTO sqlite_sequence(name, seq) SELECT name, max(seq) FROM kept_sequence GROUP BY name;
DROP TABLE kept_sequence;
)SQL"},
    // 23: a user name is unique without regard to case. A store that already
    // holds names that differ only in case keeps those users: every such name
    // but the first user's is marked a kept twin, which the index leaves out,
    // so that the first one still stands for the name in any case and no new
    // user can be given it.
    {"user names in any case",
     R"SQL(
ALTER TABLE users ADD COLUMN kept_case_twin INTEGER NOT NULL DEFAULT 0;
UPDATE users SET kept_case_twin = 1 WHERE EXISTS
    (SELECT 1 FROM users earlier WHERE earlier.name = users.name COLLATE NOCASE AND earlier.id < users.id);
CREATE UNIQUE INDEX users_name_in_any_case ON users(name COLLATE NOCASE) WHERE kept_case_twin = 0;
)SQL"},
    // 24: a copy whose data path names a magnetic library keeps a job there,
    // in the library's own mount paths, rather than on a medium: job_copies
    // records the library. A job that a store holds on such a copy on none of
    // the copy's media was written to that library, and is recorded so.
    {"jobs in magnetic libraries",
     R"SQL(
ALTER TABLE job_copies ADD COLUMN library_id INTEGER REFERENCES libraries(id) ON DELETE SET NULL;
UPDATE job_copies SET library_id = (
    SELECT l.id FROM libraries l WHERE l.type = 3 AND l.id IN (
        SELECT d.library_id FROM copy_data_paths d WHERE d.copy_id = job_copies.copy_id
        UNION ALL SELECT s.library_id FROM storage_policy_settings s JOIN storage_policy_copies c
            ON c.policy_id = s.policy_id AND c.is_primary <> 0 WHERE c.id = job_copies.copy_id)
    ORDER BY l.id LIMIT 1)
WHERE NOT EXISTS (SELECT 1 FROM media_jobs placed JOIN media m ON m.id = placed.media_id
    WHERE placed.job_id = job_copies.job_id AND m.copy_id = job_copies.copy_id);
)SQL"},
    // 25: a user name is unique without regard to case in every alphabet, as
    // folded_name (ysdk/Store.h) folds it, not in ASCII letters alone. Users
    // whose names differ only in the case of other letters are kept as the
    // step before keeps its twins: every such name but the first user's is
    // marked a kept twin.
    {"user names in any alphabet",
     R"SQL(
DROP INDEX users_name_in_any_case;
UPDATE users SET kept_case_twin = 1 WHERE kept_case_twin = 0 AND EXISTS
    (SELECT 1 FROM users earlier WHERE folded_name(earlier.name) = folded_name(users.name) AND earlier.id < users.id);
CREATE UNIQUE INDEX users_name_in_any_alphabet ON users(folded_name(name)) WHERE kept_case_twin = 0;
)SQL"},
    // 26: a name is unique in every case and spelling (the same letters
    // composed or decomposed, ß and ss, fullwidth and plain), in every named
    // kind that the stand-in keeps unique without regard to case (all but
    // the replication sets), user groups included: each row keeps its name's key
    // (folded_name, ysdk/Names.h) in name_key, written by the stand-in, and a
    // plain unique index on it within the kind's scope replaces the users'
    // index on the function, so that a store opens and checks in any SQLite
    // shell. A store that already holds twins keeps them: every twin but the
    // first row of its key is marked kept_twin, which the index leaves out.
    {"names by one key",
     R"SQL(
DROP INDEX users_name_in_any_alphabet;
ALTER TABLE users RENAME COLUMN kept_case_twin TO kept_twin;
ALTER TABLE users ADD COLUMN name_key TEXT;
UPDATE users SET name_key = folded_name(name);
UPDATE users SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY kept_twin, id) AS n FROM users) WHERE n > 1);
CREATE UNIQUE INDEX users_name_key ON users(name_key) WHERE kept_twin = 0;

ALTER TABLE user_groups ADD COLUMN name_key TEXT;
ALTER TABLE user_groups ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE user_groups SET name_key = folded_name(name);
UPDATE user_groups SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY id) AS n FROM user_groups) WHERE n > 1);
CREATE UNIQUE INDEX user_groups_name_key ON user_groups(name_key) WHERE kept_twin = 0;

ALTER TABLE clients ADD COLUMN name_key TEXT;
ALTER TABLE clients ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE clients SET name_key = folded_name(name);
UPDATE clients SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY id) AS n FROM clients) WHERE n > 1);
CREATE UNIQUE INDEX clients_name_key ON clients(name_key) WHERE kept_twin = 0;

ALTER TABLE instances ADD COLUMN name_key TEXT;
ALTER TABLE instances ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE instances SET name_key = folded_name(name);
UPDATE instances SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY client_id, type_id, name_key ORDER BY id) AS n FROM instances) WHERE n > 1);
CREATE UNIQUE INDEX instances_name_key ON instances(client_id, type_id, name_key) WHERE kept_twin = 0;

ALTER TABLE backup_sets ADD COLUMN name_key TEXT;
ALTER TABLE backup_sets ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE backup_sets SET name_key = folded_name(name);
UPDATE backup_sets SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY instance_id, name_key ORDER BY id) AS n FROM backup_sets) WHERE n > 1);
CREATE UNIQUE INDEX backup_sets_name_key ON backup_sets(instance_id, name_key) WHERE kept_twin = 0;

ALTER TABLE subclients ADD COLUMN name_key TEXT;
ALTER TABLE subclients ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE subclients SET name_key = folded_name(name);
UPDATE subclients SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY backup_set_id, name_key ORDER BY id) AS n FROM subclients) WHERE n > 1);
CREATE UNIQUE INDEX subclients_name_key ON subclients(backup_set_id, name_key) WHERE kept_twin = 0;

ALTER TABLE storage_policies ADD COLUMN name_key TEXT;
ALTER TABLE storage_policies ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE storage_policies SET name_key = folded_name(name);
UPDATE storage_policies SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY id) AS n FROM storage_policies) WHERE n > 1);
CREATE UNIQUE INDEX storage_policies_name_key ON storage_policies(name_key) WHERE kept_twin = 0;

ALTER TABLE storage_policy_copies ADD COLUMN name_key TEXT;
ALTER TABLE storage_policy_copies ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE storage_policy_copies SET name_key = folded_name(name);
UPDATE storage_policy_copies SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY policy_id, name_key ORDER BY id) AS n FROM storage_policy_copies) WHERE n > 1);
CREATE UNIQUE INDEX storage_policy_copies_name_key ON storage_policy_copies(policy_id, name_key) WHERE kept_twin = 0;

ALTER TABLE libraries ADD COLUMN name_key TEXT;
ALTER TABLE libraries ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE libraries SET name_key = folded_name(name);
UPDATE libraries SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY id) AS n FROM libraries) WHERE n > 1);
CREATE UNIQUE INDEX libraries_name_key ON libraries(name_key) WHERE kept_twin = 0;

ALTER TABLE scratch_pools ADD COLUMN name_key TEXT;
ALTER TABLE scratch_pools ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE scratch_pools SET name_key = folded_name(name);
UPDATE scratch_pools SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY library_id, name_key ORDER BY id) AS n FROM scratch_pools) WHERE n > 1);
CREATE UNIQUE INDEX scratch_pools_name_key ON scratch_pools(library_id, name_key) WHERE kept_twin = 0;

ALTER TABLE locations ADD COLUMN name_key TEXT;
ALTER TABLE locations ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE locations SET name_key = folded_name(name);
UPDATE locations SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY id) AS n FROM locations) WHERE n > 1);
CREATE UNIQUE INDEX locations_name_key ON locations(name_key) WHERE kept_twin = 0;

ALTER TABLE containers ADD COLUMN name_key TEXT;
ALTER TABLE containers ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE containers SET name_key = folded_name(name);
UPDATE containers SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY id) AS n FROM containers) WHERE n > 1);
CREATE UNIQUE INDEX containers_name_key ON containers(name_key) WHERE kept_twin = 0;

ALTER TABLE iron_mountain_ids ADD COLUMN name_key TEXT;
ALTER TABLE iron_mountain_ids ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE iron_mountain_ids SET name_key = folded_name(name);
UPDATE iron_mountain_ids SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY id) AS n FROM iron_mountain_ids) WHERE n > 1);
CREATE UNIQUE INDEX iron_mountain_ids_name_key ON iron_mountain_ids(name_key) WHERE kept_twin = 0;

ALTER TABLE tapetrail_policies ADD COLUMN name_key TEXT;
ALTER TABLE tapetrail_policies ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE tapetrail_policies SET name_key = folded_name(name);
UPDATE tapetrail_policies SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY id) AS n FROM tapetrail_policies) WHERE n > 1);
CREATE UNIQUE INDEX tapetrail_policies_name_key ON tapetrail_policies(name_key) WHERE kept_twin = 0;
)SQL"},
    // 27: where a job's data lives is one model (JobData.h). A restore
    // records the jobs whose data it reads. Taking a job off a copy, and a
    // deleted copy's media going back to their pools, are the model's work,
    // no longer the triggers' (which made a medium marked bad spare again).
    // A barcode names one medium, without regard to case and to the blanks
    // around it: a store that already holds media sharing a barcode keeps
    // them, every one but the first marked a kept twin, which the index
    // leaves out, so that no further medium can be given the barcode.
    {"where a job's data lives",
     R"SQL(
CREATE TABLE restore_sources(
    restore_job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,
    job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,
    PRIMARY KEY(restore_job_id, job_id));
CREATE INDEX restore_sources_by_job ON restore_sources(job_id);
DROP TRIGGER pruned_jobs_leave_the_copy_media;
DROP TRIGGER media_of_a_deleted_copy_are_spare;
ALTER TABLE media ADD COLUMN kept_barcode_twin INTEGER NOT NULL DEFAULT 0;
UPDATE media SET kept_barcode_twin = 1 WHERE EXISTS
    (SELECT 1 FROM media earlier WHERE trim(earlier.barcode) = trim(media.barcode) COLLATE NOCASE
     AND earlier.id < media.id);
CREATE UNIQUE INDEX one_medium_per_barcode ON media(trim(barcode) COLLATE NOCASE) WHERE kept_barcode_twin = 0;
)SQL"},
    // 28: every job that reads a copy's data (a restore, an aux copy) records
    // the jobs it reads, in one record that the waits and the removals read.
    // A restore's sources stay what they were; an aux copy active now reads
    // what its source copy (the policy's primary copy) holds where it can be
    // read and one of its target copies lacks, as one that starts now does.
    {"what a job reads",
     R"SQL(
CREATE TABLE jobs_read(
    reader_job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,
    job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,
    PRIMARY KEY(reader_job_id, job_id));
CREATE INDEX jobs_read_by_job ON jobs_read(job_id);
INSERT INTO jobs_read(reader_job_id, job_id) SELECT restore_job_id, job_id FROM restore_sources;
DROP TABLE restore_sources;
INSERT OR IGNORE INTO jobs_read(reader_job_id, job_id)
SELECT a.job_id, held.job_id FROM aux_copy_jobs a JOIN jobs reader ON reader.id = a.job_id
JOIN job_copies held ON held.copy_id = (SELECT source.id FROM storage_policy_copies source
    WHERE source.policy_id = a.policy_id AND source.is_primary <> 0 ORDER BY source.id LIMIT 1)
WHERE lower(reader.state) NOT IN ('completed', 'failed', 'killed')
AND (held.library_id IS NOT NULL OR EXISTS (SELECT 1 FROM media_jobs placed JOIN media m ON m.id = placed.media_id
    WHERE placed.job_id = held.job_id AND m.copy_id = held.copy_id))
AND EXISTS (SELECT 1 FROM storage_policy_copies target WHERE target.policy_id = a.policy_id
    AND (CASE WHEN a.copy_id IS NOT NULL THEN target.id = a.copy_id ELSE target.is_primary = 0 END)
    AND NOT EXISTS (SELECT 1 FROM job_copies t WHERE t.job_id = held.job_id AND t.copy_id = target.id));
)SQL"},
    // 29: a barcode is the one medium's whatever blanks surround it: every
    // character of Unicode's white space (a tab, a no-break space ...), not
    // the blank alone, as the barcode rule of ysdk/Names.h trims them, with
    // SQLite's own functions, so that any SQLite shell checks the index. Media
    // of one barcode under this rule that a store holds keep the first of
    // them unmarked; each other is marked a kept twin.
    {"barcodes alike in every blank",
     R"SQL(
DROP INDEX one_medium_per_barcode;
UPDATE media SET kept_barcode_twin = 1 WHERE kept_barcode_twin = 0 AND EXISTS
    (SELECT 1 FROM media earlier WHERE earlier.kept_barcode_twin = 0 AND earlier.id < media.id
     AND trim(earlier.barcode, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       = trim(media.barcode, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288)) COLLATE NOCASE);
CREATE UNIQUE INDEX one_medium_per_barcode ON media(trim(barcode, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288)) COLLATE NOCASE) WHERE kept_barcode_twin = 0;
)SQL"},
    // 30: a tape in an import/export port that an import refused as a twin
    // of a medium stays refused until it is taken out of the port, so that a
    // later import never takes it for its medium coming back.
    {"port tapes refused as twins",
     R"SQL(
ALTER TABLE port_media ADD COLUMN refused_twin INTEGER NOT NULL DEFAULT 0;
)SQL"},
    // 31: names compare by their keys (ysdk/Names.h), which the unique
    // indexes on name_key serve; the indexes of the names in ASCII case from
    // before serve no look-up any more and only slow every write.
    {"old case-insensitive name indexes dropped",
     R"SQL(
DROP INDEX clients_by_name;
DROP INDEX client_groups_by_name;
DROP INDEX storage_policies_by_name;
)SQL"},
    // 32: every job in flight has what the newer rules need, as if it started
    // now (upgrades::jobsInFlight): a database restore records the jobs it
    // reads, and fails when it has none to read; a restore of files started
    // before restores recorded what they read fails, saying so; a DR backup
    // started without a DR storage policy takes the one the setting names,
    // or fails saying how to set one.
    {"jobs in flight by the newer rules", "", upgrades::jobsInFlight},
    // 33: the rows older builds left that the invariants refuse
    // (upgrades::leftRows): a medium in a copy, or active, that holds no
    // job's data goes back to its scratch pool, and a retention on a copy
    // that does not hold its job comes off.
    {"rows older builds left repaired", "", upgrades::leftRows},
    // 34: a backup records its subclient's content as the job starts, and
    // indexes that when it completes: content added or taken off while it
    // runs is no part of it. A backup in flight now, which began before the
    // record was kept, records its subclient's content as it stands now.
    {"what a backup protects",
     R"SQL(
CREATE TABLE job_content(
    job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    path TEXT NOT NULL,
    PRIMARY KEY(job_id, position));
INSERT INTO job_content(job_id, position, path)
SELECT j.id, c.position, c.path FROM jobs j JOIN subclient_content c ON c.subclient_id = j.subclient_id
WHERE j.category = 2 AND lower(j.state) NOT IN ('completed', 'failed', 'killed');
)SQL"},
    // 35: a restore keeps the id of the client it restores to beside its
    // name, as it keeps its source client's, so that the client it writes to
    // is held while it runs. A restore a store holds already takes the id of
    // the client its destination's name names (the one spelled so first,
    // then the first that is no kept twin), or without a destination's name
    // its source client's, as it restores there; a name no client has leaves
    // it none. A deleted client leaves the finished restores to it without one.
    {"a restore's destination client",
     R"SQL(
ALTER TABLE jobs ADD COLUMN destination_client_id INTEGER REFERENCES clients(id) ON DELETE SET NULL;
UPDATE jobs SET destination_client_id = (SELECT min(c.id) FROM clients c WHERE c.name = jobs.destination_client_name)
WHERE destination_client_name <> '';
UPDATE jobs SET destination_client_id = (SELECT c.id FROM clients c
    WHERE c.name_key = folded_name(jobs.destination_client_name) ORDER BY c.kept_twin, c.id LIMIT 1)
WHERE destination_client_id IS NULL AND destination_client_name <> '';
UPDATE jobs SET destination_client_id = client_id WHERE destination_client_name = '' AND lower(operation) = 'restore';
CREATE INDEX jobs_by_destination_client ON jobs(destination_client_id);
)SQL"},
    // 36: older builds left a restore's instance or backup set name blank
    // beside its id; a job names what its ids name, so each blank name is
    // the name of the row its id names. A DR storage policy setting naming no
    // policy (which DR backups in flight have failed on in step 32) goes: no
    // DR backup could write anywhere by it.
    {"blank job names filled, a DR setting naming nothing dropped",
     R"SQL(
UPDATE jobs SET client_name = (SELECT name FROM clients WHERE id = jobs.client_id)
WHERE client_name = '' AND client_id IN (SELECT id FROM clients);
UPDATE jobs SET instance_name = (SELECT name FROM instances WHERE id = jobs.instance_id)
WHERE instance_name = '' AND instance_id IN (SELECT id FROM instances);
UPDATE jobs SET backup_set_name = (SELECT name FROM backup_sets WHERE id = jobs.backup_set_id)
WHERE backup_set_name = '' AND backup_set_id IN (SELECT id FROM backup_sets);
UPDATE jobs SET subclient_name = (SELECT name FROM subclients WHERE id = jobs.subclient_id)
WHERE subclient_name = '' AND subclient_id IN (SELECT id FROM subclients);
DELETE FROM settings WHERE key = 'dr_storage_policy'
AND NOT EXISTS (SELECT 1 FROM storage_policies p WHERE p.name_key = folded_name(settings.value));
)SQL"},
    // 37: a Tapetrail policy names its destination by its type and id alone:
    // the definition answers the name of the row they name, so that a place
    // renamed, or another given its old name, leaves no stale name behind.
    {"a Tapetrail destination named by its row",
     R"SQL(
ALTER TABLE tapetrail_policies DROP COLUMN destination_name;
)SQL"},
    // 38: the names other rows name these kinds by are unique too, by the
    // names' one key (ysdk/Names.h) for media agents, client groups and
    // replication policies, and, as replication sets compare names exactly
    // on purpose, by the exact name within a client's agent for them. A
    // store that already holds twins keeps them: every twin but the first row
    // of its name is marked kept_twin, which the index leaves out.
    {"media agents, client groups, replication policies and sets by one name",
     R"SQL(
ALTER TABLE media_agents ADD COLUMN name_key TEXT;
ALTER TABLE media_agents ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE media_agents SET name_key = folded_name(name);
UPDATE media_agents SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY id) AS n FROM media_agents) WHERE n > 1);
CREATE UNIQUE INDEX media_agents_name_key ON media_agents(name_key) WHERE kept_twin = 0;

ALTER TABLE client_groups ADD COLUMN name_key TEXT;
ALTER TABLE client_groups ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE client_groups SET name_key = folded_name(name);
UPDATE client_groups SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY id) AS n FROM client_groups) WHERE n > 1);
CREATE UNIQUE INDEX client_groups_name_key ON client_groups(name_key) WHERE kept_twin = 0;

ALTER TABLE replication_policies ADD COLUMN name_key TEXT;
ALTER TABLE replication_policies ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE replication_policies SET name_key = folded_name(name);
UPDATE replication_policies SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY name_key ORDER BY id) AS n FROM replication_policies) WHERE n > 1);
CREATE UNIQUE INDEX replication_policies_name_key ON replication_policies(name_key) WHERE kept_twin = 0;

ALTER TABLE replication_sets ADD COLUMN kept_twin INTEGER NOT NULL DEFAULT 0;
UPDATE replication_sets SET kept_twin = 1 WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER
    (PARTITION BY client_id, app_type, name ORDER BY id) AS n FROM replication_sets) WHERE n > 1);
CREATE UNIQUE INDEX replication_sets_name ON replication_sets(client_id, app_type, name) WHERE kept_twin = 0;
)SQL"},
    // 39: a job keeps the id of the media agent it names beside its name, as
    // a restore keeps its destination client's, so that the key holds the
    // row: a job a store holds already takes the media agent its name names
    // (the one spelled so, else the last of that name in any case or
    // spelling), and a deleted media agent leaves the jobs that named it
    // none, their name kept as it was.
    {"a job's media agent by id",
     R"SQL(
ALTER TABLE jobs ADD COLUMN media_agent_id INTEGER REFERENCES media_agents(id) ON DELETE SET NULL;
UPDATE jobs SET media_agent_id = COALESCE(
    (SELECT max(m.id) FROM media_agents m WHERE m.name = jobs.media_agent_name),
    (SELECT max(m.id) FROM media_agents m WHERE m.name_key = folded_name(jobs.media_agent_name)))
WHERE media_agent_name <> '';
CREATE INDEX jobs_by_media_agent ON jobs(media_agent_id);
)SQL"},
    // 40: a task keeps its client by id, and a mounted snapshot volume names
    // a configured client as the client spells its name; older builds kept
    // the name a request typed (upgrades::clientsKeptByName).
    {"clients of tasks and mounts by their rows", "", upgrades::clientsKeptByName},
};

}  // namespace

std::span<const Migration> migrations() { return kMigrations; }

}  // namespace ysdk
