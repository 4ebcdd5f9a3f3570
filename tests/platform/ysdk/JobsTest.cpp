#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "xmlmsg/JobMessages.h"
#include "ysdk/Errors.h"
#include "ysdk/Jobs.h"
#include "ysdk/Store.h"

namespace jobs_test {

using ysdk::jobs::JobRecord;
using ysdk::jobs::NewJob;

constexpr int kKill = 0x20;
constexpr int kSuspend = 0x21;
constexpr int kResume = 0x22;
constexpr int kPin = 0x67;
constexpr int kUnpin = 0x68;
constexpr int kChangePriority = 0x6a;
constexpr int kSetProgress = 0x96;

class JobsTest : public ytest::HubserveSessionTest {
protected:
    NewJob jobOf(const std::string& client, const std::string& state, int category = ysdk::jobs::kBackupJobs) {
        NewJob job;
        job.category = category;
        job.state = state;
        job.target.clientName = client;
        return job;
    }

    // The ids and states the listing call answers, with its code.
    struct Listing {
        YSDKResult code = -1;
        std::vector<int64_t> ids;
        std::vector<std::string> states;
    };
    Listing list(const _YGetJobsParameters& request) {
        _YGetJobsInfo result;
        Listing listing;
        listing.code = YSDKGetJobs(&request, &result, nullptr);
        for (int i = 0; result.jobs && i < result.count; ++i) {
            listing.ids.push_back(result.jobs[i].id);
            listing.states.push_back(result.jobs[i].status);
        }
        delete[] result.jobs;
        return listing;
    }
};

// The states a job is stored in, and which of them are finished.
struct StateRow {
    ysdk::jobs::State state;
    const char* stored;
    bool finished;
};
constexpr StateRow kStateRows[] = {
    {ysdk::jobs::State::Running, "Running", false}, {ysdk::jobs::State::Pending, "Pending", false},
    {ysdk::jobs::State::Waiting, "Waiting", false}, {ysdk::jobs::State::Suspended, "Suspended", false},
    {ysdk::jobs::State::Queued, "Queued", false},   {ysdk::jobs::State::Completed, "Completed", true},
    {ysdk::jobs::State::Failed, "Failed", true},    {ysdk::jobs::State::Killed, "Killed", true},
};

TEST(JobStatesTest, EveryStateIsStoredByItsNameAndSaysWhetherItHasFinished) {
    for (ysdk::jobs::State state : ysdk::jobs::kStates) {
        const StateRow* row = nullptr;
        for (const StateRow& candidate : kStateRows)
            if (candidate.state == state) row = &candidate;
        ASSERT_NE(row, nullptr) << "a state without a row: " << ysdk::jobs::stateText(state);
        EXPECT_EQ(ysdk::jobs::stateText(state), row->stored);
        EXPECT_EQ(ysdk::jobs::isFinished(state), row->finished) << row->stored;
        EXPECT_EQ(ysdk::jobs::isFinishedState(row->stored), row->finished) << row->stored;
        EXPECT_EQ(ysdk::jobs::isActiveState(row->stored), !row->finished) << row->stored;
    }
    EXPECT_EQ(std::size(ysdk::jobs::kStates), std::size(kStateRows)) << "a row of a state the module lacks";
    EXPECT_EQ(ysdk::jobs::isActiveJob("j.state"),
              "NOT (j.state = 'Completed' COLLATE NOCASE OR j.state = 'Failed' COLLATE NOCASE OR "
              "j.state = 'Killed' COLLATE NOCASE)");
    EXPECT_EQ(ysdk::jobs::isKnownJobState("state"),
              "lower(state) IN ('running', 'pending', 'waiting', 'suspended', 'queued', 'completed', 'failed', "
              "'killed')");
}

TEST(JobStatesTest, AStateIsNamedInAnyCaseAndOnlyWhole) {
    const struct {
        const char* text;
        std::optional<ysdk::jobs::State> named;
    } cases[] = {
        {"Running", ysdk::jobs::State::Running},
        {"running", ysdk::jobs::State::Running},
        {"KILLED", ysdk::jobs::State::Killed},
        {"completed", ysdk::jobs::State::Completed},
        {"Runnin", std::nullopt},
        {"Running ", std::nullopt},
        {" Waiting", std::nullopt},
        {"Completedx", std::nullopt},
        {"", std::nullopt},
        {"Delayed", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ysdk::jobs::stateNamed(c.text), c.named) << c.text;
        EXPECT_EQ(ysdk::jobs::isKnownState(c.text), c.named.has_value()) << c.text;
    }
}

TEST_F(JobsTest, NewJobsGetIncreasingIdsAndKeepEverythingTheyWereGiven) {
    NewJob job = jobOf("linux01", "Running");
    job.operation = "Backup";
    job.phase = "Scan";
    job.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 1, "defaultBackupSet", 2, "home"};
    job.mediaAgentName = "ma01";
    job.storagePolicyName = "SP_Daily";
    job.backupLevel = "Incremental";
    job.options = "-l incremental";
    job.priority = 166;
    job.description = "nightly home folders";
    job.startTime = 1700000000;
    job.reasons = {{5, "first"}, {7, "second"}};
    const int64_t first = startJob(job);
    const int64_t second = startJob(jobOf("winsrv01", "Completed"));
    EXPECT_GT(second, first);

