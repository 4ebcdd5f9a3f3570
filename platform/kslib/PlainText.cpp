#include "kslib/PlainText.h"

#include <unistd.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace kslib {

namespace {

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The length of the well-formed UTF-8 character at the start of the text, 0
// when its first bytes are none.
size_t characterLength(std::string_view text) {
    utf8proc_int32_t character = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                                     static_cast<utf8proc_ssize_t>(text.size()), &character);
    return length > 0 ? static_cast<size_t>(length) : 0;
}

// NFKC_Casefold of well-formed UTF-8 text.
std::string foldedCharacters(std::string_view text) {
    if (isAscii(text)) {
        std::string folded(text);
        std::transform(folded.begin(), folded.end(), folded.begin(), asciiLower);
        return folded;
    }
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()), &mapped,
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPAT | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD |
                                       UTF8PROC_IGNORE));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
    // Only memory can fail here: the text was read as characters before.
    if (length < 0) return std::string(text);
    return std::string(reinterpret_cast<const char*>(mapped), static_cast<size_t>(length));
}

// How many bytes of a control character the text starts with: 1 for a byte
// below blank or DEL, 2 for a C1 control (the lead byte C2, which is a lead
// byte wherever it stands in UTF-8 text, and a continuation byte 80 to 9F),
// 0 for none.
size_t controlCharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (first < 0x20 || first == 0x7f) return 1;
    const bool c1 = first == 0xc2 && text.size() > 1 && static_cast<unsigned char>(text[1]) >= 0x80 &&
                    static_cast<unsigned char>(text[1]) <= 0x9f;
    return c1 ? 2 : 0;
}

}  // namespace

bool holdsControlCharacter(std::string_view text) {
    for (size_t at = 0; at < text.size(); ++at)
        if (controlCharacterLength(text.substr(at)) > 0) return true;
    return false;
}

std::string escapeControls(std::string_view text, std::string_view kept) {
    static const char kHex[] = "0123456789abcdef";
    const auto escapeBytes = [](std::string& escaped, std::string_view bytes) {
        for (const char each : bytes) {
            const unsigned char byte = static_cast<unsigned char>(each);
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xf];
        }
    };
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        const size_t control = controlCharacterLength(text.substr(at));
        if (control == 1 && kept.find(c) != std::string_view::npos) {
            escaped += c;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (control > 0) {
            escapeBytes(escaped, text.substr(at, control));
        } else if (static_cast<unsigned char>(c) < 0x80) {
            escaped += c;
        } else if (const size_t length = characterLength(text.substr(at))) {
            escaped += text.substr(at, length);
            at += length;
            continue;
        } else {
            // A byte that is no well-formed UTF-8: a terminal that reads bytes
            // alone takes 0x9b for CSI, which starts a sequence.
            escapeBytes(escaped, text.substr(at, 1));
        }
        at += control == 0 ? 1 : control;
    }
    return escaped;
}

void writeShown(std::FILE* stream, std::string_view text) {
    if (text.empty()) return;
    if (isatty(fileno(stream)) != 1) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    const std::string shown = escapeControls(text, "\n\t");
    std::fwrite(shown.data(), 1, shown.size(), stream);
}

std::string foldedName(std::string_view name) {
    if (isAscii(name)) return foldedCharacters(name);
    std::string folded;
    folded.reserve(name.size());
    size_t run = 0;  // where the current run of characters began
    for (size_t at = 0; at < name.size();) {
        if (const size_t length = characterLength(name.substr(at))) {
            at += length;
            continue;
        }
        folded += foldedCharacters(name.substr(run, at - run));
        folded += name[at++];
        run = at;
    }
    return folded + foldedCharacters(name.substr(run));
}

bool sameNameInAnyCase(std::string_view a, std::string_view b) {
    // Most names are ASCII alone, and then compared in place; a character
    // beyond ASCII may fold to ASCII letters (the Kelvin sign to k, ß to ss).
    if (!isAscii(a) || !isAscii(b)) return foldedName(a) == foldedName(b);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool isWellFormedUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = static_cast<unsigned char>(text[at]) < 0x80 ? 1 : characterLength(text.substr(at));
        if (length == 0) return false;
        at += length;
    }
    return true;
}

size_t displayWidth(std::string_view text) {
    size_t width = 0;
    for (size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++width;
            ++at;
            continue;
        }
        utf8proc_int32_t character = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                                         static_cast<utf8proc_ssize_t>(text.size() - at), &character);
        if (length <= 0) {
            ++width;
            ++at;
            continue;
        }
        width += static_cast<size_t>(std::max(utf8proc_charwidth(character), 0));
        at += static_cast<size_t>(length);
    }
    return width;
}

NameFault nameFault(std::string_view name, size_t longestBytes) {
    if (holdsControlCharacter(name)) return NameFault::ControlCharacter;
    if (!isWellFormedUtf8(name)) return NameFault::NotUtf8;
    if (name.size() > longestBytes) return NameFault::TooLong;
    return NameFault::None;
}

}  // namespace kslib
