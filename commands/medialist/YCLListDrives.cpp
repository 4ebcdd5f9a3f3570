// ylist drive: the names of the drives of a library, one a line: the drives
// of each of its master drive pools in turn, in the Hubserve's order. The
// library is the first of exactly that name and must be enabled.

#include <vector>

#include "commands/medialist/NameListing.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclListDrives(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("drive", args, mode, out, argvMode, argv, argc);
    std::string library;
    if (Stop stop = frame.ReadOptions({"Lists all the drives under a given library",
                                       {Option::Hubserver(),
                                        {"l", library, {"library", "Library Name"}},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = RequireOptions(frame, {{library, "media library name"}})) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    // The library of whichever media agent; its pools and drives are asked for by its id alone.
    _YGetMasterDrivePoolsParameters poolsRequest;
    if (!FindMediaAgentAndLibrary(frame.out, "", library, poolsRequest.mediaAgentId, poolsRequest.libraryId))
        return kFailure;
    SdkArray<_YMasterDrivePoolInfo> pools;
    if (Stop stop = Listed(frame.out, YSDKGetMasterDrivePools(&poolsRequest, &pools.items, &pools.count), pools))
        return stop.code();
    std::vector<_YDriveInfo> drives;
    for (const _YMasterDrivePoolInfo& pool : pools) {
        _YGetDrivesParameters request;
        request.libraryId = poolsRequest.libraryId;
        request.masterDrivePoolId = pool.id;
        SdkArray<_YDriveInfo> poolDrives;
        if (Stop stop = Listed(frame.out, YSDKGetDrives(&request, &poolDrives.items, &poolDrives.count), poolDrives))
            return stop.code();
        drives.insert(drives.end(), poolDrives.begin(), poolDrives.end());
    }
    return PrintNameList(frame, drives, 30);
}
