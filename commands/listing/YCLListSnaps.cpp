// ylist snap: the snapshots one job made, one row per snapshot volume with
// its mount state, in the Hubserve's order.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistSnapsInfo = {
    .name = "snap",
    .description = "Lists Snapshots per job id",
    .hasOptions = true,
    .count = 6,
    .entries = {kHubserverHelpEntry,
                {"j", "jobid", "Job Id", true, false},
                {"cid", "hubcellid", "Hubcell Id", true, true},
                kTokenFileHelpEntry,
                kTokenHelpEntry,
                kHelpHelpEntry}};

namespace {

// This listing answers an unsupported option with the error code itself.
constexpr int kUnsupportedOptionResult = 0x301;

// The result of a failure to close the session: the SDK's code as a 32-bit
// value, or 2 when those bits are all zero, so that a failure never reads as success.
int CloseFailureResult(YSDKResult code) {
    const int shown = ShownCode(code);
    return shown != 0 ? shown : 2;
}

}  // namespace

int yclListSnaps(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    _YInitializeParameters connection;
    OutputFormatter formatter("snap", mode, out);
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);
    SessionOptions session;
    _YGetSnapsParameters request;

    int code = ReadOptions(*parser, formatter, ylistSnapsInfo, connection, session,
                           [&](const std::string& word, int& stopCode) {
                               if (TakeOption(*parser, word,
                                              {{"j", request.jobId}, {"spcopy", request.storagePolicyCopy},
                                               {"cid", request.hubcellId}}) == OptionResult::Taken)
                                   return OptionResult::Taken;
                               RejectOption(formatter, word, ylistSnapsInfo);
                               stopCode = kUnsupportedOptionResult;
                               return OptionResult::Stop;
                           });
    if (code >= 0) return code;
    // The job id is checked before the session options.
    if (request.jobId.empty()) return MissingValue(formatter, "Job Id is expected.", ylistSnapsInfo);
    if ((code = ApplySessionOptions(formatter, session, connection)) >= 0) return code;

    // A session still open on a failure path is closed on the way out, its result ignored.
    SdkSession sdk(formatter);
    if (!sdk.Open(connection)) return 2;
    SdkArray<_YSnapInfo> snaps;
    if (YSDKResult result = YSDKGetSnaps(&request, &snaps.items, &snaps.count)) return SdkFailed(formatter, result);
    if (!sdk.Close()) return CloseFailureResult(sdk.result());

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
    return 0;
}
