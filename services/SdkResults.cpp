#include "services/SdkResults.h"

#include "kslib/Placeholders.h"
#include "services/Codes.h"

int ShownCode(YSDKResult code) { return static_cast<int>(static_cast<uint32_t>(code)); }

void ReportSdkError(OutputFormatter& out, YSDKResult code) {
    const char* text = YSDKGetErrorString(&code);
    out.DisplayError(ShownCode(code), "%s", text ? text : "");
}

Stop SdkFailed(OutputFormatter& out, YSDKResult code) {
    ReportSdkError(out, code);
    return StopWith(kFailure);
}

Stop ListWithoutEntries(OutputFormatter& out) {
    out.DisplayError(kErrRefused, "The Hubserve answered a list without its entries.");
    return StopWith(kFailure);
}

void ReportSdkError(OutputFormatter& out, YSDKResult code, std::initializer_list<std::string> values) {
    const char* text = YSDKGetErrorString(&code);
    out.DisplayError(ShownCode(code), "%s", FillPlaceholders(text ? text : "", values).c_str());
}

void ReportArgumentFileError(OutputFormatter& out, YSDKResult code, const std::string& file) {
    ReportSdkError(out, code, {file, "af"});
}
