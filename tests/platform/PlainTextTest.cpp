// The texts the tools and the stand-in Hubserve share: one key of names in
// every alphabet and spelling, the check of a name to be stored, the control
// characters, and how a text shows them.

#include <gtest/gtest.h>
#include <locale.h>
#include <wctype.h>

#include <string>

#include "kslib/PlainText.h"

namespace plain_text_test {

// Spellings of a name in other cases fold alike in every alphabet; a name of
// another letter, however like it looks, or one letter longer, is another
// name. The process runs in the C locale, as the tools do.
TEST(NameFoldingTest, SpellingsInAnyCaseFoldAlikeInEveryAlphabet) {
    ASSERT_STREQ(setlocale(LC_CTYPE, nullptr), "C");
    const struct {
        const char* what;
        std::string a, b;
        bool same;
    } cases[] = {
        {"ASCII", "TwinX", "tWINx", true},
        {"ASCII, one letter longer", "TwinX", "TwinXs", false},
        {"Latin with accents", "Ärger", "äRGER", true},
        {"Latin: the letter without its accent", "Ärger", "Arger", false},
        {"Latin: another accent", "Ärger", "Àrger", false},
        {"Latin: one letter longer", "Ärger", "ärgern", false},
        {"Greek", "ΣΟΦΊΑ", "σοφία", true},
        {"Greek: the final sigma is a sigma", "ΟΔΟΣ", "οδος", true},
        {"Greek: the letter without its accent", "σοφία", "σοφια", false},
        {"Greek capital alpha is no Latin A", "Αrger", "Arger", false},
        {"Cyrillic", "Ёжик", "ёЖИК", true},
        {"Cyrillic: Е is no Ё", "Ёжик", "Ежик", false},
        {"Cyrillic С is no Latin C", "Сова", "Cова", false},
        {"composed and decomposed", "Caf\u00e9", "CAFE\u0301", true},
        {"composed: another accent", "Caf\u00e9", "Cafe\u0300", false},
        {"ß is ss", "Stra\u00dfe", "STRASSE", true},
        {"ß is no single s", "Stra\u00dfe", "STRASE", false},
        {"fullwidth letters are the plain ones", "\uff21\uff22\uff23", "abc", true},
        {"fullwidth: another letter", "\uff21\uff22\uff23", "abd", false},
        {"beyond ASCII beside ASCII: the long s is an s", "\u017fam", "SAM", true},
        {"beyond ASCII beside ASCII: the Kelvin sign is a K", "\u212aelvin", "kelvin", true},
        {"beyond ASCII beside ASCII: the long s is no t", "\u017fam", "tam", false},
        {"bytes that are no UTF-8 stay as they are", std::string("a\xc4") + "B", std::string("A\xc4") + "b", true},
        {"Latin-1 bytes of Ä and ä are not folded", "\xc4", "\xe4", false},
        {"a zero-width space is dropped: a twin", "Twin\u200bX", "twinx", true},
        {"a soft hyphen and a zero-width joiner are dropped: a twin", "Tw\u00adin\u200dX", "TWINX", true},
        {"a zero-width character is no letter: one letter longer stays another name", "Twin\u200bXs", "twinx",
         false},
        {"a no-break space is no default-ignorable character", "Twin\u00a0X", "TwinX", false},
        {"empty", "", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(kslib::sameNameInAnyCase(c.a, c.b), c.same) << c.what;
}

TEST(NameFoldingTest, TheKeyIsTheNameInFormKcFolded) {
    const struct {
        std::string name, folded;
    } cases[] = {
        {"TwinX", "twinx"},
        {"ÄRGER", "ärger"},
        {"ΟΔΟΣ", "οδοσ"},
        {"Σοφός", "σοφόσ"},
        {"ЁЖИК", "ёжик"},
        {"\u212a", "k"},  // the Kelvin sign
        {"Cafe\u0301", "caf\u00e9"},
        {"STRASSE", "strasse"},
        {"Stra\u00dfe", "strasse"},
        {"\uff21\uff22\uff23", "abc"},
        {"Twin\u200bX\ufeff", "twinx"},  // the zero-width space and the byte order mark are dropped
        {"x\xcc\x81", "x\xcc\x81"},  // an accent with nothing to compose it with stays
        {std::string("e\xff") + "\xcc\x81", std::string("e\xff") + "\xcc\x81"},  // nor across a byte that is no UTF-8
        {std::string("a\0B", 3), std::string("a\0b", 3)},
        {std::string("a\xc4") + "B\xff", std::string("a\xc4") + "b\xff"},
    };
    for (const auto& c : cases) EXPECT_EQ(kslib::foldedName(c.name), c.folded) << c.name;
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), LC_GLOBAL_LOCALE) << "the thread's locale is as it was";
}

// ASCII names, compared without the C library's conversions, fold as its
// UTF-8 tables fold them.
TEST(NameFoldingTest, AsciiFoldsAsTheUtf8TablesFoldIt) {
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    ASSERT_NE(utf8, static_cast<locale_t>(0));
    std::string tables;
    for (int c = 0; c < 0x80; ++c) tables += static_cast<char>(towlower_l(towupper_l(c, utf8), utf8));
    freelocale(utf8);
    for (int c = 0; c < 0x80; ++c) {
        const std::string one(1, static_cast<char>(c));
        ASSERT_EQ(kslib::foldedName(one), std::string(1, tables[c])) << c;
        for (int d = 0; d < 0x80; ++d)
            ASSERT_EQ(kslib::sameNameInAnyCase(one, std::string(1, static_cast<char>(d))), tables[c] == tables[d])
                << c << " " << d;
    }
}

// What keeps a name from being stored, in the order checked, at both edges
// of the length limit and of well-formed UTF-8.
TEST(NameFaultTest, ControlCharactersBrokenUtf8AndLengthAreRefused) {
    using kslib::NameFault;
    const struct {
        const char* what;
        std::string name;
        NameFault fault;
    } cases[] = {
        {"plain", "Vault 7", NameFault::None},
        {"beyond ASCII, up to U+10FFFF", "\u00c9\u03a3\U0010ffff", NameFault::None},
        {"a line end", "a\nb", NameFault::ControlCharacter},
        {"a tab", "a\tb", NameFault::ControlCharacter},
        {"DEL", "a\x7f", NameFault::ControlCharacter},
        {"an escape sequence", "\x1b[2J", NameFault::ControlCharacter},
        {"a NUL", std::string("a\0b", 3), NameFault::ControlCharacter},
        {"U+0080, the first C1 control", "a\u0080", NameFault::ControlCharacter},
        {"NEL, a C1 control", "a\u0085b", NameFault::ControlCharacter},
        {"CSI, a C1 control", "\u009b2J", NameFault::ControlCharacter},
        {"U+009F, the last C1 control", "a\u009f", NameFault::ControlCharacter},
        {"U+00A0, a no-break space, after them", "a\u00a0b", NameFault::None},
        {"U+007E, before DEL", "a~", NameFault::None},
        {"a cut character", "ab\xc3", NameFault::NotUtf8},
        {"an overlong form", "\xc0\xaf", NameFault::NotUtf8},
        {"an overlong form of three bytes", "\xe0\x80\xaf", NameFault::NotUtf8},
        {"a surrogate", "\xed\xa0\x80", NameFault::NotUtf8},
        {"above U+10FFFF", "\xf4\x90\x80\x80", NameFault::NotUtf8},
        {"bytes of no character", "\xff\xfe", NameFault::NotUtf8},
        {"a lone continuation byte", "a\x80", NameFault::NotUtf8},
        {"a control character comes first", "\xff\n", NameFault::ControlCharacter},
        {"at the limit", std::string(10, 'x'), NameFault::None},
        {"one byte past it", std::string(11, 'x'), NameFault::TooLong},
        {"a character of two bytes at the limit", std::string(8, 'x') + "\u00e9", NameFault::None},
        {"a character of two bytes past it", std::string(9, 'x') + "\u00e9", NameFault::TooLong},
        {"broken text past the limit is broken", std::string(11, 'x') + "\xff", NameFault::NotUtf8},
    };
    for (const auto& c : cases) EXPECT_EQ(kslib::nameFault(c.name, 10), c.fault) << c.what;
}

// The edges of the control characters: every byte below blank, DEL, and the
// C1 controls U+0080 to U+009F (in UTF-8, C2 and a byte 80 to 9F).
TEST(ControlCharacterTest, BytesBelowBlankDelAndTheC1ControlsAreControlCharacters) {
    const struct {
        std::string text;
        bool holds;
    } cases[] = {
        {std::string("a\0b", 3), true},
        {"a\x01", true},
        {"a\nb", true},
        {"a\x1f", true},
        {"a\x7f", true},
        {"a b", false},
        {"a~", false},
        {"\xc3\xa4\x80\xff", false},
        {"a\u0080", true},
        {"a\u009b", true},
        {"\u009fa", true},
        {"a\u00a0", false},
        {"a\u00bf", false},
        {"a\xc2", false},
        {"a\x85", false},
        {"\xc3\x85", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(kslib::holdsControlCharacter(c.text), c.holds) << c.text;
}

TEST(ControlCharacterTest, TheControlCharactersKeptStayAsTheyAre) {
    EXPECT_EQ(kslib::escapeControls("a\nb\tc\x1b[2J\r\x7f", "\n\t"), "a\nb\tc\\x1b[2J\\r\\x7f");
    EXPECT_EQ(kslib::escapeControls("a\nb\tc", "\t"), "a\\nb\tc");
}

// A C1 control is escaped byte by byte, as the others are, whatever is kept;
// the characters around it, a no-break space among them, stay.
TEST(ControlCharacterTest, AC1ControlIsEscapedByteByByte) {
    EXPECT_EQ(kslib::escapeControls("a\u009b2J\u0085b\u00a0\u0080", "\n\t"),
              "a\\xc2\\x9b2J\\xc2\\x85b\u00a0\\xc2\\x80");
    EXPECT_EQ(kslib::escapeControls("\u009f\xc2"), "\\xc2\\x9f\\xc2") << "a cut lead byte is no UTF-8";
}

// A byte that is no well-formed UTF-8 is escaped on its own, whatever is kept:
// a terminal that reads bytes alone takes a lone 0x9b for CSI. Well-formed
// characters of every length stay, beside them and at the ends.
TEST(ControlCharacterTest, AByteThatIsNoUtf8IsEscaped) {
    const struct {
        const char* what;
        std::string text;
        std::string escaped;
    } cases[] = {
        {"a lone CSI byte", "a\x9b" "2J", "a\\x9b2J"},
        {"a lone continuation byte at the start", "\x80z", "\\x80z"},
        {"a cut two-byte character at the end", "z\xc3", "z\\xc3"},
        {"a cut three-byte character before ASCII", "\xe2\x82z", "\\xe2\\x82z"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"an overlong NUL", "\xc0\x80", "\\xc0\\x80"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"bytes no character begins with", "\xfe\xff", "\\xfe\\xff"},
        {"the last two-byte and three-byte characters stay", "\u07ff\uffff", "\u07ff\uffff"},
        {"the first and last four-byte characters stay", "\U00010000\U0010ffff", "\U00010000\U0010ffff"},
        {"a no-break space and an e with its accent stay", "\u00a0e\u0301", "\u00a0e\u0301"},
        {"a stray byte between characters", "\u00e4\xa4\u00e4", "\u00e4\\xa4\u00e4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kslib::escapeControls(c.text), c.escaped) << c.what;
        EXPECT_EQ(kslib::escapeControls(c.text, "\n\t"), c.escaped) << c.what << ", line ends and tabs kept";
    }
}

}  // namespace plain_text_test
