// ylibrary enable and disable: switches a library on or off. A disabled
// library can be named here, so that it can be enabled again.

#include "commands/mediacontrol/ControlRequest.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

int yclLibraryEnableDisable(std::string word, std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode,
                            char** argv, int argc) {
    const bool enable = word == "enable";
    if (!enable && word != "disable") return RefuseOperationWord(word, mode, out);
    g_evDebug.debugLvl(1, enable ? "Operation:Enable Library" : "Operation:Disable Library");
    CommandFrame frame(enable ? "enable" : "disable", args, mode, out, argvMode, argv, argc);
    LibraryArgs record;
    const RecordFields<LibraryArgs>& rows = LibraryArgs::libraryRows();
    if (Stop stop = frame.ReadOptions(RecordOptions(frame, record,
                                                    enable ? "Enables a given library" : "Disables a given library",
                                                    {"hs", "l", "tf", "tk", "h"}, {}, rows)))
        return stop.code();
    if (Stop stop = ApplySession(frame, record, rows)) return stop.code();
    if (record.libraryName.empty()) return NotSpecified(frame.out, frame.help, "Library name").code();

    if (Stop stop = frame.Open()) return stop.code();
    _YLibraryControlParams request;
    if (!validateLibraryNameWithoutCheck(_YGetMediaLibrariesParameters(), record.libraryName, request.libraryId,
                                         request.libraryType, frame.out))
        return kFailure;
    request.operation = enable ? kEnableOperation : kDisableOperation;
    return RequestAnswered(frame, YSDKLibraryControl(&request)).code();
}
