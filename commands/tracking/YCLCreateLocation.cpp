// ycreate location: creates an export location, stationary unless -type
// says transit.

#include <strings.h>

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

namespace {

struct LocationArgs {
    std::string name;
    std::string type;
    std::string description;
};

const RecordFields<LocationArgs>& Fields() {
    static const RecordFields<LocationArgs> fields{{
        {.option = "loc", .label = "\nLocation Name:[", .field = &LocationArgs::name,
         .help = {"locationname", "Export location name to be created"}, .ending = "]"},
        {.option = "type", .label = "\nLocation Type:[", .field = &LocationArgs::type,
         .help = Optional({"locationtype", "Export location type"}), .ending = "]"},
        {.option = "desc", .label = "\nDescription:[", .field = &LocationArgs::description,
         .help = Optional({"description", "Location description"}), .ending = "]"},
    }};
    return fields;
}

const CreateWords kWords{
    .description = "Creates a new export location",
    .shown = {"hs", "loc", "type", "desc", "tf", "tk", "h"},
    .inputLevel = 1,
    .name = "Export location name",
    .nameLimit = 63,
    .tooLongName = "Export location name",
    .duplicate = "Duplicate export location name %S",
    .created = "Created export location successfully.\n",
    .createdLog = "Created export location [%s] successfully.",
};

}  // namespace

int yclCreateLocation(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("location", args, mode, out, argvMode, argv, argc);
    LocationArgs location;
    return CreateCommand<Locations>(frame, location, Fields(), kWords, [&](_YSetLocationParameters& request) {
        request.operation = kTrackingCreate;
        request.type = kLocationStationary;  // also without a type word
        if (strcasecmp(location.type.c_str(), "transit") == 0) {
            request.type = kLocationTransit;
        } else if (!location.type.empty() && strcasecmp(location.type.c_str(), "stationary") != 0) {
            frame.out.DisplayError(kErrTooLong,
                                   "Export location type is invalid. It should be either transit or stationary.");
            return StopWith(kUsageError);
        }
        return Copied(CopyField(frame.out, request.description, location.description, "Location description"));
    });
}