    JobRecord stored = readJob(first);
    EXPECT_EQ(stored.id, first);
    EXPECT_EQ(stored.category, ysdk::jobs::kBackupJobs);
    EXPECT_EQ(stored.operation, "Backup");
    EXPECT_EQ(stored.state, "Running");
    EXPECT_EQ(stored.phase, "Scan");
    EXPECT_EQ(stored.target.clientId, 1);
    EXPECT_EQ(stored.target.appName, "Y_LINUX_FS");
    EXPECT_EQ(stored.target.instanceName, "DefaultInstanceName");
    EXPECT_EQ(stored.target.backupSetId, 1);
    EXPECT_EQ(stored.target.subclientName, "home");
    EXPECT_EQ(stored.mediaAgentName, "ma01");
    EXPECT_EQ(stored.storagePolicyName, "SP_Daily");
    EXPECT_EQ(stored.backupLevel, "Incremental");
    EXPECT_EQ(stored.options, "-l incremental");
    EXPECT_EQ(stored.priority, 166);
    EXPECT_EQ(stored.description, "nightly home folders");
    EXPECT_EQ(stored.startTime, 1700000000);
    EXPECT_EQ(stored.endTime, 0);
    ASSERT_EQ(stored.reasons.size(), 2u);
    EXPECT_EQ(stored.reasons[1].code, 7);
    EXPECT_EQ(stored.reasons[1].text, "second");

    JobRecord finished = readJob(second);
    EXPECT_NE(finished.endTime, 0);
    EXPECT_EQ(finished.percentComplete, 100);
}

TEST_F(JobsTest, AJobStartedInACallersTransactionIsPartOfIt) {
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
    int64_t kept = 0;
    int64_t dropped = 0;
    {
        ysdk::WriteTransaction transaction(*store);
        ASSERT_TRUE(transaction.begun());
        ASSERT_EQ(ysdk::jobs::createJob(*store, jobOf("linux01", "Running"), &kept), 0);
        ASSERT_TRUE(transaction.commit());
    }
    {
        ysdk::WriteTransaction transaction(*store);
        ASSERT_EQ(ysdk::jobs::createJob(*store, jobOf("linux01", "Running"), &dropped), 0);
    }
    JobRecord job;
    EXPECT_EQ(ysdk::jobs::readJob(*store, kept, &job), 0);
    EXPECT_EQ(ysdk::jobs::readJob(*store, dropped, &job), ysdk::kCode<"NoSuchJob">);
}

