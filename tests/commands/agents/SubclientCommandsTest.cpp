// ycreate subclient, ymodify subclient and ydelete subclient against the test
// Hubcell and the subclient fixture: what each prints, what it sent, and what
// the Hubserve holds afterwards.

#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace subclient_commands_test {

using ytest::Error;
using ytest::Text;

const std::string kCreateUsage =
    "Usage: subclient [-hs hubserver] -c client -a Datapod -b backupset -n subclient -sp storagepolicy -f content "
    "[-wc y|n] [-tf tokenfile] [-tk token] [-af argsfile] [-h]\n";
const std::string kModifyUsage =
    "Usage: subclient [-hs hubserver] -c client -a Datapod -i instance -b backupset -s subclient -sp storagepolicy "
    "-f content [-ow overwrite] [-drs dataReaders] [-wc y|n] [-tf tokenfile] [-tk token] [-af argsfile] [-h]\n";
const std::string kDeleteUsage =
    "Usage: subclient [-hs hubserver] -c client -a Datapod -b backupset [-i instance] -s subclient "
    "[-tf tokenfile] [-tk token] [-af argsfile] [-h]\n";

// A new file-system subclient of linux01's default backup set, content and name still to add.
const std::string kLinux = " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -sp SP_Daily";
const std::string kCreated = "Created subclient successfully.\n";
const std::string kModified = "Modified subclient successfully.\n";
const std::string kDeleted = "Deleted subclient successfully.\n";

class SubclientCommandsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ysdk::admin::Status loaded = ysdk::admin::loadHubcell(kHost, ytest::fixturePath("subclients.sql"));
        ASSERT_TRUE(loaded.ok()) << loaded.message;
    }

    std::string argsFile(const std::string& name, const std::string& text) {
        const std::string path = root + "/" + name;
        ytest::writeFile(path, text);
        return path;
    }

    // Runs a command that must succeed once; answers the fields of its YSDKSetSubclients request.
    ysdk::admin::JournalEntry setRequest(ytest::CommandFunction command, const std::string& args) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(command, args);
        EXPECT_EQ(run.code, 0) << args << ": " << run.err;
        std::vector<ysdk::admin::JournalEntry> sent = journal("YSDKSetSubclients");
        EXPECT_EQ(sent.size(), 1u) << args;
        return sent.empty() ? ysdk::admin::JournalEntry{} : sent.back();
    }

    ysdk::subclients::SubclientRecord stored(int64_t id) {
        ysdk::subclients::SubclientRecord record;
        ysdk::admin::Status read = ysdk::admin::readSubclient(kHost, id, &record);
        EXPECT_TRUE(read.ok()) << read.message;
        return record;
    }

};

TEST_F(SubclientCommandsTest, HelpPagesReadAsTheirTables) {
    const std::string createHelp = ytest::HelpPage(
        "Creates a Subclient", kCreateUsage,
        {{"hs", "Hubserver host name"},
         {"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"},
         {"b", "Backupset name"},
         {"n", "Name of the Subclient to be created"},
         {"sp", "Name of the Storage policy to be associated with the Subclient"},
         {"f", "File/Directory Path to be included as content in the new Subclient"},
         {"wc", "Does File/Directory Paths have wildcards (y|n)"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"af", "Reads arguments from a file"},
         {"h", "Displays help"}});
    expectRun(yclCreateSubclient, " -h", 0, {Text(createHelp)}, "create help");
    const std::string modifyHelp = ytest::HelpPage(
        "Modifies the content/Storage policy of a given subclient", kModifyUsage,
        {{"hs", "Hubserver host name"},
         {"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"},
         {"i", "Instance name"},
         {"b", "Backupset name"},
         {"s", "Name of the Subclient to be modified"},
         {"sp", "Name of the Storage policy to be associated with the Subclient"},
         {"f", "File/Directory Path to be included as content in the new Subclient"},
         {"ow", "If the contents needs to be overwritten (0|1)"},
         {"drs", "No. of Data Readers"},
         {"wc", "Does File/Directory Paths have wildcards (y|n)"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"af", "Reads arguments from a file"},
         {"h", "Displays help"}}) +
        "\nOf -sp and -f one is needed, or both: -sp alone changes only the storage policy, -f alone only the\n"
        "content (the new entries are added to it, or replace it with -ow 1). -i may be left out for a Datapod\n"
        "without instances, such as a file system, -b for one without backup sets: the first one serves.\n";
    expectRun(yclModifySubclient, " -h", 0, {Text(modifyHelp)}, "modify help");
    const std::string deleteHelp = ytest::HelpPage(
        "Deletes a Subclient", kDeleteUsage,
        {{"hs", "Hubserver host name"},
         {"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"},
         {"b", "Backupset Name"},
         {"i", "Instance Name"},
         {"s", "Name of the Subclient to be deleted"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"af", "Reads arguments from a file"},
         {"h", "Displays help"}});
    expectRun(yclDeleteSubclient, " -h", 0, {Text(deleteHelp)}, "delete help");
}

