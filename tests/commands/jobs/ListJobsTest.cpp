#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "sdk/YSDK.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Jobs.h"

namespace list_jobs_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

const std::string kUsage =
    "Usage: job [-hs hubserver] [-co i|o|s|p|r|d|c] [-j jobid] [-jt jobtype] [-js Running|Suspended|Waiting|Pending] "
    "[-c client] [-a Datapod] [-i instance] [-b backupset] [-s subclient] [-waitForJobComplete] "
    "[-waitTimeoutSecs waitTimeoutSecs] [-tf tokenfile] [-tk token] [-h] [-af argsfile] [-format outputFormat] "
    "[-file outFile]\n";

const std::string kHelpPage =
    ytest::HelpPage("Lists down all jobs, with any status, in the hubcell", kUsage,
                    {{"hs", "Hubserver host name"},
                     {"co", "Columns to display (i|o|s|p|r|d|c)"},
                     {"j", "Job Id"},
                     {"jt", "Filter by job type (BACKUP|RESTORE|ADMIN)"},
                     {"js", "Filter by job status (Running|Suspended|Waiting|Pending)"},
                     {"c", "Client computer name"},
                     {"a", "Datapod type installed on client computer"},
                     {"i", "Instance name"},
                     {"b", "Backupset name"},
                     {"s", "Subclient name"},
                     {"waitForJobComplete", "Wait for Job Completion"},
                     {"waitTimeoutSecs", "Wait time out"},
                     {"tf", "Reads token from a file"},
                     {"tk", "Token string"},
                     {"h", "Displays help"},
                     {"af", "Reads xml input for job ids from a file"},
                     {"format", "xml|xls(where xls:tab)"},
                     {"file", "File Name where output is to be written"}}) +
    "\nThe letters of -co choose the columns, shown in this order whatever the order of the letters:\n"
    " i  JOBID\n"
    " o  OPERATION\n"
    " s  STATUS\n"
    " p  PHASE\n"
    " r  FAILURE REASON (the reasons' codes; their texts follow the table)\n"
    " d  JOB DESCRIPTION (its first 34 characters; -co d alone prints the whole description of the first job)\n"
    " c  COMPLETE PERCENTAGE\n"
    "Without -co the columns are iospdc.\n";

std::string JobError(const std::string& code, const std::string& message) {
    return "job: Error " + code + ": " + message + "\n";
}

// The rows of the default columns, by job; the widths are those of the four
// active jobs of the fixture (jobs 1 to 4).
const std::string kDefaultHead = Line({{"JOBID", 9}, {"OPERATION", 14}, {"STATUS", 13}, {"PHASE", 10},
                                       {"JOB DESCRIPTION", 38}, {"COMPLETE PERCENTAGE", 23}}) +
                                 Line({{"-----", 9}, {"---------", 14}, {"------", 13}, {"-----", 10},
                                       {"---------------", 38}, {"-------------------", 23}});
const std::string kDefaultRows[] = {
    Line({{"1", 9}, {"Backup", 14}, {"Running", 13}, {"Scan", 10}, {"Nightly backup of the home folders", 38},
          {"40", 23}}),
    Line({{"2", 9}, {"Restore", 14}, {"Pending", 13}, {"", 10}, {"Restore of winsrv01", 38}, {"0", 23}}),
    Line({{"3", 9}, {"Data Aging", 14}, {"Waiting", 13}, {"", 10}, {"", 38}, {"0", 23}}),
    Line({{"4", 9}, {"Backup", 14}, {"Suspended", 13}, {"Backup", 10}, {"Oracle logs", 38}, {"75", 23}}),
};
const std::string kAllJobs = kDefaultHead + kDefaultRows[0] + kDefaultRows[1] + kDefaultRows[2] + kDefaultRows[3];
const std::string kReasons =
    "\nMessages for Job failure/pending reasons:\n"
    "1\t5 -> Waiting for media\n"
    "\t7 -> Drive offline\n"
    "4\t9 -> Suspended by the operator\n";

class ListJobsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ysdk::jobs::NewJob home;
        home.operation = "Backup";
        home.phase = "Scan";
        home.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 1, "defaultBackupSet", 2, "home"};
        home.description = "Nightly backup of the home folders of linux01";
        home.reasons = {{5, "Waiting for media"}, {7, "Drive offline"}};
        ysdk::jobs::NewJob restore;
        restore.category = ysdk::jobs::kRestoreJobs;
        restore.operation = "Restore";
        restore.state = "Pending";
        restore.target.clientName = "winsrv01";
        restore.destinationClientId = 2;  // back to winsrv01
        restore.description = "Restore of winsrv01";
        ysdk::jobs::NewJob aging;
        aging.category = ysdk::jobs::kAdminJobs;
        aging.operation = "Data Aging";
        aging.state = "Waiting";
        ysdk::jobs::NewJob logs;
        logs.state = "Suspended";
        logs.phase = "Backup";
        logs.target = {1, "linux01", 22, "Y_ORACLE", 2, "ORCL", 4, "default", 6, "archivelogs"};
        logs.description = "Oracle logs";
        logs.reasons = {{9, "Suspended by the operator"}};
        ysdk::jobs::NewJob done;
        done.state = "Completed";
        done.target.clientName = "linux01";
        done.description = "Finished";
        for (const ysdk::jobs::NewJob& job : {home, restore, aging, logs, done}) startJob(job);
        setProgress(1, "40");
        setProgress(4, "75");
    }

    // Sets a job's progress through job control, as the Hubserve would.
    void setProgress(int64_t id, const std::string& percent) {
        _YInitializeParameters connection;
        ASSERT_EQ(YSDKInitialize(&connection), 0);
        _YJobControlParameters request;
        request.operation = 0x96;
        request.jobId = id;
        request.totalFilesToTransfer = "100";
        request.filesTransferred = percent;
        EXPECT_EQ(YSDKJobControl(&request), 0);
        YSDKDeInitialize();
    }

    // The XML reply of the Hubserve for every active job.
    std::string fullReply() {
        _YInitializeParameters connection;
        EXPECT_EQ(YSDKInitialize(&connection), 0);
        _YGetJobsParameters request;
        request.xmlReply = 1;
        _YGetJobsInfo result;
        std::string reply;
        EXPECT_EQ(YSDKGetJobs(&request, &result, &reply), 0);
        YSDKDeInitialize();
        clearJournal();
        return reply;
    }
};

