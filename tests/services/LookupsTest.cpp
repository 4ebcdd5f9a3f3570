#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <list>
#include <string>
#include <vector>

#include "kslib/Placeholders.h"
#include "sdk/YSDK.h"
#include "services/Lookups.h"
#include "support/Harness.h"

namespace lookups_test {

using ytest::PinnedZone;

constexpr int64_t kUntouched = -42;

struct TimeCase {
    const char* text;
    int code;
    int64_t seconds;  // kUntouched: left as it was
};

void checkTimes(const TimeCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const auto& c = cases[i];
        int64_t seconds = kUntouched;
        EXPECT_EQ(VerifyTimeFormat(c.text, seconds), c.code) << c.text;
        EXPECT_EQ(VerifyTimeFormat(std::string(c.text)), c.code) << c.text;
        // A date-time that does not exist still hands back mktime's seconds.
        if (c.code != 790 || c.seconds != kUntouched) {
            EXPECT_EQ(seconds, c.seconds) << c.text;
        }
    }
}

TEST(VerifyTimeFormat, ReadsBothDateOrdersAndChecksEveryField) {
    PinnedZone zone("UTC0");
    const TimeCase cases[] = {
        {"12/31/2020 23:59:59", 0, 1609459199},
        {"2020/12/31 23:59:59", 0, 1609459199},
        {"  +12/ 31/2020\t\t23:59:59 and the rest", 0, 1609459199},
        {"2/29/2020", 0, 1582934400},
        {"2/29/2020T10:00:00", 0, 1582934400},
        {"2/30/2021 10:00:00", 790, 1614679200},
        {"4/31/2021 00:00:00", 790, 1619827200},
        {"13/01/2020 00:00:00", 789, kUntouched},
        {"12/31/20 10:00:00", 789, kUntouched},
        {"1/2/2020 24:00:00", 789, kUntouched},
        {"1/2/2020 23:60:00", 789, kUntouched},
        {"1/2/2020 23:00:60", 789, kUntouched},
        {"1/2/2020 -1:00:00", 789, kUntouched},
        {"1/0/2020", 789, kUntouched},
        {"1/32/2020", 789, kUntouched},
        {"2020/13/01 00:00:00", 789, kUntouched},
        {"1/2/1899 00:00:00", 789, kUntouched},
        {"1/1/1900 00:00:00", 0, -2208988800},
        // The second before the epoch is -1, as a failed conversion would read.
        {"12/31/1969 23:59:59", 0, -1},
        {"1969/12/31 23:59:58", 0, -2},
        {"", 789, kUntouched},
        {"no number at all", 789, kUntouched},
        {"1/2/2020 99999999999999999999:00:00", 789, kUntouched},
        {"-99999999999999999999/2/2020", 789, kUntouched},
        // A year that does not fit an int is out of range, never a year it wraps to.
        {"4294969296/1/1 00:00:00", 789, kUntouched},
        {"1/1/4294969296 00:00:00", 789, kUntouched},
        {"2147483648/1/1 00:00:00", 789, kUntouched},
        {"1/1/2020 00:00:4294967355", 789, kUntouched},
    };
    checkTimes(cases, std::size(cases));
}

TEST(VerifyTimeFormat, ReadsLocalTimeAndRefusesASkippedHour) {
    PinnedZone zone("EST5EDT,M3.2.0,M11.1.0");
    const TimeCase cases[] = {
        {"1/1/2021 00:00:00", 0, 1609477200},
        {"3/14/2021 01:59:59", 0, 1615705199},
        {"2021/3/14 03:00:00", 0, 1615705200},
    };
    checkTimes(cases, std::size(cases));

    int64_t seconds = kUntouched;
    EXPECT_EQ(VerifyTimeFormat("3/14/2021 02:30:00", seconds), 790);
    EXPECT_NE(seconds, kUntouched);
    // The hour repeated when daylight saving ends exists.
    EXPECT_EQ(VerifyTimeFormat("11/7/2021 01:30:00"), 0);
}