TEST_F(SubclientCommandsTest, CreateModifyAndDeleteAFileSystemSubclient) {
    traceCalls();
    ytest::CommandRun made = ytest::runCommand(
        yclCreateSubclient, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -sp SP_DAILY -n web -f /var/www -f /srv/web");
    EXPECT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(made.out, kCreated);
    ysdk::admin::JournalEntry created = firstCall("YSDKSetSubclients");
    EXPECT_EQ(created.field("operation"), "1");
    EXPECT_EQ(created.field("subclient.id"), "-1");
    EXPECT_EQ(created.field("subclient.name"), "web");
    EXPECT_EQ(created.field("backupSet.id"), "1");
    // SP_Daily and sp_daily, neither spelled as typed: the later one.
    EXPECT_EQ(created.field("storagePolicy.id"), "3");
    EXPECT_EQ(created.field("secondStoragePolicy.id"), "3");
    EXPECT_EQ(created.field("content"), "/var/www|/srv/web");

    ytest::CommandRun listed = ytest::runCommand(yclListSubclients, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet");
    EXPECT_NE(listed.out.find("web"), std::string::npos) << listed.out;

    clearJournal();
    expectRun(yclModifySubclient, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s WEB -f /opt/web -ow 1", 0,
              {Text(kModified)}, "modify");
    ysdk::admin::JournalEntry modified = firstCall("YSDKSetSubclients");
    EXPECT_EQ(modified.field("operation"), "3");
    EXPECT_EQ(modified.field("subclient.name"), "") << "a modify sends the id alone";
    EXPECT_EQ(modified.field("storagePolicy.id"), "-1");
    EXPECT_EQ(modified.field("content"), "/opt/web");
    const int64_t id = std::stoll(modified.field("subclient.id"));
    ysdk::subclients::SubclientRecord record = stored(id);
    EXPECT_EQ(record.name, "web");
    EXPECT_EQ(record.content, (std::vector<std::string>{"/opt/web"}));
    EXPECT_EQ(record.storagePolicy, "sp_daily");

    clearJournal();
    ytest::CommandRun removed =
        ytest::runCommand(yclDeleteSubclient, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s web");
    EXPECT_EQ(removed.code, 0) << removed.err;
    EXPECT_EQ(removed.out, kDeleted);
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                                 "YSDKGetInstances", "YSDKGetBackupSets", "YSDKGetSubclients",
                                                 "YSDKDeleteSubclient", "YSDKDeInitialize"}));
    EXPECT_EQ(firstCall("YSDKDeleteSubclient").field("subclient.id"), std::to_string(id));
    ysdk::subclients::SubclientRecord gone;
    EXPECT_FALSE(ysdk::admin::readSubclient(kHost, id, &gone).ok());
}

TEST_F(SubclientCommandsTest, CreateCallsTheLevelsInOrderAndSendsTheDefaults) {
    traceCalls();
    const std::string args = " -c linux01 -a Y_FILESYSTEM -b defaultBackupSet -sp SP_Daily -n fresh -f /data";
    ysdk::admin::JournalEntry sent = setRequest(yclCreateSubclient, args);
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                                 "YSDKGetInstances", "YSDKGetBackupSets", "YSDKGetSubclients",
                                                 "YSDKGetStoragePolicies", "YSDKSetSubclients",
                                                 "YSDKDeInitialize"}));
    EXPECT_EQ(sent.field("appType.id"), "29") << "Y_FILESYSTEM becomes the installed file-system type";
    EXPECT_EQ(sent.field("appType.name"), "Y_FILESYSTEM") << "the word as typed";
    const std::vector<std::pair<std::string, std::string>> defaults = {
        {"compression", "2"}, {"networkAgents", "2"},     {"dataStreams", "1"}, {"logStreams", "1"},
        {"singleInstancing", "1"}, {"dataReaders", "1"}, {"srmMark", "0"},     {"preserved", "1"},
        {"description", ""},  {"removals", ""},         {"sqlDatabases", ""}, {"preBackup", ""}};
    for (const auto& [field, value] : defaults) EXPECT_EQ(sent.field(field), value) << field;
}

TEST_F(SubclientCommandsTest, TheArgumentFileSetsTheSettingsButNotTheStreamCounts) {
    traceCalls();
    const std::string file = argsFile("create.txt",
                                      "[compressionat]\nma\n[networkagents]\n4\n[prebackup]\n/bin/pre\n"
                                      "[postbackup]\n/bin/post\n[prescan]\n/bin/prescan\n[postscan]\n/bin/postscan\n"
                                      "[singleinst]\nMediaAgent\n[datareaders]\n10\n[description]\nfirst\nsecond\n");
    ysdk::admin::JournalEntry sent = setRequest(yclCreateSubclient, kLinux + " -n settings -f /x -af " + file);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"compression", "1"},       {"networkAgents", "4"},
        {"dataStreams", "1"},       {"logStreams", "1"},
        {"singleInstancing", "2"},  {"dataReaders", "10"},
        {"preBackup", "/bin/pre"},  {"postBackup", "/bin/post"},
        {"preScan", "/bin/prescan"}, {"postScan", "/bin/postscan"},
        {"description", "first|second"}};
    for (const auto& [field, value] : expected) EXPECT_EQ(sent.field(field), value) << field;
}

