#pragma once
// What the tools and the stand-in Hubserve share about the texts people type
// and read: which bytes are control characters, how a text shows them
// escaped, the one key of a name that all its spellings share, and what a
// name must be to be stored.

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
// byte of the others (a C1 control is two: CSI is \xc2\x9b). Every other
// byte stays as it is.
std::string escapeControls(std::string_view text, std::string_view kept = {});

// The key of a name that every spelling of it shares: the name in Unicode's
// normalisation form KC with full case folding (NFKC_Casefold, by utf8proc),
// whatever locale the process runs in. So Ä and ä, Σ, σ and the final ς are
// one letter, Straße is STRASSE, an é typed as one character or as e and its
// accent is one é, and the fullwidth ＡＢＣ is ABC. Bytes that are no
// well-formed UTF-8 stay as they are, and each run of characters between
// them is folded alone.
std::string foldedName(std::string_view name);
bool sameNameInAnyCase(std::string_view a, std::string_view b);

// Whether the text is well-formed UTF-8: no cut or overlong character, no
// surrogate, nothing above U+10FFFF.
bool isWellFormedUtf8(std::string_view text);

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
