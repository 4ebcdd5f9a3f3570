// ymedia export, markbad, markfull and markappend: one media operation
// request for the media given by barcode, all in one library. The word,
// compared without regard to case, chooses the operation code and the help
// page; every word takes the export location, the I/E port ranges and the
// verification flag and sends them.

#include <strings.h>

#include <list>
#include <string>

#include "commands/mediacontrol/ControlRequest.h"
#include "commands/mediacontrol/MediaRequest.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "ycommand/Commands.h"

namespace {

// The options of one call of the media export and mark commands.
struct _YCLMediaControlArgs {
    std::string hsName;
    std::list<std::string> barcodes;
    std::string exportLocation;
    std::string portRanges;
    int verify = 0;
    std::string inputFile;

    static const RecordFields<_YCLMediaControlArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

using Args = _YCLMediaControlArgs;
const RecordFields<Args>& _YCLMediaControlArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs",
         .key = "server",
         .label = "\nHubserv Name: [",
         .field = &Args::hsName,
         .kind = FieldKind::Hubserve},
        {.option = "b",
         .key = "barcodes",
         .label = "Barcode List: [",
         .field = &Args::barcodes,
         .help = {"barcode", "Barcode list( separated by comma(,) )"},
         .about = "the media barcodes; they replace those given before the file"},
        {.option = "el",
         .key = "exportlocation",
         .label = "Location [",
         .field = &Args::exportLocation,
         .help = {"exportlocation", "Export Location Name"}},
        {.option = "iep",
         .key = "ieports",
         .label = "IEPorts [",
         .field = &Args::portRanges,
         .help = Optional({"ieports", "I/E Port range (separated by comma). Example: 1001-1002,1003,1004"})},
        {.option = "v",
         .key = "verifyoml",
         .label = "verifyOMLOnExport: [",
         .field = &Args::verify,
         .kind = FieldKind::Flag,
         .about = "verify the media before export: 1 verifies, any other number does not"},
        {.option = "af", .label = "Input File: [", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("ymedia export, markbad, markfull, markappend");

struct MediaControlWord {
    const char* word;  // also the help page's name
    int operation;
    const char* description;
};

// Compared without regard to case, in this order.
const MediaControlWord kWords[] = {
    {"export", kMediaExport, "Performs Media export operation"},
    {"markbad", kMediaMarkBad, "Performs Media markbad operation"},
    {"markfull", kMediaMarkFull, "Performs Media markfull operation"},
    {"markappend", kMediaMarkAppendable, "Performs Media markappendable operation"},
};

const MediaControlWord* WordOf(const std::string& word) {
    for (const MediaControlWord& known : kWords)
        if (strcasecmp(word.c_str(), known.word) == 0) return &known;
    return nullptr;
}

// The export page shows the export location and the port ranges, and not -h;
// the mark pages show neither, spell -b's description otherwise, and show -h.
// Every page takes every option.
CommandOptions OptionsOf(CommandFrame& frame, Args& args, const MediaControlWord& word) {
    if (word.operation == kMediaExport)
        return RecordOptions(frame, args, word.description, {"hs", "b", "el", "iep", "af", "tf", "tk"},
                             {Option::Help(kHidden)});
    return RecordOptions(frame, args, word.description, {"hs", "b", "af", "tf", "tk", "h"},
                         {{"b", args.barcodes, {"barcode", "Barcode list( seperated by comma(,) )"}}});
}

// The required values, export's location first; the location word that asks
// for each medium's last location is sent empty.
Stop CheckValues(CommandFrame& frame, Args& args, const MediaControlWord& word) {
    if (word.operation == kMediaExport) {
        if (args.exportLocation.empty()) return NotSpecified(frame.out, frame.help, "Export location name");
        args.exportLocation = ExportLocationSent(args.exportLocation);
    }
    if (args.barcodes.empty()) return NotSpecified(frame.out, frame.help, "Media barcode(s)");
    return kGoOn;
}

}  // namespace

int yclMediaControl(std::string word, std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode,
                    char** argv, int argc) {
    const MediaControlWord* operation = WordOf(word);
    if (!operation) return RefuseOperationWord(word, mode, out);
    CommandFrame frame("media", args, mode, out, argvMode, argv, argc);
    frame.help.name = operation->word;
    Args record;
    if (Stop stop = frame.ReadOptions(OptionsOf(frame, record, *operation))) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (Stop stop = CheckValues(frame, record, *operation)) return stop.code();

    if (Stop stop = OpenMediaSession(frame, kFailure)) return stop.code();
    _YMediaExportParams request = MediaRequest(operation->operation);
    int verifyRestriction = 0;
    if (Stop stop = ResolveBarcodes(frame.out, record.barcodes, request, kFailure, &verifyRestriction))
        return stop.code();
    if (record.verify == 1 && verifyRestriction == 1) {
        frame.out.DisplayError(kErrInvalidArgument, "Verify media before export is supported only for blind media");
        return kUsageError;
    }
    request.exportLocation = record.exportLocation;
    request.portRanges = record.portRanges;
    request.verify = record.verify;
    return SendMediaRequest(frame, request, kRequestSuccessful).code();
}
