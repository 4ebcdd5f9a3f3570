#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>

#include "commands/protection/BackupOptions.h"
#include "sdk/OptionFlags.h"

namespace backup_options_test {

// The positions of an option string that hold '1'.
std::set<int> setPositions(const char (&options)[1024]) {
    std::set<int> positions;
    for (int i = 0; i < 1023; ++i)
        if (options[i] == '1') positions.insert(i);
    return positions;
}

TEST(GenerateBackupOptions, TurnsNamesIntoBitsAndPositions) {
    struct Case {
        std::list<std::string> names;
        std::string answer;
        int backupBits;
        std::set<int> positions;
        int snapshotBits;
        unsigned nasBits;
    } cases[] = {
        {{}, "", 0x100, {3}, 0x8, 0x4},
        {{"YB_START_SUSPENDED", "YB_SNAPSHOT"}, "", 0x100 | 0x40000000 | 0x40000, {3}, 0x8, 0x4},
        {{"YB_FULL"}, "", 0x101, {3}, 0x8, 0x4},
        {{"YB_SQL_BKP_FILE_GROUPS"}, "", 0x100 | 0x10000000, {3}, 0x8, 0x4},
        {{"YB_BKP_ALL_INSTANCE", "YB_SNAP_BACKUP_TO_TAPE", "YB_WAIT_INLINE_COPY_RES"},
         "", 0x100, {0, 3, 25, 41}, 0x8, 0x4},
        {{"YB_CLEAR_RO_FLAG", "YB_IMPORT_SNAPSHOT_FLAG"}, "", 0x100, {3}, 0xb, 0x4},
        {{"YB_NAS_BACKUPFROMSNAPSHOT", "YB_NAS_BLOCKBACKUP"}, "", 0x100, {3}, 0x8, 0x134},
        {{"yb_full"}, "yb_full", 0x100, {3}, 0x8, 0x4},
        {{"YB_INCREMENTAL", "YB_NO_SUCH", "YB_ASR"}, "YB_NO_SUCH", 0x102, {3}, 0x8, 0x4},
        {{"YB_ORACLE_LOG_BKP"}, "", 0x100, {3, 26}, 0x8, 0x4},
    };
    for (const Case& c : cases) {
        const std::string what = c.names.empty() ? "no names" : c.names.front();
        // Outputs start with values of their own, which are kept.
        int backupBits = 0x100;
        char advanced[1024];
        fillOptionFlags(advanced, true);
        advanced[3] = '1';
        int snapshotBits = 0x8;
        unsigned nasBits = 0x4;
        EXPECT_EQ(GenerateBackupOptions(c.names, backupBits, advanced, snapshotBits, nasBits), c.answer) << what;
        EXPECT_EQ(backupBits, c.backupBits) << what;
        EXPECT_EQ(setPositions(advanced), c.positions) << what;
        EXPECT_EQ(snapshotBits, c.snapshotBits) << what;
        EXPECT_EQ(nasBits, c.nasBits) << what;
    }
}

}  // namespace backup_options_test
