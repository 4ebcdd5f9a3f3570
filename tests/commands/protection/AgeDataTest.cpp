#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "support/Hubserve.h"
#include "ycommand/Commands.h"
#include "ysdk/Protection.h"

namespace age_data_test {

using ytest::Error;
using ytest::Text;

const std::string kGeneralUsage =
    "Usage: agedata [-delbyjobid] [-delbystoreid] [-hs hubserver] [-af argsfile] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kByJobIdUsage =
    "Usage: agedata -delbyjobid [-delJobsOnAllCopies] -j jobid -sp storagepolicy -spc copy -ft filetype "
    "[-hs hubserver] [-af argsfile] [-tf tokenfile] [-tk token]\n" +
    ytest::kUsageHint;
const std::string kAllCopiesUsage =
    "Usage: agedata -delbyjobid [-delJobsOnAllCopies] -j jobid [-sp storagepolicy] -ft filetype "
    "[-hs hubserver] [-af argsfile] [-tf tokenfile] [-tk token] [-h]\n" +
    ytest::kUsageHint;
const std::string kByStoreIdUsage =
    "Usage: agedata -delbystoreid -sid storeid [-hs hubserver] [-af argsfile] [-tf tokenfile] [-tk token] [-h]\n";

const std::string kGeneralHelp = ytest::HelpPage(
    "Starts Data Aging operation or Prune Jobs by jobid/sidbstoreid.", kGeneralUsage,
    {{"delbyjobid", "flag to delete jobs by job id."}, {"delbystoreid", "flag to delete jobs by store id."},
     {"hs", "Hubcell alias Name"}, {"af", "Reads arguments from a file"}, {"tf", "Reads token from a file"},
     {"tk", "Token string"}, {"h", "Displays help"}}) +
    "\nPruning by job id takes -delbyjobid, -j <jobid> and -ft Y_LOG|Y_DATA|Y_DATA_LOG, and either\n"
    " -sp <storagepolicy> -spc <copy>              to prune the jobs from that copy, or\n"
    " -delJobsOnAllCopies [-sp <storagepolicy>]    to prune them from every copy (of that storage policy),\n"
    "                                              after a typed confirmation (one that is not read or does\n"
    "                                              not match prunes nothing and ends with 2).\n"
    "Pruning by store id takes -delbystoreid and -sid <storeid>.\n"
    "The argument file may give job ids under [jobid] and store ids under [storeid]; -delbyjobid -h and\n"
    "-delbystoreid -h show the usage of each road.\n";
const std::string kByStoreIdHelp = ytest::HelpPage(
    "Starts Data Aging operation, Prune Jobs by SIDB storeid.", kByStoreIdUsage,
    {{"delbystoreid", "flag to delete jobs by store id"}, {"sid", "SIDB Store Id"}, {"hs", "Hubcell alias Name"},
     {"af", "Reads arguments from a file"}, {"tf", "Reads token from a file"}, {"tk", "Token string"},
     {"h", "Displays help"}});

const std::string kPrompts =
    "This command deletes the job on all copies, do you want to continue (y/n) ? [n]: \n"
    "To confim this action, type \"Delete jobs on all copies\" \n";
const std::string kYesNoPrompt = "This command deletes the job on all copies, do you want to continue (y/n) ? [n]: \n";

// A prune of job 9001 from SP_Daily's Offsite copy, all but the file type.
const std::string kOneCopy = " -delbyjobid -j 9001 -sp SP_Daily -spc Offsite";

// Runs body with standard input reading a pipe that holds text, then its end.
void withInput(const std::string& text, const std::function<void()>& body) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);
    const int saved = dup(STDIN_FILENO);
    dup2(ends[0], STDIN_FILENO);
    body();
    dup2(saved, STDIN_FILENO);
    close(saved);
    close(ends[0]);
}

class AgeDataTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(ytest::readFile(ytest::fixturePath("protection.sql")));
        traceCalls();
    }

    std::string argsFile(const std::string& text) {
        const std::string path = root + "/agedata.args";
        ytest::writeFile(path, text);
        return path;
    }

    std::string sent(const std::string& call, const std::string& field) {
        std::vector<ysdk::admin::JournalEntry> entries = journal(call);
        EXPECT_FALSE(entries.empty()) << call << " was not called";
        return entries.empty() ? "" : entries.back().field(field);
    }

    // The names of the copies that hold a job's data.
    std::vector<std::string> copiesOf(int64_t jobId) {
        std::vector<ysdk::copies::JobCopy> copies;
        EXPECT_TRUE(ysdk::admin::jobCopies(kHost, jobId, &copies).ok());
        std::vector<std::string> names;
        for (const auto& copy : copies) names.push_back(copy.policyName + "/" + copy.copyName);
        return names;
    }

    ytest::CommandRun runWithInput(const std::string& args, const std::string& input,
                                   YAPI_OutputMode mode = YAPI_CONSOLE) {
        ytest::CommandRun run;
        withInput(input, [&] { run = ytest::runCommand(yclAgeData, args, mode); });
        return run;
    }
};

TEST_F(AgeDataTest, TheFlagsMetFirstChooseTheHelp) {
    const ytest::RunCase cases[] = {
        {"help", " -h", 0, {Text(kGeneralHelp)}},
        {"help before a flag", " -h -delbyjobid", 0, {Text(kGeneralHelp)}},
        {"by job id shows its usage line only", " -delbyjobid -h", 0, {Text(kByJobIdUsage)}},
        {"on all copies", " -DELBYJOBID -delJobsOnAllCopies -h", 0, {Text(kAllCopiesUsage)}},
        {"all copies alone changes nothing", " -delJobsOnAllCopies -h", 0, {Text(kGeneralHelp)}},
        {"by store id", " -delbystoreid -h", 0, {Text(kByStoreIdHelp)}},
        {"by job id wins over by store id", " -delbystoreid -delbyjobid -h", 0, {Text(kByJobIdUsage)}},
        {"an unsupported option", " -zz", 1,
         {Error("agedata: Error 0x301: Unsupported option -zz\n"), Text(kGeneralUsage + ytest::kUsageHint)}},
        {"an unsupported option after by store id", " -delbystoreid -sids 4", 1,
         {Error("agedata: Error 0x301: Unsupported option -sids\n"), Text(kByStoreIdUsage + ytest::kUsageHint)}},
        {"an unsupported option after by job id", " -delbyjobid -jobid 4", 1,
         {Error("agedata: Error 0x301: Unsupported option -jobid\n"), Text(kByJobIdUsage)}},
    };
    expectRuns(yclAgeData, cases, [&](const ytest::RunCase& c) { EXPECT_EQ(calls(), std::vector<std::string>{}) << c.what; });
}

