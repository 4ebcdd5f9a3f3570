#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/jobs/JobSummaryReportArgs.h"
#include "services/AppTypes.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Store.h"

namespace generate_report_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: report [-hs hubserver] -rt reporttype [-jt jobtype] [-t backuptype] [-c client] [-cg clientgroup] "
    "[-a Datapod] [-js job status] [-st Start time] [-et endtime] [-lh lasthours] [-dpath destinationpath] "
    "[-opfrmt reportformat] [-j jobid] [-tf tokenfile] [-tk token] [-af argsfile] [-h]\n";
// The success line, and where the report went: the -dpath given, or the file
// the Hubserve chose, which it names.
std::string Generated(const std::string& path) {
    return "Report Generated Successfully\nReport written to [" + path + "].\n";
}
constexpr uint64_t kDescriptionBit = 0x8000000000000;

std::string ReportError(const std::string& code, const std::string& message) {
    return "report: Error " + code + ": " + message + "\n";
}

std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// The dump of a fresh record, as the argument record's rendering gives it.
const std::string kFreshDump =
    "\nHubserv Name: []\nJob Type:[]\nBackup Type:[]\nClient Names:[]\nDatapod:[]\nJob Status:[]\nStart Time:[]\n"
    "End Time:[]\nDestination Path:[]\nInput File: []\nDiaglog Types: []\nContent list:[]\nStorage Types:[]\n"
    "Job Info:[]\nOpformat:[]\nLast hours:[24]\nClient Group Names:[]\nJob Id:[0]Description: []";

TEST(JobSummaryReportArgsTest, RendersEveryFieldInOrder) {
    _YCLJobSummaryReportArgs args;
    EXPECT_EQ(args.c_str(), kFreshDump);
    args.clientNames = {"x", "y"};
    args.descriptionLines = {"a", "b"};
    args.jobId = 4294967297;
    const std::string dump = args.c_str();
    EXPECT_NE(dump.find("\nClient Names:[x y ]\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Job Id:[4294967297]Description: [a\nb\n]"), std::string::npos) << dump;
    EXPECT_EQ(dump.substr(dump.size() - 19), "Description: [a\nb\n]") << "the description ends the dump";
}

class JobSummaryReportFileTest : public ytest::InstallTest {};

TEST_F(JobSummaryReportFileTest, ReadsTheFileOverWhatCameBefore) {
    const std::string path = root + "/report.args";
    struct Case {
        const char* what;
        std::string file;
        int code;
        std::vector<std::string> clients;
        int lastHours;
        int64_t jobId;
        int noDescription;
    } cases[] = {
        {"a client key replaces the clients given before", "[client]\nb\nc\n[description]\n", 0, {"b", "c"}, 24, 0,
         0},
        {"a file without the description key", "[lasthours]\n48\n[jobid]\n4294967297\n", 0, {"a"}, 48, 4294967297,
         kNoDescriptionKey},
        {"a key without values leaves the field", "[client]\n[lasthours]\n", 0, {"a"}, 24, 0, kNoDescriptionKey},
        {"last hours that are no number", "[lasthours]\nmany\n[description]\nline\n", 0, {"a"}, 0, 0, 0},
        {"a job id beyond 64 bits saturates", "[jobid]\n99999999999999999999\n", 0, {"a"}, 24, INT64_MAX,
         kNoDescriptionKey},
        {"keys are case-sensitive", "[Client]\nz\n[Description]\n", 0, {"a"}, 24, 0, kNoDescriptionKey},
    };
    for (const Case& c : cases) {
        ytest::writeFile(path, c.file);
        _YCLJobSummaryReportArgs args;
        args.clientNames = {"a"};
        args.inputFile = path;
        int noDescription = 0;
        EXPECT_EQ(ProcessInputFile(args, noDescription), c.code) << c.what;
        EXPECT_EQ(std::vector<std::string>(args.clientNames.begin(), args.clientNames.end()), c.clients) << c.what;
        EXPECT_EQ(args.lastHours, c.lastHours) << c.what;
        EXPECT_EQ(args.jobId, c.jobId) << c.what;
        EXPECT_EQ(noDescription, c.noDescription) << c.what;
    }
    _YCLJobSummaryReportArgs args;
    args.inputFile = root + "/missing.args";
    int noDescription = 0;
    EXPECT_EQ(ProcessInputFile(args, noDescription), 0x30a);
    EXPECT_EQ(noDescription, 0);
    _YCLJobSummaryReportArgs unchanged;
    unchanged.inputFile = args.inputFile;
    EXPECT_EQ(args.c_str(), unchanged.c_str());
}

class GenerateReportTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(ytest::readFile(ytest::fixturePath("jobhistory.sql")));
        argsFile = root + "/report.args";
    }
    std::string argsFile;
    ytest::PinnedZone zone{"UTC0"};
    // A report without a destination, written where the Hubserve keeps its reports.
    std::string htmlReport() const { return Generated(ysdk::storeFolder() + "/reports/jobsummary.html"); }
    std::string textReport() const { return Generated(ysdk::storeFolder() + "/reports/jobsummary.txt"); }
};

TEST_F(GenerateReportTest, ChecksTheFiltersAndSendsTheReportRequest) {
    traceCalls();
    const std::string helpPage = ytest::HelpPage(
        "Generate Job Summary Report", kUsage,
        {{"hs", "Hubserver host name"},
         {"rt", "Type of Report to be generated (jobsummary)"},
         {"jt", "Type of the Job (all|backup|restore|admin)"},
         {"t", "Type of backup (Y_FULL|Y_INC|Y_DIFF|Y_SYNTH|Y_ASR)"},
         {"c", "Client computer name(s)"},
         {"cg", "Client computer group(s)"},
         {"a", "Datapod name(s)"},
         {"js", "Job status (completed|failed|killed|partsuc|running|delayed|nobackup|norun)"},
         {"st", "Start time"},
         {"et", "End time"},
         {"lh", "Last hours"},
         {"dpath", "Destination path where the report needs to be saved"},
         {"opfrmt", "Format of report to be saved(html|text)"},
         {"j", "Backup : Job Id"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"af", "Reads arguments from a file"},
         {"h", "Displays help"}});
    const std::string all = Hex(0x7 | kDescriptionBit);
    const std::string backupAll = Hex(0x22 | 0xbc00 | kDescriptionBit);
    struct Case : ytest::RunCase {
        // reportKind, filterBits, clientIds, clientGroupIds, appTypeMask, outputFormat, lastHours, jobId
        std::vector<std::string> sent;
        bool inSession = false;  // a refusal with code 1 made after the session opened
    } cases[] = {
        {"the minimal request", " -rt jobsummary", 0, {Text(htmlReport())},
         {"0x1e73", all, "", "", "0x0", "0", "24", "0"}},
        {"the report type in any case", " -rt JOBSUMMARY -opfrmt TEXT -lh 1", 0, {Text(textReport())},
         {"0x1e73", all, "", "", "0x0", "1", "1", "0"}},
        {"client ids in the order of the names", " -rt jobsummary -c linux01 -c WINSRV01,mixed13", 0,
         {Text(htmlReport())}, {"0x1e73", all, "1,2,3", "", "0x0", "0", "24", "0"}},
        // Of the twins Linux Servers (1) and LINUX SERVERS (4), a name spelled as neither takes the last.
        {"client groups with admin jobs", " -rt jobsummary -jt admin -cg linux servers", 0, {Text(htmlReport())},
         {"0x1e68", Hex(0x1 | kDescriptionBit), "", "4", "0x0", "0", "24", "0"}},
        {"a backup report takes every backup type", " -rt jobsummary -jt backup -js NOBACKUP", 0, {Text(htmlReport())},
         {"0x1e23", Hex(0x22 | 0xbc00 | 0x8000000 | kDescriptionBit), "", "", "0x0", "0", "24", "0"}},
        {"a backup type and a 64-bit job id", " -rt jobsummary -jt Backup -t y_inc -j 4294967297", 0,
         {Text(htmlReport())}, {"0x1e23", Hex(0x22 | 0x800 | kDescriptionBit), "", "", "0x0", "0", "24", "4294967297"}},
        {"a job id beyond 64 bits saturates", " -rt jobsummary -jt backup -j 99999999999999999999", 0,
         {Text(htmlReport())}, {"0x1e23", backupAll, "", "", "0x0", "0", "24", "9223372036854775807"}},
        {"job id 0 with restores", " -rt jobsummary -jt restore -j 0 -js failed", 0, {Text(htmlReport())},
         {"0x1e28", Hex(0x84 | 0x200 | kDescriptionBit), "", "", "0x0", "0", "24", "0"}},
        {"an agent type's report mask", " -rt jobsummary -a Y_LINUX_FS", 0, {Text(htmlReport())},
         {"0x1e73", all, "", "", Hex(GetAppTypeForReport("Y_LINUX_FS")), "0", "24", "0"}},
        {"no report type", " -jt backup", 3,
         {Error(ReportError("0x303", "Please provide a valid report type")), Text(kUsage + ytest::kUsageHint)}, {}},
        {"another report type", " -rt jobsummaries", 3,
         {Error(ReportError("0x303", "Invalid report type -- jobsummaries")), Text(kUsage + ytest::kUsageHint)}, {}},
        {"no last hours", " -rt jobsummary -lh 0", 1,
         {Error(ReportError("0x303", "Please provide a positive value for last hours option")),
          Text(kUsage + ytest::kUsageHint)},
         {}},
        {"-lh without a value", " -rt jobsummary -lh", 1,
         {Error(ReportError("0x303", "Please provide a positive value for last hours option")),
          Text(kUsage + ytest::kUsageHint)},
         {}},
        {"client groups with all jobs", " -rt jobsummary -cg Linux Servers", 1,
         {Error(ReportError(
             "0x303", "Client Group is supported for backup and restore job types.Please check the job type."))},
         {}},
        {"nobackup with restores", " -rt jobsummary -jt restore -js NOBACKUP", 1,
         {Error(ReportError("0x303", "nobackup option is not supported for restore and admin job types.Please check "
                                     "the job type."))},
         {}},
        {"norun with all jobs", " -rt jobsummary -js NoRun", 1,
         {Error(ReportError("0x303", "norun option is supported only for backup job type.Please check the job type"))},
         {}},
        {"an unknown job type", " -rt jobsummary -jt backups", 2,
         {Error(ReportError("0x303",
                            "Invalid job type, please enter one of the following (all|backup|restore|admin)).")),},
         {}},
        {"an unknown job status", " -rt jobsummary -js pending", 2,
         {Error(ReportError("0x303", "Invalid job status, please enter one of the following "
                                     "(completed|failed|killed|partsuc|delayed|running|nobackup|norun)."))},
         {}},
        {"a backup type with all jobs", " -rt jobsummary -t Y_INC", 2,
         {Error(ReportError("0x301", "Backup Type needs to be provided only for backup Job Summary Report"))}, {}},
        {"an unknown backup type", " -rt jobsummary -jt backup -t Y_INCR", 2,
         {Error(ReportError("0x303", "Invalid Backup type Y_INCR"))}, {}},
        {"a job id with restores", " -rt jobsummary -jt restore -j 5", 2,
         {Error(ReportError("0x303", "Job Id option supported Only for Backup Jobs"))}, {}},
        {"an unknown output format", " -rt jobsummary -opfrmt xml", 2,
         {Error(ReportError("0x303", "Invalid Output Format xml"))}, {}},
        {"an unknown client", " -rt jobsummary -c linux01,nosuch", 2,
         {Error(ReportError("0x303", "Invalid Client name nosuch"))}, {}},
        {"an unknown client group", " -rt jobsummary -jt backup -cg nosuch", 2,
         {Error(ReportError("0x303", "Invalid Client Group name nosuch"))}, {}},
        // Agent types are looked up once the session is open.
        {"an unknown agent type", " -rt jobsummary -a Y_NOPE", 1,
         {Error(ReportError("0x303", "Unsupported Datapod Type Y_NOPE"))}, {}, true},
        {"help", " -h", 0, {Text(helpPage)}, {}},
    };
    expectRuns(yclGenerateReport, cases, [&](const Case& c) {
        expectSent("YSDKGetJobSummaryReport",
                   {"reportKind", "filterBits", "clientIds", "clientGroupIds", "appTypeMask", "outputFormat",
                    "lastHours", "jobId"},
                   c.sent, c.what);
        if (!c.inSession) expectNoCallOnUsageError(c);
    });
    // Both lists are fetched even when no name is given.
    clearJournal();
    ytest::runCommand(yclGenerateReport, " -rt jobsummary");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKGetClientGroups",
                                                 "YSDKGetJobSummaryReport", "YSDKDeInitialize"}));
}