TEST_F(ListJobsTest, ColumnsFiltersAndChecks) {
    traceCalls();
    const std::string longName(1024, 'n');
    const std::string invalidColumn = JobError("0x303", "Invalid column code 'D'");
    const ytest::RunCase cases[] = {
        {"the default columns", "", 0, {Text(kAllJobs)}},
        {"-co without a value", " -co", 0, {Text(kAllJobs)}},
        {"help", " -h", 0, {Text(kHelpPage)}},
        {"columns keep their order; reasons follow the table", " -co rri", 0,
         {Text(Line({{"JOBID", 9}, {"FAILURE REASON", 18}}) + Line({{"-----", 9}, {"--------------", 18}}) +
               Line({{"1", 9}, {"5, 7", 18}}) + Line({{"2", 9}, {"", 18}}) + Line({{"3", 9}, {"", 18}}) +
               Line({{"4", 9}, {"9", 18}}) + kReasons)}},
        {"description only: the whole text of the first job, unfiltered", " -co d -js Pending", 0,
         {Text("\nJOB DESCRIPTION:\n\nNightly backup of the home folders of linux01\n")}},
        {"description and reasons make a table", " -co dr -c linux01 -a Y_ORACLE", 0,
         {Text(Line({{"FAILURE REASON", 18}, {"JOB DESCRIPTION", 19}}) +
               Line({{"--------------", 18}, {"---------------", 19}}) +
               Line({{"9", 18}, {"Oracle logs", 19}}) + "\nMessages for Job failure/pending reasons:\n" +
               "4\t9 -> Suspended by the operator\n")}},
        {"an upper-case column letter", " -co D", 1, {Error(invalidColumn), Text(kUsage + ytest::kUsageHint)}},
        {"the first bad letter is named", " -co izx", 1,
         {Error(JobError("0x303", "Invalid column code 'z'")), Text(kUsage + ytest::kUsageHint)}},
        {"a status in any case", " -js running -co is", 0,
         {Text(Line({{"JOBID", 9}, {"STATUS", 11}}) + Line({{"-----", 9}, {"------", 11}}) +
               Line({{"1", 9}, {"Running", 11}}))}},
        {"a status that is no filter", " -js Queued", 1, {Error(JobError("0x303", "Invalid job status Queued"))}},
        {"restore jobs", " -jt restore -co io", 0,
         {Text(Line({{"JOBID", 9}, {"OPERATION", 13}}) + Line({{"-----", 9}, {"---------", 13}}) +
               Line({{"2", 9}, {"Restore", 13}}))}},
        {"admin jobs", " -jt ADMIN -co io", 0,
         {Text(Line({{"JOBID", 9}, {"OPERATION", 14}}) + Line({{"-----", 9}, {"---------", 14}}) +
               Line({{"3", 9}, {"Data Aging", 14}}))}},
        {"an unknown job type", " -jt other", 2, {Error(JobError("0x303", "Invalid job type other"))}},
        {"a client", " -c linux01 -co i", 0,
         {Text(Line({{"JOBID", 9}}) + Line({{"-----", 9}}) + Line({{"1", 9}}) + Line({{"4", 9}}))}},
        {"client names are checked exactly", " -c LINUX01", 2,
         {Error(JobError("0x303", "Invalid Client name LINUX01"))}},
        {"an agent needs a client", " -a Y_ORACLE", 2, {Error(JobError("0x303", "Please Provide client Name"))}},
        {"an instance needs an agent", " -i ORCL", 1, {Error(JobError("0x302", "Datapod not specified"))}},
        {"an unknown agent word", " -a Y_NOPE", 1, {Error(JobError("0x303", "Unsupported Datapod Type Y_NOPE"))}},
        {"a finished job by id", " -j 5 -co is", 0,
         {Text(Line({{"JOBID", 9}, {"STATUS", 13}}) + Line({{"-----", 9}, {"------", 13}}) +
               Line({{"5", 9}, {"Completed", 13}}))}},
        {"job id 0", " -j 0", 1, {Error(JobError("0x303", "Invalid job Id 0"))}},
        {"a job id that is no number", " -j abc", 1, {Error(JobError("0x303", "Invalid job Id abc"))}},
        {"no job of that id", " -j 99", 0, {Text("No jobs to display.\n")}},
        {"no job, description only", " -j 99 -co d", 0, {Text("No jobs to display.\n")}},
        {"a negative id without a job type", " -j '-1'", 2, {Error(JobError("0x303", "Invalid Filters"))}},
        {"a negative id with a job type", " -j '-1' -jt backup", 0, {Text("No jobs to display.\n")}},
        {"a format in upper case", " -format XML", 1,
         {Error(JobError("0x303", "Incorrect output format specified."))}},
        {"the table format", " -format xls", 0, {Text(kAllJobs)}},
        {"a time-out of 0 alone", " -waitTimeoutSecs 0", 0, {Text(kAllJobs)}},
        {"a time-out without the wait", " -waitTimeoutSecs 5", 1,
         {Error(JobError("0x303",
                         "Incorrect usage. ylist job -j jobid -waitForJobComplete -waitTimeoutSecs "
                         "timeout(inseconds) is applicable only for jobid"))}},
        {"a wait without a job", " -waitForJobComplete", 1, {Error(JobError("0x303", "Invalid job Id "))}},
        {"a wait with a filter", " -j 1 -waitForJobComplete -js Running", 1,
         {Error(JobError("0x303", "waitForJobComplete is applicable only for jobid"))}},
        {"a negative time-out", " -j 1 -waitForJobComplete -waitTimeoutSecs '-1'", 1,
         {Error(JobError("0x303", "Invalid argument.Wait time out cannot be negative"))}},
        {"a wait with an agent but no client", " -j 1 -waitForJobComplete -a Y_LINUX_FS", 2,
         {Error(JobError("0x303", "Please Provide client Name"))}},
        {"a client name longer than its field", " -c " + longName, 1,
         {Error(JobError("0x305", "Client name cannot be more than 1023 characters"))}},
        {"a subclient name longer than its field", " -a Y_ORACLE -s " + longName, 1,
         {Error(JobError("0x305", "Subclient name cannot be more than 1023 characters"))}},
    };
    expectRuns(yclListJobs, cases);
}

