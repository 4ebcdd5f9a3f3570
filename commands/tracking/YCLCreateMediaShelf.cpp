// ycreate shelf: creates a media shelf (a Media Repository).

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

namespace {

struct ShelfArgs {
    std::string name;
};

const RecordFields<ShelfArgs>& Fields() {
    static const RecordFields<ShelfArgs> fields{{
        {.option = "shelf", .label = "\nMediaShelf Name:[", .field = &ShelfArgs::name,
         .help = {"shelfname", "Media Repository name to be created"}, .ending = "]"},
    }};
    return fields;
}

const CreateWords kWords{
    .description = "Creates a new Media Repository",
    .shown = {"hs", "shelf", "tf", "tk", "h"},
    .inputLevel = 10,
    .name = "Media Shelf name",
    .nameLimit = 128,
    .tooLongName = "Export MediaShelf name",
    .duplicate = "Duplicate Media Shelf name %S",
    .created = "Created Media Shelf successfully.\n",
    .createdLog = "Created Media Shelf [%s] successfully.",
};

}  // namespace

int yclCreateMediaShelf(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                        int argc) {
    CommandFrame frame("shelf", args, mode, out, argvMode, argv, argc);
    ShelfArgs shelf;
    return CreateCommand<MediaShelves>(frame, shelf, Fields(), kWords, [](_YSetMediaShelfParameters& request) {
        request.operation = kShelfCreate;
        return kGoOn;
    });
}
