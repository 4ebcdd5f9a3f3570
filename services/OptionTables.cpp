#include "services/AgentFamilies.h"
#include "services/OptionTables.h"

#include <cstddef>

// Rows: value, name. The row with the empty name ends the table and holds the
// answer for a name the table lacks.

// "YB_SQL_BKP_FILE_GROUPS" stands twice; the first row answers.
const YCLOptionMapping YCL_backupOptionMappings[] = {
    {0x1,        "YB_FULL"},
    {0x2,        "YB_INCREMENTAL"},
    {0x4,        "YB_DIFFERENTIAL"},
    {0x40,       "YB_SYNTHETIC_FULL"},
    {0x80,       "YB_INCR_AFTER_SYNTH"},
    {0x20,       "YB_STARTNEWMEDIA"},
    {0x4000,     "YB_NEWMEDIA_ONSUCCESS"},
    {0x40000000, "YB_START_SUSPENDED"},
    {0x800000,   "YB_INCR_BEFORE_SYNTH"},
    {0x10,       "YB_CREATEINDEX"},
    {0x4000000,  "YB_FULL_CONT_INDEXING"},
    {0x800,      "YB_BACKUP_RSS_DATABASE"},
    {0x1000,     "YB_SYSTEMFILE_PROTECT"},
    {0x200000,   "YB_STOP_DHCP"},
    {0x400000,   "YB_STOP_WINS"},
    {0x400,      "YB_FOLLOW_MOUNTPATHS"},
    {0x200,      "YB_TRUNC_LOG"},
    {0x10000000, "YB_SQL_BKP_FILE_GROUPS"},
    {0x2000,     "YB_TRANLOG"},
    {0x1000000,  "YB_PRE_SELECT"},
    {0x100,      "YB_ALLSUBCLIENTS"},
    {0x20000000, "YB_SKIP_METAFILE_CREATION"},
    {0x80000,    "YB_CREATE_REPLICA"},
    {0x100000,   "YB_UPDATE_REPLICA"},
    {0x8,        "YB_ANYLEVEL"},
    {0x8000,     "YB_ASR"},
    {0x10000,    "YB_TEMPLATE"},
    {0x20000,    "YB_EXCEPT_DEFAULT_SUBCLIENT"},
    {0x40000,    "YB_SNAPSHOT"},
    {0x8000000,  "YB_START_MEDIA_MOVEMENT"},
    {0x10000000, "YB_SQL_BKP_FILE_GROUPS"},
    {0,          ""},
};

// Snapshot backup options.
const YCLOptionMapping YCL_yrBackupOptionMappings[] = {
    {0x1, "YB_CLEAR_RO_FLAG"},
    {0x2, "YB_IMPORT_SNAPSHOT_FLAG"},
    {0x4, "YB_ACTIVATE_SNASPHOT_FLAG"},
    {0x8, "YB_VSS_SNAP_WRITEABLE_FLAG"},
    {0,   ""},
};

// NAS backup options.
const YCLOptionMapping YCL_nasBackupOptionMappings[] = {
    {0x4,   "YB_NAS_BACKUPQUOTAS"},
    {0x8,   "YB_NAS_BACKUPEXCLUSIVE"},
    {0x30,  "YB_NAS_BACKUPFROMSNAPSHOT"},
    {0x10,  "YB_NAS_BACKUPSNAP_YES"},
    {0x20,  "YB_NAS_BACKUPSNAP_SNAP"},
    {0x30,  "YB_NAS_BACKUPSNAP_SYNC"},
    {0x40,  "YB_NAS_VOLUMEBASEDBACKUP"},
    {0x80,  "YB_NAS_BACKUPOFFLINEDATA"},
    {0x100, "YB_NAS_BLOCKBACKUP"},
    {0,     ""},
};

// Oracle table restore.
const YCLOptionMapping YCL_OraTableRestoreOptionsMappings[] = {
    {4,  "YR_ORA_IS_TABLE_RESTORE"},
    {1,  "YR_ORA_AUXILIARY_INSTANCE"},
    {2,  "YR_ORA_DROP_TABLE"},
    {-1, ""},
};

// Media states.
const YCLOptionMapping YCL_MediaStatusMappings[] = {
    {0x2,   "Y_FULL"},
    {0x1,   "Y_ACTIVE"},
    {0x80,  "Y_READONLY"},
    {0x100, "Y_BAD"},
    {0,     ""},
};