TEST_F(GenerateReportTest, EveryFilterWordAddsItsBits) {
    traceCalls();
    struct Case {
        const char* key;  // an argument-file key, or an option
        const char* word;
        const char* jobType;
        uint64_t bits;  // beyond those of the job type and the description
    } cases[] = {
        {"jobstatus", "completed", "all", 0x100},      {"jobstatus", "Failed", "all", 0x200},
        {"jobstatus", "KILLED", "all", 0x80000},        {"jobstatus", "Partsuc", "all", 0x1000000},
        {"jobstatus", "running", "all", 0x2000000},     {"jobstatus", "Delayed", "all", 0x4000000},
        {"jobstatus", "Nobackup", "backup", 0x8000000 | 0xbc00},
        {"jobstatus", "norun", "backup", 0x2000000000000 | 0xbc00},
        {"backuptype", "Y_FULL", "backup", 0x400},     {"backuptype", "Y_INC", "backup", 0x800},
        {"backuptype", "Y_DIFF", "backup", 0x1000},    {"backuptype", "Y_SYNTH", "backup", 0x2000},
        {"backuptype", "Y_ASR", "backup", 0x8000},     {"diagtype", "freason", "all", 0x40000},
        {"diagtype", "JobAttempts", "all", 0x4000000000}, {"diagtype", "assoevents", "all", 0x4000},
        {"contenttype", "scf", "all", 0x40000000},     {"contenttype", "protobj", "all", 0x1000000000},
        {"contenttype", "failobj", "all", 0x20000},    {"contenttype", "cifail", "all", 0x80000000000},
        {"storagetype", "media", "all", 0x10000},      {"storagetype", "drive", "all", 0x80000000},
        {"storagetype", "SP", "all", 0x10},            {"storagetype", "ma", "all", 0x100000000},
        {"jobinfo", "jobopts", "all", 0x100000},       {"jobinfo", "user", "all", 0x20000000},
    };
    const std::pair<const char*, uint64_t> jobTypeBits[] = {{"all", 0x7}, {"backup", 0x22}};
    for (const Case& c : cases) {
        uint64_t expected = c.bits | kDescriptionBit;
        for (const auto& [type, bits] : jobTypeBits)
            if (std::string(type) == c.jobType) expected |= bits;
        ytest::writeFile(argsFile, std::string("[") + c.key + "]\n" + c.word + "\n[jobtype]\n" + c.jobType +
                                       "\n[description]\nMorning check\n");
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclGenerateReport, " -rt jobsummary -af " + argsFile);
        EXPECT_EQ(run.code, 0) << c.word << run.err;
        EXPECT_EQ(firstCall("YSDKGetJobSummaryReport").field("filterBits"), Hex(expected)) << c.key << " " << c.word;
    }
    // Several words of one list; without a description key the description bit is clear.
    ytest::writeFile(argsFile, "[storagetype]\nmedia\nsp\n[diagtype]\nfreason\n");
    clearJournal();
    EXPECT_EQ(ytest::runCommand(yclGenerateReport, " -rt jobsummary -af " + argsFile).code, 0);
    EXPECT_EQ(firstCall("YSDKGetJobSummaryReport").field("filterBits"), Hex(0x7 | 0x10000 | 0x10 | 0x40000));
}