TEST(ConvertToStrTime, WritesLocalTimeWithoutLeadingZeros) {
    struct Case {
        const char* zone;
        int32_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {"UTC0", 1615107900, "3/7/2021 9:5:0"},
        {"UTC0", 1609459199, "12/31/2020 23:59:59"},
        {"EST5EDT,M3.2.0,M11.1.0", 1615107900, "3/7/2021 4:5:0"},
        {"UTC0", 0, "1/1/1970 0:0:0"},
        {"UTC0", -2147483647 - 1, "12/13/1901 20:45:52"},
    };
    for (const auto& c : cases) {
        PinnedZone zone(c.zone);
        std::string text = "before";
        ConvertToStrTime(c.seconds, text);
        EXPECT_EQ(text, c.text);
        int64_t back = 0;
        EXPECT_EQ(VerifyTimeFormat(text, back), 0) << text;
        EXPECT_EQ(back, c.seconds) << text;
    }
}

TEST(JobOperations, WordsAndTheStatesThatAcceptThem) {
    struct WordCase {
        const char* word;
        int32_t code;
    };
    const WordCase words[] = {
        {"KILL", 0x20}, {"suspend", 0x21}, {"Resume", 0x22}, {"changePriority", 0x6a}, {"pin", 0x67},
        {"UNPIN", 0x68}, {"setpercentcomplete", 0x96}, {"stop", 0}, {"", 0}, {"kill ", 0}, {nullptr, 0},
    };
    for (const auto& w : words) EXPECT_EQ(GetJobOperationId(w.word), w.code) << (w.word ? w.word : "null");

    struct StateCase {
        const char* state;
        int operation;
        bool accepted;
    };
    const StateCase states[] = {
        {"running", 0x20, true},   {"Queued", 0x20, true},     {"Completed", 0x20, false},
        {"SUSPENDED", 0x21, false}, {"waiting", 0x21, true},   {"suspended", 0x22, true},
        {"Pending", 0x22, true},    {"Running", 0x22, false},  {"Suspended", 0x6a, true},
        {"Failed", 0x6a, false},    {"Completed", 0x67, true}, {"anything", 0x96, true},
    };
    for (const auto& s : states)
        EXPECT_EQ(IsValidOperation(s.state, s.operation), s.accepted) << s.state << " " << s.operation;
}

