// yoperation jobretention: keeps a job's data on one storage policy copy, for
// ever or until a date (pin), or releases it (unpin). The job must be among
// the admin, backup or restore jobs of the job controller, in any state.

#include <strings.h>

#include <ctime>
#include <string>

#include "commands/jobs/JobLookup.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Lookups.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "ycommand/Commands.h"

namespace {

constexpr const char* kInfinite = "infinite";

struct JobRetentionOptions {
    std::string jobId, operation, storagePolicy, copy, retainFlag, retainDate;

    static const RecordFields<JobRetentionOptions>& fields();
};

using Args = JobRetentionOptions;
const RecordFields<Args>& JobRetentionOptions::fields() {
    static const RecordFields<Args> fields{{
        {.option = "j", .label = "\nJob ID:[", .field = &Args::jobId, .help = {"jobid", "Job Id"}, .ending = "]"},
        {.option = "o", .label = "\nOperation:[", .field = &Args::operation, .ending = "]"},
        {.option = "sp", .label = "\nPolicy Name:[", .field = &Args::storagePolicy,
         .help = {"storagepolicy", "Storage policy Name"}, .ending = "]"},
        {.option = "spc", .label = "\nCopy Name:[", .field = &Args::copy, .help = {"copy", "Storage policy copy Name"},
         .ending = "]"},
        {.option = "rtn", .label = "\nRetain Flag:[", .field = &Args::retainFlag,
         .help = {"true|false", "Job to be retained(true) or not(false)"}, .ending = "]"},
        {.option = "rd", .label = "\nRetain Date:[", .field = &Args::retainDate,
         .help = Optional(
             {"infinite|mm/dd/yyyy hh:mm[:ss]|yyyy/mm/dd hh:mm[:ss]", "Date till which job is to be retained"}),
         .ending = "]"},
    }};
    return fields;
}

// The checks made before the session opens, which fill the request.
Stop CheckOptions(CommandFrame& frame, const JobRetentionOptions& o, _YJobRetentionParameters& request) {
    OutputFormatter& out = frame.out;
    if (o.jobId.empty()) return NotSpecified(out, frame.help, "Job Id");
    if (!ReadJobId(out, GivenText{o.jobId, true}, request.jobId, JobIdUse::Changes)) return StopWith(kUsageError);
    std::string word = o.operation;
    if (word.empty()) {
        if (o.retainFlag.empty()) return NotSpecified(out, frame.help, "Retain Flag or Operation");
        if (o.retainFlag == "true") {
            word = "pin";
        } else if (o.retainFlag == "false") {
            word = "unpin";
        } else {
            out.DisplayError(kErrInvalidArgument, "Invalid Retain Flag Value.");
            return StopWith(kUsageError);
        }
    }
    request.operation = GetJobOperationId(word.c_str());
    if (request.operation != kJobPin && request.operation != kJobUnpin) {
        out.DisplayError(kErrInvalidArgument, "Invalid operation.");
        return StopWith(kUsageError);
    }
    request.retainForever = request.operation == kJobPin ? kRetainForever : kRetainUntilDate;
    if (request.operation == kJobUnpin && !o.retainDate.empty()) {
        out.DisplayError(kErrInvalidArgument, "Invalid argument.Release operation does not take retain date.");
        return StopWith(kUsageError);
    }
    if (request.operation == kJobPin && !o.retainDate.empty() && o.retainDate != kInfinite) {
        int64_t until = 0;
        if (int code = VerifyTimeFormat(o.retainDate, until)) {
            ReportSdkError(out, code);
            return StopWith(kUsageError);
        }
        // A date that has passed would keep the job nowhere.
        if (until <= static_cast<int64_t>(std::time(nullptr))) {
            out.DisplayError(kErrInvalidArgument, "The retain date %S has passed: give a date to come, or infinite.",
                             o.retainDate.c_str());
            return StopWith(kUsageError);
        }
        request.retainUntil.dateTime = o.retainDate;
        request.retainForever = kRetainUntilDate;
    }
    if (o.storagePolicy.empty()) return NotSpecified(out, frame.help, "Storage Policy name");
    if (o.copy.empty()) return NotSpecified(out, frame.help, "Storage Policy copy name");
    const bool fit = CopyField(out, request.storagePolicyName, o.storagePolicy, "Storage Policy name") &&
                     CopyField(out, request.copyName, o.copy, "Storage Policy copy name");
    return fit ? kGoOn : StopWith(kUsageError);
}

}  // namespace

int yclJobRetention(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                    int argc) {
    CommandFrame frame("jobretention", args, mode, out, argvMode, argv, argc);
    OutputFormatter& formatter = frame.out;
    JobRetentionOptions o;
    const CommandOptions options = RecordOptions(frame, o, "Performs an operation on a given job",
                                                 {"hs", "j", "sp", "spc", "rtn", "rd", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, o)) return stop.code();
    _YJobRetentionParameters request;
    if (Stop stop = CheckOptions(frame, o, request)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    std::string status;
    switch (FindJobInCategories(formatter, request.jobId, status)) {
    case JobLookup::Failed: return kFailure;
    case JobLookup::NotFound:
        formatter.DisplayError(kErrInvalidArgument, "No job found with Id %lld",
                               static_cast<long long>(request.jobId));
        return kFailure;
    case JobLookup::Found: break;
    }
    int code = kSuccess;
    if (YSDKResult answer = YSDKJobRetention(&request)) {
        ReportSdkError(formatter, answer);
        code = kFailure;
    }
    if (code != kSuccess) return frame.FinishSession(code);
    const char* word = request.operation == kJobPin ? "Retain" : "Release";
    formatter.SPrintf("%s Operation Successful.\n", word);
    g_evDebug.debugLvl(1, "%s Operation Successful.", word);
    return frame.FinishSession(kSuccess);
}
