// The names the commands store: a command that gives an entity a new name
// refuses one that holds a control character (C0, DEL or C1) or is no
// well-formed UTF-8 text, with code 1, before it sends anything; the store
// keeps no such row. A barcode goes to the Hubserve as typed, which refuses
// it there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "kslib/PlainText.h"
#include "support/CommandTest.h"
#include "support/Harness.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace stored_names_test {

class StoredNamesTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        for (const char* fixture : {"tracking.sql", "replication.sql"})
            ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath(fixture)).ok()) << fixture;
    }
};

// Each command that stores a name, with the words around the name ("%" is the
// name) and what its refusal calls the name.
struct Storing {
    const char* what;
    ytest::CommandFunction command;
    std::vector<std::string> words;
    const char* table;
    const char* named;
};

TEST_F(StoredNamesTest, EveryCommandThatStoresANameRefusesABrokenOneBeforeSending) {
    const Storing commands[] = {
        {"ycreate sp",
         yclCreateSP,
         {"ycreate", "sp", "-sp", "%", "-m", "ma02", "-l", "Disk Library"},
         "storage_policies",
         "Storage policy name"},
        {"ycreate spcopy",
         yclCreateSPCopy,
         {"ycreate", "spcopy", "-sp", "SP_Daily", "-n", "%", "-m", "ma02", "-l", "Disk Library"},
         "storage_policy_copies",
         "Copy name"},
        {"ycreate instance",
         yclCreateInstance,
         {"ycreate",  "instance", "-c",        "linux01",   "-a",      "Y_ORACLE", "-n",     "%",   "-dsp",
          "SP_Daily", "-csp",     "SP_Weekly", "-lsp",      "SP_Logs", "-hu",      "oracle", "-oh", "/u01",
          "-ocu",     "sys",      "-ocp",      "connectPw", "-ocs",    "orcl",     "-ct",    "no"},
         "instances",
         "Instance name"},
        {"ycreate backupset",
         yclCreateBackupSet,
         {"ycreate", "backupset", "-c", "linux01", "-a", "Y_LINUX_FS", "-n", "%"},
         "backup_sets",
         "BackupSet name"},
        {"ycreate subclient",
         yclCreateSubclient,
         {"ycreate", "subclient", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet", "-sp", "SP_Daily",
          "-n", "%", "-f", "/opt"},
         "subclients",
         "Subclient name"},
        {"ycreate repset",
         yclCreateRepSet,
         {"ycreate", "repset", "-c", "winrep", "-a", "Y_FILE_REPLICATION", "-n", "%", "-rp", "RP_Files"},
         "replication_sets",
         "RepSet name"},
        {"ycreate user", yclCreateUser, {"ycreate", "user", "-u", "%", "-p", "Stored#1"}, "users", "User name"},
        {"ycreate location",
         yclCreateLocation,
         {"ycreate", "location", "-loc", "%", "-type", "stationary"},
         "locations",
         "Export location name"},
        {"ycreate container",
         yclCreateContainer,
         {"ycreate", "container", "-container", "%"},
         "containers",
         "Container name"},
        {"ycreate shelf",
         yclCreateMediaShelf,
         {"ycreate", "shelf", "-shelf", "%"},
         "libraries",
         "Export MediaShelf name"},
        {"ycreate iron",
         yclCreateIronMountain,
         {"ycreate", "iron", "-iron", "%"},
         "iron_mountain_ids",
         "Iron Mountain ID"},
        {"ycreate trp",
         yclCreateTapetrailPolicy,
         {"ycreate", "trp", "-trp", "%", "-srctype", "100", "-srcname", "all", "-desttype", "100", "-destname", "any"},
         "tapetrail_policies",
         "TapetrailPolicy name"},
        {"ymodify location -newname",
         yclModifyLocation,
         {"ymodify", "location", "-loc", "Offsite Vault", "-newname", "%"},
         "locations",
         "Export location name"},
        {"ylibrary scratchpool -o 1",
         ytest::LibraryCommand("scratchpool"),
         {"ylibrary", "scratchpool", "-l", "Tape Library 1", "-srp", "%", "-o", "1", "-dmt", "LTO-8", "-type", "1"},
         "scratch_pools",
         "Scratch Pool name"},
    };
    const struct {
        const char* what;
        std::string name;
        const char* refusal;
    } hostile[] = {
        {"a line end", "a\nb", "cannot hold a line end or another control character"},
        {"a tab", "a\tb", "cannot hold a line end or another control character"},
        {"DEL", "ab\x7f", "cannot hold a line end or another control character"},
        {"a terminal escape sequence", "\x1b[2Jx", "cannot hold a line end or another control character"},
        {"NEL, a C1 control", "a\u0085b", "cannot hold a line end or another control character"},
        {"CSI, the C1 control that starts a sequence", "\u009b2Jx",
         "cannot hold a line end or another control character"},
        {"U+009F, the last C1 control", "ab\u009f", "cannot hold a line end or another control character"},
        {"a cut character", "ab\xc3", "is not well-formed UTF-8 text"},
        {"an overlong form", "a\xc0\xaf", "is not well-formed UTF-8 text"},
        {"a surrogate", "a\xed\xa0\x80", "is not well-formed UTF-8 text"},
        {"a value above U+10FFFF", "a\xf4\x90\x80\x80", "is not well-formed UTF-8 text"},
        {"bytes of no character", "\xff\xfe", "is not well-formed UTF-8 text"},
    };
    int stored = 0;
    for (const Storing& storing : commands) {
        const int64_t before = hubcellNumber(std::string("SELECT count(*) FROM ") + storing.table);
        for (const auto& h : hostile) {
            std::vector<std::string> words = storing.words;
            for (std::string& word : words)
                if (word == "%") word = h.name;
            const ytest::CommandRun run = ytest::runCommandArgv(storing.command, words);
            const std::string what = std::string(storing.what) + ", " + h.what;
            EXPECT_EQ(run.code, 1) << what << ": " << run.err;
            EXPECT_NE(run.err.find(std::string(storing.named) + " " + h.refusal), std::string::npos)
                << what << ": " << run.err;
            EXPECT_NE(run.err.find("Error 0x303"), std::string::npos) << what << ": " << run.err;
        }
        EXPECT_EQ(hubcellNumber(std::string("SELECT count(*) FROM ") + storing.table), before) << storing.what;

        // A no-break space is no control character: a name may hold it.
        const std::string noBreak = std::string("No\u00a0Break ") + std::to_string(++stored);
        std::vector<std::string> words = storing.words;
        for (std::string& word : words)
            if (word == "%") word = noBreak;
        const ytest::CommandRun run = ytest::runCommandArgv(storing.command, words);
        EXPECT_EQ(run.code, 0) << storing.what << ", a no-break space: " << run.err;
        EXPECT_EQ(
            hubcellNumber(std::string("SELECT count(*) FROM ") + storing.table + " WHERE name = '" + noBreak + "'"), 1)
            << storing.what << ", a no-break space";
    }
}

