// ylist container: the names of the containers of the Hubcell, one a line,
// in the Hubserve's order.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

int yclListContainers(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("container", args, mode, out, argvMode, argv, argc);
    return ListNamesCommand<Containers>(frame, "Lists down all the Tapetrail Containers configured in the hubcell");
}
