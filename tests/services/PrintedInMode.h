#pragma once
// Output modes held as plain numbers, and what a piece of code printed: on the
// console and in the caller's output string.

#include <functional>
#include <string>

#include "support/Harness.h"

namespace ytest::modes {

constexpr int kConsole = 0;
constexpr int kApi = 1;
constexpr int kOtherMode = 2;

// Modes are held as plain numbers up to the call: mode 2 is outside the
// values the enumeration itself declares.
inline YAPI_OutputMode asMode(int mode) { return static_cast<YAPI_OutputMode>(mode); }

struct Printed {
    std::string out;     // standard output
    std::string err;     // standard error
    std::string output;  // the caller's output string
};

// Runs body with the console captured, handing it the caller's output string.
inline Printed printWithOutput(const std::function<void(std::string* output)>& body) {
    Printed printed;
    Captured io = capture([&] { body(&printed.output); });
    printed.out = io.out;
    printed.err = io.err;
    return printed;
}

}  // namespace ytest::modes
