#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "services/AgentFamilies.h"
#include "services/AppTypes.h"

namespace agent_families_test {

// The families written out by hand, as the commands have always treated them.
// Oracle 2 and 23 are ids the Hubserve reports without a catalogue row.
const std::map<AgentFamily, std::vector<int>> kExpected = {
    {AgentFamily::SqlServer, {4, 16, 70, 81}},
    {AgentFamily::Oracle, {2, 22, 23, 80}},
    {AgentFamily::Db2, {37, 62, 103}},
    {AgentFamily::Informix, {3}},
    {AgentFamily::ExchangeDatabase, {9, 15, 53}},
    {AgentFamily::Exchange, {8, 9, 14, 15, 35, 44, 45, 53, 54, 55, 56, 57, 67, 68, 82}},
    {AgentFamily::FileSystem, {-1, 1, 11, 12, 13, 17, 18, 19, 20, 21, 29, 33, 34, 36, 38, 42, 43, 63, 64, 74, 86, 88}},
};

bool ExpectedIn(AgentFamily family, int appType) {
    const std::vector<int>& types = kExpected.at(family);
    return std::find(types.begin(), types.end(), appType) != types.end();
}

// Every agent type id either catalogue lists, its groups' ids and the family members.
std::set<int> EveryKnownType() {
    std::set<int> types;
    for (const YCLAppType& row : YCL_suppAppTypes) types.insert(static_cast<int>(row.appType));
    for (const YCLAppType& row : YCL_suppAppTypeslessThanREL_8) types.insert(static_cast<int>(row.appType));
    for (const auto& group : YCL_genericAppType) types.insert(static_cast<int>(group[0]));
    for (const auto& [family, members] : kExpected) types.insert(members.begin(), members.end());
    return types;
}

TEST(AgentFamiliesTest, EveryFamilyHasOneRowAndAnExpectedList) {
    std::set<AgentFamily> seen;
    for (const AgentFamilyRow& row : kAgentFamilies) {
        EXPECT_TRUE(seen.insert(row.family).second) << "family listed twice: " << static_cast<int>(row.family);
        EXPECT_TRUE(kExpected.contains(row.family))
            << "family without expected members: " << static_cast<int>(row.family);
    }
    EXPECT_EQ(seen.size(), kExpected.size());
}

// Each agent type is in exactly the families it should be, and in no other.
TEST(AgentFamiliesTest, EveryCatalogueTypeIsInExactlyItsFamilies) {
    for (int appType : EveryKnownType()) {
        for (const AgentFamilyRow& row : kAgentFamilies)
            EXPECT_EQ(InAgentFamily(row.family, appType), ExpectedIn(row.family, appType))
                << "type " << appType << " family " << static_cast<int>(row.family);
    }
}

TEST(AgentFamiliesTest, PredicatesAskTheirOwnFamily) {
    for (int appType : EveryKnownType()) {
        EXPECT_EQ(IsSqlServerType(appType), ExpectedIn(AgentFamily::SqlServer, appType)) << appType;
        EXPECT_EQ(IsOracleType(appType), ExpectedIn(AgentFamily::Oracle, appType)) << appType;
        EXPECT_EQ(IsDb2Type(appType), ExpectedIn(AgentFamily::Db2, appType)) << appType;
        EXPECT_EQ(IsInformixType(appType), ExpectedIn(AgentFamily::Informix, appType)) << appType;
        EXPECT_EQ(IsExchangeDatabaseType(appType), ExpectedIn(AgentFamily::ExchangeDatabase, appType)) << appType;
        EXPECT_EQ(IsExchangeType(appType), ExpectedIn(AgentFamily::Exchange, appType)) << appType;
        EXPECT_EQ(IsFileSystemType(appType), ExpectedIn(AgentFamily::FileSystem, appType)) << appType;
    }
}

// The file-system family is the catalogue's file-system group and the NAS type 13.
TEST(AgentFamiliesTest, FileSystemFamilyIsTheCatalogueGroupAndNas) {
    const int64_t* group = FindGenericAppTypeGroup(-1);
    ASSERT_NE(group, nullptr);
    std::set<int> members{-1, 13};
    for (const int64_t* member = group + 1; *member != 0; ++member) members.insert(static_cast<int>(*member));
    const std::vector<int>& expected = kExpected.at(AgentFamily::FileSystem);
    EXPECT_EQ(members, std::set<int>(expected.begin(), expected.end()));
}

// Backup sets are hidden for the Oracle and Informix families alone.
TEST(AgentFamiliesTest, BackupSetsHiddenForOracleAndInformix) {
    for (int appType : EveryKnownType())
        EXPECT_EQ(isBackupSetVisibleToUser(appType),
                  !ExpectedIn(AgentFamily::Oracle, appType) && !ExpectedIn(AgentFamily::Informix, appType))
            << appType;
}

}  // namespace agent_families_test
