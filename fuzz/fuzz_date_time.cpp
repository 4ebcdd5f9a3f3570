// Drives the date-time reader over arbitrary texts in a time zone with
// daylight saving, and checks that every accepted date-time written back by
// the date-time writer is read again as the same moment.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "services/Lookups.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool pinZone() {
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool pinned = pinZone();
    require(pinned);
    const std::string text(reinterpret_cast<const char*>(data), size);
    constexpr int64_t kUntouched = INT64_MIN + 12345;
    int64_t seconds = kUntouched;
    const int code = VerifyTimeFormat(text, seconds);
    require(code == 0 || code == 789 || code == 790);
    require(VerifyTimeFormat(text) == code);
    if (code == 789) require(seconds == kUntouched);
    if (code != 0 || seconds < INT32_MIN || seconds > INT32_MAX) return 0;

    std::string written;
    ConvertToStrTime(static_cast<int32_t>(seconds), written);
    int64_t again = kUntouched;
    require(VerifyTimeFormat(written, again) == 0);
    // The hour repeated when daylight saving ends reads back as either of its moments.
    require(again == seconds || again == seconds - 3600 || again == seconds + 3600);
    return 0;
}
