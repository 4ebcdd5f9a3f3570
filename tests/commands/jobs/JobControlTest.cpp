#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Jobs.h"

namespace job_control_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: jobcontrol [-hs hubserver] -o kill|suspend|resume|changepriority|setpercentcomplete "
    "[-autoResumeInt autoResumeInt] [-all] [-j jobid] [-m mediaagent] [-c client] [-a Datapod] [-i instance] "
    "[-b backupset] [-s subclient] [-p priority] [-tfx total files to transfer] [-fx files transferd] "
    "[-ifx files transferd since last update] [-tbx total bytes to transfer] [-tf tokenfile] [-tk token] [-h]\n";

const std::string kHelpPage =
    ytest::SessionHelpPage("Performs an operation on a given job", kUsage,
                           {{"o", "Operation to be performed on the job"},
                            {"autoResumeInt", "Auto resume interval for suspend operation"},
                            {"all", "Resume or Suspend all jobs"},
                            {"j", "Job Id"},
                            {"m", "Media agent name"},
                            {"c", "Client computer name"},
                            {"a", "Datapod type installed on client computer"},
                            {"i", "Instance name"},
                            {"b", "Backup set name"},
                            {"s", "Subclient name"},
                            {"p", "Job priority"},
                            {"tfx", "Total Files to Transfer"},
                            {"fx", "Files Transferd"},
                            {"ifx", "Files Transferd Since Last Update"},
                            {"tbx", "Total Bytes to Transfer"}});

std::string ControlError(const std::string& code, const std::string& message) {
    return "jobcontrol: Error " + code + ": " + message + "\n";
}

// The jobs of one case: {running}, {suspended}, {completed} and {queued} in a
// case's options stand for their ids.
struct Jobs {
    int64_t running = 0, suspended = 0, completed = 0, queued = 0;
};

class JobControlTest : public ytest::CommandTest {
protected:
    Jobs startJobs() {
        ysdk::jobs::NewJob home;
        home.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 1, "defaultBackupSet", 2, "home"};
        home.mediaAgentName = "ma01";
        ysdk::jobs::NewJob etc = home;
        etc.state = "Suspended";
        etc.target.subclientId = 3;
        etc.target.subclientName = "etc";
        etc.mediaAgentName = "ma02";
        ysdk::jobs::NewJob done;
        done.state = "Completed";
        done.target.clientName = "linux01";
        ysdk::jobs::NewJob queued;
        queued.state = "queued";
        queued.target.clientName = "winsrv01";
        return Jobs{startJob(home), startJob(etc), startJob(done), startJob(queued)};
    }

    std::vector<std::string> states(const Jobs& jobs) {
        return {readJob(jobs.running).state, readJob(jobs.suspended).state, readJob(jobs.completed).state,
                readJob(jobs.queued).state};
    }

    static std::string withIds(std::string args, const Jobs& jobs) {
        const std::pair<const char*, int64_t> names[] = {
            {"{running}", jobs.running}, {"{suspended}", jobs.suspended},
            {"{completed}", jobs.completed}, {"{queued}", jobs.queued}};
        for (const auto& [name, id] : names)
            for (size_t at; (at = args.find(name)) != std::string::npos;)
                args.replace(at, std::string(name).size(), std::to_string(id));
        return args;
    }
};

const std::vector<std::string> kUntouched = {"Running", "Suspended", "Completed", "queued"};