TEST_F(AgeDataTest, RefusalsBeforeTheSession) {
    const std::string oneCopyUsage = kByJobIdUsage;
    const ytest::RunCase cases[] = {
        // The message's Windows-1252 en dashes are no UTF-8: shown escaped, they act on no terminal.
        {"both flags, in Windows-1252", " -delbyjobid -delbystoreid -sid 1", 2,
         {Error("agedata: Error 0x303: Options \\x96delbyjobid and \\x96delbystoreid  cannot be used together.\n")}},
        {"no store id", " -delbystoreid", 1,
         {Error("agedata: Error 0x302: Store ID not specified\n"), Text(kByStoreIdUsage + ytest::kUsageHint)}},
        {"a store id of letters", " -delbystoreid -sid abc", 1, {Error("agedata: Error 0x303: Invalid storeId abc\n")}},
        {"a store id of 0", " -delbystoreid -sid 0", 1, {Error("agedata: Error 0x303: Invalid storeId 0\n")}},
        // A store id decides what is pruned, as a job id does: its digits alone.
        {"a list of store ids", " -delbystoreid -sid 1,2", 1, {Error("agedata: Error 0x303: Invalid storeId 1,2\n")}},
        {"a store id and letters", " -delbystoreid -sid 1abc", 1,
         {Error("agedata: Error 0x303: Invalid storeId 1abc\n")}},
        {"a signed store id in the file", " -delbystoreid -af " + argsFile("[storeid]\n+1\n"), 1,
         {Error("agedata: Error 0x303: Invalid storeId +1\n")}},
        {"no job id", " -delbyjobid -sp SP_Daily", 1,
         {Error("agedata: Error 0x302: Job ID not specified\n"), Text(oneCopyUsage)}},
        {"no policy", " -delbyjobid -j 12", 1,
         {Error("agedata: Error 0x302: Storage Policy not specified\n"), Text(oneCopyUsage)}},
        {"no copy", " -delbyjobid -j 12 -sp SP_Daily", 1,
         {Error("agedata: Error 0x302: Secondary Copy not specified.\n"), Text(oneCopyUsage)}},
        {"no file type", kOneCopy, 1, {Error("agedata: Error 0x302: File Type not specified\n"), Text(oneCopyUsage)}},
        {"a job id of letters", " -delbyjobid -j abc -sp P -spc C -ft Y_LOG", 1,
         {Error("agedata: Error 0x303: Invalid job Id abc\n")}},
        {"a job id of 0", " -delbyjobid -j 0 -sp P -spc C -ft Y_LOG", 1,
         {Error("agedata: Error 0x303: Invalid job Id 0\n")}},
        {"a file type in lower case", " -delbyjobid -j 12 -sp P -spc C -ft y_log", 1,
         {Error("agedata: Error 0x303: Invalid file type y_log\n")}},
        {"a file type with a suffix", " -delbyjobid -j 12 -sp P -spc C -ft Y_LOGS", 1,
         {Error("agedata: Error 0x303: Invalid file type Y_LOGS\n")}},
        {"a copy on all copies", " -delbyjobid -delJobsOnAllCopies -j 12 -spc C", 1,
         {Error("agedata: Error 0x303: Secondary Copy should not be specified when deleting jobs on all copies.\n"),
          Text(kAllCopiesUsage)}},
        {"token file and token", kOneCopy + " -ft Y_LOG -tf /x -tk y", 2,
         {Error("agedata: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"token file and token on the aging road", " -tf /x -tk y", 2,
         {Error("agedata: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"a host that does not fit", " -hs " + std::string(256, 'h'), 1,
         {Error("agedata: Error 0x305: Hubserver host name cannot be more than 255 characters\n")}},
    };
    expectRuns(yclAgeData, cases, [&](const ytest::RunCase& c) { EXPECT_EQ(calls(), std::vector<std::string>{}) << c.what; });
}

TEST_F(AgeDataTest, TheHubcellNameFromTheFileMustFitItsField) {
    struct Case {
        size_t length;
        int code;
    } cases[] = {{255, 0}, {256, 1}};
    for (const Case& c : cases) {
        clearJournal();
        const std::string name(c.length, 'n');
        ytest::CommandRun run = ytest::runCommand(
            yclAgeData, " -delbystoreid -sid 1 -af " + argsFile("[hubcellName]\n" + name + "\n"));
        EXPECT_EQ(run.code, c.code) << c.length << ": " << run.err;
        if (c.code == 0) {
            EXPECT_EQ(sent("YSDKPruneDataByStoreId", "hubcellName"), name);
        } else {
            EXPECT_EQ(run.err, "agedata: Error 0x305: Hubcell name cannot be more than 255 characters\n");
            EXPECT_EQ(calls(), std::vector<std::string>{});
        }
    }
}

TEST_F(AgeDataTest, TheAgingRoadStartsAJob) {
    struct Case {
        const char* what;
        std::string args;
        std::string file;
        std::vector<std::pair<std::string, std::string>> fields;
    } cases[] = {
        {"no option", "", "", {{"retryHours", "-1"}, {"retryCount", "-1"}, {"alert.id", "0"}, {"jobDescription", ""}}},
        {"all copies without by job id", " -delJobsOnAllCopies -j 5 -sp SP_Daily -spc X -ft Y_LOG -sid 0", "",
         {{"alert.id", "0"}}},
        {"the file's values", "", "[retrytime]\n3\n[retryno]\n4\n[alertid]\n9\n[alert]\nnone\n[jobdescription]\na\nb\n",
         {{"retryHours", "3"}, {"retryCount", "4"}, {"alert.id", "9"}, {"jobDescription", "a,b"}}},
        {"the last alert of a name in any case", "", "[alert]\nbackup failed\n", {{"alert.id", "4"}}},
    };
    changeHubcell("INSERT INTO alerts(id, name) VALUES(4, 'BACKUP FAILED');");
    int64_t running = 0;
    for (const Case& c : cases) {
        // The Hubserve runs one data aging job at a time.
        changeHubcell("UPDATE jobs SET state = 'Completed', end_time = start_time WHERE end_time = 0;");
        clearJournal();
        const std::string args = c.file.empty() ? c.args : c.args + " -af " + argsFile(c.file);
        ytest::CommandRun run = ytest::runCommand(yclAgeData, args);
        ASSERT_EQ(run.code, 0) << c.what << ": " << run.err;
        running = std::stoll(run.out);
        EXPECT_EQ(run.out, ytest::Cell(std::to_string(running), std::to_string(running).size() + 4) + "\n") << c.what;
        EXPECT_EQ(readJob(running).operation, "Data Aging") << c.what;
        for (const auto& [field, value] : c.fields) EXPECT_EQ(sent("YSDKAgeData", field), value) << c.what << field;
    }
    ytest::CommandRun second = ytest::runCommand(yclAgeData, "");
    EXPECT_EQ(second.code, 2) << "no second job while one runs";
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err,
              "agedata: Error 0x40000082: A data aging job (" + std::to_string(running) + ") is already running.\n");
    // A Hubserve that accepts the request but starts no job answers id -1.
    answerNullArray("YSDKAgeData", 1);
    ytest::CommandRun noJob = ytest::runCommand(yclAgeData, "");
    EXPECT_EQ(noJob.code, 2);
    EXPECT_EQ(noJob.out, "");
    EXPECT_EQ(noJob.err, "agedata: Error 0x0: The operation completed successfully.\n");
    ytest::CommandRun unknown = ytest::runCommand(yclAgeData, " -af " + argsFile("[alert]\nbackup faile\n"));
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, "agedata: Error 0x303: Invalid Alert name backup faile\n");
}

TEST_F(AgeDataTest, PruningByJobIdOnOneCopy) {
    struct Case {
        const char* what;
        std::string args;
        std::string file;
        std::vector<std::pair<std::string, std::string>> fields;
        std::string refused;  // the refusal of a job with no data there
    } cases[] = {
        {"a log prune", kOneCopy + " -ft Y_LOG", "",
         {{"storagePolicy.id", "1"}, {"copy.id", "2"}, {"fileType", "4"}, {"jobIds", "9001"}, {"hubcellName", ""}}, ""},
        {"data", kOneCopy + " -ft Y_DATA", "", {{"fileType", "1"}}, ""},
        {"data and log", kOneCopy + " -ft Y_DATA_LOG", "", {{"fileType", "0"}}, ""},
        {"the policy spelled as typed and the copy of a name in any case",
         " -delbyjobid -j 9003 -sp SP_Daily -spc PRIMARY -ft Y_LOG",
         "", {{"storagePolicy.id", "1"}, {"copy.id", "1"}},
         "agedata: Error 0x40000083: Job 9003 has no data on copy Primary.\n"},
        {"the file's job ids first, the last -j after them", " -delbyjobid -j 1 -j 2 -sp SP_Daily -spc Offsite -ft Y_LOG",
         "[jobid]\n9001\n8\n[hubcellName]\nhubcell01\n",
         {{"jobIds", "9001,8,2"}, {"hubcellName", "hubcell01"}},
         "agedata: Error 0x40000083: Job 8 has no data on copy Offsite.\n"},
    };
    for (const Case& c : cases) {
        changeHubcell("INSERT OR IGNORE INTO job_copies(job_id, copy_id, library_id) VALUES(9001, 2, 2);");
        clearJournal();
        const std::string args = c.file.empty() ? c.args : c.args + " -af " + argsFile(c.file);
        ytest::CommandRun run = ytest::runCommand(yclAgeData, args);
        EXPECT_EQ(run.code, c.refused.empty() ? 0 : 2) << c.what << ": " << run.err;
        EXPECT_EQ(run.err, c.refused) << c.what;
        for (const auto& [field, value] : c.fields)
            EXPECT_EQ(sent("YSDKPruneDataByJobId", field), value) << c.what << ": " << field;
        EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetStoragePolicies",
                                                     "YSDKGetStoragePolicyCopies", "YSDKPruneDataByJobId",
                                                     "YSDKDeInitialize"}))
            << c.what;
    }
}

