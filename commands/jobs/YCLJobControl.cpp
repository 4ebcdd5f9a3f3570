// yoperation jobcontrol: kills, suspends, resumes or re-prioritises a job, or
// sets its progress counters, through one request to the job controller. The
// target is one job (checked first against its current state), the jobs of a
// client or of a media agent, or all jobs. Nothing is printed on success.

#include <strings.h>

#include <string>

#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Lookups.h"
#include "services/Resolution.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

static YCMDHelp yoperationJobControlInfo = {
    .name = "jobcontrol",
    .description = "Performs an operation on a given job",
    .hasOptions = true,
    .count = 19,
    .entries = {kHubserverHelpEntry,
                {"o", "kill|suspend|resume|changepriority|setpercentcomplete", "Operation to be performed on the job",
                 true, false},
                {"autoResumeInt", "autoResumeInt", "Auto resume interval for suspend operation", true, true},
                {"all", nullptr, "Resume or Suspend all jobs", true, true},
                {"j", "jobid", "Job Id", true, true},
                {"m", "mediaagent", "Media agent name", true, true},
                Optional(kClientHelpEntry),
                Optional(kAgentTypeHelpEntry),
                Optional(kInstanceHelpEntry),
                {"b", "backupset", "Backup set name", true, true},
                Optional(kSubclientHelpEntry),
                {"p", "priority", "Job priority", true, true},
                {"tfx", "total files to transfer", "Total Files to Transfer", true, true},
                {"fx", "files transferd", "Files Transferd", true, true},
                {"ifx", "files transferd since last update", "Files Transferd Since Last Update", true, true},
                {"tbx", "total bytes to transfer", "Total Bytes to Transfer", true, true},
                kTokenFileHelpEntry,
                kTokenHelpEntry,
                kHelpHelpEntry}};

namespace {

constexpr int kChangePriority = 0x6a;
constexpr int kHighestPriority = 999;
// The job categories a job is looked for in, in this order: admin, backup, restore.
constexpr int kLookupCategories[] = {1, 2, 4};

struct JobControlOptions {
    GivenText jobId, operation, client, mediaAgent, agent, instance, backupSet, subclient;
    bool allJobs = false;
    int priority = 0;
    bool priorityGiven = false;
    std::string totalFiles, filesTransferred, filesSinceLastUpdate, totalBytes;
    int autoResumeInterval = 0;
};

OptionResult TakeJobControlOption(CommandLineW& parser, const std::string& word, JobControlOptions& o) {
    if (!strcasecmp(word.c_str(), "p")) {
        parser.getArgument(o.priority);
        o.priorityGiven = true;
        return OptionResult::Taken;
    }
    return TakeOption(parser, word,
                      {{"j", o.jobId}, {"all", o.allJobs}, {"o", o.operation}, {"c", o.client}, {"m", o.mediaAgent},
                       {"a", o.agent}, {"i", o.instance}, {"b", o.backupSet}, {"s", o.subclient}, {"tfx", o.totalFiles},
                       {"fx", o.filesTransferred}, {"ifx", o.filesSinceLastUpdate}, {"tbx", o.totalBytes},
                       {"autoResumeInt", o.autoResumeInterval}});
}

enum class Lookup { Found, NotFound, Failed };

// Looks the job up in each category in turn; the first entry of its id wins.
Lookup FindJob(OutputFormatter& formatter, int64_t jobId, std::string& status) {
    for (int category : kLookupCategories) {
        _YGetJobsParameters request;
        request.category = category;
        request.jobId = jobId;
        SdkJobs result;
        YSDKResult answer = YSDKGetJobs(&request, &result.info, nullptr);
        if (answer != 0 && answer != 12) {
            ReportSdkError(formatter, answer);
            return Lookup::Failed;
        }
        for (int i = 0; i < result.size(); ++i) {
            const _YJobInfo& job = result.info.jobs[i];
            if (job.id == jobId) {
                status = FieldText(job.status);
                return Lookup::Found;
            }
        }
    }
    return Lookup::NotFound;
}

// The request's names as typed; a name that does not fit is refused.
bool CopyNames(OutputFormatter& formatter, const JobControlOptions& o, _YJobControlParameters& request) {
    return CopyField(formatter, request.clientName, o.client.value, "Client name") &&
           CopyField(formatter, request.mediaAgentName, o.mediaAgent.value, "Media agent name") &&
           CopyField(formatter, request.instanceName, o.instance.value, "Instance name") &&
           CopyField(formatter, request.backupSetName, o.backupSet.value, "Backup set name") &&
           CopyField(formatter, request.subclientName, o.subclient.value, "Subclient name");
}

// The name checks from the client down: -1 to go on, else the code.
int CheckNames(OutputFormatter& formatter, const JobControlOptions& o, _YJobControlParameters& request) {
    if (o.client.given && !validateClientName(o.client.value, request.clientId, formatter)) return 2;
    int mediaAgentId = 0;
    if (o.mediaAgent.given && !validateMediaAgentName(o.mediaAgent.value, mediaAgentId, formatter)) return 2;
    const bool belowAgent = o.instance.given || o.backupSet.given || o.subclient.given;
    if (!o.agent.given) {
        if (!belowAgent) return -1;
        formatter.DisplayError(0x302, "Datapod not specified");
        return 2;
    }
    int appType = 0;
    if (!KnownAgentType(formatter, o.agent.value, appType)) return 2;
    if (!validateClientAppType(request.clientId, o.client.value, appType, formatter)) return 2;
    request.appType = appType;
    if (!belowAgent) return -1;

    // The listing requests carry the names as typed. CopyNames has checked them
    // against fields of the same size, so these copies cannot fail.
    _YGetInstancesParameters instances;
    instances.clientId = request.clientId;
    CopyField(formatter, instances.clientName, o.client.value, "Client name");
    instances.appType = appType;
    CopyField(formatter, instances.appName, o.agent.value, "Datapod");
    int instanceId = 0;
    if (!validateInstanceName(instances, o.instance.value, false, instanceId, formatter)) return 2;
    if (!o.backupSet.given && !o.subclient.given) return -1;

    _YGetBackupSetsParameters backupSets;
    backupSets.clientId = request.clientId;
    CopyField(formatter, backupSets.clientName, o.client.value, "Client name");
    backupSets.appType = appType;
    CopyField(formatter, backupSets.appName, o.agent.value, "Datapod");
    backupSets.instanceId = instanceId;
    CopyField(formatter, backupSets.instanceName, o.instance.value, "Instance name");
    int backupSetId = 0;
    if (!validateBackupSetName(backupSets, o.backupSet.value, false, backupSetId, formatter)) return 2;
    if (!o.subclient.given) return -1;

    _YGetSubclientsParameters subclients;
    subclients.clientId = request.clientId;
    CopyField(formatter, subclients.clientName, o.client.value, "Client name");
    subclients.appType = appType;
    CopyField(formatter, subclients.appName, o.agent.value, "Datapod");
    subclients.instanceId = instanceId;
    CopyField(formatter, subclients.instanceName, o.instance.value, "Instance name");
    subclients.backupSetId = backupSetId;
    CopyField(formatter, subclients.backupSetName, o.backupSet.value, "Backup set name");
    int subclientId = 0;
    return validateSubclientName(subclients, o.subclient.value, subclientId, formatter) ? -1 : 2;
}

}  // namespace

