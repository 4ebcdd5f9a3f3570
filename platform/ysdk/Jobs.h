#pragma once
// The stand-in Hubserve's job controller: the jobs table of a store, and the
// functions that other stand-in calls (the backup call, the admin tool, the
// tests) use to start jobs and move them on.
//
// A job has a 64-bit id (new ids always increase), a category (admin, backup
// or restore), an operation text, a state text, the entity it works on, its
// options, priority and progress, start and end times, and failure or pending
// reasons in order. States are compared without regard to case and stored as
// given. The active states are "Running", "Pending", "Waiting", "Suspended"
// and "Queued"; the finished states are "Completed", "Failed" and "Killed".
// A job never leaves a finished state. Jobs move on only when told to: by job
// control (kill, suspend, resume ...) or by setState (the admin tool, tests).
// A job that has nowhere to write its data, or whose data to read is out of
// reach (data::awaited), does not complete, and the job listings show it
// waiting, with the reason, for as long as that lasts.

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk::jobs {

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
    std::string operation = "Backup";  // e.g. "Backup", "Restore", "Data Aging", "Archive"
    std::string state = "Running";     // any known state; a finished one ends the job at once
    std::string phase;                 // e.g. "Scan"
    JobTarget target;
    std::string mediaAgentName;
    std::string storagePolicyName;
    std::string backupLevel;  // e.g. "Full", "Incremental"
    std::string options;      // the request's options as text
    int priority = 0;
    std::string description;
    std::string destinationClientName;  // the client a restore writes to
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

// The states of the job controller.
inline constexpr const char* kActiveStates[] = {"Running", "Pending", "Waiting", "Suspended", "Queued"};
inline constexpr const char* kFinishedStates[] = {"Completed", "Failed", "Killed"};

// Whether a text names a state of the job controller (any case), an active
// one, or a finished one.
bool isKnownState(const std::string& state);
bool isActiveState(const std::string& state);
bool isFinishedState(const std::string& state);
// An active job in SQL: the state column holds none of the finished states.
std::string isActiveJob(const std::string& stateColumn);
// A job in SQL whose state column holds a known state (any case).
std::string isKnownJobState(const std::string& stateColumn);

// Starts a job; hands back its id. kCode<"BadRequest"> for an unknown state or
// category, kCode<"NoSuchEntity"> for a target id the store does not hold,
// kCode<"StoreFailure"> on a store failure. Runs inside the caller's write
// transaction when one is open, else in one of its own.
YSDKResult createJob(Store& store, const NewJob& job, int64_t* id);
// The jobs reply message (XML) of the jobs a job listing selects: the job of
// an id in any state, else the active jobs; only those of a client (any case)
// when a name is given.
YSDKResult jobsReply(Store& store, int64_t jobId, const std::string& clientName, std::string* xml);
// kCode<"NoSuchJob"> when no job has the id.
YSDKResult readJob(Store& store, int64_t id, JobRecord* job);
// Moves a job to a known state (kCode<"BadRequest"> otherwise). A finished job stays
// finished (kCode<"JobStateRefused">), and a job that waits (data::awaited) is not completed
// (the code and reason the listings show). Entering a
// finished state sets the end time; "Completed" also sets the progress to 100.
YSDKResult setState(Store& store, int64_t id, const std::string& state);

}  // namespace ysdk::jobs