TEST_F(GenerateReportTest, TheArgumentFileSitsAmongTheOptions) {
    traceCalls();
    ytest::writeFile(argsFile, "[client]\nwinsrv01\n[jobtype]\nrestore\n[contenttype]\nscf\nbogus\n"
                               "[description]\nMorning check\nof the night\n");
    expectRun(yclGenerateReport, " -rt jobsummary -c linux01 -af " + argsFile, 2,
              {Error(ReportError("0x303", "Invalid Content type bogus"))});
    ytest::writeFile(argsFile, "[client]\nwinsrv01\n[jobtype]\nrestore\n[description]\nMorning check\nof the night\n");
    clearJournal();
    expectRun(yclGenerateReport, " -rt jobsummary -c linux01 -af " + argsFile + " -c mixed13 -jt admin", 0,
              {Text(htmlReport())});
    const auto sent = firstCall("YSDKGetJobSummaryReport");
    EXPECT_EQ(sent.field("clientIds"), "2,3") << "the file replaced linux01; mixed13 came after it";
    EXPECT_EQ(sent.field("reportKind"), "0x1e68") << "an option after the file wins";
    EXPECT_EQ(sent.field("descriptionLines"), "Morning check,of the night");
    expectRun(yclGenerateReport, " -rt jobsummary -af " + root + "/missing.args", 1,
              {Error(ReportError("0x30a", "Unable to open the file [" + root + "/missing.args] given with the option -af."))});
}

