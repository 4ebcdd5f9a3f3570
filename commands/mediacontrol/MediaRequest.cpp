#include "commands/mediacontrol/MediaRequest.h"

#include <strings.h>

#include "services/ValidateParams.h"

_YMediaExportParams MediaRequest(int operation, int libraryType) {
    _YMediaExportParams request;
    request.libraryType = libraryType;
    request.reserved2 = -1;
    for (int& value : request.reserved3) value = -1;
    for (int& value : request.reserved4) value = -1;
    for (int& value : request.reserved5) value = -1;
    request.operation = operation;
    return request;
}

std::string ExportLocationSent(const std::string& location) {
    return strcasecmp(location.c_str(), "LAST_LOCATION_FOR_MEDIA") == 0 ? std::string() : location;
}

Stop ResolveBarcodes(OutputFormatter& out, const std::list<std::string>& barcodes, _YMediaExportParams& request,
                     int failure, int* verifyRestriction) {
    int restriction = 0;
    if (!validateBarcodes(request.libraryId, barcodes, request.mediaIds, out, restriction)) return StopWith(failure);
    if (verifyRestriction) *verifyRestriction = restriction;
    return kGoOn;
}

Stop OpenMediaSession(CommandFrame& frame, int failure) {
    return frame.sdk.Open(frame.connection) ? kGoOn : StopWith(failure);
}

Stop SendMediaRequest(CommandFrame& frame, const _YMediaExportParams& request, const SuccessLine& success) {
    return RequestAnswered(frame, YSDKMediaExport(&request), success);
}
