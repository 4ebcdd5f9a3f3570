// ymedia load: loads one medium, given by barcode and side, into a drive
// named among the drives of every library, through a named media agent. The
// request carries the library of the drive, which need not be the medium's.

#include <string>

#include "commands/mediacontrol/ControlRequest.h"
#include "commands/mediacontrol/MediaRequest.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

struct LoadArgs {
    std::string barcode;
    std::string side;
    std::string drive;
    std::string mediaAgent;

    static const RecordFields<LoadArgs>& fields();
};

const RecordFields<LoadArgs>& LoadArgs::fields() {
    static const RecordFields<LoadArgs> fields{{
        {.option = "b", .label = "Barcode[", .field = &LoadArgs::barcode, .help = {"barcode", "Barcode"},
         .ending = "],"},
        {.option = "s", .label = "Media Side:[", .field = &LoadArgs::side, .help = {"media side", "Media side"},
         .ending = "],"},
        {.option = "dr", .label = "Drive Name:[", .field = &LoadArgs::drive, .help = {"drive", "Drive name"},
         .ending = "],"},
        {.option = "m", .label = "MediaAgent Name:[", .field = &LoadArgs::mediaAgent,
         .help = {"mediaagent", "Mediaagent name"}, .ending = "]"},
    }};
    return fields;
}

// The required values, in this order.
Stop CheckValues(CommandFrame& frame, const LoadArgs& args) {
    if (args.barcode.empty()) return NotSpecified(frame.out, frame.help, "Media barcode");
    if (args.drive.empty()) return NotSpecified(frame.out, frame.help, "Drive name");
    if (args.side.empty()) return NotSpecified(frame.out, frame.help, "Media side");
    if (args.mediaAgent.empty()) return NotSpecified(frame.out, frame.help, "Media agent");
    return kGoOn;
}

// The media agent, the medium and the drive, whose library the request carries.
Stop Resolve(OutputFormatter& out, const LoadArgs& args, _YMediaExportParams& request) {
    if (!validateMediaAgentName(args.mediaAgent, request.mediaAgentId, out)) return StopWith(kFailure);
    if (Stop stop = ResolveBarcodes(out, {args.barcode}, request)) return stop;
    if (!validateDriveName(args.drive, request.driveId, request.libraryId, request.driveValue, out))
        return StopWith(kFailure);
    return kGoOn;
}

}  // namespace

int yclLoadMedia(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("load", args, mode, out, argvMode, argv, argc);
    LoadArgs load;
    const CommandOptions options =
        RecordOptions(frame, load, "Performs Media load operation", {"hs", "b", "s", "dr", "m", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, load)) return stop.code();
    if (Stop stop = CheckValues(frame, load)) return stop.code();

    if (Stop stop = OpenMediaSession(frame, kFailure)) return stop.code();
    _YMediaExportParams request = MediaRequest(kMediaLoad);
    if (Stop stop = Resolve(frame.out, load, request)) return stop.code();
    request.mediaSide = load.side;
    request.mediaAgentName = load.mediaAgent;
    return SendMediaRequest(frame, request, {"Media loaded successfully."}).code();
}
