#include "ysdk/Paths.h"

#include <utf8proc.h>

#include <algorithm>
#include <iterator>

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

constexpr char32_t kSeparator = U'\\';
constexpr char32_t kPosixSeparator = U'/';
// A byte that is no well-formed UTF-8 compares as this plus the byte: above
// every character, so equal to nothing but the same byte.
constexpr char32_t kLoneByte = 0x110000;

char32_t separatorOf(Family family) { return family == Family::Windows ? kSeparator : kPosixSeparator; }

bool separates(Family family, char c) { return c == '/' || (family == Family::Windows && c == '\\'); }

// Whether a Windows path begins with a drive letter and its colon ("D:").
bool beginsWithDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A last segment that Windows drops whole, as it drops the dots and blanks a
// path ends with: dots and blanks alone, beginning with a dot.
bool droppedByWindows(std::string_view segment) {
    return segment.starts_with('.') && segment.find_first_not_of(". ") == std::string_view::npos;
}

// What a refusal says of a path and its "." or ".." segment, after "The path ".
std::string dotSegmentRefusal(std::string_view path, const DotSegment& segment) {
    return std::string(path) + " holds the segment \"" + std::string(path.substr(segment.at, segment.length)) +
           "\": give the path without \".\" and \"..\" segments.";
}

// One character of a path as it compares, and the bytes that spell it.
struct Unit {
    char32_t key = 0;
    size_t begin = 0;
    size_t end = 0;
};
using Units = std::vector<Unit>;

// Case alone: the simple case folding of a character, except that no
// character beyond ASCII folds to an ASCII letter.
char32_t folded(char32_t character) {
    const char32_t lower = static_cast<char32_t>(utf8proc_tolower(utf8proc_toupper(static_cast<int32_t>(character))));
    return character >= 0x80 && lower < 0x80 ? character : lower;
}

// The characters of a path; on Windows folded, with '\' as the one separator.
Units unitsOf(Family family, std::string_view text) {
    Units units;
    units.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        utf8proc_int32_t character = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                                         static_cast<utf8proc_ssize_t>(text.size() - at), &character);
        Unit unit;
        unit.begin = at;
        if (length > 0) {
            unit.key = static_cast<char32_t>(character);
            if (family == Family::Windows) unit.key = unit.key == U'/' ? kSeparator : folded(unit.key);
            at += static_cast<size_t>(length);
        } else {
            unit.key = kLoneByte + static_cast<unsigned char>(text[at]);
            ++at;
        }
        unit.end = at;
        units.push_back(unit);
    }
    return units;
}

bool isSeparator(Family family, const Unit& unit) { return unit.key == separatorOf(family); }

// Whether the units begin with the two separators of a network path ("\\server\share").
bool isNetworkPath(Family family, const Units& units) {
    return family == Family::Windows && units.size() >= 2 && isSeparator(family, units[0]) &&
           isSeparator(family, units[1]);
}

// The form in which two paths of a family compare: without trailing
// separators; on Windows also taken from the root, so that a drive is "d:",
// a folder on it "d:\shares" and the root itself empty (a network path
// keeps its two leading separators).
Units comparable(Family family, std::string_view path) {
    Units units = unitsOf(family, path);
    while (units.size() > 1 && isSeparator(family, units.back())) units.pop_back();
    if (family == Family::Windows && !units.empty() && isSeparator(family, units.front()) &&
        !isNetworkPath(family, units))
        units.erase(units.begin());
    return units;
}

bool sameKeys(const Units& a, const Units& b, size_t count) {
    return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(count), b.begin(),
                      [](const Unit& x, const Unit& y) { return x.key == y.key; });
}

// Where a path lies in a folder, both in comparable form, and for a path
// deeper in it how many of its units spell the folder in it on the way there.
struct Lying {
    Place place = Place::Outside;
    size_t toward = 0;
};
Lying lyingOf(Family family, const Units& inside, const Units& folder) {
    if (inside.size() == folder.size() && sameKeys(inside, folder, folder.size())) return {Place::Same, 0};
    size_t start = folder.size();
    if (start > 0 && !isSeparator(family, folder.back())) {
        if (inside.size() <= start || !isSeparator(family, inside[start])) return {};
        ++start;
    }
    if (inside.size() <= start || !sameKeys(inside, folder, folder.size())) return {};
    // The first level below the folder is one character or longer; in the
    // Windows root, a network path's first level is its server.
    size_t from = start + 1;
    if (folder.empty() && isNetworkPath(family, inside)) from = 3;
    from = std::min(from, inside.size());
    const auto separator = std::find_if(inside.begin() + static_cast<std::ptrdiff_t>(from), inside.end(),
                                        [family](const Unit& unit) { return isSeparator(family, unit); });
    if (separator == inside.end()) return {Place::Within, 0};
    return {Place::Deeper, static_cast<size_t>(separator - inside.begin())};
}

// The positions of a pattern that the text read so far reaches: position i
// when the text matches the pattern's first i units.
struct PatternStates {
    const Units& pattern;
    std::vector<bool> reached;
};

// A '*' matches no character too.
void closeOverStars(PatternStates& states) {
    for (size_t i = 0; i < states.pattern.size(); ++i)
        if (states.reached[i] && states.pattern[i].key == U'*') states.reached[i + 1] = true;
}

PatternStates startOf(const Units& pattern) {
    PatternStates states{pattern, std::vector<bool>(pattern.size() + 1, false)};
    states.reached[0] = true;
    closeOverStars(states);
    return states;
}