TEST_F(SubclientCommandsTest, ArgumentFileContentReplacesEarlierEntriesAndLaterOnesAppend) {
    traceCalls();
    const std::string file = argsFile("content.txt", "[content]\n/a\n/b\n");
    ysdk::admin::JournalEntry sent =
        setRequest(yclCreateSubclient, kLinux + " -n listed -f /before -af " + file + " -f /after");
    EXPECT_EQ(sent.field("content"), "/a|/b|/after");
    const std::string withoutContent = argsFile("none.txt", "[sp]\nSP_Weekly\n");
    sent = setRequest(yclCreateSubclient, kLinux + " -n kept -f /before -af " + withoutContent);
    EXPECT_EQ(sent.field("content"), "/before") << "a file without the key leaves the list";
    EXPECT_EQ(sent.field("storagePolicy.id"), "2");
}

TEST_F(SubclientCommandsTest, TheContentCheckByAgentType) {
    traceCalls();
    const std::string exchange = " -c exch01 -a Y_MSEXCH_DB -sp SP_Daily -n new";
    const std::string sql = " -c sqlhost -a Y_MSSQL -i MSSQLSERVER -sp SP_Daily -n new";
    const ytest::RunCase cases[] = {
        {"a whole root on a file system", kLinux + " -n new -f /", 1,
         {Error("subclient: Error 0x311: A whole root cannot be given as subclient content.\n")}},
        {"a whole root with a backslash", kLinux + " -n new -f /ok -f \\", 1,
         {Error("subclient: Error 0x311: A whole root cannot be given as subclient content.\n")}},
        {"three parts on an Exchange database", exchange + " -f a\\b\\c", 1,
         {Error("subclient: Error 0x320: The subclient content is not in the form the Datapod needs.\n")}},
        {"one part on an Exchange database", exchange + " -f SG1", 1,
         {Error("subclient: Error 0x320: The subclient content is not in the form the Datapod needs.\n")}},
        {"a whole root is no SQL Server database", sql + " -f /", 2,
         {Error("subclient: Error 0x303: Invalid SQL Database name /\n")}},
    };
    expectRuns(yclCreateSubclient, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
    });
    // The modify checks the same way.
    expectRun(yclModifySubclient, " -c exch01 -a Y_MSEXCH_DB -s mail -f a\\b\\c", 1,
              {Error("subclient: Error 0x320: The subclient content is not in the form the Datapod needs.\n")});
    expectRun(yclModifySubclient, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home -f /", 1,
              {Error("subclient: Error 0x311: A whole root cannot be given as subclient content.\n")});
}

// Content that the backups would index and the subclient's own restore could
// not ask for is refused where it is stored, with the restore's code: a "."
// or ".." segment (a Windows path's last one read as Windows reads its
// trailing dots and blanks), a relative path, a path of the other family.
TEST_F(SubclientCommandsTest, ContentIsStoredAsWholePathsOfItsFamilyWithoutDotSegments) {
    const std::string windows = " -c winsrv01 -a Y_WINDOWS_FS -b defaultBackupSet -sp SP_Daily";
    const std::string dot = ": give the path without \".\" and \"..\" segments.\n";
    const std::string posixWhole = " is not a whole Posix path: give it from the root (/...).\n";
    const std::string windowsWhole =
        " is not a whole Windows path: give it from a drive (D:\\...) or a network share (\\\\server\\share\\...).\n";
    const std::string refused = "subclient: Error 0x40000027: The content path ";
    const struct {
        const char* what;
        std::string args;
        std::string error;  // empty: stored
    } cases[] = {
        {"a folder", kLinux + " -f /srv/www", ""},
        {"a wildcard, marked", kLinux + " -wc y -f /srv/*/logs", ""},
        {"a climbing segment", kLinux + " -f /srv -f /srv/../etc",
         refused + "/srv/../etc holds the segment \"..\"" + dot},
        {"a climbing segment, marked", kLinux + " -wc y -f /srv/..",
         refused + "/srv/.. holds the segment \"..\"" + dot},
        {"a relative path", kLinux + " -f srv/www", refused + "srv/www" + posixWhole},
        {"a Windows path on Linux", kLinux + " -f D:\\Shares", refused + "D:\\Shares" + posixWhole},
        {"a drive", windows + " -f D:\\Shares", ""},
        {"a network share", windows + " -f \\\\fs01\\share", ""},
        {"a dot, a blank and a dot last", windows + " -f \"D:\\Shares\\. .\"",
         refused + "D:\\Shares\\. . holds the segment \". .\"" + dot},
        {"three dots last", windows + " -f D:\\Shares\\...",
         refused + "D:\\Shares\\... holds the segment \"...\"" + dot},
        {"a Linux path on Windows", windows + " -f /var/www", refused + "/var/www" + windowsWhole},
        {"a path on the drive's current folder", windows + " -f D:Shares", refused + "D:Shares" + windowsWhole},
    };
    int made = 0;
    for (const auto& c : cases) {
        const std::string name = "content" + std::to_string(++made);
        const ytest::CommandRun run = ytest::runCommand(yclCreateSubclient, c.args + " -n " + name);
        EXPECT_EQ(run.code, c.error.empty() ? 0 : 2) << c.what;
        EXPECT_EQ(run.err, c.error) << c.what;
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM subclients WHERE name = '" + name + "'"), c.error.empty() ? 1 : 0)
            << c.what;
    }
    // A modify is refused the same way, and changes nothing.
    expectRun(yclModifySubclient, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home -ow 1 -f ../x", 2,
              {Error(refused + "../x holds the segment \"..\"" + dot)});
    EXPECT_EQ(stored(2).content, std::vector<std::string>{"/home"});
}

