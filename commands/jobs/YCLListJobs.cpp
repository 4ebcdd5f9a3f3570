// ylist job: the jobs the Hubserve's job controller holds, as a table of the
// chosen columns followed by their failure and pending reasons, or as the
// Hubserve's XML reply; on the console or in a file. With -waitForJobComplete
// the Hubserve answers once the one job named with -j has finished.

#include <strings.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "kslib/Files.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "services/ValidateParams.h"
#include "xmlmsg/JobMessages.h"
#include "ycommand/Commands.h"

namespace {

constexpr const char* kColumnLetters = "iosprdc";
constexpr const char* kDefaultColumns = "iospdc";
constexpr size_t kDescriptionCell = 34;  // characters of the description the table shows
// What the help record leaves unsaid: what each letter of -co shows.
constexpr const char* kColumnNotes =
    "The letters of -co choose the columns, shown in this order whatever the order of the letters:\n"
    " i  JOBID\n"
    " o  OPERATION\n"
    " s  STATUS\n"
    " p  PHASE\n"
    " r  FAILURE REASON (the reasons' codes; their texts follow the table)\n"
    " d  JOB DESCRIPTION (its first 34 characters; -co d alone prints the whole description of the first job)\n"
    " c  COMPLETE PERCENTAGE\n"
    "Without -co the columns are iospdc.\n";

struct JobListOptions {
    std::string columns;
    GivenText jobId, jobType, jobStatus, client, agent, instance, backupSet, subclient, format, file;
    bool wait = false;
    int waitTimeout = 0;
    std::string argumentFile;  // the content of the -af file
};

// A failure while waiting for the job: the SDK's text under the wait code,
// which is also the command's code.
int WaitFailed(OutputFormatter& formatter, YSDKResult code) {
    const char* text = YSDKGetErrorString(&code);
    formatter.DisplayError(kWaitFailed, "%s", text ? text : "");
    return kWaitFailed;
}

// Prints outside text as data, whatever its length.
void PrintText(OutputFormatter& formatter, const std::string& text) {
    if (!text.empty()) formatter.SPrintfstring("%s", &text);
}

bool EqualsAny(const std::string& value, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (strcasecmp(value.c_str(), word) == 0) return true;
    return false;
}

// The options of the listing, in the order its help shows them. The -af
// file's content goes to the Hubserve as the XML input of the request.
CommandOptions JobListOptionTable(CommandFrame& frame, JobListOptions& o) {
    const auto readArgumentFile = [&frame, &o] {
        std::string path;
        frame.parser->getArgument(path, false);
        if (getData(path, o.argumentFile) == 0) return kGoOn;
        ReportArgumentFileError(frame.out, kErrArgumentFile, path);
        return StopWith(kUsageError);
    };
    CommandOptions table{"Lists down all jobs, with any status, in the hubcell",
            {Option::Hubserver(),
             {"co", o.columns, Optional({"i|o|s|p|r|d|c", "Columns to display (i|o|s|p|r|d|c)"})},
             {"j", o.jobId, Optional({"jobid", "Job Id"})},
             {"jt", o.jobType, Optional({"jobtype", "Filter by job type (BACKUP|RESTORE|ADMIN)"})},
             {"js", o.jobStatus,
              Optional({"Running|Suspended|Waiting|Pending",
                        "Filter by job status (Running|Suspended|Waiting|Pending)"})},
             {"c", o.client, Optional(kClientHelp)},
             {"a", o.agent, Optional(kAgentTypeHelp)},
             {"i", o.instance, Optional(kInstanceHelp)},
             {"b", o.backupSet, Optional(kBackupSetHelp)},
             {"s", o.subclient, Optional(kSubclientHelp)},
             {"waitForJobComplete", o.wait, Optional({nullptr, "Wait for Job Completion"})},
             {"waitTimeoutSecs", o.waitTimeout, Optional({"waitTimeoutSecs", "Wait time out"})},
             Option::TokenFile(),
             Option::Token(),
             Option::Help(),
             {"af", readArgumentFile, Optional({"argsfile", "Reads xml input for job ids from a file"})},
             {"format", o.format, Optional({"outputFormat", "xml|xls(where xls:tab)"})},
             {"file", o.file, Optional({"outFile", "File Name where output is to be written"})}}};
    table.notes = kColumnNotes;
    return table;
}

// The checks made before the session opens.
Stop CheckOptions(CommandFrame& frame, JobListOptions& o, int64_t& jobId, int& appType) {
    OutputFormatter& formatter = frame.out;
    if (Stop stop = CheckColumnCodes(frame, o.columns, kColumnLetters, kDefaultColumns)) return stop;
    if (o.jobStatus.given && !EqualsAny(o.jobStatus.value, {"Running", "Suspended", "Pending", "Waiting"})) {
        formatter.DisplayError(kErrInvalidArgument, "Invalid job status %s", o.jobStatus.value.c_str());
        return StopWith(kUsageError);
    }
    if (!o.agent.given && (o.instance.given || o.backupSet.given || o.subclient.given)) {
        formatter.DisplayError(kErrMissingValue, "Datapod not specified");
        return StopWith(kUsageError);
    }
    if (o.agent.given && !KnownAgentType(formatter, o.agent.value, appType)) return StopWith(kUsageError);
    if (!ReadJobId(formatter, o.jobId, jobId, JobIdUse::Reads)) return StopWith(kUsageError);
    if (o.wait) {
        if (jobId == 0) {
            formatter.DisplayError(kErrInvalidArgument, "Invalid job Id %S", o.jobId.value.c_str());
            return StopWith(kUsageError);
        }
        if (o.client.given || o.instance.given || o.backupSet.given || o.subclient.given || o.jobStatus.given ||
            o.jobType.given) {
            formatter.DisplayError(kErrInvalidArgument, "waitForJobComplete is applicable only for jobid");
            return StopWith(kUsageError);
        }
    }
    if (o.waitTimeout != 0 && !o.wait) {
        formatter.DisplayError(kErrInvalidArgument,
                               "Incorrect usage. ylist job -j jobid -waitForJobComplete -waitTimeoutSecs "
                               "timeout(inseconds) is applicable only for jobid");
        return StopWith(kUsageError);
    }
    if (o.waitTimeout < 0) {
        formatter.DisplayError(kErrInvalidArgument, "Invalid argument.Wait time out cannot be negative");
        return StopWith(kUsageError);
    }
    if (o.format.given && o.format.value != "xml" && o.format.value != "xls") {
        formatter.DisplayError(kErrInvalidArgument, "Incorrect output format specified.");
        return StopWith(kUsageError);
    }
    return kGoOn;
}

// The request's names as typed; a name that does not fit is refused.
bool CopyNames(OutputFormatter& formatter, const JobListOptions& o, _YGetJobsParameters& request) {
    return CopyField(formatter, request.clientName, o.client.value, "Client name") &&
           CopyField(formatter, request.instanceName, o.instance.value, "Instance name") &&
           CopyField(formatter, request.backupSetName, o.backupSet.value, "Backupset name") &&
           CopyField(formatter, request.subclientName, o.subclient.value, "Subclient name");
}

// Keeps the jobs of the reply whose status is the -js value (any case).
bool FilterReply(std::string& reply, const std::string& status) {
    using namespace xmlmsg::jobs;
    OrvantaUtilities::YGetJobsRespMsg message;
    XMLDecoder decoder;
    if (decoder.unSerialize(message, reply, nullptr) != 0) return false;
    std::vector<OrvantaUtilities::YJob>* jobs =
        message.getlistobject<OrvantaUtilities::YJob>(kJobList.index, kJobList.field, kReplyClass, kJobList.id, true);
    if (!jobs) return false;
    for (auto job = jobs->begin(); job != jobs->end();) {
        const std::string& jobStatus = job->getstringByRef(kStatus.index, kStatus.field, kJobClass, kStatus.id);
        if (strcasecmp(jobStatus.c_str(), status.c_str()) == 0)
            ++job;
        else
            job = jobs->erase(job);
    }
    message.serialize(reply, false);
    return true;
}

std::string ReasonCell(const _YJobInfo& job) {
    std::string cell;
    for (const _YJobFailureReason& reason : job.reasons) {
        if (!cell.empty()) cell += ", ";
        cell += std::to_string(reason.code);
    }
    return cell;
}

void PrintReasons(OutputFormatter& formatter, const std::vector<const _YJobInfo*>& kept) {
    formatter.SPrintf("\nMessages for Job failure/pending reasons:\n");
    for (const _YJobInfo* job : kept) {
        // A job without reasons has nothing to show here.
        if (job->reasons.empty()) continue;
        formatter.SPrintf("%lld", static_cast<long long>(job->id));
        for (const _YJobFailureReason& reason : job->reasons) {
            formatter.SPrintf("\t%lld -> ", static_cast<long long>(reason.code));
            PrintText(formatter, reason.text);
            formatter.SPrintf("\n");
        }
    }
}

}  // namespace

