#pragma once
// The media request: what every media command that sends one media
// operation request shares. Its steps, in order: the options, the input
// logged, the session options applied, the required values checked, the
// session opened, the media resolved by barcode (all in one library), the
// request filled (the values no media command gives marked as not given),
// sent, answered with the command's success line, and the session closed.
// Discovery sends a request of its own and shares the answer; verification
// shares the options and the session.

#include <list>
#include <string>

#include "commands/mediacontrol/ControlRequest.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"

// The operation codes of the media operation request.
enum MediaOperation : int {
    kMediaExport = 5,
    kMediaMarkBad = 0x42,
    kMediaMarkFull = 0x2b,
    kMediaMarkAppendable = 0x5b,
    kMediaEraseContents = 0x12,
    kMediaLoad = 0x72,
    kMediaExportPrevention = 0x8c,
};

// The export flags of export prevention: the flag that prevents the export,
// and every flag but that one, which allows it again.
constexpr int kPreventExportFlag = 0x01000000;
constexpr int kAllowExportFlags = ~kPreventExportFlag;

// A media operation request for the operation: the integers no media command
// gives (the ninth, the 11th to 14th, 16th, 17th, 19th and 20th fields) are
// -1, and so is the library type code unless one is given.
_YMediaExportParams MediaRequest(int operation, int libraryType = -1);

// The export location an export sends: the word LAST_LOCATION_FOR_MEDIA, in
// any case, asks for each medium's last location and is sent empty.
std::string ExportLocationSent(const std::string& location);

// Resolves the barcodes in the open session (validateBarcodes) into the
// request: the id of the one library that holds them all, and their media
// ids in the order of the barcodes; `verifyRestriction`, when given, receives
// that library's verify restriction. A failure, reported there, stops with
// `failure`.
Stop ResolveBarcodes(OutputFormatter& out, const std::list<std::string>& barcodes, _YMediaExportParams& request,
                     int failure = kFailure, int* verifyRestriction = nullptr);

// Opens the SDK session; a failure, reported, stops with `failure` (most
// media commands answer 2, some 1).
Stop OpenMediaSession(CommandFrame& frame, int failure);

// Sends the media operation request and answers it as the library and drive
// requests are answered (RequestAnswered), with the command's success line.
Stop SendMediaRequest(CommandFrame& frame, const _YMediaExportParams& request, const SuccessLine& success);
