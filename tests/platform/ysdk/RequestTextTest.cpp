// The stand-in shows every list of a request in its journal (and some in its
// store) through one joining rule: each value in order, the separator between
// two, an empty value keeping its place.

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ysdk/RequestText.h"

namespace request_text_test {

struct Member {
    int id;
    std::string name;
};

TEST(RequestTextTest, JoinsEachValueInOrderWithTheSeparatorBetweenTwo) {
    const std::vector<std::string> none;
    const int fixed[4] = {7, 0, -1, 2147483647};
    const std::vector<Member> members{{3, "web01"}, {12, ""}};
    const auto memberText = [](const Member& member) { return std::to_string(member.id) + ":" + member.name; };
    struct Case {
        std::string joined;
        const char* expected;
    } cases[] = {
        {ysdk::joined(none), ""},
        {ysdk::joined(std::vector<std::string>{"a"}), "a"},
        {ysdk::joined(std::vector<std::string>{"a", "b", "c"}), "a,b,c"},
        // An empty value is a value: the separators say how many there were.
        {ysdk::joined(std::vector<std::string>{"", "a"}), ",a"},
        {ysdk::joined(std::vector<std::string>{"a", "", "b"}), "a,,b"},
        {ysdk::joined(std::vector<std::string>{"a", ""}), "a,"},
        {ysdk::joined(std::vector<std::string>{"", ""}, "|"), "|"},
        {ysdk::joined(std::vector<std::string>{""}), ""},
        {ysdk::joined(std::list<std::string>{"/var/www", "/etc"}, "|"), "/var/www|/etc"},
        {ysdk::joined(std::vector<std::string>{"line one", "line two"}, "\n"), "line one\nline two"},
        {ysdk::joined(std::vector<std::string>{"Y_LINUX_FS", "Y_ORACLE"}, ", "), "Y_LINUX_FS, Y_ORACLE"},
        {ysdk::joined(std::vector<int>{1, -2, 30}), "1,-2,30"},
        {ysdk::joined(std::vector<int64_t>{9007199254740993, -9223372036854775807 - 1}),
         "9007199254740993,-9223372036854775808"},
        {ysdk::joined(fixed, "|"), "7|0|-1|2147483647"},
        {ysdk::joined(members, "|", memberText), "3:web01|12:"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.joined, c.expected);
}

}  // namespace request_text_test