TEST_F(JobControlTest, OperationsTargetsAndChecks) {
    const std::string longName(1024, 'n');
    struct Case : ytest::RunCase {
        std::vector<std::string> after;  // running, suspended, completed, queued
    } cases[] = {
        {"kill in any case", " -j {running} -o KILL", 0, {}, {"Killed", "Suspended", "Completed", "queued"}},
        {"resume of a running job", " -j {running} -o resume", 2,
         {Error(ControlError("0x303", "Invalid operation, current job status is Running"))}, kUntouched},
        {"suspend of a suspended job", " -j {suspended} -o suspend", 2,
         {Error(ControlError("0x303", "Invalid operation, current job status is Suspended"))}, kUntouched},
        {"resume of a suspended job", " -j {suspended} -o resume", 0, {},
         {"Running", "Running", "Completed", "queued"}},
        {"a state in lower case", " -j {queued} -o suspend", 0, {}, {"Running", "Suspended", "Completed", "Suspended"}},
        {"kill of a finished job", " -j {completed} -o kill", 2,
         {Error(ControlError("0x303", "Invalid operation, current job status is Completed"))}, kUntouched},
        {"a pin follows retention alone", " -j {completed} -o pin", 2,
         {Error(ControlError("0x40000085", "Job {completed} is pinned while it is retained on a copy, and only then: "
                                           "retain or release it on a copy with yoperation jobretention."))},
         kUntouched},
        {"the Hubserve refuses what the state does not allow", " -j {completed} -o setpercentcomplete -tfx 10", 2,
         {Error(ControlError("0x40000013", "The current state of the job does not allow this operation."))},
         kUntouched},
        {"no job of that id", " -j 3000000000 -o kill", 2,
         {Error(ControlError("0x303", "No job found with Id 3000000000"))}, kUntouched},
        {"job id 0", " -j 0 -o kill", 1, {Error(ControlError("0x303", "Invalid job Id 0"))}, kUntouched},
        {"a job id that is no number", " -j abc -o kill", 1, {Error(ControlError("0x303", "Invalid job Id abc"))},
         kUntouched},
        {"no operation", " -j {running}", 1,
         {Error(ControlError("0x302", "Operation not specified")), Text(kUsage + ytest::kUsageHint)}, kUntouched},
        {"an unknown operation", " -j {running} -o stop", 1, {Error(ControlError("0x303", "Invalid operation stop"))},
         kUntouched},
        {"a priority is needed", " -j {running} -o changepriority", 1,
         {Error(ControlError("0x302", "Job priority not specified"))}, kUntouched},
        {"a priority above 999", " -j {running} -o changepriority -p 1000", 1,
         {Error(ControlError("0x303", "Invalid priority value (valid range 0-999)"))}, kUntouched},
        {"the highest priority", " -j {running} -o changepriority -p 999", 0, {}, kUntouched},
        // A priority that is no number would set another priority than the one meant.
        {"a priority that is no number", " -j {running} -o changepriority -p abc", 1,
         {Error(ControlError("0x303", "Invalid Job priority abc: a whole number is needed"))}, kUntouched},
        {"a priority of digits and letters", " -j {running} -o changepriority -p 12abc", 1,
         {Error(ControlError("0x303", "Invalid Job priority 12abc: a whole number is needed"))}, kUntouched},
        {"a priority with no value", " -j {running} -o changepriority -p", 1,
         {Error(ControlError("0x302", "Job priority not specified"))}, kUntouched},
        {"the lowest priority", " -j {running} -o changepriority -p 0", 0, {}, kUntouched},
        {"no target", " -o kill", 1,
         {Error(ControlError("0x302", "Either clientname or mediaagentname or jobid must be specified or all jobs "
                                      "must be specified"))},
         kUntouched},
        {"all jobs", " -o suspend -all", 0, {}, {"Suspended", "Suspended", "Completed", "Suspended"}},
        {"a subclient of a client", " -o kill -c linux01 -a Y_LINUX_FS -s etc", 0, {},
         {"Running", "Killed", "Completed", "queued"}},
        {"a media agent", " -o kill -m ma01", 0, {}, {"Killed", "Suspended", "Completed", "queued"}},
        {"an unknown media agent", " -o kill -m ma09", 2,
         {Error(ControlError("0x303", "Invalid Media Agent name ma09"))},
         kUntouched},
        {"client names are checked exactly", " -o kill -c LINUX01", 2,
         {Error(ControlError("0x303", "Invalid Client name LINUX01"))}, kUntouched},
        {"an instance needs an agent", " -o kill -c linux01 -i DefaultInstanceName", 2,
         {Error(ControlError("0x302", "Datapod not specified"))}, kUntouched},
        {"an unknown agent word", " -o kill -c linux01 -a Y_NOPE", 2,
         {Error(ControlError("0x303", "Unsupported Datapod Type Y_NOPE"))}, kUntouched},
        {"a found job makes the client irrelevant", " -j {running} -o kill -c nosuchclient", 0, {},
         {"Killed", "Suspended", "Completed", "queued"}},
        {"a client name longer than its field", " -o kill -c " + longName, 1,
         {Error(ControlError("0x305", "Client name cannot be more than 1023 characters"))}, kUntouched},
        {"a media agent name longer than its field", " -o kill -j {running} -m " + longName, 1,
         {Error(ControlError("0x305", "Media agent name cannot be more than 1023 characters"))}, kUntouched},
        {"help", " -h", 0, {Text(kHelpPage)}, kUntouched},
    };
    for (const Case& c : cases) {
        for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
            const Jobs jobs = startJobs();
            ytest::CommandRun run = ytest::runCommand(yclJobControl, withIds(c.args, jobs), mode);
            std::string text, errors;
            for (const ytest::Printed& piece : c.printed) (piece.error ? errors : text) += withIds(piece.text, jobs);
            const char* where = mode == YAPI_CONSOLE ? " (console)" : " (API)";
            EXPECT_EQ(run.code, c.code) << c.what << where;
            if (mode == YAPI_CONSOLE) {
                EXPECT_EQ(run.out, text) << c.what << where;
                EXPECT_EQ(run.err, errors) << c.what << where;
                EXPECT_EQ(run.output, errors) << c.what << where;
            } else {
                EXPECT_EQ(run.output, errors + text) << c.what << where;
                EXPECT_EQ(run.out + run.err, "") << c.what << where;
            }
            EXPECT_EQ(states(jobs), c.after) << c.what << where;
        }
    }
}

