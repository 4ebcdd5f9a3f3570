// Every road on which a job id decides what is removed or changed reads the
// word as the id's digits alone: a list, a sign, a letter, a decimal point or a
// number too large is refused, naming the word, with the usage code, before
// anything is sent; leading zeros name the same job. The roads are found from
// the commands' own option tables and argument-file keys, so that a road that
// reads a job id and is in neither table below fails.

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "services/CommandFrame.h"
#include "services/RecordFields.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace job_id_words_test {

int restore(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclRestore(std::move(args), true, mode, out, argvMode, argv, argc);
}

// A road on which the job id decides what is removed or changed, named as
// the roads are found: "<command> -j" for an option, "<command> [jobid]" for
// an argument file's key.
struct ChangingRoad {
    std::string road;
    ytest::CommandFunction command;
    std::function<std::string(const std::string& word)> args;  // the options that name the job by the word
    std::string input;  // the operator's answers to the command's questions
    std::string questions;  // what the questions show on standard error
    std::string word;  // the command's word in its error lines
    std::string call;  // the call the job id reaches
    std::string field;  // its field in the journal
    std::function<std::string(int64_t job)> sent;  // that field for the job
};

// The roads on which the job id only chooses what is shown or read, and most
// keep the reading of the digits the word begins with.
const std::set<std::string> kReadingRoads = {
    "ylist job -j",  // a listing's filter
    "ylist media -j",  // the media a job's data lies on
    "ylist mediacontents -j",  // the jobs on media, and their chunks (its -j takes the digits alone)
    "ylist mediacontents [jobid]",
    "ylist snap -j",  // the snapshots a job made
    "yoperation report -j",  // a report of jobs, written to a file
    "yoperation report [jobid]",
    "yoperation sendlogs -j",  // the logs of a job, gathered into a folder
    "yoperation find [jobid]",  // a search of the index, which sends the job id as it was given
};

class JobIdWordsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        traceCalls();
        ysdk::jobs::NewJob backup;
        backup.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 1, "defaultBackupSet", 2, "home"};
        backup.storagePolicyName = "SP_Daily";
        job = startJob(backup);
    }

    std::string argsFile(const std::string& key, const std::string& value) {
        const std::string path = root + "/job.args";
        ytest::writeFile(path, "[" + key + "]\n" + value + "\n");
        return path;
    }

    std::vector<ChangingRoad> changingRoads() {
        const auto id = [](int64_t job) { return std::to_string(job); };
        const std::string linux01 = " -sc linux01 -a Y_LINUX_FS -b defaultBackupSet";
        const std::string oneCopy = " -delbyjobid -sp SP_Daily -spc Primary -ft Y_LOG";
        const std::string confirmation =
            "This command deletes the job on all copies, do you want to continue (y/n) ? [n]: \n"
            "To confim this action, type \"Delete jobs on all copies\" \n";
        const auto restorePath = [](int64_t job) { return "2:" + std::to_string(job); };
        return {
            {"yoperation agedata -j", yclAgeData, [=](const std::string& w) { return oneCopy + " -j " + w; }, "", "",
             "agedata", "YSDKPruneDataByJobId", "jobIds", id},
            {"yoperation agedata [jobid]", yclAgeData,
             [=, this](const std::string& w) { return oneCopy + " -af " + argsFile("jobid", w); }, "", "", "agedata",
             "YSDKPruneDataByJobId", "jobIds", id},
            {"yoperation agedata -j", yclAgeData,
             [](const std::string& w) { return " -delbyjobid -delJobsOnAllCopies -ft Y_DATA -j " + w; },
             "y\nDelete jobs on all copies\n", confirmation, "agedata", "YSDKPruneDataByJobId", "jobIds", id},
            {"yoperation jobcontrol -j", yclJobControl,
             [](const std::string& w) { return " -o changepriority -p 7 -j " + w; }, "", "", "jobcontrol",
             "YSDKJobControl", "jobId", id},
            {"yoperation jobretention -j", yclJobRetention,
             [](const std::string& w) { return " -j " + w + " -sp SP_Daily -spc Primary -rtn true"; }, "", "",
             "jobretention", "YSDKJobRetention", "jobId", id},
            // The body of yoperation restore and find, as its option table names it.
            {"restore body -j", restore, [=](const std::string& w) { return linux01 + " -j " + w; }, "", "",
             "restore", "YSDKRestore", "sourcePaths", restorePath},
            {"yoperation restore [jobid]", restore,
             [=, this](const std::string& w) { return linux01 + " -af " + argsFile("jobid", w); }, "", "", "restore",
             "YSDKRestore", "sourcePaths", restorePath},
            {"yoperation snap -j", yclSnap, [](const std::string& w) { return " -o unmount -j " + w; }, "", "",
             "snap", "YSDKGetSnaps", "jobId", id},
            {"yoperation snap [jobid]", yclSnap,
             [this](const std::string& w) { return " -o unmount -af " + argsFile("jobid", w); }, "", "", "snap",
             "YSDKGetSnaps", "jobId", id},
        };
    }

    int64_t job = 0;
};

