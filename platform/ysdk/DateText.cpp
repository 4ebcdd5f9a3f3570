#include "ysdk/DateText.h"

#include <cctype>
#include <climits>

namespace ysdk {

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

int scanDateTime(const std::string& text, int (&fields)[6]) {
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
        const Number read = readNumber(p, fields[i]);
        if (read == Number::TooLarge) return -1;
        if (read == Number::Missing) return i;
    }
    return *p != '\0' ? 7 : 6;
}

}  // namespace ysdk
