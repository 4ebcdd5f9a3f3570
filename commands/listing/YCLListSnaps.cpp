// ylist snap: the snapshots one job made, one row per snapshot volume with
// its mount state, in the Hubserve's order.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "ycommand/Commands.h"

namespace {

// This listing answers an unsupported option with the error code itself.
constexpr int kUnsupportedOptionResult = kErrUnsupportedOption;

// The result of a failure to close the session: the SDK's code as a 32-bit
// value, or 2 when those bits are all zero, so that a failure never reads as success.
int CloseFailureResult(YSDKResult code) {
    const int shown = ShownCode(code);
    return shown != 0 ? shown : 2;
}

}  // namespace

int yclListSnaps(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("snap", args, mode, out, argvMode, argv, argc);
    _YGetSnapsParameters request;
    if (Stop stop = frame.ReadOptions({"Lists Snapshots per job id",
                                       {Option::Hubserver(),
                                        {"j", request.jobId, {"jobid", "Job Id"}},
                                        {"cid", request.hubcellId, Optional({"hubcellid", "Hubcell Id"})},
                                        Option::TokenFile(), Option::Token(), Option::Help(),
                                        {"spcopy", request.storagePolicyCopy, kHidden}},
                                       -1, kUnsupportedOptionResult}))
        return stop.code();
    // The job id is checked before the session options.
    if (request.jobId.empty()) {
        frame.out.DisplayError(kErrMissingValue, "Job Id is expected.");
        frame.Usage();
        return kUsageError;
    }
    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YSnapInfo> snaps;
    if (Stop stop = Listed(frame.out, YSDKGetSnaps(&request, &snaps.items, &snaps.count), snaps)) return stop.code();
    if (!frame.sdk.Close()) return CloseFailureResult(frame.sdk.result());

    OutputFormatter& formatter = frame.out;
    formatter.SetColumn(0, "VOLUME ID", COL_INT, 15, true);
    formatter.SetColumn(1, "SOURCE", COL_TEXT4, 30, true);
    formatter.SetColumn(2, "CREATION TIME", COL_TEXT4, 10, true);
    formatter.SetColumn(3, "MOUNTED", COL_TEXT4, 6, true);
    formatter.SetColumn(4, "MOUNT HOST", COL_TEXT4, 20, true);
    formatter.SetColumn(5, "MOUNT PATH", COL_TEXT4, 30, true);
    for (int i = 0; i < snaps.size(); ++i) {
        const _YSnapInfo& snap = snaps.items[i];
        formatter.InsertRow(i, snap.volumeId, snap.source.c_str(), snap.creationTime.c_str(), snap.mounted.c_str(),
                            snap.mountHost.c_str(), snap.mountPath.c_str());
    }
    formatter.Print();
    return kSuccess;
}
