#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "services/OptionTables.h"

namespace {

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

TEST(OptionTablesTest, EveryNameAnswersItsFirstRow) {
    for (const TableCase& table : tableCases()) {
        SCOPED_TRACE(table.label);
        for (size_t i = 0; i + 1 < table.rows.size(); ++i) {
            const Row& row = table.rows[i];
            size_t first = 0;
            while (table.rows[first].name != row.name) ++first;
            EXPECT_EQ(table.lookup(row.name), table.rows[first].value) << row.name;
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

}  // namespace