// The client filter is checked against the client list by its whole name,
// with case; linux01b makes linux01 the start of another client's name.
TEST_F(ListJobsTest, ClientNamesAreCheckedWholeAndWithCase) {
    traceCalls();
    changeHubcell("INSERT INTO clients(id, name, os) VALUES (7, 'linux01b', 'Linux');");
    const ytest::RunCase cases[] = {
        {"a letter more", " -c linux01x", 2, {Error(JobError("0x303", "Invalid Client name linux01x"))}},
        {"a letter less", " -c linux0", 2, {Error(JobError("0x303", "Invalid Client name linux0"))}},
        {"another case", " -c Linux01", 2, {Error(JobError("0x303", "Invalid Client name Linux01"))}},
        {"the longer name in another case", " -c LINUX01B -co i", 2,
         {Error(JobError("0x303", "Invalid Client name LINUX01B"))}},
        {"a name that another extends", " -c linux01 -a Y_ORACLE -co i", 0,
         {Text(Line({{"JOBID", 9}}) + Line({{"-----", 9}}) + Line({{"4", 9}}))}},
        {"the longer name", " -c linux01b -co i", 0, {Text("No jobs to display.\n")}},
    };
    expectRuns(yclListJobs, cases, [&](const ytest::RunCase& c) {
        EXPECT_EQ(journal("YSDKGetJobs").empty(), c.code != 0) << c.what;
    });
}

TEST_F(ListJobsTest, InputErrorsComeBeforeAnySdkCall) {
    traceCalls();
    for (const std::string& args :
         std::vector<std::string>{" -co D", " -j abc", " -format XML", " -c " + std::string(1024, 'n')}) {
        clearJournal();
        ytest::runCommand(yclListJobs, args);
        EXPECT_EQ(calls(), std::vector<std::string>{}) << args;
    }
}

TEST_F(ListJobsTest, AnArgumentFileThatCannotBeReadIsRefusedBeforeTheSession) {
    traceCalls();
    const ytest::CommandRun run = ytest::runCommand(yclListJobs, " -af /no/such/file -j 4", YAPI_API);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.output.rfind("job: Error 0x30a: ", 0), 0u) << run.output;
    EXPECT_EQ(calls(), std::vector<std::string>{});
}

// The -af file names the jobs listed, in any state; a file that names none is
// refused, never taken for no filter.
TEST_F(ListJobsTest, TheArgumentFileNamesTheJobsListed) {
    const std::string named = root + "/named.xml";
    ytest::writeFile(named, "<jobs>\n  <job id=\"4\"/>\n  <job id=\"2\"/>\n</jobs>\n");
    expectRun(yclListJobs, " -co i -af " + named, 0,
              {Text(Line({{"JOBID", 9}}) + Line({{"-----", 9}}) + Line({{"2", 9}}) + Line({{"4", 9}}))});
    expectRun(yclListJobs, " -co i -j 4 -af " + named, 0,
              {Text(Line({{"JOBID", 9}}) + Line({{"-----", 9}}) + Line({{"4", 9}}))});
    const std::string refusal =
        JobError("0x40000006", "The XML input of the job listing names no job: it names each job as <job id=\"4\"/> "
                               "(<jobs><job id=\"4\"/><job id=\"6\"/></jobs>).");
    const struct {
        const char* what;
        const char* text;
    } refused[] = {{"no job", "<jobs/>"}, {"no XML", "4, 2"}, {"an id that is no number", "<job id=\"4a\"/>"}};
    for (const auto& r : refused) {
        ytest::writeFile(named, r.text);
        expectRun(yclListJobs, " -co i -af " + named, 2, {Error(refusal)});
    }
}

