// The stand-in reads the date-times of requests ("a/b/c hour:minute[:second]")
// field by field, each a whole int: nothing wraps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ysdk/DateText.h"

namespace {

TEST(DateTextTest, ReadsEachFieldWholeAndRefusesWhatDoesNotFitAnInt) {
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
        EXPECT_EQ(ysdk::scanDateTime(c.text, fields), c.read) << c.text;
        if (c.read == 5 || c.read == 6) {
            EXPECT_EQ(std::vector<int>(fields, fields + c.read), c.fields) << c.text;
        }
    }
}

}  // namespace
