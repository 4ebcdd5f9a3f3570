#pragma once
// Helpers of the entry tests: a request run in API or console mode with its
// callback calls, console text and result record.

#include <cstdint>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "ycommand/YAPI.h"

namespace ytest {

struct Callback {
    std::string text;
    int length = -1;
    uint64_t userData = 0;
};

struct Request {
    YAPI_Result result{};
    std::vector<Callback> calls;  // one entry per callback call
    std::string out, err;         // standard output and error during the request
    std::string message() const { return result.message; }
};

using EntryFunction = YAPI_Result (*)(int, const char*, const YAPI_Output*, uint64_t);

// Runs one request with a recording callback; mode is the descriptor's mode.
Request runEntry(EntryFunction entry, int subcommand, const char* args, int mode, uint64_t userData = 7);

// Whether the text comes from the command of that word: its error line or its help page.
bool fromCommand(const std::string& text, const std::string& word);

}  // namespace ytest