TEST_F(SubclientCommandsTest, TheWildcardMarkerIsAppendedOnceAndNeverForSqlServer) {
    traceCalls();
    ysdk::admin::JournalEntry sent = setRequest(yclCreateSubclient, kLinux + " -n wild -wc y -f /data/*.log");
    EXPECT_EQ(sent.field("content"), "/data/*.log\\/\\/");
    const std::string file = argsFile("wild.txt", "[wildcard]\nyes\n");
    sent = setRequest(yclCreateSubclient, kLinux + " -n wild2 -f /a -af " + file);
    EXPECT_EQ(sent.field("content"), "/a\\/\\/");
    sent = setRequest(yclCreateSubclient, " -c sqlhost -a Y_MSSQL -i MSSQLSERVER -sp SP_Daily -n wildsql -wc y -f sales");
    EXPECT_EQ(sent.field("content"), "");
    EXPECT_EQ(sent.field("sqlDatabases"), "2:Sales") << "the first database of the name in any case";
    // A merging modify marks the new entry once and leaves the existing one alone.
    sent = setRequest(yclModifySubclient, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home -wc 1 -f /h*");
    EXPECT_EQ(sent.field("content"), "/h*\\/\\/|/home");
}

TEST_F(SubclientCommandsTest, BadWildcardValuesAreRefused) {
    traceCalls();
    const std::string file = argsFile("maybe.txt", "[wildcard]\nmaybe\n");
    const ytest::RunCase cases[] = {
        {"the key with maybe", kLinux + " -n w -f /a -af " + file, 1,
         {Error("subclient: Error 0x303: Invalid value for option -wildcard\n")}},
        {"the option with maybe", kLinux + " -n w -f /a -wc maybe", 1,
         {Error("subclient: Error 0x303: Invalid value for option -wc\n"), Text(kCreateUsage + ytest::kUsageHint)}},
        {"a missing argument file", kLinux + " -af /nonexistent/%s", 1,
         {Error("subclient: Error 0x30a: Unable to open the file [/nonexistent/%s] given with the option -af.\n")}},
    };
    expectRuns(yclCreateSubclient, cases, [&](const ytest::RunCase& c) { expectNoCallOnUsageError(c); });
    expectRun(yclModifySubclient, " -c linux01 -a Y_LINUX_FS -s home -af " + file, 1,
              {Error("subclient: Error 0x303: Invalid value for option -wildcard\n")});
}

TEST_F(SubclientCommandsTest, ExchangeDatabaseEntriesArePrefixesOfDiscoveredNames) {
    traceCalls();
    ysdk::admin::JournalEntry sent =
        setRequest(yclCreateSubclient, " -c exch01 -a Y_MSEXCH_DB -sp SP_Daily -n groups -f sg1\\D");
    EXPECT_EQ(sent.field("content"), "SG1\\DB1|SG1\\DB10") << "one entry may add several names";
    sent = setRequest(yclCreateSubclient, " -c exch01 -a Y_MSEXCH_DB -sp SP_Daily -n prefix -f SG1\\DB1 -f sg2\\m");
    EXPECT_EQ(sent.field("content"), "SG1\\DB1|SG1\\DB10|SG2\\Mail");
    const auto notDiscovered = [](const std::string& entry) {
        return "subclient: Error 0x321: The subclient content [" + entry +
               "] was not found among the discovered contents.\n";
    };
    const std::string discovered = "Discovered Contents:SG1\\DB1\nSG1\\DB10\nSG2\\Mail\n";
    clearJournal();
    expectRun(yclCreateSubclient, " -c exch01 -a Y_MSEXCH_DB -sp SP_Daily -n missing -f SG1\\DB1 -f SG3\\DB", 1,
              {Error(notDiscovered("SG3\\DB")), Text(discovered)});
    // Two parts and a trailing backslash pass the check, and then match no discovered name.
    expectRun(yclCreateSubclient, " -c exch01 -a Y_MSEXCH_DB -sp SP_Daily -n trailing -f SG2\\Mail\\", 1,
              {Error(notDiscovered("SG2\\Mail\\")), Text(discovered)});
    EXPECT_TRUE(journal("YSDKSetSubclients").empty());
}

TEST_F(SubclientCommandsTest, CreateRefusals) {
    traceCalls();
    const std::string longName(100, 'n');
    const std::string readers0 = argsFile("r0.txt", "[datareaders]\n0\n");
    const std::string readers11 = argsFile("r11.txt", "[datareaders]\n11\n");
    const std::string badCompression = argsFile("comp.txt", "[compressionat]\nboth\n");
    const std::string badInstancing = argsFile("si.txt", "[singleinst]\nsometimes\n");
    const std::string dbb = "Failed to create Subclient. DDB used by the storage policy [SP_Full] has reached the "
                            "threshold for QI Time. Please use a different Storage Policy.";
    const ytest::RunCase cases[] = {
        {"no client", " -a Y_LINUX_FS", 1,
         {Error("subclient: Error 0x302: Client name not specified\n"), Text(kCreateUsage + ytest::kUsageHint)}},
        {"a lower-case type word", " -c linux01 -a y_fs", 1,
         {Error("subclient: Error 0x303: Unsupported Datapod Type y_fs\n")}},
        {"a type not accepted", " -c linux01 -a Y_DB2", 1,
         {Error("subclient: Error 0x303: This command is not supported for this Datapod. Invalid appType:37\n")}},
        {"a virtual server without instance", " -c vc01 -a Y_VIRTUAL_SERVER -n v -sp SP_Daily -f vm1", 1,
         {Error("subclient: Error 0x302: Instance name not specified\n"), Text(kCreateUsage + ytest::kUsageHint)}},
        {"no storage policy", " -c linux01 -a Y_LINUX_FS -n x -f /a", 1,
         {Error("subclient: Error 0x302: Storage Policy not specified\n"), Text(kCreateUsage + ytest::kUsageHint)}},
        {"no content", kLinux + " -n x -f", 1,
         {Error("subclient: Error 0x302: SubClient content not specified\n"),
          Text(kCreateUsage + ytest::kUsageHint)}},
        {"a name of 101 characters", kLinux + " -f /a -n " + longName + "x", 1,
         {Error("subclient: Error 0x305: Subclient name cannot be more than 100 characters\n")}},
        {"a bad compression location", kLinux + " -n x -f /a -af " + badCompression, 1,
         {Error("subclient: Error 0x302: Invalid compression value\n"), Text(kCreateUsage + ytest::kUsageHint)}},
        {"a bad single-instancing option", kLinux + " -n x -f /a -af " + badInstancing, 1,
         {Error("subclient: Error 0x303: Invalid single instancing option sometimes\n")}},
        {"no data readers", kLinux + " -n x -f /a -af " + readers0, 2,
         {Error("subclient: Error 0x303: Invalid Value.Number of Data Readers must be between 1-10\n")}},
        {"eleven data readers", kLinux + " -n x -f /a -af " + readers11, 2,
         {Error("subclient: Error 0x303: Invalid Value.Number of Data Readers must be between 1-10\n")}},
        {"a process path longer than its field", kLinux + " -n x -f /a -af " +
                                                     argsFile("pre.txt", "[prebackup]\n" + std::string(1024, 'p')),
         1, {Error("subclient: Error 0x305: PreBackup process cannot be more than 1023 characters\n")}},
        {"a duplicate in another case", kLinux + " -n HOME -f /a", 2,
         {Error("subclient: Error 0x303: Duplicate SubClient name HOME\n")}},
        {"an on-demand backup set", " -c mixed13 -a Y_LINUX_FS -b \"Seventy One\" -sp SP_Daily -n x -f /a", 2,
         {Error("subclient: Error 0x303: Subclient creation on an OnDemand backupset is not allowed\n")}},
        {"a policy closed to association", " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -sp sp_closed -n x -f /a",
         2, {Error("subclient: Error 0x303: SubClient Association is disabled for the storage policy sp_closed\n")}},
        {"a policy over its threshold", " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -sp SP_Full -n x -f /a", 2,
         {Error("subclient: Error 0x303: " + dbb + "\n")}},
        {"of two policies alike, neither spelled as typed: the later, closed",
         " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -sp SP_TWIN -n x -f /a", 2,
         {Error("subclient: Error 0x303: SubClient Association is disabled for the storage policy SP_TWIN\n")}},
        {"of two policies alike, the one spelled as typed, closed",
         " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -sp sp_twin -n x -f /a", 2,
         {Error("subclient: Error 0x303: SubClient Association is disabled for the storage policy sp_twin\n")}},
        {"a policy of another kind", " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -sp SP_Aux -n x -f /a", 2,
         {Error("subclient: Error 0x30f: The storage policy is not of the kind the operation needs.\n")}},
        {"no such policy", " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -sp SP_Nope -n x -f /a", 2,
         {Error("subclient: Error 0x303: Invalid Storage Policy name SP_Nope\n")}},
        {"a deconfigured agent", " -c winsrv01 -a Y_MSSQL -i MSSQLSERVER -sp SP_Daily -n x -f master", 2,
         {Error("subclient: Error 0x308: The Datapod is deconfigured on the client.\n")}},
        {"no such backup set", " -c linux01 -a Y_LINUX_FS -b nothing -sp SP_Daily -n x -f /a", 2,
         {Error("subclient: Error 0x303: Invalid BackupSet name nothing\n")}},
    };
    expectRuns(yclCreateSubclient, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetSubclients").empty()) << c.what;
    });
    // 100 characters fit.
    ytest::CommandRun hundred = ytest::runCommand(yclCreateSubclient, kLinux + " -f /a -n " + longName);
    EXPECT_EQ(hundred.code, 0) << hundred.err;
    // A deconfigured client: the last client of the name is the one looked at.
    changeHubcell(ytest::deconfiguredClient(1));
    expectRun(yclCreateSubclient, kLinux + " -n x -f /a", 2,
              {Error("subclient: " + ytest::kClientDeconfigured + "\n")});
}

