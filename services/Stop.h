#pragma once
// The answer of a step that may end a command.

#include "services/Codes.h"

// The answer of a step that may end the command: go on, or stop with a code.
class [[nodiscard]] Stop {
public:
    constexpr Stop() = default;
    static constexpr Stop With(int code) {
        Stop stop;
        stop.stopped_ = true;
        stop.code_ = code;
        return stop;
    }
    // True when the command ends here.
    constexpr explicit operator bool() const { return stopped_; }
    // The code the command ends with.
    constexpr int code() const { return code_; }

private:
    bool stopped_ = false;
    int code_ = kSuccess;
};
inline constexpr Stop kGoOn{};
constexpr Stop StopWith(int code) { return Stop::With(code); }
