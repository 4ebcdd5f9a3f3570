#pragma once
// What the listings of media agents, scratch pools, master drive pools, drive
// pools and drives share: their required options, tested in order before the
// session opens, and their output, one untitled column of names in the
// Hubserve's order, printed once the session is closed.

#include <initializer_list>
#include <string>

#include "services/CommandFrame.h"

// A required option: its value and what the missing-value message names.
struct RequiredOption {
    const std::string& value;
    const char* what;
};

// The first empty option in the order given: 0x302 "<what> not specified" and
// the usage line; stops with 1.
Stop RequireOptions(CommandFrame& frame, std::initializer_list<RequiredOption> options);

// In the session: the media agent when one is named (the last of exactly that
// name; none named leaves the id as it is) and the library (the first of
// exactly that name, refused when disabled). A failed check has reported
// itself: false.
bool FindMediaAgentAndLibrary(OutputFormatter& out, const std::string& mediaAgent, const std::string& library,
                              int& mediaAgentId, int& libraryId);

// Closes the session (2 when that fails, and nothing is printed), then prints
// the names of the records under the declared width; 0.
template <typename Records>
int PrintNameList(CommandFrame& frame, const Records& records, int width) {
    if (Stop stop = frame.Close()) return stop.code();
    PrintNames(frame.out, records, width);
    return kSuccess;
}
