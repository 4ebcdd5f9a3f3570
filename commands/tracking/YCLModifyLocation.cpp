// ymodify location: renames an export location or changes its description;
// it keeps its type. The new name is sent as given (empty without -newname).

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

namespace {

struct LocationArgs {
    std::string name;
    std::string newName;
    std::string description;
};

const RecordFields<LocationArgs>& Fields() {
    static const RecordFields<LocationArgs> fields{{
        {.option = "loc", .label = "\nLocation Name:[", .field = &LocationArgs::name,
         .help = {"locationname", "Export location name to be modified"}, .ending = "]"},
        {.option = "newname", .label = "\nNew Location Name:[", .field = &LocationArgs::newName,
         .help = Optional({"newlocationname", "New Export location name"}), .ending = "]"},
        {.option = "desc", .label = "\nDescription:[", .field = &LocationArgs::description,
         .help = Optional({"description", "Location description"}), .ending = "]"},
    }};
    return fields;
}

const ModifyWords kWords{
    .description = "Modify export location",
    .shown = {"hs", "loc", "newname", "desc", "tf", "tk", "h"},
    .inputLevel = 1,
    .name = "Export location name",
    .nameLimit = 63,
    .tooLongName = "Export location name",
    .newNameLimit = 63,
    .match = Match::First,
    .notFound = "Export location %S does not exist.",
    .newNameInUse = nullptr,
    .modified = "Modify export location successfully.\n",
    .modifiedLog = "Modify export location [%s] successfully.",
};

}  // namespace

int yclModifyLocation(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("location", args, mode, out, argvMode, argv, argc);
    LocationArgs location;
    return ModifyCommand<Locations>(
        frame, location, Fields(), kWords,
        [&](_YSetLocationParameters& request) {
            request.operation = kTrackingModify;
            return Copied(CopyField(frame.out, request.name, location.newName, "Export location name") &&
                          CopyField(frame.out, request.description, location.description, "Location description"));
        },
        [](_YSetLocationParameters& request, const _YLocationInfo& found) {
            request.type = found.type;
            return kGoOn;
        });
}
