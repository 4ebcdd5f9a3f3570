// ycreate iron: adds an Iron Mountain ID to the Hubcell.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

namespace {

struct IronMountainArgs {
    std::string name;
};

const RecordFields<IronMountainArgs>& Fields() {
    static const RecordFields<IronMountainArgs> fields{{
        {.option = "iron", .label = "\nIronMountain Name:[", .field = &IronMountainArgs::name,
         .help = {"ironmountainid", "Iron Mountain ID to be created"}, .ending = "]"},
    }};
    return fields;
}

const CreateWords kWords{
    .description = "Creates a new Iron Mountain ID",
    .shown = {"hs", "iron", "tf", "tk", "h"},
    .inputLevel = 10,
    .name = "Iron Mountain ID",
    .nameLimit = 256,
    .tooLongName = "Iron Mountain ID",
    .duplicate = "Duplicate Iron Mountain ID %S",
    .created = "Created Iron Mountain ID successfully.\n",
    .createdLog = "Created Iron Mountain [%s] successfully.",
};

}  // namespace

int yclCreateIronMountain(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                          int argc) {
    CommandFrame frame("iron", args, mode, out, argvMode, argv, argc);
    IronMountainArgs iron;
    return CreateCommand<IronMountains>(frame, iron, Fields(), kWords, [](_YSetIronMountainParameters& request) {
        request.operation = kIronMountainCreate;
        return kGoOn;
    });
}
