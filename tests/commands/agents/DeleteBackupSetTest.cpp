#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"
#include "ysdk/Session.h"

namespace delete_backup_set_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: backupset [-hs hubserver] -c client -a Datapod -b backupset [-tf tokenfile] [-tk token] "
    "[-af argsfile] [-skc skip confirmation] [-h]\n";
const std::string kArchiverPrompt =
    "Deleting this entity will result in pruning archiver jobs. \nTo confirm this action ,type yes or no: \n";
const std::string kInvalid = "Invalid input please enter yes or no\n";
const std::string kReadFailed = "Error: Failed to read user option\n";
const std::string kDeleted = "Deleted backupset successfully.\n";

class DeleteBackupSetTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        ytest::CommandTest::SetUp();
        traceCalls();
    }
    // A backup set Scratch (id 50) of linux01's file-system agent, marked
    // with archived-data bits.
    void addScratchSet(int bits) {
        changeHubcell("DELETE FROM backup_sets WHERE id = 50; "
                      "INSERT INTO backup_sets(id, instance_id, name) VALUES (50, 1, 'Scratch');");
        ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "backupset", 50, bits).ok());
    }
};

// The confirmation for ydelete backupset, which asks about archiver jobs only:
// what the Hubserve answers about the set, what the operator types, and
// what the command prints, answers and does.
TEST_F(DeleteBackupSetTest, ConfirmsArchivedDataDeletionAsTheOperatorAnswers) {
    struct Case {
        const char* what;
        int bits;            // archived-data bits of the backup set
        std::string input;   // what the operator types
        YAPI_OutputMode mode;
        int code;
        std::string prompts;  // what reaches standard error
        std::string printed;  // standard output (console) or the output string (API)
        bool deleted;
    } cases[] = {
        {"nothing archived: no question", 0, "", YAPI_CONSOLE, 0, "", kDeleted, true},
        {"YES in capitals confirms", 1, "YES\n", YAPI_CONSOLE, 0, kArchiverPrompt, kDeleted, true},
        {"y is asked again, then no declines", 1, "y\nno\n", YAPI_CONSOLE, 0, kArchiverPrompt + kArchiverPrompt,
         kInvalid, false},
        {"end of input fails and deletes nothing", 1, "", YAPI_CONSOLE, 2, kArchiverPrompt, kReadFailed, false},
        {"end of input after an invalid answer", 1, "maybe\n", YAPI_CONSOLE, 2, kArchiverPrompt + kArchiverPrompt,
         kInvalid + kReadFailed, false},
        // Reference copy jobs are not asked about for a backup set.
        {"reference copy data only: no question", 2, "", YAPI_CONSOLE, 0, "", kDeleted, true},
        {"both bits: only the archiver question", 3, "yes\n", YAPI_CONSOLE, 0, kArchiverPrompt, kDeleted, true},
        {"API mode: the texts go to the output string", 1, "y\nno\n", YAPI_API, 0,
         kArchiverPrompt + kArchiverPrompt, kInvalid, false},
        {"API mode: a failed read too", 1, "", YAPI_API, 2, kArchiverPrompt, kReadFailed, false},
    };
    for (const Case& c : cases) {
        addScratchSet(c.bits);
        clearJournal();
        ytest::CommandRun run =
            ytest::runCommandWithInput(yclDeleteBackupSet, " -c linux01 -a Y_LINUX_FS -b scratch", c.input, c.mode);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.err, c.prompts) << c.what;
        EXPECT_EQ(c.mode == YAPI_API ? run.output : run.out, c.printed) << c.what;
        EXPECT_EQ(c.mode == YAPI_API ? run.out : run.output, "") << c.what;
        EXPECT_EQ(journal("YSDKArchiveDataExistanceCheck").size(), 1u) << c.what;
        EXPECT_EQ(journal("YSDKDeleteBackupSet").size(), c.deleted ? 1u : 0u) << c.what;
        // A declined deletion closes the session itself; the frame closes it on every other road.
        EXPECT_EQ(calls().back(), "YSDKDeInitialize") << c.what;
        EXPECT_EQ(ysdk::currentSession(), nullptr) << c.what;
    }
}

