#include "ysdk/Migrations.h"

namespace ysdk {

namespace {

// The steps, oldest first. A step is appended at the end and never edited
// once it has landed: stores made by earlier builds hold its tables already.
// After appending one, regenerate the schema snapshot (see Migrations.h).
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
};

}  // namespace

std::span<const Migration> migrations() { return kMigrations; }

}  // namespace ysdk