// Advanced backup options: positions in the option string.
const YCLOptionMapping YCL_advBackupOptionMappings[] = {
    {0,  "YB_WAIT_INLINE_COPY_RES"},
    {1,  "YB_RESERVE_RES_BEFORE_SCAN"},
    {2,  "YB_WORKFLOW_TASK"},
    {3,  "YB_JOB_QUALIFIES_EXTENDED_RULE"},
    {4,  "YB_SKIP_FULL_AFTER_LOG_BACKUP"},
    {5,  "YB_PRESERVE_MEDIA_NOT_COPIED"},
    {6,  "YB_FILTER_BY_RETENTION"},
    {7,  "YB_FBR_TYPE_EXTENDED"},
    {8,  "YB_ON_DEMAND_SOURCE_INPUT_FILE"},
    {9,  "YB_DONT_HOLD_RESV_DURING_METADATA_PHASE"},
    {10, "YB_HOTFIX_INFO"},
    {11, "YB_CLIENT_LEVEL_BACKUP"},
    {12, "YB_LOG_BKP_AFTER_BACKUP"},
    {13, "YB_DO_NOT_USE_MEDIA_STARTED_OTHER_JOB"},
    {14, "YB_DATA_CLASS_SET_MIGRATION"},
    {15, "YB_CONSISTENCY_POINT_CREATION"},
    {16, "YB_MOVING_CONSISTENCY_TO_TAPE"},
    {17, "YB_RECOVERY_POINT_CREATION"},
    {18, "YB_KILL_JOB_EXCEED_RUN_TIME"},
    {19, "YB_BACKUP_RECOVERY_POINT"},
    {21, "YB_NO_PARTIAL_STREAM"},
    {22, "YB_NO_MULTIPLEX_STREAM"},
    {23, "YB_BACKUP_ALL_VERSION"},
    {24, "YB_SMS_FAST_SCAN_BKP"},
    {25, "YB_BKP_ALL_INSTANCE"},
    {26, "YB_ORACLE_LOG_BKP"},
    {27, "YB_SQL_PARTIAL_BKP"},
    {28, "YB_BACKUP_ARCH_LOG"},
    {29, "YB_ARCH_DEL"},
    {30, "YB_IGNORE_MULTIPLE_ARCH_LOG_DEST"},
    {31, "YB_VERIFY_SYN_FULL_ENABLE"},
    {32, "YB_INDEX_CHECKPOINT"},
    {33, "YB_SQL_TAIL_LOG_BKP"},
    {36, "YB_DO_NOT_USE_ORA_CONNECT_STRING"},
    {41, "YB_SNAP_BACKUP_TO_TAPE"},
    {-1, ""},
};

// Auxiliary-copy options: positions in the option string.
const YCLOptionMapping YCL_auxCopyOptionMappings[] = {
    {0,  "YB_WAIT_INLINE_COPY_RES"},
    {-1, ""},
};

// Archive-log selection.
const YCLOptionMapping YCL_archLogByMappings[] = {
    {0,  "YB_ARCH_LOG_NO_TYPE"},
    {1,  "YB_ARCH_LOG_OLDER_THAN"},
    {2,  "YB_ARCH_LOG_NOT_OLDER_THAN"},
    {3,  "YB_ARCH_LOG_BY_TIME"},
    {4,  "YB_ARCH_LOG_BY_LSN"},
    {5,  "YB_ARCH_LOG_BY_SCN"},
    {6,  "YB_ARCH_LOG_LIKE"},
    {7,  "YB_ARCH_LOG_ALL"},
    {-1, ""},
};

// Oracle table restore: where to import.
const YCLOptionMapping YCL_OraTableRestoreImportOptionsMappings[] = {
    {0,  "YR_ORA_DO_NOT_IMPORT"},
    {1,  "YR_ORA_IMPORT_TO_SOURCE"},
    {2,  "YR_ORA_IMPORT_TO_ANOTHER"},
    {-1, ""},
};

