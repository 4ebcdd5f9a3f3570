// ydrive enable and disable: switches one drive of a library on or off,
// whether or not its library is enabled.

#include "commands/mediacontrol/ControlRequest.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/RecordFields.h"
#include "ycommand/Commands.h"

int yclDriveEnableDisable(std::string word, std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode,
                          char** argv, int argc) {
    const bool enable = word == "enable";
    if (!enable && word != "disable") return RefuseOperationWord(word, mode, out);
    g_evDebug.debugLvl(1, enable ? "Operation:Enable Drive" : "Operation:Disable Drive");
    CommandFrame frame(enable ? "enable" : "disable", args, mode, out, argvMode, argv, argc);
    DriveArgs record;
    const RecordFields<DriveArgs>& rows = DriveArgs::driveRows();
    if (Stop stop =
            frame.ReadOptions(RecordOptions(frame, record, enable ? "Enables a given drive" : "Disables  a given drive",
                                            {"hs", "dr", "l", "tf", "tk", "h"}, {}, rows)))
        return stop.code();
    if (Stop stop = ApplySession(frame, record, rows)) return stop.code();
    if (Stop stop = CheckDriveNames(frame, record)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    _YDriveControlParams request;
    if (Stop stop = ResolveDrive(frame, record, true, request)) return stop.code();
    request.operation = enable ? kEnableOperation : kDisableOperation;
    return RequestAnswered(frame, YSDKDriveControl(&request)).code();
}