TEST_F(AgeDataTest, ARefusalNamesTheJobOrTheStoreAsData) {
    EXPECT_EQ(copiesOf(9001), (std::vector<std::string>{"SP_Daily/Primary", "SP_Daily/Offsite"}));
    for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
        changeHubcell("INSERT OR IGNORE INTO job_copies(job_id, copy_id, library_id) VALUES(9001, 2, 2);");
        ytest::CommandRun run = ytest::runCommand(yclAgeData, kOneCopy + " -ft Y_LOG", mode);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(mode == YAPI_CONSOLE ? run.out : run.output, "Pruning of jobs successful.\n");
    }
    EXPECT_EQ(copiesOf(9001), std::vector<std::string>{"SP_Daily/Primary"});
    changeHubcell("UPDATE storage_policy_copies SET name = 'Off%s%n' WHERE id = 2;");
    const ytest::RunCase again[] = {
        {"the job is gone from the copy", " -delbyjobid -j 9001 -sp SP_Daily -spc off%S%N -ft Y_LOG", 2,
         {Error("agedata: Error 0x40000083: Job 9001 has no data on copy Off%s%n.\n")}},
        {"a store that does not exist, after one that does", " -delbystoreid -sid 3 -af " + argsFile("[storeid]\n2\n"), 2,
         {Error("agedata: Error 0x40000016: Deduplication store 3 does not exist.\n")}},
    };
    expectRuns(yclAgeData, again);
    // A refused request prunes nothing, not even from the store that exists (2, of sp_daily's Secondary).
    EXPECT_EQ(copiesOf(9003), (std::vector<std::string>{"sp_daily/Primary", "sp_daily/Secondary"}));
}

