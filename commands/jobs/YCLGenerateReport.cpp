// yoperation report: has the Hubserve write a job summary report (HTML or
// text) to a destination path. The report filters come from options or an
// argument file; their words become filter bits, client and client group
// names become ids, and agent type names a report mask.

#include <strings.h>

#include <cstdint>
#include <initializer_list>
#include <list>
#include <string>

#include "commands/jobs/JobSummaryReportArgs.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// One word of a report filter and the bits it adds.
struct FilterWord {
    const char* word;
    uint64_t bits;
};

// Report job types: the word, the report job type code and the filter bits.
struct ReportJobType {
    const char* word;
    uint64_t code;
    uint64_t bits;
};
constexpr ReportJobType kJobTypes[] = {{"backup", kReportBackup, 0x22},
                                       {"restore", kReportRestore, 0x84},
                                       {"admin", kReportAdmin, 0x1},
                                       {"all", kReportAll, 0x7}};

constexpr FilterWord kJobStatuses[] = {{"Completed", kReportCompleted}, {"Failed", kReportFailed},
                                       {"Killed", kReportKilled},       {"Partsuc", kReportPartlySucceeded},
                                       {"Running", kReportRunning},     {"Delayed", kReportDelayed}};
// Statuses of backup reports only.
constexpr FilterWord kBackupJobStatuses[] = {{"Nobackup", 0x8000000}, {"norun", 0x2000000000000}};
constexpr FilterWord kBackupTypes[] = {
    {"Y_FULL", 0x400}, {"Y_INC", 0x800}, {"Y_DIFF", 0x1000}, {"Y_SYNTH", 0x2000}, {"Y_ASR", 0x8000}};
// A backup report without a backup type takes all five.
constexpr uint64_t kAllBackupTypes = 0xbc00;
constexpr FilterWord kDiagnosticTypes[] = {{"freason", 0x40000}, {"jobattempts", 0x4000000000}, {"assoevents", 0x4000}};
constexpr FilterWord kContentTypes[] = {
    {"scf", 0x40000000}, {"protobj", 0x1000000000}, {"failobj", 0x20000}, {"cifail", 0x80000000000}};
constexpr FilterWord kStorageTypes[] = {{"media", 0x10000}, {"drive", 0x80000000}, {"sp", 0x10}, {"ma", 0x100000000}};
constexpr FilterWord kJobInfoTypes[] = {{"jobopts", 0x100000}, {"user", 0x20000000}};

constexpr const char* kReportType = "jobsummary";

template <size_t N>
const FilterWord* FindWord(const FilterWord (&words)[N], const std::string& word) {
    for (const FilterWord& entry : words)
        if (strcasecmp(entry.word, word.c_str()) == 0) return &entry;
    return nullptr;
}

bool Is(const std::string& value, const char* word) { return strcasecmp(value.c_str(), word) == 0; }

struct ReportCall {
    _YCLJobSummaryReportArgs args;
    std::string reportType;
};

CommandOptions ReportOptionTable(CommandFrame& frame, ReportCall& call) {
    return RecordOptions(frame, call.args, "Generate Job Summary Report",
                         {"hs", "rt", "jt", "t", "c", "cg", "a", "js", "st", "et", "lh", "dpath", "opfrmt", "j", "tf",
                          "tk", "af", "h"},
                         {{"rt", call.reportType, {"reporttype", "Type of Report to be generated (jobsummary)"}}});
}

Stop Refuse(OutputFormatter& out, int code, const char* message) {
    out.DisplayError(kErrInvalidArgument, "%s", message);
    return StopWith(code);
}

// ORs the bit of every word of a list; the first unknown word is refused
// with 0x303 "<message> <word>" and 2.
template <size_t N>
Stop AddListBits(OutputFormatter& out, const std::list<std::string>& words, const FilterWord (&table)[N],
                 const char* message, uint64_t& bits) {
    for (const std::string& word : words) {
        const FilterWord* entry = FindWord(table, word);
        if (!entry) {
            out.DisplayError(kErrInvalidArgument, "%s %s", message, word.c_str());
            return StopWith(kFailure);
        }
        bits |= entry->bits;
    }
    return kGoOn;
}

