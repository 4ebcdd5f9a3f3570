#include <string>
#include <vector>

#include "commands/jobs/JobHistory.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace job_history_test {

using ytest::Error;
using ytest::Table;
using ytest::Text;

const std::string kHistoryUsage =
    "Usage: jobhistory [-hs hubserver] -c client [-a Datapod] [-i instance] [-b backupset] [-s subclient] "
    "[-js job status] [-jt job type] [-opType Op type] [-st Start time] [-et End time] "
    "[-dispJobTime Displays job time] [-dispJobTimeUnix Displays unix time] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kLastJobUsage =
    "Usage: lastjob [-hs hubserver] -c client -a Datapod [-i instance] -b backupset -s subclient "
    "[-js job status] [-tf tokenfile] [-tk token] [-h]\n";

std::string HistoryError(const std::string& code, const std::string& message) {
    return "jobhistory: Error " + code + ": " + message + "\n";
}
std::string LastJobError(const std::string& code, const std::string& message) {
    return "lastjob: Error " + code + ": " + message + "\n";
}

// The finished jobs of tests/fixtures/jobhistory.sql as the listings show them.
const std::vector<std::string> kBackupColumns = {"JOBID",     "STATUS",   "STORAGE POLICY", "APPTYPE",
                                                 "BACKUPSET", "SUBCLIENT", "INSTANCE",      "CLIENT"};
const std::vector<std::string> k101 = {"101", "Completed", "SP_Daily",  "Y_LINUX_FS",   "defaultBackupSet",
                                       "home", "DefaultInstanceName", "linux01"};
const std::vector<std::string> k102 = {"102", "Failed", "SP_Weekly", "Y_LINUX_FS", "defaultBackupSet",
                                       "etc", "DefaultInstanceName", "linux01"};
const std::vector<std::string> k103 = {"103",     "Completed", "SP_Daily", "Y_WINDOWS_FS", "defaultBackupSet",
                                       "default", "DefaultInstanceName", "winsrv01"};
const std::vector<std::string> k104 = {"104", "Killed", "SP_Daily", "Y_LINUX_FS", "defaultBackupSet",
                                       "home", "DefaultInstanceName", "linux01"};
const std::vector<std::string> k105 = {"105",     "Completed", "SP_Daily", "Y_LINUX_FS", "defaultBackupSet",
                                       "default", "DefaultInstanceName", "linux01"};

// The cells of a backup row under the columns kept, by title.
std::vector<std::string> Keep(const std::vector<std::string>& row, const std::vector<std::string>& titles) {
    std::vector<std::string> kept;
    for (const std::string& title : titles)
        for (size_t i = 0; i < kBackupColumns.size(); ++i)
            if (kBackupColumns[i] == title) kept.push_back(row[i]);
    return kept;
}

class JobHistoryTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(ytest::readFile(ytest::fixturePath("jobhistory.sql")));
    }
    ytest::PinnedZone zone{"UTC0"};
};

