#include "kslib/YEvDebug.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include "kslib/Files.h"
#include "kslib/PlainText.h"
#include "kslib/Platform.h"

int YEvDebug::initialize(const char* name, int /*flags*/) {
    if (name && *name) name_ = name;
    return 0;
}

std::string YEvDebug::path() const { return kslib::instanceFolder() + "/Log/" + name_ + ".log"; }

bool YEvDebug::enabled(int level) const {
    uint64_t configured = 1;
    KSPlatformInfo::getNumber("Log", "level", &configured);
    return level >= 0 && static_cast<uint64_t>(level) <= configured;
}

void YEvDebug::debugLvl(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vdebugLvl(level, format, args);
    va_end(args);
}

void YEvDebug::vdebugLvl(int level, const char* format, va_list args) {
    if (!format || !enabled(level)) return;

    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return;
    std::vector<char> message(static_cast<size_t>(length) + 1);
    std::vsnprintf(message.data(), message.size(), format, args);

    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

    std::string text(message.data(), static_cast<size_t>(length));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::string line = std::string(stamp) + " " + std::to_string(getpid()) + " " + std::to_string(level) +
                             " " + kslib::escapeControls(text) + "\n";

    std::string folder = kslib::instanceFolder() + "/Log";
    if (!kslib::makePrivateFolder(folder)) return;
    // One append per line keeps lines of parallel processes whole.
    int fd = open(path().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    writeAll(fd, line.data(), line.size());
    close(fd);
}