TEST_F(DeleteBackupSetTest, DescribesTheBackupSetToTheCheckAndDeletesTheTwinSpelledAsTyped) {
    addScratchSet(0);
    // Archive (2) and archive (3) differ only in case: spelled as neither,
    // the name leaves unsaid which is meant, and nothing is asked or deleted.
    ytest::CommandRun run = ytest::runCommand(yclDeleteBackupSet, " -c LINUX01 -a Y_LINUX_FS -b ARCHIVE");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "backupset: Error 0x303: BackupSet name ARCHIVE is ambiguous: none has exactly this name and "
                       "several differ from it only in case\n");
    EXPECT_TRUE(journal("YSDKArchiveDataExistanceCheck").empty());
    EXPECT_TRUE(journal("YSDKDeleteBackupSet").empty());
    // Spelled as the later one: it is deleted, and named, as its twin stays.
    clearJournal();
    run = ytest::runCommand(yclDeleteBackupSet, " -c LINUX01 -a Y_LINUX_FS -b archive");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, kDeleted + "The backup set deleted is archive (id 3); its twin Archive (id 2) stays.\n");
    EXPECT_EQ(firstCall("YSDKArchiveDataExistanceCheck").field("entity0"),
              "type=6 client=1:LINUX01 backupSet=3:archive agent=Linux File System");
    expectSent("YSDKDeleteBackupSet",
               {"client.id", "client.name", "appType.id", "appType.name", "instance.id", "instance.name",
                "backupSet.id", "backupSet.name"},
               {"1", "LINUX01", "29", "Y_LINUX_FS", "1", "", "3", "archive"}, "the request");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                                 "YSDKGetInstances", "YSDKGetBackupSets",
                                                 "YSDKArchiveDataExistanceCheck", "YSDKDeleteBackupSet",
                                                 "YSDKDeInitialize"}));
}

TEST_F(DeleteBackupSetTest, SkipConfirmationDeletesWithoutTheCheck) {
    addScratchSet(1);
    ytest::CommandRun run = ytest::runCommandWithInput(yclDeleteBackupSet, " -c linux01 -a Y_LINUX_FS -b Scratch -skc", "");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, kDeleted);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(journal("YSDKArchiveDataExistanceCheck").empty());
    EXPECT_EQ(journal("YSDKDeleteBackupSet").size(), 1u);
}

