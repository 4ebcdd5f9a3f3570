#pragma once
// What the tools and the stand-in Hubserve share about the texts people type
// and read: which bytes are control characters, how a text shows them
// escaped, the one key of a name that all its spellings share, and what a
// name must be to be stored.

#include <cstdio>
#include <string>
#include <string_view>

namespace kslib {

// The control characters: a byte below blank, or DEL (a line end, a tab, an
// escape ...), and the C1 controls U+0080 to U+009F, each two bytes in UTF-8
// (NEL U+0085, CSI U+009B ...). No name holds one, and a terminal acts on
// some of them: CSI, like escape and [, starts a sequence that can clear or
// retitle the screen.
bool holdsControlCharacter(std::string_view text);

// The text with each control character but those in `kept` (bytes below
// blank) written as an escape: a backslash and n, r or t for a line feed,
// carriage return or tab, a backslash, x and two hexadecimal digits for each
// byte of the others (a C1 control is two: CSI is \xc2\x9b). A byte that is
// no well-formed UTF-8 is written so too (a lone 0x9b, which a terminal that
// reads bytes alone takes for CSI, is \x9b). Every other character stays as
// it is.
std::string escapeControls(std::string_view text, std::string_view kept = {});

// Writes text to a stream as a reader is shown it: to a terminal with its
// control characters but line ends and tabs, and its bytes that are no UTF-8,
// escaped (escapeControls), so that nothing in it acts on the terminal (clears
// or retitles the screen); elsewhere (a pipe, a file) every byte as it is.
void writeShown(std::FILE* stream, std::string_view text);

// The key of a name that every spelling of it shares: the name in Unicode's
// normalisation form KC with full case folding (NFKC_Casefold, by utf8proc),
// whatever locale the process runs in. So Ä and ä, Σ, σ and the final ς are
// one letter, Straße is STRASSE, an é typed as one character or as e and its
// accent is one é, and the fullwidth ＡＢＣ is ABC. The characters Unicode
// calls default-ignorable (UTF8PROC_IGNORE: the zero-width space and joiners,
// the soft hyphen, the byte order mark ...) are dropped, so a name holding one
// is a twin of the name without it: the store refuses it beside that name, and
// a look-up of either finds the other. Bytes that are no well-formed UTF-8 stay
// as they are, and each run of characters between them is folded alone.
std::string foldedName(std::string_view name);
bool sameNameInAnyCase(std::string_view a, std::string_view b);

// Whether the text is well-formed UTF-8: no cut or overlong character, no
// surrogate, nothing above U+10FFFF.
bool isWellFormedUtf8(std::string_view text);

// How many columns the text takes where it is shown: each character as wide
// as utf8proc says (an East Asian wide character two, a combining accent or a
// zero-width character none), each byte that is no UTF-8 one. So "Café" takes
// four whether its é is typed as one character or as e and its accent.
size_t displayWidth(std::string_view text);

// What keeps a name from being stored; the tools and the stand-in Hubserve
// check every name they store with it, in this order.
enum class NameFault {
    None,
    ControlCharacter,  // a line end, tab, escape, C1 control ... (holdsControlCharacter)
    NotUtf8,  // not well-formed UTF-8
    TooLong,  // more bytes than the kind keeps
};
NameFault nameFault(std::string_view name, size_t longestBytes);

}  // namespace kslib
