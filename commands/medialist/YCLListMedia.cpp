// ylist media: the media a job wrote to, or of a library, of a scratch pool
// of a library, of a storage policy copy, of every copy of a storage policy,
// or at an export location; -exp selects the media by their export state.
// The request object picks the query from the options given and runs it.

#include "commands/medialist/YCLMedia.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclListMedia(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("media", args, mode, out, argvMode, argv, argc);
    YCLMedia media(mode, out);
    GivenText jobId;
    std::string storagePolicy, copy, library, scratchPool, location;
    bool byExportState = false;
    if (Stop stop = frame.ReadOptions(GroupedOptions(
            "List Media used by a Job/Library/ScratchPool/Location",
            {{"hs", "j", "sp", "spc", "tf", "tk"},
             {"hs", "l", "srp", "tf", "tk"},
             {"hs", "loc", "tf", "tk"},
             {"hs", "sp", "spc", "tf", "tk"}},
            {{"j", jobId, {"jobid", "Job Id"}},
             {"sp", storagePolicy, {"storage policy name", "Storage policy"}},
             {"spc", copy, Optional({"storage policy copy", "Storage policy copy"})},
             {"l", library, {"library", "Library Name"}},
             {"srp", scratchPool, Optional({"scratchpool", "ScratchPool Name"})},
             {"loc", location, {"ExportLocation", "Location"}},
             {"exp", byExportState, kHidden}})))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    media.setHSName(frame.session.host);
    media.setTokenString(frame.connection.token);
    media.setTokenFileLocation(frame.connection.tokenFile);
    media.setLibraryName(library);
    media.setArchGroupName(storagePolicy);
    media.setCopyName(copy);
    media.setLocation(location);
    media.setScratchPoolName(scratchPool);
    media.setByLocation(byExportState ? YCLMedia::kByExportState : YCLMedia::kByLocation);
    int64_t job = 0;
    if (!ReadJobId(frame.out, jobId, job)) return kFailure;
    if (jobId.given) media.setJobId(job);

    if (!media.validateArgumentCombination()) {
        frame.Usage();
        return kFailure;
    }
    if (!media.fieldsFit()) return kUsageError;
    return media.processMediaListRequest() ? kSuccess : kFailure;
}