TEST_F(SubclientCommandsTest, TheLaterOfTwoPoliciesAndTheSrmAgent) {
    traceCalls();
    ysdk::admin::JournalEntry sent =
        setRequest(yclCreateSubclient, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -sp SP_DAILY -n twice -f /a");
    EXPECT_EQ(sent.field("storagePolicy.id"), "3") << "SP_Daily and sp_daily: the later one";
    sent = setRequest(yclCreateSubclient, " -c srm01 -a Y_SRM_WINFS -b defaultBackupSet -sp SP_Aux -n srm -f D:\\data");
    EXPECT_EQ(sent.field("srmMark"), "2");
    EXPECT_EQ(sent.field("storagePolicy.id"), "203");
}

TEST_F(SubclientCommandsTest, ImageLevelContentIsConfiguredFirst) {
    traceCalls();
    ysdk::admin::JournalEntry sent =
        setRequest(yclCreateSubclient, " -c img01 -a Y_IMAGELEVEL_UNIX -sp SP_Daily -n volumes -f /dev/sda1");
    EXPECT_EQ(sent.field("content"), "/dev/sda1");
    ysdk::admin::JournalEntry configured = firstCall("YSDKTqblConfigure");
    EXPECT_EQ(configured.field("client.id"), "204");
    EXPECT_EQ(configured.field("appType.id"), "75");
    EXPECT_EQ(configured.field("volumes"), "/dev/sda1");
    failCall("YSDKTqblConfigure", 0x202);
    clearJournal();
    expectRun(yclCreateSubclient, " -c img01 -a Y_IMAGELEVEL_UNIX -sp SP_Daily -n other -f /dev/sdb1", 2,
              {Error("subclient: Error 0x202: The Hubserve cannot be reached\n")});
    EXPECT_TRUE(journal("YSDKSetSubclients").empty());
}

TEST_F(SubclientCommandsTest, VirtualServerSubclientsAndTheirFailureRoads) {
    traceCalls();
    const std::string vs = " -c vc01 -a Y_VIRTUAL_SERVER -i vcenter -b defaultBackupSet -sp SP_Daily -f vm1 -f vm2 -n ";
    ytest::CommandRun created = ytest::runCommand(yclCreateSubclient, vs + "vms");
    EXPECT_EQ(created.code, 0) << created.err;
    EXPECT_EQ(created.out, kCreated);
    ysdk::admin::JournalEntry manual = firstCall("YSDKManualDiscoveryRequest");
    EXPECT_EQ(manual.field("subclient.id"), "-1");
    EXPECT_EQ(manual.field("content"), "vm1|vm2");
    ysdk::admin::JournalEntry content = firstCall("YSDKSetVSSubclientContent");
    const int64_t id = std::stoll(content.field("subclient.id"));
    EXPECT_EQ(stored(id).virtualServerContent, "backupset 204;discovered 2;vm1|vm2");

    // A failed discovery creates nothing.
    clearJournal();
    failCall("YSDKManualDiscoveryRequest", 0x202, 1);
    ytest::CommandRun undiscovered = ytest::runCommand(yclCreateSubclient, vs + "nodiscovery");
    EXPECT_EQ(undiscovered.code, 2);
    EXPECT_EQ(undiscovered.err, "subclient: Error 0x202: The Hubserve cannot be reached\n");
    EXPECT_TRUE(journal("YSDKSetSubclients").empty());

    // Content that cannot be set: the new subclient is deleted again.
    for (const char* failing : {"YSDKGetVSBackupsetProperty", "YSDKSetVSSubclientContent"}) {
        clearJournal();
        failCall(failing, 0x202, 1);
        ytest::CommandRun run = ytest::runCommand(yclCreateSubclient, vs + "undone", YAPI_API);
        EXPECT_EQ(run.code, 2) << failing;
        EXPECT_EQ(run.output, "subclient: Error 0x202: Unable to set the subclient content. Error[The Hubserve "
                              "cannot be reached]\n")
            << failing;
        EXPECT_EQ(run.out, "\nDeleting Subclient....\n") << failing << ": on the console in every mode";
        ysdk::admin::JournalEntry deleted = firstCall("YSDKDeleteSubclient");
        EXPECT_EQ(deleted.field("subclient.name"), "undone");
        EXPECT_EQ(deleted.field("appType.name"), "Y_VIRTUAL_SERVER");
        ysdk::subclients::SubclientRecord gone;
        EXPECT_FALSE(ysdk::admin::readSubclient(kHost, std::stoll(deleted.field("subclient.id")), &gone).ok());
        EXPECT_EQ(run.output.find("Created"), std::string::npos) << failing;
    }
    // When the deletion fails as well, both errors are shown.
    clearJournal();
    failCall("YSDKSetVSSubclientContent", 0x202, 1);
    failCall("YSDKDeleteSubclient", 0x40000005, 1);
    ytest::CommandRun both = ytest::runCommand(yclCreateSubclient, vs + "stays");
    EXPECT_EQ(both.code, 2);
    EXPECT_EQ(both.err,
              "subclient: Error 0x202: Unable to set the subclient content. Error[The Hubserve cannot be reached]\n"
              "subclient: Error 0x40000005: The Hubserve failed to carry out the request.\n");
}

TEST_F(SubclientCommandsTest, ModifyMergesOrOverwritesByFamily) {
    traceCalls();
    const std::string fs = " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home";
    const std::string sql = " -c sqlhost -a Y_MSSQL -i MSSQLSERVER -s DBS";
    const std::string db = " -c exch01 -a Y_MSEXCH_DB -s mail";
    const std::string box = " -c exch01 -a Y_MSEXCH_MB -s boxes";
    struct Case {
        const char* what;
        std::string args;
        std::string content, databases, removals;
    } cases[] = {
        {"a file-system merge", fs + " -f /b", "/b|/home", "", ""},
        {"a merge repeats an existing path", fs + " -f /home", "/home|/home", "", ""},
        {"a file-system overwrite", fs + " -f /b -ow 1", "/b", "", ""},
        {"a storage policy alone", fs + " -sp SP_Weekly -ow 1", "", "", ""},
        {"a SQL Server merge keeps the existing first", sql + " -f SALES", "", "1:master|2:Sales", ""},
        {"a SQL Server overwrite", sql + " -f Sales -ow 1", "", "2:Sales", ""},
        {"an Exchange database merge adds the discovered", db + " -f sg1\\db10", "SG1\\DB10", "", ""},
        {"an Exchange database overwrite keeps and removes", db + " -f sg1\\db -ow 1", "SG1\\DB1", "",
         "SG2\\Mail"},
        {"an overwrite resolves the unmatched entry", db + " -f SG2\\M -f SG1\\DB10 -ow 1",
         "SG2\\Mail|SG1\\DB10", "", "SG1\\DB1"},
        {"an overwrite without content removes nothing", db + " -sp SP_Weekly -ow 1", "", "", ""},
        {"a mailbox overwrite compares with the separator byte", box + " -f user<-->2 -ow 1", "user<-->2", "",
         "user1"},
        {"a mailbox merge", box + " -f user3", "user3", "", ""},
        {"a mailbox overwrite without content removes nothing", box + " -sp SP_Weekly -ow 1", "", "", ""},
    };
    for (const Case& c : cases) {
        ysdk::admin::JournalEntry sent = setRequest(yclModifySubclient, c.args);
        EXPECT_EQ(sent.field("content"), c.content) << c.what;
        EXPECT_EQ(sent.field("sqlDatabases"), c.databases) << c.what;
        EXPECT_EQ(sent.field("removals"), c.removals) << c.what;
        changeHubcell("DELETE FROM subclient_content; DELETE FROM subclient_databases;");
        changeHubcell(std::string("INSERT INTO subclient_content(subclient_id, position, path) VALUES ") +
                      "(2, 0, '/home'), (3, 0, '/etc'), (202, 0, 'SG1\\DB1'), (202, 1, 'SG2\\Mail'), " +
                      "(203, 0, 'user1'), (203, 1, 'user' || char(18) || '2');" +
                      "INSERT INTO subclient_databases VALUES (201, 0, 1, 'master');");
    }
    // The mailbox overwrite as the Hubserve keeps it: user1 is gone, the named entry stays once.
    setRequest(yclModifySubclient, box + " -f user<-->2 -ow 1");
    EXPECT_EQ(stored(203).content, (std::vector<std::string>{"user\x12" "2", "user<-->2"}));
}

TEST_F(SubclientCommandsTest, ModifySendsTheSubclientsOwnSettingsBack) {
    traceCalls();
    changeHubcell("UPDATE subclients SET inherited = 5, compression = 1, network_agents = 3, single_instancing = 0, "
                  "srm_mark = 4, preserved = 9, data_readers = 6 WHERE id = 2");
    ysdk::admin::JournalEntry sent =
        setRequest(yclModifySubclient, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home -sp sp_DAILY");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"inherited", "5"},        {"compression", "1"}, {"networkAgents", "3"},      {"singleInstancing", "0"},
        {"srmMark", "4"},          {"preserved", "9"},   {"dataReaders", "6"},        {"subclient.id", "2"},
        {"storagePolicy.id", "3"}, {"storagePolicy.name", "sp_DAILY"}, {"secondStoragePolicy.id", "3"}};
    for (const auto& [field, value] : expected) EXPECT_EQ(sent.field(field), value) << field;
    EXPECT_EQ(stored(2).storagePolicy, "sp_daily");
    EXPECT_EQ(stored(2).content, (std::vector<std::string>{"/home"})) << "a policy change keeps the content";
    sent = setRequest(yclModifySubclient, " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home -f /x -drs 10");
    EXPECT_EQ(sent.field("dataReaders"), "10");
}

TEST_F(SubclientCommandsTest, ModifyRefusals) {
    traceCalls();
    const std::string home = " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home";
    const ytest::RunCase cases[] = {
        {"no subclient", " -c linux01 -a Y_LINUX_FS -f /a", 1,
         {Error("subclient: Error 0x302: SubClient name not specified\n"), Text(kModifyUsage + ytest::kUsageHint)}},
        {"neither content nor policy", home, 1,
         {Error("subclient: Error 0x302: Either Content or StoragePolicy should be specified\n"),
          Text(kModifyUsage + ytest::kUsageHint)}},
        {"content for image level", " -c img01 -a Y_IMAGELEVEL_UNIX -s x -f /dev/sda", 1,
         {Error("subclient: Error 0x303: This command is not supported for this Datapod.Invalid appType:75\n")}},
        {"no data readers", home + " -sp SP_Daily -drs 0", 2,
         {Error("subclient: Error 0x303: Invalid Value. Number of Data Readers must be between 1-10\n")}},
        {"-drs without a value", home + " -sp SP_Daily -drs", 2,
         {Error("subclient: Error 0x303: Invalid Value. Number of Data Readers must be between 1-10\n")}},
        {"eleven data readers", home + " -sp SP_Daily -drs 11", 2,
         {Error("subclient: Error 0x303: Invalid Value. Number of Data Readers must be between 1-10\n")}},
        {"no such subclient", " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s nothing -f /a", 2,
         {Error("subclient: Error 0x303: Invalid SubClient name nothing\n")}},
        {"a policy of another kind", home + " -sp SP_Aux", 2,
         {Error("subclient: Error 0x30f: The storage policy is not of the kind the operation needs.\n")}},
        {"no such SQL Server database", " -c sqlhost -a Y_MSSQL -i MSSQLSERVER -s dbs -f nope", 2,
         {Error("subclient: Error 0x303: Invalid SQL Database name nope\n")}},
        {"a storage policy name longer than its field", home + " -sp " + std::string(1024, 's'), 1,
         {Error("subclient: Error 0x305: Storage policy name cannot be more than 1023 characters\n")}},
    };
    expectRuns(yclModifySubclient, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetSubclients").empty()) << c.what;
    });
    // A storage-policy change alone suits image level; the closed policy is not refused here.
    changeHubcell("INSERT INTO subclients(id, backup_set_id, name) VALUES (204, 205, 'vols')");
    expectRun(yclModifySubclient, " -c img01 -a Y_IMAGELEVEL_UNIX -s VOLS -sp SP_Closed", 0, {Text(kModified)});
    // A subclient policy stops a file-system subclient and no other.
    changeHubcell("UPDATE subclients SET subclient_policy = 1 WHERE id IN (2, 204)");
    expectRun(yclModifySubclient, home + " -sp SP_Daily", 2,
              {Error("subclient: Error 0x31f: Subclient [home] is associated with a Subclient Policy\n")});
    expectRun(yclModifySubclient, " -c img01 -a Y_IMAGELEVEL_UNIX -s vols -sp SP_Daily", 0, {Text(kModified)});
}

