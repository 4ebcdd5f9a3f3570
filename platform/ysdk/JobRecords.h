#pragma once
// The jobs of the stand-in Hubserve as its store keeps them (table jobs, with
// their reasons in job_reasons): the records, the states, and how the table
// is read. Below both the job controller (Jobs.h) and the model of where a
// job's data lives (JobData.h), which read them.
//
// A job has a 64-bit id (new ids always increase), a category (admin, backup
// or restore), an operation text (its kind, JobKinds.h), a state text, the
// entity it works on, its options, priority and progress, start and end
// times, and failure or pending reasons in order. A job's state is one of
// State, compared without regard to case and stored as given.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Store.h"

namespace ysdk::jobs {

// The states of a job, as jobs.state keeps them. A job is active (in
// flight) until it enters a finished state (isFinished), which it keeps.
enum class State {
    Running,
    Pending,
    Waiting,  // waits for what it writes to or reads (its reason says what)
    Suspended,
    Queued,
    Completed,  // finished, its data written
    Failed,
    Killed,
};
inline constexpr State kStates[] = {State::Running, State::Pending,   State::Waiting, State::Suspended,
                                    State::Queued,  State::Completed, State::Failed,  State::Killed};
// The state as the store keeps it: "Running", "Completed" ...
std::string_view stateText(State state);
// Whether a job in the state has finished.
bool isFinished(State state);
// The state a text names, in any case; none when it names no state.
std::optional<State> stateNamed(std::string_view text);
// Whether a state text (as stored) names the state, in any case.
bool isState(std::string_view text, State state);

// Job categories, as the job listing's request names them.
constexpr int kAdminJobs = 1;
constexpr int kBackupJobs = 2;
constexpr int kRestoreJobs = 4;

// The entity a job works on; a name without an id (0) is kept as given. An
// id names an entity of the store: the job goes with it when it is deleted.
struct JobTarget {
    int clientId = 0;
    std::string clientName;
    int appType = 0;
    std::string appName;
    int instanceId = 0;
    std::string instanceName;
    int backupSetId = 0;
    std::string backupSetName;
    int subclientId = 0;
    std::string subclientName;
};

struct FailureReason {
    int64_t code = 0;
    std::string text;
};

// What a stand-in call starts.
struct NewJob {
    int category = kBackupJobs;
    std::string operation{kJobOperation<"Backup">};  // the operation of its kind (JobKinds.h)
    std::string state{stateText(State::Running)};  // any known state; a finished one ends the job at once
    std::string phase;  // e.g. "Scan"
    JobTarget target;
    std::string mediaAgentName;
    std::string storagePolicyName;
    std::string backupLevel;  // e.g. "Full", "Incremental"
    std::string options;  // the request's options as text
    int priority = 0;
    std::string description;
    std::string destinationClientName;  // the client a restore writes to
    int destinationClientId = 0;  // its id (0: none)
    int64_t startTime = 0;  // seconds since the epoch; 0: now
    std::vector<FailureReason> reasons;
};

// One job as the store holds it.
struct JobRecord {
    int64_t id = 0;
    int category = 0;
    std::string operation;
    std::string state;
    std::string phase;
    JobTarget target;
    std::string mediaAgentName;
    std::string storagePolicyName;
    std::string backupLevel;
    std::string options;
    int priority = 0;
    int percentComplete = 0;
    bool pinned = false;
    // Progress as job control last set it (texts of whole numbers, or empty).
    std::string totalFiles;
    std::string filesTransferred;
    std::string filesSinceLastUpdate;
    std::string totalBytes;
    int autoResumeInterval = 0;
    std::string description;
    int64_t startTime = 0;
    int64_t endTime = 0;  // 0 while the job is active
    std::vector<FailureReason> reasons;
};

// Whether a text names a state (any case), an active one, or a finished one.
bool isKnownState(const std::string& state);
bool isActiveState(const std::string& state);
bool isFinishedState(const std::string& state);
// The SQL condition that the state column holds the state (any case).
std::string isJobState(std::string_view stateColumn, State state);
// An active job in SQL: the state column holds none of the finished states.
std::string isActiveJob(const std::string& stateColumn);
// A job in SQL whose state column holds a known state (any case).
std::string isKnownJobState(const std::string& stateColumn);

// Reading the jobs table. A query of jobs selects kJobColumns, in this
// order, and its reasons come from a second query (reasonsOf) over the same
// selection.
inline constexpr const char* kJobColumns =
    "id, category, operation, state, phase, client_id, client_name, app_type, app_name, instance_id, "
    "instance_name, backup_set_id, backup_set_name, subclient_id, subclient_name, media_agent_name, "
    "storage_policy_name, backup_level, options, priority, percent_complete, pinned, total_files, "
    "files_transferred, files_since_update, total_bytes, auto_resume_interval, description, start_time, "
    "end_time";

// The query over the reasons of the jobs a selection (SQL after SELECT
// <columns>) names, for ReasonCursor.
std::string reasonsOf(const std::string& selection);

// The job of the current row of a query over kJobColumns, without its reasons.
void readJobRow(const Statement& query, JobRecord* job);

// The reasons of a run of jobs in ascending id order, from one query over
// job_reasons that answers (job id, code, text) ordered by job id and
// position: take(id) hands back the reasons of job id, which must come in
// ascending order.
class ReasonCursor {
public:
    explicit ReasonCursor(Statement& query) : query_(query) { step(); }
    bool failed() const { return step_ == Statement::Step::Error; }
    void take(int64_t jobId, std::vector<FailureReason>* reasons);

private:
    void step() { step_ = query_.step(); }
    Statement& query_;
    Statement::Step step_ = Statement::Step::Done;
};

// The jobs a query over kJobColumns answers (in ascending id order), with
// the reasons that a query over job_reasons answers for them.
bool readJobs(Statement& query, Statement& reasonQuery, std::vector<JobRecord>* jobs);

// kCode<"NoSuchJob"> when no job has the id.
YSDKResult readJob(Store& store, int64_t id, JobRecord* job);

}  // namespace ysdk::jobs
