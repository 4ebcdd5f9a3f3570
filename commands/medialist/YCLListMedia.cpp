// ylist media: the media a job wrote to, or of a library, of a scratch pool
// of a library, of a storage policy copy, of every copy of a storage policy,
// or at an export location; -exp selects the media by their export state.
// The request object reads the options, picks the query from them and runs it.

#include "commands/medialist/YCLMedia.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclListMedia(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("media", args, mode, out, argvMode, argv, argc);
    YCLMedia media(frame);
    if (Stop stop = media.readOptions()) return stop.code();
    if (!media.validateArgumentCombination()) {
        frame.Usage();
        return kFailure;
    }
    if (!media.fieldsFit()) return kUsageError;
    return media.processMediaListRequest() ? kSuccess : kFailure;
}
