#pragma once
// The debug log of an installation instance: one file per log name under the
// instance's "Log" folder, one line per call of debugLvl up to the level that
// the setting "Log"/"level" gives (default 1). Each call is exactly one line:
// control characters of the message (its own line ends, and any a name or
// value brings) are written escaped (kslib::escapeControls), so no text can
// forge a line of its own.

#include <cstdarg>
#include <string>

class YEvDebug {
public:
    YEvDebug() = default;
    // Names the log ("ycommand"); the flags are not used. Answers 0.
    int initialize(const char* name, int flags);
    // Writes the formatted line when level is at or below the configured level.
    void debugLvl(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void vdebugLvl(int level, const char* format, va_list args);
    // Whether a line of this level would be written.
    bool enabled(int level) const;
    // The file the lines of this log go to.
    std::string path() const;

private:
    std::string name_ = "ycommand";
};