TEST_F(GenerateReportTest, TheHubserveWritesAReportOfItsJobs) {
    const std::string text = root + "/summary.txt";
    expectRun(yclGenerateReport,
              " -rt jobsummary -jt backup -dpath " + text +
                  " -opfrmt text -st 2026/03/28 00:00:00 -et 2026/03/29 23:59:59 -js failed",
              0, {Text(Generated(text))});
    const std::string report = ytest::readFile(text);
    EXPECT_NE(report.find("Job Summary Report: Backup jobs"), std::string::npos) << report;
    EXPECT_NE(report.find("102\tBackup\tlinux01\tY_LINUX_FS\tDefaultInstanceName\tdefaultBackupSet\tetc\tFailed\t"
                          "2026/03/28 22:00:00\t2026/03/28 23:10:00\t0\t7181 Media not available\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("\n103\t"), std::string::npos) << "a completed job is not a failed one";
    EXPECT_NE(report.find("Jobs: 1\n"), std::string::npos) << report;

    const std::string html = root + "/summary.html";
    ytest::writeFile(argsFile, "[jobtype]\nrestore\n[destinationpath]\n" + html +
                                   "\n[starttime]\n03/28/2026 00:00\n[endtime]\n03/31/2026 00:00\n"
                                   "[description]\n<Morning> check\n");
    expectRun(yclGenerateReport, " -rt jobsummary -af " + argsFile, 0, {Text(Generated(html))});
    const std::string page = ytest::readFile(html);
    EXPECT_NE(page.find("<td>202</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("<td>201</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("Destination path &lt;D:\\restore&gt; is not writable"), std::string::npos) << page;
    EXPECT_NE(page.find("&lt;Morning&gt; check"), std::string::npos) << page;

    // The second before the epoch is a time like its neighbours.
    expectRun(yclGenerateReport,
              " -rt jobsummary -jt backup -dpath " + text + " -opfrmt text -st 12/31/1969 23:59:59 -et 2026/03/29 23:59:59",
              0, {Text(Generated(text))});
    EXPECT_NE(ytest::readFile(text).find("From 1969/12/31 23:59:59 to 2026/03/29 23:59:59\n"), std::string::npos)
        << ytest::readFile(text);

    // The Hubserve refuses a time it cannot read; the command does not check it.
    expectRun(yclGenerateReport, " -rt jobsummary -dpath " + text + " -st yesterday -et today", 2,
              {Error(ReportError("0x40000006", "The Hubserve cannot carry out a request of this kind."))});
}

TEST_F(GenerateReportTest, AFailingReportIsNotGenerated) {
    traceCalls();
    const std::vector<std::string> sequence{"YSDKInitialize", "YSDKGetClients", "YSDKGetClientGroups",
                                            "YSDKGetJobSummaryReport", "YSDKDeInitialize"};
    for (size_t failing = 0; failing + 1 < sequence.size(); ++failing) {
        const std::string& call = sequence[failing];
        failCall(call, 0x202);
        expectRun(yclGenerateReport, " -rt jobsummary", 2,
                  {Error("report: Error 0x202: The Hubserve cannot be reached\n")}, call);
        clearJournal();
        ytest::runCommand(yclGenerateReport, " -rt jobsummary");
        clearFaults();
        // An opened session is closed on the way out.
        std::vector<std::string> made(sequence.begin(), sequence.begin() + static_cast<long>(failing) + 1);
        if (failing > 0) made.push_back(sequence.back());
        EXPECT_EQ(calls(), made) << call;
    }
    // The report was generated before the close failed.
    expectCloseFailureWarns(yclGenerateReport, "report", " -rt jobsummary", {Text(htmlReport())});
    expectRun(yclGenerateReport, " -rt jobsummary -dpath " + root + "/no/such/folder/report.html", 2,
              {Error(ReportError("0x4000001c", "The report cannot be written at the destination path (" + root +
                                                   "/no/such/folder/report.html: No such file or directory)."))});
}

}  // namespace generate_report_test