TEST_F(ListJobsTest, TheRequestCarriesTheFilters) {
    traceCalls();
    const std::string argsFile = root + "/jobs.xml";
    ytest::writeFile(argsFile, "<jobs><job id=\"4\"/></jobs>");
    ytest::runCommand(yclListJobs, " -c linux01 -a Y_ORACLE -i ORCL -b default -s archivelogs -j 4 "
                            "-jt backup -af " + argsFile);
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                                 "YSDKGetJobs", "YSDKDeInitialize"}));
    ysdk::admin::JournalEntry request = firstCall("YSDKGetJobs");
    EXPECT_EQ(request.field("category"), "2");
    EXPECT_EQ(request.field("jobId"), "4");
    EXPECT_EQ(request.field("xmlReply"), "0");
    EXPECT_EQ(request.field("appType"), "22");
    EXPECT_EQ(request.field("clientName"), "linux01");
    EXPECT_EQ(request.field("appName"), "");
    EXPECT_EQ(request.field("instanceName"), "ORCL");
    EXPECT_EQ(request.field("backupSetName"), "default");
    EXPECT_EQ(request.field("subclientName"), "archivelogs");
    EXPECT_EQ(request.field("xmlInput"), "<jobs><job id=\"4\"/></jobs>");
    EXPECT_EQ(request.field("xml"), "no");

    clearJournal();
    ytest::runCommand(yclListJobs, " -j '-7' -jt Restore -format xml");
    request = firstCall("YSDKGetJobs");
    EXPECT_EQ(request.field("category"), "4");
    EXPECT_EQ(request.field("jobId"), "-7");
    EXPECT_EQ(request.field("xmlReply"), "1");
    EXPECT_EQ(request.field("xmlInput"), "");
    EXPECT_EQ(request.field("xml"), "yes");
}

TEST_F(ListJobsTest, FailuresOfTheSdkPrintOnlyTheirError) {
    traceCalls();
    expectFailuresPrintNothing(yclListJobs, "job", "", {"YSDKInitialize", "YSDKGetJobs", "YSDKDeInitialize"});
}

TEST_F(ListJobsTest, XmlOutputIsTheReplyFilteredByStatus) {
    traceCalls();
    const std::string reply = fullReply();
    // The reply's head, its four jobs and its tail.
    const std::string jobStart = "    <Message type=\"6\" subtype=\"150\">\n";
    const std::string jobEnd = "    </Message>\n";
    std::vector<std::string> jobs;
    size_t position = reply.find(jobStart);
    const std::string head = reply.substr(0, position);
    while (position != std::string::npos && reply.compare(position, jobStart.size(), jobStart) == 0) {
        size_t end = reply.find("\n" + jobEnd, position) + 1 + jobEnd.size();
        jobs.push_back(reply.substr(position, end - position));
        position = end;
    }
    ASSERT_EQ(jobs.size(), 4u);
    const std::string tail = reply.substr(position);

    struct Case {
        const char* what;
        std::string args;
        std::string printed;
    } cases[] = {
        {"unfiltered, as the Hubserve gave it", " -format xml", reply},
        {"one status, any case", " -format xml -js SUSPENDED", head + jobs[3] + tail},
        {"another status", " -format xml -js pending", head + jobs[1] + tail},
        {"no job of that id", " -format xml -j 99", ""},
    };
    for (const Case& c : cases) expectRun(yclListJobs, c.args, 0, {Text(c.printed)}, c.what);
}

TEST_F(ListJobsTest, OutputFiles) {
    traceCalls();
    const std::string reply = fullReply();
    const std::string file = root + "/out.txt";
    const std::string badFile = root + "/no/such/folder/out.txt";
    const std::string failure =
        "\nPlease check the path of the file[" + badFile +
        "].Failed to write the output to the file: No such file or directory";
    struct Case {
        const char* what;
        std::string args;
        YAPI_OutputMode mode;
        int code;
        std::string console;  // standard output
        std::string output;   // the output string
        std::string written;  // the file's content
    } cases[] = {
        {"a table, console mode", " -file " + file, YAPI_CONSOLE, 0, "", kAllJobs, kAllJobs},
        {"a table, API mode", " -co ir -file " + file, YAPI_API, 0, "",
         Line({{"JOBID", 9}, {"FAILURE REASON", 18}}) + Line({{"-----", 9}, {"--------------", 18}}) +
             Line({{"1", 9}, {"5, 7", 18}}) + Line({{"2", 9}, {"", 18}}) + Line({{"3", 9}, {"", 18}}) +
             Line({{"4", 9}, {"9", 18}}) + kReasons,
         Line({{"JOBID", 9}, {"FAILURE REASON", 18}}) + Line({{"-----", 9}, {"--------------", 18}}) +
             Line({{"1", 9}, {"5, 7", 18}}) + Line({{"2", 9}, {"", 18}}) + Line({{"3", 9}, {"", 18}}) +
             Line({{"4", 9}, {"9", 18}}) + kReasons},
        {"no jobs, description only", " -co d -j 99 -file " + file, YAPI_CONSOLE, 0, "", "No jobs to display.\n",
         "No jobs to display.\n"},
        {"xml, console mode", " -format xml -file " + file, YAPI_CONSOLE, 0, "", "", reply},
        {"a table to a file that cannot be written, console", " -file " + badFile, YAPI_CONSOLE, 2, failure,
         kAllJobs, ""},
        {"a table to a file that cannot be written, API", " -file " + badFile, YAPI_API, 2, "", kAllJobs + failure,
         ""},
        {"xml to a file that cannot be written", " -format xml -file " + badFile, YAPI_API, 2, "",
         failure + ".\nOutput: " + reply, ""},
    };
    for (const Case& c : cases) {
        std::remove(file.c_str());
        ytest::CommandRun run = ytest::runCommand(yclListJobs, c.args, c.mode);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.out, c.console) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
        EXPECT_EQ(run.output, c.output) << c.what;
        EXPECT_EQ(ytest::readFile(file), c.written) << c.what;
    }
}

