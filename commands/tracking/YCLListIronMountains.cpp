// ylist iron: the Iron Mountain IDs of the Hubcell, one a line, in the
// Hubserve's order.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

int yclListIronMountains(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                         int argc) {
    CommandFrame frame("iron", args, mode, out, argvMode, argv, argc);
    return ListNamesCommand<IronMountains>(frame, "Lists down all the Iron Mountain ID configured in the hubcell");
}
