#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "services/CommandLine.h"

namespace command_line_test {

// Runs a script of parser calls and renders what each answered:
//   o  next option word          -> o(word)
//   s  text value                -> s<answer>(value), starting from "stale"
//   q  text value, quotes kept   -> q<answer>(value)
//   i  integer value             -> i<answer>(value), starting from -1
//   l  list value                -> l<answer>(pieces joined by |), starting from {keep}
//   f  flag value                -> f<answer>(0|1), starting from false
//   F  flag value                -> F<answer>(0|1), starting from true
//   b  the secret option whose value came right before the word -> b(option)
//   v  the option whose value came right before the word        -> v(option)
std::string run(CommandLineW& parser, const std::string& script) {
    std::string trace;
    for (char op : script) {
        if (!trace.empty()) trace += ' ';
        std::string rendered;
        bool answer = false;
        switch (op) {
        case 'o':
            trace += "o(" + (parser.isArgvMode() ? parser.getNextOption() : parser.wordOption()) + ")";
            continue;
        case 'b':
            trace += "b(" + parser.secretBefore() + ")";
            continue;
        case 'v':
            trace += "v(" + parser.valueBefore() + ")";
            continue;
        case 's':
        case 'q': {
            std::string value = "stale";
            answer = parser.getArgument(value, op == 'q');
            rendered = value;
            break;
        }
        case 'i': {
            int value = -1;
            answer = parser.getArgument(value);
            rendered = std::to_string(value);
            break;
        }
        case 'l': {
            std::list<std::string> values{"keep"};
            answer = parser.getArgument(values);
            for (const auto& piece : values) rendered += (rendered.empty() ? "" : "|") + piece;
            break;
        }
        case 'f':
        case 'F': {
            bool flag = op == 'F';
            answer = parser.getArgument(flag);
            rendered = flag ? "1" : "0";
            break;
        }
        default:
            ADD_FAILURE() << "unknown script step " << op;
        }
        trace += std::string(1, op) + (answer ? "1" : "0") + "(" + rendered + ")";
    }
    return trace;
}

struct TextCase {
    std::string text;
    std::string script;
    std::string expected;
};

const std::string kLong(3000, 'v');
const std::string kLongNumber = std::string(3000, '0') + "42";

TEST(CommandLineTest, StringModeReadsOptionsAndValues) {
    const std::vector<TextCase> cases = {
        // Option words: a dash counts only after a blank, and never as the first character.
        {"", "oo", "o() o()"},
        {" ", "o", "o()"},
        {"-a -b", "oo", "o(b) o()"},
        {" -a -b", "oooo", "o(a) o(b) o() o()"},
        {" -HS host", "os", "o(HS) s1(host)"},
        {" -a\t-b", "oo", "o(a) o()"},
        {" -a - -b", "oo", "o(a) o()"},
        {" -a -", "oo", "o(a) o()"},
        {" -all xyz -h", "ooo", "o(all) o(h) o()"},
        // Unquoted values end before a dash that follows a blank; one trailing blank goes.
        {" -u first -c second", "ososo", "o(u) s1(first) o(c) s1(second) o()"},
        {" -n my name -x", "oso", "o(n) s1(my name) o(x)"},
        {" -n abc  -x", "oso", "o(n) s1(abc ) o(x)"},
        {" -n  abc -x", "oso", "o(n) s1( abc) o(x)"},
        {" -n a-b -x", "oso", "o(n) s1(a-b) o(x)"},
        {" -u first\t-c x", "oso", "o(u) s1(first\t-c x) o()"},
        {" -n -5", "oso", "o(n) s1() o(5)"},
        // The value of a password or token option is the next word whatever it begins with.
        {" -ntp -Secret9 -n x", "osos", "o(ntp) s1(-Secret9) o(n) s1(x)"},
        {" -TK -abc def -x", "oso", "o(TK) s1(-abc def) o(x)"},
        {" -clp -", "os", "o(clp) s1(-)"},
        {" -p -5", "oi", "o(p) i1(-5)"},
        {" -pw -5", "oso", "o(pw) s1() o(5)"},
        {" -a", "os", "o(a) s0()"},
        {" -a ", "oso", "o(a) s1() o()"},
        // Quoted values: blanks, tabs and dashes kept; no escape character.
        {" -n 'a b -c' -x", "oso", "o(n) s1(a b -c) o(x)"},
        {" -n 'a b -c' -x", "oqo", "o(n) q1('a b -c') o(x)"},
        {" -n \"it's\" -x", "oso", "o(n) s1(it's) o(x)"},
        {" -n \"a\tb\" -x", "oqo", "o(n) q1(\"a\tb\") o(x)"},
        {" -n 'a ' -x", "oso", "o(n) s1(a) o(x)"},
        {" -n 'a ' -x", "oqo", "o(n) q1('a ') o(x)"},
        {" -n '' -x", "oso", "o(n) s1() o(x)"},
        {" -n 'a\\' -x", "oso", "o(n) s1(a\\) o(x)"},
        {" -n 'abc", "os", "o(n) s0()"},
        {" -n 'abc -x", "osqilfo", "o(n) s0() q0() i0(0) l0(keep) f0(0) o(x)"},
        {" -n \"abc' -x", "oso", "o(n) s0() o(x)"},
        // Integers: atoi rules, saturating outside the int range.
        {" -n '-5'", "oi", "o(n) i1(-5)"},
        {" -n 12abc -m abc", "oioi", "o(n) i1(12) o(m) i1(0)"},
        {" -n   +7 -m", "oioi", "o(n) i1(7) o(m) i0(0)"},
        {" -n 99999999999", "oi", "o(n) i1(2147483647)"},
        {" -n '-99999999999'", "oi", "o(n) i1(-2147483648)"},
        {" -a", "oi", "o(a) i0(0)"},
        // Lists: empty pieces dropped, blanks kept, appended to what is there.
        {" -l a,,b, -x", "olo", "o(l) l1(keep|a|b) o(x)"},
        {" -l ,,", "ol", "o(l) l1(keep)"},
        {" -l a, b", "ol", "o(l) l1(keep|a| b)"},
        {" -l 'x,y z'", "ol", "o(l) l1(keep|x|y z)"},
        {" -l", "ol", "o(l) l0(keep)"},
        // Flags: y/yes/1 and n/no/0 in any case; anything else leaves the flag.
        {" -f YES -g nO -h Y -i 0", "ofoFofoF", "o(f) f1(1) o(g) F1(0) o(h) f1(1) o(i) F1(0)"},
        {" -f 1 -g N", "ofoF", "o(f) f1(1) o(g) F1(0)"},
        {" -f true -g true", "ofoFo", "o(f) f0(0) o(g) F0(1) o()"},
        {" -f", "oF", "o(f) F0(1)"},
        // A value fetch on an empty text stays inside the text.
        {"", "ssqo", "s1() s1() q1() o()"},
        // Values longer than 2,047 characters, in every form.
        {" -n " + kLong + " -x", "oso", "o(n) s1(" + kLong + ") o(x)"},
        {" -n '" + kLong + " -y' -x", "oqo", "o(n) q1('" + kLong + " -y') o(x)"},
        {" -n " + kLongNumber + " -x", "oio", "o(n) i1(42) o(x)"},
        {" -l a," + kLong + ",b -x", "olo", "o(l) l1(keep|a|" + kLong + "|b) o(x)"},
        {" -f " + kLong + " -x", "oFo", "o(f) F0(1) o(x)"},
    };
    for (const auto& c : cases) {
        CommandLineW parser(c.text);
        EXPECT_EQ(run(parser, c.script), c.expected) << "text [" << c.text << "]";
    }
}

struct ArgvCase {
    std::vector<std::string> words;
    int firstWord;
    std::string script;
    std::string expected;
};

TEST(CommandLineTest, ArgvModeReadsOptionsAndValues) {
    const std::vector<ArgvCase> cases = {
        {{"ylist", "client", "-hs", "hs1", "-tf", "my file"}, 2, "ososo",
         "o(hs) s1(hs1) o(tf) s1(my file) o()"},
        {{"ylogin", "-u", "me"}, 1, "oso", "o(u) s1(me) o()"},
        {{"ylist"}, 2, "oos", "o() o() s0()"},
        {{"ylist", "client"}, 2, "oilfF", "o() i0(0) l0(keep) f0(0) F0(1)"},
        // A word that begins with a dash is never a value, and a refused value consumes nothing.
        {{"t", "s", "-n", "-5"}, 2, "osilfFo", "o(n) s0() i0(0) l0(keep) f0(0) F0(1) o(5)"},
        {{"t", "s", "-a"}, 2, "oio", "o(a) i0(0) o()"},
        // Except the value of a password or token option: the next word, whatever it begins with.
        {{"t", "s", "-ntp", "-Secret9", "-n", "x"}, 2, "osos", "o(ntp) s1(-Secret9) o(n) s1(x)"},
        {{"t", "s", "-Tk", "-"}, 2, "oso", "o(Tk) s1(-) o()"},
        {{"t", "s", "-p", "-5"}, 2, "oi", "o(p) i1(-5)"},
        {{"t", "s", "-p"}, 2, "os", "o(p) s0()"},
        {{"t", "s", "-pw", "-5"}, 2, "oso", "o(pw) s0() o(5)"},
        // A lone dash gives an empty option word; stray words come back as option words.
        {{"t", "s", "-a", "-", "-b"}, 2, "ooo", "o(a) o() o(b)"},
        {{"t", "s", "-all", "xyz", "-h"}, 2, "oooo", "o(all) o(xyz) o(h) o()"},
        {{"t", "s", "--x", "Aa"}, 2, "oo", "o(-x) o(Aa)"},
        // Values are taken whole: quotes, blanks and inner dashes stay.
        {{"t", "s", "-n", "'a b'", "-m", "x -y"}, 2, "oqos", "o(n) q1('a b') o(m) s1(x -y)"},
        {{"t", "s", "-n", "", "-x"}, 2, "oso", "o(n) s1() o(x)"},
        {{"t", "s", "-n", "x ", "-x"}, 2, "oso", "o(n) s1(x ) o(x)"},
        {{"t", "s", "-n", "12abc", "-m", "abc", "-k", " 9"}, 2, "oioioi",
         "o(n) i1(12) o(m) i1(0) o(k) i1(9)"},
        {{"t", "s", "-l", "a,,b,", "-m", ",,"}, 2, "olol", "o(l) l1(keep|a|b) o(m) l1(keep)"},
        {{"t", "s", "-f", "Yes", "-g", "no", "-h", "true"}, 2, "ofoFoF",
         "o(f) f1(1) o(g) F1(0) o(h) F0(1)"},
        // Values longer than 2,047 characters, in every form.
        {{"t", "s", "-n", kLong, "-x"}, 2, "oso", "o(n) s1(" + kLong + ") o(x)"},
        {{"t", "s", "-n", kLong}, 2, "oq", "o(n) q1(" + kLong + ")"},
        {{"t", "s", "-n", kLongNumber, "-x"}, 2, "oio", "o(n) i1(42) o(x)"},
        {{"t", "s", "-l", kLong + "," + kLong, "-x"}, 2, "olo",
         "o(l) l1(keep|" + kLong + "|" + kLong + ") o(x)"},
        {{"t", "s", "-f", kLong, "-x"}, 2, "oFo", "o(f) F0(1) o(x)"},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const auto& word : c.words) argv.push_back(const_cast<char*>(word.c_str()));
        CommandLineW parser(static_cast<int>(argv.size()), c.firstWord, argv.data());
        EXPECT_EQ(run(parser, c.script), c.expected) << "first word " << c.words.front();
    }
}