TEST_F(DeleteBackupSetTest, RefusesBeforeTheCheck) {
    const std::string helpPage = ytest::HelpPage(
        "Deletes a Backupset", kUsage,
        {{"hs", "Hubserver host name"},
         {"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"},
         {"b", "Name of the Backupset to be deleted"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"af", "Reads arguments from a file"},
         {"skc", "skips confirmation"},
         {"h", "Displays help"}});
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string longName(1024, 'b');
    const ytest::RunCase cases[] = {
        // The default backup set is refused before any question, -skc or not.
        {"the default backup set", " -c linux01 -a Y_LINUX_FS -b DefaultBackupSet", 2,
         {Error("backupset: Error 0x306: The operation is not allowed on the default backup set.\n")}},
        {"the default backup set with -skc", " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -skc", 2,
         {Error("backupset: Error 0x306: The operation is not allowed on the default backup set.\n")}},
        {"a deconfigured client", " -c oldhost -a Y_LINUX_FS -b x", 2,
         {Error("backupset: " + ytest::kClientDeconfigured + "\n")}},
        {"no such backup set", " -c linux01 -a Y_LINUX_FS -b Archives", 2,
         {Error("backupset: Error 0x303: Invalid BackupSet name Archives\n")}},
        {"an agent the client lacks", " -c linux01 -a Y_AIX_FS -b Archive", 2,
         {Error("backupset: Error 0x303: Datapod Y_AIX_FS is not installed on the client\n")}},
        {"no client", " -a Y_LINUX_FS -b Archive", 1,
         {Error("backupset: Error 0x302: Client name not specified\n"), Text(usage)}},
        {"no Datapod", " -c linux01 -b Archive", 1,
         {Error("backupset: Error 0x302: Datapod not specified\n"), Text(usage)}},
        {"an unknown Datapod", " -c linux01 -a y_linux_fs -b Archive", 1,
         {Error("backupset: Error 0x303: Unsupported Datapod Type y_linux_fs\n")}},
        {"an Oracle Datapod", " -c linux01 -a Y_ORACLE -b Archive", 1,
         {Error("backupset: Error 0x303: Only FileSystem and NAS Datapods are supported by this command\n")}},
        {"the virtual server Datapod", " -c linux01 -a Y_VIRTUAL_SERVER -b Archive", 1,
         {Error("backupset: Error 0x303: Only FileSystem and NAS Datapods are supported by this command\n")}},
        {"no backup set", " -c linux01 -a Y_LINUX_FS", 1,
         {Error("backupset: Error 0x302: BackupSet name not specified\n"), Text(usage)}},
        {"a name that does not fit", " -c linux01 -a Y_LINUX_FS -b " + longName, 1,
         {Error("backupset: Error 0x305: Backupset name cannot be more than 1023 characters\n")}},
        {"an unreadable argument file", " -af /nonexistent/args", 1,
         {Error("backupset: Error 0x30a: Unable to open the file [/nonexistent/args] given with the option -af.\n")}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    // oldhost (5) is deconfigured, but OLDHOST (6), later in the list, is the one found.
    changeHubcell("UPDATE clients SET inactive = 1 WHERE id = 6;");
    expectRuns(yclDeleteBackupSet, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKArchiveDataExistanceCheck").empty()) << c.what;
        EXPECT_TRUE(journal("YSDKDeleteBackupSet").empty()) << c.what;
    });
}

TEST_F(DeleteBackupSetTest, FailuresOfTheHubserveDeleteNothing) {
    struct Case {
        const char* call;
        bool deleteMade;
    } cases[] = {{"YSDKGetBackupSets", false}, {"YSDKArchiveDataExistanceCheck", false}, {"YSDKDeleteBackupSet", true}};
    for (const Case& c : cases) {
        addScratchSet(0);
        failCall(c.call, 0x202);
        clearJournal();
        ytest::CommandRun run = ytest::runCommandWithInput(yclDeleteBackupSet, " -c linux01 -a Y_LINUX_FS -b Scratch", "yes\n");
        EXPECT_EQ(run.code, 2) << c.call;
        EXPECT_EQ(run.err, "backupset: Error 0x202: The Hubserve cannot be reached\n") << c.call;
        EXPECT_EQ(run.out, "") << c.call;
        EXPECT_EQ(journal("YSDKDeleteBackupSet").size(), c.deleteMade ? 1u : 0u) << c.call;
        clearFaults();
    }
    // The set is still there: the last failure was the deletion's.
    clearJournal();
    EXPECT_EQ(ytest::runCommand(yclDeleteBackupSet, " -c linux01 -a Y_LINUX_FS -b Scratch -skc").code, 0);
}

TEST_F(DeleteBackupSetTest, ArgumentFileKeysAndLaterOptions) {
    addScratchSet(0);
    const std::string file = root + "/delete.args";
    ytest::writeFile(file, "[client]\nlinux01\n[dataagent]\nY_LINUX_FS\n[backupset]\nnothing\n");
    // -b after -af replaces the file's backup set.
    ytest::CommandRun run = ytest::runCommand(yclDeleteBackupSet, " -af " + file + " -b Scratch");
    EXPECT_EQ(run.code, 0) << run.err;
    expectSent("YSDKDeleteBackupSet", {"client.name", "backupSet.name"}, {"linux01", "Scratch"}, "file then -b");
    // The file after -b replaces it.
    clearJournal();
    run = ytest::runCommand(yclDeleteBackupSet, " -b Scratch -af " + file);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "backupset: Error 0x303: Invalid BackupSet name nothing\n");
}

}  // namespace delete_backup_set_test
