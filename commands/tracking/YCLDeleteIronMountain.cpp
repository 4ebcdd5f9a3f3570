// ydelete iron: deletes an Iron Mountain ID.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

int yclDeleteIronMountain(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                          int argc) {
    CommandFrame frame("iron", args, mode, out, argvMode, argv, argc);
    return DeleteCommand<IronMountains>(
        frame, {
                   .description = "Deletes an Export Iron Mountain",
                   .option = "iron",
                   .help = {"IronMountain", "Name of the Export Iron Mountain to be deleted"},
                   .kind = "IronMountain",
                   .deleted = "Deleted IronMountain successfully.\n",
                   .deletedLog = "Deleted IronMountain[%s] successfully.",
               });
}