// Restore options. Some bits mean different things to different agent families.
const YCLOptionMapping64 YCL_restoreOptionMappings[] = {
    {0x40,               "YR_UNCONDITIONAL"},
    {0x80,               "YR_PRESERVE_LEVEL"},
    {0x100,              "YR_STRIP_LEVEL"},
    {0x1000,             "YR_RESTORE_ACLS"},
    {0x2,                "YR_WILDCARD"},
    {0x400000000000,     "YR_RESTORE_ACLS_ONLY"},
    {0x8000000,          "YR_RECREATE_MOUNT_POINTS"},
    {0x200,              "YR_INPLACEMENT"},
    {0x100000000,        "YR_RESTORE_DATA"},
    {0x200000000,        "YR_RESTORE_SPACE_RESTRICTIONS"},
    {0x400000000,        "YR_IGNORE_NAMESPACE_REQS"},
    {0x800000000,        "YR_SKIP_IF_EXISTS"},
    {0x2000000000000000, "YR_DISMOUNT_STORE"},
    {0x40000,            "YR_RECOVER_POINT_IN_TIME"},
    {0x200000,           "YR_OVERWRITE_DATABASE_LINKS"},
    {0x400000,           "YR_OVERWRITE_DESIGN_DOCUMENTS"},
    {0x800000,           "YR_OVERWRITE_DATA_DOCUMENTS"},
    {0x8000000,          "YR_OVERWRITE_DATABASE_LINKS_ONLY"},
    {0x10000000000,      "YR_CREATE_DOC"},
    {0x20000000000,      "YR_CREATE_AND_CHECKIN"},
    {0x40000000000,      "YR_CREATE_AND_PUBLISH"},
    {0x2000000000,       "YR_INDEX_FREE_RESTORE"},
    {0x1000000,          "YR_SYSTEM_STATE"},
    {0x10,               "YR_NOIMAGE"},
    {0x4000000,          "YR_FILE_SYSTEM"},
    {0x200000,           "YR_PRIMARY"},
    {0x400000,           "YR_AUTHORITATIVE"},
    {0x800000,           "YR_NON_AUTHORITATIVE"},
    {0x8000,             "YR_NOLOSS_RST"},
    {0x4000000000000,    "YR_VOLUME_IMAGE_LEVEL"},
    {0x800,              "YR_DAR"},
    {0x8,                "YR_ALLVERSION"},
    {0x1,                "YR_BROWSE"},
    {0x4,                "YR_NORECURSE"},
    {0x1000000000000,    "YR_MULTI_INDEX"},
    {0,                  ""},
};

// NAS restore options.
const YCLOptionMapping64 YCL_NASrestoreOptionMappings[] = {
    {0x1,  "YR_NAS_OVERWRITE"},
    {0x2,  "YR_NAS_SUPERCEDEQUOTAS"},
    {0x4,  "YR_NAS_USRGRPQUOTAS"},
    {0x8,  "YR_NAS_IGNOREQTREE"},
    {0x10, "YR_NAS_RESTORE8_3"},
    {0x40, "YR_NAS_RESTOREEXCLUSIVE"},
    {0x80, "YR_NAS_RESTORERECURSIVE"},
    {0,    ""},
};

// SQL Server restore options.
const YCLOptionMapping64 YCL_SQLrestoreOptionMappings[] = {
    {0x1,    "YR_SQL_DBO_ONLY"},
    {0x2,    "YR_SQL_OVERWRITE"},
    {0x4,    "YR_SQL_STARTSERVER"},
    {0x8,    "YR_SQL_POINT_OF_TIME_RST"},
    {0x10,   "YR_SQL_STEP_RST"},
    {0x20,   "YR_SQL_DB_STATE_RECOVER"},
    {0x40,   "YR_SQL_DB_STATE_NORECOVER"},
    {0x80,   "YR_SQL_DB_STATE_STANDBY"},
    {0x100,  "YR_SQL_RECOVERYONLY"},
    {0x200,  "YR_SQL_HOTSERVERRESTORE"},
    {0x400,  "YR_SQL_DISCREET_TIME"},
    {0x800,  "YR_SQL_STOPSTART_SSA"},
    {0x1000, "YR_SQL_KEEPREPLICATION"},
    {0x2000, "YR_SQL_STOPATMARK_RST"},
    {0x4000, "YR_SQL_STOPBEFOREMARK_RST"},
    {0,      ""},
};

