#include <algorithm>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/AppTypes.h"

namespace {

const std::vector<int64_t> kFileSystemMembers = {33, 34, 1,  11, 12, 18, 20, 21, 17, 19, 29,
                                                 33, 34, 36, 38, 42, 43, 63, 64, 74, 86, 88};

bool isFileSystemMember(int64_t id) {
    return std::find(kFileSystemMembers.begin(), kFileSystemMembers.end(), id) != kFileSystemMembers.end();
}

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
    std::vector<YCLAppType> expected(YCL_suppAppTypes + 4, YCL_suppAppTypes + 25);
    expected.push_back({64, 0x4000000000000000, "Y_SGI_FS"});
    expected.insert(expected.end(), YCL_suppAppTypes + 25, YCL_suppAppTypes + 74);
    expected.insert(expected.end(), YCL_suppAppTypes + 75, YCL_suppAppTypes + 91);
    expected.push_back(YCL_suppAppTypes[103]);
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

TEST(AppTypeCatalogueTest, EveryNameAndIdAndMaskLeadsToItsFirstRow) {
    const auto* end = std::end(YCL_suppAppTypes) - 1;
    for (const YCLAppType* row = YCL_suppAppTypes; row != end; ++row) {
        const YCLAppType* byName = std::find_if(YCL_suppAppTypes, end, [&](const YCLAppType& r) {
            return std::string(r.name) == row->name;
        });
        const YCLAppType* byId = std::find_if(YCL_suppAppTypes, end, [&](const YCLAppType& r) {
            return r.appType == row->appType;
        });
        const YCLAppType* byMask = std::find_if(YCL_suppAppTypes, end, [&](const YCLAppType& r) {
            return r.reportMask == row->reportMask;
        });
        EXPECT_EQ(GetAppType(std::string(row->name)), byName->appType) << row->name;
        EXPECT_STREQ(GetAppName(static_cast<int>(row->appType)), byId->name);
        EXPECT_EQ(GetAppType(row->reportMask), byMask->appType) << std::hex << row->reportMask;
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

}  // namespace