// The commands that give a medium a barcode send it as typed; the Hubserve
// refuses a barcode no medium may have, naming it, and stores nothing.
TEST_F(StoredNamesTest, EveryCommandThatGivesABarcodeHasABrokenOneRefusedByTheHubserve) {
    changeHubcell("UPDATE drives SET media_id = 2 WHERE id = 1;");
    const struct {
        const char* what;
        ytest::CommandFunction command;
        std::vector<std::string> words;
        const char* sink;
    } commands[] = {
        {"ymedia discover",
         yclDiscoverMedia,
         {"ymedia", "discover", "-l", "Tape Library 1", "-srp", "Default Scratch", "-mt", "LTO-8", "-b", "%"},
         "discover"},
        {"ydrive stampmedia",
         ytest::DriveCommand("stampmedia"),
         {"ydrive", "stampmedia", "-dr", "Drive 1", "-l", "Tape Library 1", "-b", "%"},
         "stampmedia"},
        {"ymodify shelf -o 2",
         yclModifyMediaShelf,
         {"ymodify", "shelf", "-shelf", "Shelf A", "-o", "2", "-b", "%", "-srp", "Shelf Scratch", "-loc",
          "Offsite Vault"},
         "shelf"},
    };
    const struct {
        const char* what;
        std::string barcode;
        const char* code;
    } broken[] = {
        {"a line end", "NL\nX", "0x40000024"},
        {"an escape sequence", "\x1b[2JX", "0x40000024"},
        {"CSI, a C1 control", "\u009b2JX", "0x40000024"},
        {"bytes of no character", "X\xff\xfe", "0x40000025"},
        {"1024 bytes", std::string(1024, 'B'), "0x40000026"},
    };
    for (const auto& c : commands) {
        const std::string before = hubcellText("SELECT count(*) || group_concat(barcode) FROM media");
        for (const auto& b : broken) {
            std::vector<std::string> words = c.words;
            for (std::string& word : words)
                if (word == "%") word = b.barcode;
            const ytest::CommandRun run = ytest::runCommandArgv(c.command, words);
            const std::string what = std::string(c.what) + ", " + b.what;
            EXPECT_EQ(run.code, 2) << what << ": " << run.err;
            EXPECT_EQ(run.err.rfind(std::string(c.sink) + ": Error " + b.code + ": The barcode " +
                                        kslib::escapeControls(b.barcode) + " cannot be a medium's.",
                                    0),
                      0u)
                << what << ": " << run.err;
        }
        EXPECT_EQ(hubcellText("SELECT count(*) || group_concat(barcode) FROM media"), before) << c.what;
    }
}

// A media shelf made with a name beyond ASCII is the shelf that name stands
// for in any case and spelling: a library command finds it, and no second
// shelf of that name is made.
TEST_F(StoredNamesTest, AShelfIsFoundByItsNameInAnyCaseOfItsAlphabet) {
    ASSERT_EQ(ytest::runCommandArgv(yclCreateMediaShelf, {"ycreate", "shelf", "-shelf", "\u00c9tag\u00e8re"}).code, 0);
    for (const char* spelling : {"\u00c9TAG\u00c8RE", "E\u0301tage\u0300re", "\u00e9tag\u00e8re"}) {
        const ytest::CommandRun scan =
            ytest::runCommandArgv(ytest::LibraryCommand("fullscan"), {"ylibrary", "fullscan", "-l", spelling});
        EXPECT_EQ(scan.code, 0) << spelling << ": " << scan.err;
        EXPECT_EQ(scan.out, "Request successful.\n") << spelling;
        const ytest::CommandRun twin =
            ytest::runCommandArgv(yclCreateMediaShelf, {"ycreate", "shelf", "-shelf", spelling});
        EXPECT_EQ(twin.code, 2) << spelling << ": " << twin.err;
    }
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM libraries WHERE name_key = '\u00e9tag\u00e8re'"), 1);
}

}  // namespace stored_names_test
