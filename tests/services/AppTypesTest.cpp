#include <algorithm>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/AppTypes.h"

namespace app_types_test {

const std::vector<int64_t> kFileSystemMembers = {33, 34, 1,  11, 12, 18, 20, 21, 17, 19, 29,
                                                 33, 34, 36, 38, 42, 43, 63, 64, 74, 86, 88};

bool isFileSystemMember(int64_t id) {
    return std::find(kFileSystemMembers.begin(), kFileSystemMembers.end(), id) != kFileSystemMembers.end();
}

// The current catalogue written out by hand, row by row: id, report mask, type name.
const std::vector<YCLAppType> kCatalogue = {
    {33, 0x400000000, "Y_WINDOWS_FS"}, {34, 0x800000000, "Y_WINDOWS_FS_64"}, {78, 0x20, "Y_SHAREPOINT_SERVER"},
    {69, 0x10, "Y_SHAREPOINT_SERVER"}, {54, 0x4000000000000, "Y_MSEXCH_MB"},
    {53, 0x40000000000000, "Y_MSEXCH_DB"}, {55, 0x20000000000000, "Y_MSEX_WEB"},
    {56, 0x10000000000000, "Y_MSEX_MIG"}, {35, 0x2000000000, "Y_MSEX_PUB"}, {1, 0x8, "Y_FS"},
    {11, 0x1000, "Y_WIN2K_FS"}, {12, 0x2000, "Y_NETWARE_FS"}, {18, 0x1000000, "Y_HPUX64_FS"},
    {20, 0x200000, "Y_SOLARIS64_FS"}, {21, 0x2000000, "Y_AIX_FS"}, {17, 0x800000, "Y_HPUX_FS"},
    {19, 0x200000, "Y_SOLARIS_FS"}, {29, 0x10000000, "Y_LINUX_FS"}, {33, 0x400000000, "Y_WINXP32_FS"},
    {34, 0x800000000, "Y_WINXP64_FS"}, {36, 0x1000000000, "Y_TRU64_FS_64"}, {38, 0, "Y_TRU64_FS_32"},
    {42, 0x10000000000, "Y_WINNET32_FS"}, {43, 0x20000000000, "Y_WINNET64_FS"},
    {63, 0x2000000000000000, "Y_MAC_FS"}, {74, 0x2, "Y_FREEBSD_FS"}, {58, 0x400000000000000, "Y_WINFS_MIG"},
    {66, 0x800, "Y_UNIXFS_MIG"}, {22, 0x10000, "Y_ORACLE"}, {37, 0x2000000000000, "Y_DB2"},
    {62, 0x200000000000000, "Y_UNIX_DB2"}, {3, 0x20, "Y_INFORMIX"}, {4, 0, "Y_MSSQLSERVER"},
    {16, 0, "Y_MSSQL_2K"}, {70, 0x1, "Y_MSSQL_YUKON"}, {81, 0x200, "Y_MSSQL"}, {5, 0x8, "Y_SYBASE"},
    {8, 0, "Y_MSEX_MB"}, {14, 0x20000, "Y_MSEX2K_MB"}, {54, 0x4000000000000, "Y_MSEX2003_MB"},
    {9, 0, "Y_MSEX_DB"}, {15, 0x40000, "Y_MSEX2K_DB"}, {53, 0x40000000000000, "Y_MSEX2003_DB"},
    {35, 0x2000000000, "Y_MSEX55_PUB"}, {44, 0x80000000000, "Y_MSEX2K_WEB"},
    {55, 0x20000000000000, "Y_MSEX2003_WEB"}, {67, 0x2, "Y_MSEX_ARCH"}, {68, 0x4, "Y_MSEX55_ARCH"},
    {45, 0x40000000000, "Y_MSEX2K_MIG"}, {56, 0x10000000000000, "Y_MSEX2003_MIG"},
    {57, 0x8000000000000, "Y_MSEX55_MIG"}, {6, 0, "Y_LOTUS_DB"}, {51, 0, "Y_LOTUS_UNIX_DB"},
    {59, 0x100000000000000, "Y_LOTUS_DOMINO_DB"}, {77, 0x10, "Y_LOTUS6_DB"}, {7, 0, "Y_LOTUS_DOC"},
    {52, 0, "Y_LOTUS_UNIX_DOC"}, {60, 0x80000000000000, "Y_LOTUS_DOMINO_DOC"}, {69, 0x10, "Y_SHAREPOINT_DB"},
    {78, 0x20, "Y_SHAREPOINT_DOC"}, {71, 0x4000000, "Y_GROUPWISE"}, {10, 0x4000, "Y_NDS"},
    {24, 0x80000000, "Y_SDM_WIN2K"}, {48, 0x200000000000, "Y_SDM_UNIX"}, {61, 0x1000000000000000, "Y_SAP_ORADB"},
    {79, 0x40, "Y_SAP_SAPDB"}, {25, 0x40000000, "Y_PROXYHOST"}, {40, 0x8000000000, "Y_PROXYHOST_UNIX"},
    {41, 0x4000000000, "Y_ACTIVEDIR"}, {65, 0x1, "Y_IMAGELEVEL_WIN"}, {75, 0x4, "Y_IMAGELEVEL_UNIX"},
    {76, 0x8000, "Y_IMAGELEVEL_PROXY"}, {73, 0x80000, "Y_NETSTORAGE_MIG"}, {13, 0x100000, "Y_NAS"},
    {13, 0x100000, "Y_NDMP"}, {47, 0x400000000000, "Y_REPLICATION"},
    {50, 0x800000000000000, "Y_REPLICATION_UNIX"}, {82, 0x800, "Y_MSEXPF_MIG"}, {80, 0x80, "Y_ORACLE_RAC"},
    {83, 0x100, "Y_NETWARE_MIG"}, {84, 0, "Y_FILE_REPLICATION"}, {85, 0x400, "Y_DATA_CLASSIFICATION"},
    {86, 0x2000, "Y_NETWARE_LINUX"}, {87, 0, "Y_PROXYHOST_IMAGE_UNIX"}, {88, 0x1000, "Y_CENTERA"},
    {89, 0x8000, "Y_SHAREPOINT_ARCH"}, {90, 0x4000, "Y_LOTUS_DOC_MIG"}, {91, 0x10000, "Y_DPM_AGENT"},
    {103, 0, "Y_DB2_DPF"}, {104, 0, "Y_MYSQL"}, {107, 0, "Y_WBA"}, {-1, 0, "Y_FILESYSTEM"},
    {106, 0, "Y_VIRTUAL_SERVER"}, {125, 0, "Y_POSTGRESS"}, {126, 0, "Y_SYBASE_IQ"},
    {127, 0, "Y_EXTERNAL_DATA_CONNECTOR"}, {128, 0, "Y_DOCUMENTUM"}, {130, 0, "Y_FORIEGN_APPLICATIONS"},
    {131, 0, "Y_OBJECT_STORE"}, {600, 0, "Y_SRM_WINFS"}, {64, 0x4000000000000000, "Y_DISTRIBUTED_POD"},
    {135, 0, "Y_SAP_HANA"}, {134, 0, "Y_CLOUD_APPS"}, {0, 0, "Y_UNSUPPORTED"},
};

bool sameRow(const YCLAppType& a, const YCLAppType& b) {
    return a.appType == b.appType && a.reportMask == b.reportMask && std::string(a.name) == b.name;
}

TEST(AppTypeCatalogueTest, TablesEndWithTheUnsupportedRowAndHoldNoOtherIdZero) {
    for (auto table : {std::vector<YCLAppType>(std::begin(YCL_suppAppTypes), std::end(YCL_suppAppTypes)),
                       std::vector<YCLAppType>(std::begin(YCL_suppAppTypeslessThanREL_8),
                                               std::end(YCL_suppAppTypeslessThanREL_8))}) {
        EXPECT_TRUE(sameRow(table.back(), YCLAppType{0, 0, "Y_UNSUPPORTED"}));
        for (size_t i = 0; i + 1 < table.size(); ++i) {
            EXPECT_NE(table[i].appType, 0) << table[i].name;
            EXPECT_EQ(std::string(table[i].name).rfind("Y_", 0), 0u) << table[i].name;
        }
    }
}

TEST(AppTypeCatalogueTest, OlderCatalogueIsTheCurrentOneWithoutTheNewerRows) {
    // Rows 5 to 25, the SGI file system, rows 26 to 74, rows 76 to 91, the end row.
    std::vector<YCLAppType> expected(kCatalogue.begin() + 4, kCatalogue.begin() + 25);
    expected.push_back({64, 0x4000000000000000, "Y_SGI_FS"});
    expected.insert(expected.end(), kCatalogue.begin() + 25, kCatalogue.begin() + 74);
    expected.insert(expected.end(), kCatalogue.begin() + 75, kCatalogue.begin() + 91);
    expected.push_back(kCatalogue[103]);
    ASSERT_EQ(std::size(YCL_suppAppTypeslessThanREL_8), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(sameRow(YCL_suppAppTypeslessThanREL_8[i], expected[i])) << i << " " << expected[i].name;
    }
}

TEST(AppTypeCatalogueTest, GenericGroupIsTheFileSystemWithItsMembers) {
    const int64_t* group = YCL_genericAppType[0];
    EXPECT_EQ(group[0], -1);
    std::vector<int64_t> members;
    for (const int64_t* id = group + 1; *id != 0; ++id) members.push_back(*id);
    EXPECT_EQ(members, kFileSystemMembers);
    EXPECT_TRUE(std::all_of(group + 1 + members.size(), group + YCL_genericAppTypeGroupSize,
                            [](int64_t id) { return id == 0; }));
    EXPECT_EQ(FindGenericAppTypeGroup(-1), group);
    EXPECT_EQ(FindGenericAppTypeGroup(-2), nullptr);
    EXPECT_EQ(FindGenericAppTypeGroup(33), nullptr);
}

TEST(AppTypeCatalogueTest, CurrentCatalogueHoldsTheListedRowsInOrder) {
    ASSERT_EQ(std::size(YCL_suppAppTypes), kCatalogue.size());
    for (size_t i = 0; i < kCatalogue.size(); ++i) {
        const YCLAppType& row = YCL_suppAppTypes[i];
        EXPECT_TRUE(sameRow(row, kCatalogue[i])) << "row " << i + 1 << ": " << row.appType << " " << std::hex
                                                 << row.reportMask << " " << row.name;
    }
}

// Every lookup answers from the first listed row that matches.
TEST(AppTypeCatalogueTest, EveryNameIdAndMaskLeadsToItsFirstListedRow) {
    const auto end = kCatalogue.end() - 1;
    for (auto row = kCatalogue.begin(); row != end; ++row) {
        auto byName = std::find_if(kCatalogue.begin(), end, [&](const YCLAppType& r) {
            return std::string(r.name) == row->name;
        });
        auto byId = std::find_if(kCatalogue.begin(), end, [&](const YCLAppType& r) { return r.appType == row->appType; });
        auto byMask = std::find_if(kCatalogue.begin(), end, [&](const YCLAppType& r) {
            return r.reportMask == row->reportMask;
        });
        EXPECT_EQ(GetAppType(std::string(row->name)), byName->appType) << row->name;
        EXPECT_STREQ(GetAppName(static_cast<int>(row->appType)), byId->name) << row->appType;
        EXPECT_EQ(GetAppType(row->reportMask), byMask->appType) << std::hex << row->reportMask;
        if (row->appType >= 0) {
            EXPECT_EQ(GetAppTypeForReport(row->name), byName->reportMask) << row->name;
        }
    }
}

TEST(AppTypeCatalogueTest, TypeOfName) {
    struct Case {
        const char* name;
        int expected;
    } cases[] = {
        {"Y_ORACLE", 22},          {"Y_SHAREPOINT_SERVER", 78}, {"Y_FILESYSTEM", -1},
        {"Y_ORACLE_RAC", 80},      {"Y_DB2_DPF", 103},          {"Y_SRM_WINFS", 600},
        {"y_oracle", 0},           {"Y_ORACLE ", 0},            {"", 0},
        {"Y_UNSUPPORTED", 0},      {"Y_SGI_FS", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetAppType(c.name), c.expected) << c.name;
}

TEST(AppTypeCatalogueTest, NameOfType) {
    struct Case {
        int appType;
        const char* current;
        const char* older;
    } cases[] = {
        {33, "Y_WINDOWS_FS", "Y_WINXP32_FS"},
        {34, "Y_WINDOWS_FS_64", "Y_WINXP64_FS"},
        {78, "Y_SHAREPOINT_SERVER", "Y_SHAREPOINT_DOC"},
        {69, "Y_SHAREPOINT_SERVER", "Y_SHAREPOINT_DB"},
        {54, "Y_MSEXCH_MB", "Y_MSEXCH_MB"},
        {13, "Y_NAS", "Y_NAS"},
        {-1, "Y_FILESYSTEM", "Y_UNSUPPORTED"},
        {64, "Y_DISTRIBUTED_POD", "Y_SGI_FS"},
        {106, "Y_VIRTUAL_SERVER", "Y_UNSUPPORTED"},
        {107, "Y_WBA", "Y_WBA"},
        {0, "Y_UNSUPPORTED", "Y_UNSUPPORTED"},
        {2, "Y_UNSUPPORTED", "Y_UNSUPPORTED"},
        {23, "Y_UNSUPPORTED", "Y_UNSUPPORTED"},
        {999, "Y_UNSUPPORTED", "Y_UNSUPPORTED"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GetAppName(c.appType), c.current) << c.appType;
        EXPECT_STREQ(GetAppNamelessThanREL_8(c.appType), c.older) << c.appType;
    }
}

TEST(AppTypeCatalogueTest, TypeOfReportMask) {
    struct Case {
        uint64_t mask;
        int expected;
    } cases[] = {
        {0x20, 78}, {0x200000, 20}, {0, 38}, {0x10000, 22}, {0x4000000000000000, 64},
        {0x2000000000000000, 63}, {0x3, 0}, {0x6000031c13a0300a, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetAppType(c.mask), c.expected) << std::hex << c.mask;
}

TEST(AppTypeCatalogueTest, ReportMaskOfName) {
    struct Case {
        const char* name;
        uint64_t expected;
    } cases[] = {
        {"Y_ORACLE", 0x10000},
        {"Y_MSSQLSERVER", 0},
        {"Y_MAC_FS", 0x2000000000000000},
        {"Y_WINDOWS_FS", 0x400000000},
        {"Y_FILESYSTEM", 0x6000031c13a0300a},
        {"Y_NOT_A_TYPE", 0},
        {"Y_UNSUPPORTED", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetAppTypeForReport(c.name), c.expected) << c.name;
}

TEST(AppTypeCatalogueTest, FileSystemReportMaskIsTheOrOfItsMembers) {
    uint64_t expected = 0;
    for (int64_t id : kFileSystemMembers) {
        expected |= GetAppTypeForReport(GetAppName(static_cast<int>(id)));
    }
    EXPECT_EQ(GetAppTypeForReport("Y_FILESYSTEM"), expected);
}

TEST(AppTypeCatalogueTest, NameListLeavesOutTheFoldedFileSystemTypes) {
    std::list<std::string> names = {"kept"};
    ASSERT_TRUE(GetYCLIAppName(names));
    EXPECT_EQ(names.front(), "kept");
    names.pop_front();

    std::vector<std::string> list(names.begin(), names.end());
    ASSERT_EQ(list.size(), 81u);
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 3),
              (std::vector<std::string>{"Y_SHAREPOINT_SERVER", "Y_SHAREPOINT_SERVER", "Y_MSEXCH_MB"}));
    EXPECT_EQ(std::vector<std::string>(list.end() - 2, list.end()),
              (std::vector<std::string>{"Y_SAP_HANA", "Y_CLOUD_APPS"}));
    EXPECT_NE(std::find(list.begin(), list.end(), "Y_FILESYSTEM"), list.end());
    EXPECT_EQ(std::find(list.begin(), list.end(), "Y_UNSUPPORTED"), list.end());
    for (const std::string& name : list) {
        EXPECT_FALSE(isFileSystemMember(GetAppType(name))) << name;
    }
    for (const char* folded : {"Y_FS", "Y_WINDOWS_FS", "Y_WINXP32_FS", "Y_LINUX_FS", "Y_DISTRIBUTED_POD"}) {
        EXPECT_EQ(std::find(list.begin(), list.end(), folded), list.end()) << folded;
    }
}

}  // namespace app_types_test
