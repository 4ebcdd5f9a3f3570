#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kslib/Placeholders.h"

namespace placeholders_test {

TEST(FillPlaceholders, FillsTextPlaceholdersInOrderAndNothingElse) {
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* result;
    };
    const Case cases[] = {
        {"Content %s was not discovered", {"SG1"}, "Content SG1 was not discovered"},
        {"%S and %s", {"a", "b"}, "a and b"},
        {"file %s given with -%s", {"args.txt", "af"}, "file args.txt given with -af"},
        {"100%% of %s", {"x"}, "100% of x"},
        {"%d %n %x %s", {"x"}, "%d %n %x x"},
        {"%s then %s", {"x"}, "x then %s"},
        {"%s", {"%s%n"}, "%s%n"},
        {"trailing %", {"x"}, "trailing %"},
        {"no placeholder", {"x"}, "no placeholder"},
    };
    for (const auto& c : cases) {
        std::string result;
        switch (c.values.size()) {
        case 1:
            result = FillPlaceholders(c.text, {c.values[0]});
            break;
        case 2:
            result = FillPlaceholders(c.text, {c.values[0], c.values[1]});
            break;
        default:
            FAIL() << "a case holds one or two values";
        }
        EXPECT_EQ(result, c.result) << c.text;
    }
}

}  // namespace placeholders_test
