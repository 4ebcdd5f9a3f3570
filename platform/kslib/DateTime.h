#pragma once
// Date-times as the commands write them, "a/b/c hour:minute:second", read
// into their numbers and turned into seconds since the epoch. The commands'
// checks and the stand-in Hubserve read them through these alone.

#include <cstdint>
#include <string>

namespace kslib {

// Reads the text as sscanf reads it with "%d/%d/%d %d:%d:%d%c" (white space
// before each number, any run of white space for the blank), but each number
// whole: one that does not fit an int answers -1 instead of a number it would
// wrap to. Otherwise answers how many numbers were read (0 to 6), or 7 when
// the six are followed by more text. The numbers not read keep their values.
int scanDateTime(const std::string& text, int (&numbers)[6]);

// A date and a time of day, each field as written (the month from 1).
struct CalendarTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The six numbers of a date-time: month/day/year, or year/month/day when the
// first is 13 or more; then hour, minute and second.
CalendarTime calendarTime(const int (&numbers)[6]);

// Whether every field lies in its range: the year from 1900, the month 1 to
// 12, the day 1 to 31, the hour 0 to 23, the minute and second 0 to 59.
bool inRange(const CalendarTime& time);

// Which offset a local time is read with: the one the zone has on that date
// (daylight saving time where it applies), or always the standard one.
enum class Daylight { AsOnThatDate, Off };

struct LocalSeconds {
    int64_t seconds = -1;  // mktime's result
    // mktime converted the fields. Its -1 alone says nothing: it is also the
    // true value of the second before the epoch (12/31/1969 23:59:59 UTC).
    bool converted = false;
    // Converted, and mktime moved no field: false for 30 February, or for a
    // local time that a time zone's change skips (an hour, or a whole day).
    bool exists = false;
};

// The local time in seconds since the epoch, as mktime converts it (fields
// out of their ranges carry over into the next).
LocalSeconds localSeconds(const CalendarTime& time, Daylight daylight = Daylight::AsOnThatDate);

}  // namespace kslib
