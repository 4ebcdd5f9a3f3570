#include "services/SdkResults.h"

#include <cstdio>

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

const char kListWithoutEntries[] = "The Hubserve answered a list without its entries.";

Stop ListWithoutEntries(OutputFormatter& out) {
    out.DisplayError(kErrRefused, "%s", kListWithoutEntries);
    return StopWith(kFailure);
}

void ReportSdkError(OutputFormatter& out, YSDKResult code, std::initializer_list<std::string> values) {
    const char* text = YSDKGetErrorString(&code);
    out.DisplayError(ShownCode(code), "%s", FillPlaceholders(text ? text : "", values).c_str());
}

void ReportArgumentFileError(OutputFormatter& out, YSDKResult code, const std::string& file) {
    ReportSdkError(out, code, {file, "af"});
}

Stop ScriptRunFailed(YSDKResult code) {
    const char* text = YSDKGetErrorString(&code);
    std::fprintf(stderr, "%s: Error 0x%lx: %s\n", "execscript", static_cast<unsigned long>(static_cast<uint32_t>(code)),
                 text ? text : "");
    std::fflush(stderr);
    return StopWith(kFailure);
}

Stop PrintScriptOutput(OutputFormatter& out, const char* format, const std::string& output) {
    if (out.SPrintfYwstring(format, &output)) return kGoOn;
    out.DisplayError(kErrEmptyOutput, "Failed to populate output.");
    return StopWith(kFailure);
}
