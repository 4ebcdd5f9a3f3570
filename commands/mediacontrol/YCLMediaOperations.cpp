// yoperation media: exports media, given as one comma-separated text of
// barcodes, to an export location, through a named media agent and library.
// The operation is named with -o and must be "export" (in any case).

#include <strings.h>

#include <list>
#include <string>

#include "commands/mediacontrol/ControlRequest.h"
#include "commands/mediacontrol/MediaRequest.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

struct _YCLMediaOperationArgs {
    std::string hsName;
    std::string operation;
    std::string barcodes;  // as typed; split into the list before the session opens
    std::list<std::string> barcodeList;
    std::string library;
    std::string exportLocation;
    std::string mediaAgent;
    int verify = 0;
    int operationCode = 0;
    std::string inputFile;

    static const RecordFields<_YCLMediaOperationArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

using Args = _YCLMediaOperationArgs;
const RecordFields<Args>& _YCLMediaOperationArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs",
         .key = "server",
         .label = "\nHubserv Name: [",
         .field = &Args::hsName,
         .kind = FieldKind::Hubserve},
        {.option = "o",
         .key = "operation",
         .label = "Operation:[",
         .field = &Args::operation,
         .help = {"export", "Operation to be performed on Media"}},
        {.option = "b",
         .key = "barcodes",
         .label = "BarCodes:[",
         .field = &Args::barcodes,
         .help = {"barcode(s)", "Barcode list( separated by comma(,) )"},
         .about = "the barcodes separated by commas, first line"},
        {.label = "BarCode List:[", .field = &Args::barcodeList},
        {.option = "l",
         .key = "library",
         .label = "Library:[",
         .field = &Args::library,
         .help = {"library", "Library Name"}},
        {.option = "el",
         .key = "exportlocation",
         .label = "Location:[",
         .field = &Args::exportLocation,
         .help = {"exportlocation", "Export Location Name"}},
        {.option = "m",
         .key = "mediaagent",
         .label = "Media Agent:[",
         .field = &Args::mediaAgent,
         .help = {"mediaagent", "Mediaagent Name"}},
        {.option = "v",
         .label = "Verify OML On Export:[",
         .field = &Args::verify,
         .kind = FieldKind::Flag,
         .help = Optional({nullptr, "Verify OML before export"})},
        {.label = "OpCode:[", .field = &Args::operationCode},
        {.option = "af",
         .label = "Input File: [",
         .field = &Args::inputFile,
         .kind = FieldKind::ArgumentFile,
         .ending = "]"},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("yoperation media");

// Splits the barcodes text at every comma; false when any piece is empty
// (before the first comma, between two, or after the last).
bool SplitBarcodes(const std::string& text, std::list<std::string>& barcodes) {
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (piece.empty()) return false;
        barcodes.push_back(piece);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// The required values in order; the operation must be export, whose code it sets.
Stop CheckValues(CommandFrame& frame, Args& args) {
    OutputFormatter& out = frame.out;
    if (args.operation.empty()) return NotSpecified(out, frame.help, "Operation");
    if (strcasecmp(args.operation.c_str(), "export") != 0) {
        const Stop refused = InvalidValue(out, "operation", args.operation);
        frame.Usage();
        return refused;
    }
    args.operationCode = kMediaExport;
    if (args.exportLocation.empty()) return NotSpecified(out, frame.help, "export location name");
    args.exportLocation = ExportLocationSent(args.exportLocation);
    if (args.barcodes.empty()) return NotSpecified(out, frame.help, "barcode(s)");
    if (!SplitBarcodes(args.barcodes, args.barcodeList)) {
        out.DisplayError(kErrMissingValue, "invalid barcode specified");
        frame.Usage();
        return StopWith(kUsageError);
    }
    if (args.mediaAgent.empty()) return NotSpecified(out, frame.help, "mediaagent name");
    if (args.library.empty()) return NotSpecified(out, frame.help, "media library name");
    _YGetMediaLibrariesParameters libraries;
    if (!FitsField(out, sizeof libraries.mediaAgentName, args.mediaAgent, "Mediaagent name"))
        return StopWith(kUsageError);
    return kGoOn;
}

// The library type code of the library of that id, among every library.
Stop LibraryTypeOf(OutputFormatter& out, int libraryId, int& libraryType) {
    EntityList<MediaLibraries> libraries;
    if (Stop stop = FetchEntities<MediaLibraries>(out, libraries)) return stop;
    for (const _YMediaLibraryInfo& library : libraries) {
        if (library.id != libraryId) continue;
        libraryType = library.libraryType;
        return kGoOn;
    }
    out.DisplayError(kErrInvalidArgument, "Invalid media barcode specified");
    return StopWith(kFailure);
}

// The media agent, the library named and the library that holds the barcodes:
// the request carries the holding library's id and type code.
Stop Resolve(OutputFormatter& out, const Args& args, _YMediaExportParams& request) {
    if (!validateMediaAgentName(args.mediaAgent, request.mediaAgentId, out)) return StopWith(kFailure);
    _YGetMediaLibrariesParameters libraries;
    libraries.mediaAgentId = request.mediaAgentId;
    CopyField(out, libraries.mediaAgentName, args.mediaAgent, "Mediaagent name");
    int namedLibrary = 0;
    if (!validateLibraryName(libraries, args.library, namedLibrary, request.libraryType, out))
        return StopWith(kFailure);
    if (Stop stop = ResolveBarcodes(out, args.barcodeList, request)) return stop;
    if (request.libraryId != namedLibrary) return LibraryTypeOf(out, request.libraryId, request.libraryType);
    return kGoOn;
}

}  // namespace

int yclMediaOperations(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("media", args, mode, out, argvMode, argv, argc);
    Args record;
    if (Stop stop = frame.ReadOptions(RecordOptions(frame, record, "Performs Media related operations",
                                                    {"hs", "o", "b", "l", "el", "m", "v", "af", "tf", "tk", "h"})))
        return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (Stop stop = CheckValues(frame, record)) return stop.code();

    if (Stop stop = OpenMediaSession(frame, kFailure)) return stop.code();
    _YMediaExportParams request = MediaRequest(kMediaExport);
    if (Stop stop = Resolve(frame.out, record, request)) return stop.code();
    request.exportLocation = record.exportLocation;
    request.verify = record.verify;
    return SendMediaRequest(frame, request, kRequestSuccessful).code();
}