TEST_F(AgeDataTest, NamesNotFoundAndSdkFailures) {
    struct Case {
        std::string args;
        std::string error;
    } cases[] = {
        {" -delbyjobid -j 1 -sp SP_Dail -spc Offsite -ft Y_LOG", "agedata: Error 0x303: Invalid Storage Policy name SP_Dail\n"},
        {" -delbyjobid -j 1 -sp SP_Daily -spc Offsit -ft Y_LOG", "agedata: Error 0x303: Invalid Secondary Copy name Offsit\n"},
    };
    for (const Case& c : cases) {
        ytest::CommandRun run = ytest::runCommand(yclAgeData, c.args);
        EXPECT_EQ(run.code, 2) << c.args;
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(run.out, "");
    }
    struct Failure {
        std::string args;
        const char* call;
    } failures[] = {
        {"", "YSDKInitialize"},
        {"", "YSDKAgeData"},
        {kOneCopy + " -ft Y_LOG", "YSDKGetStoragePolicies"},
        {kOneCopy + " -ft Y_LOG", "YSDKGetStoragePolicyCopies"},
        {kOneCopy + " -ft Y_LOG", "YSDKPruneDataByJobId"},
        {" -delbystoreid -sid 1", "YSDKPruneDataByStoreId"},
    };
    for (const Failure& f : failures) {
        clearFaults();
        failCall(f.call, 0x202);
        ytest::CommandRun run = ytest::runCommand(yclAgeData, f.args);
        EXPECT_EQ(run.code, 2) << f.call << f.args;
        EXPECT_EQ(run.out, "") << f.call << f.args;
        EXPECT_EQ(run.err, "agedata: Error 0x202: The Hubserve cannot be reached\n") << f.call << f.args;
    }
    // A close that fails after the job started or the jobs were pruned: their text, the warning, and 0.
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    const ytest::CommandRun aging = ytest::runCommand(yclAgeData, "");
    const ytest::CommandRun pruning = ytest::runCommand(yclAgeData, " -delbystoreid -sid 1");
    clearFaults();
    for (const ytest::CommandRun& run : {aging, pruning}) {
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, ytest::CloseFailedWarning("agedata", ytest::kUnreachable));
    }
    EXPECT_NE(aging.out.find_first_of("0123456789"), std::string::npos) << aging.out;
    EXPECT_EQ(pruning.out, "Pruning of jobs successful.\n");
}

