// ylist shelf: the names of the media shelves of the Hubcell, one a line, in
// the Hubserve's order.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

int yclListMediaShelves(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                        int argc) {
    CommandFrame frame("shelf", args, mode, out, argvMode, argv, argc);
    return ListNamesCommand<MediaShelves>(frame, "Lists down all media shelves configured in the hubcell");
}
