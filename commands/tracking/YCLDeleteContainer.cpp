// ydelete container: deletes a container given by name.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

int yclDeleteContainer(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                       int argc) {
    CommandFrame frame("container", args, mode, out, argvMode, argv, argc);
    return DeleteCommand<Containers>(frame, {
                                                .description = "Deletes a Container",
                                                .option = "container",
                                                .help = {"Container", "Name of the Container to be deleted"},
                                                .kind = "Export Container",
                                                .deleted = "Deleted Export Container successfully.\n",
                                                .deletedLog = "Deleted Export Container[%s] successfully.",
                                            });
}