TEST_F(AgeDataTest, PruningOnAllCopiesAsksForATypedConfirmation) {
    struct Case {
        const char* what;
        std::string input;
        int code;
        std::string out;
        std::string prompts;
    } refused[] = {
        // A plain no (or its default) is the operator's choice: nothing is pruned, and 0.
        {"the default", "\n", 0, "Operation aborted.\n", kYesNoPrompt},
        {"no", "No\n", 0, "Operation aborted.\n", kYesNoPrompt},
        // A text that does not match, or none read, confirms nothing and is no
        // success either: a script must not take the jobs for pruned.
        {"a wrong text", "y\nDelete jobs on all copie\n", 2, "The input string is incorrect.\n", kPrompts},
        {"the text with a suffix", "yes\nDelete jobs on all copies!\n", 2, "The input string is incorrect.\n",
         kPrompts},
        {"an empty text", "y\n\n", 2, "Error: Failed to read user option\n", kPrompts},
        {"no text before the end of input", "y\n", 2, "Error: Failed to read user option\n", kPrompts},
        {"a text too long to read", "y\n" + std::string(40, 'D') + "\n", 2, "Error: Failed to read user option\n",
         kPrompts},
        {"the text with a NUL byte after it", "y\n" + std::string("Delete jobs on all copies\0x\n", 28), 2,
         "Error: Failed to read user option\n", kPrompts},
    };
    for (const Case& c : refused) {
        clearJournal();
        ytest::CommandRun run = runWithInput(" -delbyjobid -delJobsOnAllCopies -j 9001 -ft Y_LOG", c.input);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, c.prompts) << c.what;
        EXPECT_EQ(calls(), std::vector<std::string>{}) << c.what << ": no session";
    }
    ytest::CommandRun api = runWithInput(" -delbyjobid -delJobsOnAllCopies -j 9001 -ft Y_LOG", "y\n", YAPI_API);
    EXPECT_EQ(api.code, 2);
    EXPECT_EQ(api.output, "Error: Failed to read user option\n");
    EXPECT_EQ(api.err, kPrompts) << "the questions go to the console in every mode";

    clearJournal();
    ytest::CommandRun confirmed =
        runWithInput(" -delbyjobid -delJobsOnAllCopies -j 9001 -ft Y_DATA", "y\ndelete JOBS on all Copies\n");
    EXPECT_EQ(confirmed.code, 0) << confirmed.err;
    EXPECT_EQ(confirmed.out, "Pruning of jobs successful.\n");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKPruneDataByJobId", "YSDKDeInitialize"}));
    EXPECT_EQ(sent("YSDKPruneDataByJobId", "storagePolicy.id"), "-1");
    EXPECT_EQ(sent("YSDKPruneDataByJobId", "copy.id"), "-1");
    EXPECT_EQ(sent("YSDKPruneDataByJobId", "fileType"), "1");
    EXPECT_EQ(copiesOf(9001), std::vector<std::string>{});

    clearJournal();
    ytest::CommandRun onePolicy =
        runWithInput(" -delbyjobid -delJobsOnAllCopies -j 9003 -sp SP_Daily -ft Y_LOG", "y\nDelete jobs on all copies\n");
    EXPECT_EQ(onePolicy.code, 2);
    EXPECT_EQ(onePolicy.err, kPrompts + "agedata: Error 0x40000083: Job 9003 has no data on any copy of SP_Daily.\n")
        << "the policy spelled as typed, not its twin sp_daily that holds the job";
    EXPECT_EQ(onePolicy.out, "");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKPruneDataByJobId",
                                                 "YSDKDeInitialize"}));
    EXPECT_EQ(sent("YSDKPruneDataByJobId", "storagePolicy.id"), "1");
    EXPECT_EQ(sent("YSDKPruneDataByJobId", "copy.id"), "-1");
}

