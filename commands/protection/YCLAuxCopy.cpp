// yoperation auxcopy: starts an immediate auxiliary copy job of one storage
// policy, to one of its secondary copies or to all of them, and prints the
// new job's id. Everything but the policy, the copy and the session comes
// from the argument file.

#include <cstring>

#include "commands/protection/JobStarterArgs.h"
#include "kslib/YConvert.h"
#include "sdk/YSDK.h"
#include "services/ArgumentFile.h"
#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/JobOutput.h"
#include "services/Messages.h"
#include "services/OptionTables.h"
#include "services/RecordDump.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

std::string _YCLAuxcopyArgs::c_str() const {
    std::string descriptionLines;
    for (const std::string& line : jobDescription) descriptionLines += line + "\n";
    return "\n" + DumpLine("HS Name:[", hsName) + DumpLine("Storage Policy Name:[", storagePolicy) +
           DumpLine("Copy Name: [", copyName) + DumpLine("Input File: [", inputFile) +
           DumpLine("Priority: [", priority) + DumpLine("Export Location: [", exportLocation) +
           DumpLine("Trans Location: [", transitLocation) + DumpLine("VMS use: [", useVms) +
           DumpLine("Media Status: [", yConvertStr2ywstr(DumpList(mediaStatus))) +
           DumpLine("Stream Count: [", streamCount) + DumpLine("Start New Media: [", startNewMedia) +
           DumpLine("Alert name: [", alertName) + DumpLine("Alert id: [", alertId) +
           DumpLine("Start Suspended: [", startSuspended) + DumpLine("Mark Media Full: [", markMediaFull) +
           DumpLine("Retry hours: [", retryHours) + DumpLine("Retry No: [", retryNo) +
           DumpLine("Select Recent Full: [", selectRecentFull) +
           DumpLine("Options:[", yConvertStr2ywstr(DumpList(options))) +
           DumpLine("Job Description:[", descriptionLines, "]");
}

int ProcessInputFile(_YCLAuxcopyArgs& args) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) return code;
    file.GetValue("server", args.hsName);
    file.GetValue("sp", args.storagePolicy);
    file.GetValue("spcopy", args.copyName);
    file.GetValue("priority", args.priority);
    file.GetValue("exportlocation", args.exportLocation);
    file.GetValue("transitlocation", args.transitLocation);
    file.GetValue("usevms", args.useVms);
    file.GetValues("mediastatus", args.mediaStatus);
    file.GetValue("streamcount", args.streamCount);
    file.GetValue("startnewmedia", args.startNewMedia);
    file.GetValue("alert", args.alertName);
    file.GetValue("alertid", args.alertId);
    file.GetValue("startsuspended", args.startSuspended);
    file.GetValue("markmediafull", args.markMediaFull);
    file.GetValue("retryno", args.retryNo);
    file.GetValue("retrytime", args.retryHours);
    file.GetValue("selrecentfull", args.selectRecentFull);
    file.GetValues("options", args.options);
    file.GetValues("jobdescription", args.jobDescription);
    return 0;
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
    SdkArray<_YStoragePolicyInfo> policies;
    if (Stop stop = Listed(out, YSDKGetStoragePolicies(&policies.items, &policies.count), policies)) return stop;
    if (Stop stop = FindLastNamed(out, policies, record.storagePolicy, "Storage Policy", request.storagePolicyId))
        return stop;
    if (!record.copyName.empty()) {
        _YGetStoragePolicycopiesParameters copyRequest;
        copyRequest.storagePolicyId = request.storagePolicyId;
        std::memcpy(copyRequest.storagePolicyName, request.storagePolicyName, sizeof copyRequest.storagePolicyName);
        SdkArray<_YStoragePolicyCopyInfo> copies;
        if (Stop stop = Listed(out, YSDKGetStoragePolicyCopies(&copyRequest, &copies.items, &copies.count), copies))
            return stop;
        if (Stop stop = FindLastNamed(out, copies, record.copyName, "Storage Policy Copy", request.copyId))
            return stop;
    }
    if (!record.exportLocation.empty() || !record.transitLocation.empty()) {
        SdkArray<_YLocationInfo> locations;
        if (Stop stop = Listed(out, YSDKGetLocations(&locations.items, &locations.count), locations)) return stop;
        if (!record.exportLocation.empty())
            if (Stop stop = FindLastNamed(out, locations, record.exportLocation, "export location",
                                          request.exportLocationId))
                return stop;
        if (!record.transitLocation.empty())
            if (Stop stop = FindLastNamed(out, locations, record.transitLocation, "transit location",
                                          request.transitLocationId))
                return stop;
    }
    return ResolveAlert(out, record.alertId, record.alertName, request.alertId);
}

}  // namespace

int yclAuxCopy(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("auxcopy", args, mode, out, argvMode, argv, argc);
    _YCLAuxcopyArgs record;
    if (Stop stop = frame.ReadOptions(
            {"Performs an immediate auxiliary copy operation on the selected storage policy",
             {Option::Hubserver(),
              {"sp", record.storagePolicy, {"storagepolicy", "Storage policy name"}},
              {"spc", record.copyName, Optional({"copy", "Secondary copy name"})},
              ArgumentFileOption(frame, record),
              Option::TokenFile(),
              Option::Token(),
              Option::Help()}}))
        return *stop;
    record.hsName = frame.session.host;
    g_evDebug.debugLvl(10, "Command Line Input:%s", record.c_str().c_str());

    OutputFormatter& output = frame.out;
    if (record.storagePolicy.empty()) return *NotSpecified(output, frame.help, "Storage Policy name");
    if (Stop stop = frame.ApplySession()) return *stop;
    _YAuxCopyParameters request;
    const std::string unknownStatus = GetMediaStatusValues(record.mediaStatus, request.mediaStatus);
    if (!unknownStatus.empty()) return *InvalidValue(output, "Media Status", unknownStatus);
    if (record.priority < 0 || record.priority > kHighestPriority) {
        output.DisplayError(kErrInvalidArgument, "Invalid priority value (valid range 0-999)");
        return kUsageError;
    }
    if (Stop stop = SetCopyOptions(output, record.options, request.options)) return *stop;
    if (!CopyField(output, request.storagePolicyName, record.storagePolicy, "Storage Policy name") ||
        !CopyField(output, request.copyName, record.copyName, "Secondary copy name"))
        return kUsageError;

    if (Stop stop = frame.Open()) return *stop;
    if (Stop stop = ResolveNames(output, record, request)) return *stop;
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
    if (YSDKResult result = YSDKAuxCopy(&request, &jobId)) return *SdkFailed(output, result);
    if (Stop stop = frame.Close()) return *stop;
    return PrintJobId(output, jobId);
}
