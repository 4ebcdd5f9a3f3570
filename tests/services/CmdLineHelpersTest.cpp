#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kslib/Platform.h"
#include "support/Harness.h"
#include "ycommand/CmdLineHelpers.h"

namespace cmd_line_helpers_test {

// Writable words for the char** interfaces.
struct Words {
    explicit Words(std::vector<std::string> list) : texts(std::move(list)) {
        for (auto& text : texts) pointers.push_back(text.data());
    }
    int count() const { return static_cast<int>(pointers.size()); }
    char** argv() { return pointers.data(); }

    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

TEST(CmdLineHelpersTest, JoiningPutsABlankBeforeAndAfterEachWord) {
    struct Case {
        int first;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {2, " -hs hs1.example.com "},
        {0, " ylist client -hs hs1.example.com "},
        {4, " "},
        {9, " "},
    };
    Words words({"ylist", "client", "-hs", "hs1.example.com"});
    for (const auto& c : cases) {
        std::string joined = "stale", converted = "stale";
        GenerateCLStringNew(words.count(), words.argv(), joined, c.first);
        GenerateCLString(words.count(), words.argv(), converted, c.first);
        EXPECT_EQ(joined, c.expected) << "first " << c.first;
        EXPECT_EQ(converted, c.expected) << "first " << c.first;
    }
}

class CmdLineParsingChoiceTest : public ytest::InstallTest {};

TEST_F(CmdLineParsingChoiceTest, QuotedWordOrSettingSelectsTheOldParsing) {
    struct Case {
        std::vector<std::string> words;
        std::optional<std::string> oldParsing;  // absent: no such setting
        bool expected;
    };
    const std::vector<Case> cases = {
        {{"ylist", "client"}, std::nullopt, true},
        {{"ylist", "client"}, "0", true},
        {{"ylist", "client"}, "1", false},
        {{"ylist", "client"}, "2", false},
        {{"ylist", "client", "-n", "it's"}, std::nullopt, true},
        {{"ylist", "client", "-n", "'my client'"}, std::nullopt, false},
        {{"'ylist"}, "0", false},
        {{"ylist", "'x'"}, "1", false},
    };
    for (const auto& c : cases) {
        // An instance without a settings file has no such setting.
        KSPI_Focus::setFocus(c.oldParsing ? "Instance001" : "Instance002");
        if (c.oldParsing) setSetting("EventManager", "nCmdOldParsing", *c.oldParsing);
        Words words(c.words);
        EXPECT_EQ(isNewParse(words.argv(), words.count()), c.expected)
            << words.texts.back() << " with setting " << c.oldParsing.value_or("(none)");
    }
    KSPI_Focus::setFocus("Instance001");
}

TEST(CmdLineHelpersTest, WordCopiesAreOwnedAndReleased) {
    Words words({"ylist", "", "-hs"});
    std::vector<char*> copies(3, nullptr);
    getCmdLineArgs(words.argv(), words.count(), copies.data());
    for (int i = 0; i < words.count(); ++i) {
        ASSERT_NE(copies[i], nullptr);
        EXPECT_NE(copies[i], words.pointers[i]);
        EXPECT_STREQ(copies[i], words.pointers[i]);
    }
    deleteCmdLineArgs(copies.data(), 3);

    int count = 2;
    char** fresh = nullptr;
    getCmdLineArgsNew(words.argv(), count, fresh);
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(fresh[0], "ylist");
    EXPECT_STREQ(fresh[1], "");
    words.texts[0][0] = 'Y';  // the copies do not share the caller's text
    EXPECT_STREQ(fresh[0], "ylist");
    deleteCmdLineArgs(fresh, count);
    delete[] fresh;
}

TEST(CmdLineHelpersTest, PasswordOptions) {
    struct Case {
        const char* word;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"-p", true},         {"-p1", true},          {"-P2", true},     {"-p3", true},
        {"-NTP", true},       {"-ocp", true},         {"-ctp", true},    {"-dp", true},
        {"-ps", true},        {"-Clp", true},         {"-newpassword", true},
        {"-Password", true},  {"-passwordstrong", true}, {"-oldPASSWORDx", true},
        {"password", false},  {"-pw", false},         {"-pp", false},    {"p", false},
        {"-", false},         {"", false},            {"-tk", false},    {"-ysdktoken", false},
        {"-samlLoginToken", false}, {"--p", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPasswordOption(c.word), c.expected) << c.word;
}

TEST(CmdLineHelpersTest, LogTextsShowEveryWordOrMaskSecrets) {
    struct Case {
        std::vector<std::string> words;
        std::string plain;
        std::string masked;
    };
    const std::string head = "Command Line Parameters: ";
    const std::vector<Case> cases = {
        {{"ylogin", "-u", "admin", "-clp", "s3cret", "-hs", "hs1"},
         head + "ylogin -u admin -clp s3cret -hs hs1 ",
         head + "ylogin -u admin -clp ***** -hs hs1 "},
        {{"ylogin", "-u", "admin", "-p"}, head + "ylogin -u admin -p ", head + "ylogin -u admin -p "},
        {{"ylogout", "-TK", "abc", "-ysdkToken", "def", "-samlLoginToken", "ghi", "-tf", "f"},
         head + "ylogout -TK abc -ysdkToken def -samlLoginToken ghi -tf f ",
         head + "ylogout -TK ***** -ysdkToken ***** -samlLoginToken ***** -tf f "},
        {{"ymodify", "-NewPassword", "n1", "-oldpassword", "o1"},
         head + "ymodify -NewPassword n1 -oldpassword o1 ",
         head + "ymodify -NewPassword ***** -oldpassword ***** "},
        // The word after a masked word is masked too when the masked word takes a secret.
        {{"ylogin", "-p", "-p", "s3cret", "-hs", "hs1"},
         head + "ylogin -p -p s3cret -hs hs1 ",
         head + "ylogin -p ***** ***** -hs hs1 "},
        {{"ycreate", "-ntp", "-Secret9", "-n", "x"}, head + "ycreate -ntp -Secret9 -n x ",
         head + "ycreate -ntp ***** -n x "},
        {{}, head, head},
    };
    for (const auto& c : cases) {
        Words words(c.words);
        EXPECT_EQ(RetCmdLineString(words.count(), words.argv()), c.plain);
        EXPECT_EQ(RetCmdLineStringExcludingPAssword(words.count(), words.argv()), c.masked);
    }
}

TEST(CmdLineHelpersTest, SecretValuesAreWipedFromTheWordsAndTheirLengthsKept) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> wiped;
    };
    const std::vector<Case> cases = {
        {{"ylogin", "-u", "admin", "-p", "s3cret", "-hs", "hs1"},
         {"ylogin", "-u", "admin", "-p", "xxxxxx", "-hs", "hs1"}},
        // Every option the log masks, in any case.
        {{"ylogin", "-PS", "a", "-clp", "bb", "-tk", "ccc", "-ysdkToken", "dd", "-samlLoginToken", "e"},
         {"ylogin", "-PS", "x", "-clp", "xx", "-tk", "xxx", "-ysdkToken", "xx", "-samlLoginToken", "x"}},
        {{"ymodify", "-newpassword", "n1", "-p1", "o", "-ntp", "t"},
         {"ymodify", "-newpassword", "xx", "-p1", "x", "-ntp", "x"}},
        // In string mode a value runs on to the next option: every word of it goes.
        {{"ylogin", "-p", "two", "words", "-u", "admin"}, {"ylogin", "-p", "xxx", "xxxxx", "-u", "admin"}},
        // The word right after a secret option is its value whatever it begins with.
        {{"ylogin", "-p", "-p", "s3cret"}, {"ylogin", "-p", "xx", "xxxxxx"}},
        {{"ycreate", "-ntp", "-Secret9", "-n", "x"}, {"ycreate", "-ntp", "xxxxxxxx", "-n", "x"}},
        {{"ylist", "-tk", "-", "-tf", "keep"}, {"ylist", "-tk", "x", "-tf", "keep"}},
        // Names that nearly match are no secrets; a last option without a value leaves nothing to wipe.
        {{"ylist", "-pw", "keep", "-tkn", "keep", "-p", "", "-tf", "keep", "-ps"},
         {"ylist", "-pw", "keep", "-tkn", "keep", "-p", "", "-tf", "keep", "-ps"}},
        {{"password", "keep"}, {"password", "keep"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Words words(c.words);
        WipeSecretArguments(words.count(), words.argv());
        std::vector<std::string> after;
        for (char* word : words.pointers) after.push_back(word);
        EXPECT_EQ(after, c.wiped) << RetCmdLineString(static_cast<int>(c.words.size()), Words(c.words).argv());
    }
}

}  // namespace cmd_line_helpers_test
