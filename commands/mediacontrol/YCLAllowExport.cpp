// ymedia allowexport: the media given by barcode, all in one library, may be
// exported again. Its errors are headed "verify"; a missing barcode is
// refused before the session options are looked at.

#include <list>
#include <string>

#include "commands/mediacontrol/ControlRequest.h"
#include "commands/mediacontrol/MediaRequest.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "ycommand/Commands.h"

int yclAllowExport(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("verify", args, mode, out, argvMode, argv, argc);
    frame.help.name = "allowexport";
    std::list<std::string> barcodes;
    if (Stop stop = frame.ReadOptions({"Allows Media export operation",
                                       {Option::Hubserver(),
                                        {"b", barcodes, {"barcode", "Media barcode"}},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        Option::Help()}}))
        return stop.code();
    if (barcodes.empty()) return NotSpecified(frame.out, frame.help, "Media barcode").code();
    if (Stop stop = frame.ApplySession()) return stop.code();

    if (Stop stop = OpenMediaSession(frame, kFailure)) return stop.code();
    _YMediaExportParams request = MediaRequest(kMediaExportPrevention, 0);
    if (Stop stop = ResolveBarcodes(frame.out, barcodes, request)) return stop.code();
    request.exportFlags = kAllowExportFlags;
    return SendMediaRequest(frame, request, {"Allow export operation on the media successful."}).code();
}
