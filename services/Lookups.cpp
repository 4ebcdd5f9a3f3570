#include "services/Lookups.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <iterator>

#include "kslib/DateTime.h"
#include "kslib/Placeholders.h"
#include "sdk/YSDK.h"
#include "services/OutputFormatter.h"

namespace {

struct JobOperation {
    const char* word;
    int32_t code;
};
constexpr JobOperation kJobOperations[] = {
    {"kill", kJobKill},
    {"suspend", kJobSuspend},
    {"resume", kJobResume},
    {"changepriority", kJobChangePriority},
    {"pin", kJobPin},
    {"unpin", kJobUnpin},
    {"setpercentcomplete", kJobSetProgress},
};

// Y_MSEX_DB, Y_MSEX2K_DB and Y_MSEXCH_DB: content entries name "group\database".
bool isExchangeDatabase(int appType) { return appType == 9 || appType == 15 || appType == 53; }

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Splits at backslashes as strtok does: runs of them separate, and leading or
// trailing ones give no empty part.
size_t countBackslashParts(const std::string& entry) {
    size_t parts = 0;
    bool inPart = false;
    for (char c : entry) {
        if (c == '\\') {
            inPart = false;
        } else if (!inPart) {
            inPart = true;
            ++parts;
        }
    }
    return parts;
}

}  // namespace

int32_t GetJobOperationId(const char* word) {
    if (!word) return 0;
    for (const auto& operation : kJobOperations)
        if (strcasecmp(word, operation.word) == 0) return operation.code;
    return 0;
}

bool IsValidOperation(const char* state, int operation) {
    auto in = [state](std::initializer_list<const char*> states) {
        return std::any_of(states.begin(), states.end(),
                           [state](const char* accepted) { return strcasecmp(state ? state : "", accepted) == 0; });
    };
    switch (operation) {
    case kJobKill:
    case kJobChangePriority: return in({"Running", "Pending", "Waiting", "Suspended", "Queued"});
    case kJobSuspend: return in({"Running", "Pending", "Waiting", "Queued"});
    case kJobResume: return in({"Suspended", "Pending"});
    default:
        return true;
    }
}

int VerifyTimeFormat(const std::string& text, int64_t& seconds) {
    int numbers[6] = {};
    // A number that does not fit an int is out of range, never the number it would wrap to.
    if (kslib::scanDateTime(text, numbers) < 0) return kTimeFieldOutOfRange;
    const kslib::CalendarTime time = kslib::calendarTime(numbers);
    if (!kslib::inRange(time)) return kTimeFieldOutOfRange;
    const kslib::LocalSeconds local = kslib::localSeconds(time);
    seconds = local.seconds;
    return local.exists ? 0 : kTimeDoesNotExist;
}

int VerifyTimeFormat(std::string text) {
    int64_t seconds = 0;
    return VerifyTimeFormat(text, seconds);
}

void ConvertToStrTime(int32_t seconds, std::string& text) {
    std::time_t when = seconds;
    std::tm local{};
    char buffer[100] = {};
    if (localtime_r(&when, &local))
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%d:%d", local.tm_mon + 1, local.tm_mday,
                      local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    text = buffer;
}

int ValidateSubclientContent(std::list<std::string> content, int appType) {
    for (const auto& entry : content) {
        if (isExchangeDatabase(appType)) {
            if (countBackslashParts(entry) != 2) return kExchangeContentMalformed;
        } else if (entry == "/" || entry == "\\") {
            return kSdkContentIsWholeRoot;
        }
    }
    return 0;
}

int ContentDuplicateCheck(std::list<std::string> content, const _YDiscoverContentInfo* discovered, int count,
                          int appType, std::vector<std::string>& matches, const char* name,
                          YAPI_OutputMode mode, std::string* out) {
    if (!isExchangeDatabase(appType)) return 0;
    OutputFormatter formatter(name ? name : "", mode, out);
    std::vector<std::string> names;
    for (int i = 0; discovered && i < count; ++i)
        names.emplace_back(discovered[i].name, strnlen(discovered[i].name, sizeof discovered[i].name));

    for (const auto& entry : content) {
        bool found = false;
        for (const auto& discoveredName : names) {
            if (startsWithIgnoringCase(discoveredName, entry)) {
                matches.push_back(discoveredName);
                found = true;
            }
        }
        if (found) continue;
        // The SDK's text is data: its placeholder gets the entry, and the
        // result is printed as a value, never read as a format.
        const YSDKResult code = kSdkContentNotDiscovered;
        const char* sdkText = YSDKGetErrorString(&code);
        formatter.DisplayError(kSdkContentNotDiscovered, "%s",
                               FillPlaceholders(sdkText ? sdkText : "", {entry}).c_str());
        if (!names.empty()) {
            formatter.SPrintf("Discovered Contents:");
            for (const auto& discoveredName : names) formatter.SPrintf("%S\n", discoveredName.c_str());
        }
        return kSdkContentNotDiscovered;
    }
    return 0;
}

void FixWildCardContent(std::list<std::string>& content) {
    for (auto& entry : content) entry += "\\/\\/";
}

const char* GetLocationName(int32_t type) {
    switch (type) {
    case kListedStationary: return "Stationary";
    case kListedTransit: return "Transit";
    default:
        return "";
    }
}

const char* GetScheduledPolicyStatus(bool disabled) { return disabled ? "Disabled" : "Enabled"; }

const char* GetReplicationPairState(int32_t state) {
    static const char* const kStates[] = {
        "NewPair", "PreparingForReplication", "InitialSync", "Paused", "PausePending",
        "ResumePending", "Stopped", "StopPending", "Replicating", "Failed",
        "Replicating", "SystemAborting", "SystemAborted", "Unknown", "LastValidState",
    };
    if (state < 0 || state >= static_cast<int32_t>(std::size(kStates))) return "Unknown";
    return kStates[state];
}

bool YCLIsUnix(int32_t platform) {
    static constexpr int32_t kUnixPlatforms[] = {
        6,   7,   14,  15,  20,  22,  23,  25,  26,  28,  30,  33,  36,  38,  40,  42,  43,  44,  47,  49,  50,
        51,  52,  53,  54,  57,  58,  59,  60,  61,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,
        80,  81,  82,  83,  85,  86,  87,  88,  89,  90,  91,  92,  95,  96,  97,  98,  100, 101, 102, 103, 104,
        105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 201, 202, 203, 204, 205, 206, 207,
    };
    static_assert(std::size(kUnixPlatforms) == 81);
    return std::binary_search(std::begin(kUnixPlatforms), std::end(kUnixPlatforms), platform);
}

bool isUNCPath(const char*) { return false; }
