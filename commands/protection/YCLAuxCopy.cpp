// yoperation auxcopy: starts an immediate auxiliary copy job of one storage
// policy, to one of its secondary copies or to all of them, and prints the
// new job's id. Everything but the policy, the copy and the session comes
// from the argument file.

#include <cstring>

#include "commands/protection/JobStarterArgs.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/JobOutput.h"
#include "services/Messages.h"
#include "services/OptionTables.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

using AuxArgs = _YCLAuxcopyArgs;
const RecordFields<AuxArgs>& _YCLAuxcopyArgs::fields() {
    static const RecordFields<AuxArgs> fields{{
        {.option = "hs", .key = "server", .label = "\nHS Name:[", .field = &AuxArgs::hsName,
         .kind = FieldKind::Hubserve},
        {.option = "sp", .key = "sp", .label = "Storage Policy Name:[", .field = &AuxArgs::storagePolicy,
         .help = {"storagepolicy", "Storage policy name"}},
        {.option = "spc", .key = "spcopy", .label = "Copy Name: [", .field = &AuxArgs::copyName,
         .help = Optional({"copy", "Secondary copy name"})},
        {.option = "af", .label = "Input File: [", .field = &AuxArgs::inputFile, .kind = FieldKind::ArgumentFile},
        {.key = "priority", .label = "Priority: [", .field = &AuxArgs::priority},
        {.key = "exportlocation", .label = "Export Location: [", .field = &AuxArgs::exportLocation},
        {.key = "transitlocation", .label = "Trans Location: [", .field = &AuxArgs::transitLocation},
        {.key = "usevms", .label = "VMS use: [", .field = &AuxArgs::useVms},
        {.key = "mediastatus", .label = "Media Status: [", .field = &AuxArgs::mediaStatus},
        {.key = "streamcount", .label = "Stream Count: [", .field = &AuxArgs::streamCount},
        {.key = "startnewmedia", .label = "Start New Media: [", .field = &AuxArgs::startNewMedia},
        {.key = "alert", .label = "Alert name: [", .field = &AuxArgs::alertName},
        {.key = "alertid", .label = "Alert id: [", .field = &AuxArgs::alertId},
        {.key = "startsuspended", .label = "Start Suspended: [", .field = &AuxArgs::startSuspended},
        {.key = "markmediafull", .label = "Mark Media Full: [", .field = &AuxArgs::markMediaFull},
        {.key = "retrytime", .label = "Retry hours: [", .field = &AuxArgs::retryHours},
        {.key = "retryno", .label = "Retry No: [", .field = &AuxArgs::retryNo},
        {.key = "selrecentfull", .label = "Select Recent Full: [", .field = &AuxArgs::selectRecentFull},
        {.key = "options", .label = "Options:[", .field = &AuxArgs::options, .about = "auxiliary copy option names"},
        {.key = "jobdescription", .label = "Job Description:[", .field = &AuxArgs::jobDescription,
         .dump = FieldDump::Lines, .ending = "]"},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<_YCLAuxcopyArgs::fields>("yoperation auxcopy");

std::string _YCLAuxcopyArgs::c_str() const { return DumpFields(*this); }

int ProcessInputFile(_YCLAuxcopyArgs& args) {
    std::string error;
    return ReadArgumentFile(args, error);
}

namespace {

constexpr int kHighestPriority = 999;

// Sets the position of each named option to '1' and ends the string right
// after the highest position set (position 0 when none is). A name the
// option table does not know is refused (0x303, 1): it has no position.
Stop SetCopyOptions(OutputFormatter& out, const std::list<std::string>& names, char (&options)[1024]) {
    int highest = 0;
    for (const std::string& name : names) {
        const int position = GetAuxCopyOption(name);
        if (position < 0 || position >= static_cast<int>(sizeof options) - 1) {
            out.DisplayError(kErrInvalidArgument, "Invalid Auxcopy option %s", name.c_str());
            return StopWith(kUsageError);
        }
        options[position] = '1';
        if (position > highest) highest = position;
    }
    options[highest + 1] = '\0';
    return kGoOn;
}

// The policy (last match), the copy when one is named (last match), the
// locations when either is named (one listing for both) and the alert.
Stop ResolveNames(OutputFormatter& out, const _YCLAuxcopyArgs& record, _YAuxCopyParameters& request) {
    if (Stop stop = LookUpId<StoragePolicies>(out, record.storagePolicy, {}, request.storagePolicyId)) return stop;
    if (!record.copyName.empty()) {
        _YGetStoragePolicycopiesParameters copyRequest;
        copyRequest.storagePolicyId = request.storagePolicyId;
        std::memcpy(copyRequest.storagePolicyName, request.storagePolicyName, sizeof copyRequest.storagePolicyName);
        if (Stop stop = LookUpId<StoragePolicyCopies>(out, record.copyName, {}, request.copyId, copyRequest))
            return stop;
    }
    if (Stop stop = ResolveJobLocations(out, record.exportLocation, record.transitLocation, request.exportLocationId,
                                        request.transitLocationId))
        return stop;
    return ResolveAlert(out, record.alertId, record.alertName, request.alertId);
}

}  // namespace

int yclAuxCopy(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("auxcopy", args, mode, out, argvMode, argv, argc);
    _YCLAuxcopyArgs record;
    const CommandOptions options =
        RecordOptions(frame, record, "Performs an immediate auxiliary copy operation on the selected storage policy",
                      {"hs", "sp", "spc", "af", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    AfterOptions(frame, record);

    OutputFormatter& output = frame.out;
    if (record.storagePolicy.empty()) return NotSpecified(output, frame.help, "Storage Policy name").code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    _YAuxCopyParameters request;
    const std::string unknownStatus = GetMediaStatusValues(record.mediaStatus, request.mediaStatus);
    if (!unknownStatus.empty()) return InvalidValue(output, "Media Status", unknownStatus).code();
    if (record.priority < 0 || record.priority > kHighestPriority) {
        output.DisplayError(kErrInvalidArgument, "Invalid priority value (valid range 0-999)");
        return kUsageError;
    }
    if (Stop stop = SetCopyOptions(output, record.options, request.options)) return stop.code();
    if (!CopyField(output, request.storagePolicyName, record.storagePolicy, "Storage Policy name") ||
        !CopyField(output, request.copyName, record.copyName, "Secondary copy name"))
        return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = ResolveNames(output, record, request)) return stop.code();
    request.priority = record.priority;
    request.useVms = record.useVms;
    request.streams = record.streamCount;
    request.startNewMedia = record.startNewMedia;
    request.markMediaFull = record.markMediaFull;
    request.startSuspended = record.startSuspended;
    request.retryHours = record.retryHours;
    request.retryCount = record.retryNo;
    request.selectMostRecentFull = record.selectRecentFull;
    request.jobDescription.assign(record.jobDescription.begin(), record.jobDescription.end());
    int64_t jobId = 0;
    if (YSDKResult result = YSDKAuxCopy(&request, &jobId)) return SdkFailed(output, result).code();
    return frame.FinishSession(PrintJobId(output, jobId));
}
