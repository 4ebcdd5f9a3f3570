#include "kslib/PlainText.h"

#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace kslib {

namespace {

// The C library's UTF-8 character tables, made once; none when the C library
// has no UTF-8 locale, and then only ASCII letters fold.
locale_t utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

// An ASCII byte as the C library's UTF-8 tables fold it, towlower(towupper(c)),
// without their conversions: its letters in lower case, the rest as it is.
constexpr int asciiLower(unsigned char byte) { return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte; }

// This thread converts characters by the locale while the object lives.
class ThreadLocale {
public:
    explicit ThreadLocale(locale_t locale) : previous_(uselocale(locale)) {}
    ~ThreadLocale() { uselocale(previous_); }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

private:
    locale_t previous_;
};

}  // namespace

bool holdsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return isControlCharacter(static_cast<unsigned char>(c)); });
}

std::string escapeControls(std::string_view text, std::string_view kept) {
    static const char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (!isControlCharacter(byte) || kept.find(c) != std::string_view::npos) {
            escaped += c;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\t') {
            escaped += "\\t";
        } else {
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xf];
        }
    }
    return escaped;
}

std::string foldedName(std::string_view name) {
    std::optional<ThreadLocale> utf8;  // set at the first character beyond ASCII
    std::string folded;
    folded.reserve(name.size());
    mbstate_t reading{};
    mbstate_t writing{};
    for (size_t at = 0; at < name.size();) {
        const unsigned char byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x80) {
            folded += static_cast<char>(asciiLower(byte));
            ++at;
            continue;
        }
        if (!utf8)
            if (const locale_t locale = utf8Locale()) utf8.emplace(locale);
        wchar_t character = 0;
        const size_t length = mbrtowc(&character, name.data() + at, name.size() - at, &reading);
        char bytes[MB_LEN_MAX];
        const size_t written = length == static_cast<size_t>(-1) || length == static_cast<size_t>(-2)
                                   ? static_cast<size_t>(-1)
                                   : wcrtomb(bytes, static_cast<wchar_t>(towlower(towupper(character))), &writing);
        if (written == static_cast<size_t>(-1)) {
            // No character of the encoding: the byte as it is, and the next one read afresh.
            folded += name[at++];
            reading = mbstate_t{};
            writing = mbstate_t{};
            continue;
        }
        folded.append(bytes, written);
        at += length;
    }
    return folded;
}

bool sameNameInAnyCase(std::string_view a, std::string_view b) {
    const auto ascii = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // Most names are ASCII alone, and then compared in place; a character
    // beyond ASCII may fold to an ASCII letter (the Kelvin sign to k).
    if (!ascii(a) || !ascii(b)) return foldedName(a) == foldedName(b);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(static_cast<unsigned char>(x)) == asciiLower(static_cast<unsigned char>(y));
           });
}

}  // namespace kslib
