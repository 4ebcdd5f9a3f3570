// ymedia preventexport: the media given by barcode, all in one library, may
// not be exported, without end or until the expiry time given. Its errors
// are headed "verify"; a session or barcode lookup that fails ends it with 1.

#include <list>
#include <string>

#include "commands/mediacontrol/ControlRequest.h"
#include "commands/mediacontrol/MediaRequest.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Lookups.h"
#include "services/Messages.h"
#include "ycommand/Commands.h"

int yclPreventExport(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("verify", args, mode, out, argvMode, argv, argc);
    frame.help.name = "preventexport";
    std::list<std::string> barcodes;
    GivenText expiry;
    if (Stop stop =
            frame.ReadOptions({"Prevents Media export operation",
                               {Option::Hubserver(),
                                {"b", barcodes, {"barcode", "Media Barcode list( seperated by comma(,) )"}},
                                {"et", expiry, Optional({"expirytime", "Expiry date and time (default: Infinite)"})},
                                Option::TokenFile(),
                                Option::Token(),
                                Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (barcodes.empty()) return NotSpecified(frame.out, frame.help, "Media barcode").code();
    if (expiry.given)
        if (const int code = VerifyTimeFormat(expiry.value)) {
            ReportSdkError(frame.out, code);
            return kUsageError;
        }

    if (Stop stop = OpenMediaSession(frame, kUsageError)) return stop.code();
    _YMediaExportParams request = MediaRequest(kMediaExportPrevention, 0);
    if (Stop stop = ResolveBarcodes(frame.out, barcodes, request, kUsageError)) return stop.code();
    request.exportFlags = kPreventExportFlag;
    request.expiryTime.dateTime = expiry.value;
    return SendMediaRequest(frame, request, {"Prevent export operation on the media successful."}).code();
}