TEST_F(JobsTest, NewJobsNeedAKnownStateCategoryAndPriority) {
    struct Case {
        std::string state;
        int category;
        int priority;
        YSDKResult code;
    } cases[] = {
        {"Running", 2, 0, 0},        {"queued", 1, 999, 0},        {"Killed", 4, 0, 0},
        {"Stopped", 2, 0, ysdk::kCode<"BadRequest">}, {"Running", 3, 0, ysdk::kCode<"BadRequest">},
        {"Running", 2, 1000, ysdk::kCode<"BadRequest">}, {"", 2, 0, ysdk::kCode<"BadRequest">},
    };
    for (const Case& c : cases) {
        NewJob job = jobOf("linux01", c.state, c.category);
        job.priority = c.priority;
        int64_t id = 0;
        EXPECT_EQ(ysdk::admin::createJob(kHost, job, &id).code, c.code) << c.state << " " << c.category;
    }
}

TEST_F(JobsTest, TheAdminMovesActiveJobsAndLeavesFinishedOnesAlone) {
    struct Case {
        std::string from;
        std::string to;
        YSDKResult code;
        std::string after;
    } cases[] = {
        {"Running", "Completed", 0, "Completed"},     {"Running", "suspended", 0, "suspended"},
        {"Pending", "Failed", 0, "Failed"},           {"Queued", "Running", 0, "Running"},
        {"Completed", "Running", ysdk::kCode<"JobStateRefused">, "Completed"},
        {"Killed", "Completed", ysdk::kCode<"JobStateRefused">, "Killed"},
        {"Running", "Paused", ysdk::kCode<"BadRequest">, "Running"},
    };
    for (const Case& c : cases) {
        const int64_t id = startJob(jobOf("linux01", c.from));
        EXPECT_EQ(ysdk::admin::setJobState(kHost, id, c.to).code, c.code) << c.from << " -> " << c.to;
        EXPECT_EQ(readJob(id).state, c.after) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(ysdk::admin::setJobState(kHost, 999999, "Completed").code, ysdk::kCode<"NoSuchJob">);
}

TEST_F(JobsTest, JobControlOfOneJobFollowsItsState) {
    struct Case {
        std::string state;
        int operation;
        int priority;
        YSDKResult code;
        std::string after;
    } cases[] = {
        {"Running", kKill, 0, 0, "Killed"},
        {"Suspended", kKill, 0, 0, "Killed"},
        {"Completed", kKill, 0, ysdk::kCode<"JobStateRefused">, "Completed"},
        {"Running", kSuspend, 0, 0, "Suspended"},
        {"queued", kSuspend, 0, 0, "Suspended"},
        {"Suspended", kSuspend, 0, ysdk::kCode<"JobStateRefused">, "Suspended"},
        {"Suspended", kResume, 0, 0, "Running"},
        {"Pending", kResume, 0, 0, "Running"},
        {"Running", kResume, 0, ysdk::kCode<"JobStateRefused">, "Running"},
        {"Waiting", kChangePriority, 999, 0, "Waiting"},
        {"Running", kChangePriority, 1000, ysdk::kCode<"BadRequest">, "Running"},
        {"Failed", kChangePriority, 5, ysdk::kCode<"JobStateRefused">, "Failed"},
        {"Completed", kPin, 0, ysdk::kCode<"PinFollowsRetention">, "Completed"},
        {"Failed", kSetProgress, 0, ysdk::kCode<"JobStateRefused">, "Failed"},
        {"Running", 0x99, 0, ysdk::kCode<"BadRequest">, "Running"},
    };
    for (const Case& c : cases) {
        const int64_t id = startJob(jobOf("linux01", c.state));
        _YJobControlParameters request;
        request.operation = c.operation;
        request.jobId = id;
        request.priority = c.priority;
        EXPECT_EQ(YSDKJobControl(&request), c.code) << c.state << " " << c.operation;
        EXPECT_EQ(readJob(id).state, c.after) << c.state << " " << c.operation;
    }

    _YJobControlParameters missing;
    missing.operation = kKill;
    missing.jobId = 999999;
    EXPECT_EQ(YSDKJobControl(&missing), ysdk::kCode<"NoSuchJob">);
}

// A job is pinned exactly while it is retained on a copy: job control's pin
// and unpin leave the pin as it is, of a retained job and of one retained
// nowhere, and say that retention is the way.
TEST_F(JobsTest, JobControlLeavesThePinToRetention) {
    // Job 90, completed, is held by SP_Daily's Primary in the Disk Library and
    // retained there; job 91, completed too, is retained nowhere.
    changeHubcell("INSERT INTO jobs(id, category, operation, state, start_time, end_time, pinned) VALUES "
                  "(90, 2, 'Backup', 'Completed', 1, 2, 1), (91, 2, 'Backup', 'Completed', 1, 2, 0);"
                  "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (90, 1, 2), (91, 1, 2);"
                  "INSERT INTO job_retention(job_id, copy_id) VALUES (90, 1);");
    for (const int64_t job : {90, 91})
        for (const int operation : {kPin, kUnpin}) {
            _YJobControlParameters request;
            request.jobId = job;
            request.operation = operation;
            YSDKResult code = YSDKJobControl(&request);
            EXPECT_EQ(code, ysdk::kCode<"PinFollowsRetention">) << job << " " << operation;
            EXPECT_EQ(YSDKGetErrorString(&code), "Job " + std::to_string(job) +
                                                     " is pinned while it is retained on a copy, and only then: retain "
                                                     "or release it on a copy with yoperation jobretention.");
            EXPECT_EQ(readJob(job).pinned, job == 90) << job << " " << operation;
        }
}

// A job keeps the names of the rows its ids name: a name as given where it
// names that row (in any case or spelling), else the row's own name; a name
// without an id as given. Each entity it names lies within those named above
// it, on its client and of its agent type, or it is not started.
TEST_F(JobsTest, AJobKeepsTheNamesOfItsRowsAndEntitiesThatLieWithinEachOther) {
    const struct {
        const char* what;
        ysdk::jobs::JobTarget target;
        YSDKResult answer;
        const char* names;  // client, instance, backup set and subclient names kept
    } cases[] = {
        {"a client named as it is", {1, "linux01", 0, "", 0, "", 0, "", 0, ""}, 0, "linux01|||"},
        {"a client named in another case", {1, "LINUX01", 0, "", 0, "", 0, "", 0, ""}, 0, "LINUX01|||"},
        {"a client by its id alone", {1, "", 0, "", 0, "", 0, "", 0, ""}, 0, "linux01|||"},
        {"a client by its id and another's name", {1, "winsrv01", 0, "", 0, "", 0, "", 0, ""}, 0, "linux01|||"},
        {"a name without an id", {0, "anyone", 0, "", 0, "", 0, "", 0, ""}, 0, "anyone|||"},
        {"an Oracle subclient by its ids", {1, "", 22, "", 2, "", 4, "", 6, ""}, 0, "linux01|ORCL|default|archivelogs"},
        {"an instance of another client", {2, "", 22, "", 2, "", 0, "", 0, ""}, ysdk::kCode<"NoSuchEntity">, ""},
        {"an instance of another agent type", {1, "", 29, "", 2, "", 0, "", 0, ""}, ysdk::kCode<"NoSuchEntity">, ""},
        {"a backup set of another instance", {1, "", 22, "", 3, "", 4, "", 0, ""}, ysdk::kCode<"NoSuchEntity">, ""},
        {"a subclient of another backup set", {1, "", 29, "", 1, "", 2, "", 4, ""}, ysdk::kCode<"NoSuchEntity">, ""},
    };
    for (const auto& c : cases) {
        NewJob job = jobOf("", "Running");
        job.target = c.target;
        int64_t id = 0;
        EXPECT_EQ(ysdk::admin::createJob(kHost, job, &id).code, c.answer) << c.what;
        if (c.answer != 0) continue;
        EXPECT_EQ(hubcellText("SELECT client_name || '|' || instance_name || '|' || backup_set_name || '|' || "
                              "subclient_name FROM jobs WHERE id = " +
                              std::to_string(id)),
                  c.names)
            << c.what;
    }
}

TEST_F(JobsTest, JobControlChangesPriorityAndProgress) {
    const int64_t id = startJob(jobOf("linux01", "Running"));
    _YJobControlParameters request;
    request.jobId = id;
    request.operation = kChangePriority;
    request.priority = 42;
    ASSERT_EQ(YSDKJobControl(&request), 0);
    request.operation = kSetProgress;
    request.totalFilesToTransfer = "200";
    request.filesTransferred = "50";
    request.totalBytesToTransfer = "4096";
    ASSERT_EQ(YSDKJobControl(&request), 0);
    request.totalFilesToTransfer = "many";
    EXPECT_EQ(YSDKJobControl(&request), ysdk::kCode<"BadRequest">);

    JobRecord job = readJob(id);
    EXPECT_EQ(job.priority, 42);
    EXPECT_FALSE(job.pinned);
    EXPECT_EQ(job.totalFiles, "200");
    EXPECT_EQ(job.filesTransferred, "50");
    EXPECT_EQ(job.totalBytes, "4096");
    EXPECT_EQ(job.percentComplete, 25);

    // Counts of 18 digits: the percentage is exact, the product never overflows.
    request.totalFilesToTransfer = "999999999999999999";
    request.filesTransferred = "999999999999999999";
    ASSERT_EQ(YSDKJobControl(&request), 0);
    EXPECT_EQ(readJob(id).percentComplete, 100);
}

TEST_F(JobsTest, AProgressWithATotalOfNoFilesLeavesThePercentageAsItWas) {
    const int64_t id = startJob(jobOf("linux01", "Running"));
    _YJobControlParameters request;
    request.jobId = id;
    request.operation = kSetProgress;
    request.totalFilesToTransfer = "8";
    request.filesTransferred = "6";
    ASSERT_EQ(YSDKJobControl(&request), 0);
    ASSERT_EQ(readJob(id).percentComplete, 75);

    struct Case {
        const char* total;
        const char* transferred;
    } cases[] = {{"0", "6"}, {"0", "0"}, {"000", "1"}};
    for (const Case& c : cases) {
        request.totalFilesToTransfer = c.total;
        request.filesTransferred = c.transferred;
        EXPECT_EQ(YSDKJobControl(&request), 0) << c.total << " " << c.transferred;
        JobRecord job = readJob(id);
        EXPECT_EQ(job.percentComplete, 75) << c.total << " " << c.transferred;
        EXPECT_EQ(job.totalFiles, c.total);
        EXPECT_EQ(job.filesTransferred, c.transferred);
    }
}

TEST_F(JobsTest, JobControlOfAGroupActsOnTheActiveJobsItSelects) {
    NewJob home = jobOf("linux01", "Running");
    home.target.appType = 29;
    home.target.subclientName = "home";
    home.mediaAgentName = "ma01";
    NewJob etc = home;
    etc.target.subclientName = "etc";
    etc.mediaAgentName = "ma02";
    const int64_t homeId = startJob(home);
    const int64_t etcId = startJob(etc);
    const int64_t doneId = startJob(jobOf("linux01", "Completed"));
    const int64_t otherId = startJob(jobOf("winsrv01", "Running"));
    auto states = [&] {
        return std::vector<std::string>{readJob(homeId).state, readJob(etcId).state, readJob(doneId).state,
                                        readJob(otherId).state};
    };

    struct Case {
        const char* what;
        _YJobControlParameters request;
        YSDKResult code;
        std::vector<std::string> after;
    };
    std::vector<Case> cases(6);
    cases[0] = {"subclient of a client, any case", {}, 0, {"Suspended", "Running", "Completed", "Running"}};
    std::strcpy(cases[0].request.clientName, "LINUX01");
    cases[0].request.appType = 29;
    std::strcpy(cases[0].request.subclientName, "HOME");
    cases[1] = {"media agent", {}, 0, {"Suspended", "Suspended", "Completed", "Running"}};
    std::strcpy(cases[1].request.mediaAgentName, "ma02");
    cases[2] = {"nothing left to suspend", {}, ysdk::kCode<"JobStateRefused">,
                {"Suspended", "Suspended", "Completed", "Running"}};
    std::strcpy(cases[2].request.clientName, "linux01");
    cases[3] = {"all jobs", {}, 0, {"Suspended", "Suspended", "Completed", "Suspended"}};
    cases[3].request.allJobs = true;
    cases[4] = {"a client without jobs", {}, ysdk::kCode<"NoSuchJob">, {"Suspended", "Suspended", "Completed", "Suspended"}};
    std::strcpy(cases[4].request.clientName, "mixed13");
    cases[5] = {"no target", {}, ysdk::kCode<"BadRequest">, {"Suspended", "Suspended", "Completed", "Suspended"}};
    for (Case& c : cases) {
        c.request.operation = kSuspend;
        EXPECT_EQ(YSDKJobControl(&c.request), c.code) << c.what;
        EXPECT_EQ(states(), c.after) << c.what;
    }
}

TEST_F(JobsTest, TheListingSelectsActiveJobsByFilterAndAnyJobById) {
    NewJob backup = jobOf("linux01", "Running");
    backup.target.appType = 22;
    backup.target.instanceName = "ORCL";
    backup.target.backupSetName = "default";
    backup.target.subclientName = "archivelogs";
    const int64_t running = startJob(backup);
    const int64_t pending = startJob(jobOf("linux01", "Pending", ysdk::jobs::kRestoreJobs));
    const int64_t admin = startJob(jobOf("", "Waiting", ysdk::jobs::kAdminJobs));
    const int64_t done = startJob(jobOf("linux01", "Completed"));
    const int64_t other = startJob(jobOf("winsrv01", "Suspended"));

    struct Case {
        const char* what;
        int category;
        int64_t jobId;
        const char* client;
        int appType;
        const char* instance;
        YSDKResult code;
        std::vector<int64_t> ids;
    } cases[] = {
        {"every active job", 0, 0, "", 0, "", 0, {running, pending, admin, other}},
        {"backup jobs", 2, 0, "", 0, "", 0, {running, other}},
        {"restore jobs", 4, 0, "", 0, "", 0, {pending}},
        {"admin jobs", 1, 0, "", 0, "", 0, {admin}},
        {"a client, any case", 0, 0, "LINUX01", 0, "", 0, {running, pending}},
        {"an agent type", 0, 0, "linux01", 22, "", 0, {running}},
        {"an instance", 0, 0, "linux01", 22, "orcl", 0, {running}},
        {"a finished job by id", 0, done, "", 0, "", 0, {done}},
        {"a job of another category", 4, running, "", 0, "", 12, {}},
        {"a negative id", 2, -5, "", 0, "", 12, {}},
        {"no match", 0, 0, "mixed13", 0, "", 12, {}},
        {"a category the call does not know", 8, 0, "", 0, "", ysdk::kCode<"BadRequest">, {}},
    };
    for (const Case& c : cases) {
        _YGetJobsParameters request;
        request.category = c.category;
        request.jobId = c.jobId;
        std::strcpy(request.clientName, c.client);
        request.appType = c.appType;
        std::strcpy(request.instanceName, c.instance);
        Listing listing = list(request);
        EXPECT_EQ(listing.code, c.code) << c.what;
        EXPECT_EQ(listing.ids, c.ids) << c.what;
    }

    _YGetJobsParameters everything;
    _YGetJobsInfo counts;
    ASSERT_EQ(YSDKGetJobs(&everything, &counts, nullptr), 0);
    delete[] counts.jobs;
    EXPECT_EQ(counts.running, 1);
    EXPECT_EQ(counts.pending, 1);
    EXPECT_EQ(counts.waiting, 1);
    EXPECT_EQ(counts.suspended, 1);
    EXPECT_EQ(counts.queued, 0);
}

TEST_F(JobsTest, TheListingFillsTheJobRecordsAndJournalsTheRequest) {
    traceCalls();
    NewJob job = jobOf("linux01", "Running");
    job.operation = "Backup";
    job.phase = "Backup";
    job.description = std::string(4000, 'x');
    job.reasons = {{5, "waiting for a drive"}, {7, "media full"}};
    const int64_t id = startJob(job);
    clearJournal();

    _YGetJobsParameters request;
    request.jobId = id;
    std::strcpy(request.clientName, "linux01");
    request.xmlInput = "<jobs><job id=\"" + std::to_string(id) + "\"/></jobs>";
    _YGetJobsInfo result;
    ASSERT_EQ(YSDKGetJobs(&request, &result, nullptr), 0);
    ASSERT_EQ(result.count, 1);
    const _YJobInfo& info = result.jobs[0];
    EXPECT_EQ(info.id, id);
    EXPECT_STREQ(info.operation, "Backup");
    EXPECT_STREQ(info.status, "Running");
    EXPECT_STREQ(info.furtherTexts[0], "linux01");
    EXPECT_EQ(std::strlen(info.description), sizeof info.description - 1);
    ASSERT_EQ(info.reasons.size(), 2u);
    EXPECT_EQ(info.reasons[0].code, 5);
    EXPECT_EQ(info.reasons[1].text, "media full");
    delete[] result.jobs;

    std::vector<ysdk::admin::JournalEntry> calls = journal("YSDKGetJobs");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].field("jobId"), std::to_string(id));
    EXPECT_EQ(calls[0].field("clientName"), "linux01");
    EXPECT_EQ(calls[0].field("xmlInput"), request.xmlInput);
    EXPECT_EQ(calls[0].field("waitForCompletion"), "no");
}

