#pragma once
// Requests and results of the job commands: listing jobs and job counts,
// acting on jobs, retaining or releasing a job on a storage policy copy,
// job history and the job summary report; also the job list that other
// commands read to find a job.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/SessionRecords.h"

struct _YGetJobsParameters {  // YSDKGetJobs
    int category = 0;   // 0 all, 1 admin, 2 backup, 4 restore jobs
    int64_t jobId = 0;  // 0 for every job
    int xmlReply = 0;   // 1 when the caller reads the XML reply or the counters, 0 for the job array
    int appType = 0;
    char clientName[1024] = {};
    char appName[1024] = {};  // left empty by every caller
    char instanceName[1024] = {};
    char backupSetName[1024] = {};
    char subclientName[1024] = {};
    std::string xmlInput;  // -af
    bool waitForCompletion = false;
    int64_t waitTimeoutSeconds = 0;
};

struct _YJobFailureReason {
    int64_t code = 0;
    std::string text;
};

// The texts have no initializer: a job listing hands over an array of
// thousands of these, 13 KB each, in memory that is zero already, and
// zeroing each record again would write it all a second time (1.3 GB for
// 100,000 jobs). A record made elsewhere is made with {}, which zeroes them.
struct _YJobInfo {
    int64_t id = 0;
    char operation[1024];
    char status[1024];  // "Running", "Suspended", "Pending", "Waiting", "Queued" ...
    char phase[1024];
    char furtherTexts[7][1024];
    std::vector<_YJobFailureReason> reasons;  // failure and pending reasons
    char description[3072];
    int percentComplete = 0;
};
static_assert(sizeof(_YJobInfo) == 13352);

// A result code of 0xc means that no job was found.
struct _YGetJobsInfo {
    _YJobInfo* jobs = nullptr;  // made with new[]; the caller releases it with delete[]
    int count = 0;
    int running = 0;
    int pending = 0;
    int suspended = 0;
    int waiting = 0;
    int queued = 0;
    int reserved = -1;
};

// The operations of job control and of retention, by their codes.
inline constexpr int kJobKill = 0x20;
inline constexpr int kJobSuspend = 0x21;
inline constexpr int kJobResume = 0x22;
inline constexpr int kJobPin = 0x67;  // retain (job control leaves it to retention)
inline constexpr int kJobUnpin = 0x68;  // release
inline constexpr int kJobChangePriority = 0x6a;
inline constexpr int kJobSetProgress = 0x96;
// A job's priority runs from 0 to this.
inline constexpr int kJobHighestPriority = 999;

struct _YJobControlParameters {  // YSDKJobControl
    int operation = 0;
    int64_t jobId = 0;
    int priority = 0;  // 0 to 999
    char clientName[1024] = {};
    int clientId = 0;
    int appType = 0;
    char instanceName[1024] = {};
    int instanceId = 0;
    char backupSetName[1024] = {};
    int backupSetId = 0;
    char subclientName[1024] = {};
    int subclientId = 0;
    char mediaAgentName[1024] = {};
    int mediaAgentId = 0;
    std::string totalFilesToTransfer;  // -tfx
    std::string filesTransferred;      // -fx
    std::string filesSinceLastUpdate;  // -ifx
    std::string totalBytesToTransfer;  // -tbx
    bool allJobs = false;
    int autoResumeInterval = 0;  // -autoResumeInt
};

// A job that job control left as it was: of a request for all jobs, or for a
// client's or a media agent's, a job of a kind the caller may not steer.
struct _YJobLeft {
    int64_t jobId = 0;
    std::string operation;  // the job's kind ("Aux Copy")
};

struct _YJobControlInfo {  // YSDKJobControl, on success
    std::vector<_YJobLeft> notSteerable;  // in job id order
};

struct _YJobRetentionParameters {  // YSDKJobRetention
    int operation = 0;  // retain or release
    int64_t jobId = 0;
    char storagePolicyName[1024] = {};  // -sp
    char copyName[1024] = {};           // -spc
    _YTime retainUntil;                 // -rd, or "infinite"
    int retainForever = -1;  // kRetainForever, or kRetainUntilDate (-rtn)
};
inline constexpr int kRetainForever = -1;
inline constexpr int kRetainUntilDate = 0;

// The job types of a history request, and the bits of its status mask.
inline constexpr int64_t kHistoryBackupJobs = 1;
inline constexpr int64_t kHistoryRestoreJobs = 2;
inline constexpr int64_t kHistoryAdminJobs = 3;
inline constexpr uint64_t kHistoryBackupStatus = 0x201f;  // what a backup history asks besides its states
inline constexpr uint64_t kHistoryRestoreStatus = 0x40e0;  // what a restore history asks besides its states
inline constexpr uint64_t kHistoryAnyFinished = 0x100;
inline constexpr uint64_t kHistoryCompleted = 0x200;
inline constexpr uint64_t kHistoryFailed = 0x400;
inline constexpr uint64_t kHistoryKilled = 0x800;
inline constexpr uint64_t kHistorySystemState = 0x100000;

struct _YGetJobHistoryParameters {  // YSDKGetJobHistory
    int64_t clientId = 0;  // 0: no filter on that level
    int64_t appType = 0;
    int64_t instanceId = 0;
    int64_t backupSetId = 0;
    int64_t subclientId = 0;
    uint64_t statusMask = 0;
    int64_t jobType = kHistoryBackupJobs;
    _YTime startTime;     // -st
    _YTime endTime;       // -et
};

struct _YJobHistoryInfo {  // YSDKGetJobHistory
    int64_t jobId = 0;
    char status[1024] = {};
    char appName[1024] = {};
    char backupSetName[1024] = {};
    char subclientName[1024] = {};
    char storagePolicyName[1024] = {};
    char startTimeText[1024] = {};  // year/month/day hour:minute:second
    char endTimeText[1024] = {};
    char instanceName[1024] = {};
    int64_t startTime = 0;  // seconds since the epoch
    int64_t endTime = 0;
    char clientName[1024] = {};
    char destinationClientName[1024] = {};
    char operationType[1024] = {};
};
static_assert(sizeof(_YJobHistoryInfo) == 11288);

// The kinds of a job summary report, and the bits of its filter that the
// Hubserve reads: the job states selected and the description.
inline constexpr uint64_t kReportBackup = 0x1e23;
inline constexpr uint64_t kReportRestore = 0x1e28;
inline constexpr uint64_t kReportAdmin = 0x1e68;
inline constexpr uint64_t kReportAll = 0x1e73;
inline constexpr uint64_t kReportCompleted = 0x100;
inline constexpr uint64_t kReportFailed = 0x200;
inline constexpr uint64_t kReportKilled = 0x80000;
inline constexpr uint64_t kReportPartlySucceeded = 0x1000000;
inline constexpr uint64_t kReportRunning = 0x2000000;
inline constexpr uint64_t kReportDelayed = 0x4000000;
inline constexpr uint64_t kReportDescription = 0x8000000000000;

struct _YJobSummaryReportParameters {  // YSDKGetJobSummaryReport
    uint64_t reportKind =
        0;  // kReportBackup "backup", kReportRestore "restore", kReportAdmin "admin", kReportAll "all"
    std::vector<int> clientIds;
    std::vector<int> clientGroupIds;
    uint64_t filterBits = 0;  // combined per job type, status and report word given
    _YTime startTime;
    _YTime endTime;
    std::string destinationPath;
    uint64_t appTypeMask = 0;  // or of the report masks of the agent types given
    int outputFormat = 0;      // 0 "html", 1 "text"
    int lastHours = 24;
    int64_t jobId = 0;
    std::vector<std::string> descriptionLines;
};
