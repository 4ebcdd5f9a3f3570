#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "services/OptionTables.h"

namespace option_tables_test {

struct Row {
    int64_t value;
    std::string name;
};

template <class Mapping, size_t N>
std::vector<Row> rowsOf(const Mapping (&table)[N]) {
    std::vector<Row> rows;
    for (const Mapping& row : table) rows.push_back({row.value, row.name});
    return rows;
}

struct TableCase {
    const char* label;
    std::vector<Row> rows;
    std::function<int64_t(std::string_view)> lookup;
    int64_t unknownValue;
};

const std::vector<TableCase>& tableCases() {
    static const std::vector<TableCase> cases = {
        {"backup", rowsOf(YCL_backupOptionMappings), GetBackupOptionValue, 0},
        {"advanced backup", rowsOf(YCL_advBackupOptionMappings), GetAdvBackupOptionValue, -1},
        {"snapshot backup", rowsOf(YCL_yrBackupOptionMappings), GetYRBackupOptionValue, 0},
        {"NAS backup", rowsOf(YCL_nasBackupOptionMappings), GetNASBackupOptionValue, 0},
        {"aux copy", rowsOf(YCL_auxCopyOptionMappings), GetAuxCopyOption, -1},
        {"archive log", rowsOf(YCL_archLogByMappings), archivelogBy, -1},
        {"table restore", rowsOf(YCL_OraTableRestoreOptionsMappings), GetTableRestoreOptionsValue, -1},
        {"table import", rowsOf(YCL_OraTableRestoreImportOptionsMappings), GetTableRestoreImportOptionsValue, -1},
        {"media status", rowsOf(YCL_MediaStatusMappings), GetMediaStatusValue, 0},
        {"restore", rowsOf(YCL_restoreOptionMappings), GetRestoreOptionValue, 0},
        {"advanced restore", rowsOf(YCL_advRestoreOptionMappings), GetAdvRestoreOptionValue, -1},
        {"NAS restore", rowsOf(YCL_NASrestoreOptionMappings), GetNASRestoreOptionValue, 0},
        {"SQL restore", rowsOf(YCL_SQLrestoreOptionMappings), GetSQLRestoreOptionValue, 0},
        {"Oracle restore", rowsOf(YCL_OraclerestoreOptionMappings),
         [](std::string_view name) { return GetDBRestoreOptionValue(name, 22); }, 0},
        {"Informix restore", rowsOf(YCL_InformixrestoreOptionMappings),
         [](std::string_view name) { return GetDBRestoreOptionValue(name, 3); }, 0},
        {"DB2 restore", rowsOf(YCL_DB2restoreOptionMappings),
         [](std::string_view name) { return GetDBRestoreOptionValue(name, 37); }, 0},
    };
    return cases;
}

TEST(OptionTablesTest, EveryTableEndsWithItsUnknownValueUnderAnEmptyName) {
    for (const TableCase& table : tableCases()) {
        SCOPED_TRACE(table.label);
        EXPECT_EQ(table.rows.back().name, "");
        EXPECT_EQ(table.rows.back().value, table.unknownValue);
        for (size_t i = 0; i + 1 < table.rows.size(); ++i) EXPECT_FALSE(table.rows[i].name.empty()) << i;
    }
}

// The rows of every table written out by hand, names and the values the
// management SDK expects for them, in table order; never read from the tables.
struct Listed {
    const char* label;  // as in tableCases()
    std::vector<Row> rows;
};

// The n-th name of a list gets 2 to the power n-1.
std::vector<Row> successiveBits(std::initializer_list<const char*> names) {
    std::vector<Row> rows;
    for (const char* name : names) rows.push_back({int64_t{1} << rows.size(), name});
    return rows;
}

const std::vector<Listed>& listedTables() {
    static const std::vector<Listed> tables = {
        {"backup",
         {{0x1, "YB_FULL"}, {0x2, "YB_INCREMENTAL"}, {0x4, "YB_DIFFERENTIAL"}, {0x40, "YB_SYNTHETIC_FULL"},
          {0x80, "YB_INCR_AFTER_SYNTH"}, {0x20, "YB_STARTNEWMEDIA"}, {0x4000, "YB_NEWMEDIA_ONSUCCESS"},
          {0x40000000, "YB_START_SUSPENDED"}, {0x800000, "YB_INCR_BEFORE_SYNTH"}, {0x10, "YB_CREATEINDEX"},
          {0x4000000, "YB_FULL_CONT_INDEXING"}, {0x800, "YB_BACKUP_RSS_DATABASE"}, {0x1000, "YB_SYSTEMFILE_PROTECT"},
          {0x200000, "YB_STOP_DHCP"}, {0x400000, "YB_STOP_WINS"}, {0x400, "YB_FOLLOW_MOUNTPATHS"},
          {0x200, "YB_TRUNC_LOG"}, {0x10000000, "YB_SQL_BKP_FILE_GROUPS"}, {0x2000, "YB_TRANLOG"},
          {0x1000000, "YB_PRE_SELECT"}, {0x100, "YB_ALLSUBCLIENTS"}, {0x20000000, "YB_SKIP_METAFILE_CREATION"},
          {0x80000, "YB_CREATE_REPLICA"}, {0x100000, "YB_UPDATE_REPLICA"}, {0x8, "YB_ANYLEVEL"}, {0x8000, "YB_ASR"},
          {0x10000, "YB_TEMPLATE"}, {0x20000, "YB_EXCEPT_DEFAULT_SUBCLIENT"}, {0x40000, "YB_SNAPSHOT"},
          {0x8000000, "YB_START_MEDIA_MOVEMENT"}, {0x10000000, "YB_SQL_BKP_FILE_GROUPS"}}},
        {"advanced backup",
         {{0, "YB_WAIT_INLINE_COPY_RES"}, {1, "YB_RESERVE_RES_BEFORE_SCAN"}, {2, "YB_WORKFLOW_TASK"},
          {3, "YB_JOB_QUALIFIES_EXTENDED_RULE"}, {4, "YB_SKIP_FULL_AFTER_LOG_BACKUP"},
          {5, "YB_PRESERVE_MEDIA_NOT_COPIED"}, {6, "YB_FILTER_BY_RETENTION"}, {7, "YB_FBR_TYPE_EXTENDED"},
          {8, "YB_ON_DEMAND_SOURCE_INPUT_FILE"}, {9, "YB_DONT_HOLD_RESV_DURING_METADATA_PHASE"},
          {10, "YB_HOTFIX_INFO"}, {11, "YB_CLIENT_LEVEL_BACKUP"}, {12, "YB_LOG_BKP_AFTER_BACKUP"},
          {13, "YB_DO_NOT_USE_MEDIA_STARTED_OTHER_JOB"}, {14, "YB_DATA_CLASS_SET_MIGRATION"},
          {15, "YB_CONSISTENCY_POINT_CREATION"}, {16, "YB_MOVING_CONSISTENCY_TO_TAPE"},
          {17, "YB_RECOVERY_POINT_CREATION"}, {18, "YB_KILL_JOB_EXCEED_RUN_TIME"}, {19, "YB_BACKUP_RECOVERY_POINT"},
          {21, "YB_NO_PARTIAL_STREAM"}, {22, "YB_NO_MULTIPLEX_STREAM"}, {23, "YB_BACKUP_ALL_VERSION"},
          {24, "YB_SMS_FAST_SCAN_BKP"}, {25, "YB_BKP_ALL_INSTANCE"}, {26, "YB_ORACLE_LOG_BKP"},
          {27, "YB_SQL_PARTIAL_BKP"}, {28, "YB_BACKUP_ARCH_LOG"}, {29, "YB_ARCH_DEL"},
          {30, "YB_IGNORE_MULTIPLE_ARCH_LOG_DEST"}, {31, "YB_VERIFY_SYN_FULL_ENABLE"}, {32, "YB_INDEX_CHECKPOINT"},
          {33, "YB_SQL_TAIL_LOG_BKP"}, {36, "YB_DO_NOT_USE_ORA_CONNECT_STRING"}, {41, "YB_SNAP_BACKUP_TO_TAPE"}}},
        {"snapshot backup",
         {{0x1, "YB_CLEAR_RO_FLAG"}, {0x2, "YB_IMPORT_SNAPSHOT_FLAG"}, {0x4, "YB_ACTIVATE_SNASPHOT_FLAG"},
          {0x8, "YB_VSS_SNAP_WRITEABLE_FLAG"}}},
        {"NAS backup",
         {{0x4, "YB_NAS_BACKUPQUOTAS"}, {0x8, "YB_NAS_BACKUPEXCLUSIVE"}, {0x30, "YB_NAS_BACKUPFROMSNAPSHOT"},
          {0x10, "YB_NAS_BACKUPSNAP_YES"}, {0x20, "YB_NAS_BACKUPSNAP_SNAP"}, {0x30, "YB_NAS_BACKUPSNAP_SYNC"},
          {0x40, "YB_NAS_VOLUMEBASEDBACKUP"}, {0x80, "YB_NAS_BACKUPOFFLINEDATA"}, {0x100, "YB_NAS_BLOCKBACKUP"}}},
        {"aux copy", {{0, "YB_WAIT_INLINE_COPY_RES"}}},
        {"archive log",
         {{0, "YB_ARCH_LOG_NO_TYPE"}, {1, "YB_ARCH_LOG_OLDER_THAN"}, {2, "YB_ARCH_LOG_NOT_OLDER_THAN"},
          {3, "YB_ARCH_LOG_BY_TIME"}, {4, "YB_ARCH_LOG_BY_LSN"}, {5, "YB_ARCH_LOG_BY_SCN"}, {6, "YB_ARCH_LOG_LIKE"},
          {7, "YB_ARCH_LOG_ALL"}}},
        {"table restore", {{4, "YR_ORA_IS_TABLE_RESTORE"}, {1, "YR_ORA_AUXILIARY_INSTANCE"}, {2, "YR_ORA_DROP_TABLE"}}},
        {"table import",
         {{0, "YR_ORA_DO_NOT_IMPORT"}, {1, "YR_ORA_IMPORT_TO_SOURCE"}, {2, "YR_ORA_IMPORT_TO_ANOTHER"}}},
        {"media status", {{0x2, "Y_FULL"}, {0x1, "Y_ACTIVE"}, {0x80, "Y_READONLY"}, {0x100, "Y_BAD"}}},
        {"restore",
         {{0x40, "YR_UNCONDITIONAL"}, {0x80, "YR_PRESERVE_LEVEL"}, {0x100, "YR_STRIP_LEVEL"},
          {0x1000, "YR_RESTORE_ACLS"}, {0x2, "YR_WILDCARD"}, {0x400000000000, "YR_RESTORE_ACLS_ONLY"},
          {0x8000000, "YR_RECREATE_MOUNT_POINTS"}, {0x200, "YR_INPLACEMENT"}, {0x100000000, "YR_RESTORE_DATA"},
          {0x200000000, "YR_RESTORE_SPACE_RESTRICTIONS"}, {0x400000000, "YR_IGNORE_NAMESPACE_REQS"},
          {0x800000000, "YR_SKIP_IF_EXISTS"}, {0x2000000000000000, "YR_DISMOUNT_STORE"},
          {0x40000, "YR_RECOVER_POINT_IN_TIME"}, {0x200000, "YR_OVERWRITE_DATABASE_LINKS"},
          {0x400000, "YR_OVERWRITE_DESIGN_DOCUMENTS"}, {0x800000, "YR_OVERWRITE_DATA_DOCUMENTS"},
          {0x8000000, "YR_OVERWRITE_DATABASE_LINKS_ONLY"}, {0x10000000000, "YR_CREATE_DOC"},
          {0x20000000000, "YR_CREATE_AND_CHECKIN"}, {0x40000000000, "YR_CREATE_AND_PUBLISH"},
          {0x2000000000, "YR_INDEX_FREE_RESTORE"}, {0x1000000, "YR_SYSTEM_STATE"}, {0x10, "YR_NOIMAGE"},
          {0x4000000, "YR_FILE_SYSTEM"}, {0x200000, "YR_PRIMARY"}, {0x400000, "YR_AUTHORITATIVE"},
          {0x800000, "YR_NON_AUTHORITATIVE"}, {0x8000, "YR_NOLOSS_RST"}, {0x4000000000000, "YR_VOLUME_IMAGE_LEVEL"},
          {0x800, "YR_DAR"}, {0x8, "YR_ALLVERSION"}, {0x1, "YR_BROWSE"}, {0x4, "YR_NORECURSE"},
          {0x1000000000000, "YR_MULTI_INDEX"}}},
        {"advanced restore",
         {{0, "YR_SYBASE_CREATE_DEVICES"}, {1, "YR_SYBASE_STEP_BY_STEP"}, {2, "YR_SR_RESTORE"},
          {3, "YR_AUTO_DISM_STORE"}, {4, "YR_USE_RECOVERY_STORAGE_GROUP"}, {5, "YR_RESTORE_ONLY_STUB_EXISTS"},
          {6, "YR_SEARCH_AND_RETRIEVE"}, {7, "YR_CHECK_IN_RESTORE_DOC"}, {8, "YR_SQL_DBO_ONLY"},
          {9, "YR_SQL_OVERWRITE"}, {10, "YR_SQL_STARTSERVER"}, {11, "YR_SQL_POINT_OF_TIME_RST"},
          {12, "YR_SQL_STEP_RST"}, {13, "YR_SQL_DB_STATE_RECOVER"}, {14, "YR_SQL_DB_STATE_NORECOVER"},
          {15, "YR_SQL_DB_STATE_STANDBY"}, {16, "YR_SQL_RECOVERYONLY"}, {17, "YR_SQL_HOTSERVERRESTORE"},
          {18, "YR_SQL_DISCREET_TIME"}, {19, "YR_SQL_STOPSTART_SSA"}, {20, "YR_SQL_KEEPREPLICATION"},
          {21, "YR_SQL_STOPATMARK_RST"}, {22, "YR_SQL_STOPBEFOREMARK_RST"}, {23, "YR_RLT_TIME"},
          {24, "YR_KILL_JOB_EXCEED_RUN_TIME"}, {26, "YR_ORACLE_RMAN_JOB"}, {27, "YR_SKIP_AND_CONTINUE"},
          {28, "YR_ORA_FAILOVER"}, {29, "YR_AUTO_COPY_PRECEDENCE"}, {30, "YR_DO_NOT_REPLAY_TRANS_LOGS"},
          {31, "YR_SEARCH_RETRIEVE_TO_FILE"}, {32, "YR_RECOVER_ALL_VOLUME_GROUPS"},
          {33, "YR_PRESERVE_EXITING_VOLUME_GROUPS"}, {34, "YR_AUTOMATIC_CLIENT_REBOOT"},
          {35, "YR_RESTORE_DATA_ON_OTHER_VOLUME_GROUPS"}, {36, "YR_RESTORE_POINT_OF_TIME_DATA"},
          {37, "YR_NSKIP_RECOVERY"}, {38, "YR_POWER_RESTORE"}, {39, "YR_DO_NOT_OVERWRITE_FILE_ON_DISK"},
          {40, "YR_NEW_SYSTEM_STATE_FORMAT"}, {41, "YR_WEB_SERVER_VIEW_RESTORE"},
          {49, "YR_RESTORE_ONLY_IF_TARGET_EXISTS"}, {57, "YR_DO_NOT_USE_ORA_CONNECT_STRING"}}},
        {"NAS restore",
         {{0x1, "YR_NAS_OVERWRITE"}, {0x2, "YR_NAS_SUPERCEDEQUOTAS"}, {0x4, "YR_NAS_USRGRPQUOTAS"},
          {0x8, "YR_NAS_IGNOREQTREE"}, {0x10, "YR_NAS_RESTORE8_3"}, {0x40, "YR_NAS_RESTOREEXCLUSIVE"},
          {0x80, "YR_NAS_RESTORERECURSIVE"}}},
        {"SQL restore",
         successiveBits({"YR_SQL_DBO_ONLY", "YR_SQL_OVERWRITE", "YR_SQL_STARTSERVER", "YR_SQL_POINT_OF_TIME_RST",
                         "YR_SQL_STEP_RST", "YR_SQL_DB_STATE_RECOVER", "YR_SQL_DB_STATE_NORECOVER",
                         "YR_SQL_DB_STATE_STANDBY", "YR_SQL_RECOVERYONLY", "YR_SQL_HOTSERVERRESTORE",
                         "YR_SQL_DISCREET_TIME", "YR_SQL_STOPSTART_SSA", "YR_SQL_KEEPREPLICATION",
                         "YR_SQL_STOPATMARK_RST", "YR_SQL_STOPBEFOREMARK_RST"})},
        {"Oracle restore",
         successiveBits({"YR_ORA_RESTORE_RELOCATION", "YR_ORA_RESTORE_MODE", "YR_ORA_RESTORE_CONTROL_FILE",
                         "YR_ORA_SPECIFY_CONTROL_FILE", "YR_ORA_RESTORE_VALIDATE", "YR_ORA_CONTROLFILE_AUTOBACKUP",
                         "YR_ORA_CONTROLFILE_REPLICATE", "YR_ORA_SP_FILE", "YR_ORA_SP_FILE_AUTOBACKUP",
                         "YR_ORA_SP_FILE_TIME", "YR_ORA_SPECIFY_SP_FILE", "YR_ORA_RESTORE_LOGS", "YR_ORA_START_LSN",
                         "YR_ORA_END_LSN", "YR_ORA_RESTORE", "YR_ORA_RECOVER", "YR_ORA_START_LOG_TIME",
                         "YR_ORA_NO_CATALOG", "YR_ORA_SPECIFY_CONTROL_FILE_TIME", "YR_ORA_START_LOG",
                         "YR_ORA_END_LOG", "YR_ORA_CHECK_READONLY", "YR_ORA_RESET_DATABASE",
                         "YR_ORA_DONOT_RECOVER_REDO_LOGS", "YR_ORA_OPEN_DATABASE", "YR_ORA_DUPLICATE",
                         "YR_ORA_DUPLICATE_NOFILENAMECHECK", "YR_ORA_DUPLICATE_STANDBY",
                         "YR_ORA_DUPLICATE_STANDBY_DO_RECOVER", "YR_ORA_DUPLICATE_TO",
                         "YR_ORA_DUPLICATE_SKIP_READONLY", "YR_ORA_DUPLICATE_OPEN_RESTRICTED",
                         "YR_ORA_DUPLICATE_SKIP_TABLESPACE", "YR_ORA_DUPLICATE_LOGFILE",
                         "YR_ORA_RESTORE_MAXOPENFILES"})},
        {"Informix restore",
         successiveBits({"YR_INFORMIX_WHOLE_SYS_DATA", "YR_INFORMIX_ENTIRE_DB", "YR_INFORMIX_PHYSICAL",
                         "YR_INFORMIX_LOGICAL", "YR_INFORMIX_ONCONFIG", "YR_INFORMIX_ONBAR_BOOT",
                         "YR_INFORMIX_COPYID_SPECIFIED", "YR_INFORMIX_MEDIA_PREDICTION"})},
        {"DB2 restore",
         successiveBits({"YR_DB2_REDIRECT", "YR_DB2_ROLL_FORWARD_PENDING", "YR_DB2_REST_ARCHIVE_LOGS",
                         "YR_DB2_ROLL_FORWARD", "YR_DB2_REST_INCREMENTAL", "YR_DB2_ARCHIVE_LOG_LSN",
                         "YR_DB2_ARCHIVE_LOG_TIME", "YR_DB2_START_LSN", "YR_DB2_END_LSN", "YR_DB2_START_LOG",
                         "YR_DB2_END_LOG", "YR_DB2_RF_TO_END", "YR_DB2_ARCHIVE_LOG_DIR", "YR_DB2_RESTORE_DATA"})},
    };
    return tables;
}

const TableCase& tableNamed(const std::string& label) {
    for (const TableCase& table : tableCases())
        if (table.label == label) return table;
    throw std::out_of_range(label);
}

TEST(OptionTablesTest, EveryTableHoldsTheListedRowsInOrder) {
    ASSERT_EQ(listedTables().size(), tableCases().size());
    for (const Listed& listed : listedTables()) {
        SCOPED_TRACE(listed.label);
        const std::vector<Row>& rows = tableNamed(listed.label).rows;
        ASSERT_EQ(rows.size(), listed.rows.size() + 1) << "the listed rows and the end row";
        for (size_t i = 0; i < listed.rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, listed.rows[i].name) << "row " << i + 1;
            EXPECT_EQ(rows[i].value, listed.rows[i].value) << std::hex << "row " << i + 1 << " " << rows[i].name;
        }
    }
}

