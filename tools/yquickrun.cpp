// The quick-run executable: hands its whole argument vector to the quick-run
// process of the library, which replies to the requestor named in it and
// prints nothing. The exit status is the run's code in one byte; a code above
// 255 reads as 255.

#include <algorithm>

#include "ycommand/Commands.h"

int main(int argc, char** argv) {
    // No instance name: the default instance's log and settings.
    YAPI_Init(YAPI_InitParams{});
    const int code = yclQuickRun(argc, argv, YAPI_CONSOLE, nullptr);
    return code < 0 ? 255 : std::min(code, 255);
}
