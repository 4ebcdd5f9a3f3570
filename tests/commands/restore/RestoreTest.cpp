#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Jobs.h"

namespace restore_test {

using ytest::Error;
using ytest::Text;

int restore(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclRestore(std::move(args), true, mode, out, argvMode, argv, argc);
}
int find(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclRestore(std::move(args), false, mode, out, argvMode, argv, argc);
}
// The file-system body called directly, which takes any agent type.
int fileSystemRestore(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return Restore(std::move(args), true, mode, out, argvMode, argv, argc);
}

const std::string kRestoreUsage =
    "Usage: restore [-hs hubserver] -sc sourceclient -a Datapod -i instance -b backupset -spath sourcepath "
    "-j jobid [-dc destinationclient] [-dpath destinationpath] [-af argsfile] [-tf tokenfile] [-tk token] [-h] \n";
const std::string kFindUsage = "Usage: find [-hs hubserver] -af argsfile [-rf resultsfile] [-tf tokenfile] [-tk token] "
                               "[-h]\n";

// linux01's Linux file system, backup set defaultBackupSet.
const std::string kLinux = " -sc linux01 -a Y_LINUX_FS -b defaultBackupSet";

const std::vector<std::string> kRestoreRoad = {"YSDKInitialize",      "YSDKGetClients",   "YSDKGetApplicationTypes",
                                               "YSDKValidateRestore", "YSDKGetInstances", "YSDKGetBackupSets",
                                               "YSDKRestore",         "YSDKDeInitialize"};

// The search result line of an index entry of the restore fixture.
std::string resultLine(const std::string& path, const std::string& size, const std::string& version,
                       const std::string& time, const std::string& jobId) {
    return path + "\t" + size + "\t" + version + "\t" + time + "\t" + jobId + "\n";
}
const std::string kNotesV1 = resultLine("/home/alice/notes.txt", "120", "1", "2023-11-14T22:13:20Z", "9001");
const std::string kNotesV2 = resultLine("/home/alice/notes.txt", "130", "2", "2023-11-15T22:13:20Z", "9002");
const std::string kReport = resultLine("/home/bob/report.doc", "2048", "1", "2023-11-14T22:13:20Z", "9001");
const std::string kAliceBeth = resultLine("/home/alicebeth/x", "5", "1", "2023-11-14T22:13:20Z", "9001");
const std::string kHosts = resultLine("/etc/hosts", "64", "1", "2023-11-16T22:13:20Z", "9003");
const std::string kPlan = resultLine("/srv/projects/plan.txt", "10", "1", "2023-11-14T22:13:20Z", "9004");

class RestoreTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ysdk::admin::Status status = ysdk::admin::loadHubcell(kHost, ytest::fixturePath("restore.sql"));
        ASSERT_TRUE(status.ok()) << status.message;
        // The index's times are read in the local time zone.
        const char* zone = std::getenv("TZ");
        savedZone_ = zone ? zone : "";
        hadZone_ = zone != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadZone_)
            setenv("TZ", savedZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        CommandTest::TearDown();
    }

    // Writes an argument file below the installation root; answers " -af <path>".
    std::string af(const std::string& text, const std::string& name = "args.txt") {
        const std::string path = root + "/" + name;
        ytest::writeFile(path, text);
        return " -af " + path;
    }

    // A field of the last request a call received.
    std::string sent(const std::string& call, const std::string& field) {
        std::vector<ysdk::admin::JournalEntry> entries = journal(call);
        EXPECT_FALSE(entries.empty()) << call << " was not called";
        return entries.empty() ? "" : entries.back().field(field);
    }

    // Runs a command that must succeed; answers what it printed.
    std::string succeeds(ytest::CommandFunction command, const std::string& args) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(command, args);
        EXPECT_EQ(run.code, 0) << args << ": " << run.err;
        EXPECT_EQ(run.err, "") << args;
        return run.out;
    }

    // Runs a restore that must start a job; answers the job.
    ysdk::jobs::JobRecord startedJob(const std::string& args) {
        const std::string out = succeeds(restore, args);
        if (out.empty()) return {};
        const int64_t id = std::stoll(out);
        EXPECT_EQ(out, ytest::Cell(std::to_string(id), std::to_string(id).size() + 4) + "\n");
        return readJob(id);
    }

    // Runs a find with -rf; answers the result file's content. A find that
    // matched nothing says so after it announced the file.
    std::string searched(const std::string& argsFileText) {
        const std::string results = root + "/results.txt";
        const std::string out = succeeds(find, af(argsFileText) + " -rf " + results);
        const std::string lines = ytest::readFile(results);
        EXPECT_EQ(out, "Results will be saved to the file '" + results + "'.\n" +
                           (lines.empty() ? "No protected file matched the search: the file '" + results +
                                                "' is empty.\n"
                                          : ""));
        return lines;
    }

private:
    std::string savedZone_;
    bool hadZone_ = false;
};

TEST_F(RestoreTest, HelpPages) {
    traceCalls();
    const std::string restoreHelp = ytest::HelpPage(
        "Does a subclient level or file level restoration within or across client computers", kRestoreUsage,
        {{"hs", "Hubserver host name"},
         {"sc", "Source client computer name from which data has to be restored"},
         {"a", "Datapod type installed on source client computer"},
         {"i", "Instance name"},
         {"b", "Backupset Name"},
         {"spath", "File/Directory to be restored"},
         {"j", "Job Id"},
         {"dc", "Destination client computer name, for cross-client restores"},
         {"dpath", "Destination path to which backed up data will be restored"},
         {"af", "Reads arguments from a file"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"h", "Displays help"}});
    const std::string findHelp =
        ytest::HelpPage("Does a wildcard searching within backupset", kFindUsage,
                        {{"hs", "Hubserver host name"},
                         {"af", "Reads arguments from an input file"},
                         {"rf", "Saves results to a file"},
                         {"tf", "Reads token from a file"},
                         {"tk", "Token string"},
                         {"h", "Displays help"}});
    // The record counts 14 entries over its 13, which prints one blank more.
    expectRun(restore, " -h", 0, {Text(restoreHelp + " ")}, "restore -h");
    expectRun(find, " -h", 0, {Text(findHelp)}, "find -h");
    expectRun(restore, " -sc linux01 -zz", 1,
              {Error("restore: Error 0x301: Unsupported option -zz\n"), Text(kRestoreUsage + ytest::kUsageHint)},
              "an unsupported option");
    EXPECT_TRUE(calls().empty());
}