TEST(OptionTablesTest, EveryNameAnswersTheListedValueOfItsFirstRow) {
    for (const Listed& listed : listedTables()) {
        SCOPED_TRACE(listed.label);
        const TableCase& table = tableNamed(listed.label);
        for (const Row& row : listed.rows) {
            auto first = std::find_if(listed.rows.begin(), listed.rows.end(),
                                      [&](const Row& earlier) { return earlier.name == row.name; });
            EXPECT_EQ(table.lookup(row.name), first->value) << std::hex << row.name;
        }
    }
}

TEST(OptionTablesTest, UnknownNamesAnswerTheEndValue) {
    for (const TableCase& table : tableCases()) {
        SCOPED_TRACE(table.label);
        for (const Row& row : table.rows) {
            if (row.name.empty()) continue;
            std::string lower = row.name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(table.lookup(lower), table.unknownValue) << lower;
            EXPECT_EQ(table.lookup(row.name + " "), table.unknownValue) << row.name;
            EXPECT_EQ(table.lookup(" " + row.name), table.unknownValue) << row.name;
        }
        EXPECT_EQ(table.lookup(""), table.unknownValue);
        EXPECT_EQ(table.lookup("YB_NOT_AN_OPTION"), table.unknownValue);
    }
}

TEST(OptionTablesTest, NthNameTablesHoldSuccessivePowersOfTwo) {
    for (const char* label : {"SQL restore", "Oracle restore", "Informix restore", "DB2 restore"}) {
        SCOPED_TRACE(label);
        for (const TableCase& table : tableCases()) {
            if (std::string(table.label) != label) continue;
            for (size_t i = 0; i + 1 < table.rows.size(); ++i) {
                EXPECT_EQ(table.rows[i].value, int64_t{1} << i) << table.rows[i].name;
            }
        }
    }
}