TEST_F(ListJobsTest, AFileWithoutAnOutputStringHoldsTheTable) {
    const std::string file = root + "/out.txt";
    struct Case {
        std::string args;
        std::string written;
    } cases[] = {
        {" -file " + file, kAllJobs},
        {" -co d -j 99 -file " + file, "No jobs to display.\n"},
        {" -co ir -j 99 -file " + file, "No jobs to display.\n"},
    };
    for (const Case& c : cases) {
        int code = -1;
        ytest::Captured io =
            ytest::capture([&] { code = yclListJobs(c.args, YAPI_CONSOLE, nullptr, false, nullptr, 0); });
        EXPECT_EQ(code, 0) << c.args;
        EXPECT_EQ(io.out + io.err, "") << c.args;
        EXPECT_EQ(ytest::readFile(file), c.written) << c.args;
    }
}

TEST_F(ListJobsTest, TheWaitEndsWhenTheJobCompletes) {
    traceCalls();
    std::thread finisher([&] {
        // The job completes once the command is waiting for it.
        awaitCall("YSDKGetJobs");
        EXPECT_TRUE(ysdk::admin::setJobState(kHost, 1, "Completed").ok());
    });
    // The wait's own bound: a job nobody completes makes the test fail instead of hang.
    ytest::CommandRun run = ytest::runCommand(yclListJobs, " -j 1 -waitForJobComplete -waitTimeoutSecs 30 -co isc");
    finisher.join();
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, Line({{"JOBID", 9}, {"STATUS", 13}, {"COMPLETE PERCENTAGE", 23}}) +
                           Line({{"-----", 9}, {"------", 13}, {"-------------------", 23}}) +
                           Line({{"1", 9}, {"Completed", 13}, {"100", 23}}));
    EXPECT_EQ(firstCall("YSDKGetJobs").field("waitForCompletion"), "yes");
}

TEST_F(ListJobsTest, AFailedWaitAnswers0x205) {
    struct Case {
        const char* what;
        std::string args;
        std::string failingCall;
        YSDKResult code;
        std::string error;
        int result;
    } cases[] = {
        {"the time-out passes", " -j 4 -waitForJobComplete -waitTimeoutSecs 1", "", 0,
         JobError("0x205", "The wait for the job timed out before the job finished."), 0x205},
        {"the job finished without completing", " -j 4 -waitForJobComplete", "YSDKGetJobs", 0x206,
         JobError("0x205", "The job finished without completing."), 0x205},
        {"the Hubserve cannot be reached", " -j 4 -waitForJobComplete", "YSDKInitialize", 0x202,
         JobError("0x205", "The Hubserve cannot be reached"), 0x205},
        {"without the wait, a session failure is the SDK's", " -j 4", "YSDKInitialize", 0x202,
         JobError("0x202", "The Hubserve cannot be reached"), 2},
        {"without the wait, a wait code is the SDK's", " -j 4", "YSDKGetJobs", 0x204,
         JobError("0x204", "The wait for the job timed out before the job finished."), 2},
    };
    for (const Case& c : cases) {
        clearFaults();
        if (!c.failingCall.empty()) failCall(c.failingCall, c.code);
        expectRun(yclListJobs, c.args, c.result, {Error(c.error)}, c.what);
    }
}

}  // namespace list_jobs_test