TEST_F(RestoreTest, ARestoreOfBackedUpPathsStartsARestoreJob) {
    traceCalls();
    const ysdk::jobs::JobRecord job = startedJob(kLinux + " -spath /home/alice");
    EXPECT_EQ(job.category, ysdk::jobs::kRestoreJobs);
    EXPECT_EQ(job.operation, "Restore");
    EXPECT_EQ(job.state, "Running");
    EXPECT_EQ(job.target.clientName, "linux01");
    EXPECT_EQ(job.target.backupSetName, "defaultBackupSet");
    EXPECT_NE(job.options.find("files=1"), std::string::npos) << job.options;
    EXPECT_EQ(calls(), kRestoreRoad);
    EXPECT_EQ(sent("YSDKRestore", "sourcePaths"), "/home/alice");
}

// A restore reads the newest version of each path it selects within its time
// range, and records only the jobs of those versions as what it reads.
TEST_F(RestoreTest, ARestoreReadsTheNewestVersionOfEachPathWithinItsTimeRange) {
    traceCalls();
    const struct {
        const char* what;
        std::string args;
        size_t files;
        std::string sources;
    } cases[] = {
        {"a folder of a file with two versions", kLinux + " -spath /home/alice", 1, "9002"},
        {"a path below a protected one", kLinux + " -spath /home/alice/notes.txt/draft", 1, "9002"},
        {"as of a time before the second version", kLinux + " -spath /home/alice" +
                                                       af("[totime]\n11/15/2023 00:00:00\n", "before.txt"),
         1, "9001"},
        {"a folder of three files", kLinux + " -spath /home", 3, "9001,9002"},
        {"a pattern", kLinux + " -spath /home/alice/*.txt", 1, "9002"},
        {"the entries of a job", kLinux + " -j 9001", 3, "9001"},
    };
    for (const auto& c : cases) {
        const ysdk::jobs::JobRecord job = startedJob(c.args);
        EXPECT_NE(job.options.find("files=" + std::to_string(c.files)), std::string::npos) << c.what << job.options;
        EXPECT_EQ(hubcellText("SELECT group_concat(job_id, ',') FROM (SELECT job_id FROM jobs_read WHERE "
                              "reader_job_id = " + std::to_string(job.id) + " ORDER BY job_id)"),
                  c.sources)
            << c.what;
    }
}

// A deconfigured client, or one whose Datapod is, takes no restore; its
// backups still restore to another client, and the refusal says so. Such a
// restore then starts.
TEST_F(RestoreTest, ARestoreRefusedForADeconfiguredDestinationNamesTheWayOn) {
    traceCalls();
    // The snapshot volume mounted on linux01 is unmounted first: no volume stays mounted on a deconfigured client.
    changeHubcell("UPDATE snapshots SET mounted = 'No', mount_host = '', mount_path = '' WHERE mount_host = 'linux01';"
                  "UPDATE clients SET inactive = 1 WHERE id = 1; UPDATE agents SET inactive = 1 WHERE id = 8;");
    const ytest::RunCase cases[] = {
        {"in place, from a deconfigured client", kLinux + " -spath /etc/hosts", 2,
         {Error("restore: Error 0x307: The client linux01 is deconfigured, which cannot be undone, so no restore "
                "writes to it: restore to another client (-dc <client>).\n")}},
        {"to a client whose Datapod is deconfigured", kLinux + " -spath /etc/hosts -dc mixed13", 2,
         {Error("restore: Error 0x308: The Datapod of the restore is deconfigured on the client mixed13, so no "
                "restore writes to it: restore to another client (-dc <client>).\n")}},
    };
    expectRuns(restore, cases,
               [&](const ytest::RunCase& c) { EXPECT_FALSE(journal("YSDKRestore").empty()) << c.what; });
    const ysdk::jobs::JobRecord job = startedJob(kLinux + " -spath /etc/hosts -dc OLDHOST");
    EXPECT_EQ(job.state, "Running");
    EXPECT_EQ(sent("YSDKRestore", "destinationClient.id"), "6");
}

TEST_F(RestoreTest, TheRequestCarriesEveryValueInItsField) {
    traceCalls();
    const std::string args =
        af("[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[backupset]\ndefaultBackupSet\n"
           "[destinationclient]\nOLDHOST\n[destinationpath]\n/restore/here\n[sourcepaths]\n/home/alice\n/etc\n"
           "[filterpaths]\n*.tmp\n[level]\n3\n[currentuserid]\n42\n[copyprecedence]\n2\n[streamcount]\n4\n"
           "[fromtime]\n11/01/2023 00:00:00\n[totime]\n2023/12/01 00:00:00\n[browsefrom]\n10/01/2023 00:00:00\n"
           "[browseto]\n10/02/2023 00:00:00\n[jobstatus]\n5\n[devfileasreg]\n1\n[mediaagent]\nma02\n"
           "[library]\nTape Library 1\n[drivepool]\nDP_Slow\n[suffix]\n.old\n[priority]\n0\n[alert]\nDisk Space Low\n"
           "[mapfile]\n/maps/m1\n[nomapdata]\n1\n[ntuser]\nrunner\n[precmd]\n/bin/pre\n[postcmd]\n/bin/post\n"
           "[prepostuser]\nppuser\n[startsuspended]\n1\n[retryno]\n3\n[retrytime]\n4\n[options]\nYR_UNCONDITIONAL\n"
           "YR_SQL_OVERWRITE\nYR_NAS_OVERWRITE\nYR_SR_RESTORE\n[jobdescription]\nfirst\nsecond\n"
           "[databasefiles]\ndb1\n");
    const ysdk::jobs::JobRecord job = startedJob(args + " -dc mixed13");
    EXPECT_EQ(job.state, "Suspended");
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"sourceClient.id", "1"},
        {"sourceClient.name", "linux01"},
        {"destinationClient.id", "3"},
        {"destinationClient.name", "mixed13"},
        {"appType.id", "29"},
        {"appType.name", "Y_LINUX_FS"},
        {"instance.id", "1"},
        {"instance.name", ""},
        {"backupSet.id", "1"},
        {"backupSet.name", "defaultBackupSet"},
        {"destinationPath", "/restore/here"},
        {"userName", "runner"},
        {"userPasswordGiven", "no"},
        {"sourcePaths", "/home/alice,/etc"},
        {"filterPaths", "*.tmp"},
        {"restoreMask", "0x40"},
        {"sqlServerMask", "0x2"},
        {"nasMask", "0x1"},
        {"advancedOptions", "2"},
        {"level", "3"},
        {"timeRangeKind", "2"},
        {"currentUserId", "42"},
        {"copyPrecedence", "2"},
        {"streams", "4"},
        {"browseFrom", "10/01/2023 00:00:00"},
        {"browseTo", "10/02/2023 00:00:00"},
        {"fromTime", "11/01/2023 00:00:00"},
        {"toTime", "2023/12/01 00:00:00"},
        {"deviceFilesAsRegular", "1"},
        {"mediaAgent.id", "2"},
        {"drivePool.id", "3"},
        {"suffix", ".old"},
        {"destinationAppType", "29"},
        {"priority", "0"},
        {"alert.id", "3"},
        {"onDemandInputFile", ""},
        {"mapFile", "/maps/m1"},
        {"noMappingData", "1"},
        {"preCommand", "/bin/pre"},
        {"postCommand", "/bin/post"},
        {"prePostUser", "ppuser"},
        {"prePostPasswordGiven", "no"},
        {"destinationInstance.id", "0"},
        {"startSuspended", "1"},
        {"retryHours", "4"},
        {"retryCount", "3"},
        {"jobDescription", "first,second"},
        {"databaseFiles", "db1"},
        {"inic", "0"},
    };
    for (const auto& [field, value] : fields) EXPECT_EQ(sent("YSDKRestore", field), value) << field;
    // The validation sees no id, path, description, media agent, drive pool or alert.
    for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"sourceClient.id", "0"}, {"destinationClient.id", "0"}, {"instance.id", "0"}, {"backupSet.id", "0"},
             {"sourcePaths", ""}, {"filterPaths", ""}, {"jobDescription", ""}, {"mediaAgent.id", "0"},
             {"drivePool.id", "0"}, {"alert.id", "0"}, {"restoreMask", "0x40"}, {"databaseFiles", "db1"},
             {"priority", "0"}})
        EXPECT_EQ(sent("YSDKValidateRestore", field), value) << "validation: " << field;
}