TEST_F(JobHistoryTest, ListsFinishedJobsWithTheColumnsOfTheirTypeAndFilter) {
    traceCalls();
    const std::vector<std::string> linuxColumns = {"JOBID", "STATUS", "STORAGE POLICY", "BACKUPSET", "SUBCLIENT",
                                                   "INSTANCE"};
    // File systems have backup sets: without -b none is chosen, so the column stays.
    const std::vector<std::string> subclientColumns = {"JOBID",    "STATUS",   "STORAGE POLICY", "BACKUPSET",
                                                       "SUBCLIENT", "INSTANCE", "StartTime",     "EndTime"};
    const std::string helpPage = ytest::SessionHelpPage(
        "Lists backup job history", kHistoryUsage,
        {{"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"},
         {"i", "Instance name"},
         {"b", "Backupset name"},
         {"s", "Subclient name"},
         {"js", "Job status (Completed|Failed|Killed)"},
         {"jt", "Job type (Backup|Restore|Admin)"},
         {"opType", "Op Type (SystemState)"},
         {"st", "Start time"},
         {"et", "End time"},
         {"dispJobTime", "Displays job start and end time"},
         {"dispJobTimeUnix", "Displays job start and end time in unix time format"}});
    // A date-time the reader does not take is refused naming the forms it takes.
    const std::string outOfRange =
        "The date-time is out of range. Give it as mm/dd/yyyy hh:mm:ss or yyyy/mm/dd hh:mm:ss.";
    struct Case : ytest::RunCase {
        // jobType, statusMask, clientId, appType, instanceId, backupSetId, subclientId, startTime, endTime
        std::vector<std::string> sent;
    } cases[] = {
        {"every finished backup", "", 0, {Text(Table(kBackupColumns, {k101, k102, k103, k104, k105}))},
         {"1", "0x211f", "0", "0", "0", "0", "0", "", ""}},
        {"the job type in any case", " -jt backup", 0, {Text(Table(kBackupColumns, {k101, k102, k103, k104, k105}))},
         {"1", "0x211f", "0", "0", "0", "0", "0", "", ""}},
        {"restores show the destination and never the policy or subclient", " -jt RESTORE", 0,
         {Text(Table({"JOBID", "STATUS", "APPTYPE", "BACKUPSET", "INSTANCE", "CLIENT", "DESTINATION CLIENT"},
                     {{"201", "Completed", "Y_LINUX_FS", "defaultBackupSet", "DefaultInstanceName", "linux01",
                       "winsrv01"},
                      {"202", "Failed", "Y_WINDOWS_FS", "defaultBackupSet", "DefaultInstanceName", "winsrv01",
                       "winsrv01"}}))},
         {"2", "0x41e0", "0", "0", "0", "0", "0", "", ""}},
        {"admin jobs with times in seconds", " -jt Admin -dispJobTimeUnix", 0,
         {Text(Table({"JOBID", "STATUS", "StartTime", "EndTime", "OPTYPE"},
                     {{"301", "Completed", "1774760400", "1774762200", "Data Aging"},
                      {"302", "Completed", "1774938600", "1774940000", "System State Backup"},
                      {"303", "Killed", "1774602930", "1774605000", "Auxiliary Copy"}}))},
         {"3", "0x100", "0", "0", "0", "0", "0", "", ""}},
        {"system state operations of any job type", " -jt admin -opType SystemState", 0,
         {Text(Table({"JOBID", "STATUS", "OPTYPE"}, {{"302", "Completed", "System State Backup"}}))},
         {"3", "0x100100", "0", "0", "0", "0", "0", "", ""}},
        {"one final status, compared exactly", " -js Failed", 0, {Text(Table(kBackupColumns, {k102}))},
         {"1", "0x241f", "0", "0", "0", "0", "0", "", ""}},
        {"a client and its agent drop their columns", " -c linux01 -a Y_LINUX_FS", 0,
         {Text(Table(linuxColumns, {Keep(k101, linuxColumns), Keep(k102, linuxColumns), Keep(k104, linuxColumns),
                                    Keep(k105, linuxColumns)}))},
         {"1", "0x211f", "1", "29", "0", "0", "0", "", ""}},
        {"a backup set drops its column too", " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -js Killed", 0,
         {Text(Table({"JOBID", "STATUS", "STORAGE POLICY", "SUBCLIENT", "INSTANCE"},
                     {{"104", "Killed", "SP_Daily", "home", "DefaultInstanceName"}}))},
         {"1", "0x281f", "1", "29", "1", "1", "0", "", ""}},
        {"a subclient with times as text", " -c linux01 -a Y_LINUX_FS -s home -dispJobTime", 0,
         {Text(Table(subclientColumns,
                     {{"101", "Completed", "SP_Daily", "defaultBackupSet", "home", "DefaultInstanceName",
                       "2026/03/27 08:00:00", "2026/03/27 09:15:30"},
                      {"104", "Killed", "SP_Daily", "defaultBackupSet", "home", "DefaultInstanceName",
                       "2026/03/30 10:00:00", "2026/03/30 10:05:00"}}))},
         {"1", "0x211f", "1", "29", "1", "0", "2", "", ""}},
        {"a time range, sent as typed", " -st 2026/03/29 00:00:00 -et 03/29/2026 23:59:59", 0,
         {Text(Table(kBackupColumns, {k103, k105}))},
         {"1", "0x211f", "0", "0", "0", "0", "0", "2026/03/29 00:00:00", "03/29/2026 23:59:59"}},
        {"a range from the second before the epoch", " -st 12/31/1969 23:59:59 -et 03/29/2026 23:59:59", 0,
         {Text(Table(kBackupColumns, {k101, k102, k103, k105}))},
         {"1", "0x211f", "0", "0", "0", "0", "0", "12/31/1969 23:59:59", "03/29/2026 23:59:59"}},
        {"no job to show", " -jt restore -js Killed", 0, {Text("No jobs to display.\n")},
         {"2", "0x48e0", "0", "0", "0", "0", "0", "", ""}},
        {"both time displays", " -dispJobTime -dispJobTimeUnix", 2,
         {Error(HistoryError("0x303", "Options -dispJobTime and -dispJobTimeUnix cannot be used together."))},
         {}},
        {"an unknown job type", " -jt backups", 1,
         {Error(HistoryError("0x303", "Job type can be either Backup, Restore or Admin"))}, {}},
        {"an agent without a client", " -a Y_LINUX_FS", 1,
         {Error(HistoryError("0x302", "Client name not specified"))}, {}},
        {"a start time alone", " -st 2026/03/29 00:00:00", 2,
         {Error(HistoryError("0x303", "Please enter both the start time and end time or else none."))}, {}},
        {"an end time alone", " -et 2026/03/29 00:00:00", 2,
         {Error(HistoryError("0x303", "Please enter both the start time and end time or else none."))}, {}},
        {"hour 24", " -st 03/29/2026 24:00:00 -et 03/30/2026 10:00:00", 1, {Error(HistoryError("0x315", outOfRange))},
         {}},
        {"a date with dashes", " -st 2026-12-15 -et 2026-12-16", 1, {Error(HistoryError("0x315", outOfRange))}, {}},
        {"an end time that does not exist", " -st 03/29/2026 10:00:00 -et 02/30/2026 10:00:00", 1,
         {Error(HistoryError("0x316", "The date-time does not exist."))}, {}},
        {"a status in lower case", " -js completed", 2,
         {Error(HistoryError(
             "0x303", "Invalid job status, please enter one of the following (Completed|Failed|Killed)."))},
         {}},
        {"an operation type in lower case", " -opType systemstate", 2,
         {Error(HistoryError("0x303", "Only SystemState can be specified as OpType"))}, {}},
        {"an unknown agent type", " -c linux01 -a Y_NOPE", 1,
         {Error(HistoryError("0x303", "Unsupported Datapod Type Y_NOPE"))}, {}},
        {"a backup set without an agent", " -b defaultBackupSet", 1,
         {Error(HistoryError("0x302", "Datapod not specified"))}, {}},
        {"client names are checked exactly", " -c LINUX01", 2,
         {Error(HistoryError("0x303", "Invalid Client name LINUX01"))}, {}},
        {"an unknown subclient", " -c linux01 -a Y_LINUX_FS -s nosuch", 2,
         {Error(HistoryError("0x303", "Invalid Subclient name nosuch"))}, {}},
        {"a client name longer than its field", " -c " + std::string(1024, 'c'), 1,
         {Error(HistoryError("0x305", "Client name cannot be more than 1023 characters"))}, {}},
        {"a client name that just fits", " -c " + std::string(1023, 'c'), 2,
         {Error(HistoryError("0x303", "Invalid Client name " + std::string(1023, 'c')))}, {}},
        {"help", " -h", 0, {Text(helpPage)}, {}},
    };
    expectRuns(yclListJobHistory, cases, [&](const Case& c) {
        expectSent("YSDKGetJobHistory",
                   {"jobType", "statusMask", "clientId", "appType", "instanceId", "backupSetId", "subclientId",
                    "startTime", "endTime"},
                   c.sent, c.what);
        expectNoCallOnUsageError(c);
    });
}

