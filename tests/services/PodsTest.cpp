#include <climits>
#include <cstring>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "services/AppTypes.h"
#include "services/Pods.h"

namespace pods_test {

constexpr uint64_t kAll = ~uint64_t{0};

struct ClassCase {
    std::type_index type;
    std::vector<int> ids;
    bool instances;
    bool backupSets;
    bool subclients;
    uint64_t backupMask;
    uint64_t restoreMask;
    bool fullAllowsCreateIndex;
};

// Class, the ids GetPod makes it for, instances, backup sets, subclients,
// allowed backup and restore masks (kAll: everything passes), and whether a
// full backup may also create the index.
const std::vector<ClassCase>& classCases() {
    static const std::vector<ClassCase> cases = {
        {typeid(FSPod), {-1, 1, 11, 12, 17, 18, 19, 20, 21, 29, 33, 34, 36, 38, 42, 43, 63, 64, 74, 85, 86, 88, 91}, 0, 1, 1, 0x6ce3ddff, 0x402005e013d2, false},
        {typeid(FSMigratorPod), {58, 66, 83}, 0, 0, 1, 0x4803413f, 0x4023000013d2, false},
        {typeid(ORAPod), {2, 22, 23, 80}, 1, 0, 1, 0x4803612f, 0x4020000013c2, true},
        {typeid(DB2Pod), {37, 62, 103}, 1, 1, 1, 0x4803612f, 0x4020000013c2, true},
        {typeid(InformixPod), {3}, 1, 0, 1, 0x4803612f, 0x4020000013c2, true},
        {typeid(MSSQLPod), {4, 16, 70, 81}, 1, 0, 1, 0x5803772f, 0x4020000013d2, true},
        {typeid(SybasePod), {5}, 1, 0, 1, 0x4803633f, 0x4020000013c2, false},
        {typeid(MSExMBPod), {8, 14, 54}, 0, 1, 1, 0x4c8341ff, 0x4028000013c2, false},
        {typeid(MSExDBPod), {9, 15, 53}, 0, 0, 1, 0x4903552f, 0x20004020080093d2, false},
        {typeid(MSExPubPod), {35, 44, 55}, 0, 1, 1, 0x488341ff, 0x4028000013c2, false},
        {typeid(MSExArchiverPod), {67, 68}, 0, 0, 1, 0x4c03413f, 0x4020000013c2, false},
        {typeid(MSExMigratorPod), {45, 56, 57, 82}, 0, 1, 1, 0x4c03413f, 0x4028000013c2, false},
        {typeid(LotusNotesDBPod), {6, 51, 59, 77}, 1, 0, 1, 0x4803612f, 0x4020000413c2, true},
        {typeid(LotusNotesDocPod), {7, 52, 60}, 1, 1, 1, 0x488361ef, 0x402008e413c2, true},
        {typeid(MSSharePointDBPod), {32, 69}, 0, 0, 1, 0x48034129, 0x4020000013c2, true},
        {typeid(MSSharePointDocPod), {46, 78}, 0, 1, 1, 0x488341ef, 0x4728000013c2, true},
        {typeid(GroupwiseDBPod), {71}, 0, 0, 1, 0x4903412f, 0x4020000013c2, true},
        {typeid(NDSPod), {10}, 0, 1, 1, 0x4803412f, 0x4020000013c2, true},
        {typeid(SDMPod), {24, 48}, 0, 0, 1, 0x488341ef, 0x4020000013c2, true},
        {typeid(SAPPod), {61, 79}, 1, 0, 0, 0x4803010f, 0x4020000013c2, true},
        {typeid(SAPHANAPod), {135}, 1, 1, 0, 0x4803010f, 0x4020000013c2, true},
        {typeid(ProxyHostPod), {25, 40}, 0, 0, 1, 0x488341ef, 0x4020000013c2, true},
        {typeid(ADPod), {41}, 0, 1, 1, 0x488341ef, 0x4020000013c2, true},
        {typeid(ImageLevelPod), {65, 75, 76, 87}, 0, 0, 1, 0x688341ff, 0x44020000013c2, false},
        {typeid(NSMigratorPod), {73}, 0, 0, 1, 0x4c03633f, 0x4020000013c2, false},
        {typeid(NASNDMPPod), {13}, 0, 1, 1, 0x4803632f, 0x402000001bc2, true},
        {typeid(YRPod), {47, 50, 84, 107}, 0, 0, 1, 0x481f010f, 0x4020000013c2, true},
        {typeid(SPPMigratorPod), {89}, 0, 1, 1, 0x4803413f, 0x4020000013d2, false},
        {typeid(LotusDocMigratorPod), {90}, 0, 1, 1, 0x4803553f, 0x4020000017d2, false},
        {typeid(MYSQLPod), {104}, 1, 0, 1, 0x4803633f, 0x4020000013c2, false},
        {typeid(VirtualServerPod), {106, 130}, 1, 1, 1, kAll, kAll, false},
        {typeid(ContentStorePod), {124}, 0, 1, 1, kAll, kAll, false},
        {typeid(PostgreSQL), {125}, 1, 0, 1, kAll, kAll, false},
        {typeid(SybaseIQ), {126}, 1, 0, 1, kAll, kAll, false},
        {typeid(EDC), {127}, 1, 0, 1, kAll, kAll, false},
        {typeid(Documentum), {128}, 1, 0, 1, kAll, kAll, false},
        {typeid(ObjectStore), {131}, 0, 1, 1, kAll, kAll, false},
        {typeid(SRMFS), {600}, 0, 1, 1, kAll, kAll, false},
        {typeid(CloudAppsPod), {134}, 0, 1, 1, kAll, kAll, false},
    };
    return cases;
}

// Bits that single agent types accept beyond their class's masks.
uint64_t extraBackupBits(int appType) { return appType == 58 ? 0x4000000 : 0; }

uint64_t extraRestoreBits(int appType) {
    switch (appType) {
    case 11: case 33: case 34: case 42: case 43: return 0x4000000008200000;
    case 12: case 86: return 0x700000000;
    case 19: return 0x4000000000200000;
    default: return 0;
    }
}

PodBackupParams backupParams(const char* text) {
    PodBackupParams params;
    std::strncpy(params.text, text, sizeof params.text - 1);
    return params;
}

TEST(PodFactoryTest, MakesTheListedClassForEveryListedId) {
    for (const ClassCase& c : classCases()) {
        for (int id : c.ids) {
            SCOPED_TRACE(id);
            std::unique_ptr<Pod> pod = PodFactory::GetPod(id);
            ASSERT_NE(pod, nullptr);
            const Pod& object = *pod;
            EXPECT_EQ(std::type_index(typeid(object)), c.type);
            EXPECT_EQ(pod->AppType(), id);
            EXPECT_EQ(pod->SupportsInstances(), c.instances);
            EXPECT_EQ(pod->SupportsBackupSets(), c.backupSets);
            EXPECT_EQ(pod->SupportsSubclients(), c.subclients);
        }
    }
}

TEST(PodFactoryTest, EveryOtherIdHasNoClass) {
    std::set<int> listed;
    for (const ClassCase& c : classCases()) listed.insert(c.ids.begin(), c.ids.end());
    for (int id = -5; id <= 700; ++id) {
        if (!listed.count(id)) {
            EXPECT_EQ(PodFactory::GetPod(id), nullptr) << id;
        }
    }
    for (int id : {INT_MIN, -2, 0, 26, 93, 105, 601, INT_MAX}) EXPECT_EQ(PodFactory::GetPod(id), nullptr) << id;
}

TEST(PodFactoryTest, EveryCatalogueIdButTheEndRowHasAClass) {
    for (const YCLAppType& row : YCL_suppAppTypes) {
        bool isEnd = row.appType == 0;
        EXPECT_EQ(PodFactory::GetPod(static_cast<int>(row.appType)) == nullptr, isEnd) << row.name;
    }
    for (const YCLAppType& row : YCL_suppAppTypeslessThanREL_8) {
        bool isEnd = row.appType == 0;
        EXPECT_EQ(PodFactory::GetPod(static_cast<int>(row.appType)) == nullptr, isEnd) << row.name;
    }
}

TEST(PodFactoryTest, SapHanaIsSapWithBackupSets) {
    std::unique_ptr<Pod> pod = PodFactory::GetPod(135);
    ASSERT_NE(dynamic_cast<SAPPod*>(pod.get()), nullptr);
    EXPECT_TRUE(pod->SupportsInstances());
    EXPECT_TRUE(pod->SupportsBackupSets());
    EXPECT_FALSE(pod->SupportsSubclients());
}

TEST(PodTest, EachSingleOptionBitIsAllowedExactlyByItsMask) {
    for (const ClassCase& c : classCases()) {
        for (int id : c.ids) {
            SCOPED_TRACE(id);
            std::unique_ptr<Pod> pod = PodFactory::GetPod(id);
            ASSERT_NE(pod, nullptr);
            uint64_t backupAllowed = c.backupMask | extraBackupBits(id);
            uint64_t restoreAllowed = c.restoreMask | extraRestoreBits(id);
            for (int bit = 0; bit < 64; ++bit) {
                uint64_t option = uint64_t{1} << bit;
                EXPECT_EQ(pod->ValidateBackupOptions(option, {}), (backupAllowed & option) ? 0 : option) << bit;
                EXPECT_EQ(pod->ValidateRestoreOptions(option, {}), (restoreAllowed & option) ? 0 : option) << bit;
            }
        }
    }
}

TEST(PodTest, FullBackupAlsoAllowsIndexCreationWhereMarked) {
    for (const ClassCase& c : classCases()) {
        std::unique_ptr<Pod> pod = PodFactory::GetPod(c.ids.front());
        SCOPED_TRACE(c.ids.front());
        bool indexAllowed = c.fullAllowsCreateIndex || (c.backupMask & 0x10);
        EXPECT_EQ(pod->ValidateBackupOptions(0x11, {}), indexAllowed ? 0u : 0x10u);
        EXPECT_EQ(pod->ValidateBackupOptions(0x10, {}), (c.backupMask & 0x10) ? 0u : 0x10u);
    }
}

TEST(PodTest, ClassesWithoutMasksAcceptEveryOption) {
    for (const ClassCase& c : classCases()) {
        if (c.backupMask != kAll) continue;
        std::unique_ptr<Pod> pod = PodFactory::GetPod(c.ids.front());
        EXPECT_EQ(pod->ValidateBackupOptions(kAll, {}), 0u);
        EXPECT_EQ(pod->ValidateRestoreOptions(kAll, {}), 0u);
    }
    OtherApp other(0);
    EXPECT_TRUE(other.SupportsInstances());
    EXPECT_FALSE(other.SupportsBackupSets());
    EXPECT_TRUE(other.SupportsSubclients());
    EXPECT_EQ(other.ValidateBackupOptions(kAll, {}), 0u);
    EXPECT_EQ(other.ValidateRestoreOptions(kAll, {}), 0u);
}

TEST(PodTest, ValidatorsAnswerTheLowestRefusedBit) {
    struct Case {
        int appType;
        bool backup;
        uint64_t options;
        uint64_t expected;
    } cases[] = {
        {22, true, 0x10, 0x10},                               // index without full backup
        {22, true, 0x11, 0},
        {22, true, 0x8000000000000010, 0x10},                 // lowest refused bit first
        {58, true, 0x4000000, 0},                             // continuous indexing for 58 only
        {66, true, 0x4000000, 0x4000000},
        {1, false, 0x4000000000000000, 0x4000000000000000},   // no widening for 1
        {33, false, 0x4000000000000000, 0},
        {12, false, 0x700000000, 0},
        {19, false, 0x4000000000200000, 0},
        {19, false, 0x8000000, 0x8000000},
        {9, false, 0x20004020080093d2, 0},                    // the whole mask, bit 61 included
    };
    for (const Case& c : cases) {
        std::unique_ptr<Pod> pod = PodFactory::GetPod(c.appType);
        ASSERT_NE(pod, nullptr);
        uint64_t answer = c.backup ? pod->ValidateBackupOptions(c.options, {})
                                   : pod->ValidateRestoreOptions(c.options, {});
        EXPECT_EQ(answer, c.expected) << c.appType << " " << std::hex << c.options;
    }
}

TEST(PodTest, NotesTransactionLogsRefuseAFullBackup) {
    struct Case {
        const char* text;
        uint64_t options;
        uint64_t expected;
    } cases[] = {
        {"transaction logs", 0x1, 0x1},
        {"transaction logs", 0x11, 0x1},
        {"transaction logs", 0x2, 0},
        {"Transaction logs", 0x1, 0},
        {"transaction logs ", 0x1, 0},
        {"", 0x11, 0},
    };
    for (int id : {6, 51, 59, 77}) {
        std::unique_ptr<Pod> pod = PodFactory::GetPod(id);
        for (const Case& c : cases) {
            EXPECT_EQ(pod->ValidateBackupOptions(c.options, backupParams(c.text)), c.expected) << id << " '" << c.text << "'";
        }
    }
    // Only the Notes database class reads the text.
    EXPECT_EQ(PodFactory::GetPod(22)->ValidateBackupOptions(0x1, backupParams("transaction logs")), 0u);
}

TEST(PodTest, UnterminatedLeadingTextIsReadWithinItsBuffer) {
    PodBackupParams params;
    std::memset(params.text, 'x', sizeof params.text);
    EXPECT_EQ(PodFactory::GetPod(6)->ValidateBackupOptions(0x1, params), 0u);
}

TEST(OptcmpTest, AnswersTheLowestRequestedBitNotAllowed) {
    struct Case {
        uint64_t requested;
        uint64_t allowed;
        uint64_t expected;
    } cases[] = {
        {0x6, 0x2, 0x4},
        {0x6, 0x6, 0},
        {0, 0, 0},
        {0x8000000000000001, 0x1, 0x8000000000000000},
        {0xff, 0xf0, 0x1},
        {kAll, kAll, 0},
        {kAll, 0, 0x1},
        {0x80000000, 0, 0x80000000},
    };
    for (const Case& c : cases) EXPECT_EQ(optcmp(c.requested, c.allowed), c.expected) << std::hex << c.requested;
}

}  // namespace pods_test
