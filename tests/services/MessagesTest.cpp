// The reading of a number a command stores: both ends of the int range and
// one beyond each, the signs and blanks it takes, and the near misses it
// refuses.

#include "services/Messages.h"

#include <gtest/gtest.h>

#include <string>

namespace messages_test {

TEST(ReadWholeInt, ReadsAWholeNumberWithinTheIntRangeAndNothingElse) {
    const struct {
        std::string text;
        bool read;
        int number;  // when read
    } cases[] = {
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-2147483648", true, -2147483647 - 1},
        {"-2147483649", false, 0},
        {"+7", true, 7},
        {" 7\t", true, 7},
        {"007", true, 7},
        {"-0", true, 0},
        {"", false, 0},
        {" ", false, 0},
        {"+", false, 0},
        {"- 7", false, 0},
        {"+-7", false, 0},
        {"7 7", false, 0},
        {"7abc", false, 0},
        {"0x7", false, 0},
        {"7.0", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        int number = 42;
        EXPECT_EQ(ReadWholeInt(c.text, number), c.read) << "[" << c.text << "]";
        EXPECT_EQ(number, c.read ? c.number : 42) << "[" << c.text << "]: a refused text leaves the number";
    }
}

}  // namespace messages_test