TEST_F(SubclientCommandsTest, DeleteRefusalsAndTheTwinSpelledAsTyped) {
    traceCalls();
    const ytest::RunCase cases[] = {
        {"the default subclient", " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s DEFAULT", 2,
         {Error("subclient: Error 0x30c: The operation is not allowed on the default subclient.\n")}},
        {"no subclient", " -c linux01 -a Y_LINUX_FS", 1,
         {Error("subclient: Error 0x302: SubClient name not specified\n"), Text(kDeleteUsage + ytest::kUsageHint)}},
        {"no agent type", " -c linux01 -s home", 1,
         {Error("subclient: Error 0x302: Datapod not specified\n"), Text(kDeleteUsage + ytest::kUsageHint)}},
        {"no such subclient", " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s nothing", 2,
         {Error("subclient: Error 0x303: Invalid Subclient name nothing\n")}},
        {"a deconfigured agent", " -c winsrv01 -a Y_MSSQL -s default", 2,
         {Error("subclient: Error 0x308: The Datapod is deconfigured on the client.\n")}},
        {"a subclient name longer than its field", " -c linux01 -a Y_LINUX_FS -s " + std::string(1024, 's'), 1,
         {Error("subclient: Error 0x305: Subclient name cannot be more than 1023 characters\n")}},
    };
    expectRuns(yclDeleteSubclient, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKDeleteSubclient").empty()) << c.what;
    });
    // logs (103) and LOGS (107): spelled as neither, the name is refused;
    // spelled as one, that one goes.
    clearJournal();
    ytest::CommandRun run = ytest::runCommand(yclDeleteSubclient, " -c mixed13 -a Y_LINUX_FS -s Logs");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "subclient: Error 0x303: Subclient name Logs is ambiguous: none has exactly this name and "
                       "several differ from it only in case\n");
    EXPECT_TRUE(journal("YSDKDeleteSubclient").empty());
    run = ytest::runCommand(yclDeleteSubclient, " -c mixed13 -a Y_LINUX_FS -s LOGS");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(firstCall("YSDKDeleteSubclient").field("subclient.id"), "107");
    EXPECT_EQ(firstCall("YSDKDeleteSubclient").field("backupSet.id"), "0") << "file systems have backup sets";
    // An argument file supplies the names; a later option overrides it.
    const std::string file = argsFile("delete.txt", "[client]\nlinux01\n[dataagent]\nY_LINUX_FS\n[backupset]\n"
                                                    "defaultBackupSet\n[subclient]\netc\n");
    clearJournal();
    run = ytest::runCommand(yclDeleteSubclient, " -s nothing -af " + file + " -s HOME");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(firstCall("YSDKDeleteSubclient").field("subclient.id"), "2");
}

}  // namespace subclient_commands_test
