#include <cstdio>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_schedules_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ListSchedulesTest : public ytest::CommandTest {};

const std::string kUsage =
    "Usage: schedule [-hs hubserver] [-day weekday] [-hour hour] [-tf tokenfile] [-tk token] [-h]\n";
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

struct Slot {
    std::string label;
    int backup = 0, restore = 0, admin = 0;
};

std::string Label(int day, int hour) {
    char label[8];
    std::snprintf(label, sizeof label, "%s %02d", kDays[day], hour);
    return label;
}

// The slots of the given days and hours, day by day, every count 0 but those
// of the slots given with counts.
std::vector<Slot> Slots(const std::vector<int>& days, const std::vector<int>& hours, const std::vector<Slot>& counted) {
    std::vector<Slot> slots;
    for (int day : days) {
        for (int hour : hours) {
            Slot slot{Label(day, hour)};
            for (const Slot& known : counted)
                if (known.label == slot.label) slot = known;
            slots.push_back(slot);
        }
    }
    return slots;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> values;
    for (int value = from; value <= to; ++value) values.push_back(value);
    return values;
}

std::string Grid(const std::vector<Slot>& slots) {
    std::string grid = Line({{"DAY & HOUR", 14}, {"BACKUPJOBS", 14}, {"RESTOREJOBS", 15}, {"ADMINJOBS", 13}}) +
                       Line({{"----------", 14}, {"----------", 14}, {"-----------", 15}, {"---------", 13}});
    for (const Slot& slot : slots)
        grid += Line({{slot.label, 14},
                      {std::to_string(slot.backup), 14},
                      {std::to_string(slot.restore), 15},
                      {std::to_string(slot.admin), 13}});
    return grid;
}

// The fixture's slots as the grid shows them: the first "Mon 09" record wins
// and "sun 01" is written otherwise than the grid's labels.
const std::vector<Slot> kCounted{{"Sun 00", 4, 0, 1}, {"Mon 09", 3, 1, 0}, {"Sat 23", 0, 1, 2}};

TEST_F(ListSchedulesTest, LaysTheSlotsOutAsAGrid) {
    traceCalls();
    const std::string helpPage =
        ytest::SessionHelpPage("Lists weekly and daily schedules", kUsage,
                               {{"day", "Week day (0-Sunday ... 6-Saturday)"}, {"hour", "Hour (0-23)"}});
    const std::vector<ytest::Printed> badDay{Error("schedule: Error 0x319: Invalid Day 7 - Not within Range 0 - 6\n")};
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // day and hour of the request; no request when empty
    } cases[] = {
        {"the whole week", "", 0, {Text(Grid(Slots(Range(0, 6), Range(0, 23), kCounted)))}, {"-1", "-1"}},
        {"one day", " -day 1", 0, {Text(Grid(Slots({1}, Range(0, 23), kCounted)))}, {"1", "-1"}},
        {"one hour across the week", " -HOUR 9", 0, {Text(Grid(Slots(Range(0, 6), {9}, kCounted)))}, {"-1", "9"}},
        {"one slot: the records as answered", " -day 0 -hour 0", 0, {Text(Grid({{"Sun 00", 4, 0, 1}}))}, {"0", "0"}},
        {"one slot keeps a label written otherwise", " -day 0 -hour 1", 0, {Text(Grid({{"sun 01", 5, 5, 5}}))},
         {"0", "1"}},
        {"one slot without records", " -day 0 -hour 5", 0, {}, {"0", "5"}},
        {"a day without a value is Sunday", " -day", 0, {Text(Grid(Slots({0}, Range(0, 23), kCounted)))},
         {"0", "-1"}},
        {"a day that is not a number is Sunday", " -day abc", 0, {Text(Grid(Slots({0}, Range(0, 23), kCounted)))},
         {"0", "-1"}},
        {"a day out of range", " -day 7", 1, badDay, {}},
        {"an hour out of range", " -hour 24", 1,
         {Error("schedule: Error 0x31a: Invalid Hour 24 - Not within Range 0 - 23\n")}, {}},
        {"a quoted negative hour", " -hour \"-1\"", 1,
         {Error("schedule: Error 0x31a: Invalid Hour -1 - Not within Range 0 - 23\n")}, {}},
        // The dash ends the value: hour 0, then -1 is an option word.
        {"a bare negative hour", " -hour -1", 1,
         {Error("schedule: Error 0x301: Unsupported option -1\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"a range error before help", " -day 7 -h", 1, badDay, {}},
        {"help before a range error", " -h -day 7", 0, {Text(helpPage)}, {}},
    };
    expectRuns(yclListSchedules, cases, [&](const Case& c) {
        expectSent("YSDKGetSchedules", {"day", "hour"}, c.sent, c.what);
        EXPECT_EQ(journal("YSDKInitialize").empty(), c.sent.empty()) << c.what;
    });
    clearJournal();
    ytest::runCommand(yclListSchedules, "");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetSchedules", "YSDKDeInitialize"}));
}

// Both ends of each range: day 0 to 6, hour 0 to 23.
TEST_F(ListSchedulesTest, TheEndsOfTheRangesAreTakenAndOneBeyondIsRefused) {
    traceCalls();
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // day and hour of the request; no request when empty
    } cases[] = {
        {"the last day and hour", " -day 6 -hour 23", 0, {Text(Grid({{"Sat 23", 0, 1, 2}}))}, {"6", "23"}},
        {"the last day", " -day 6", 0, {Text(Grid(Slots({6}, Range(0, 23), kCounted)))}, {"6", "-1"}},
        {"the last hour", " -hour 23", 0, {Text(Grid(Slots(Range(0, 6), {23}, kCounted)))}, {"-1", "23"}},
        {"the first day and hour", " -day 0 -hour 0", 0, {Text(Grid({{"Sun 00", 4, 0, 1}}))}, {"0", "0"}},
        {"a day after the last", " -day 7 -hour 23", 1,
         {Error("schedule: Error 0x319: Invalid Day 7 - Not within Range 0 - 6\n")}, {}},
        {"an hour after the last", " -day 6 -hour 24", 1,
         {Error("schedule: Error 0x31a: Invalid Hour 24 - Not within Range 0 - 23\n")}, {}},
        {"a day before the first", " -day \"-1\"", 1,
         {Error("schedule: Error 0x319: Invalid Day -1 - Not within Range 0 - 6\n")}, {}},
    };
    expectRuns(yclListSchedules, cases, [&](const Case& c) {
        expectSent("YSDKGetSchedules", {"day", "hour"}, c.sent, c.what);
    });
}

TEST_F(ListSchedulesTest, AWeekWithoutSlotsIsAllZeros) {
    changeHubcell("DELETE FROM schedule_slots;");
    const std::string grid = Grid(Slots(Range(0, 6), Range(0, 23), {}));
    expectRun(yclListSchedules, "", 0, {Text(grid)});
    answerNullArray("YSDKGetSchedules");
    expectRun(yclListSchedules, "", 0, {Text(grid)}, "no array");
}

TEST_F(ListSchedulesTest, AFailingCallPrintsOnlyItsError) {
    traceCalls();
    expectFailuresPrintNothing(yclListSchedules, "schedule", "",
                               {"YSDKInitialize", "YSDKGetSchedules", "YSDKDeInitialize"});
}

}  // namespace list_schedules_test