int yclListJobs(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("job", args, mode, out, argvMode, argv, argc);
    OutputFormatter& formatter = frame.out;
    JobListOptions o;
    if (Stop stop = frame.ReadOptions(JobListOptionTable(frame, o))) return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    int64_t jobId = 0;
    int appType = 0;
    if (Stop stop = CheckOptions(frame, o, jobId, appType)) return stop.code();
    const bool descriptionOnly = o.columns == "d";
    const bool xmlOutput = o.format.value == "xml";
    _YGetJobsParameters request;
    if (!CopyNames(formatter, o, request)) return kUsageError;

    SdkSession& sdk = frame.sdk;
    if (!sdk.OpenUnreported(frame.connection)) {
        const YSDKResult failure = sdk.result();
        return (o.wait && failure == kSdkHubserveUnreachable) ? WaitFailed(formatter, failure) : SdkFailed(formatter, failure).code();
    }
    int clientId = 0;
    if (o.client.given && !validateClientName(o.client.value, clientId, formatter)) return kFailure;
    if (o.agent.given) {
        if (clientId == 0) {
            formatter.DisplayError(kErrInvalidArgument, "Please Provide client Name");
            return kFailure;
        }
        if (!validateClientAppType(clientId, o.client.value, appType, formatter)) return kFailure;
    }
    if (o.jobType.given && !EqualsAny(o.jobType.value, {"BACKUP", "RESTORE", "ADMIN"}))
        return InvalidValue(formatter, "job type", o.jobType.value, kFailure).code();

    request.jobId = jobId;
    request.xmlReply = xmlOutput ? 1 : 0;
    request.appType = appType;
    request.xmlInput = o.argumentFile;
    request.waitForCompletion = o.wait;
    request.waitTimeoutSeconds = o.waitTimeout;
    const auto shown = [&o](char letter) { return o.columns.find(letter) != std::string::npos; };
    if (!xmlOutput) {
        formatter.SetColumn(0, "JOBID", COL_INT64, 10, shown('i'));
        formatter.SetColumn(1, "OPERATION", COL_TEXT, 25, shown('o'));
        formatter.SetColumn(2, "STATUS", COL_TEXT, 20, shown('s'));
        formatter.SetColumn(3, "PHASE", COL_TEXT, 20, shown('p'));
        formatter.SetColumn(4, "FAILURE REASON", COL_TEXT, 20, shown('r'));
        formatter.SetColumn(5, "JOB DESCRIPTION", COL_TEXT4, 20, shown('d'));
        formatter.SetColumn(6, "COMPLETE PERCENTAGE", COL_INT, 10, shown('c'));
    }
    if (o.jobType.given) {
        request.category = !strcasecmp(o.jobType.value.c_str(), "ADMIN")    ? 1
                           : !strcasecmp(o.jobType.value.c_str(), "BACKUP") ? 2
                                                                              : 4;
    } else if (jobId < 0) {
        formatter.DisplayError(kErrInvalidArgument, "Invalid Filters");
        return kFailure;
    }

    SdkJobs result;
    std::string reply;
    YSDKResult answer = YSDKGetJobs(&request, &result.info, xmlOutput ? &reply : nullptr);
    if (answer != 0 && answer != kNoMatch) {
        const bool waitFailed = o.wait && answer >= kSdkWaitTimedOut && answer <= kSdkWaitSessionEnded;
        return waitFailed ? WaitFailed(formatter, answer) : SdkFailed(formatter, answer).code();
    }

    std::vector<const _YJobInfo*> kept;
    bool reasonsSeen = false;
    if (!xmlOutput && !descriptionOnly) {
        for (int i = 0; i < result.size(); ++i) {
            const _YJobInfo& job = result.info.jobs[i];
            const std::string status = FieldText(job.status);
            if (o.jobStatus.given && strcasecmp(status.c_str(), o.jobStatus.value.c_str()) != 0) continue;
            if (!job.reasons.empty()) reasonsSeen = true;
            char description[kDescriptionCell + 1];
            const size_t shownLength = strnlen(job.description, kDescriptionCell);
            std::memcpy(description, job.description, shownLength);
            description[shownLength] = '\0';
            formatter.InsertRow(static_cast<int>(kept.size()), static_cast<int64_t>(job.id),
                                FieldText(job.operation).c_str(), status.c_str(), FieldText(job.phase).c_str(),
                                ReasonCell(job).c_str(), description, job.percentComplete);
            kept.push_back(&job);
        }
    }

    int code = kSuccess;
    if (xmlOutput) {
        if (o.jobStatus.given && !reply.empty() && !FilterReply(reply, o.jobStatus.value)) {
            formatter.DisplayError(kErrRefused, "The job list of the Hubserve cannot be read");
            return kFailure;
        }
        if (!o.file.given) {
            PrintText(formatter, reply);
        } else if (int failed = setData(o.file.value, reply, 0666)) {
            OutputFileNotWritten(formatter, o.file.value, failed);
            formatter.SPrintf(".\nOutput: ");
            PrintText(formatter, reply);
            code = kFailure;
        }
    }
    if (Stop stop = frame.Close()) return stop.code();
    if (xmlOutput) return code;

    // With -file the table goes to the output string (or, when the caller
    // passed none, to a text of our own) and from there to the file.
    std::string collected;
    std::string* sink = out ? out : &collected;
    const size_t start = sink->size();
    if (o.file.given) formatter = OutputFormatter("job", YAPI_API, sink);
    if (descriptionOnly) {
        if (result.size() == 0) {
            formatter.SPrintf("No jobs to display.\n");
        } else {
            formatter.SPrintf("\nJOB DESCRIPTION:\n\n");
            PrintText(formatter, FieldText(result.info.jobs[0].description));
            formatter.SPrintf("\n");
        }
    } else if (kept.empty()) {
        formatter.SPrintf("No jobs to display.\n");
    } else {
        formatter.Print();
        if (reasonsSeen && shown('r')) PrintReasons(formatter, kept);
    }
    if (o.file.given)
        if (int failed = setData(o.file.value, sink->substr(start), 0666)) {
            formatter = OutputFormatter("job", mode, out);
            OutputFileNotWritten(formatter, o.file.value, failed);
            return kFailure;
        }
    return kSuccess;
}