// The word read right after the value of a password or token option names
// that option, for one word: a command that refuses the word then never shows
// what may be the rest of the secret.
TEST(CommandLineTest, TheWordAfterASecretsValueNamesTheSecretsOption) {
    const std::vector<ArgvCase> words = {
        {{"t", "s", "-p", "Secret", "Part2", "-u", "x"}, 2, "osobob", "o(p) s1(Secret) o(Part2) b(p) o(u) b()"},
        {{"t", "s", "-TK", "abc", "def", "ghi"}, 2, "osobob", "o(TK) s1(abc) o(def) b(TK) o(ghi) b()"},
        {{"t", "s", "-clp", "-Secret", "-Part2"}, 2, "osob", "o(clp) s1(-Secret) o(Part2) b(clp)"},
        {{"t", "s", "-tk", "abc", "-h"}, 2, "osob", "o(tk) s1(abc) o(h) b(tk)"},
        // Only a value taken counts, and only of a secret option.
        {{"t", "s", "-p", "x"}, 2, "oob", "o(p) o(x) b()"},
        {{"t", "s", "-u", "a", "b"}, 2, "osob", "o(u) s1(a) o(b) b()"},
        {{"ylogin", "-ps", "abc", "def"}, 1, "osob", "o(ps) s1(abc) o(def) b(ps)"},
    };
    for (const auto& c : words) {
        std::vector<char*> argv;
        for (const auto& word : c.words) argv.push_back(const_cast<char*>(word.c_str()));
        CommandLineW parser(static_cast<int>(argv.size()), c.firstWord, argv.data());
        EXPECT_EQ(run(parser, c.script), c.expected) << c.words[c.firstWord];
    }
    const std::vector<TextCase> texts = {
        // In an option text a value runs on over blanks, up to a blank and a dash.
        {" -p Secret Part2 -u x", "osob", "o(p) s1(Secret Part2) o(u) b(p)"},
        {" -p Secret -Part2 -u x", "osobob", "o(p) s1(Secret) o(Part2) b(p) o(u) b()"},
        {" -tk abc -x", "osob", "o(tk) s1(abc) o(x) b(tk)"},
        {" -n abc -x", "osob", "o(n) s1(abc) o(x) b()"},
    };
    for (const auto& c : texts) {
        CommandLineW parser(c.text);
        EXPECT_EQ(run(parser, c.script), c.expected) << c.text;
    }
}

