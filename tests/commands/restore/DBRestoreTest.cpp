// The database restore body and the restore and find dispatcher, against the
// test Hubcell with its database agents (tests/fixtures/dbrestore.sql).

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kslib/ErrorStrings.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Jobs.h"

namespace db_restore_test {

using ytest::Error;
using ytest::Text;

int restore(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclRestore(std::move(args), true, mode, out, argvMode, argv, argc);
}
int find(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclRestore(std::move(args), false, mode, out, argvMode, argv, argc);
}
// The database body called directly with an agent type id.
template <int AppType>
int dbRestore(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return DBRestore(std::move(args), AppType, mode, out, argvMode, argv, argc);
}
constexpr ytest::CommandFunction oracle = dbRestore<22>;

const std::string kRestoreUsage =
    "Usage: restore [-hs hubserver] -sc sourceclient -a Datapod -i instance -b backupset -spath sourcepath "
    "-j jobid [-dc destinationclient] [-dpath destinationpath] [-af argsfile] [-tf tokenfile] [-tk token] [-h] \n";

// dbhost's Oracle instance prod (the last of its name).
const std::string kOracle = " -sc dbhost -a Y_ORACLE -i prod";
const std::vector<std::string> kOracleRoad = {"YSDKInitialize",   "YSDKGetClients",    "YSDKGetApplicationTypes",
                                              "YSDKGetInstances", "YSDKGetBackupSets", "YSDKDBRestore",
                                              "YSDKDeInitialize"};

class DBRestoreTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        for (const char* fixture : {"restore.sql", "dbrestore.sql"}) {
            ysdk::admin::Status status = ysdk::admin::loadHubcell(kHost, ytest::fixturePath(fixture));
            ASSERT_TRUE(status.ok()) << status.message;
        }
        traceCalls();
    }

    // Writes a file below the installation root; answers its path.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = root + "/" + name;
        ytest::writeFile(path, text);
        return path;
    }
    // Writes an argument file; answers " -af <path>".
    std::string af(const std::string& text, const std::string& name = "args.txt") {
        return " -af " + write(name, text);
    }

    // A field of the last request a call received.
    std::string sent(const std::string& call, const std::string& field) {
        std::vector<ysdk::admin::JournalEntry> entries = journal(call);
        EXPECT_FALSE(entries.empty()) << call << " was not called";
        return entries.empty() ? "" : entries.back().field(field);
    }
    void expectSentFields(const std::vector<std::pair<std::string, std::string>>& fields) {
        for (const auto& [field, value] : fields) EXPECT_EQ(sent("YSDKDBRestore", field), value) << field;
    }

    // Runs a command that must succeed; answers what it printed.
    std::string succeeds(ytest::CommandFunction command, const std::string& args) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(command, args);
        EXPECT_EQ(run.code, 0) << args << ": " << run.err;
        EXPECT_EQ(run.err, "") << args;
        return run.out;
    }
    // Runs a request that must be handed over as XML (-inic, given first): it prints 0.
    void submitted(ytest::CommandFunction command, const std::string& args) {
        EXPECT_EQ(succeeds(command, " -inic" + args), "0    \n") << args;
    }
    // Runs a restore that must start a job; answers the job.
    ysdk::jobs::JobRecord startedJob(ytest::CommandFunction command, const std::string& args) {
        const std::string out = succeeds(command, args);
        if (out.empty()) return {};
        const int64_t id = std::stoll(out);
        EXPECT_EQ(out, ytest::Cell(std::to_string(id), std::to_string(id).size() + 4) + "\n");
        return readJob(id);
    }
};