int yclJobControl(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    _YInitializeParameters connection;
    OutputFormatter formatter("jobcontrol", mode, out);
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);
    SessionOptions session;
    JobControlOptions o;

    int code = ReadOptions(*parser, formatter, yoperationJobControlInfo, connection, session,
                           [&](const std::string& word, int&) { return TakeJobControlOption(*parser, word, o); });
    if (code >= 0) return code;
    g_evDebug.debugLvl(10,
                       "Command Line Input:\nClient Name:[%s]\nMedia Agent[%s]\nDatapod:[%s]\nInstance Name:[%s]\n"
                       "BackupSet Name:[%s]\nSubClient Name:[%s]\nPriority[%d]",
                       o.client.value.c_str(), o.mediaAgent.value.c_str(), o.agent.value.c_str(),
                       o.instance.value.c_str(), o.backupSet.value.c_str(), o.subclient.value.c_str(), o.priority);
    if ((code = ApplySessionOptions(formatter, session, connection)) >= 0) return code;

    int64_t jobId = 0;
    if (!ReadJobId(formatter, o.jobId, jobId)) return 1;
    if (!o.operation.given) return MissingValue(formatter, "Operation not specified", yoperationJobControlInfo);
    const int operation = GetJobOperationId(o.operation.value.c_str());
    if (operation == 0) {
        formatter.DisplayError(0x303, "Invalid operation %s", o.operation.value.c_str());
        return 1;
    }
    if (operation == kChangePriority) {
        if (!o.priorityGiven) {
            formatter.DisplayError(0x302, "Job priority not specified");
            return 1;
        }
        if (o.priority < 0 || o.priority > kHighestPriority) {
            formatter.DisplayError(0x303, "Invalid priority value (valid range 0-999)");
            return 1;
        }
    }
    _YJobControlParameters request;
    if (!CopyNames(formatter, o, request)) return 1;

    SdkSession sdk(formatter);
    if (!sdk.Open(connection)) return 2;
    if (o.jobId.given) {
        std::string status;
        switch (FindJob(formatter, jobId, status)) {
        case Lookup::Failed: return 2;
        case Lookup::NotFound:
            formatter.DisplayError(0x303, "No job found with Id %lld", static_cast<long long>(jobId));
            return 2;
        case Lookup::Found: break;
        }
        if (!IsValidOperation(status.c_str(), operation)) {
            formatter.DisplayError(0x303, "Invalid operation, current job status is %s", status.c_str());
            return 2;
        }
        // The job alone is the target: nothing else is checked or sent.
        for (GivenText* name : {&o.client, &o.mediaAgent, &o.agent, &o.instance, &o.backupSet, &o.subclient})
            *name = GivenText();
        o.allJobs = false;
        request = _YJobControlParameters();
    }
    if (!o.jobId.given && !o.client.given && !o.mediaAgent.given && !o.allJobs) {
        formatter.DisplayError(0x302,
                               "Either clientname or mediaagentname or jobid must be specified or all jobs must be "
                               "specified");
        return 1;
    }
    if ((code = CheckNames(formatter, o, request)) >= 0) return code;

    request.operation = operation;
    request.jobId = jobId;
    request.priority = o.priority;
    request.totalFilesToTransfer = o.totalFiles;
    request.filesTransferred = o.filesTransferred;
    request.filesSinceLastUpdate = o.filesSinceLastUpdate;
    request.totalBytesToTransfer = o.totalBytes;
    request.allJobs = o.allJobs;
    request.autoResumeInterval = o.autoResumeInterval;
    code = 0;
    if (YSDKResult answer = YSDKJobControl(&request)) {
        ReportSdkError(formatter, answer);
        code = 2;
    }
    if (!sdk.Close()) code = 2;
    return code;
}
