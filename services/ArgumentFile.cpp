#include "services/ArgumentFile.h"

#include "services/OutputFormatter.h"

Stop ArgumentFileUnread(OutputFormatter& out, YSDKResult code, const std::string& file, const std::string& refusal) {
    if (!refusal.empty())
        out.DisplayError(ShownCode(code), "%s", refusal.c_str());
    else
        ReportArgumentFileError(out, code, file);
    return StopWith(kUsageError);
}

void LogArgumentFileRead(const std::string& file, const std::string& record) {
    g_evDebug.debugLvl(1, "Input from File[%s]:%s", file.c_str(), record.c_str());
}

void LogCommandLineInput(const std::string& record) {
    g_evDebug.debugLvl(10, "Command Line Input:%s", record.c_str());
}