TEST_F(JobsTest, TheXmlReplyReadsBackAndSerialisesUnchanged) {
    NewJob job = jobOf("linux01", "Running");
    job.description = "a <b> & \"c\"\r\n\ttabbed";
    job.reasons = {{5, "waiting"}};
    const int64_t first = startJob(job);
    startJob(jobOf("winsrv01", "Suspended"));

    _YGetJobsParameters request;
    request.xmlReply = 1;
    _YGetJobsInfo result;
    std::string reply;
    ASSERT_EQ(YSDKGetJobs(&request, &result, &reply), 0);
    EXPECT_EQ(result.jobs, nullptr);

    OrvantaUtilities::YGetJobsRespMsg message;
    ASSERT_EQ(message.unserialize(reply), 0);
    using namespace xmlmsg::jobs;
    EXPECT_EQ(message.getint64(kJobCount.field, kReplyClass, kJobCount.id), 2);
    EXPECT_EQ(message.getint64(kSuspendedCount.field, kReplyClass, kSuspendedCount.id), 1);
    std::vector<OrvantaUtilities::YJob>* jobs =
        message.getlistobject<OrvantaUtilities::YJob>(kJobList.index, kJobList.field, kReplyClass, kJobList.id, false);
    ASSERT_NE(jobs, nullptr);
    ASSERT_EQ(jobs->size(), 2u);
    EXPECT_EQ((*jobs)[0].getint64(kJobId.field, kJobClass, kJobId.id), first);
    EXPECT_EQ((*jobs)[0].getstring(kDescription.field, kJobClass, kDescription.id), job.description);
    EXPECT_EQ((*jobs)[1].getstringByRef(kStatus.index, kStatus.field, kJobClass, kStatus.id), "Suspended");

    std::string again;
    message.serialize(again, false);
    EXPECT_EQ(again, reply);
}