// Oracle restore options.
const YCLOptionMapping64 YCL_OraclerestoreOptionMappings[] = {
    {0x1,         "YR_ORA_RESTORE_RELOCATION"},
    {0x2,         "YR_ORA_RESTORE_MODE"},
    {0x4,         "YR_ORA_RESTORE_CONTROL_FILE"},
    {0x8,         "YR_ORA_SPECIFY_CONTROL_FILE"},
    {0x10,        "YR_ORA_RESTORE_VALIDATE"},
    {0x20,        "YR_ORA_CONTROLFILE_AUTOBACKUP"},
    {0x40,        "YR_ORA_CONTROLFILE_REPLICATE"},
    {0x80,        "YR_ORA_SP_FILE"},
    {0x100,       "YR_ORA_SP_FILE_AUTOBACKUP"},
    {0x200,       "YR_ORA_SP_FILE_TIME"},
    {0x400,       "YR_ORA_SPECIFY_SP_FILE"},
    {0x800,       "YR_ORA_RESTORE_LOGS"},
    {0x1000,      "YR_ORA_START_LSN"},
    {0x2000,      "YR_ORA_END_LSN"},
    {0x4000,      "YR_ORA_RESTORE"},
    {0x8000,      "YR_ORA_RECOVER"},
    {0x10000,     "YR_ORA_START_LOG_TIME"},
    {0x20000,     "YR_ORA_NO_CATALOG"},
    {0x40000,     "YR_ORA_SPECIFY_CONTROL_FILE_TIME"},
    {0x80000,     "YR_ORA_START_LOG"},
    {0x100000,    "YR_ORA_END_LOG"},
    {0x200000,    "YR_ORA_CHECK_READONLY"},
    {0x400000,    "YR_ORA_RESET_DATABASE"},
    {0x800000,    "YR_ORA_DONOT_RECOVER_REDO_LOGS"},
    {0x1000000,   "YR_ORA_OPEN_DATABASE"},
    {0x2000000,   "YR_ORA_DUPLICATE"},
    {0x4000000,   "YR_ORA_DUPLICATE_NOFILENAMECHECK"},
    {0x8000000,   "YR_ORA_DUPLICATE_STANDBY"},
    {0x10000000,  "YR_ORA_DUPLICATE_STANDBY_DO_RECOVER"},
    {0x20000000,  "YR_ORA_DUPLICATE_TO"},
    {0x40000000,  "YR_ORA_DUPLICATE_SKIP_READONLY"},
    {0x80000000,  "YR_ORA_DUPLICATE_OPEN_RESTRICTED"},
    {0x100000000, "YR_ORA_DUPLICATE_SKIP_TABLESPACE"},
    {0x200000000, "YR_ORA_DUPLICATE_LOGFILE"},
    {0x400000000, "YR_ORA_RESTORE_MAXOPENFILES"},
    {0,           ""},
};

// Informix restore options.
const YCLOptionMapping64 YCL_InformixrestoreOptionMappings[] = {
    {0x1,  "YR_INFORMIX_WHOLE_SYS_DATA"},
    {0x2,  "YR_INFORMIX_ENTIRE_DB"},
    {0x4,  "YR_INFORMIX_PHYSICAL"},
    {0x8,  "YR_INFORMIX_LOGICAL"},
    {0x10, "YR_INFORMIX_ONCONFIG"},
    {0x20, "YR_INFORMIX_ONBAR_BOOT"},
    {0x40, "YR_INFORMIX_COPYID_SPECIFIED"},
    {0x80, "YR_INFORMIX_MEDIA_PREDICTION"},
    {0,    ""},
};

// DB2 restore options.
const YCLOptionMapping64 YCL_DB2restoreOptionMappings[] = {
    {0x1,    "YR_DB2_REDIRECT"},
    {0x2,    "YR_DB2_ROLL_FORWARD_PENDING"},
    {0x4,    "YR_DB2_REST_ARCHIVE_LOGS"},
    {0x8,    "YR_DB2_ROLL_FORWARD"},
    {0x10,   "YR_DB2_REST_INCREMENTAL"},
    {0x20,   "YR_DB2_ARCHIVE_LOG_LSN"},
    {0x40,   "YR_DB2_ARCHIVE_LOG_TIME"},
    {0x80,   "YR_DB2_START_LSN"},
    {0x100,  "YR_DB2_END_LSN"},
    {0x200,  "YR_DB2_START_LOG"},
    {0x400,  "YR_DB2_END_LOG"},
    {0x800,  "YR_DB2_RF_TO_END"},
    {0x1000, "YR_DB2_ARCHIVE_LOG_DIR"},
    {0x2000, "YR_DB2_RESTORE_DATA"},
    {0,      ""},
};

