#include "services/PasswordDialogue.h"

#include <cstring>
#include <vector>

#include "kslib/YEvDebug.h"
#include "services/FieldHelpers.h"
#include "services/SdkResults.h"

Stop ReadPasswordTwice(OutputFormatter& out, YKsConsole& console, const char* name, const char* prompt,
                       char* password, size_t size, const char* failureLog) {
    std::vector<char> confirmation(size, '\0');
    const bool read = console.ReadPassword(password, prompt, size) >= 0 &&
                      console.ReadPassword(confirmation.data(), "Confirm Password", size) >= 0;
    const bool same = read && std::strcmp(password, confirmation.data()) == 0;
    WipeSecret(confirmation.data(), confirmation.size());
    if (same) return kGoOn;
    WipeSecret(password, size);
    if (!read) {
        out.SPrintf(kPasswordNotRead, name);
        g_evDebug.debugLvl(0, failureLog, name);
        return StopWith(kUsageError);
    }
    ReportSdkError(out, kSdkPasswordsDiffer);
    return StopWith(kUsageError);
}
