// ylist scratchpool: the names of the scratch pools of a library, one a line,
// in the Hubserve's order. The library is the first of exactly that name and
// must be enabled; a media agent named with -m is the last of exactly that
// name.

#include "commands/medialist/NameListing.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclListScratchPools(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                        int argc) {
    CommandFrame frame("scratchpool", args, mode, out, argvMode, argv, argc);
    std::string library, mediaAgent;
    if (Stop stop = frame.ReadOptions({"Lists down all the scratchpools configured in the hubcell",
                                       {Option::Hubserver(),
                                        {"l", library, {"library", "Library Name"}},
                                        {"m", mediaAgent, Optional({"mediaagent", "Mediaagent name"})},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = RequireOptions(frame, {{library, "media library name"}})) return stop.code();
    // The request carries both names as typed.
    _YGetScratchPoolsParameters request;
    if (!CopyField(frame.out, request.mediaAgentName, mediaAgent, "Mediaagent name") ||
        !CopyField(frame.out, request.libraryName, library, "Library name"))
        return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    if (!FindMediaAgentAndLibrary(frame.out, mediaAgent, library, request.mediaAgentId, request.libraryId))
        return kFailure;
    SdkArray<_YScratchPoolInfo> pools;
    if (Stop stop = Listed(frame.out, YSDKGetScratchPools(&request, &pools.items, &pools.count), pools))
        return stop.code();
    return PrintNameList(frame, pools, 30);
}
