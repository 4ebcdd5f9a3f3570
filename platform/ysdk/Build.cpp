#include "ysdk/Build.h"

#include <cstdint>
#include <ctime>

#include "ysdk/BuildStamp.h"

namespace ysdk::build {

namespace {

// 2000-01-01 00:00:00 UTC, from which a store counts a build's time.
constexpr int64_t kEpoch = 946684800;
// A build that cannot name itself has the time 0.
constexpr int64_t kSeconds = YSDK_BUILD_TIME == 0 ? 0 : int64_t{YSDK_BUILD_TIME} - kEpoch;
static_assert(kSeconds >= 0 && kSeconds <= INT32_MAX, "a commit time a store cannot keep");

}  // namespace

int32_t number() { return static_cast<int32_t>(kSeconds); }

bool newerThan(int32_t writtenBy) { return kSeconds == 0 || kSeconds > writtenBy; }

std::string name() {
    if (kSeconds == 0) return "of no known commit";
    const std::time_t time = YSDK_BUILD_TIME;
    std::tm utc{};
    char text[32] = "";
    if (gmtime_r(&time, &utc)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return std::string(YSDK_BUILD_COMMIT) + " of " + text;
}

}  // namespace ysdk::build