TEST_F(JobsTest, AnEmptyXmlReplyIsLeftEmpty) {
    _YGetJobsParameters request;
    request.xmlReply = 1;
    _YGetJobsInfo result;
    std::string reply;
    EXPECT_EQ(YSDKGetJobs(&request, &result, &reply), 12);
    EXPECT_EQ(reply, "");
}

TEST_F(JobsTest, TheWaitEndsWhenTheJobFinishesOrWithAWaitCode) {
    traceCalls();
    struct Case {
        const char* what;
        std::string finalState;  // empty: nobody moves the job on
        int64_t timeout;
        YSDKResult code;
    } cases[] = {
        // Each wait has a bound of its own, so that a wait nobody ends fails instead of hanging.
        {"completed while waiting", "Completed", 30, 0},
        {"killed while waiting", "Killed", 30, 0x206},
        {"never finishes", "", 1, 0x204},
    };
    for (const Case& c : cases) {
        const int64_t id = startJob(jobOf("linux01", "Running"));
        clearJournal();
        std::thread finisher;
        if (!c.finalState.empty()) {
            finisher = std::thread([&] {
                // Moves the job on once the wait has begun.
                awaitCall("YSDKGetJobs");
                EXPECT_TRUE(ysdk::admin::setJobState(kHost, id, c.finalState).ok());
            });
        }
        _YGetJobsParameters request;
        request.jobId = id;
        request.waitForCompletion = true;
        request.waitTimeoutSeconds = c.timeout;
        Listing listing = list(request);
        if (finisher.joinable()) finisher.join();
        EXPECT_EQ(listing.code, c.code) << c.what;
        if (c.code == 0) {
            EXPECT_EQ(listing.states, std::vector<std::string>{c.finalState}) << c.what;
        }
    }

    _YGetJobsParameters unknown;
    unknown.jobId = 999999;
    unknown.waitForCompletion = true;
    EXPECT_EQ(list(unknown).code, 0x205);
    _YGetJobsParameters withoutJob;
    withoutJob.waitForCompletion = true;
    EXPECT_EQ(list(withoutJob).code, ysdk::kCode<"BadRequest">);
}