TEST(OptionTablesTest, NumberedTablesHoldTheirPositionsInOrder) {
    auto range = [](int from, int to) {
        std::vector<int64_t> values;
        for (int v = from; v <= to; ++v) values.push_back(v);
        return values;
    };
    auto valuesOf = [](const std::vector<Row>& rows) {
        std::vector<int64_t> values;
        for (size_t i = 0; i + 1 < rows.size(); ++i) values.push_back(rows[i].value);
        return values;
    };
    std::vector<int64_t> backup = range(0, 19);
    for (int64_t v : range(21, 33)) backup.push_back(v);
    backup.insert(backup.end(), {36, 41});
    EXPECT_EQ(valuesOf(rowsOf(YCL_advBackupOptionMappings)), backup);

    std::vector<int64_t> restore = range(0, 24);
    for (int64_t v : range(26, 41)) restore.push_back(v);
    restore.insert(restore.end(), {49, 57});
    EXPECT_EQ(valuesOf(rowsOf(YCL_advRestoreOptionMappings)), restore);

    EXPECT_EQ(valuesOf(rowsOf(YCL_archLogByMappings)), range(0, 7));
    EXPECT_EQ(valuesOf(rowsOf(YCL_OraTableRestoreImportOptionsMappings)), range(0, 2));
}

