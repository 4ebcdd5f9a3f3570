// yoperation jobcontrol: kills, suspends, resumes or re-prioritises a job, or
// sets its progress counters, through one request to the job controller. The
// target is one job (checked first against its current state), the jobs of a
// client or of a media agent, or all jobs. Nothing is printed on success but
// a warning for each job of the target that the user may not steer.

#include <strings.h>

#include <string>

#include "commands/jobs/JobLookup.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Lookups.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

struct JobControlOptions {
    GivenText jobId, operation, client, mediaAgent, agent, instance, backupSet, subclient;
    bool allJobs = false;
    int priority = 0;
    std::string totalFiles, filesTransferred, filesSinceLastUpdate, totalBytes;
    int autoResumeInterval = 0;

    static const RecordFields<JobControlOptions>& fields();
};

using Args = JobControlOptions;

const RecordFields<Args>& JobControlOptions::fields() {
    static const RecordFields<Args> fields{{
        {.option = "c", .label = "\nClient Name:[", .field = &Args::client, .help = Optional(kClientHelp),
         .ending = "]"},
        {.option = "m", .label = "\nMedia Agent[", .field = &Args::mediaAgent,
         .help = Optional({"mediaagent", "Media agent name"}), .ending = "]"},
        {.option = "a", .label = "\nDatapod:[", .field = &Args::agent, .help = Optional(kAgentTypeHelp), .ending = "]"},
        {.option = "i", .label = "\nInstance Name:[", .field = &Args::instance, .help = Optional(kInstanceHelp),
         .ending = "]"},
        {.option = "b", .label = "\nBackupSet Name:[", .field = &Args::backupSet,
         .help = Optional({"backupset", "Backup set name"}), .ending = "]"},
        {.option = "s", .label = "\nSubClient Name:[", .field = &Args::subclient, .help = Optional(kSubclientHelp),
         .ending = "]"},
        {.option = "p", .label = "\nPriority[", .field = &Args::priority, .kind = FieldKind::StoredNumber,
         .what = "Job priority", .valueNeeded = true, .help = Optional({"priority", "Job priority"}), .ending = "]"},
        {.option = "o", .field = &Args::operation,
         .help = {"kill|suspend|resume|changepriority|setpercentcomplete", "Operation to be performed on the job"}},
        {.option = "autoResumeInt", .field = &Args::autoResumeInterval, .kind = FieldKind::StoredNumber,
         .what = "Auto resume interval",
         .help = Optional({"autoResumeInt", "Auto resume interval for suspend operation"})},
        {.option = "all", .field = &Args::allJobs, .help = Optional({nullptr, "Resume or Suspend all jobs"})},
        {.option = "j", .field = &Args::jobId, .help = Optional({"jobid", "Job Id"})},
        {.option = "tfx", .field = &Args::totalFiles,
         .help = Optional({"total files to transfer", "Total Files to Transfer"})},
        {.option = "fx", .field = &Args::filesTransferred, .help = Optional({"files transferd", "Files Transferd"})},
        {.option = "ifx", .field = &Args::filesSinceLastUpdate,
         .help = Optional({"files transferd since last update", "Files Transferd Since Last Update"})},
        {.option = "tbx", .field = &Args::totalBytes,
         .help = Optional({"total bytes to transfer", "Total Bytes to Transfer"})},
    }};
    return fields;
}

// The request's names as typed; a name that does not fit is refused.
bool CopyNames(OutputFormatter& formatter, const JobControlOptions& o, _YJobControlParameters& request) {
    return CopyField(formatter, request.clientName, o.client.value, "Client name") &&
           CopyField(formatter, request.mediaAgentName, o.mediaAgent.value, "Media agent name") &&
           CopyField(formatter, request.instanceName, o.instance.value, "Instance name") &&
           CopyField(formatter, request.backupSetName, o.backupSet.value, "Backup set name") &&
           CopyField(formatter, request.subclientName, o.subclient.value, "Subclient name");
}