TEST_F(DBRestoreTest, TheDispatcherRoutesByAgentType) {
    auto notSupported = [](const std::string& name) {
        return Error("restore: Error 0x303: " + name + " Datapod is not supported by this command\n");
    };
    auto findRefused = [](const std::string& name) {
        return Error("restore: Error 0x303: Find is not supported for " + name + " Datapod\n");
    };
    auto unknown = [](const std::string& name) {
        return Error("restore: Error 0x303: Unsupported Datapod Type " + name + "\n");
    };
    const std::string missing = root + "/missing.txt";
    const std::string missingText =
        "restore: Error 0x30a: " + GetFormattedErrorString(GetErrorString(0x30a), {missing, "af"}) + "\n";
    enum class Body { None, FileSystem, Database, Search };
    struct Case : ytest::RunCase {
        ytest::CommandFunction command;
        Body body;
    };
    const Case cases[] = {
        {{"Informix is refused", " -sc dbhost -a Y_INFORMIX", 1, {notSupported("Y_INFORMIX")}}, restore, Body::None},
        {{"DB2 is refused", " -sc dbhost -a Y_DB2", 1, {notSupported("Y_DB2")}}, restore, Body::None},
        {{"Unix DB2 is refused", " -sc dbhost -a Y_UNIX_DB2", 1, {notSupported("Y_UNIX_DB2")}}, restore, Body::None},
        {{"DB2 DPF is refused", " -sc dbhost -a Y_DB2_DPF", 1, {notSupported("Y_DB2_DPF")}}, restore, Body::None},
        {{"a find of Informix says restore", " -a Y_INFORMIX", 1, {notSupported("Y_INFORMIX")}}, find, Body::None},
        {{"a type name in another case", " -sc linux01 -a y_fs", 1, {unknown("y_fs")}}, restore, Body::None},
        {{"a find of an unknown type says restore", " -a y_fs", 1, {unknown("y_fs")}}, find, Body::None},
        {{"a name with a suffix", " -a Y_ORACLEX", 1, {unknown("Y_ORACLEX")}}, restore, Body::None},
        {{"a name without its end", " -a Y_ORACL", 1, {unknown("Y_ORACL")}}, restore, Body::None},
        {{"an argument file that cannot be read", " -sc dbhost -af " + missing, 1, {Error(missingText)}}, find,
         Body::None},
        {{"no agent type goes to the file-system body", " -sc linux01", 1,
          {Error("restore: Error 0x302: Datapod not specified\n"), Text(kRestoreUsage + ytest::kUsageHint)}},
         restore, Body::None},
        {{"Oracle restores the database", kOracle + " -inic", 0, {Text("0    \n")}}, restore, Body::Database},
        // A find only ever searches: on the database road it would overwrite a database.
        {{"an Oracle find is refused", kOracle + " -inic", 1, {findRefused("Y_ORACLE")}}, find, Body::None},
        {{"an Oracle RAC find from the argument file is refused",
          " -sc dbhost -i RAC1" + af("[dataagent]\nY_ORACLE_RAC\n", "a3.txt"), 1, {findRefused("Y_ORACLE_RAC")}},
         find, Body::None},
        {{"Oracle RAC restores the database", " -sc dbhost -a Y_ORACLE_RAC -i RAC1 -inic", 0, {Text("0    \n")}},
         restore, Body::Database},
        {{"a file system", " -sc linux01 -a Y_LINUX_FS -spath /etc -inic", 0, {Text("0    \n")}}, restore,
         Body::FileSystem},
        {{"SQL Server through the file-system body", " -sc winsrv01 -a Y_MSSQL -i MSSQLSERVER -spath /x -inic", 0,
          {Text("0    \n")}},
         restore, Body::FileSystem},
        {{"the argument file's agent replaces an earlier -a",
          " -sc dbhost -i prod -a Y_LINUX_FS -inic" + af("[dataagent]\nY_ORACLE\n", "a1.txt"), 0, {Text("0    \n")}},
         restore, Body::Database},
        {{"a later -a replaces the argument file's agent",
          af("[dataagent]\nY_ORACLE\n[sourceclient]\nlinux01\n[sourcepaths]\n/etc\n", "a2.txt") +
              " -a Y_LINUX_FS -inic",
          0, {Text("0    \n")}},
         restore, Body::FileSystem},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(c.command, c.args, c.code, c.printed, c.what);
        const std::vector<std::string> made = calls();
        EXPECT_EQ(made.empty(), c.body == Body::None) << c.what;
        EXPECT_EQ(std::count(made.begin(), made.end(), "YSDKDBRestore") > 0, c.body == Body::Database) << c.what;
        EXPECT_EQ(std::count(made.begin(), made.end(), "YSDKRestore") > 0, c.body == Body::FileSystem) << c.what;
        EXPECT_EQ(std::count(made.begin(), made.end(), "YSDKSearch") > 0, c.body == Body::Search) << c.what;
    }
    // A find whose file names a file system after -a Y_ORACLE searches (and
    // announces its result file on standard output, in every output mode).
    clearJournal();
    const ytest::CommandRun searched = ytest::runCommand(
        find, " -a Y_ORACLE" +
                  af("[dataagent]\nY_LINUX_FS\n[sourceclient]\nlinux01\n[options]\nYR_BROWSE\n[sourcepaths]\n/etc\n",
                     "a4.txt") +
                  " -rf " + root + "/found.txt");
    EXPECT_EQ(searched.code, 0) << searched.err;
    EXPECT_EQ(journal("YSDKSearch").size(), 1u);
    EXPECT_TRUE(journal("YSDKDBRestore").empty());
}