TEST(OptionTablesTest, BackupOptionBitsAreSingleAndNeverZero) {
    for (const Row& row : rowsOf(YCL_backupOptionMappings)) {
        if (row.name.empty()) continue;
        EXPECT_NE(row.value, 0) << row.name;
        EXPECT_NE(row.value, 0x2000000) << row.name;
        EXPECT_EQ(row.value & (row.value - 1), 0) << row.name;
    }
}

TEST(OptionTablesTest, NamedValues) {
    struct Case {
        std::function<int64_t(std::string_view)> lookup;
        const char* name;
        int64_t expected;
    } cases[] = {
        {GetBackupOptionValue, "YB_FULL", 1},
        {GetBackupOptionValue, "YB_SQL_BKP_FILE_GROUPS", 0x10000000},
        {GetBackupOptionValue, "YB_START_SUSPENDED", 0x40000000},
        {GetBackupOptionValue, "yb_full", 0},
        {GetAdvBackupOptionValue, "YB_WAIT_INLINE_COPY_RES", 0},
        {GetAdvBackupOptionValue, "YB_SNAP_BACKUP_TO_TAPE", 41},
        {GetAdvBackupOptionValue, "YB_FULL", -1},
        {GetAuxCopyOption, "YB_WAIT_INLINE_COPY_RES", 0},
        {archivelogBy, "YB_ARCH_LOG_ALL", 7},
        {archivelogBy, "", -1},
        {GetYRBackupOptionValue, "YB_ACTIVATE_SNASPHOT_FLAG", 0x4},
        {GetNASBackupOptionValue, "YB_NAS_BACKUPFROMSNAPSHOT", 0x30},
        {GetNASBackupOptionValue, "YB_NAS_BLOCKBACKUP", 0x100},
        {GetTableRestoreOptionsValue, "YR_ORA_IS_TABLE_RESTORE", 4},
        {GetTableRestoreImportOptionsValue, "YR_ORA_DO_NOT_IMPORT", 0},
        {GetMediaStatusValue, "Y_BAD", 0x100},
        {GetRestoreOptionValue, "YR_BROWSE", 1},
        {GetRestoreOptionValue, "YR_SQL_DBO_ONLY", 0},
        {GetRestoreOptionValue, "YR_RECREATE_MOUNT_POINTS", 0x8000000},
        {GetRestoreOptionValue, "YR_OVERWRITE_DATABASE_LINKS_ONLY", 0x8000000},
        {GetRestoreOptionValue, "YR_OVERWRITE_DATABASE_LINKS", 0x200000},
        {GetRestoreOptionValue, "YR_PRIMARY", 0x200000},
        {GetRestoreOptionValue, "YR_AUTHORITATIVE", 0x400000},
        {GetRestoreOptionValue, "YR_NON_AUTHORITATIVE", 0x800000},
        {GetSQLRestoreOptionValue, "YR_SQL_DBO_ONLY", 1},
        {GetSQLRestoreOptionValue, "YR_SQL_STOPBEFOREMARK_RST", 0x4000},
        {GetAdvRestoreOptionValue, "YR_SQL_DBO_ONLY", 8},
        {GetAdvRestoreOptionValue, "YR_SQL_STOPBEFOREMARK_RST", 22},
        {GetAdvRestoreOptionValue, "YR_DO_NOT_USE_ORA_CONNECT_STRING", 57},
        {GetAdvRestoreOptionValue, "YR_RESTORE_ONLY_IF_TARGET_EXISTS", 49},
        {GetNASRestoreOptionValue, "YR_NAS_RESTOREEXCLUSIVE", 0x40},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lookup(c.name), c.expected) << c.name;
}