// The name checks from the client down.
Stop CheckNames(OutputFormatter& formatter, const JobControlOptions& o, _YJobControlParameters& request) {
    const Stop failed = StopWith(kFailure);
    if (o.client.given && !validateClientName(o.client.value, request.clientId, formatter)) return failed;
    int mediaAgentId = 0;
    if (o.mediaAgent.given && !validateMediaAgentName(o.mediaAgent.value, mediaAgentId, formatter)) return failed;
    const bool belowAgent = o.instance.given || o.backupSet.given || o.subclient.given;
    if (!o.agent.given) {
        if (!belowAgent) return kGoOn;
        (void)NotSpecified(formatter, "Datapod");
        return failed;
    }
    int appType = 0;
    if (!KnownAgentType(formatter, o.agent.value, appType)) return failed;
    if (!validateClientAppType(request.clientId, o.client.value, appType, formatter)) return failed;
    request.appType = appType;
    if (!belowAgent) return kGoOn;

    // The listing requests carry the names as typed. CopyNames has checked them
    // against fields of the same size, so these copies cannot fail.
    DrillDown drill;
    drill.clientName = o.client.value;
    drill.agentTypeName = o.agent.value;
    drill.instanceName = o.instance.value;
    drill.backupSetName = o.backupSet.value;
    (void)PrepareRequests(formatter, drill);
    drill.clientId = request.clientId;
    drill.agentType = appType;

    drill.instanceRequest.clientId = drill.clientId;
    drill.instanceRequest.appType = appType;
    if (!validateInstanceName(drill.instanceRequest, o.instance.value, false, drill.instanceId, formatter))
        return failed;
    if (!o.backupSet.given && !o.subclient.given) return kGoOn;

    drill.backupSetRequest.clientId = drill.clientId;
    drill.backupSetRequest.appType = appType;
    drill.backupSetRequest.instanceId = drill.instanceId;
    if (!validateBackupSetName(drill.backupSetRequest, o.backupSet.value, false, drill.backupSetId, formatter))
        return failed;
    if (!o.subclient.given) return kGoOn;

    drill.subclientRequest.clientId = drill.clientId;
    drill.subclientRequest.appType = appType;
    drill.subclientRequest.instanceId = drill.instanceId;
    drill.subclientRequest.backupSetId = drill.backupSetId;
    int subclientId = 0;
    return validateSubclientName(drill.subclientRequest, o.subclient.value, subclientId, formatter) ? kGoOn : failed;
}

}  // namespace

int yclJobControl(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("jobcontrol", args, mode, out, argvMode, argv, argc);
    OutputFormatter& formatter = frame.out;
    JobControlOptions o;
    const CommandOptions options =
        RecordOptions(frame, o, "Performs an operation on a given job",
                      {"hs", "o", "autoResumeInt", "all", "j", "m", "c", "a", "i", "b", "s", "p", "tfx", "fx", "ifx",
                       "tbx", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, o)) return stop.code();

    int64_t jobId = 0;
    if (!ReadJobId(formatter, o.jobId, jobId, JobIdUse::Changes)) return kUsageError;
    if (!o.operation.given) return NotSpecified(formatter, frame.help, "Operation").code();
    const int operation = GetJobOperationId(o.operation.value.c_str());
    if (operation == 0) return InvalidValue(formatter, "operation", o.operation.value).code();
    // A change of priority needs one from 0 to 999.
    if (operation == kJobChangePriority) {
        if (!frame.Given("p")) return NotSpecified(formatter, "Job priority").code();
        if (o.priority < 0 || o.priority > kJobHighestPriority) {
            formatter.DisplayError(kErrInvalidArgument, "Invalid priority value (valid range 0-999)");
            return kUsageError;
        }
    }
    _YJobControlParameters request;
    if (!CopyNames(formatter, o, request)) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    if (o.jobId.given) {
        std::string status;
        switch (FindJobInCategories(formatter, jobId, status)) {
        case JobLookup::Failed: return kFailure;
        case JobLookup::NotFound:
            formatter.DisplayError(kErrInvalidArgument, "No job found with Id %lld", static_cast<long long>(jobId));
            return kFailure;
        case JobLookup::Found: break;
        }
        if (!IsValidOperation(status.c_str(), operation)) {
            formatter.DisplayError(kErrInvalidArgument, "Invalid operation, current job status is %s", status.c_str());
            return kFailure;
        }
        // The job alone is the target: nothing else is checked or sent.
        for (GivenText* name : {&o.client, &o.mediaAgent, &o.agent, &o.instance, &o.backupSet, &o.subclient})
            *name = GivenText();
        o.allJobs = false;
        request = _YJobControlParameters();
    }
    if (!o.jobId.given && !o.client.given && !o.mediaAgent.given && !o.allJobs) {
        formatter.DisplayError(kErrMissingValue,
                               "Either clientname or mediaagentname or jobid must be specified or all jobs must be "
                               "specified");
        return kUsageError;
    }
    if (Stop stop = CheckNames(formatter, o, request)) return stop.code();

    request.operation = operation;
    request.jobId = jobId;
    request.priority = o.priority;
    request.totalFilesToTransfer = o.totalFiles;
    request.filesTransferred = o.filesTransferred;
    request.filesSinceLastUpdate = o.filesSinceLastUpdate;
    request.totalBytesToTransfer = o.totalBytes;
    request.allJobs = o.allJobs;
    request.autoResumeInterval = o.autoResumeInterval;
    int code = kSuccess;
    _YJobControlInfo result;
    if (YSDKResult answer = YSDKJobControl(&request, &result)) {
        ReportSdkError(formatter, answer);
        code = kFailure;
    }
    // A user without the administrator right moves only the jobs of the kinds
    // they may steer: each job the request covered and left is named, so that
    // no script takes the others for moved.
    for (const _YJobLeft& job : result.notSteerable)
        formatter.DisplayWarning("Job " + std::to_string(job.jobId) + " (" + job.operation +
                                 ") was left as it was: only an administrator can steer a job of this kind");
    return frame.FinishSession(code);
}