void step(PatternStates& states, char32_t key) {
    std::vector<bool> next(states.reached.size(), false);
    for (size_t i = 0; i < states.pattern.size(); ++i) {
        if (!states.reached[i]) continue;
        const char32_t wanted = states.pattern[i].key;
        if (wanted == U'*') next[i] = true;
        else if (wanted == U'?' || wanted == key) next[i + 1] = true;
    }
    states.reached = std::move(next);
    closeOverStars(states);
}

bool matched(const PatternStates& states) { return states.reached.back(); }

// Whether more text, one character or longer, can still lead to a match.
bool canGoOn(const PatternStates& states) {
    return std::any_of(states.reached.begin(), states.reached.end() - 1, [](bool reached) { return reached; });
}

// Whether the first `count` units of a comparable path name a folder that holds it.
bool endsAFolderAbove(Family family, const Units& path, size_t count) {
    if (family == Family::Windows) {
        if (count == 0) return true;  // the root
        return isSeparator(family, path[count]) && count >= (isNetworkPath(family, path) ? 2u : 1u);
    }
    if (count == 0) return false;
    return isSeparator(family, path[count]) || (count == 1 && isSeparator(family, path[0]));
}

}  // namespace

Family familyOf(int64_t appType) {
    return std::find(std::begin(kWindowsAgentTypes), std::end(kWindowsAgentTypes), appType) !=
                   std::end(kWindowsAgentTypes)
               ? Family::Windows
               : Family::Posix;
}

Place placeOf(Family family, std::string_view path, std::string_view folder) {
    return lyingOf(family, comparable(family, path), comparable(family, folder)).place;
}

std::optional<std::string> folderToward(Family family, std::string_view path, std::string_view folder) {
    const Units inside = comparable(family, path);
    const Lying lying = lyingOf(family, inside, comparable(family, folder));
    if (lying.place != Place::Deeper) return std::nullopt;
    const size_t begin = inside.front().begin;
    return std::string(path.substr(begin, inside[lying.toward - 1].end - begin));
}

std::u32string comparisonKey(Family family, std::string_view path) {
    std::u32string key;
    for (const Unit& unit : comparable(family, path)) key += unit.key;
    return key;
}

bool matchesPattern(Family family, std::string_view pattern, std::string_view path) {
    const Units wanted = comparable(family, pattern);
    PatternStates states = startOf(wanted);
    for (const Unit& unit : comparable(family, path)) step(states, unit.key);
    return matched(states);
}

bool patternSelects(Family family, std::string_view pattern, std::string_view path, bool recurse) {
    const Units wanted = comparable(family, pattern);
    const Units units = comparable(family, path);
    PatternStates states = startOf(wanted);
    for (size_t i = 0; i < units.size(); ++i) {
        if (recurse && matched(states) && endsAFolderAbove(family, units, i)) return true;
        step(states, units[i].key);
    }
    if (matched(states)) return true;
    // What lies below the path begins after a separator (the root has its own).
    if (!units.empty() && !isSeparator(family, units.back())) step(states, separatorOf(family));
    return canGoOn(states);
}

std::string withoutTrailingSeparators(Family family, std::string_view path) {
    std::string text(path);
    const auto driveRoot = [family](const std::string& t) {
        return family == Family::Windows && t.size() == 3 && t[1] == ':';
    };
    while (text.size() > 1 && separates(family, text.back()) && !driveRoot(text)) text.pop_back();
    return text;
}

std::optional<DotSegment> dotSegmentOf(Family family, std::string_view path) {
    size_t begin = family == Family::Windows && beginsWithDrive(path) ? 2 : 0;
    // Where the last segment ends: trailing separators are no segment of their own.
    size_t last = path.size();
    while (last > begin && separates(family, path[last - 1])) --last;
    while (begin <= path.size()) {
        size_t end = begin;
        while (end < path.size() && !separates(family, path[end])) ++end;
        const std::string_view segment = path.substr(begin, end - begin);
        if (segment == "." || segment == "..") return DotSegment{begin, segment.size()};
        if (family == Family::Windows && end == last && droppedByWindows(segment))
            return DotSegment{begin, segment.size()};
        begin = end + 1;
    }
    return std::nullopt;
}

bool passesIn(AskedPaths& asked, Family family) {
    bool& checked = asked.checked[static_cast<size_t>(family)];
    if (!checked && !asked.refusal) {
        checked = true;
        for (const std::string& path : asked.paths) {
            const std::optional<DotSegment> segment = dotSegmentOf(family, path);
            if (!segment) continue;
            asked.refusal = "The path " + dotSegmentRefusal(path, *segment);
            break;
        }
    }
    return !asked.refusal;
}

std::optional<std::string> contentRefusal(Family family, std::string_view path) {
    if (const std::optional<DotSegment> segment = dotSegmentOf(family, path))
        return "The content path " + dotSegmentRefusal(path, *segment);
    if (family == Family::Posix) {
        if (path.starts_with('/')) return std::nullopt;
        return "The content path " + std::string(path) + " is not a whole Posix path: give it from the root (/...).";
    }
    const bool drive = beginsWithDrive(path) && (path.size() == 2 || separates(family, path[2]));
    const bool share =
        path.size() > 2 && separates(family, path[0]) && separates(family, path[1]) && !separates(family, path[2]);
    if (drive || share) return std::nullopt;
    return "The content path " + std::string(path) +
           " is not a whole Windows path: give it from a drive (D:\\...) or a network share "
           "(\\\\server\\share\\...).";
}

}  // namespace ysdk::paths