TEST(SubclientContent, ExchangeEntriesNeedTwoPartsAndRootsAreRefused) {
    struct Case {
        int appType;
        std::list<std::string> content;
        int code;
    };
    const Case cases[] = {
        {53, {"SG1\\DB1"}, 0},
        {53, {"SG1\\DB1\\extra"}, 800},
        {53, {"SG1"}, 800},
        {53, {"\\SG1\\\\DB1\\"}, 0},
        {9, {"SG1\\DB1", "SG2"}, 800},
        {15, {""}, 800},
        {53, {"/"}, 800},
        {33, {"/"}, 0x311},
        {33, {"\\"}, 0x311},
        {33, {"/data"}, 0},
        {33, {"/data", "/", "SG1"}, 0x311},
        {33, {"", "//"}, 0},
        {33, {}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateSubclientContent(c.content, c.appType), c.code) << c.appType;
}

TEST(SubclientContent, WildcardMarkerIsAppendedEachTime) {
    std::list<std::string> content{"/data", ""};
    FixWildCardContent(content);
    EXPECT_EQ(content, (std::list<std::string>{"/data\\/\\/", "\\/\\/"}));
    FixWildCardContent(content);
    EXPECT_EQ(content, (std::list<std::string>{"/data\\/\\/\\/\\/", "\\/\\/\\/\\/"}));
}

std::vector<_YDiscoverContentInfo> discoveredNames(const std::vector<std::string>& names) {
    std::vector<_YDiscoverContentInfo> records(names.size());
    for (size_t i = 0; i < names.size(); ++i) names[i].copy(records[i].name, sizeof records[i].name - 1);
    return records;
}

// The error line the check prints for an entry that matched nothing.
std::string missingEntryLine(const std::string& entry) {
    const YSDKResult code = 0x321;
    return "subclient: Error 0x321: " + FillPlaceholders(YSDKGetErrorString(&code), {entry}) + "\n";
}

TEST(SubclientContent, DuplicateCheckMatchesDiscoveredNamesByPrefix) {
    const auto discovered = discoveredNames({"First Storage Group", "first2", "Second\\DB"});
    struct Case {
        const char* name;
        int appType;
        std::list<std::string> content;
        int count;
        int code;
        std::vector<std::string> matches;
        std::string output;
    };
    const Case cases[] = {
        {"every name with the prefix", 53, {"first"}, 3, 0, {"First Storage Group", "first2"}, ""},
        {"entries in order", 9, {"second", "FIRST2"}, 3, 0, {"Second\\DB", "first2"}, ""},
        {"other agent types are not looked at", 33, {"missing"}, 3, 0, {}, ""},
        {"no discovered names", 53, {"first"}, 0, 0x321, {}, missingEntryLine("first")},
        {"a miss stops the check", 15, {"first2", "third", "second"}, 3, 0x321, {"first2"},
         missingEntryLine("third") + "Discovered Contents:First Storage Group\nfirst2\nSecond\\DB\n"},
        {"an entry longer than the name", 53, {"first22"}, 3, 0x321, {},
         missingEntryLine("first22") + "Discovered Contents:First Storage Group\nfirst2\nSecond\\DB\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> matches;
        std::string output;
        int code = 0;
        auto io = ytest::capture([&] {
            code = ContentDuplicateCheck(c.content, discovered.data(), c.count, c.appType, matches, "subclient",
                                         YAPI_API, &output);
        });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(matches, c.matches);
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(io.out + io.err, "");
    }
}

TEST(SubclientContent, DuplicateCheckPrintsOnTheConsoleAndKeepsEarlierMatches) {
    const auto discovered = discoveredNames({"SG1\\DB1"});
    std::vector<std::string> matches{"earlier"};
    std::string output;
    int code = 0;
    auto io = ytest::capture([&] {
        code = ContentDuplicateCheck({"sg1", "%s%n%s"}, discovered.data(), 1, 53, matches, "subclient",
                                     YAPI_CONSOLE, &output);
    });
    EXPECT_EQ(code, 0x321);
    EXPECT_EQ(matches, (std::vector<std::string>{"earlier", "SG1\\DB1"}));
    EXPECT_EQ(io.err, missingEntryLine("%s%n%s"));
    EXPECT_EQ(io.out, "Discovered Contents:SG1\\DB1\n");
    EXPECT_EQ(output, missingEntryLine("%s%n%s"));
}

TEST(StateTexts, LocationsPoliciesPairsAndPlatforms) {
    EXPECT_STREQ(GetLocationName(6), "Stationary");
    EXPECT_STREQ(GetLocationName(10), "Transit");
    EXPECT_STREQ(GetLocationName(4), "");
    EXPECT_STREQ(GetLocationName(-6), "");
    EXPECT_STREQ(GetScheduledPolicyStatus(true), "Disabled");
    EXPECT_STREQ(GetScheduledPolicyStatus(false), "Enabled");

    const char* const pairStates[] = {
        "NewPair", "PreparingForReplication", "InitialSync", "Paused", "PausePending",
        "ResumePending", "Stopped", "StopPending", "Replicating", "Failed",
        "Replicating", "SystemAborting", "SystemAborted", "Unknown", "LastValidState",
    };
    for (int32_t state = 0; state < 15; ++state) EXPECT_STREQ(GetReplicationPairState(state), pairStates[state]);
    for (int32_t state : {15, -1, INT32_MIN, INT32_MAX}) EXPECT_STREQ(GetReplicationPairState(state), "Unknown");

    struct PlatformCase {
        int32_t id;
        bool isUnix;
    };
    const PlatformCase platforms[] = {
        {1, false},  {6, true},    {7, true},    {8, false},   {33, true},   {84, false}, {85, true},
        {99, false}, {100, true},  {115, true},  {116, false}, {200, false}, {201, true}, {207, true},
        {208, false}, {-6, false}, {0, false},
    };
    for (const auto& p : platforms) EXPECT_EQ(YCLIsUnix(p.id), p.isUnix) << p.id;

    EXPECT_FALSE(isUNCPath("\\\\server\\share"));
    EXPECT_FALSE(isUNCPath("/data"));
}

}  // namespace lookups_test
