// yoperation agedata: starts a data aging job and prints its id; with
// -delbyjobid prunes jobs from one storage policy copy, or with
// -delJobsOnAllCopies as well from every copy after a typed confirmation;
// with -delbystoreid prunes the jobs of deduplication stores. Pruning prints
// the Hubserve's outcome text.

#include <strings.h>

#include "commands/protection/JobStarterArgs.h"
#include "kslib/Console.h"
#include "sdk/YSDK.h"
#include "services/ArchiveConfirmation.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/JobOutput.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

// The help entry of -hs on every help page of the command.
constexpr OptionHelp kAgeHubserverHelp{"hubserver", "Hubcell alias Name", Shown::Optional};

using AgeArgs = _YAgeDataArgs;
const RecordFields<AgeArgs>& _YAgeDataArgs::fields() {
    static const RecordFields<AgeArgs> fields{{
        {.option = "hs", .key = "server", .label = "HS Name:[", .field = &AgeArgs::hsName, .kind = FieldKind::Hubserve,
         .help = kAgeHubserverHelp},
        {.key = "retrytime", .label = "Retry Hours: [", .field = &AgeArgs::retryHours},
        {.key = "retryno", .label = "Retry No: [", .field = &AgeArgs::retryNo},
        {.key = "alert", .label = "Alert Name: [ ", .field = &AgeArgs::alertName},
        {.key = "alertid", .label = "Alert Id: [ ", .field = &AgeArgs::alertId},
        {.key = "jobid", .label = "Job Id:[", .field = &AgeArgs::jobIds, .about = "job ids; the -j value follows them"},
        {.key = "storeid", .label = "Store Id:[", .field = &AgeArgs::storeIds,
         .about = "deduplication store ids; the -sid value follows them"},
        {.option = "sp", .key = "sp", .label = "Storage Policy: [", .field = &AgeArgs::storagePolicy,
         .help = {"storagepolicy", "Storage policy Name"}},
        {.option = "spc", .key = "spcopy", .label = "Storage Policy Copy: [", .field = &AgeArgs::copyName,
         .help = {"copy", "Copy Name"}},
        {.option = "ft", .key = "filetype", .label = "File Type:[", .field = &AgeArgs::fileType,
         .help = {"filetype", "Y_LOG|Y_DATA|Y_DATA_LOG"}},
        {.key = "hubcellName", .label = "Server:[", .field = &AgeArgs::hubcellName,
         .about = "the Hubcell name the pruning requests carry"},
        {.option = "af", .label = "Input File: [", .field = &AgeArgs::inputFile, .kind = FieldKind::ArgumentFile},
        {.key = "jobdescription", .label = "Job Description:[", .field = &AgeArgs::jobDescription,
         .dump = FieldDump::Lines, .ending = "]"},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<_YAgeDataArgs::fields>("yoperation agedata");

std::string _YAgeDataArgs::c_str() const { return DumpFields(*this); }

int ProcessInputFile(_YAgeDataArgs& args) {
    std::string error;
    return ReadArgumentFile(args, error);
}

namespace {

// The byte 0x96 is an en dash in Windows-1252; it is no UTF-8, and so it is
// shown escaped (\x96), as the error line shows every such byte.
constexpr const char* kBothFlags =
    "Options \x96" "delbyjobid and \x96" "delbystoreid  cannot be used together.";
constexpr const char* kConfirmationText = "Delete jobs on all copies";
// The buffer of the typed confirmation and the longest answer read into it.
constexpr int kConfirmationBuffer = 32;
constexpr int kConfirmationSize = 30;

struct FileTypeWord {
    const char* word;
    int fileType;
};
// Matched exactly, with case.
constexpr FileTypeWord kFileTypes[] = {{"Y_LOG", 4}, {"Y_DATA", 1}, {"Y_DATA_LOG", 0}};

enum class Road { Aging, ByJobId, ByJobIdOnAllCopies, ByStoreId };

// What the general help record leaves unsaid: the options each pruning road needs.
constexpr const char* kPruningNotes =
    "Pruning by job id takes -delbyjobid, -j <jobid> and -ft Y_LOG|Y_DATA|Y_DATA_LOG, and either\n"
    " -sp <storagepolicy> -spc <copy>              to prune the jobs from that copy, or\n"
    " -delJobsOnAllCopies [-sp <storagepolicy>]    to prune them from every copy (of that storage policy),\n"
    "                                              after a typed confirmation (one that is not read or does\n"
    "                                              not match prunes nothing and ends with 2).\n"
    "Pruning by store id takes -delbystoreid and -sid <storeid>.\n"
    "The argument file may give job ids under [jobid] and store ids under [storeid]; -delbyjobid -h and\n"
    "-delbystoreid -h show the usage of each road.\n";


YCMDHelp GeneralHelp() {
    return MakeHelp("agedata", {"Starts Data Aging operation or Prune Jobs by jobid/sidbstoreid.",
                                {Option::ShownOnly("delbyjobid", Optional({nullptr, "flag to delete jobs by job id."})),
                                 Option::ShownOnly("delbystoreid", Optional({nullptr, "flag to delete jobs by store id."})),
                                 Option::ShownOnly("hs", kAgeHubserverHelp), Option::ShownOnly("af", kArgumentFileHelp),
                                 Option::ShownOnly("tf", kTokenFileHelp), Option::ShownOnly("tk", kTokenHelp),
                                 Option::ShownOnly("h", kHelpHelp)}});
}

// The record of pruning by job id holds a help row that its count leaves out.
YCMDHelp ByJobIdHelp() {
    return MakeHelp("agedata", {"Starts Data Aging operation or Prune Jobs by jobid.",
                                {Option::ShownOnly("delbyjobid", {nullptr, "flag to delete jobs by job id"}),
                                 Option::ShownOnly("delJobsOnAllCopies",
                                                   Optional({nullptr, "flag to delete jobs by on all copies"})),
                                 Option::ShownOnly("j", {"jobid", "Job Id"}),
                                 Option::ShownOnly("sp", {"storagepolicy", "Storage policy Name"}),
                                 Option::ShownOnly("spc", {"copy", "Copy Name"}),
                                 Option::ShownOnly("ft", {"filetype", "Y_LOG|Y_DATA|Y_DATA_LOG"}),
                                 Option::ShownOnly("hs", kAgeHubserverHelp), Option::ShownOnly("af", kArgumentFileHelp),
                                 Option::ShownOnly("tf", kTokenFileHelp), Option::ShownOnly("tk", kTokenHelp),
                                 Option::ShownOnly("h", kHelpHelp)},
                                10});
}

YCMDHelp ByJobIdOnAllCopiesHelp() {
    return MakeHelp("agedata", {"Starts Data Aging operation or Prune Jobs by jobid.",
                                {Option::ShownOnly("delbyjobid", {nullptr, "flag to delete jobs by job id"}),
                                 Option::ShownOnly("delJobsOnAllCopies",
                                                   Optional({nullptr, "flag to delete jobs by on all copies"})),
                                 Option::ShownOnly("j", {"jobid", "Job Id"}),
                                 Option::ShownOnly("sp", Optional({"storagepolicy", "Storage policy Name"})),
                                 Option::ShownOnly("ft", {"filetype", "Y_LOG|Y_DATA|Y_DATA_LOG"}),
                                 Option::ShownOnly("hs", kAgeHubserverHelp), Option::ShownOnly("af", kArgumentFileHelp),
                                 Option::ShownOnly("tf", kTokenFileHelp), Option::ShownOnly("tk", kTokenHelp),
                                 Option::ShownOnly("h", kHelpHelp)}});
}

YCMDHelp ByStoreIdHelp() {
    return MakeHelp("agedata", {"Starts Data Aging operation, Prune Jobs by SIDB storeid.",
                                {Option::ShownOnly("delbystoreid", {nullptr, "flag to delete jobs by store id"}),
                                 Option::ShownOnly("sid", {"storeid", "SIDB Store Id"}),
                                 Option::ShownOnly("hs", kAgeHubserverHelp), Option::ShownOnly("af", kArgumentFileHelp),
                                 Option::ShownOnly("tf", kTokenFileHelp), Option::ShownOnly("tk", kTokenHelp),
                                 Option::ShownOnly("h", kHelpHelp)}});
}

// Everything one call of the command works with.
struct AgeDataCall {
    explicit AgeDataCall(CommandFrame& frame) : frame(frame), out(frame.out) {}

    CommandFrame& frame;
    OutputFormatter& out;
    _YAgeDataArgs record;
    bool byJobId = false;
    bool onAllCopies = false;
    bool byStoreId = false;
    std::string jobIdOption;    // the last -j value, appended after the loop
    std::string storeIdOption;  // the last -sid value, appended after the loop
    _YPruneDataByJobIdParameters byJobIdRequest;
    _YPruneDataBySIDBStoreIdParameters byStoreIdRequest;

    // The road the flags met so far choose; pruning by job id wins over
    // pruning by store id.
    Road road() const {
        if (byJobId) return onAllCopies ? Road::ByJobIdOnAllCopies : Road::ByJobId;
        return byStoreId ? Road::ByStoreId : Road::Aging;
    }
    YCMDHelp RoadHelp() const {
        switch (road()) {
        case Road::ByJobIdOnAllCopies: return ByJobIdOnAllCopiesHelp();
        case Road::ByJobId: return ByJobIdHelp();
        case Road::ByStoreId: return ByStoreIdHelp();
        case Road::Aging: break;
        }
        return GeneralHelp();
    }
};

// The ids decide what is pruned: each text is an id's digits alone (no list,
// no sign, nothing after them) and not 0, else it is refused, naming it, with
// 0x303 "Invalid storeId <text>" and 1.
Stop ConvertStoreIds(OutputFormatter& out, const std::list<std::string>& texts, std::vector<int64_t>& ids) {
    for (const std::string& text : texts) {
        int64_t id = 0;
        if (!ReadWholeNumber(text, id) || id == 0) return InvalidValue(out, "storeId", text);
        ids.push_back(id);
    }
    return kGoOn;
}

// As the store ids: "Invalid job Id <text>".
Stop ConvertJobIds(OutputFormatter& out, const std::list<std::string>& texts, std::vector<int64_t>& ids) {
    for (const std::string& text : texts) {
        int64_t id = 0;
        if (!ReadJobId(out, GivenText{text, true}, id, JobIdUse::Changes)) return StopWith(kUsageError);
        ids.push_back(id);
    }
    return kGoOn;
}

Stop CheckByStoreId(AgeDataCall& call) {
    _YAgeDataArgs& record = call.record;
    if (call.byJobId) {
        call.out.DisplayError(kErrInvalidArgument, "%s", kBothFlags);
        return StopWith(kFailure);
    }
    if (!call.storeIdOption.empty()) record.storeIds.push_back(call.storeIdOption);
    if (record.storeIds.empty()) return RefuseWithUsage(call.frame, kErrMissingValue, "Store ID not specified");
    if (Stop stop = ConvertStoreIds(call.out, record.storeIds, call.byStoreIdRequest.storeIds)) return stop;
    return CopyField(call.out, call.byStoreIdRequest.server, record.hubcellName, "Hubcell name")
               ? kGoOn
               : StopWith(kUsageError);
}

// The typed confirmation of pruning on all copies, asked on the console in
// every output mode. A "no" (or its default) is the operator's choice: nothing
// is pruned, and 0. A text that cannot be read, or that does not match, is no
// choice and no success either: nothing is pruned, and 2, as an answer the
// archived-data confirmation of a deletion cannot read.
Stop Confirm(AgeDataCall& call) {
    YKsConsole console(true);
    if (console.ReadYesNo("This command deletes the job on all copies, do you want to continue (y/n) ? [n]",
                          YKsConsole::kNo) == YKsConsole::kNo) {
        call.out.SPrintf("Operation aborted.\n");
        g_evDebug.debugLvl(1, "Operation aborted.");
        return StopWith(kSuccess);
    }
    char typed[kConfirmationBuffer] = {};
    const std::string prompt = std::string("To confim this action, type \"") + kConfirmationText + "\" ";
    if (!ReadTypedAnswer(call.out, console, typed, kConfirmationSize, prompt.c_str())) {
        g_evDebug.debugLvl(0, "Error: Failed to read the string\n");
        return StopWith(kFailure);
    }
    if (strcasecmp(typed, kConfirmationText) != 0) {
        call.out.SPrintf("The input string is incorrect.\n");
        g_evDebug.debugLvl(0, "Error : The input string is incorrect.");
        return StopWith(kFailure);
    }
    g_evDebug.debugLvl(10, "Operation on to delete the job on all copies confirmed.");
    return kGoOn;
}

Stop CheckByJobId(AgeDataCall& call) {
    _YAgeDataArgs& record = call.record;
    if (!call.jobIdOption.empty()) record.jobIds.push_back(call.jobIdOption);
    if (record.jobIds.empty()) return RefuseWithUsage(call.frame, kErrMissingValue, "Job ID not specified");
    if (!call.onAllCopies) {
        if (record.storagePolicy.empty())
            return RefuseWithUsage(call.frame, kErrMissingValue, "Storage Policy not specified");
        if (record.copyName.empty())
            return RefuseWithUsage(call.frame, kErrMissingValue, "Secondary Copy not specified.");
    } else {
        if (!record.copyName.empty())
            return RefuseWithUsage(call.frame, kErrInvalidArgument,
                                   "Secondary Copy should not be specified when deleting jobs on all copies.");
        if (Stop stop = Confirm(call)) return stop;
    }
    if (record.fileType.empty()) return RefuseWithUsage(call.frame, kErrMissingValue, "File Type not specified");
    if (Stop stop = ConvertJobIds(call.out, record.jobIds, call.byJobIdRequest.jobIds)) return stop;
    const FileTypeWord* type = nullptr;
    for (const FileTypeWord& known : kFileTypes)
        if (record.fileType == known.word) type = &known;
    if (!type) return InvalidValue(call.out, "file type", record.fileType);
    call.byJobIdRequest.fileType = type->fileType;
    return CopyField(call.out, call.byJobIdRequest.server, record.hubcellName, "Hubcell name") ? kGoOn
                                                                                                : StopWith(kUsageError);
}

// The policy of pruning by job id: the first of its name. On all copies an
// unnamed policy is every policy (-1), and the copy is every copy (-1).
Stop ResolvePolicyAndCopy(AgeDataCall& call) {
    const _YAgeDataArgs& record = call.record;
    _YPruneDataByJobIdParameters& request = call.byJobIdRequest;
    request.storagePolicyId = -1;
    request.copyId = -1;
    if (record.storagePolicy.empty()) return kGoOn;
    if (Stop stop =
            LookUpId<StoragePolicies>(call.out, record.storagePolicy, {.match = Match::First}, request.storagePolicyId))
        return stop;
    if (call.onAllCopies) return kGoOn;
    _YGetStoragePolicycopiesParameters copyRequest;
    copyRequest.storagePolicyId = request.storagePolicyId;
    if (!CopyField(call.out, copyRequest.storagePolicyName, record.storagePolicy, "Storage Policy name"))
        return StopWith(kUsageError);
    return LookUpId<StoragePolicyCopies>(call.out, record.copyName, {.match = Match::First, .word = "Secondary Copy"},
                                         request.copyId, copyRequest);
}

// The pruning call of the road; its outcome text is printed as data.
int Prune(AgeDataCall& call) {
    std::string outcome;
    YSDKResult result = 0;
    if (call.byStoreId) {
        result = YSDKPruneDataByStoreId(&call.byStoreIdRequest, &outcome);
    } else {
        if (Stop stop = ResolvePolicyAndCopy(call)) return stop.code();
        result = YSDKPruneDataByJobId(&call.byJobIdRequest, &outcome);
    }
    if (result != 0) return SdkFailed(call.out, result).code();
    if (outcome.empty())
        call.out.SPrintf("Pruning of jobs successful.\n");
    else
        call.out.SPrintf("%s", outcome.c_str());
    return call.frame.FinishSession(kSuccess);
}

int StartAging(AgeDataCall& call) {
    const _YAgeDataArgs& record = call.record;
    _YAgeDataParameters request;
    if (Stop stop = ResolveAlert(call.out, record.alertId, record.alertName, request.alertId)) return stop.code();
    request.retryHours = record.retryHours;
    request.retryCount = record.retryNo;
    request.jobDescription.assign(record.jobDescription.begin(), record.jobDescription.end());
    _YAgeDataInfo info;
    if (YSDKResult result = YSDKAgeData(&request, &info)) return SdkFailed(call.out, result).code();
    return call.frame.FinishSession(PrintJobId(call.out, info.jobId));
}

// The options of the command. The general help shows the first seven; the
// flags choose the help that -h and an unsupported option show.
CommandOptions AgeDataOptionTable(AgeDataCall& call) {
    CommandFrame& frame = call.frame;
    _YAgeDataArgs& record = call.record;
    const auto flag = [&call](bool& which) {
        return [&call, &which] {
            which = true;
            call.frame.help = call.RoadHelp();
            return kGoOn;
        };
    };
    const auto held = [&frame](std::string& value) {
        return [&frame, &value] {
            frame.parser->getArgument(value, false);
            return kGoOn;
        };
    };
    // Pruning by job id shows only its usage line for -h.
    const auto help = [&call] {
        YCMDHelp chosen = call.RoadHelp();
        if (call.byJobId) {
            YUsage(chosen, true, call.out.mode(), call.out.output());
        } else {
            YHelp(chosen, call.out.mode(), call.out.output());
            if (call.road() == Road::Aging) PrintHelpNotes(call.out, kPruningNotes);
        }
        return StopWith(kSuccess);
    };
    return RecordOptions(frame, record, "Starts Data Aging operation or Prune Jobs by jobid/sidbstoreid.",
                         {"delbyjobid", "delbystoreid", "hs", "af", "tf", "tk", "h"},
                         {{"delbyjobid", flag(call.byJobId), Optional({nullptr, "flag to delete jobs by job id."})},
                          {"delbystoreid", flag(call.byStoreId), Optional({nullptr, "flag to delete jobs by store id."})},
                          {"h", help, kHelpHelp},
                          {"delJobsOnAllCopies", flag(call.onAllCopies), kHidden},
                          {"j", held(call.jobIdOption), kHidden},
                          {"sid", held(call.storeIdOption), kHidden}});
}

}  // namespace

int yclAgeData(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("agedata", args, mode, out, argvMode, argv, argc);
    AgeDataCall call(frame);
    if (Stop stop = frame.ReadOptions(AgeDataOptionTable(call))) return stop.code();
    AfterOptions(frame, call.record);

    frame.help = call.RoadHelp();
    // A host that does not fit is refused before the confirmation is asked.
    if (!FitsField(call.out, sizeof frame.connection.hubserveHost, frame.session.host, "Hubserver host name"))
        return kUsageError;
    // -delbystoreid is checked first, so that it refuses -delbyjobid beside it.
    if (call.byStoreId) {
        if (Stop stop = CheckByStoreId(call)) return stop.code();
    } else if (call.byJobId) {
        if (Stop stop = CheckByJobId(call)) return stop.code();
    }
    if (Stop stop = frame.Open()) return stop.code();
    return call.byStoreId || call.byJobId ? Prune(call) : StartAging(call);
}