TEST_F(JobHistoryTest, TimesAreLocalAcrossADaylightSavingChange) {
    // Central Europe moves from 02:00 CET to 03:00 CEST on 29 March 2026 (01:00 UTC).
    ytest::PinnedZone centralEurope("CET-1CEST,M3.5.0,M10.5.0/3");
    expectRun(yclListJobHistory, " -st 2026/03/29 00:00:00 -et 2026/03/29 23:59:59 -dispJobTime -js Completed", 0,
              {Text(Table({"JOBID", "STATUS", "STORAGE POLICY", "APPTYPE", "BACKUPSET", "SUBCLIENT", "INSTANCE",
                           "StartTime", "EndTime", "CLIENT"},
                          {{"103", "Completed", "SP_Daily", "Y_WINDOWS_FS", "defaultBackupSet", "default",
                            "DefaultInstanceName", "2026/03/29 01:30:00", "2026/03/29 01:45:00", "winsrv01"},
                           {"105", "Completed", "SP_Daily", "Y_LINUX_FS", "defaultBackupSet", "default",
                            "DefaultInstanceName", "2026/03/29 04:00:00", "2026/03/29 05:20:00", "linux01"}}))});
    // The last job reads the local start texts with daylight saving time off.
    expectRun(yclListLastBackupJob, " -c linux01 -js completed", 0,
              {Text(Table({"JOBID", "STATUS", "STORAGE POLICY", "APPTYPE", "BACKUPSET", "SUBCLIENT", "INSTANCE",
                           "START TIME"},
                          {{"105", "Completed", "SP_Daily", "Y_LINUX_FS", "defaultBackupSet", "default",
                            "DefaultInstanceName", "2026/03/29 04:00:00"}}))});
}

