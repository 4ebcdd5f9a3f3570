// ylist trp: the names of the Tapetrail policies of the Hubcell, one a line,
// in the Hubserve's order.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

int yclListTRPs(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("trp", args, mode, out, argvMode, argv, argc);
    return ListNamesCommand<TapetrailPolicies>(frame, "Lists down all tapetrail policies configured in the hubcell");
}