TEST_F(RestoreTest, DefaultsReachTheRequest) {
    traceCalls();
    startedJob(kLinux + " -spath /etc");
    for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"priority", "66"}, {"streams", "1"}, {"retryHours", "-1"}, {"retryCount", "-1"},
             {"timeRangeKind", "0"}, {"destinationClient.name", "linux01"}, {"destinationClient.id", "1"},
             {"destinationAppType", "29"}, {"restoreMask", "0x0"}, {"advancedOptions", ""}})
        EXPECT_EQ(sent("YSDKRestore", field), value) << field;
}

TEST_F(RestoreTest, PasswordsFromTheArgumentFileAreSentButNeverShown) {
    traceCalls();
    const std::string args = af("[ntuser]\nrunner\n[ntpassword]\n" + ytest::scramblePassword("nt-Secret") +
                                "\n[prepostpassword]\n" + ytest::scramblePassword("pp-Secret") + "\n");
    setSetting("Log", "level", "10");
    EXPECT_EQ(succeeds(restore, kLinux + " -spath /etc -inic" + args), "0    \n");
    EXPECT_EQ(sent("YSDKRestore", "userName"), "runner");
    EXPECT_EQ(sent("YSDKRestore", "userPasswordGiven"), "yes");
    EXPECT_EQ(sent("YSDKRestore", "prePostPasswordGiven"), "yes");
    const std::string xml = ytest::readFile(root + "/args.txtxml");
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("Input from File["), std::string::npos) << "the rendering is logged";
    for (const std::string& secret : {std::string("nt-Secret"), std::string("pp-Secret")}) {
        EXPECT_EQ(xml.find(secret), std::string::npos) << secret;
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        for (const auto& entry : journal())
            for (const auto& field : entry.fields) EXPECT_EQ(field.value.find(secret), std::string::npos) << field.name;
    }
}

// A password of the argument file that the reader cannot take stops the
// command before the session: the restore never starts without it.
TEST_F(RestoreTest, APasswordTheReaderCannotTakeStopsTheRestore) {
    traceCalls();
    const std::string tooLong(128, 'a');
    const ytest::RunCase cases[] = {
        {"an NT password too long", kLinux + " -spath /etc" + af("[ntpassword]\n" + tooLong + "\n", "nt.txt"), 1,
         {Error("restore: Error 0x305: The password of the key [ntpassword] in the argument file [" + root +
                "/nt.txt] is longer than 127 characters.\n")}},
        {"a pre/post password too long",
         kLinux + " -spath /etc" + af("[prepostpassword]\n" + tooLong + "\n", "pp.txt"), 1,
         {Error("restore: Error 0x305: The password of the key [prepostpassword] in the argument file [" + root +
                "/pp.txt] is longer than 127 characters.\n")}},
    };
    expectRuns(restore, cases, [&](const ytest::RunCase& c) { EXPECT_TRUE(calls().empty()) << c.what; });

    setSetting("ArgumentFile", "sAlphabetFile", root + "/no-alphabets");
    expectRun(restore, kLinux + " -spath /etc" + af("[ntpassword]\n" + ytest::scramblePassword("nt-1") + "\n"), 1,
              {Error("restore: Error 0x303: The password alphabets file [" + root + "/no-alphabets] cannot be "
                     "opened\n")},
              "alphabets that cannot be read");
    EXPECT_TRUE(calls().empty());
}

