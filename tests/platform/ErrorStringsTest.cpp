#include <string>

#include "kslib/ErrorStrings.h"
#include "support/Harness.h"

namespace error_strings_test {

TEST(ErrorStrings, KnownCodesHaveTheirTextAndOthersAGenericOne) {
    EXPECT_STRNE(GetErrorString(0x30a), GetErrorString(0x302));
    for (int code : {0x0, 0x1, 0x134, 0x302, 0x303, 0x305, 0x315, 0x316, 0x70c})
        EXPECT_EQ(std::string(GetErrorString(code)).find('%'), std::string::npos) << code;
    for (int code : {-1, 0x2, 0x301, 0x7fffffff}) {
        EXPECT_STREQ(GetErrorString(code), "Unknown error.") << code;
    }
}

TEST(ErrorStrings, FormattingFillsOnlyTextPlaceholders) {
    struct Case {
        std::string text;
        std::string result;
    };
    const Case cases[] = {
        {GetErrorString(0x30a), "Unable to open the file [args.txt] given with the option -af."},
        {"%S was %s", "args.txt was af"},
        {"%d%%%s%n", "%d%args.txt%n"},
        {"%s %s %s", "args.txt af %s"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetFormattedErrorString(c.text, {"args.txt", "af"}), c.result) << c.text;
}

}  // namespace error_strings_test