// Every value with bit 31 or above set, as a positive 64-bit number.
TEST(OptionTablesTest, WideValuesKeepTheirBitsWithoutSignExtension) {
    struct Case {
        const char* name;
        int appType;  // -1: the general restore table
        int64_t expected;
    } cases[] = {
        {"YR_RESTORE_ACLS_ONLY", -1, 0x400000000000},
        {"YR_RESTORE_DATA", -1, 0x100000000},
        {"YR_RESTORE_SPACE_RESTRICTIONS", -1, 0x200000000},
        {"YR_IGNORE_NAMESPACE_REQS", -1, 0x400000000},
        {"YR_SKIP_IF_EXISTS", -1, 0x800000000},
        {"YR_DISMOUNT_STORE", -1, 0x2000000000000000},
        {"YR_CREATE_DOC", -1, 0x10000000000},
        {"YR_CREATE_AND_CHECKIN", -1, 0x20000000000},
        {"YR_CREATE_AND_PUBLISH", -1, 0x40000000000},
        {"YR_INDEX_FREE_RESTORE", -1, 0x2000000000},
        {"YR_VOLUME_IMAGE_LEVEL", -1, 0x4000000000000},
        {"YR_MULTI_INDEX", -1, 0x1000000000000},
        {"YR_ORA_DUPLICATE_OPEN_RESTRICTED", 80, 0x80000000},
        {"YR_ORA_DUPLICATE_SKIP_TABLESPACE", 2, 0x100000000},
        {"YR_ORA_DUPLICATE_LOGFILE", 23, 0x200000000},
        {"YR_ORA_RESTORE_MAXOPENFILES", 22, 0x400000000},
    };
    for (const Case& c : cases) {
        int64_t value = c.appType < 0 ? GetRestoreOptionValue(c.name) : GetDBRestoreOptionValue(c.name, c.appType);
        EXPECT_EQ(value, c.expected) << c.name;
        EXPECT_GT(value, 0) << c.name;
    }
    for (const TableCase& table : tableCases()) {
        for (const Row& row : table.rows) EXPECT_GE(row.value, -1) << row.name;
    }
}