// The word read right after any option's value names that option, for one
// word: a word without a dash there is most often the rest of the value,
// split off at a blank, and its refusal says so.
TEST(CommandLineTest, TheWordAfterAValueNamesTheOptionOfTheValue) {
    const std::vector<ArgvCase> words = {
        {{"t", "s", "-rd", "12/31/2030", "10:00", "-x"}, 2, "osovov", "o(rd) s1(12/31/2030) o(10:00) v(rd) o(x) v()"},
        {{"t", "s", "-p", "Secret", "Part2"}, 2, "osov", "o(p) s1(Secret) o(Part2) v(p)"},
        // A flag takes no value, and a value not taken counts for nothing.
        {{"t", "s", "-y", "word"}, 2, "oov", "o(y) o(word) v()"},
        {{"t", "s", "-n"}, 2, "osov", "o(n) s0() o() v()"},
    };
    for (const auto& c : words) {
        std::vector<char*> argv;
        for (const auto& word : c.words) argv.push_back(const_cast<char*>(word.c_str()));
        CommandLineW parser(static_cast<int>(argv.size()), c.firstWord, argv.data());
        EXPECT_EQ(run(parser, c.script), c.expected) << c.words[c.firstWord];
    }
}

TEST(CommandLineTest, BuildingBlocksSizeAndCopyTheValueAtHand) {
    CommandLineW text(" -a xyz ");
    EXPECT_EQ(text.commandLine(), " -a xyz ");
    EXPECT_EQ(text.wordOption(), "a");
    unsigned long size = 99;
    text.getSize(size);
    EXPECT_EQ(size, 6u);  // "xyz \0" from the scan position, plus one
    std::vector<char> buffer(size, 'x');
    EXPECT_FALSE(text.getArgsValue(buffer.data()));
    EXPECT_TRUE(text.getArgument(buffer.data(), false));
    EXPECT_STREQ(buffer.data(), "xyz");
    EXPECT_EQ(text.wordOption(), "");
    text.getSize(size);
    EXPECT_EQ(size, 0u);

    char word0[] = "t", word1[] = "-n", word2[] = "value";
    char* words[] = {word0, word1, word2};
    CommandLineW argv(3, 1, words);
    EXPECT_EQ(argv.commandLine(), "");
    EXPECT_EQ(argv.getNextOption(), "n");
    argv.getSize(size);
    EXPECT_EQ(size, 6u);
    char copy[6] = {};
    EXPECT_FALSE(argv.getArgument(copy, false));
    EXPECT_TRUE(argv.getArgsValue(copy));
    EXPECT_STREQ(copy, "value");
    argv.getSize(size);
    EXPECT_EQ(size, 0u);
}

}  // namespace command_line_test
