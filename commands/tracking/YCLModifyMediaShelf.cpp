// ymodify shelf: renames a media shelf (-o 1) or adds media to it (-o 2),
// by barcode or by barcode pattern and count, into one of its scratch pools
// and at an export location. Any other -o sends the request with operation 0.

#include "commands/tracking/TrackingShapes.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

struct ShelfArgs {
    std::string name;
    int operation = 0;
    std::string newName;
    bool newNameGiven = false;
    std::string scratchPool;
    std::string location;
    std::list<std::string> barcodes;
    std::string pattern;
    int mediaCount = 0;
};

// -o values.
constexpr int kRename = 1;
constexpr int kAddMedia = 2;

const RecordFields<ShelfArgs>& Fields() {
    static const RecordFields<ShelfArgs> fields{{
        {.option = "shelf", .label = "\nMediaShelf Name:[", .field = &ShelfArgs::name,
         .help = {"shelfname", "Media Repository name to be modified"}, .ending = "]"},
        // The help marks -o as required; without it the operation is 0.
        {.option = "o", .field = &ShelfArgs::operation, .help = {"operation", "operation: 1-Rename; 2-Add Media"}},
        {.option = "newname", .field = &ShelfArgs::newName, .help = Optional({"newname", "New Media Shelf name"}),
         .take = TakeNewName<ShelfArgs>},
        {.option = "srp", .field = &ShelfArgs::scratchPool, .help = Optional({"scratchpoolname", "scratch pool name"})},
        {.option = "loc", .field = &ShelfArgs::location,
         .help = Optional({"locationname", "Export location name to be created"})},
        {.option = "b", .field = &ShelfArgs::barcodes, .help = Optional({"barcode", "Media barcode"})},
        {.option = "p", .field = &ShelfArgs::pattern, .help = Optional({"barcodepattern", "Media barcode pattern"})},
        {.option = "n", .field = &ShelfArgs::mediaCount, .kind = FieldKind::StoredNumber, .what = "Number of media",
         .help = Optional({"numberofmedia", "Number of media"})},
    }};
    return fields;
}

const ModifyWords kWords{
    .description = "Modify a Media Repository",
    .shown = {"hs", "shelf", "o", "newname", "srp", "loc", "b", "p", "n", "tf", "tk", "h"},
    .inputLevel = 10,
    .name = "Media Shelf name",
    .nameLimit = 128,
    .tooLongName = "Export MediaShelf name",
    .newNameLimit = 128,
    .match = Match::First,
    .notFound = "Media Shelf name %S is not found",
    .newNameInUse = "New shelf name is in use: %S",
    .modified = "Media Shelf is modified successfully.\n",
    .modifiedLog = "Media Shelf [%s] is modified successfully.",
};

// The media to add, in this order of checks: barcodes or a pattern, the
// export location's name, the scratch pool's name and the scratch pool of
// the shelf; then the export location's id (0 when none bears the name).
Stop AddMedia(CommandFrame& frame, const ShelfArgs& shelf, const _YMediaShelfInfo& found,
              _YSetMediaShelfParameters& request) {
    OutputFormatter& out = frame.out;
    if (shelf.barcodes.empty() && shelf.pattern.empty())
        return NotSpecified(out, frame.help, "Media barcode or pattern are");
    if (shelf.location.empty()) return NotSpecified(out, frame.help, "Export location name");
    if (Stop stop = NameTooLong(out, shelf.location, 63, "Export location name")) return stop;
    if (shelf.scratchPool.empty()) return NotSpecified(out, frame.help, "Media group name");
    if (!validateScratchPoolName(found.id, shelf.scratchPool, request.scratchPoolId, out)) return StopWith(kFailure);
    SdkArray<_YLocationInfo> locations;
    if (Stop stop = FetchEntities<Locations>(out, locations)) return stop;
    const int index = FindNamed(locations, shelf.location, Match::First);
    request.location.id = index < 0 ? 0 : locations.items[index].id;
    CopyField(out, request.location.name, shelf.location, "Export location name");
    if (shelf.pattern.empty()) {
        request.barcodes.assign(shelf.barcodes.begin(), shelf.barcodes.end());
        return kGoOn;
    }
    request.mediaCount = shelf.mediaCount;
    return Copied(CopyField(out, request.barcodePattern, shelf.pattern, "Media barcode pattern"));
}

}  // namespace

int yclModifyMediaShelf(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                        int argc) {
    CommandFrame frame("shelf", args, mode, out, argvMode, argv, argc);
    ShelfArgs shelf;
    return ModifyCommand<MediaShelves>(
        frame, shelf, Fields(), kWords,
        [&](_YSetMediaShelfParameters& request) {
            // Texts that would not fit their fields are refused before the session.
            const bool fits =
                CopyField(frame.out, request.name, shelf.name, "Export MediaShelf name") &&
                (shelf.operation != kAddMedia ||
                 FitsField(frame.out, sizeof request.barcodePattern, shelf.pattern, "Media barcode pattern"));
            return Copied(fits);
        },
        [&](_YSetMediaShelfParameters& request, const _YMediaShelfInfo& found) {
            // The name the request writes: the new one, else the shelf's own
            // spelling, whatever case it was named in.
            if (shelf.newNameGiven) CopyField(frame.out, request.name, shelf.newName, "New Media Shelf name");
            else CopyField(frame.out, request.name, FieldText(found.name), "Export MediaShelf name");
            switch (shelf.operation) {
            case kRename: request.operation = kShelfRename; return kGoOn;
            case kAddMedia: request.operation = kShelfAddMedia; return AddMedia(frame, shelf, found, request);
            default: return kGoOn;
            }
        });
}
