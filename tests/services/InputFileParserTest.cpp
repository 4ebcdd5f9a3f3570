#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "kslib/ErrorStrings.h"
#include "services/InputFileParser.h"
#include "support/Harness.h"

namespace input_file_parser_test {

using ytest::InstallTest;

class InputFileParserTest : public InstallTest {
protected:
    // Writes text as an argument file and parses it with a fresh reader.
    InputFileParser& parse(const std::string& text) {
        const std::string path = instance + "/args.txt";
        ytest::writeFile(path, text);
        reader_ = std::make_unique<InputFileParser>();
        EXPECT_EQ(reader_->Parse(path.c_str()), 0);
        return *reader_;
    }
    std::string lastError() {
        std::string text;
        reader_->GetLastError(text);
        return text;
    }

private:
    std::unique_ptr<InputFileParser> reader_;
};

std::string firstValue(InputFileParser& reader, const std::string& key, int expectedCode) {
    std::string value = "<unchanged>";
    EXPECT_EQ(reader.GetValue(key, value), expectedCode) << key;
    return value;
}

std::list<std::string> allValues(InputFileParser& reader, const std::string& key) {
    std::list<std::string> values{"<unchanged>"};
    reader.GetValues(key, values);
    return values;
}

TEST_F(InputFileParserTest, KeysAndValuesFollowTheFileFormat) {
    struct Case {
        const char* name;
        std::string file;
        std::string key;
        int code;
        std::string value;
        std::list<std::string> values;
    };
    const Case cases[] = {
        {"two values", "[user]\nvalue1\nvalue2\n", "user", 0, "value1", {"value1", "value2"}},
        {"blanks around the key line", "   [user]\t \nvalue1\n", "user", 0, "value1", {"value1"}},
        {"blanks inside the brackets", "[ user ]\nvalue1\n", "user", 0x302, "<unchanged>", {"<unchanged>"}},
        {"blanks inside the brackets, asked as written", "[ user ]\nvalue1\n", " user ", 0, "value1", {"value1"}},
        {"comment under the key", "[user]\n# note\nvalue1\n", "user", 0, "value1", {"value1"}},
        {"values before the first key", "value0\n[user]\nvalue1\n", "user", 0, "value1", {"value1"}},
        {"key line followed by a key line", "[user]\n[other]\nx\n", "user", 0x302, "<unchanged>", {"<unchanged>"}},
        {"later block with one value", "[user]\nvalue1\n[user]\nvalue2\n", "user", 0, "value1", {"value1"}},
        {"later block with two values", "[user]\nvalue1\n[user]\nvalue2\nvalue3\n", "user", 0, "value2",
         {"value2", "value3"}},
        {"later block with three values", "[user]\na\nb\n[user]\nc\nd\ne\n", "user", 0, "c", {"c", "d", "e"}},
        {"keys keep their case", "[User]\nvalue1\n", "user", 0x302, "<unchanged>", {"<unchanged>"}},
        {"white space line before the value", "[user]\n \t \nvalue1\n", "user", 0, "value1", {"value1"}},
        {"Windows line ends", "[user]\r\nvalue1\r\nvalue2\r\n", "user", 0, "value1", {"value1", "value2"}},
        {"last line without a line feed", "[user]\nvalue1", "user", 0, "value1", {"value1"}},
        {"values are trimmed, inner blanks kept", "[user]\n  a b \t\n", "user", 0, "a b", {"a b"}},
        {"a lone bracket is a value", "[user]\n[\n", "user", 0, "[", {"["}},
        {"values under the empty key are ignored", "[]\nvalue1\n", "", 0x302, "<unchanged>", {"<unchanged>"}},
        {"missing key", "[user]\nvalue1\n", "server", 0x302, "<unchanged>", {"<unchanged>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& reader = parse(c.file);
        EXPECT_EQ(firstValue(reader, c.key, c.code), c.value);
        EXPECT_EQ(allValues(reader, c.key), c.values);
        // A key without a value is named with the file.
        EXPECT_EQ(lastError(), c.code == 0 ? GetErrorString(0)
                                           : "The argument file [" + instance + "/args.txt] holds no value for the "
                                             "key [" + c.key + "].");
    }
}

TEST_F(InputFileParserTest, AllLinesHoldEveryTrimmedLineInFileOrder) {
    auto& reader = parse("value0\n\n  # note  \n[user]\r\n\t\nvalue1\n[]\nlast");
    std::list<std::string> lines{"kept"};
    EXPECT_EQ(reader.GetAllLines(lines), 0);
    EXPECT_EQ(lines, (std::list<std::string>{"kept", "value0", "# note", "[user]", "value1", "[]", "last"}));
}

TEST_F(InputFileParserTest, KeyLineIsSuppliedWithOrWithoutValues) {
    auto& reader = parse("[user]\n[password]\n[server]\nhost\n");
    EXPECT_TRUE(reader.IsOptionSupplied("user"));
    EXPECT_TRUE(reader.IsOptionSupplied("password"));
    EXPECT_TRUE(reader.IsOptionSupplied("server"));
    EXPECT_FALSE(reader.IsOptionSupplied("User"));
    EXPECT_FALSE(reader.IsOptionSupplied("host"));
}

TEST_F(InputFileParserTest, IntegersAreReadAsAtoiReadsThem) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"12", 12}, {"12abc", 12}, {"abc", 0}, {"-7", -7}, {"99999999999", 2147483647}};
    for (const auto& c : cases) {
        auto& reader = parse(std::string("[n]\n") + c.text + "\n");
        int value = -1;
        EXPECT_EQ(reader.GetValue("n", value), 0) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    auto& reader = parse("[n]\n");
    int value = 5;
    EXPECT_EQ(reader.GetValue("n", value), 0x302);
    EXPECT_EQ(value, 5);
}

TEST_F(InputFileParserTest, FlagsAcceptTheirWordsInAnyCase) {
    struct Case {
        const char* file;
        int code;
        bool before;
        bool after;
    };
    const Case cases[] = {
        {"[f]\ny\n", 0, false, true},      {"[f]\nYES\n", 0, false, true},  {"[f]\n1\n", 0, false, true},
        {"[f]\nN\n", 0, true, false},      {"[f]\nNo\n", 0, true, false},   {"[f]\n0\n", 0, true, false},
        {"[other]\nyes\n", 0, true, true}, {"[f]\ntrue\n", 0x303, false, false}, {"[f]\nyess\n", 0x303, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto& reader = parse(c.file);
        bool flag = c.before;
        EXPECT_EQ(reader.GetValue("f", flag), c.code);
        EXPECT_EQ(flag, c.after);
        EXPECT_EQ(lastError(), c.code == 0 ? GetErrorString(0) : "Invalid value for option -f");
    }
}

TEST_F(InputFileParserTest, TimesAreStoredAndChecked) {
    // The cases are valid or invalid in every time zone, so the zone is not pinned.
    struct Case {
        const char* file;
        int code;
        const char* value;
    };
    const Case cases[] = {
        {"[t]\n12/31/2020 23:59:59\n", 0, "12/31/2020 23:59:59"},
        {"[t]\n2/30/2021 10:00:00\n", 790, "2/30/2021 10:00:00"},
        {"[t]\n1/2/2020 24:00:00\n", 789, "1/2/2020 24:00:00"},
        {"[other]\n1/2/2020\n", 0, "<unchanged>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto& reader = parse(c.file);
        std::string value = "<unchanged>";
        EXPECT_EQ(reader.GetTime("t", value), c.code);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(lastError(), GetErrorString(c.code));
    }
}

TEST_F(InputFileParserTest, UnreadableFileIsRefusedWithItsName) {
    // A FIFO is refused at once, where a blocking open would wait for a writer.
    const std::string fifo = instance + "/fifo.args";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {instance + "/absent.txt", instance, fifo, std::string("/dev/null")}) {
        InputFileParser reader;
        EXPECT_EQ(reader.Parse(path.c_str()), 0x30a) << path;
        std::string text;
        reader.GetLastError(text);
        EXPECT_EQ(text, GetFormattedErrorString(GetErrorString(0x30a), {path, "af"}));
        EXPECT_NE(text.find(path), std::string::npos);
        EXPECT_FALSE(reader.IsOptionSupplied("user"));
    }
}

// The alphabets of the installation, as the setting names them.
std::vector<std::string> shippedAlphabets() {
    std::ifstream in(ytest::sourcePath("share/argfile-alphabets"));
    std::vector<std::string> alphabets;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') alphabets.push_back(line);
    return alphabets;
}

// The stored form of a clear password, as the installation writes it.
std::string scramble(const std::string& clear) {
    static const std::vector<std::string> alphabets = shippedAlphabets();
    std::string stored;
    for (size_t i = 0; i < clear.size(); ++i) stored += alphabets.at(i % 16).at(clear[i] - 32);
    return stored;
}

// With no setting, or an empty one, the alphabets are those the build ships
// beside its library.
TEST_F(InputFileParserTest, PasswordsRoundTripThroughTheShippedAlphabets) {
    ASSERT_EQ(shippedAlphabets().size(), 16u);
    std::string longest;
    for (int i = 0; i < 127; ++i) longest += static_cast<char>(32 + (i * 7) % 92);
    for (bool emptySetting : {false, true}) {
        SCOPED_TRACE(emptySetting ? "an empty setting" : "no setting");
        if (emptySetting) setSetting("ArgumentFile", "sAlphabetFile", "");
        for (const std::string& clear :
             {std::string("secret"), std::string("pass word!"), std::string("x{"), longest}) {
            auto& reader = parse("[password]\n" + scramble(clear) + "\n");
            std::string value;
            EXPECT_EQ(reader.GetPassword("password", value), 0) << clear;
            EXPECT_EQ(value, clear);
            EXPECT_EQ(lastError(), GetErrorString(0));
        }
    }
}

TEST_F(InputFileParserTest, PasswordsDecodeByPositionInEachAlphabet) {
    // Alphabet k is the 92 characters from '!' on (without '#' and '['), turned by k.
    std::string base;
    for (char c = '!'; c <= '~'; ++c)
        if (c != '#' && c != '[') base += c;
    std::string file;
    for (int k = 0; k < 16; ++k) file += base.substr(k) + base.substr(0, k) + "\n";
    ytest::writeFile(instance + "/alphabets", "# turned alphabets\n\n" + file);
    setSetting("ArgumentFile", "sAlphabetFile", instance + "/alphabets");

    struct Case {
        std::string stored;
        std::string clear;
    };
    const Case cases[] = {
        {"!", " "},                         // position 0 of alphabet 0
        {"$", "\""},                        // '$' is third in alphabet 0
        {"!\"", "  "},                      // alphabet 1 starts at '"'
        {std::string(17, '!'), " {zyxwvutsrqponm "},  // '!' stands at 92 - k in alphabet k
    };
    for (const auto& c : cases) {
        auto& reader = parse("[p]\n" + c.stored + "\n");
        std::string value;
        EXPECT_EQ(reader.GetPassword("p", value), 0) << c.stored;
        EXPECT_EQ(value, c.clear) << c.stored;
    }
    // '#' is in no alphabet: it would turn into no printable character.
    auto& reader = parse("[p]\n!#\n");
    std::string value = "<unchanged>";
    EXPECT_EQ(reader.GetPassword("p", value), 0x303);
    EXPECT_EQ(value, "<unchanged>");
}

TEST_F(InputFileParserTest, OverlongMissingOrUnreadablePasswordsLeaveTheValue) {
    struct Case {
        const char* name;
        std::string file;
        int code;
    };
    const std::string file = instance + "/args.txt";
    const std::string notScrambled =
        "The password of the key [password] in the argument file [" + file +
        "] is not in the substitution form of the argument files.";
    const Case cases[] = {
        {"128 stored characters", "[password]\n" + std::string(128, 'a') + "\n", 0x305},
        {"no value", "[password]\n", 0x302},
        {"no key", "[user]\nme\n", 0x302},
        // Characters that no alphabet holds, which would turn into no printable text.
        {"an inner blank", "[password]\n" + scramble("ab") + " " + scramble("cd") + "\n", 0x303},
        {"a byte beyond ASCII", "[password]\n" + scramble("ab") + "\xc3\xa9\n", 0x303},
        {"a control character", "[password]\n" + scramble("ab") + "\x01\n", 0x303},
    };
    const std::string texts[] = {
        "The password of the key [password] in the argument file [" + file + "] is longer than 127 characters.",
        "The argument file [" + file + "] holds no value for the key [password].",
        "The argument file [" + file + "] holds no value for the key [password].",
        notScrambled,
        notScrambled,
        notScrambled,
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto& reader = parse(c.file);
        std::string value = "<unchanged>";
        EXPECT_EQ(reader.GetPassword("password", value), c.code) << c.name;
        EXPECT_EQ(value, "<unchanged>") << c.name;
        EXPECT_EQ(lastError(), texts[i]) << c.name;
    }
    // A text read in memory has no file to name.
    InputFileParser text;
    EXPECT_EQ(text.ParseText("[user]\nme\n"), 0);
    std::string value;
    EXPECT_EQ(text.GetValue("password", value), 0x302);
    text.GetLastError(value);
    EXPECT_EQ(value, "The argument file holds no value for the key [password].");
}

// A value holding a NUL byte would be cut short at it ("dept02\0zzz" would
// name dept02): a file with a NUL byte on any line is refused whole.
TEST_F(InputFileParserTest, ANulByteRefusesTheWholeFile) {
    const std::string path = instance + "/nul.args";
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"in a value", std::string("[client]\ndept01\ndept02\0zzz\n", 27), 3},
        {"in a key line", std::string("[cli\0ent]\ndept01\n", 17), 1},
        {"in a comment", std::string("# note\0\n[client]\ndept01\n", 24), 1},
        {"alone on a line", std::string("[client]\n\0\n", 11), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ytest::writeFile(path, c.text);
        InputFileParser reader;
        EXPECT_EQ(reader.Parse(path.c_str()), 0x303);
        std::string text;
        reader.GetLastError(text);
        EXPECT_EQ(text, "Line " + std::to_string(c.line) + " of the argument file [" + path + "] holds a NUL byte.");
        std::list<std::string> names{"<unchanged>"};
        EXPECT_EQ(reader.GetValues("client", names), 0x302);
        EXPECT_EQ(names, std::list<std::string>{"<unchanged>"});
        InputFileParser inMemory;
        EXPECT_EQ(inMemory.ParseText(c.text), 0x303);
        inMemory.GetLastError(text);
        EXPECT_EQ(text, "Line " + std::to_string(c.line) + " of the argument file holds a NUL byte.");
    }
}

TEST_F(InputFileParserTest, UnusableAlphabetsFailThePasswordWithTheReason) {
    std::string alphabet;
    for (char c = '!'; c <= '~'; ++c)
        if (c != '#' && c != '[') alphabet += c;
    std::string fifteen;
    for (int i = 0; i < 15; ++i) fifteen += alphabet + "\n";
    const std::string path = instance + "/alphabets";
    const std::string fifo = instance + "/alphabets.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string setting;
        bool write;
        std::string content;
        std::string reason;
    };
    const Case cases[] = {
        {"file missing", path, false, "", "[" + path + "] cannot be opened"},
        {"a FIFO", fifo, false, "", "[" + fifo + "] cannot be opened"},
        {"fifteen alphabets", path, true, fifteen, "holds 15 alphabets"},
        {"seventeen alphabets", path, true, fifteen + alphabet + "\n" + alphabet + "\n", "malformed at line 17"},
        {"repeated character", path, true, std::string(92, '!') + "\n" + fifteen, "malformed at line 1"},
        {"short alphabet", path, true, alphabet.substr(1) + "\n" + fifteen, "malformed at line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(path.c_str());
        if (c.write) ytest::writeFile(path, c.content);
        setSetting("ArgumentFile", "sAlphabetFile", c.setting);
        auto& reader = parse("[password]\nabc\n");
        std::string value = "<unchanged>";
        EXPECT_EQ(reader.GetPassword("password", value), 0x303);
        EXPECT_EQ(value, "<unchanged>");
        EXPECT_NE(lastError().find(c.reason), std::string::npos) << lastError();
    }
}

// The in-memory reading answers as the reading of a file with that text does.
TEST_F(InputFileParserTest, TextsAndAlphabetsInMemoryReadAsTheirFilesDo) {
    const std::string text = "# sign-in\r\n[user]\n  admin \n[password]\n" + scramble("secret") +
                             "\n[user]\nsecond\nthird\n[flag]\nyes";
    auto& fromFile = parse(text);
    InputFileParser fromText;
    EXPECT_EQ(fromText.ParseText(text), 0);
    std::ifstream in(ytest::sourcePath("share/argfile-alphabets"));
    const std::string alphabets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(fromText.UseAlphabets(alphabets, "shipped"));

    std::list<std::string> fileLines, textLines;
    fromFile.GetAllLines(fileLines);
    fromText.GetAllLines(textLines);
    EXPECT_EQ(textLines, fileLines);
    EXPECT_EQ(allValues(fromText, "user"), allValues(fromFile, "user"));
    std::string filePassword, textPassword;
    EXPECT_EQ(fromFile.GetPassword("password", filePassword), 0);
    EXPECT_EQ(fromText.GetPassword("password", textPassword), 0);
    EXPECT_EQ(textPassword, "secret");
    EXPECT_EQ(textPassword, filePassword);

    InputFileParser badAlphabets;
    EXPECT_FALSE(badAlphabets.UseAlphabets("short\n", "given"));
    EXPECT_EQ(badAlphabets.ParseText("[password]\nabc\n"), 0);
    std::string value = "<unchanged>", reason;
    EXPECT_EQ(badAlphabets.GetPassword("password", value), 0x303);
    EXPECT_EQ(value, "<unchanged>");
    badAlphabets.GetLastError(reason);
    EXPECT_EQ(reason, "The password alphabets file [given] is malformed at line 1: it must hold exactly 16 lines of 92 "
                      "distinct characters from '!' to '~'");
}

}  // namespace input_file_parser_test
