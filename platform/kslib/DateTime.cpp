#include "kslib/DateTime.h"

#include <cctype>
#include <climits>
#include <ctime>

namespace kslib {

namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

enum class Number { Read, Missing, TooLarge };

// One number at p: white space, a sign, digits.
Number readNumber(const char*& p, int& value) {
    while (isBlank(*p)) ++p;
    const bool negative = *p == '-';
    const char* digits = p + (*p == '-' || *p == '+' ? 1 : 0);
    if (!isDigit(*digits)) return Number::Missing;
    long long number = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (p = digits; isDigit(*p); ++p) {
        number = number * 10 + (*p - '0');
        if (number > limit) return Number::TooLarge;
    }
    value = static_cast<int>(negative ? -number : number);
    return Number::Read;
}

}  // namespace

int scanDateTime(const std::string& text, int (&numbers)[6]) {
    const char* p = text.c_str();
    // What comes before each number: '/', '/', any white space, ':', ':'.
    const char before[6] = {0, '/', '/', ' ', ':', ':'};
    for (int i = 0; i < 6; ++i) {
        if (before[i] == ' ') {
            while (isBlank(*p)) ++p;
        } else if (before[i] != 0) {
            if (*p != before[i]) return i;
            ++p;
        }
        const Number read = readNumber(p, numbers[i]);
        if (read == Number::TooLarge) return -1;
        if (read == Number::Missing) return i;
    }
    return *p != '\0' ? 7 : 6;
}

CalendarTime calendarTime(const int (&numbers)[6]) {
    const bool yearFirst = numbers[0] > 12;
    return {.year = yearFirst ? numbers[0] : numbers[2],
            .month = yearFirst ? numbers[1] : numbers[0],
            .day = yearFirst ? numbers[2] : numbers[1],
            .hour = numbers[3],
            .minute = numbers[4],
            .second = numbers[5]};
}

bool inRange(const CalendarTime& time) {
    return time.year >= 1900 && time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= 31 &&
           time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
           time.second <= 59;
}

LocalSeconds localSeconds(const CalendarTime& time, Daylight daylight) {
    // A year or month whose form in the calendar record would not fit an int has no seconds.
    if (time.year < INT_MIN + 1900 || time.month == INT_MIN) return {};
    std::tm calendar{};
    calendar.tm_year = time.year - 1900;
    calendar.tm_mon = time.month - 1;
    calendar.tm_mday = time.day;
    calendar.tm_hour = time.hour;
    calendar.tm_min = time.minute;
    calendar.tm_sec = time.second;
    calendar.tm_isdst = daylight == Daylight::Off ? 0 : -1;
    // mktime sets the day of the week only when it converts: a -1 that it
    // leaves in place tells a failure from the second before the epoch.
    constexpr int kNotConverted = -1;
    calendar.tm_wday = kNotConverted;
    const std::time_t seconds = std::mktime(&calendar);
    const bool converted = seconds != static_cast<std::time_t>(-1) || calendar.tm_wday != kNotConverted;
    const bool moved = calendar.tm_year != time.year - 1900 || calendar.tm_mon != time.month - 1 ||
                       calendar.tm_mday != time.day || calendar.tm_hour != time.hour ||
                       calendar.tm_min != time.minute || calendar.tm_sec != time.second;
    return {.seconds = static_cast<int64_t>(seconds), .converted = converted, .exists = converted && !moved};
}

}  // namespace kslib
