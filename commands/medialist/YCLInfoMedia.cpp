// yinfo media: the catalogue entry of one medium, found by its barcode
// without regard to case, as a property list, or its description alone.

#include <deque>
#include <string>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The first medium whose barcode is the one asked for, in any case; null for none.
const _YMediaInfo* FindBarcode(const SdkArray<_YMediaInfo>& media, const std::string& barcode) {
    for (const _YMediaInfo& medium : media)
        if (SameNameNoCase(medium.barcode, barcode)) return &medium;
    return nullptr;
}

struct InfoMediaArgs {
    std::string barcode;
    bool wholeDescription = false;

    static const RecordFields<InfoMediaArgs>& fields();
};

using Args = InfoMediaArgs;
const RecordFields<Args>& InfoMediaArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "b", .label = " BarCode:[", .field = &Args::barcode, .help = {"barcode", "Barcode"}, .ending = "]"},
        {.option = "desc", .field = &Args::wholeDescription,
         .help = {nullptr, "Displays Description Only", Shown::Optional}},
    }};
    return fields;
}

Stop NotFound(OutputFormatter& out) {
    out.SPrintf("%s", "Media with given barcode is not found.\n");
    return StopWith(kFailure);
}

}  // namespace

int yclInfoMedia(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("media", args, mode, out, argvMode, argv, argc);
    Args record;
    const CommandOptions options =
        RecordOptions(frame, record, "Displays information about a media", {"hs", "b", "desc", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (record.barcode.empty()) return NotSpecified(frame.out, frame.help, "barcode").code();
    _YGetMediaParameters request;
    if (!CopyField(frame.out, request.barcode, record.barcode, "Barcode")) return kUsageError;
    request.selector = 9;

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YMediaInfo> media;
    if (Stop stop = Listed(frame.out, YSDKGetMedia(&request, &media.items, &media.count), media)) return stop.code();
    if (media.size() == 0) return NotFound(frame.out).code();
    if (Stop stop = frame.Close()) return stop.code();
    // The Hubserve may answer media whose barcode is not the one typed.
    const _YMediaInfo* medium = FindBarcode(media, record.barcode);
    if (!medium) return NotFound(frame.out).code();
    // The texts shown, read from their fixed fields; they live until the list is printed.
    std::deque<std::string> texts;
    auto text = [&texts](const char* name, const auto& field, int type = COL_TEXT4) {
        return TextProperty(name, texts.emplace_back(FieldText(field)).c_str(), type);
    };
    ShowProperties(frame.out, record.wholeDescription, FieldText(medium->barcode), FieldText(medium->description),
                   {text("Storage policy", medium->storagePolicy), text("Copy", medium->copy),
                    text("Location", medium->location), text("Library", medium->library),
                    text("Status", medium->status)},
                   {text("Retain until date", medium->retainUntilDate),
                    text("Last Export Time", medium->lastExportTime, COL_TEXT),
                    text("Creation Time", medium->creationTime, COL_TEXT),
                    text("Scratch Pool", medium->scratchPool), text("Media Type", medium->mediaType),
                    text("Total Data(GB)", medium->totalDataGB, COL_TEXT),
                    text("Last Backup Time", medium->lastBackupTime, COL_TEXT),
                    text("Last Restore Time", medium->lastRestoreTime, COL_TEXT)});
    return kSuccess;
}