TEST_F(JobIdWordsTest, AWordThatIsNotTheJobsDigitsAloneIsRefusedOnEveryRoadThatActs) {
    const std::string n = std::to_string(job);
    const std::vector<std::string> refused = {
        n + "," + std::to_string(job + 1),  // a list: the first job alone would go
        n + "abc",  // digits and letters
        n + ".0",  // a decimal number
        "+" + n,  // a sign
        "0x" + n,  // hexadecimal
        "0",  // no job
        "9223372036854775808",  // one more than the largest id
        "99999999999999999999",  // far beyond it
    };
    for (const ChangingRoad& road : changingRoads()) {
        for (const std::string& word : refused) {
            SCOPED_TRACE(road.road + " " + road.args(word));
            clearJournal();
            const ytest::CommandRun run = ytest::runCommandWithInput(road.command, road.args(word), road.input);
            EXPECT_EQ(run.code, 1);
            EXPECT_EQ(run.err, road.questions + road.word + ": Error 0x303: Invalid job Id " + word + "\n");
            EXPECT_EQ(calls(), std::vector<std::string>{}) << "nothing is sent";
        }
        EXPECT_EQ(readJob(job).state, "Running") << road.road;
    }
}

// The other side: the job's digits, with or without leading zeros, reach the
// call as the job's id; the largest id there can be is a job id too (no job
// holds it, so that some roads stop when they look it up).
TEST_F(JobIdWordsTest, TheJobsDigitsReachTheCallOnEveryRoadThatActs) {
    for (const ChangingRoad& road : changingRoads()) {
        for (const std::string& word : {std::to_string(job), "000" + std::to_string(job)}) {
            SCOPED_TRACE(road.road + " " + road.args(word));
            clearJournal();
            const ytest::CommandRun run = ytest::runCommandWithInput(road.command, road.args(word), road.input);
            const std::vector<ysdk::admin::JournalEntry> sent = journal(road.call);
            ASSERT_FALSE(sent.empty()) << road.call << " was not called: " << run.err;
            EXPECT_EQ(sent.back().field(road.field), road.sent(job));
        }
        const std::string largest = "9223372036854775807";
        const ytest::CommandRun run = ytest::runCommandWithInput(road.command, road.args(largest), road.input);
        EXPECT_EQ(run.err.find("Invalid job Id"), std::string::npos) << road.road << ": " << run.err;
    }
}

// The roads that read a job id word, as the commands' option tables (-j) and
// the argument files' keys (jobid) show them: each acts on the job, and is a
// road above, or only reads by it.
TEST_F(JobIdWordsTest, EveryRoadThatReadsAJobIdIsKnown) {
    std::set<std::string> found;
    for (const ytest::ToolCommand& command : ytest::everyCommandWithAWord()) {
        for (const OptionWords& words : ytest::optionTablesOf(command.command))
            if (std::find(words.taken.begin(), words.taken.end(), "j") != words.taken.end())
                found.insert(command.name + " -j");
    }
    // yoperation snap reads its options itself, without a table.
    found.insert("yoperation snap -j");
    for (const ytest::ArgumentFileRow& row : ytest::argumentFileRows())
        if (row.line.starts_with("| `jobid` |")) found.insert(row.command + " [jobid]");

    std::set<std::string> known = kReadingRoads;
    for (const ChangingRoad& road : changingRoads()) known.insert(road.road);
    EXPECT_EQ(found, known);
}

}  // namespace job_id_words_test
