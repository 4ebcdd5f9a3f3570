// yoperation snap: mounts snapshot volumes on a destination client, or
// unmounts them. The volumes are named by their ids, or found through the job
// that made the snapshots; the whole request goes to the Hubserve at once.
//
// Unlike most commands, several option words are matched with regard to
// case, and the usage line after the checks that follow the option loop goes
// to the console whatever the output mode.

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "commands/protection/JobStarterArgs.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "ycommand/Commands.h"

namespace {

// The reader's code for a volume id of 0 or an empty mount path in the file.
constexpr int kErrBadVolumeEntry = 0x401;

}  // namespace

namespace {

// The file's volume ids and mount paths are appended to those of the options;
// a volume id that reads as 0 or an empty mount path stops the reading.
int AppendVolumeIds(InputFileParser& file, const char* key, _YCLSnapParams& params, std::string&) {
    std::list<std::string> values;
    file.GetValues(key, values);
    for (const std::string& value : values) {
        const int volumeId = std::atoi(value.c_str());
        if (volumeId == 0) return kErrBadVolumeEntry;
        params.volumeIds.push_back(volumeId);
    }
    return 0;
}
int AppendMountPaths(InputFileParser& file, const char* key, _YCLSnapParams& params, std::string&) {
    std::list<std::string> values;
    file.GetValues(key, values);
    for (const std::string& value : values) {
        if (value.empty()) return kErrBadVolumeEntry;
        params.mountPaths.push_back(value);
    }
    return 0;
}

// The request's keys; its options are matched by the command's own loop.
using Params = _YCLSnapParams;
const RecordFields<Params>& SnapFields() {
    static const RecordFields<Params> fields{{
        {.key = "server", .field = &Params::serverHost, .kind = FieldKind::Hubserve},
        {.key = "operation", .field = &Params::operation, .about = "mount or unmount"},
        {.key = "HubcellId", .field = &Params::hubcellId, .about = "the Hubcell id"},
        {.key = "volumeid", .field = {}, .read = AppendVolumeIds,
         .about = "volume ids, after those of -v (one a line)"},
        {.key = "destinationclient", .field = &Params::destinationClient, .about = "the destination client's name"},
        {.key = "destinationmountpath", .field = {}, .read = AppendMountPaths,
         .about = "mount paths, one per volume, after those of -dpath (one a line)"},
        {.key = "jobid", .field = &Params::jobId, .about = "the job that made the snapshots"},
        {.field = &Params::argumentFile, .kind = FieldKind::ArgumentFile},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<SnapFields>("yoperation snap");

}  // namespace

int ProcessInputFile(_YCLSnapParams& params) {
    std::string error;
    return ReadArgumentFile(params, error, SnapFields());
}

namespace {

// One option word: whether it is matched with case, and what it does.
struct SnapOption {
    const char* word;
    bool exact;
    std::function<Stop()> take;
};

const char* const kArgsFileDescription =
    "Reads arguments from a file. (Can be used for mounting or unmounting multiple volumes. Volume Ids can be "
    "specified under [volumeid] and destination paths can be specified under [destinationmountpath])";

// The help page; -cid is shown although the command does not take it.
YCMDHelp SnapHelp() {
    return MakeHelp("snap", {"Mount/Unmount Snapshots.",
                             {Option::Hubserver(),
                              Option::ShownOnly("o", {"mount|unmount", "Operation to be performed on the snapshot"}),
                              Option::ShownOnly("cid", Optional({"Hubcell Id", "hubCell Id"})),
                              Option::ShownOnly("v", {"Volume Id", "Volume Id (should not be specified if job id is mentioned)"}),
                              Option::ShownOnly("j", {"Job Id", "Job Id (should not be specified if volume id is mentioned)"}),
                              Option::ShownOnly("dc", Optional({"Destination Client Name", "Destination client name"})),
                              Option::ShownOnly("dpath", Optional({"Destination Path", "Destination path"})),
                              Option::TokenFile(), Option::Token(),
                              Option::ShownOnly("af", Optional({"argsfile", kArgsFileDescription})),
                              Option::Help()}});
}

// 0x302 or 0x303 with the message, then the usage line on the console in
// every mode; stops with 1.
Stop RefuseWithConsoleUsage(CommandFrame& frame, int code, const std::string& message) {
    frame.out.DisplayError(code, "%s", message.c_str());
    YUsage(frame.help, true, YAPI_CONSOLE, nullptr);
    return StopWith(kUsageError);
}

Stop ReadSnapOptions(CommandFrame& frame, _YCLSnapParams& params) {
    CommandLineW& parser = *frame.parser;
    const auto text = [&parser](std::string& value) {
        return [&parser, &value] {
            parser.getArgument(value, false);
            return kGoOn;
        };
    };
    const SnapOption options[] = {
        {"hs", false, text(params.serverHost)},
        {"o", true, text(params.operation)},
        {"v", true,
         [&] {
             int volumeId = 0;
             parser.getArgument(volumeId);
             params.volumeIds.push_back(volumeId);
             return kGoOn;
         }},
        {"dc", true, text(params.destinationClient)},
        {"dpath", true,
         [&] {
             std::string path;
             parser.getArgument(path, false);
             params.mountPaths.push_back(path);
             return kGoOn;
         }},
        {"j", false, text(params.jobId)},
        {"tf", false,
         [&] {
             parser.getArgument(frame.connection.tokenFile, false);
             frame.session.tokenFileGiven = true;
             return kGoOn;
         }},
        {"tk", false,
         [&] {
             parser.getArgument(frame.connection.token, false);
             frame.session.tokenGiven = true;
             return kGoOn;
         }},
        {"af", true,
         [&] {
             parser.getArgument(params.argumentFile, false);
             std::string error;
             if (int code = ReadArgumentFile(frame.out, params, error, SnapFields())) {
                 ReportArgumentFileError(frame.out, code, params.argumentFile);
                 return StopWith(kUsageError);
             }
             return kGoOn;
         }},
        {"h", true,
         [&] {
             YHelp(frame.help, frame.out.mode(), frame.out.output());
             return StopWith(kSuccess);
         }},
    };
    for (;;) {
        const std::string word = NextOption(parser);
        if (word.empty()) return kGoOn;
        const SnapOption* found = nullptr;
        for (const SnapOption& option : options) {
            if ((option.exact ? std::strcmp(word.c_str(), option.word) : strcasecmp(word.c_str(), option.word)) == 0) {
                found = &option;
                break;
            }
        }
        if (!found) return RejectOption(frame, word);
        if (Stop stop = found->take()) return stop;
    }
}

// The checks before the session opens, in order.
Stop CheckRequest(CommandFrame& frame, _YCLSnapParams& params) {
    if (params.operation.empty())
        return RefuseWithConsoleUsage(frame, kErrMissingValue, "Operation should be specified as mount or unmount");
    if (strcasecmp(params.operation.c_str(), "mount") != 0 && strcasecmp(params.operation.c_str(), "unmount") != 0)
        return RefuseWithConsoleUsage(frame, kErrInvalidArgument, "Invalid operation - " + params.operation);
    frame.session.host = params.serverHost;
    if (Stop stop = frame.ApplySession()) return stop;
    if (params.volumeIds.empty() && params.jobId.empty())
        return RefuseWithConsoleUsage(frame, kErrMissingValue, "Error. Either volumeId or jobId must be specified");
    if (!params.volumeIds.empty() && !params.jobId.empty())
        return RefuseWithConsoleUsage(frame, kErrMissingValue, "Only one of volumeId and jobId must be specified");
    // The job's snapshots are the volumes mounted or unmounted: its id alone names it.
    if (params.jobId.empty()) return kGoOn;
    int64_t jobId = 0;
    if (!ReadJobId(frame.out, GivenText{params.jobId, true}, jobId, JobIdUse::Changes)) return StopWith(kUsageError);
    params.jobId = std::to_string(jobId);
    return kGoOn;
}

// The volumes of the job's snapshots, in the Hubserve's order.
Stop AddJobVolumes(CommandFrame& frame, _YCLSnapParams& params) {
    _YGetSnapsParameters request;
    request.jobId = params.jobId;
    SdkArray<_YSnapInfo> snaps;
    if (Stop stop = Listed(frame.out, YSDKGetSnaps(&request, &snaps.items, &snaps.count), snaps)) return stop;
    if (snaps.size() == 0) {
        frame.out.DisplayError(kErrInvalidArgument, "Job Id specified does not have any volume IDs associated to it");
        return StopWith(kUsageError);
    }
    for (const _YSnapInfo& snap : snaps) params.volumeIds.push_back(snap.volumeId);
    return kGoOn;
}

// A mount needs a path per volume and the client to mount them on.
Stop CheckMount(CommandFrame& frame, const _YCLSnapParams& params) {
    if (strcasecmp(params.operation.c_str(), "mount") != 0) return kGoOn;
    if (params.mountPaths.empty())
        return RefuseWithConsoleUsage(frame, kErrMissingValue, "MountPath should be specified.");
    if (params.destinationClient.empty())
        return RefuseWithConsoleUsage(frame, kErrMissingValue, "Destination client name should be specified.");
    if (params.volumeIds.size() != params.mountPaths.size()) {
        frame.out.DisplayError(kErrInvalidArgument, "Number of volume IDs and Destination Mount Paths must be equal");
        return StopWith(kUsageError);
    }
    return kGoOn;
}

}  // namespace

int yclSnap(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("snap", args, mode, out, argvMode, argv, argc);
    frame.help = SnapHelp();
    _YCLSnapParams params;
    if (Stop stop = ReadSnapOptions(frame, params)) return stop.code();
    if (Stop stop = CheckRequest(frame, params)) return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    if (!params.jobId.empty())
        if (Stop stop = AddJobVolumes(frame, params)) return stop.code();
    if (Stop stop = CheckMount(frame, params)) return stop.code();
    if (YSDKResult result = YSDKSnap(&params)) return SdkFailed(frame.out, result).code();
    g_evDebug.debugLvl(10, "Snap operation was successful.\n");
    frame.out.SPrintf("Snap operation successful.");
    return frame.FinishSession(kSuccess);
}