TEST_F(JobHistoryTest, TheListingClosesItsSessionBeforeItPrints) {
    traceCalls();
    expectFailuresPrintNothing(yclListJobHistory, "jobhistory", " -jt admin",
                               {"YSDKInitialize", "YSDKGetJobHistory", "YSDKDeInitialize"});
}

TEST_F(JobHistoryTest, TheLastBackupJobOfAClient) {
    traceCalls();
    const std::vector<std::string> columns = {"JOBID",     "STATUS",   "STORAGE POLICY", "APPTYPE",
                                              "BACKUPSET", "SUBCLIENT", "INSTANCE",      "START TIME"};
    const std::string helpPage = ytest::SessionHelpPage("Lists last backupjob", kLastJobUsage,
                                                        {{"c", "Client computer name"},
                                                         {"a", "Datapod type installed on client computer"},
                                                         {"i", "Instance name"},
                                                         {"b", "Backupset name"},
                                                         {"s", "Subclient name"},
                                                         {"js", "Completed|Failed|Killed"}});
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // jobType, statusMask, clientId, appType, backupSetId, subclientId
    } cases[] = {
        {"only a client: the latest start", " -c linux01", 0,
         {Text(Table(columns, {{"104", "Killed", "SP_Daily", "Y_LINUX_FS", "defaultBackupSet", "home",
                                "DefaultInstanceName", "2026/03/30 10:00:00"}}))},
         {"1", "0x211f", "1", "0", "0", "0"}},
        {"a status in any case sets the whole mask", " -c linux01 -js completed", 0,
         {Text(Table(columns, {{"105", "Completed", "SP_Daily", "Y_LINUX_FS", "defaultBackupSet", "default",
                                "DefaultInstanceName", "2026/03/29 02:00:00"}}))},
         {"1", "0x221f", "1", "0", "0", "0"}},
        {"killed jobs", " -c linux01 -js KILLED", 0,
         {Text(Table(columns, {{"104", "Killed", "SP_Daily", "Y_LINUX_FS", "defaultBackupSet", "home",
                                "DefaultInstanceName", "2026/03/30 10:00:00"}}))},
         {"1", "0x281f", "1", "0", "0", "0"}},
        {"an agent keeps the backup set column", " -c linux01 -a Y_LINUX_FS -js Failed", 0,
         {Text(Table({"JOBID", "STATUS", "STORAGE POLICY", "BACKUPSET", "SUBCLIENT", "INSTANCE", "START TIME"},
                     {{"102", "Failed", "SP_Weekly", "defaultBackupSet", "etc", "DefaultInstanceName",
                       "2026/03/28 22:00:00"}}))},
         {"1", "0x241f", "1", "29", "0", "0"}},
        {"an agent and a backup set drop both", " -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home", 0,
         {Text(Table({"JOBID", "STATUS", "STORAGE POLICY", "SUBCLIENT", "INSTANCE", "START TIME"},
                     {{"104", "Killed", "SP_Daily", "home", "DefaultInstanceName", "2026/03/30 10:00:00"}}))},
         {"1", "0x211f", "1", "29", "1", "2"}},
        {"no such job", " -c winsrv01 -js Failed", 0, {Text("No jobs to display.\n")},
         {"1", "0x241f", "2", "0", "0", "0"}},
        {"no client", " -a Y_LINUX_FS", 1, {Error(LastJobError("0x302", "Client name not specified"))}, {}},
        {"an unknown status", " -c linux01 -js Partial", 2,
         {Error(LastJobError("0x303",
                             "Invalid job status, please enter one of the following (Completed|Failed|Killed)."))},
         {}},
        {"a subclient without an agent", " -c linux01 -s home", 1,
         {Error(LastJobError("0x302", "Datapod not specified"))}, {}},
        {"an unknown agent type", " -c linux01 -a Y_linux_fs", 1,
         {Error(LastJobError("0x303", "Unsupported Datapod Type Y_linux_fs"))}, {}},
        {"an agent not installed on the client", " -c winsrv01 -a Y_LINUX_FS", 2,
         {Error(LastJobError("0x303", "Datapod Y_LINUX_FS is not installed on the client"))}, {}},
        {"help", " -h", 0, {Text(helpPage)}, {}},
    };
    expectRuns(yclListLastBackupJob, cases, [&](const Case& c) {
        expectSent("YSDKGetJobHistory", {"jobType", "statusMask", "clientId", "appType", "backupSetId", "subclientId"},
                   c.sent, c.what);
        expectNoCallOnUsageError(c);
    });
}

