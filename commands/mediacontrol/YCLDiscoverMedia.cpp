// ymedia discover: the Hubserve discovers media of a library, given by
// barcode, as media of a media type in a scratch pool of that library. The
// barcodes are sent as they are typed; the Hubserve knows none of them yet.

#include <list>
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

constexpr int kDiscoverOperation = 0x23;

struct _YCLDiscoverMediaArgs {
    std::string hsName;
    std::string operation;
    std::string library;
    std::string inputFile;
    std::string scratchPool;
    std::string mediaType;
    std::string barcodesText;  // shown in the debug log only
    std::list<std::string> barcodes;

    static const RecordFields<_YCLDiscoverMediaArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

using Args = _YCLDiscoverMediaArgs;
const RecordFields<Args>& _YCLDiscoverMediaArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs",
         .key = "server",
         .label = "\nHubserv Name: [",
         .field = &Args::hsName,
         .kind = FieldKind::Hubserve},
        {.key = "operation", .label = "Operation:[", .field = &Args::operation, .about = "shown in the debug log only"},
        {.option = "l",
         .key = "library",
         .label = "Library:[",
         .field = &Args::library,
         .help = {"library", "library name"}},
        {.option = "af", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile},
        {.option = "srp",
         .key = "scratchpool",
         .label = "ScratchPool:[",
         .field = &Args::scratchPool,
         .help = {"scratchpool", "scratch pool name"}},
        {.option = "mt",
         .key = "mediatype",
         .label = "Media Type:[",
         .field = &Args::mediaType,
         .help = {"mediatype", "media type name"}},
        {.label = "Bar Codes:[", .field = &Args::barcodesText},
        {.option = "b",
         .key = "barcodes",
         .label = "Bar Code List:[",
         .field = &Args::barcodes,
         .help = {"barcode(s)", "Barcode list( seperated by comma(,) )"},
         .ending = "]",
         .about = "the barcodes to discover; they replace those given before the file"},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("ymedia discover");

// The required values, in this order, and the media type's room in the request.
Stop CheckValues(CommandFrame& frame, const Args& args, const _YDiscoverMediaParameters& request) {
    if (args.library.empty()) return NotSpecified(frame.out, frame.help, "Library name");
    if (args.scratchPool.empty()) return NotSpecified(frame.out, frame.help, "Scratch Pool name");
    if (args.mediaType.empty()) return NotSpecified(frame.out, frame.help, "Media Type name");
    if (args.barcodes.empty()) return NotSpecified(frame.out, frame.help, "Media barcode");
    if (!FitsField(frame.out, sizeof request.mediaType, args.mediaType, "Media Type name"))
        return StopWith(kUsageError);
    return kGoOn;
}

// The library, among every library (a disabled one refused), and its scratch pool.
Stop Resolve(OutputFormatter& out, const Args& args, _YDiscoverMediaParameters& request) {
    _YGetMediaLibrariesParameters everyLibrary;
    if (!validateLibraryName(everyLibrary, args.library, request.libraryId, request.libraryType, out) ||
        !validateScratchPoolName(request.libraryId, args.scratchPool, request.scratchPoolId, out))
        return StopWith(kFailure);
    return kGoOn;
}

}  // namespace

int yclDiscoverMedia(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("discover", args, mode, out, argvMode, argv, argc);
    Args record;
    if (Stop stop = frame.ReadOptions(RecordOptions(frame, record, "Performs discover media operation",
                                                    {"hs", "l", "srp", "mt", "b", "tf", "tk", "af", "h"})))
        return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    _YDiscoverMediaParameters request;
    if (Stop stop = CheckValues(frame, record, request)) return stop.code();

    if (Stop stop = OpenMediaSession(frame, kFailure)) return stop.code();
    if (Stop stop = Resolve(frame.out, record, request)) return stop.code();
    request.operation = kDiscoverOperation;
    CopyField(frame.out, request.mediaType, record.mediaType, "Media Type name");
    request.barcodes.assign(record.barcodes.begin(), record.barcodes.end());
    return RequestAnswered(frame, YSDKDiscoverMedia(&request), {"Discover media operation successful."}).code();
}
