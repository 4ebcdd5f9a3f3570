// Date-times as the commands write them ("a/b/c hour:minute[:second]"): read
// field by field, each a whole int (nothing wraps), and turned into seconds as
// local time.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "kslib/DateTime.h"
#include "support/Harness.h"

namespace date_time_test {

TEST(DateTimeTest, ReadsEachFieldWholeAndRefusesWhatDoesNotFitAnInt) {
    struct Case {
        const char* text;
        int read;
        std::vector<int> fields;  // the fields read, when read is 5 or 6
    } cases[] = {
        {"12/31/2030 10:00:30", 6, {12, 31, 2030, 10, 0, 30}},
        {"2030/12/31 10:00", 5, {2030, 12, 31, 10, 0}},
        {" 1/ 2/ 3   4: 5: 6", 6, {1, 2, 3, 4, 5, 6}},
        {"+1/-2/3 4:5:6", 6, {1, -2, 3, 4, 5, 6}},
        {"1/2/3 4:5:6 and more", 7, {}},
        {"1/2/3 4:5:6x", 7, {}},
        {"1/2/3 4", 4, {}},
        {"1-2-3", 1, {}},
        {"", 0, {}},
        {"2147483647/1/1 0:0", 5, {2147483647, 1, 1, 0, 0}},
        {"-2147483648/1/1 0:0", 5, {-2147483648, 1, 1, 0, 0}},
        {"4294969296/1/1 10:00", -1, {}},
        {"2147483648/1/1 10:00", -1, {}},
        {"1/1/2031 4294967306:00", -1, {}},
        {"1/1/2031 10:00:4294967306", -1, {}},
        {"1/1/2031 10:00:99999999999999999999999", -1, {}},
    };
    for (const Case& c : cases) {
        int fields[6] = {};
        EXPECT_EQ(kslib::scanDateTime(c.text, fields), c.read) << c.text;
        if (c.read == 5 || c.read == 6) {
            EXPECT_EQ(std::vector<int>(fields, fields + c.read), c.fields) << c.text;
        }
    }
}

// A calendar time as year/month/day hour:minute:second.
std::string shown(const kslib::CalendarTime& time) {
    return std::to_string(time.year) + "/" + std::to_string(time.month) + "/" + std::to_string(time.day) + " " +
           std::to_string(time.hour) + ":" + std::to_string(time.minute) + ":" + std::to_string(time.second);
}

TEST(DateTimeTest, TakesTheYearFirstFromThirteenOnAndChecksEachFieldAtItsLimits) {
    struct Order {
        int numbers[6];
        const char* time;
    } orders[] = {
        {{12, 31, 2020, 23, 59, 58}, "2020/12/31 23:59:58"},
        {{13, 1, 2, 3, 4, 5}, "13/1/2 3:4:5"},
        {{2020, 12, 31, 0, 0, 0}, "2020/12/31 0:0:0"},
        {{1, 2, 3, 4, 5, 6}, "3/1/2 4:5:6"},
    };
    for (const Order& o : orders) EXPECT_EQ(shown(kslib::calendarTime(o.numbers)), o.time);
    struct Range {
        kslib::CalendarTime time;
        bool inRange;
    } ranges[] = {
        {{1900, 1, 1, 0, 0, 0}, true},
        {{2038, 12, 31, 23, 59, 59}, true},
        {{1899, 12, 31, 23, 59, 59}, false},
        {{INT_MIN, 1, 1, 0, 0, 0}, false},
        {{2020, 0, 1, 0, 0, 0}, false},
        {{2020, 13, 1, 0, 0, 0}, false},
        {{2020, 1, 0, 0, 0, 0}, false},
        {{2020, 1, 32, 0, 0, 0}, false},
        {{2020, 1, 1, -1, 0, 0}, false},
        {{2020, 1, 1, 24, 0, 0}, false},
        {{2020, 1, 1, 0, -1, 0}, false},
        {{2020, 1, 1, 0, 60, 0}, false},
        {{2020, 1, 1, 0, 0, -1}, false},
        {{2020, 1, 1, 0, 0, 60}, false},
    };
    for (const Range& r : ranges) EXPECT_EQ(kslib::inRange(r.time), r.inRange) << shown(r.time);
}

TEST(DateTimeTest, ConvertsLocalTimeWithTheOffsetTheZoneHasOnThatDate) {
    using kslib::Daylight;
    const char* const kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
    // A zone whose daylight saving time is half an hour: 02:00 to 02:29 is skipped.
    const char* const kHalfHourShift = "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0";
    // A zone that skips a whole day, 30 December, moving from UTC-10 to UTC+14
    // at its start (as the date line moved past Samoa at the end of 2011).
    const char* const kSkippedDay = "<-10>10<+14>-14,J364/0,J59/0";
    enum Answer { Exists, Moved, Failed };
    struct Case {
        const char* zone;
        kslib::CalendarTime time;
        Daylight daylight;
        int64_t seconds;
        Answer answer;
    } cases[] = {
        {"UTC0", {2020, 12, 31, 23, 59, 59}, Daylight::AsOnThatDate, 1609459199, Exists},
        {"UTC0", {1900, 1, 1, 0, 0, 0}, Daylight::AsOnThatDate, -2208988800, Exists},
        // A day the month lacks carries over into the next month.
        {"UTC0", {2021, 2, 30, 10, 0, 0}, Daylight::AsOnThatDate, 1614679200, Moved},
        {"UTC0", {2021, 2, 28, 10, 0, 0}, Daylight::AsOnThatDate, 1614506400, Exists},
        // The second before the epoch is -1, which is also mktime's answer for a failure.
        {"UTC0", {1969, 12, 31, 23, 59, 58}, Daylight::AsOnThatDate, -2, Exists},
        {"UTC0", {1969, 12, 31, 23, 59, 59}, Daylight::AsOnThatDate, -1, Exists},
        {"UTC0", {1970, 1, 1, 0, 0, 0}, Daylight::AsOnThatDate, 0, Exists},
        {kCentralEurope, {1970, 1, 1, 0, 59, 59}, Daylight::AsOnThatDate, -1, Exists},
        // A year past what the calendar record holds, once the months carry over.
        {"UTC0", {INT_MAX, INT_MAX, 1, 0, 0, 0}, Daylight::AsOnThatDate, -1, Failed},
        {"UTC0", {INT_MIN, 1, 1, 0, 0, 0}, Daylight::AsOnThatDate, -1, Failed},
        {"UTC0", {2020, INT_MIN, 1, 0, 0, 0}, Daylight::AsOnThatDate, -1, Failed},
        {kCentralEurope, {2026, 1, 15, 12, 0, 0}, Daylight::AsOnThatDate, 1768474800, Exists},
        {kCentralEurope, {2026, 7, 1, 12, 0, 0}, Daylight::AsOnThatDate, 1782900000, Exists},
        // The last second before the spring change, the skipped hour and the first after it.
        {kCentralEurope, {2026, 3, 29, 1, 59, 59}, Daylight::AsOnThatDate, 1774745999, Exists},
        {kCentralEurope, {2026, 3, 29, 2, 30, 0}, Daylight::AsOnThatDate, 1774747800, Moved},
        {kCentralEurope, {2026, 3, 29, 3, 0, 0}, Daylight::AsOnThatDate, 1774746000, Exists},
        {kHalfHourShift, {2026, 10, 4, 1, 59, 59}, Daylight::AsOnThatDate, 1791041399, Exists},
        {kHalfHourShift, {2026, 10, 4, 2, 15, 0}, Daylight::AsOnThatDate, 1791042300, Moved},
        {kHalfHourShift, {2026, 10, 4, 2, 30, 0}, Daylight::AsOnThatDate, 1791041400, Exists},
        // The day before the skipped one, the skipped day (its noon read as the
        // next day's: only the day moves) and the day after.
        {kSkippedDay, {2011, 12, 29, 23, 59, 59}, Daylight::AsOnThatDate, 1325239199, Exists},
        {kSkippedDay, {2011, 12, 30, 12, 0, 0}, Daylight::AsOnThatDate, 1325282400, Moved},
        {kSkippedDay, {2011, 12, 31, 0, 0, 0}, Daylight::AsOnThatDate, 1325239200, Exists},
        // Standard time all year: a summer noon is an hour later than the zone's own.
        {kCentralEurope, {2026, 1, 15, 12, 0, 0}, Daylight::Off, 1768474800, Exists},
        {kCentralEurope, {2026, 7, 1, 12, 0, 0}, Daylight::Off, 1782903600, Moved},
    };
    for (const Case& c : cases) {
        ytest::PinnedZone zone(c.zone);
        const kslib::LocalSeconds local = kslib::localSeconds(c.time, c.daylight);
        EXPECT_EQ(local.seconds, c.seconds) << c.zone << " " << shown(c.time);
        EXPECT_EQ(local.converted, c.answer != Failed) << c.zone << " " << shown(c.time);
        EXPECT_EQ(local.exists, c.answer == Exists) << c.zone << " " << shown(c.time);
    }
}

}  // namespace date_time_test
