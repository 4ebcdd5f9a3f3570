#pragma once
// What the tools and the stand-in Hubserve share about the texts people type
// and read: which bytes are control characters, how a text shows them
// escaped, and the one form of a name that all its spellings in other cases
// share.

#include <string>
#include <string_view>

namespace kslib {

// A byte below blank, or DEL: a line end, a tab, an escape... No name holds
// one, and a terminal acts on some of them.
constexpr bool isControlCharacter(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }
bool holdsControlCharacter(std::string_view text);

// The text with each control character but those in `kept` written as an
// escape: a backslash and n, r or t for a line feed, carriage return or tab,
// a backslash, x and two hexadecimal digits for the others and for DEL.
// Every other byte stays as it is.
std::string escapeControls(std::string_view text, std::string_view kept = {});

// The form of a name that every spelling of it in another case shares, in
// every alphabet: each character taken to its upper case and back to its
// lower case by the C library's UTF-8 tables, whatever locale the process
// runs in (so that Ä and ä, Σ, σ and the final ς, Ж and ж are one letter).
// Bytes that are no UTF-8 character stay as they are.
std::string foldedName(std::string_view name);
bool sameNameInAnyCase(std::string_view a, std::string_view b);

}  // namespace kslib
