#include "ysdk/Paths.h"

#include <algorithm>
#include <iterator>

#include "kslib/PlainText.h"

namespace ysdk::paths {

namespace {

// The Windows agents of the data-agent catalogue, by type id.
constexpr int64_t kWindowsAgentTypes[] = {
    11,  // Y_WIN2K_FS
    24,  // Y_SDM_WIN2K
    33,  // Y_WINDOWS_FS, Y_WINXP32_FS
    34,  // Y_WINDOWS_FS_64, Y_WINXP64_FS
    42,  // Y_WINNET32_FS
    43,  // Y_WINNET64_FS
    58,  // Y_WINFS_MIG
    65,  // Y_IMAGELEVEL_WIN
    600,  // Y_SRM_WINFS
};

char separatorOf(Family family) { return family == Family::Windows ? '\\' : '/'; }

// The form in which two paths of a family compare: without trailing
// separators; for Windows in one case, with '\' alone as the separator and
// taken from the root, so that a drive is "d:", a folder on it "d:\shares"
// and the root itself empty ("\\server\share" keeps its two).
std::string comparable(Family family, std::string_view path) {
    const char separator = separatorOf(family);
    std::string text;
    if (family == Family::Windows) {
        text = kslib::foldedName(path);
        std::replace(text.begin(), text.end(), '/', separator);
    } else {
        text = path;
    }
    while (text.size() > 1 && text.back() == separator) text.pop_back();
    if (family == Family::Windows && text.starts_with(separator) && !text.starts_with("\\\\")) text.erase(0, 1);
    return text;
}

// The length of the UTF-8 character that begins at `at`: its lead byte and
// the continuation bytes that follow it.
size_t characterLength(std::string_view text, size_t at) {
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end - at;
}

// Whole-text wildcard match: '*' any run of characters, '?' one character.
// After a mismatch the last '*' takes one character more.
bool wildcardMatch(std::string_view pattern, std::string_view text) {
    size_t p = 0, t = 0;
    size_t starAt = std::string_view::npos, resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            t += characterLength(text, t);
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            resumeAt += characterLength(text, resumeAt);
            t = resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

Family familyOf(int64_t appType) {
    return std::find(std::begin(kWindowsAgentTypes), std::end(kWindowsAgentTypes), appType) !=
                   std::end(kWindowsAgentTypes)
               ? Family::Windows
               : Family::Posix;
}

Place placeOf(Family family, std::string_view path, std::string_view folder) {
    const char separator = separatorOf(family);
    const std::string inside = comparable(family, path);
    std::string prefix = comparable(family, folder);
    if (inside == prefix) return Place::Same;
    if (!prefix.empty() && prefix.back() != separator) prefix += separator;
    if (inside.size() <= prefix.size() || !inside.starts_with(prefix)) return Place::Outside;
    return inside.find(separator, prefix.size()) == std::string::npos ? Place::Within : Place::Deeper;
}

bool matchesPattern(Family family, std::string_view pattern, std::string_view path) {
    return wildcardMatch(comparable(family, pattern), comparable(family, path));
}

std::string withoutTrailingSeparators(Family family, std::string_view path) {
    std::string text(path);
    const auto separates = [family](char c) { return c == '/' || (family == Family::Windows && c == '\\'); };
    const auto driveRoot = [family](const std::string& t) {
        return family == Family::Windows && t.size() == 3 && t[1] == ':';
    };
    while (text.size() > 1 && separates(text.back()) && !driveRoot(text)) text.pop_back();
    return text;
}

}  // namespace ysdk::paths