TEST_F(JobControlTest, TheRequestCarriesWhatTheCommandWasGiven) {
    traceCalls();
    const Jobs jobs = startJobs();
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::pair<std::string, std::string>> fields;
    } cases[] = {
        {"one job: the names are neither checked nor sent",
         " -j {running} -o setpercentcomplete -c linux01 -m ma01 -a Y_LINUX_FS -i DefaultInstanceName -all "
         "-tfx 200 -fx 50 -ifx 5 -tbx 4096 -autoResumeInt 30 -p 7",
         {{"operation", "150"}, {"jobId", std::to_string(jobs.running)}, {"priority", "7"}, {"client.id", "0"},
          {"client.name", ""}, {"appType", "0"}, {"instance.name", ""}, {"mediaAgent.name", ""},
          {"totalFilesToTransfer", "200"}, {"filesTransferred", "50"}, {"filesSinceLastUpdate", "5"},
          {"totalBytesToTransfer", "4096"}, {"allJobs", "no"}, {"autoResumeInterval", "30"}}},
        {"a client's subclient: names as typed, only the client id",
         " -o suspend -c linux01 -a Y_LINUX_FS -b defaultBackupSet -s home",
         {{"operation", "33"}, {"jobId", "0"}, {"client.id", "1"}, {"client.name", "linux01"}, {"appType", "29"},
          {"instance.id", "0"}, {"instance.name", ""}, {"backupSet.id", "0"}, {"backupSet.name", "defaultBackupSet"},
          {"subclient.id", "0"}, {"subclient.name", "home"}, {"mediaAgent.id", "0"}}},
        {"all jobs", " -o suspend -all",
         {{"operation", "33"}, {"jobId", "0"}, {"client.name", ""}, {"allJobs", "yes"}}},
    };
    for (const Case& c : cases) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclJobControl, withIds(c.args, jobs));
        EXPECT_EQ(run.code, 0) << c.what << "\n" << run.err;
        ysdk::admin::JournalEntry request = firstCall("YSDKJobControl");
        for (const auto& [name, value] : c.fields) EXPECT_EQ(request.field(name), value) << c.what << ": " << name;
    }
    EXPECT_EQ(readJob(jobs.running).percentComplete, 25);
}

