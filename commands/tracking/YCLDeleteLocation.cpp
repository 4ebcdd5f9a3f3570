// ydelete location: deletes an export location given by name.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

int yclDeleteLocation(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("location", args, mode, out, argvMode, argv, argc);
    return DeleteCommand<Locations>(frame, {
                                               .description = "Deletes an Export Location",
                                               .option = "loc",
                                               .help = {"location", "Name of the Export Location to be deleted"},
                                               .kind = "Export Location",
                                               .deleted = "Deleted Export Location successfully.\n",
                                               .deletedLog = "Deleted Export Location[%s] successfully.",
                                           });
}