TEST_F(RestoreTest, ChecksInTheirOrder) {
    traceCalls();
    const std::string tooLong(1024, 'x');
    struct Case : ytest::RunCase {
        bool sessionOpened;
    };
    const Case cases[] = {
        {{"find without an argument file", " -sc linux01 -a Y_LINUX_FS", 1,
         {Error("find: Error 0x302: Arguments File name not specified\n"), Text(kFindUsage + ytest::kUsageHint)}}, false},
        {{"no source client", " -a Y_LINUX_FS -tf /x -tk y", 1,
         {Error("restore: Error 0x302: Source Client name not specified\n"),
          Text(kRestoreUsage + ytest::kUsageHint)}}, false},
        {{"token file and token before the agent type", " -sc linux01 -tf /x -tk y", 2,
         {Error("restore: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}}, false},
        {{"no agent type", " -sc linux01", 1,
         {Error("restore: Error 0x302: Datapod not specified\n"), Text(kRestoreUsage + ytest::kUsageHint)}}, false},
        {{"an agent type in lower case", " -sc linux01 -a y_linux_fs", 1,
         {Error("restore: Error 0x303: Unsupported Datapod Type y_linux_fs\n")}}, false},
        {{"a host that does not fit", " -hs " + std::string(256, 'h') + " -a Y_LINUX_FS", 1,
         {Error("restore: Error 0x305: Hubserver host name cannot be more than 255 characters\n")}}, false},
        {{"a source client that does not fit", " -sc " + tooLong + " -a Y_LINUX_FS", 1,
         {Error("restore: Error 0x305: Client name cannot be more than 1023 characters\n")}}, false},
        // A restore reads the job id as a number (a larger one is no job's)
        // once its job path fits its field; a find sends the text as it was
        // given, in that field. A word too long for it is that on both roads.
        {{"a job id too large for a restore", kLinux + " -j " + std::string(1021, '7'), 1,
         {Error("restore: Error 0x303: Invalid job Id " + std::string(1021, '7') + "\n")}}, false},
        {{"a job path that does not fit a restore", kLinux + " -j " + std::string(1022, '7'), 1,
         {Error("restore: Error 0x305: Job path cannot be more than 1023 characters\n")}}, false},
        {{"a job id of 1,024 digits", kLinux + " -j " + std::string(1024, '7'), 1,
         {Error("restore: Error 0x305: Job path cannot be more than 1023 characters\n")}}, false},
        {{"a job path that does not fit a find",
          af("[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[options]\nYR_BROWSE\n", "a14.txt") + " -j " +
              std::string(1022, '7'),
          1, {Error("find: Error 0x305: Job path cannot be more than 1023 characters\n")}}, false},
        {{"an unknown source client", " -sc nosuch -a Y_LINUX_FS", 2,
         {Error("restore: Error 0x303: Invalid Source Client name nosuch\n")}}, true},
        {{"an unknown destination client", kLinux + " -dc nosuch -spath /etc", 2,
         {Error("restore: Error 0x303: Invalid Destination Client name nosuch\n")}}, true},
        {{"an agent type the client lacks", " -sc winsrv01 -a Y_LINUX_FS", 2,
         {Error("restore: Error 0x303: Datapod Y_LINUX_FS is not installed on the client\n")}}, true},
        {{"an unknown destination agent type", kLinux + af("[destinationdataagent]\nY_NOPE\n"), 1,
         {Error("restore: Error 0x303: Unsupported Destination Datapod Type Y_NOPE\n")}}, true},
        {{"a destination agent type the client lacks", kLinux + af("[destinationdataagent]\nY_MSSQL\n", "a2.txt"), 2,
         {Error("restore: Error 0x303: Datapod Y_MSSQL is not installed on the client\n")}}, true},
        {{"a job and source paths", kLinux + " -j 5 -spath /etc", 1,
         {Error("restore: Error 0x303: Only one out of subclient or sourcepath or jobid must be specified\n"),
          Text(kRestoreUsage + ytest::kUsageHint)}}, true},
        {{"a job and a subclient", kLinux + " -j 5 -s home", 1,
         {Error("restore: Error 0x303: Only one out of subclient or sourcepath or jobid must be specified\n"),
          Text(kRestoreUsage + ytest::kUsageHint)}}, true},
        // Nothing named to restore is the same usage error: a restore of nothing is no restore.
        {{"none of a subclient, source paths and a job", kLinux, 1,
         {Error("restore: Error 0x303: Only one out of subclient or sourcepath or jobid must be specified\n"),
          Text(kRestoreUsage + ytest::kUsageHint)}}, true},
        // A find of no path says that it has nothing to search.
        {{"a find of an empty [sourcepaths]",
          af("[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[options]\nYR_BROWSE\n[sourcepaths]\n", "a16.txt") +
              " -rf " + root + "/r16.txt", 1,
          {Error("find: Error 0x302: Source paths not specified: a find searches the paths its argument file gives "
                 "under [sourcepaths]\n"),
           Text(kFindUsage + ytest::kUsageHint)}}, true},
        // A search without -rf would find and show nothing: it says what it needs.
        {{"a find without a result file",
          af("[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[options]\nYR_BROWSE\n[sourcepaths]\n/etc\n",
             "a17.txt"), 1,
          {Error("find: Error 0x302: Results file not specified: a search writes what it finds to the file named "
                 "with -rf\n"),
           Text(kFindUsage + ytest::kUsageHint)}}, true},
        {{"a restore that searches without a result file",
          kLinux + " -spath /etc" + af("[options]\nYR_BROWSE\n", "a18.txt"), 1,
          {Error("restore: Error 0x302: Results file not specified: a search writes what it finds to the file named "
                 "with -rf\n"),
           Text(kRestoreUsage + ytest::kUsageHint)}}, true},
        {{"target-exists for SQL Server",
         " -sc winsrv01 -a Y_MSSQL -spath /db" + af("[options]\nYR_RESTORE_ONLY_IF_TARGET_EXISTS\n", "a3.txt"), 1,
         {Error("restore: Error 0x303: Invalid Restore option:YR_RESTORE_ONLY_IF_TARGET_EXISTS\n")}}, true},
        {{"an unknown option name", kLinux + " -spath /etc" + af("[options]\nYR_UNCONDITIONAL\nYR_NOPE\n", "a4.txt"), 1,
         {Error("restore: Error 0x303: Invalid Restore option YR_NOPE\n")}}, true},
        {{"priority 1000", kLinux + " -spath /etc" + af("[priority]\n1000\n", "a5.txt"), 1,
         {Error("restore: Error 0x303: Invalid priority value (valid range 0-999)\n")}}, true},
        {{"priority -1", kLinux + " -spath /etc" + af("[priority]\n-1\n", "a6.txt"), 1,
         {Error("restore: Error 0x303: Invalid priority value (valid range 0-999)\n")}}, true},
        {{"a refused restore", " -sc mixed12 -a Y_LINUX_FS -spath /etc", 2,
         {Error("restore: Error 0x308: The Datapod is deconfigured on the client.\n")}}, true},
        {{"an unknown instance", kLinux + " -spath /etc -i nosuch", 2,
          {Error("restore: Error 0x303: Invalid Instance name nosuch\n")}}, true},
        {{"an unknown backup set", " -sc linux01 -a Y_LINUX_FS -b nosuch -spath /etc", 2,
         {Error("restore: Error 0x303: Invalid BackupSet name nosuch\n")}}, true},
        {{"an unknown subclient", kLinux + " -s nosuch", 2,
         {Error("restore: Error 0x303: Invalid SubClient name nosuch\n")}}, true},
        {{"a media agent in another case", kLinux + " -spath /etc" + af("[mediaagent]\nMA02\n", "a7.txt"), 2,
         {Error("restore: Error 0x303: Invalid Media Agent name MA02\n")}}, true},
        {{"a drive pool without its library", kLinux + " -spath /etc" + af("[drivepool]\nDP_Fast\n", "a8.txt"), 1,
         {Error("restore: Error 0x302: Library name not specified\n")}}, true},
        {{"an unknown library", kLinux + " -spath /etc" + af("[drivepool]\nDP_Fast\n[library]\nnosuch\n", "a9.txt"), 2,
         {Error("restore: Error 0x303: Invalid Media Library name nosuch\n")}}, true},
        {{"a drive pool of another library",
         kLinux + " -spath /etc" + af("[drivepool]\nDP_Old\n[library]\nTape Library 1\n", "a10.txt"), 2,
         {Error("restore: Error 0x303: Invalid Drive Pool name DP_Old\n")}}, true},
        {{"an unknown alert", kLinux + " -spath /etc" + af("[alert]\nnosuch\n", "a11.txt"), 2,
         {Error("restore: Error 0x303: Invalid Alert name nosuch\n")}}, true},
        {{"a path the index does not hold", kLinux + " -spath /home/al -spath /home/bo", 2,
         {Error("restore: Error 0x4000001a: None of the paths to restore was found among the protected files, the "
                "first being /home/al.\n")}},
         true},
        {{"a job the index holds no data of", kLinux + " -j 999", 2,
         {Error("restore: Error 0x4000001a: None of the paths to restore was found among the protected files, the "
                "first being the data of job 999.\n")}},
         true},
        {{"a find whose options lack YR_BROWSE",
          af("[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[sourcepaths]\n/etc\n", "a12.txt"), 1,
          {Error("find: Error 0x303: Find requires the restore option YR_BROWSE\n")}}, true},
        {{"a one-touch find",
         af("[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[options]\nYR_BROWSE\n[onetouch]\n1\n", "a13.txt"), 1,
         {Error("find: Error 0x303: Find requires the restore option YR_BROWSE\n")}}, true},
    };
    for (const Case& c : cases) {
        clearJournal();
        const bool isFind = c.printed.front().text.starts_with("find");
        expectRun(isFind ? find : restore, c.args, c.code, c.printed, c.what);
        std::vector<std::string> made = calls();
        EXPECT_EQ(!made.empty(), c.sessionOpened) << c.what;
        EXPECT_EQ(std::count(made.begin(), made.end(), "YSDKDeInitialize"), 0)
            << c.what << ": a failure leaves the session open";
        if (isFind && c.code == 1 && c.sessionOpened) {
            EXPECT_EQ(std::count(made.begin(), made.end(), "YSDKValidateRestore"), 0)
                << c.what << ": refused before the validation";
        }
    }
}

TEST_F(RestoreTest, SdkFailuresAreReportedWithTheirCodeAndText) {
    traceCalls();
    const std::string error = "restore: Error 0x202: The Hubserve cannot be reached\n";
    for (const std::string& call : kRestoreRoad) {
        if (call == "YSDKDeInitialize") continue;
        clearFaults();
        failCall(call, 0x202);
        clearJournal();
        expectRun(restore, kLinux + " -spath /etc", 2, {Error(error)}, call + " fails");
        EXPECT_TRUE(journal("YSDKDeInitialize").empty()) << call << ": only the success road closes the session";
    }
    // A close that fails once the job started: the job id, the warning, and 0.
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    const ytest::CommandRun closing = ytest::runCommand(restore, kLinux + " -spath /etc");
    clearFaults();
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.err, ytest::CloseFailedWarning("restore", ytest::kUnreachable));
    EXPECT_NE(closing.out.find_first_of("0123456789"), std::string::npos) << closing.out;
    for (const char* call : {"YSDKGetSystemDatabases", "YSDKGetMediaLibraries", "YSDKGetMasterDrivePools",
                             "YSDKGetDrivePools", "YSDKGetAlerts", "YSDKGetSubclients", "YSDKGetMediaAgents"}) {
        failCall(call, 0x202);
        expectRun(restore,
                  kLinux + " -s home" +
                      af("[fullpod]\n1\n[library]\nTape Library 1\n[drivepool]\nDP_Slow\n[alert]\nBackup Failed\n"
                         "[mediaagent]\nma01\n"),
                  2, {Error(error)}, std::string(call) + " fails");
        clearFaults();
    }
}

TEST_F(RestoreTest, AJobIdOfMinusOneIsAFailure) {
    changeHubcell("INSERT INTO restore_refusals(id, client_name, code) VALUES (2, 'linux01', 0);");
    expectRun(restore, kLinux + " -spath /etc", 2,
              {Error("restore: Error 0x0: The operation completed successfully.\n")});
}

TEST_F(RestoreTest, AJobRestoresThroughTheIndexFreeOption) {
    traceCalls();
    startedJob(kLinux + " -j 9001");
    EXPECT_EQ(sent("YSDKRestore", "sourcePaths"), "2:9001");
    EXPECT_EQ(sent("YSDKRestore", "restoreMask"), "0x2000000000");
    EXPECT_EQ(succeeds(restore, kLinux + " -inic -j " + std::string(1017, '0') + "9003"), "0    \n")
        << "leading zeros name the same job";
    EXPECT_EQ(sent("YSDKRestore", "sourcePaths"), "2:9003");
}

TEST_F(RestoreTest, OneTouchAndFullRestoreMasks) {
    traceCalls();
    const std::string options = "[options]\nYR_UNCONDITIONAL\nYR_DISMOUNT_STORE\n";
    startedJob(kLinux + af(options + "[onetouch]\n1\n"));
    EXPECT_EQ(sent("YSDKRestore", "restoreMask"), "0x4000000000200000");
    EXPECT_EQ(sent("YSDKRestore", "sourcePaths"), "\\");

    startedJob(kLinux + af(options + "[fullpod]\n1\n[totime]\n12/01/2023 00:00:00\n[copyprecedence]\n2\n"));
    EXPECT_EQ(sent("YSDKRestore", "restoreMask"), "0x2000020000000040");
    EXPECT_EQ(sent("YSDKRestore", "sourcePaths"), "\\");
    EXPECT_EQ(sent("YSDKGetSystemDatabases", "pointInTime"), "12/01/2023 00:00:00");
    EXPECT_EQ(sent("YSDKGetSystemDatabases", "copyPrecedence"), "2");
    EXPECT_EQ(sent("YSDKGetSystemDatabases", "client.id"), "1");
    EXPECT_EQ(sent("YSDKGetSystemDatabases", "backupSet.id"), "1");

    startedJob(kLinux + " -spath /etc" + af("[options]\nYR_DISMOUNT_STORE\n", "a2.txt"));
    EXPECT_EQ(sent("YSDKRestore", "restoreMask"), "0x2000000000000000") << "bit 61 without sign extension";
    EXPECT_TRUE(journal("YSDKGetSystemDatabases").empty());
}

TEST_F(RestoreTest, MatchRules) {
    traceCalls();
    changeHubcell("INSERT INTO subclient_content(subclient_id, position, path) VALUES "
                  "(103, 0, '/var/log/a'), (107, 0, '/var/log/B'), (107, 1, '/var/log/C');");
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::pair<std::string, std::string>> fields;
        ytest::CommandFunction command = restore;
    } cases[] = {
        // oldhost (5) and OLDHOST (6): the one spelled as typed, else the later.
        {"the source client spelled as typed, the earlier", " -sc oldhost -a Y_LINUX_FS -spath /x",
         {{"sourceClient.id", "5"}, {"destinationClient.id", "5"}}},
        {"of source clients of the name none spelled so, the later", " -sc OldHost -a Y_LINUX_FS -spath /x",
         {{"sourceClient.id", "6"}, {"destinationClient.id", "6"}}},
        {"the destination client spelled as typed, the earlier", kLinux + " -spath /x -dc oldhost",
         {{"destinationClient.id", "5"}}},
        {"a type without instances takes the first", kLinux + " -spath /x", {{"instance.id", "1"}}},
        {"of instances of the name none spelled so, the last", " -sc mixed13 -a Y_ORACLE -i Ora13 -spath /x",
         {{"instance.id", "103"}},
         fileSystemRestore},
        {"the last backup set of the name", " -sc linux01 -a Y_LINUX_FS -b ARCHIVE -spath /x",
         {{"backupSet.id", "3"}}},
        // logs (103) and LOGS (107): one subclient's content, the one spelled as typed, else the later's.
        {"the subclient spelled as typed", " -sc mixed13 -a Y_LINUX_FS -b defaultBackupSet -s logs",
         {{"sourcePaths", "/var/log/a"}}},
        {"of subclients of the name none spelled so, the later", " -sc mixed13 -a Y_LINUX_FS -b defaultBackupSet -s Logs",
         {{"sourcePaths", "/var/log/B,/var/log/C"}}},
        {"the drive pool of a later master drive pool wins",
         kLinux + " -spath /x" + af("[library]\ntape library 1\n[drivepool]\ndp_fast\n"), {{"drivePool.id", "4"}}},
        {"the first drive pool within a master drive pool",
         kLinux + " -spath /x" + af("[library]\nTape Library 1\n[drivepool]\ndp_OTHER\n", "a2.txt"),
         {{"drivePool.id", "5"}}},
        {"the media agent of the exact name", kLinux + " -spath /x" + af("[mediaagent]\nMA01\n", "a3.txt"),
         {{"mediaAgent.id", "3"}}},
        {"the last alert of the name", kLinux + " -spath /x" + af("[alert]\nbackup Failed\n", "a4.txt"),
         {{"alert.id", "4"}}},
        {"an alert id is sent unchanged", kLinux + " -spath /x" + af("[alert]\nnosuch\n[alertid]\n77\n", "a5.txt"),
         {{"alert.id", "77"}}},
        // MSSQLSERVER (5) and mssqlserver (7), neither spelled so: the later.
        {"a SQL Server restore into its own instance", " -sc winsrv01 -a Y_MSSQL -i MSSQLServer -spath /x",
         {{"instance.id", "7"}, {"destinationInstance.id", "7"}}},
        {"a SQL Server restore to another client's instance",
         " -sc winsrv01 -a Y_MSSQL -i MSSQLServer -dc OLDHOST -spath /x",
         {{"instance.id", "7"}, {"destinationInstance.id", "0"}}},
        {"the last SQL Server destination instance of the name",
         " -sc winsrv01 -a Y_MSSQL -spath /x" + af("[destinstancename]\nMSSQLServer\n", "a6.txt"),
         {{"instance.id", "0"}, {"destinationInstance.id", "7"}}},
        {"the generic file-system type becomes the installed one", " -sc linux01 -a Y_FILESYSTEM -spath /x",
         {{"appType.id", "29"}, {"appType.name", "Y_FILESYSTEM"}, {"destinationAppType", "29"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = succeeds(c.command, c.args + " -inic");
        EXPECT_EQ(out, "0    \n");
        for (const auto& [field, value] : c.fields) EXPECT_EQ(sent("YSDKRestore", field), value) << field;
    }
    clearJournal();
    ytest::runCommand(restore, kLinux + " -spath /x -inic" + af("[library]\nDISK LIBRARY\n[drivepool]\nx\n", "a7.txt"));
    EXPECT_EQ(sent("YSDKGetMasterDrivePools", "library.id"), "4") << "the last library of the name";
    expectRun(restore, " -sc winsrv01 -a Y_MSSQL -spath /x" + af("[destinstancename]\nnosuch\n", "a8.txt"), 2,
              {Error("restore: Error 0x303: Invalid Destination Instance name nosuch\n")});
}

TEST_F(RestoreTest, LocalAdministratorSessionsRestoreOnlyAsRoot) {
    traceCalls();
    struct Case {
        const char* user;
        const char* uid;
        bool refused;
        bool keptTwin = false;  // a name only a store made before names were unique in any case holds
    } cases[] = {
        {"-localadmin", "1000", true},    {"-localuser", "1000", true},    {"localadmin", "1000", true},
        {"localuser", "1000", true},      {"-localadmin", "0", false},     {"-localuser", "0", false},
        {kUser, "1000", false},           {"-localadminx", "1000", false}, {"-LocalAdmin", "1000", false, true},
        {"--localuser", "1000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " as uid " + c.uid);
        if (c.keptTwin)
            addCaseTwin(c.user, false);
        else if (std::string(c.user) != kUser)
            ysdk::admin::addUser(kHost, c.user, "secret-" + password, false);
        ASSERT_TRUE(ysdk::admin::signIn(kHost, c.user).ok());
        ytest::UserIdOverride uid(c.uid);
        clearJournal();
        if (c.refused) {
            expectRun(restore, kLinux + " -spath /etc", 2,
                      {Error("restore: Error 0x304: yoperation restore is not supported for localadmin non root "
                             "user. Use yoperation execute.\n")});
        } else {
            succeeds(restore, kLinux + " -spath /etc");
        }
        EXPECT_EQ(journal("getYSDKTokenInfoWrapper").empty(), std::string(c.uid) == "0")
            << "only a caller other than root is checked";
    }
}

TEST_F(RestoreTest, InicWritesTheRequestNextToTheArgumentFile) {
    traceCalls();
    const std::string keys = "[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[sourcepaths]\n/nothere\n";
    EXPECT_EQ(succeeds(restore, af(keys) + " -inic"), "0    \n");
    const std::string requestFile = root + "/args.txtxml";
    const std::string xml = ytest::readFile(requestFile);
    EXPECT_TRUE(xml.starts_with("<?xml")) << xml;
    EXPECT_NE(xml.find("<RestoreRequest>"), std::string::npos);
    EXPECT_NE(xml.find("name=\"sourcePaths\" value=\"/nothere\""), std::string::npos) << xml;
    EXPECT_EQ(ytest::fileMode(requestFile), 0600);
    EXPECT_EQ(sent("YSDKRestore", "inic"), "1");

    std::remove(requestFile.c_str());
    EXPECT_EQ(succeeds(restore, kLinux + " -spath /nothere -inic"), "0    \n");
    EXPECT_EQ(ytest::fileMode(requestFile), -1) << "without -af no file is written";

    // A request file that cannot be written is named with the system's
    // reason; a FIFO in its place is refused at once and left as it was.
    ASSERT_EQ(mkdir(requestFile.c_str(), 0700), 0);
    expectRun(restore, af(keys) + " -inic", 2,
              {Error("restore: Error 0x70c: Failed to write the request file " + requestFile + ": Is a directory\n")},
              "the request file cannot be written");
    rmdir(requestFile.c_str());
    ASSERT_EQ(mkfifo(requestFile.c_str(), 0600), 0);
    expectRun(restore, af(keys) + " -inic", 2,
              {Error("restore: Error 0x70c: Failed to write the request file " + requestFile +
                     ": not a regular file\n")},
              "a FIFO as the request file");
    struct stat fifoStatus {};
    EXPECT_TRUE(lstat(requestFile.c_str(), &fifoStatus) == 0 && S_ISFIFO(fifoStatus.st_mode));
    std::remove(requestFile.c_str());

    // The argument file's name with "xml" must fit 1023 characters; "//" keeps the file the same.
    ytest::writeFile(root + "/args.txt", keys);
    const size_t fixed = root.size() + std::string("/args.txt").size();
    const std::string fits = root + std::string(1020 - fixed, '/') + "/args.txt";
    const std::string tooLong = root + std::string(1021 - fixed, '/') + "/args.txt";
    EXPECT_EQ(succeeds(restore, " -inic -af " + fits), "0    \n");
    expectRun(restore, " -inic -af " + tooLong, 1,
              {Error("restore: Error 0x305: Argument file name cannot be more than 1020 characters\n")});
}

TEST_F(RestoreTest, FindWritesTheMatchesToTheResultFile) {
    traceCalls();
    const std::string linux = "[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[options]\nYR_BROWSE\n";
    struct Case {
        const char* what;
        std::string keys;
        std::string lines;
    } cases[] = {
        {"a folder and what lies below it", "[backupset]\ndefaultBackupSet\n[sourcepaths]\n/home/alice\n",
         kNotesV1 + kNotesV2},
        {"a file", "[sourcepaths]\n/etc/hosts\n", kHosts},
        {"a name that only begins like a folder", "[sourcepaths]\n/home/alic\n", ""},
        {"wildcards", "[sourcepaths]\n/home/alice/*.txt\n/home/?ob/*\n", kNotesV1 + kNotesV2 + kReport},
        // '*' crosses separators: /home/alicebeth/x/notes.txt may lie below /home/alicebeth/x.
        {"a pattern that may match below a protected path", "[sourcepaths]\n/home/*/notes.txt\n",
         kNotesV1 + kNotesV2 + kAliceBeth + kReport},
        {"a time range", "[sourcepaths]\n/home\n[fromtime]\n11/15/2023 00:00:00\n[totime]\n11/16/2023 00:00:00\n",
         kNotesV2},
        {"a time range from the second before the epoch",
         "[sourcepaths]\n/home/alice\n/home/bob\n[fromtime]\n12/31/1969 23:59:59\n[totime]\n11/16/2023 00:00:00\n",
         kNotesV1 + kNotesV2 + kReport},
        {"filter paths", "[sourcepaths]\n/home\n[filterpaths]\n*.doc\n/home/alicebeth\n", kNotesV1 + kNotesV2},
        // Archive and archive, neither spelled so: the later, archive.
        {"another backup set", "[backupset]\nARCHIVE\n[sourcepaths]\n/\n", kPlan},
        {"a job's entries", "[jobid]\n9003\n", kHosts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(searched(linux + c.keys), c.lines);
        const uint64_t mask = std::stoull(sent("YSDKSearch", "restoreMask"), nullptr, 16);
        EXPECT_EQ(mask & 0x1000000000001, 0x1000000000001u) << "YR_BROWSE and YR_MULTI_INDEX";
    }
    EXPECT_TRUE(journal("YSDKRestore").empty()) << "a find never restores";
}

// A find names a key of its file it does not read, and says when nothing
// matched; a misspelt [sourcepaths] leaves it no path to search, which it
// says, searching nothing.
TEST_F(RestoreTest, AFindSaysWhenNothingMatchedAndNamesAKeyItDoesNotRead) {
    const std::string linux = "[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[options]\nYR_BROWSE\n";
    const std::string results = root + "/results.txt";
    const std::string announced = "Results will be saved to the file '" + results + "'.\n";
    const std::string nothing = "No protected file matched the search: the file '" + results + "' is empty.\n";
    const struct {
        const char* what;
        std::string keys;
        int code;
        std::string out;
        std::string err;
    } cases[] = {
        {"a match", "[sourcepaths]\n/etc/hosts\n", 0, announced, ""},
        {"no match", "[sourcepaths]\n/etc/host\n", 0, announced + nothing, ""},
        {"a misspelt key", "[sourcepath]\n/etc/hosts\n", 1, kFindUsage + ytest::kUsageHint,
         "find: Warning: The argument file [" + root + "/find.txt] holds the key [sourcepath], which this command "
         "does not read: it is ignored.\nfind: Error 0x302: Source paths not specified: a find searches the paths "
         "its argument file gives under [sourcepaths]\n"},
    };
    for (const auto& c : cases) {
        const std::string path = root + "/find.txt";
        ytest::writeFile(path, linux + c.keys);
        const ytest::CommandRun run = ytest::runCommand(find, " -af " + path + " -rf " + results);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
        EXPECT_EQ(ytest::readFile(results).empty(), c.out != announced) << c.what;
    }
}

// A restore's file that misspells [destinationpath] is named in a warning
// before the restore, which then restores into place as the file says.
TEST_F(RestoreTest, ARestoreNamesAKeyOfItsFileItDoesNotRead) {
    traceCalls();
    const std::string path = root + "/restore.txt";
    ytest::writeFile(path, "[destinationpaths]\n/restored\n");
    const ytest::CommandRun run = ytest::runCommand(restore, kLinux + " -spath /etc/hosts -af " + path);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "restore: Warning: The argument file [" + path +
                           "] holds the key [destinationpaths], which this command does not read: it is ignored.\n");
    EXPECT_EQ(sent("YSDKRestore", "destinationPath"), "");
}

TEST_F(RestoreTest, SearchOutputRules) {
    traceCalls();
    const std::string keys = "[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[options]\nYR_BROWSE\n"
                             "[sourcepaths]\n/etc\n";
    clearJournal();
    expectRun(find, af(keys), 1,
              {Error("find: Error 0x302: Results file not specified: a search writes what it finds to the file named "
                     "with -rf\n"),
               Text(kFindUsage + ytest::kUsageHint)},
              "a search without a result file would show nothing: it says what it needs");
    EXPECT_TRUE(journal("YSDKSearch").empty());

    // A result file that cannot be opened would lose the results: nothing is
    // searched and the command fails, at once also for a FIFO, which is left
    // as it was.
    const std::string unwritable = root + "/no/such/folder/results.txt";
    const std::string fifo = root + "/results.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const ytest::RunCase unopened[] = {
        {"a result file in a missing folder", af(keys) + " -rf " + unwritable, 2,
         {Error("find: Error 0x70c: Failed to open result file '" + unwritable + "': No such file or directory\n")}},
        {"a FIFO as the result file", af(keys) + " -rf " + fifo, 2,
         {Error("find: Error 0x70c: Failed to open result file '" + fifo + "': not a regular file\n")}},
        {"a folder as the result file", af(keys) + " -rf " + root, 2,
         {Error("find: Error 0x70c: Failed to open result file '" + root + "': Is a directory\n")}},
    };
    expectRuns(find, unopened, [&](const ytest::RunCase& c) {
        EXPECT_TRUE(journal("YSDKSearch").empty()) << c.what;
        EXPECT_TRUE(journal("YSDKDeInitialize").empty()) << c.what << ": a failure leaves the session open";
    });
    struct stat fifoStatus {};
    EXPECT_TRUE(lstat(fifo.c_str(), &fifoStatus) == 0 && S_ISFIFO(fifoStatus.st_mode));

    // Results that cannot all be written are a failure named by the file. The
    // store takes some room of its own while the size limit holds.
    const std::string results = root + "/r.txt";
    changeHubcell(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
        "INSERT INTO protected_files(client_id, backup_set_id, subclient_id, job_id, path, backup_time, size, version) "
        "SELECT 1, 1, 2, 9001, '/bulk/file' || i, 1700000000, 10, 1 FROM n;");
    ASSERT_TRUE(ysdk::admin::setTracing(kHost, false).ok());
    const std::string searchAll = af(std::string(keys) + "/bulk\n", "bulk.txt") + " -rf " + results;
    {
        ytest::FileSizeLimit limit(100000);
        ytest::CommandRun run = ytest::runCommand(find, searchAll, YAPI_API);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.output, "find: Error 0x70c: Failed to write result file '" + results + "': " +
                                  std::strerror(EFBIG) + "\n");
    }
    traceCalls();

    EXPECT_EQ(succeeds(restore, kLinux + " -spath /etc" + af("[options]\nYR_BROWSE\n", "b.txt") + " -rf " + results),
              "Results will be saved to the file '" + results + "'.\n")
        << "a restore with YR_BROWSE searches";
    EXPECT_EQ(ytest::readFile(results), kHosts);
    EXPECT_EQ(sent("YSDKSearch", "restoreMask"), "0x1") << "a restore's search adds no multi-index bit";

    failCall("YSDKSearch", 0x202);
    clearJournal();
    const ytest::CommandRun failing = ytest::runCommand(find, af(keys) + " -rf " + results);
    EXPECT_EQ(failing.code, 2);
    EXPECT_EQ(failing.err, "find: Error 0x202: The Hubserve cannot be reached\n") << "a failing search";
    EXPECT_TRUE(journal("YSDKDeInitialize").empty()) << "a failure leaves the session open";
    clearFaults();

    const std::string unused = root + "/unused.txt";
    startedJob(kLinux + " -spath /etc -rf " + unused);
    EXPECT_EQ(ytest::fileMode(unused), -1) << "a restore opens no result file";
}

TEST_F(RestoreTest, CompletedBackupsAddVersionsOfTheirContentToTheIndex) {
    traceCalls();
    ysdk::jobs::NewJob backup;
    backup.target.clientId = 1;
    backup.target.clientName = "linux01";
    backup.target.backupSetId = 1;
    backup.target.subclientId = 3;  // etc: /etc
    backup.storagePolicyName = "SP_Daily";  // on BC0001
    const int64_t first = startJob(backup), second = startJob(backup), killed = startJob(backup);
    for (auto [job, state] : {std::pair{first, "Completed"}, std::pair{second, "Completed"}, std::pair{killed, "Killed"}})
        ASSERT_TRUE(ysdk::admin::setJobState(kHost, job, state).ok());
    ysdk::jobs::NewJob restoreJob = backup;
    restoreJob.category = ysdk::jobs::kRestoreJobs;
    ASSERT_TRUE(ysdk::admin::setJobState(kHost, startJob(restoreJob), "Completed").ok());

    const std::string lines = searched("[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[options]\nYR_BROWSE\n"
                                       "[sourcepaths]\n/etc\n");
    const size_t firstEnd = lines.find('\n'), secondEnd = lines.find('\n', firstEnd + 1);
    ASSERT_NE(secondEnd, std::string::npos) << lines;
    const std::string firstLine = lines.substr(0, firstEnd + 1);
    const std::string secondLine = lines.substr(firstEnd + 1, secondEnd - firstEnd);
    EXPECT_TRUE(firstLine.starts_with("/etc\t0\t1\t")) << firstLine;
    EXPECT_TRUE(firstLine.ends_with("Z\t" + std::to_string(first) + "\n")) << firstLine;
    EXPECT_TRUE(secondLine.starts_with("/etc\t0\t2\t")) << secondLine;
    EXPECT_TRUE(secondLine.ends_with("Z\t" + std::to_string(second) + "\n")) << secondLine;
    EXPECT_EQ(lines.substr(secondEnd + 1), kHosts) << "a killed backup and a restore record nothing";
}

}  // namespace restore_test