TEST(OptionTablesTest, DatabaseRestoreOptionsFollowTheAgentType) {
    struct Case {
        const char* name;
        int appType;
        int64_t expected;
    } cases[] = {
        {"YR_ORA_RECOVER", 22, 0x8000},
        {"YR_ORA_RECOVER", 2, 0x8000},
        {"YR_ORA_RECOVER", 3, 0},
        {"YR_INFORMIX_LOGICAL", 3, 0x8},
        {"YR_DB2_RESTORE_DATA", 103, 0x2000},
        {"YR_DB2_RESTORE_DATA", 62, 0x2000},
        {"YR_DB2_RESTORE_DATA", 22, 0},
        {"YR_UNCONDITIONAL", 70, 0x40},
        {"YR_UNCONDITIONAL", 4, 0x40},
        {"YR_DISMOUNT_STORE", 81, 0x2000000000000000},
        {"YR_SQL_DBO_ONLY", 16, 0},
        {"YR_UNCONDITIONAL", 22, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetDBRestoreOptionValue(c.name, c.appType), c.expected) << c.name << " " << c.appType;

    const std::vector<int> databaseTypes = {2, 22, 23, 80, 3, 37, 62, 103, 4, 16, 70, 81};
    for (int appType = -2; appType <= 700; ++appType) {
        if (std::find(databaseTypes.begin(), databaseTypes.end(), appType) != databaseTypes.end()) continue;
        for (const char* name : {"YR_UNCONDITIONAL", "YR_ORA_RECOVER", "YR_DB2_REDIRECT", "YR_INFORMIX_PHYSICAL"}) {
            EXPECT_EQ(GetDBRestoreOptionValue(name, appType), 0) << name << " " << appType;
        }
    }
}

TEST(OptionTablesTest, MediaStatusListsStopAtTheFirstUnknownName) {
    struct Case {
        std::list<std::string> names;
        int maskBefore;
        int maskAfter;
        std::string answer;
    } cases[] = {
        {{"Y_FULL", "Y_BAD"}, 0, 0x102, ""},
        {{"Y_ACTIVE", "Y_FULLY", "Y_BAD"}, 0, 0x1, "Y_FULLY"},
        {{"y_full"}, 0, 0, "y_full"},
        {{"Y_READONLY", " Y_BAD "}, 0x4, 0x84, " Y_BAD "},
        {{}, 0x40, 0x40, ""},
        {{"Y_FULL", "Y_ACTIVE", "Y_READONLY", "Y_BAD"}, 0x1000, 0x1183, ""},
    };
    for (const Case& c : cases) {
        int mask = c.maskBefore;
        EXPECT_EQ(GetMediaStatusValues(c.names, mask), c.answer);
        EXPECT_EQ(mask, c.maskAfter) << c.answer;
    }
}

}  // namespace option_tables_test