TEST_F(JobControlTest, TheJobIsLookedUpByCategoryAndTheSessionClosed) {
    traceCalls();
    ysdk::jobs::NewJob restore;
    restore.category = ysdk::jobs::kRestoreJobs;
    const int64_t id = startJob(restore);
    ytest::runCommand(yclJobControl, " -o kill -j " + std::to_string(id));
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetJobs", "YSDKGetJobs", "YSDKGetJobs",
                                                 "YSDKJobControl", "YSDKDeInitialize"}));
    std::vector<std::string> categories;
    for (const auto& lookup : journal("YSDKGetJobs")) categories.push_back(lookup.field("category"));
    EXPECT_EQ(categories, (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(readJob(id).state, "Killed");
}

// Client, media agent, instance, backup set and subclient names are checked
// whole and with case; a near miss touches no job.
TEST_F(JobControlTest, NamesAreCheckedWholeAndWithCase) {
    traceCalls();
    changeHubcell("INSERT INTO clients(id, name, os) VALUES (7, 'linux01b', 'Linux');");
    const std::string fs = " -o kill -c linux01 -a Y_LINUX_FS";
    struct Case {
        std::string args;
        std::string error;
    } cases[] = {
        {" -o kill -c linux01x", "Invalid Client name linux01x"},
        {" -o kill -c linux0", "Invalid Client name linux0"},
        {" -o kill -m ma01x", "Invalid Media Agent name ma01x"},
        {" -o kill -m ma0", "Invalid Media Agent name ma0"},
        {" -o kill -m MA02", "Invalid Media Agent name MA02"},
        {fs + " -i DefaultInstanceNamex", "Invalid Instance name DefaultInstanceNamex"},
        {fs + " -i DefaultInstanceNam", "Invalid Instance name DefaultInstanceNam"},
        {fs + " -i defaultinstancename", "Invalid Instance name defaultinstancename"},
        {fs + " -b defaultBackupSetx", "Invalid BackupSet name defaultBackupSetx"},
        {fs + " -b defaultBackupSe", "Invalid BackupSet name defaultBackupSe"},
        {fs + " -b DEFAULTBACKUPSET", "Invalid BackupSet name DEFAULTBACKUPSET"},
        {fs + " -s etcx", "Invalid Subclient name etcx"},
        {fs + " -s et", "Invalid Subclient name et"},
        {fs + " -s ETC", "Invalid Subclient name ETC"},
    };
    for (const Case& c : cases) {
        const Jobs jobs = startJobs();
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclJobControl, c.args);
        EXPECT_EQ(run.code, 2) << c.args;
        EXPECT_EQ(run.err, ControlError("0x303", c.error)) << c.args;
        EXPECT_TRUE(journal("YSDKJobControl").empty()) << c.args;
        EXPECT_EQ(states(jobs), kUntouched) << c.args;
    }
    // linux01 is the start of linux01b: the whole name takes linux01 itself.
    const Jobs jobs = startJobs();
    clearJournal();
    ytest::CommandRun run = ytest::runCommand(yclJobControl, fs + " -i DefaultInstanceName -s etc");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(firstCall("YSDKJobControl").field("client.id"), "1");
    EXPECT_EQ(states(jobs), (std::vector<std::string>{"Running", "Killed", "Completed", "queued"}));
}

TEST_F(JobControlTest, FailuresOfTheSdk) {
    traceCalls();
    const std::string unreachable = ControlError("0x202", "The Hubserve cannot be reached");
    // A close that fails once the job was controlled only warns: the control was made.
    const std::string closeWarning = ytest::CloseFailedWarning("jobcontrol", ytest::kUnreachable);
    struct Case {
        std::string failingCall;
        std::vector<std::string> made;
        int code = 2;
        std::string err;
    } cases[] = {
        {"YSDKInitialize", {"YSDKInitialize"}, 2, unreachable},
        {"YSDKGetJobs", {"YSDKInitialize", "YSDKGetJobs", "YSDKDeInitialize"}, 2, unreachable},
        {"YSDKJobControl", {"YSDKInitialize", "YSDKGetJobs", "YSDKGetJobs", "YSDKJobControl", "YSDKDeInitialize"}, 2,
         unreachable},
        {"YSDKDeInitialize", {"YSDKInitialize", "YSDKGetJobs", "YSDKGetJobs", "YSDKJobControl", "YSDKDeInitialize"},
         0, closeWarning},
    };
    for (const Case& c : cases) {
        const Jobs jobs = startJobs();
        clearFaults();
        failCall(c.failingCall, 0x202);
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclJobControl, withIds(" -o suspend -j {running}", jobs));
        EXPECT_EQ(run.code, c.code) << c.failingCall;
        EXPECT_EQ(run.err, c.err) << c.failingCall;
        EXPECT_EQ(calls(), c.made) << c.failingCall;
    }
    clearFaults();
}