// The checks made before the session opens, which fill the request.
Stop CheckOptions(CommandFrame& frame, ReportCall& call, _YJobSummaryReportParameters& request) {
    OutputFormatter& out = frame.out;
    _YCLJobSummaryReportArgs& a = call.args;
    if (call.reportType.empty()) {
        out.DisplayError(kErrInvalidArgument, "Please provide a valid report type");
        frame.Usage();
        return StopWith(kDeclined);
    }
    if (!Is(call.reportType, kReportType)) {
        out.DisplayError(kErrInvalidArgument, "Invalid report type -- %S", call.reportType.c_str());
        frame.Usage();
        return StopWith(kDeclined);
    }
    if (a.lastHours < 1) {
        out.DisplayError(kErrInvalidArgument, "Please provide a positive value for last hours option");
        frame.Usage();
        return StopWith(kUsageError);
    }
    if (a.jobType.empty()) a.jobType = "all";
    if (!a.clientGroupNames.empty() && Is(a.jobType, "all"))
        return Refuse(out, kUsageError,
                      "Client Group is supported for backup and restore job types.Please check the job type.");
    const bool backup = Is(a.jobType, "backup");
    if (!backup && Is(a.jobStatus, "Nobackup"))
        return Refuse(out, kUsageError,
                      "nobackup option is not supported for restore and admin job types.Please check the job type.");
    if (!backup && Is(a.jobStatus, "norun"))
        return Refuse(out, kUsageError, "norun option is supported only for backup job type.Please check the job type");

    const ReportJobType* jobType = nullptr;
    for (const ReportJobType& type : kJobTypes)
        if (Is(a.jobType, type.word)) jobType = &type;
    if (!jobType)
        return Refuse(out, kFailure,
                      "Invalid job type, please enter one of the following (all|backup|restore|admin)).");
    request.reportKind = jobType->code;
    request.filterBits = jobType->bits;

    if (!a.jobStatus.empty()) {
        const FilterWord* status = FindWord(kJobStatuses, a.jobStatus);
        if (!status && backup) status = FindWord(kBackupJobStatuses, a.jobStatus);
        if (!status)
            return Refuse(out, kFailure,
                          "Invalid job status, please enter one of the following "
                          "(completed|failed|killed|partsuc|delayed|running|nobackup|norun).");
        request.filterBits |= status->bits;
    }
    if (call.args.noDescription != kNoDescriptionKey) request.filterBits |= kReportDescription;

    if (!a.backupType.empty() && !backup) {
        out.DisplayError(kErrUnsupportedOption, "Backup Type needs to be provided only for backup Job Summary Report");
        return StopWith(kFailure);
    }
    if (backup) {
        if (a.backupType.empty()) {
            request.filterBits |= kAllBackupTypes;
        } else if (const FilterWord* level = FindWord(kBackupTypes, a.backupType)) {
            request.filterBits |= level->bits;
        } else {
            out.DisplayError(kErrInvalidArgument, "Invalid Backup type %S", a.backupType.c_str());
            return StopWith(kFailure);
        }
    }
    if (a.jobId >= 1 && !backup) return Refuse(out, kFailure, "Job Id option supported Only for Backup Jobs");
    request.jobId = a.jobId;

    uint64_t& bits = request.filterBits;
    if (Stop stop = AddListBits(out, a.diagnosticTypes, kDiagnosticTypes, "Invalid Diagnostic type", bits)) return stop;
    if (Stop stop = AddListBits(out, a.contentTypes, kContentTypes, "Invalid Content type", bits)) return stop;
    if (Stop stop = AddListBits(out, a.storageTypes, kStorageTypes, "Invalid Storage type", bits)) return stop;
    if (Stop stop = AddListBits(out, a.jobInfoTypes, kJobInfoTypes, "Invalid Job info", bits)) return stop;

    if (!a.outputFormat.empty()) {
        if (Is(a.outputFormat, "html")) {
            request.outputFormat = 0;
        } else if (Is(a.outputFormat, "text")) {
            request.outputFormat = 1;
        } else {
            out.DisplayError(kErrInvalidArgument, "Invalid Output Format %S", a.outputFormat.c_str());
            return StopWith(kFailure);
        }
    }
    return kGoOn;
}

// Client and client group ids in the order of the names: the first record
// of each name without regard to case; both lists are fetched in any case.
Stop ResolveNames(OutputFormatter& out, const _YCLJobSummaryReportArgs& a, _YJobSummaryReportParameters& request) {
    EntityList<Clients> clients;
    if (Stop stop = FetchEntities<Clients>(out, clients)) return stop;
    for (const std::string& name : a.clientNames) {
        int id = 0;
        if (Stop stop = FindEntityId<Clients>(out, clients, name, {.match = Match::First}, id)) return stop;
        request.clientIds.push_back(id);
    }
    EntityList<ClientGroups> groups;
    if (Stop stop = FetchEntities<ClientGroups>(out, groups)) return stop;
    for (const std::string& name : a.clientGroupNames) {
        int id = 0;
        if (Stop stop =
                FindEntityId<ClientGroups>(out, groups, name, {.match = Match::First, .word = "Client Group"}, id))
            return stop;
        request.clientGroupIds.push_back(id);
    }
    for (const std::string& name : a.appTypeNames) {
        const uint64_t mask = GetAppTypeForReport(name);
        if (mask == 0) return UnsupportedAgentType(out, name);
        request.appTypeMask |= mask;
    }
    return kGoOn;
}

}  // namespace

int yclGenerateReport(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("report", args, mode, out, argvMode, argv, argc);
    OutputFormatter& formatter = frame.out;
    ReportCall call;
    if (Stop stop = frame.ReadOptions(ReportOptionTable(frame, call))) return stop.code();
    if (Stop stop = ApplySession(frame, call.args)) return stop.code();
    _YJobSummaryReportParameters request;
    if (Stop stop = CheckOptions(frame, call, request)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = ResolveNames(formatter, call.args, request)) return stop.code();
    request.startTime.dateTime = call.args.startTime;
    request.endTime.dateTime = call.args.endTime;
    request.destinationPath = call.args.destinationPath;
    request.lastHours = call.args.lastHours;
    request.descriptionLines.assign(call.args.descriptionLines.begin(), call.args.descriptionLines.end());
    if (YSDKResult answer = YSDKGetJobSummaryReport(&request)) return SdkFailed(formatter, answer).code();
    formatter.SPrintf("Report Generated Successfully\n");
    // Where the report went: the destination path given, or the one the Hubserve chose.
    formatter.SPrintfstring("Report written to [%s].\n", &request.destinationPath);
    g_evDebug.debugLvl(1, "Report Generated Successfully");
    return frame.FinishSession(kSuccess);
}