// The typed confirmation of pruning on all copies and the archived-data
// confirmation of ydelete sp are one rule for an answer that cannot be read:
// the same line, nothing done, and 2.
TEST_F(AgeDataTest, AnAnswerThatCannotBeReadEndsAsAtTheArchivedDataConfirmation) {
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "sp", 2, 1).ok());
    const struct {
        const char* what;
        std::string answer;
    } unreadable[] = {
        {"the end of input", ""},
        {"an empty line", "\n"},
        {"a line too long to read", std::string(300, 'D') + "\n"},
        {"a NUL byte", std::string("yes\0\n", 5)},
    };
    for (const auto& c : unreadable) {
        clearJournal();
        const ytest::CommandRun pruning =
            runWithInput(" -delbyjobid -delJobsOnAllCopies -j 9001 -ft Y_LOG", "y\n" + c.answer);
        ytest::CommandRun deletion;
        withInput(c.answer, [&] { deletion = ytest::runCommand(yclDeleteSP, " -sp SP_Weekly"); });
        for (const ytest::CommandRun* run : std::initializer_list<const ytest::CommandRun*>{&pruning, &deletion}) {
            EXPECT_EQ(run->code, 2) << c.what;
            EXPECT_EQ(run->out, "Error: Failed to read user option\n") << c.what;
        }
        EXPECT_TRUE(journal("YSDKPruneDataByJobId").empty()) << c.what;
        EXPECT_TRUE(journal("YSDKDeleteStoragePolicy_XML").empty()) << c.what;
    }
    EXPECT_EQ(copiesOf(9001).size(), 2u) << "the job stays on both its copies";
}

TEST_F(AgeDataTest, PruningByStoreId) {
    ytest::CommandRun run = ytest::runCommand(yclAgeData, " -delbystoreid -sid 2 -af " + argsFile("[storeid]\n1\n"));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Pruning of jobs successful.\n");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKPruneDataByStoreId", "YSDKDeInitialize"}));
    EXPECT_EQ(sent("YSDKPruneDataByStoreId", "storeIds"), "1,2");
    EXPECT_EQ(sent("YSDKPruneDataByStoreId", "hubcellName"), "");
    EXPECT_EQ(copiesOf(9001), std::vector<std::string>{"SP_Daily/Primary"});
    EXPECT_EQ(copiesOf(9002), std::vector<std::string>{});
    EXPECT_EQ(copiesOf(9003), std::vector<std::string>{"sp_daily/Primary"});
}

// A tape that a pruning leaves without data is a spare in a scratch pool of
// its library, whichever pool that is: in the demo Hubcell, OFF003 held job 1
// alone for the copy Offsite, which has no data path, and came from no pool;
// once job 1 is pruned off Offsite it is a spare of the tape library's
// Scratch, which a copy writing there takes, not a spare of none.
class DemoAgeDataTest : public ytest::DemoHubserveTest {
protected:
    std::string medium(const std::string& barcode) {
        ysdk::Statement query(store->handle(),
                              "SELECT m.status || ' ' || COALESCE(p.name, '') || ' ' || COALESCE(m.copy_id, 0) "
                              "FROM media m LEFT JOIN scratch_pools p ON p.id = m.scratch_pool_id WHERE m.barcode = ?1",
                              {barcode});
        return query.step() == ysdk::Statement::Step::Row ? query.text(0) : "";
    }
};

TEST_F(DemoAgeDataTest, ATapeLeftWithoutDataIsASpareOfAPoolOfItsLibrary) {
    ASSERT_EQ(medium("OFF003"), "Full  2");
    const ytest::CommandRun run = ytest::runCommand(yclAgeData, " -delbyjobid -j 1 -sp Nightly -spc Offsite -ft Y_DATA");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Pruning of jobs successful.\n");
    EXPECT_EQ(medium("OFF003"), "Spare Scratch 0");
}

}  // namespace age_data_test