// Job control by the kind of job: a user without the right steers the jobs of
// the kinds they may start (backups, DR backups, restores) and no other; the
// administrator steers every kind. Named by its id, a job the user may not
// steer is refused and stays as it was; with -all the user's request moves
// only the jobs they may steer, exits 0, and names each job it left, with its
// kind, on standard error.
TEST_F(JobControlTest, EachKindOfJobIsSteeredByWhoeverMayStartIt) {
    addUser("bob", "bob-secret");
    const std::string refusal =
        ControlError("0x400000c8", "Only an administrator of the Hubserve can do this. Without the administrator right "
                                   "a user lists and shows, starts and steers backups, restores and finds, and changes "
                                   "their own password.");
    const struct Kind {
        const char* operation;
        int category;
        bool bobSteers;
    } kinds[] = {
        {"Backup", 2, true},         {"DR Backup", 1, true},    {"Restore", 4, true},
        {"restore", 4, true},        {"Aux Copy", 1, false},    {"Data Aging", 1, false},
        {"Upgrade", 1, false},       {"Automatic Update", 1, false}, {"Task", 1, false},
        {"Archive", 2, false},       {"Backup Copy", 1, false},
    };
    const struct Operation {
        const char* word;
        const char* from;
        const char* to;
    } operations[] = {{"suspend", "Running", "Suspended"}, {"resume", "Suspended", "Running"}, {"kill", "Running", "Killed"}};
    const auto newJob = [&](const Kind& kind, const char* state) {
        ysdk::jobs::NewJob job;
        job.category = kind.category;
        job.operation = kind.operation;
        job.state = state;
        if (kind.category == 4) {
            // A restore writes to a configured client with its Datapod.
            job.target.clientId = job.destinationClientId = 1;
            job.target.clientName = job.destinationClientName = "linux01";
            job.target.appType = 29;
        }
        return startJob(job);
    };
    const auto signInAs = [&](const std::string& user) {
        const ysdk::admin::Status status = ysdk::admin::signIn(kHost, user);
        ASSERT_TRUE(status.ok()) << status.message;
    };
    const auto endActiveJobs = [&] {
        changeHubcell(
            "UPDATE jobs SET state = 'Completed', end_time = start_time + 1 "
            "WHERE state NOT IN ('Completed', 'Failed', 'Killed');");
    };
    for (const std::string user : {"bob", kUser}) {
        signInAs(user);
        for (const Operation& operation : operations) {
            // The Hubserve runs one DR backup and one data aging at a time.
            endActiveJobs();
            for (const Kind& kind : kinds) {
                SCOPED_TRACE(user + " " + operation.word + " -j " + kind.operation);
                const int64_t job = newJob(kind, operation.from);
                const ytest::CommandRun run = ytest::runCommand(
                    yclJobControl, std::string(" -o ") + operation.word + " -j " + std::to_string(job));
                const bool steered = user == kUser || kind.bobSteers;
                EXPECT_EQ(run.code, steered ? 0 : 2);
                EXPECT_EQ(run.out, "");
                EXPECT_EQ(run.err, steered ? "" : refusal);
                EXPECT_EQ(readJob(job).state, steered ? operation.to : operation.from);
            }
        }
        for (const Operation& operation : {operations[0], operations[2]}) {
            SCOPED_TRACE(user + " " + operation.word + " -all");
            endActiveJobs();
            std::vector<int64_t> jobs;
            for (const Kind& kind : kinds) jobs.push_back(newJob(kind, "Running"));
            std::string left;
            for (size_t i = 0; i < std::size(kinds); ++i)
                if (user != kUser && !kinds[i].bobSteers)
                    left += "jobcontrol: Warning: Job " + std::to_string(jobs[i]) + " (" + kinds[i].operation +
                            ") was left as it was: only an administrator can steer a job of this kind\n";
            const ytest::CommandRun run = ytest::runCommand(yclJobControl, std::string(" -o ") + operation.word + " -all");
            EXPECT_EQ(run.code, 0);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, left);
            EXPECT_EQ(run.output, left) << "the caller's output string holds the warnings too";
            for (size_t i = 0; i < std::size(kinds); ++i) {
                const bool steered = user == kUser || kinds[i].bobSteers;
                EXPECT_EQ(readJob(jobs[i]).state, steered ? operation.to : "Running") << kinds[i].operation;
            }
        }
    }
    // With none of the jobs it selects theirs to steer, the user's request is
    // refused and changes nothing; no job is named as left.
    signInAs("bob");
    endActiveJobs();
    const int64_t auxCopy = newJob(kinds[4], "Running");
    const ytest::CommandRun none = ytest::runCommand(yclJobControl, " -o kill -all");
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.err, refusal);
    EXPECT_EQ(readJob(auxCopy).state, "Running");
}

}  // namespace job_control_test