TEST_F(DBRestoreTest, TheDatabaseBodyPrintsTheRestoreHelp) {
    const ytest::CommandRun page = ytest::runCommand(restore, " -h");
    ASSERT_EQ(page.code, 0);
    ASSERT_TRUE(page.out.starts_with("Does a subclient level or file level restoration")) << page.out;
    expectRun(oracle, " -h", 0, {Text(page.out)}, "the help page");
    expectRun(oracle, " -sc dbhost -h -af " + root + "/missing.txt", 0, {Text(page.out)}, "-h before -af");
    for (const char* word : {"spath", "j", "dpath", "rf", "zz"}) {
        expectRun(oracle, std::string(" -sc dbhost -") + word + " x", 1,
                  {Error(std::string("restore: Error 0x301: Unsupported option -") + word + "\n"),
                   Text(kRestoreUsage + ytest::kUsageHint)},
                  word);
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(DBRestoreTest, ArgumentVectorValueWordsAreNoOptions) {
    struct Case {
        const char* what;
        std::vector<std::string> words;
        int code;
        std::string err;
    } cases[] = {
        {"-sc h is a client named h", {"yoperation", "restore", "-sc", "h"}, 1,
         "restore: Error 0x302: Datapod not specified\n"},
        {"-i af is an instance named af", {"yoperation", "restore", "-sc", "dbhost", "-i", "af", "-a", "Y_ORACLE"}, 2,
         "restore: Error 0x303: Invalid Instance name af\n"},
        {"-af h reads the file h", {"yoperation", "restore", "-af", "h"}, 1,
         "restore: Error 0x30a: " + GetFormattedErrorString(GetErrorString(0x30a), {"h", "af"}) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ytest::CommandRun run = ytest::runCommandArgv(restore, c.words);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out.find("Does a subclient level"), std::string::npos) << "no help page";
    }
    const ytest::CommandRun run =
        ytest::runCommandArgv(restore, {"yoperation", "restore", "-sc", "dbhost", "-a", "Y_ORACLE", "-i", "prod",
                                        "-inic"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "0    \n");
    submitted(restore, " -sc h -a Y_ORACLE -sc dbhost -i prod");
}

TEST_F(DBRestoreTest, OptionsAfterTheArgumentFileAreNotRead) {
    const std::string file = af("[instance]\nprod\n");
    submitted(oracle, " -sc dbhost" + file + " -dc nosuch");
    EXPECT_EQ(sent("YSDKDBRestore", "destinationClient.name"), "dbhost") << "the destination is the source";
    submitted(oracle, " -sc dbhost -inic" + file + " -h -zz");
    EXPECT_EQ(sent("YSDKDBRestore", "destinationClient.name"), "dbhost");

    submitted(oracle, " -sc nosuch -dc nosuch -s Full" +
                          af("[sourceclient]\ndbhost\n[destinationclient]\nAuxHost\n[instance]\nprod\n", "b.txt"));
    // Of auxhost and AUXHOST, and of full and FULL, neither spelled so: the later, with the name as typed.
    expectSentFields({{"sourceClient.id", "20"}, {"destinationClient.id", "22"}, {"destinationClient.name", "AuxHost"},
                      {"subclient.id", "222"}, {"subclient.name", "Full"}});
}

TEST_F(DBRestoreTest, ChecksBeforeTheSession) {
    struct Case : ytest::RunCase {
        ytest::CommandFunction command = oracle;
    };
    const std::string missing = root + "/missing.txt";
    const Case cases[] = {
        {{"token file and token", kOracle + " -tf /x -tk y", 2,
          {Error("restore: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                 "token file\n")}}},
        {{"no source client", " -a Y_ORACLE", 1,
          {Error("restore: Error 0x302: Source Client name not specified\n"),
           Text(kRestoreUsage + ytest::kUsageHint)}}},
        {{"an agent type without capabilities", " -sc dbhost -a Y_NOPE", 1,
          {Error("restore: Error 0x303: Unsupported Datapod Type Y_NOPE\n")}},
         dbRestore<9999>},
        {{"an argument file that cannot be read", " -sc dbhost -af " + missing, 1,
          {Error("restore: Error 0x30a: " + GetFormattedErrorString(GetErrorString(0x30a), {missing, "af"}) + "\n")}}},
        {{"a restore time that is no date", kOracle + af("[restoretime]\n02/30/2024 10:00:00\n", "t.txt"), 1,
          {Error("restore: Error 0x316: " + std::string(GetErrorString(790)) + "\n")}}},
        {{"an unknown Oracle option name", kOracle + af("[options]\nYR_ORA_RECOVER\nYR_NOPE\n", "o1.txt"), 1,
          {Error("restore: Error 0x303: Invalid Restore option YR_NOPE\n")}}},
        {{"an advanced option name for DB2", " -sc dbhost -a Y_DB2" + af("[options]\nYR_SQL_DBO_ONLY\n", "o2.txt"), 1,
          {Error("restore: Error 0x303: Invalid Restore option YR_SQL_DBO_ONLY\n")}},
         dbRestore<37>},
        {{"an advanced option name for Informix",
          " -sc dbhost -a Y_INFORMIX" + af("[options]\nYR_INFORMIX_PHYSICAL\nYR_ORACLE_RMAN_JOB\n", "o3.txt"), 1,
          {Error("restore: Error 0x303: Invalid Restore option YR_ORACLE_RMAN_JOB\n")}},
         dbRestore<3>},
        {{"an advanced option name for SQL Server",
          " -sc dbhost -a Y_MSSQL" + af("[options]\nYR_SQL_DBO_ONLY\n", "o4.txt"), 1,
          {Error("restore: Error 0x303: Invalid Restore option YR_SQL_DBO_ONLY\n")}},
         dbRestore<81>},
        {{"priority 1000", kOracle + af("[priority]\n1000\n", "p1.txt"), 1,
          {Error("restore: Error 0x303: Invalid priority value (valid range 0-999)\n")}}},
        {{"priority -1", kOracle + af("[priority]\n-1\n", "p2.txt"), 1,
          {Error("restore: Error 0x303: Invalid priority value (valid range 0-999)\n")}}},
        {{"an import choice among the table-restore options",
          kOracle + af("[tablerestoreoptions]\nYR_ORA_DROP_TABLE\nYR_ORA_IMPORT_TO_SOURCE\n", "r1.txt"), 1,
          {Error("restore: Error 0x303: Invalid Table Restore option YR_ORA_IMPORT_TO_SOURCE\n")}}},
        {{"a table restore without an import choice",
          kOracle + af("[tablerestoreoptions]\nYR_ORA_IS_TABLE_RESTORE\n", "r2.txt"), 1,
          {Error("restore: Error 0x303: Invalid Table Restore Import option \n")}}},
        {{"an import choice in another case",
          kOracle + af("[tablerestoreoptions]\nYR_ORA_IS_TABLE_RESTORE\n[importoption]\nyr_ora_do_not_import\n",
                       "r3.txt"),
          1, {Error("restore: Error 0x303: Invalid Table Restore Import option yr_ora_do_not_import\n")}}},
        {{"a host that does not fit", kOracle + " -hs " + std::string(256, 'h'), 1,
          {Error("restore: Error 0x305: Hubserver host name cannot be more than 255 characters\n")}}},
        {{"a source client that does not fit", " -a Y_ORACLE -sc " + std::string(1024, 'c'), 1,
          {Error("restore: Error 0x305: Client name cannot be more than 1023 characters\n")}}},
        {{"a connect string that does not fit",
          kOracle + af("[connectstring]\n" + std::string(1024, 's') + "\n", "f1.txt"), 1,
          {Error("restore: Error 0x305: Connect string cannot be more than 1023 characters\n")}}},
        {{"an RMAN log file that does not fit",
          kOracle + af("[rmanlogfile]\n" + std::string(1025, 'l') + "\n", "f2.txt"), 1,
          {Error("restore: Error 0x305: RMAN log file cannot be more than 1024 characters\n")}}},
        {{"a SQL Server database that does not fit",
          " -sc dbhost -a Y_MSSQL" + af("[changeddbs]\nok\n" + std::string(1024, 'd') + "\n", "f3.txt"), 1,
          {Error("restore: Error 0x305: Database name cannot be more than 1023 characters\n")}},
         dbRestore<81>},
        {{"a library name that does not fit", kOracle + af("[library]\n" + std::string(1024, 'l') + "\n", "f4.txt"),
          1, {Error("restore: Error 0x305: Library name cannot be more than 1023 characters\n")}}},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(c.command, c.args, c.code, c.printed, c.what);
        EXPECT_TRUE(calls().empty()) << c.what << ": refused before the session";
    }
    for (const char* priority : {"0", "999"})
        submitted(oracle, kOracle + af(std::string("[priority]\n") + priority + "\n", "p.txt"));
    submitted(oracle, kOracle + af("[connectstring]\n" + std::string(1023, 's') + "\n[rmanlogfile]\n" +
                                       std::string(1024, 'l') + "\n",
                                   "fits.txt"));
    EXPECT_EQ(sent("YSDKDBRestore", "oracle.rmanLogFile").size(), 1024u);
}

TEST_F(DBRestoreTest, RefusalsInTheSessionLeaveItOpen) {
    changeHubcell("INSERT INTO restore_refusals(id, client_name, code) VALUES (3, 'auxhost', 776);");
    const std::string script = root + "/missing.rman";
    const std::string fifo = root + "/script.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case : ytest::RunCase {
        ytest::CommandFunction command = oracle;
    };
    const Case cases[] = {
        {{"an unknown source client", " -sc nosuch -a Y_ORACLE", 2,
          {Error("restore: Error 0x303: Invalid Source Client name nosuch\n")}}},
        {{"an unknown destination client", kOracle + " -dc dbhost2", 2,
          {Error("restore: Error 0x303: Invalid Destination Client name dbhost2\n")}}},
        {{"an agent the client lacks", " -sc winsrv01 -a Y_ORACLE", 2,
          {Error("restore: Error 0x303: Datapod Y_ORACLE is not installed on the client\n")}}},
        {{"an agent type without a name", " -sc dbhost -a Y_ORACLE", 2,
          {Error("restore: Error 0x303: Datapod Y_UNSUPPORTED is not installed on the client\n")}},
         dbRestore<23>},
        {{"an unknown instance", " -sc dbhost -a Y_ORACLE -i prodx", 2,
          {Error("restore: Error 0x303: Invalid Instance name prodx\n")}}},
        {{"an unknown backup set", " -sc dbhost -a Y_DB2 -i db2inst -b db2se", 2,
          {Error("restore: Error 0x303: Invalid BackupSet name db2se\n")}},
         dbRestore<37>},
        {{"an unknown subclient", kOracle + " -s ful", 2,
          {Error("restore: Error 0x303: Invalid SubClient name ful\n")}}},
        {{"a media agent in another case", kOracle + af("[mediaagent]\nMA02\n", "m.txt"), 2,
          {Error("restore: Error 0x303: Invalid Media Agent name MA02\n")}}},
        {{"an unknown alert", kOracle + af("[alert]\nnosuch\n", "al.txt"), 2,
          {Error("restore: Error 0x303: Invalid Alert name nosuch\n")}}},
        {{"a drive pool without its library", kOracle + af("[drivepool]\nDP_Fast\n", "d1.txt"), 1,
          {Error("restore: Error 0x302: Library name not specified\n")}}},
        {{"an unknown library", kOracle + af("[drivepool]\nDP_Fast\n[library]\nTape Library\n", "d2.txt"), 2,
          {Error("restore: Error 0x303: Invalid Media Library name Tape Library\n")}}},
        {{"a disabled library, though one of its name is enabled",
          kOracle + af("[drivepool]\nDP_Old\n[library]\nOLD LIBRARY\n", "d3.txt"), 2,
          {Error("restore: Error 0x31c: The drive pool DP_Old belongs to a disabled library OLD LIBRARY is "
                 "disabled\n")}}},
        {{"a drive pool of another library", kOracle + af("[drivepool]\nDP_Old\n[library]\nTape Library 1\n", "d4.txt"),
          2, {Error("restore: Error 0x303: Invalid Drive Pool name DP_Old\n")}}},
        {{"a restore script that does not exist", kOracle + af("[oraclerestorescript]\nrun@" + script + "\n", "s.txt"),
          1,
          {Error("restore: Error 0x303: Script file, " + script +
                 ", does not exist, please specify a valid file name\n")}}},
        // Only a regular file is a script; a FIFO is refused without waiting on it.
        {{"a FIFO as the restore script", kOracle + af("[oraclerestorescript]\nrun@" + fifo + "\n", "s2.txt"), 1,
          {Error("restore: Error 0x303: Script file, " + fifo +
                 ", does not exist, please specify a valid file name\n")}}},
        {{"a folder as the restore script", kOracle + af("[oraclerestorescript]\n" + root + "\n", "s3.txt"), 1,
          {Error("restore: Error 0x303: Script file, " + root +
                 ", does not exist, please specify a valid file name\n")}}},
        {{"a device as the restore script", kOracle + af("[oraclerestorescript]\n/dev/zero\n", "s4.txt"), 1,
          {Error("restore: Error 0x303: Script file, /dev/zero, does not exist, please specify a valid file "
                 "name\n")}}},
        {{"an auxiliary instance client in another case",
          kOracle + af("[tablerestoreoptions]\nYR_ORA_IS_TABLE_RESTORE\n[importoption]\nYR_ORA_DO_NOT_IMPORT\n"
                       "[dbclient]\nAuxhost\n",
                       "x1.txt"),
          2, {Error("restore: Error 0x303: Invalid Auxillary Instance Client name Auxhost\n")}}},
        {{"an unknown import client",
          kOracle + af("[tablerestoreoptions]\nYR_ORA_IS_TABLE_RESTORE\n[importoption]\nYR_ORA_IMPORT_TO_ANOTHER\n"
                       "[dbclient]\nauxhost\n[importclient]\nauxhost2\n",
                       "x2.txt"),
          2, {Error("restore: Error 0x303: Invalid Import Client name auxhost2\n")}}},
        {{"a restore the Hubserve refuses", kOracle + " -dc auxhost", 2,
          {Error("restore: Error 0x308: The Datapod is deconfigured on the client.\n")}}},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(c.command, c.args, c.code, c.printed, c.what);
        const std::vector<std::string> made = calls();
        EXPECT_FALSE(made.empty()) << c.what;
        EXPECT_EQ(std::count(made.begin(), made.end(), "YSDKDeInitialize"), 0) << c.what;
        const bool submittedRequest = std::count(made.begin(), made.end(), "YSDKDBRestore") > 0;
        EXPECT_EQ(submittedRequest, std::string(c.what) == "a restore the Hubserve refuses") << c.what;
    }
}

TEST_F(DBRestoreTest, SdkFailuresAreReportedWithTheirCodeAndText) {
    const std::string error = "restore: Error 0x202: The Hubserve cannot be reached\n";
    for (const std::string& call : kOracleRoad) {
        if (call == "YSDKDeInitialize") continue;
        clearFaults();
        failCall(call, 0x202);
        clearJournal();
        expectRun(oracle, kOracle, 2, {Error(error)}, call + " fails");
        EXPECT_TRUE(journal("YSDKDeInitialize").empty()) << call << ": only the success road closes the session";
    }
    // A close that fails once the job started: the job id, the warning, and 0.
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    const ytest::CommandRun closing = ytest::runCommand(oracle, kOracle);
    clearFaults();
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.err, ytest::CloseFailedWarning("restore", ytest::kUnreachable));
    EXPECT_NE(closing.out.find_first_of("0123456789"), std::string::npos) << closing.out;
    const std::string resources = af("[library]\nTape Library 1\n[drivepool]\nDP_Slow\n[alert]\nBackup Failed\n"
                                     "[mediaagent]\nma01\n");
    for (const char* call : {"YSDKGetSubclients", "YSDKGetMediaAgents", "YSDKGetAlerts", "YSDKGetMediaLibraries",
                             "YSDKGetMasterDrivePools", "YSDKGetDrivePools"}) {
        failCall(call, 0x202);
        expectRun(oracle, kOracle + " -s full" + resources, 2, {Error(error)}, std::string(call) + " fails");
        clearFaults();
    }
    changeHubcell("INSERT INTO restore_refusals(id, client_name, code) VALUES (3, 'dbhost', 0);");
    expectRun(oracle, kOracle, 2, {Error("restore: Error 0x0: The operation completed successfully.\n")},
              "a job id of -1");
}

TEST_F(DBRestoreTest, LookupsTakeTheLastMatchAndSendTheTypedNames) {
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::pair<std::string, std::string>> fields;
        ytest::CommandFunction command = oracle;
    } cases[] = {
        {"of clients of the name none spelled so, the last, as typed", " -sc OldHost -a Y_ORACLE -i ora6",
         {{"sourceClient.id", "6"}, {"sourceClient.name", "OldHost"}, {"destinationClient.id", "6"},
          {"destinationClient.name", "OldHost"}, {"instance.id", "207"}, {"instance.name", "ora6"}}},
        {"a destination client of another case", kOracle + " -dc DBHOST",
         {{"destinationClient.id", "20"}, {"destinationClient.name", "DBHOST"}}},
        {"of instances of the name none spelled so, the last", " -sc dbhost -a Y_ORACLE -i Prod",
         {{"instance.id", "202"}, {"instance.name", "Prod"}, {"appType.id", "22"}, {"appType.name", "Y_ORACLE"}}},
        {"no instance name", " -sc dbhost -a Y_ORACLE", {{"instance.id", "0"}, {"instance.name", ""}}},
        {"an Oracle instance takes its first backup set", kOracle,
         {{"backupSet.id", "211"}, {"backupSet.name", ""}}},
        {"a named Oracle backup set", kOracle + " -b SECOND", {{"backupSet.id", "212"}, {"backupSet.name", "SECOND"}}},
        {"of subclients of the name none spelled so, the last", kOracle + " -s Full",
         {{"subclient.id", "222"}, {"subclient.name", "Full"}}},
        {"the subclient spelled as typed, the earlier", kOracle + " -s full",
         {{"subclient.id", "221"}, {"subclient.name", "full"}}},
        {"a DB2 restore without a backup set", " -sc dbhost -a Y_DB2 -i db2inst",
         {{"backupSet.id", "0"}, {"backupSet.name", ""}}, dbRestore<37>},
        {"of DB2 backup sets of the name none spelled so, the last", " -sc dbhost -a Y_DB2 -i db2inst -b Db2Set",
         {{"backupSet.id", "214"}, {"subclient.id", "0"}}, dbRestore<37>},
        {"an alert id is sent as given", kOracle + af("[alertid]\n5\n[alert]\nnosuch\n", "a1.txt"),
         {{"alert.id", "5"}}},
        {"the last alert of the name", kOracle + af("[alert]\nbackup failed\n", "a2.txt"), {{"alert.id", "4"}}},
        {"a drive pool under a later master drive pool",
         kOracle + af("[library]\ntape library 1\n[drivepool]\ndp_fast\n", "d1.txt"), {{"drivePool.id", "4"}}},
        {"the first drive pool within a master drive pool",
         kOracle + af("[library]\nTape Library 1\n[drivepool]\ndp_OTHER\n", "d2.txt"), {{"drivePool.id", "5"}}},
        {"the media agent of the exact name", kOracle + af("[mediaagent]\nMA01\n", "m.txt"), {{"mediaAgent.id", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        submitted(c.command, c.args);
        expectSentFields(c.fields);
    }
    submitted(oracle, kOracle + af("[alertid]\n5\n[alert]\nnosuch\n", "a1.txt"));
    EXPECT_TRUE(journal("YSDKGetAlerts").empty()) << "an alert id needs no look-up";
}

TEST_F(DBRestoreTest, AnOracleRequestCarriesEveryValueInItsField) {
    const std::string script = write("full.rman", "run { restore database; }\n");
    const std::string args =
        af("[server]\n" + std::string(kHost) + "\n[precmd]\n/bin/pre\n[postcmd]\n/bin/post\n[prepostuser]\nppuser\n"
           "[mediaagent]\nma02\n[library]\nTape Library 1\n[drivepool]\nDP_Slow\n[startsuspended]\n1\n"
           "[priority]\n0\n[sourceclient]\ndbhost\n[destinationclient]\nAuxHost\n[dataagent]\nY_ORACLE\n"
           "[instance]\nprod\n[backupset]\ndefault\n[subclient]\nFULL\n[alert]\nDisk Space Low\n[retryno]\n3\n"
           "[retrytime]\n4\n[controlfilepath]\n/ctl\n[filetime]\n01/02/2024 10:00:00\n[startlsnno]\n100\n"
           "[endlsnno]\n200\n[restorefrom]\n01/03/2024 10:00:00\n[restoretime]\n01/04/2024 10:00:00\n"
           "[restoretag]\nTAG1\n[recoverfrom]\n01/05/2024 10:00:00\n[recovertime]\n01/06/2024 10:00:00\n"
           "[recoverscn]\n4711\n[endlogtime]\n01/07/2024 10:00:00\n[controlfiletime]\n01/08/2024 10:00:00\n"
           "[archivelog]\n1\n[logtarget]\n2\n[streamcount]\n3\n[copyprecedence]\n4\n[sourcepaths]\n/u01\n/u02\n"
           "[redirectpaths]\n/r1\n[renameall]\n/ren\n[resetlogs]\n5\n[duplicatetoname]\nDUP\n"
           "[duplicatetopfile]\n/pf\n[skiptablespace]\nTS1\n[duplicatelogfile]\n/dl\n"
           "[options]\nYR_ORA_RECOVER\nYR_ORA_DUPLICATE_OPEN_RESTRICTED\nYR_SQL_DBO_ONLY\n"
           "YR_DO_NOT_USE_ORA_CONNECT_STRING\n[spfilepath]\n/sp\n[cataloguser]\nrman\n[catalogservice]\nrcat\n"
           "[oraclerestorescript]\nrun@" +
           script +
           "\n[rmanlogfile]\n/rman.log\n[tablerestoreoptions]\nYR_ORA_IS_TABLE_RESTORE\nYR_ORA_DROP_TABLE\n"
           "[dbname]\nTDB\n[dbclient]\nauxhost\n[pffile]\n/tpf\n[stagingpath]\n/stage\n[importclient]\nAUXHOST\n"
           "[importoption]\nYR_ORA_IMPORT_TO_ANOTHER\n[importdbname]\nIDB\n[tablesourcepaths]\n/t1\n/t2\n"
           "[jobdescription]\nfirst\nsecond\n");
    const ysdk::jobs::JobRecord job = startedJob(oracle, args);
    EXPECT_EQ(job.category, ysdk::jobs::kRestoreJobs);
    EXPECT_EQ(job.operation, "Restore");
    EXPECT_EQ(job.state, "Suspended");
    EXPECT_EQ(job.target.instanceName, "prod");
    EXPECT_EQ(job.priority, 0);
    expectSentFields({
        {"sourceClient.id", "20"}, {"sourceClient.name", "dbhost"}, {"destinationClient.id", "22"},
        {"destinationClient.name", "AuxHost"}, {"appType.id", "22"}, {"appType.name", "Y_ORACLE"},
        {"instance.id", "202"}, {"instance.name", "prod"}, {"backupSet.id", "211"}, {"backupSet.name", "default"},
        {"subclient.id", "222"}, {"subclient.name", "FULL"}, {"preCommand", "/bin/pre"}, {"postCommand", "/bin/post"},
        {"prePostUser", "ppuser"}, {"prePostPasswordGiven", "no"}, {"mediaAgent.id", "2"}, {"drivePool.id", "3"},
        {"startSuspended", "1"}, {"priority", "0"}, {"reserved", "0"}, {"alert.id", "3"}, {"retryHours", "4"},
        {"retryCount", "3"}, {"jobDescription", "first,second"}, {"inic", "0"},
        {"oracle.controlFilePath", "/ctl"}, {"oracle.fileTime", "01/02/2024 10:00:00"}, {"oracle.startLsn", "100"},
        {"oracle.endLsn", "200"}, {"oracle.restoreFrom", "01/03/2024 10:00:00"},
        {"oracle.restoreTime", "01/04/2024 10:00:00"}, {"oracle.restoreTag", "TAG1"},
        {"oracle.recoverFrom", "01/05/2024 10:00:00"}, {"oracle.recoverTime", "01/06/2024 10:00:00"},
        {"oracle.recoverScn", "4711"}, {"oracle.endLogTime", "01/07/2024 10:00:00"},
        {"oracle.controlFileTime", "01/08/2024 10:00:00"}, {"oracle.archiveLog", "1"}, {"oracle.logTarget", "2"},
        {"oracle.streams", "3"}, {"oracle.copyPrecedence", "4"}, {"oracle.sourcePaths", "/u01,/u02"},
        {"oracle.redirectPaths", "/r1"}, {"oracle.renameAll", "/ren"}, {"oracle.resetLogs", "5"},
        {"oracle.duplicateToName", "DUP"}, {"oracle.duplicateToPFile", "/pf"},
        {"oracle.duplicateToSkipTablespaces", "TS1"}, {"oracle.duplicateToLogFile", "/dl"},
        {"oracle.passPhraseGiven", "no"}, {"oracle.spFilePath", "/sp"}, {"oracle.catalogUser", "rman"},
        {"oracle.catalogPasswordGiven", "no"}, {"oracle.catalogServiceName", "rcat"},
        // YR_ORA_RECOVER is bit 15, YR_ORA_DUPLICATE_OPEN_RESTRICTED bit 31.
        {"oracle.optionMask", "0x80008000"}, {"oracle.restoreScript", "run@" + script},
        {"oracle.connectStringGiven", "no"},
        // YR_SQL_DBO_ONLY 8, the script's YR_ORACLE_RMAN_JOB 26, YR_DO_NOT_USE_ORA_CONNECT_STRING 57.
        {"oracle.advancedOptions", "8,26,57"}, {"oracle.rmanLogFile", "/rman.log"}, {"oracle.tableRestoreMask", "6"},
        {"oracle.tableDatabaseName", "TDB"}, {"oracle.auxInstanceClient.id", "21"},
        {"oracle.auxInstanceClient.name", "auxhost"}, {"oracle.tablePFilePath", "/tpf"},
        {"oracle.stagingPath", "/stage"}, {"oracle.importOption", "2"}, {"oracle.importDatabaseName", "IDB"},
        {"oracle.importClient.id", "22"}, {"oracle.importClient.name", "AUXHOST"},
        {"oracle.tableSourcePaths", "/t1,/t2"},
        // The other families' parts keep their defaults.
        {"sql.databases", ""}, {"sql.optionMask", "0x0"}, {"informix.streams", "0"}, {"db2.targetDatabase", ""},
        {"db2.streams", "0"},
    });
}

TEST_F(DBRestoreTest, TableRestoreAndRestoreScriptRules) {
    const std::string plain = write("plain.rman", "x\n");
    const std::string twoAts = write("s@t.rman", "x\n");
    struct Case {
        const char* what;
        std::string keys;
        std::vector<std::pair<std::string, std::string>> fields;
    } cases[] = {
        {"table-restore names without the table restore send no table field",
         "[tablerestoreoptions]\nYR_ORA_DROP_TABLE\n[dbclient]\nnosuch\n[importclient]\nnosuch\n[dbname]\nTDB\n",
         {{"oracle.tableRestoreMask", "0"}, {"oracle.auxInstanceClient.id", "0"},
          {"oracle.auxInstanceClient.name", ""}, {"oracle.importClient.name", ""}, {"oracle.tableDatabaseName", ""},
          {"oracle.importOption", "0"}}},
        {"a table restore without client names looks none up",
         "[tablerestoreoptions]\nYR_ORA_IS_TABLE_RESTORE\nYR_ORA_AUXILIARY_INSTANCE\n[importoption]\n"
         "YR_ORA_IMPORT_TO_SOURCE\n",
         {{"oracle.tableRestoreMask", "5"}, {"oracle.auxInstanceClient.id", "0"}, {"oracle.importClient.id", "0"},
          {"oracle.importOption", "1"}}},
        {"the exact client name wins over an earlier one of another case",
         "[tablerestoreoptions]\nYR_ORA_IS_TABLE_RESTORE\n[importoption]\nYR_ORA_DO_NOT_IMPORT\n[dbclient]\nAUXHOST\n"
         "[importclient]\nauxhost\n",
         {{"oracle.auxInstanceClient.id", "22"}, {"oracle.importClient.id", "21"}, {"oracle.importOption", "0"}}},
        {"a script without @ is its own path", "[oraclerestorescript]\n" + plain + "\n",
         {{"oracle.restoreScript", plain}, {"oracle.advancedOptions", "26"}}},
        {"the path follows the first @", "[oraclerestorescript]\nword@" + twoAts + "\n",
         {{"oracle.restoreScript", "word@" + twoAts}, {"oracle.advancedOptions", "26"}}},
        {"no script, no check", "[options]\nYR_ORA_RESTORE\n",
         {{"oracle.restoreScript", ""}, {"oracle.advancedOptions", ""}, {"oracle.optionMask", "0x4000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        submitted(oracle, kOracle + af(c.keys));
        expectSentFields(c.fields);
    }
}

TEST_F(DBRestoreTest, DirectCallsFillTheirFamilysPart) {
    const auto ignored = [this](const std::string& key) {
        return "restore: Warning: The argument file [" + root + "/fs.txt] holds the key [" + key +
               "], which this command does not read: it is ignored.\n";
    };
    struct Case {
        const char* what;
        ytest::CommandFunction command;
        std::string args;
        std::vector<std::pair<std::string, std::string>> fields;
        std::string warnings;  // the keys of the file no part of the type's reads
    } cases[] = {
        {"SQL Server", dbRestore<81>,
         " -sc dbhost -a Y_MSSQL -i SQL1" +
             af("[changeddbs]\nsales\nhr\nstock\n[physicalfiles]\n/data/sales.mdf\n/data/hr.mdf\n[changedfiles]\n/c\n"
                "[multidb]\n1\n[logmarkname]\nmark1\n[time]\n01/02/2024 10:00:00\n[backupset]\nDEFAULT\n"
                "[undopath]\n/undo\n[spcopy]\nPrimary\n[copyprecedence]\n2\n[systemdbflag]\n1\n"
                "[databasefiles]\nf1\nf2\n[options]\nYR_UNCONDITIONAL\nYR_BROWSE\n",
                "sql.txt"),
         {{"appType.id", "81"}, {"instance.id", "206"}, {"backupSet.id", "216"}, {"backupSet.name", "DEFAULT"},
          {"sql.databases", "0:sales,0:hr,0:stock"}, {"sql.physicalFiles", "0:/data/sales.mdf,0:/data/hr.mdf"},
          {"sql.files", "0"}, {"sql.multipleDatabases", "1"}, {"sql.logMarkName", "mark1"},
          {"sql.pointInTime", "01/02/2024 10:00:00"}, {"sql.undoPath", "/undo"}, {"sql.copyPrecedence", "2"},
          {"sql.systemDatabase", "1"}, {"sql.optionMask", "0x41"}, {"sql.databaseFiles", "f1,f2"},
          {"oracle.streams", "0"}, {"oracle.advancedOptions", ""}},
         ""},
        {"DB2", dbRestore<37>,
         " -sc dbhost -a Y_DB2 -i db2inst" +
             af("[runpostcommandalways]\n1\n[destinstance]\nother\n[restoremode]\n2\n[restoretype]\n3\n"
                "[targetdb]\nTDB\n[targetpath]\n/tp\n[startlsnno]\n100\n[endlsnno]\n200\n[reportfile]\n/rf\n"
                "[restorebuffers]\n5\n[restorebuffersize]\n6\n[rollforwardtime]\n01/02/2024 10:00:00\n"
                "[rollfwdoverflowdir]\n/of\n[alternatelog]\n/al\n[timestamp]\n20240102\n"
                "[startlogtime]\n01/03/2024 10:00:00\n[endlogtime]\n01/04/2024 10:00:00\n[streamcount]\n7\n"
                "[copyprecedence]\n8\n[sourcepaths]\n/s1\n/s2\n[renameall]\n/ren\n"
                "[options]\nYR_DB2_ROLL_FORWARD\nYR_DB2_RESTORE_DATA\n",
                "db2.txt"),
         {{"appType.id", "37"}, {"instance.id", "205"}, {"db2.runPostCommandAlways", "1"}, {"db2.restoreMode", "2"},
          {"db2.restoreType", "3"}, {"db2.targetDatabase", "TDB"}, {"db2.targetPath", "/tp"}, {"db2.startLsn", "100"},
          {"db2.stopLsn", "200"}, {"db2.reportFile", "/rf"}, {"db2.restoreBuffers", "5"},
          {"db2.restoreBufferSize", "6"}, {"db2.rollForwardTime", "01/02/2024 10:00:00"},
          {"db2.rollForwardOverflowDirection", "/of"}, {"db2.alternateLog", "/al"}, {"db2.timeStamp", "20240102"},
          {"db2.startLogTime", "01/03/2024 10:00:00"}, {"db2.endLogTime", "01/04/2024 10:00:00"},
          {"db2.streams", "7"}, {"db2.copyPrecedence", "8"}, {"db2.sourcePaths", "/s1,/s2"},
          {"db2.renameAll", "/ren"}, {"db2.optionMask", "0x2008"}, {"sql.databases", ""}},
         ""},
        {"Informix", dbRestore<3>,
         " -sc dbhost -a Y_INFORMIX -i ifx1" +
             af("[spcopy]\nPrimary\n[restorefrom]\n01/02/2024 10:00:00\n[restoretime]\n01/03/2024 10:00:00\n"
                "[streamcount]\n2\n[sourcepaths]\n/dbs1\n[logicallogno]\n9\n[options]\nYR_INFORMIX_PHYSICAL\n",
                "ifx.txt"),
         {{"appType.id", "3"}, {"instance.id", "204"}, {"backupSet.id", "215"}, {"informix.reserved", "0"},
          {"informix.restoreFrom", "01/02/2024 10:00:00"}, {"informix.restoreTime", "01/03/2024 10:00:00"},
          {"informix.streams", "2"}, {"informix.logicalLogNumber", "9"}, {"informix.sourcePaths", "/dbs1"},
          {"informix.optionMask", "0x4"}, {"db2.streams", "0"}},
         ""},
        // The families' keys are ignored, and each is named.
        {"an agent type of no family: the common fields only", dbRestore<29>,
         " -sc linux01 -a Y_LINUX_FS" +
             af("[options]\nYR_NOPE\n[controlfilepath]\n/ctl\n[targetdb]\nTDB\n[jobdescription]\nd\n", "fs.txt"),
         {{"appType.id", "29"}, {"instance.id", "1"}, {"backupSet.id", "0"}, {"jobDescription", "d"},
          {"oracle.controlFilePath", ""}, {"db2.targetDatabase", ""}, {"oracle.optionMask", "0x0"},
          {"sql.optionMask", "0x0"}},
         ignored("options") + ignored("controlfilepath") + ignored("targetdb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(c.command, c.args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, c.warnings);
        ASSERT_FALSE(run.out.empty());
        const ysdk::jobs::JobRecord job = readJob(std::stoll(run.out));
        EXPECT_EQ(job.category, ysdk::jobs::kRestoreJobs);
        EXPECT_EQ(job.state, "Running");
        expectSentFields(c.fields);
    }
}

TEST_F(DBRestoreTest, LocalAdministratorSessionsRestoreOnlyAsRoot) {
    struct Case {
        const char* user;
        const char* uid;
        bool refused;
    } cases[] = {
        {"-localadmin", "1000", true}, {"localuser", "1000", true}, {"-localadmin", "0", false},
        {kUser, "1000", false},        {"-localadminx", "1000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " as uid " + c.uid);
        if (std::string(c.user) != kUser) ysdk::admin::addUser(kHost, c.user, "secret-" + password, false);
        ASSERT_TRUE(ysdk::admin::signIn(kHost, c.user).ok());
        ytest::UserIdOverride uid(c.uid);
        clearJournal();
        if (c.refused) {
            expectRun(oracle, kOracle, 2,
                      {Error("restore: Error 0x304: yoperation restore is not supported for localadmin non root "
                             "user. Use yoperation execute.\n")});
            EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "getYSDKTokenInfoWrapper",
                                                         "YSDKInitialize", "getYSDKTokenInfoWrapper"}))
                << "refused before any look-up";
        } else {
            submitted(oracle, kOracle);
        }
        EXPECT_EQ(journal("getYSDKTokenInfoWrapper").empty(), std::string(c.uid) == "0")
            << "only a caller other than root is checked";
    }
}

// A password of the argument file that the reader cannot take stops the
// command before the session, as every other reader's refusal does.
TEST_F(DBRestoreTest, APasswordTheReaderCannotTakeStopsTheRestore) {
    const std::string tooLong(128, 'a');
    const ytest::RunCase cases[] = {
        {"a catalog password too long", kOracle + af("[catalogpassword]\n" + tooLong + "\n", "cat.txt"), 1,
         {Error("restore: Error 0x305: The password of the key [catalogpassword] in the argument file [" + root +
                "/cat.txt] is longer than 127 characters.\n")}},
        {"a pre/post password too long", kOracle + af("[prepostpassword]\n" + tooLong + "\n", "pp.txt"), 1,
         {Error("restore: Error 0x305: The password of the key [prepostpassword] in the argument file [" + root +
                "/pp.txt] is longer than 127 characters.\n")}},
    };
    expectRuns(oracle, cases, [&](const ytest::RunCase& c) { EXPECT_TRUE(calls().empty()) << c.what; });
}

TEST_F(DBRestoreTest, InicWritesTheRequestNextToTheArgumentFile) {
    const std::string keys = "[sourceclient]\ndbhost\n[instance]\nprod\n[connectstring]\nsys/s3cret@orcl\n"
                             "[passphrase]\nphrase-s3cret\n[catalogpassword]\n" +
                             ytest::scramblePassword("cat-s3cret") + "\n[prepostpassword]\n" +
                             ytest::scramblePassword("pp-s3cret") + "\n";
    setSetting("Log", "level", "10");
    submitted(oracle, af(keys, "db.args"));
    expectSentFields({{"oracle.connectStringGiven", "yes"}, {"oracle.passPhraseGiven", "yes"},
                      {"oracle.catalogPasswordGiven", "yes"}, {"prePostPasswordGiven", "yes"}, {"inic", "1"}});
    const std::string requestFile = root + "/db.argsxml";
    const std::string xml = ytest::readFile(requestFile);
    EXPECT_NE(xml.find("<DBRestoreRequest>"), std::string::npos) << xml;
    EXPECT_EQ(ytest::fileMode(requestFile), 0600);
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("Input from File["), std::string::npos) << "the rendering is logged";
    for (const char* secret : {"s3cret"}) {
        EXPECT_EQ(xml.find(secret), std::string::npos);
        EXPECT_EQ(log.find(secret), std::string::npos);
        for (const auto& entry : journal())
            for (const auto& field : entry.fields) EXPECT_EQ(field.value.find(secret), std::string::npos) << field.name;
    }

    std::remove(requestFile.c_str());
    submitted(oracle, kOracle);
    EXPECT_EQ(ytest::fileMode(requestFile), -1) << "without -af no file is written";

    ASSERT_EQ(mkdir(requestFile.c_str(), 0700), 0);
    clearJournal();
    expectRun(oracle, " -inic" + af(keys, "db.args"), 2,
              {Error("restore: Error 0x70c: Failed to write the request file " + requestFile + ": Is a directory\n")},
              "the request file cannot be written");
    EXPECT_TRUE(journal("YSDKDeInitialize").empty());
    rmdir(requestFile.c_str());
    ASSERT_EQ(mkfifo(requestFile.c_str(), 0600), 0);
    expectRun(oracle, " -inic" + af(keys, "db.args"), 2,
              {Error("restore: Error 0x70c: Failed to write the request file " + requestFile +
                     ": not a regular file\n")},
              "a FIFO as the request file");
}

}  // namespace db_restore_test