// Advanced restore options: positions in the option string.
const YCLOptionMapping64 YCL_advRestoreOptionMappings[] = {
    {0,  "YR_SYBASE_CREATE_DEVICES"},
    {1,  "YR_SYBASE_STEP_BY_STEP"},
    {2,  "YR_SR_RESTORE"},
    {3,  "YR_AUTO_DISM_STORE"},
    {4,  "YR_USE_RECOVERY_STORAGE_GROUP"},
    {5,  "YR_RESTORE_ONLY_STUB_EXISTS"},
    {6,  "YR_SEARCH_AND_RETRIEVE"},
    {7,  "YR_CHECK_IN_RESTORE_DOC"},
    {8,  "YR_SQL_DBO_ONLY"},
    {9,  "YR_SQL_OVERWRITE"},
    {10, "YR_SQL_STARTSERVER"},
    {11, "YR_SQL_POINT_OF_TIME_RST"},
    {12, "YR_SQL_STEP_RST"},
    {13, "YR_SQL_DB_STATE_RECOVER"},
    {14, "YR_SQL_DB_STATE_NORECOVER"},
    {15, "YR_SQL_DB_STATE_STANDBY"},
    {16, "YR_SQL_RECOVERYONLY"},
    {17, "YR_SQL_HOTSERVERRESTORE"},
    {18, "YR_SQL_DISCREET_TIME"},
    {19, "YR_SQL_STOPSTART_SSA"},
    {20, "YR_SQL_KEEPREPLICATION"},
    {21, "YR_SQL_STOPATMARK_RST"},
    {22, "YR_SQL_STOPBEFOREMARK_RST"},
    {23, "YR_RLT_TIME"},
    {24, "YR_KILL_JOB_EXCEED_RUN_TIME"},
    {26, "YR_ORACLE_RMAN_JOB"},
    {27, "YR_SKIP_AND_CONTINUE"},
    {28, "YR_ORA_FAILOVER"},
    {29, "YR_AUTO_COPY_PRECEDENCE"},
    {30, "YR_DO_NOT_REPLAY_TRANS_LOGS"},
    {31, "YR_SEARCH_RETRIEVE_TO_FILE"},
    {32, "YR_RECOVER_ALL_VOLUME_GROUPS"},
    {33, "YR_PRESERVE_EXITING_VOLUME_GROUPS"},
    {34, "YR_AUTOMATIC_CLIENT_REBOOT"},
    {35, "YR_RESTORE_DATA_ON_OTHER_VOLUME_GROUPS"},
    {36, "YR_RESTORE_POINT_OF_TIME_DATA"},
    {37, "YR_NSKIP_RECOVERY"},
    {38, "YR_POWER_RESTORE"},
    {39, "YR_DO_NOT_OVERWRITE_FILE_ON_DISK"},
    {40, "YR_NEW_SYSTEM_STATE_FORMAT"},
    {41, "YR_WEB_SERVER_VIEW_RESTORE"},
    {49, "YR_RESTORE_ONLY_IF_TARGET_EXISTS"},
    {57, "YR_DO_NOT_USE_ORA_CONNECT_STRING"},
    {-1, ""},
};

namespace {

template <class Row, std::size_t N>
auto lookup(const Row (&table)[N], std::string_view name) {
    const Row* row = table;
    while (row->name[0] != '\0' && row->name != name) ++row;
    return row->value;
}

}  // namespace

int GetBackupOptionValue(std::string_view name) { return lookup(YCL_backupOptionMappings, name); }
int GetAdvBackupOptionValue(std::string_view name) { return lookup(YCL_advBackupOptionMappings, name); }
int GetYRBackupOptionValue(std::string_view name) { return lookup(YCL_yrBackupOptionMappings, name); }
int GetNASBackupOptionValue(std::string_view name) { return lookup(YCL_nasBackupOptionMappings, name); }
int GetAuxCopyOption(std::string_view name) { return lookup(YCL_auxCopyOptionMappings, name); }
int archivelogBy(std::string_view name) { return lookup(YCL_archLogByMappings, name); }
int GetTableRestoreOptionsValue(std::string_view name) {
    return lookup(YCL_OraTableRestoreOptionsMappings, name);
}
int GetTableRestoreImportOptionsValue(std::string_view name) {
    return lookup(YCL_OraTableRestoreImportOptionsMappings, name);
}
int GetMediaStatusValue(std::string_view name) { return lookup(YCL_MediaStatusMappings, name); }
int64_t GetRestoreOptionValue(std::string_view name) { return lookup(YCL_restoreOptionMappings, name); }
int64_t GetAdvRestoreOptionValue(std::string_view name) { return lookup(YCL_advRestoreOptionMappings, name); }
int64_t GetNASRestoreOptionValue(std::string_view name) { return lookup(YCL_NASrestoreOptionMappings, name); }
int64_t GetSQLRestoreOptionValue(std::string_view name) { return lookup(YCL_SQLrestoreOptionMappings, name); }

int64_t GetDBRestoreOptionValue(std::string_view name, int appType) {
    if (IsOracleType(appType)) return lookup(YCL_OraclerestoreOptionMappings, name);
    if (IsInformixType(appType)) return lookup(YCL_InformixrestoreOptionMappings, name);
    if (IsDb2Type(appType)) return lookup(YCL_DB2restoreOptionMappings, name);
    if (IsSqlServerType(appType)) return lookup(YCL_restoreOptionMappings, name);
    return 0;
}

std::string GetMediaStatusValues(const std::list<std::string>& names, int& mask) {
    for (const std::string& name : names) {
        int value = GetMediaStatusValue(name);
        if (value == 0) return name;
        mask |= value;
    }
    return {};
}