TEST_F(JobsTest, TheWaitEndsWithTheSession) {
    traceCalls();
    const int64_t id = startJob(jobOf("linux01", "Running"));
    clearJournal();
    std::thread revoker([&] {
        awaitCall("YSDKGetJobs");
        EXPECT_TRUE(ysdk::admin::revokeSessions(kHost, kUser).ok());
    });
    _YGetJobsParameters request;
    request.jobId = id;
    request.waitForCompletion = true;
    request.waitTimeoutSeconds = 30;  // a bound: without the revocation the wait times out (0x204)
    YSDKResult code = list(request).code;
    revoker.join();
    EXPECT_EQ(code, 0x207);
}

TEST_F(JobsTest, TheAdminToolMovesAJob) {
    const int64_t id = startJob(jobOf("linux01", "Running"));
    struct Step {
        std::vector<std::string> args;
        int status;
        std::string state;
    } steps[] = {
        {{"jobstate", kHost, std::to_string(id), "Suspended"}, 0, "Suspended"},
        {{"jobstate", kHost, "abc", "Completed"}, 1, "Suspended"},
        {{"jobstate", kHost, std::to_string(id), "Done"}, 2, "Suspended"},
        {{"jobstate", kHost, std::to_string(id), "Completed"}, 0, "Completed"},
        {{"jobstate", kHost, std::to_string(id), "Running"}, 2, "Completed"},
    };
    for (const Step& step : steps) {
        ytest::ProcessRun run = ytest::runTool("ysdkadmin", step.args);
        EXPECT_EQ(run.status, step.status) << step.args[2] << " " << step.args[3] << "\n" << run.err;
        EXPECT_EQ(readJob(id).state, step.state) << step.args[2] << " " << step.args[3];
    }
}

}  // namespace jobs_test