TEST_F(JobHistoryTest, TheLatestStartWinsWhereverItStandsAndATieGivesTheFirstListed) {
    // mixed13: the later job listed last; mixed12: listed first; OLDHOST: a tie.
    changeHubcell(
        "INSERT INTO jobs(id, category, operation, state, client_id, client_name, storage_policy_name, start_time, "
        "end_time) VALUES "
        "(401, 2, 'Backup', 'Completed', 3, 'mixed13', 'SP_A', 1774598400, 1774598500),"
        "(402, 2, 'Backup', 'Completed', 3, 'mixed13', 'SP_B', 1774598401, 1774598500),"
        "(403, 2, 'Backup', 'Completed', 4, 'mixed12', 'SP_C', 1774598401, 1774598500),"
        "(404, 2, 'Backup', 'Completed', 4, 'mixed12', 'SP_D', 1774598400, 1774598500),"
        "(405, 2, 'Backup', 'Completed', 6, 'OLDHOST', 'SP_E', 1774598400, 1774598500),"
        "(406, 2, 'Backup', 'Completed', 6, 'OLDHOST', 'SP_F', 1774598400, 1774598500);");
    const struct {
        const char* client;
        const char* job;
        const char* policy;
        const char* start;
    } cases[] = {{"mixed13", "402", "SP_B", "2026/03/27 08:00:01"},
                 {"mixed12", "403", "SP_C", "2026/03/27 08:00:01"},
                 {"OLDHOST", "405", "SP_E", "2026/03/27 08:00:00"}};
    for (const auto& c : cases) {
        expectRun(yclListLastBackupJob, std::string(" -c ") + c.client, 0,
                  {Text(Table({"JOBID", "STATUS", "STORAGE POLICY", "APPTYPE", "BACKUPSET", "SUBCLIENT", "INSTANCE",
                               "START TIME"},
                              {{c.job, "Completed", c.policy, "", "", "", "", c.start}}))},
                  c.client);
    }
}

TEST_F(JobHistoryTest, TheLastJobClosesItsSessionBeforeItPrints) {
    traceCalls();
    expectFailuresPrintNothing(yclListLastBackupJob, "lastjob", " -c linux01",
                               {"YSDKInitialize", "YSDKGetClients", "YSDKGetJobHistory", "YSDKDeInitialize"});
}

TEST(ToUnixTimeTest, ReadsYearFirstAndIgnoresDaylightSaving) {
    struct Case {
        const char* zone;
        const char* text;
        time_t seconds;
    } cases[] = {
        {"UTC0", "2026/03/29 02:00:00", 1774749600},
        {"UTC0", "2026/3/29 2:0:0", 1774749600},
        // Numbers that cannot be read count as 0: midnight, or the day before the first.
        {"UTC0", "2026/03/29", 1774742400},
        {"UTC0", "2026/03/29 xx", 1774742400},
        // Central Europe: one hour east; daylight saving time is off even in summer.
        {"CET-1CEST,M3.5.0,M10.5.0/3", "2026/01/15 12:00:00", 1768474800},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "2026/07/01 12:00:00", 1782903600},
        // Just after the spring change: still read as standard time.
        {"CET-1CEST,M3.5.0,M10.5.0/3", "2026/03/29 04:00:00", 1774753200},
    };
    for (const Case& c : cases) {
        ytest::PinnedZone zone(c.zone);
        EXPECT_EQ(ToUnixTime(c.text), c.seconds) << c.zone << " " << c.text;
    }
}

}  // namespace job_history_test
