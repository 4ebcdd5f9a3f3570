// ydelete trp: deletes a Tapetrail policy given by name.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

int yclDeleteTapetrailPolicy(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                             int argc) {
    CommandFrame frame("trp", args, mode, out, argvMode, argv, argc);
    return DeleteCommand<TapetrailPolicies>(
        frame, {
                   .description = "Deletes a Tapetrail Policy",
                   .option = "trp",
                   .help = {"TapetrailPolicy", "Name of the Tapetrail Policy to be deleted"},
                   .kind = "TapetrailPolicy",
                   .deleted = "Deleted TapetrailPolicy successfully.\n",
                   .deletedLog = "Deleted TapetrailPolicy[%s] successfully.",
               });
}
