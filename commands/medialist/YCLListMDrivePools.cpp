// ylist masterdrivepool: the names of the master drive pools of a media
// agent's library, one a line, in the Hubserve's order. Unlike the other
// listings of the media catalogue, this one finds the media agent and the
// library in any letter case: the last of each name wins, but a disabled
// library of the name ends the listing as soon as it is met.

#include "commands/medialist/NameListing.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

int yclListMDrivePools(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("masterdrivepool", args, mode, out, argvMode, argv, argc);
    std::string mediaAgent, library;
    if (Stop stop = frame.ReadOptions({"Lists all the Master Drivepools under the specified Mediaagent and Library",
                                       {Option::Hubserver(),
                                        {"m", mediaAgent, {"mediaagent", "Mediaagent name"}},
                                        {"l", library, {"library", "Media Library name"}},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = RequireOptions(frame, {{mediaAgent, "Media Agent name"}, {library, "Library name"}}))
        return stop.code();
    // The libraries are asked for with the media agent's name, the pools with both names, as typed.
    _YGetMediaLibrariesParameters librariesRequest;
    _YGetMasterDrivePoolsParameters request;
    if (!CopyField(frame.out, librariesRequest.mediaAgentName, mediaAgent, "Mediaagent name") ||
        !CopyField(frame.out, request.mediaAgentName, mediaAgent, "Mediaagent name") ||
        !CopyField(frame.out, request.libraryName, library, "Library name"))
        return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = LookUpId<MediaAgents>(frame.out, mediaAgent, {}, request.mediaAgentId)) return stop.code();
    librariesRequest.mediaAgentId = request.mediaAgentId;
    EntityList<MediaLibraries> libraries;
    if (Stop stop = FetchEntities<MediaLibraries>(frame.out, libraries, librariesRequest)) return stop.code();
    int libraryIndex = -1;
    if (Stop stop = FindEnabledLibrary(frame.out, libraries, library, "Media Library", libraryIndex))
        return stop.code();
    request.libraryId = libraries.items[libraryIndex].id;
    EntityList<MasterDrivePools> pools;
    if (Stop stop = FetchEntities<MasterDrivePools>(frame.out, pools, request)) return stop.code();
    return PrintNameList(frame, pools, 20);
}
