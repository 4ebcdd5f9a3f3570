#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <set>
#include <string>

#include "commands/restore/RestoreOptions.h"
#include "sdk/OptionFlags.h"

namespace restore_options_test {

constexpr int64_t Bit(int n) { return int64_t{1} << n; }

// The positions of an option string that hold '1'.
std::set<int> setPositions(const char (&options)[1024]) {
    std::set<int> positions;
    for (int i = 0; i < 1023; ++i)
        if (options[i] == '1') positions.insert(i);
    return positions;
}

// The outputs start with bits and a position of their own, which must stay.
constexpr int64_t kEarlierRestore = Bit(62);
constexpr int64_t kEarlierSql = Bit(40);
constexpr uint32_t kEarlierNas = 1u << 31;
constexpr int kEarlierPosition = 1000;

TEST(GenerateRestoreOptions, PlacesNamesInTheFirstTableThatHoldsThem) {
    struct Case {
        std::list<std::string> names;
        std::string answer;
        int64_t restoreMask;
        int64_t sqlMask;
        uint32_t nasMask;
        std::set<int> positions;
    } cases[] = {
        {{}, "", 0, 0, 0, {}},
        {{"YR_BROWSE", "YR_SQL_OVERWRITE", "YR_RESTORE_ONLY_IF_TARGET_EXISTS", "YR_NAS_OVERWRITE"}, "", Bit(0),
         Bit(1), 1u, {49}},
        {{"YR_SQL_DBO_ONLY"}, "", 0, Bit(0), 0, {}},
        {{"YR_SQL_STOPBEFOREMARK_RST"}, "", 0, Bit(14), 0, {}},
        {{"yr_browse"}, "yr_browse", 0, 0, 0, {}},
        {{"YR_BROWSE "}, "YR_BROWSE ", 0, 0, 0, {}},
        {{"YR_UNCONDITIONAL", "NO_SUCH_NAME", "YR_NOIMAGE"}, "NO_SUCH_NAME", Bit(6), 0, 0, {}},
        {{"YR_PRIMARY", "YR_OVERWRITE_DATABASE_LINKS"}, "", Bit(21), 0, 0, {}},
        {{"YR_SYBASE_CREATE_DEVICES"}, "", 0, 0, 0, {0}},
        {{"YR_DO_NOT_USE_ORA_CONNECT_STRING", "YR_WEB_SERVER_VIEW_RESTORE"}, "", 0, 0, 0, {41, 57}},
        {{"YR_MULTI_INDEX", "YR_INDEX_FREE_RESTORE"}, "", Bit(48) | Bit(37), 0, 0, {}},
        {{"YR_DISMOUNT_STORE", "YR_RESTORE_DATA"}, "", Bit(61) | Bit(32), 0, 0, {}},
        {{"YR_NAS_RESTORERECURSIVE", "YR_NAS_RESTOREEXCLUSIVE"}, "", 0, 0, (1u << 7) | (1u << 6), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.empty() ? "(no names)" : c.names.front());
        int64_t restoreMask = kEarlierRestore, sqlMask = kEarlierSql;
        uint32_t nasMask = kEarlierNas;
        char advanced[1024];
        fillOptionFlags(advanced, true);
        advanced[kEarlierPosition] = '1';
        EXPECT_EQ(GenerateRestoreOptions(c.names, restoreMask, advanced, sqlMask, nasMask), c.answer);
        EXPECT_EQ(restoreMask, kEarlierRestore | c.restoreMask);
        EXPECT_EQ(sqlMask, kEarlierSql | c.sqlMask);
        EXPECT_EQ(nasMask, kEarlierNas | c.nasMask);
        std::set<int> positions = c.positions;
        positions.insert(kEarlierPosition);
        EXPECT_EQ(setPositions(advanced), positions);
    }
}

TEST(GenerateDBRestoreOptions, UsesTheTableOfTheAgentType) {
    struct Case {
        const char* what;
        std::list<std::string> names;
        int appType;
        bool withOptionString;
        std::string answer;
        int64_t mask;
        std::set<int> positions;
    } cases[] = {
        {"Oracle, the SQL name goes to the option string", {"YR_SQL_DBO_ONLY"}, 22, true, "", 0, {8}},
        {"Oracle, bit 31 alone", {"YR_ORA_DUPLICATE_OPEN_RESTRICTED"}, 80, true, "", Bit(31), {}},
        {"Oracle, bit 34", {"YR_ORA_RESTORE_MAXOPENFILES", "YR_ORA_RESTORE_RELOCATION"}, 2, true, "",
         Bit(34) | Bit(0), {}},
        {"Oracle without an option string", {"YR_ORA_RECOVER", "YR_SQL_DBO_ONLY"}, 23, false, "YR_SQL_DBO_ONLY",
         Bit(15), {}},
        {"Informix", {"YR_INFORMIX_MEDIA_PREDICTION"}, 3, false, "", Bit(7), {}},
        {"DB2", {"YR_DB2_RESTORE_DATA", "YR_DB2_REDIRECT"}, 103, false, "", Bit(13) | Bit(0), {}},
        {"SQL Server takes the restore table", {"YR_UNCONDITIONAL", "YR_SQL_OVERWRITE", "YR_BROWSE"}, 81, false,
         "YR_SQL_OVERWRITE", Bit(6), {}},
        {"another type places nothing", {"YR_UNCONDITIONAL"}, 29, false, "YR_UNCONDITIONAL", 0, {}},
        {"another type with an option string", {"YR_SR_RESTORE", "YR_UNCONDITIONAL"}, 1, true, "YR_UNCONDITIONAL",
         0, {2}},
        {"an Oracle name for DB2", {"YR_ORA_RECOVER"}, 37, true, "YR_ORA_RECOVER", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int64_t mask = kEarlierRestore;
        char advanced[1024];
        fillOptionFlags(advanced, true);
        EXPECT_EQ(GenerateDBRestoreOptions(c.names, mask, c.appType, c.withOptionString ? advanced : nullptr),
                  c.answer);
        EXPECT_EQ(mask, kEarlierRestore | c.mask);
        EXPECT_EQ(setPositions(advanced), c.positions);
    }
}

TEST(GenerateOracleTableRestoreOptions, OrsTheTableValues) {
    struct Case {
        std::list<std::string> names;
        std::string answer;
        int mask;
    } cases[] = {
        {{}, "", 0},
        {{"YR_ORA_DROP_TABLE", "YR_ORA_AUXILIARY_INSTANCE"}, "", 3},
        {{"YR_ORA_IS_TABLE_RESTORE"}, "", 4},
        {{"YR_ORA_IMPORT_TO_SOURCE"}, "YR_ORA_IMPORT_TO_SOURCE", 0},
        {{"YR_ORA_DROP_TABLE", "yr_ora_is_table_restore", "YR_ORA_IS_TABLE_RESTORE"}, "yr_ora_is_table_restore", 2},
    };
    for (const Case& c : cases) {
        int mask = 0x100;
        EXPECT_EQ(GenerateOracleTableRestoreOptions(c.names, mask), c.answer);
        EXPECT_EQ(mask, 0x100 | c.mask);
    }
}

}  // namespace restore_options_test
