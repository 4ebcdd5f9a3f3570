// ylist drivepool: the names of the drive pools under one master drive pool
// of a media agent's library, one a line, in the Hubserve's order. Names are
// found exactly: the last media agent and master drive pool of a name, the
// first library of a name, which must be enabled.

#include "commands/medialist/NameListing.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

int yclListDrivePools(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("drivepool", args, mode, out, argvMode, argv, argc);
    std::string mediaAgent, library, masterPool;
    if (Stop stop = frame.ReadOptions({"Lists all the Drivepools under the specified Master Drivepool",
                                       {Option::Hubserver(),
                                        {"m", mediaAgent, {"mediaagent", "Mediaagent name"}},
                                        {"l", library, {"library", "Media Library name"}},
                                        {"md", masterPool, {"masterdrivepool", "Master Drivepool name"}},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = RequireOptions(
            frame,
            {{mediaAgent, "Media Agent name"}, {library, "Library name"}, {masterPool, "Master Drive pool name"}}))
        return stop.code();
    // The master pools are looked up, and the drive pools asked for, with the names as typed.
    _YGetMasterDrivePoolsParameters masterRequest;
    _YGetDrivePoolsParameters request;
    if (!CopyField(frame.out, masterRequest.mediaAgentName, mediaAgent, "Mediaagent name") ||
        !CopyField(frame.out, masterRequest.libraryName, library, "Library name") ||
        !CopyField(frame.out, request.mediaAgentName, mediaAgent, "Mediaagent name") ||
        !CopyField(frame.out, request.libraryName, library, "Library name") ||
        !CopyField(frame.out, request.masterDrivePoolName, masterPool, "Master Drive pool name"))
        return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    if (!FindMediaAgentAndLibrary(frame.out, mediaAgent, library, request.mediaAgentId, request.libraryId))
        return kFailure;
    masterRequest.mediaAgentId = request.mediaAgentId;
    masterRequest.libraryId = request.libraryId;
    if (!validateMasterDrivePoolName(masterRequest, masterPool, request.masterDrivePoolId, frame.out)) return kFailure;
    SdkArray<_YDrivePoolInfo> pools;
    if (Stop stop = Listed(frame.out, YSDKGetDrivePools(&request, &pools.items, &pools.count), pools))
        return stop.code();
    return PrintNameList(frame, pools, 20);
}
