// The stand-in's error texts as commands use them: the texts a command fills
// name what they are filled with, and the texts a command completes with a
// sentence of its own end without a period, so no line reads "..".

#include <string>

#include <gtest/gtest.h>

#include "kslib/Placeholders.h"
#include "sdk/YSDK.h"

namespace error_texts_test {

std::string textOf(YSDKResult code) { return YSDKGetErrorString(&code); }

TEST(ErrorTextsTest, FilledTextsNameTheirValues) {
    struct Case {
        YSDKResult code;
        std::string first, second;  // the values, as the commands give them
        const char* filled;
    };
    const Case cases[] = {
        // An argument file that cannot be opened: its name and the option word.
        {0x30a, "/missing/args.txt", "af", "Unable to open the file [/missing/args.txt] given with the option -af."},
        {0x30a, "", "af", "Unable to open the file [] given with the option -af."},
        // A value of the argument file refused: the file and the option word.
        {0x401, "mount.args", "af",
         "The file [mount.args] given with the option -af holds a volume id of 0 or an empty mount path."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillPlaceholders(textOf(c.code), {c.first, c.second}), c.filled) << std::hex << c.code;

    // A content entry that no discovered content matches: the entry.
    EXPECT_EQ(FillPlaceholders(textOf(0x321), {"C:\\Mail\\db%s"}),
              "The subclient content [C:\\Mail\\db%s] was not found among the discovered contents.");
}

TEST(ErrorTextsTest, CompletedTextsEndWithoutAPeriod) {
    struct Case {
        YSDKResult code;
        const char* completion;  // what the command adds after the text
        const char* line;
    };
    const Case cases[] = {
        // Sign-in on a host where this machine is not docked.
        {0x202, ". Try again by providing missing commandline option -hsn",
         "The Hubserve cannot be reached. Try again by providing missing commandline option -hsn"},
        // A password aging period below 1 day at the creation of a user.
        {0x303, " Password Aging. Please enter a value greater than 0.",
         "Invalid value for Password Aging. Please enter a value greater than 0."},
    };
    for (const Case& c : cases) {
        const std::string text = textOf(c.code);
        ASSERT_FALSE(text.empty()) << std::hex << c.code;
        EXPECT_NE(text.back(), '.') << text;
        EXPECT_EQ(text + c.completion, c.line);
    }
}

}  // namespace error_texts_test
