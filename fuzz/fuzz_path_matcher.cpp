// Drives the Hubserve's path matcher over arbitrary bytes: the first byte
// chooses the family (its lowest bit: Windows when set), the rest is a
// pattern or folder, a line feed, and a path (without a line feed, the same
// text is both). Checks that the answers agree with one another: a path is
// where it is, keys are equal exactly for the same place, a pattern that
// matches selects, a folder selects what lies in it, the folder on the way
// lies in the folder and holds the path, and a "." or ".." segment is one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ysdk/Paths.h"

namespace {

using ysdk::paths::Family;
using ysdk::paths::Place;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool separates(Family family, char c) { return c == '/' || (family == Family::Windows && c == '\\'); }

bool hasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// Whether two separators follow one another: an empty segment.
bool hasEmptySegment(Family family, std::string_view text) {
    for (size_t i = 1; i < text.size(); ++i)
        if (separates(family, text[i - 1]) && separates(family, text[i])) return true;
    return false;
}

void checkDotSegment(Family family, std::string_view path) {
    const auto segment = ysdk::paths::dotSegmentOf(family, path);
    // Windows reads every separator Posix does.
    if (ysdk::paths::dotSegmentOf(Family::Posix, path)) require(ysdk::paths::dotSegmentOf(Family::Windows, path).has_value());
    if (!segment) return;
    const std::string_view text = path.substr(segment->at, segment->length);
    require(text == "." || text == "..");
    const size_t end = segment->at + segment->length;
    require(end == path.size() || separates(family, path[end]));
    require(segment->at == 0 || separates(family, path[segment->at - 1]) ||
            (family == Family::Windows && segment->at == 2 && path[1] == ':'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Family family = (data[0] & 1) ? Family::Windows : Family::Posix;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t newline = text.find('\n');
    const std::string_view first = text.substr(0, newline);
    const std::string_view path = newline == std::string_view::npos ? text : text.substr(newline + 1);

    require(ysdk::paths::placeOf(family, path, path) == Place::Same);
    require((ysdk::paths::comparisonKey(family, first) == ysdk::paths::comparisonKey(family, path)) ==
            (ysdk::paths::placeOf(family, path, first) == Place::Same));
    require(ysdk::paths::matchesPattern(family, "*", path));
    if (!hasWildcard(path)) require(ysdk::paths::matchesPattern(family, path, path));

    // The first text as a pattern.
    const bool matches = ysdk::paths::matchesPattern(family, first, path);
    const bool flat = ysdk::paths::patternSelects(family, first, path, false);
    const bool recursing = ysdk::paths::patternSelects(family, first, path, true);
    if (matches) require(flat);
    if (flat) require(recursing);

    // The first text as a folder.
    const Place place = ysdk::paths::placeOf(family, path, first);
    const auto toward = ysdk::paths::folderToward(family, path, first);
    require(toward.has_value() == (place == Place::Deeper));
    if (toward && !hasEmptySegment(family, path)) {
        require(ysdk::paths::placeOf(family, *toward, first) == Place::Within);
        require(ysdk::paths::atOrBelow(family, path, *toward));
    }
    // A Posix folder of no name holds every relative path, yet as a pattern it matches nothing.
    if (place != Place::Outside && !hasWildcard(first) &&
        (family == Family::Windows || !ysdk::paths::comparisonKey(family, first).empty()))
        require(recursing);

    checkDotSegment(family, path);
    checkDotSegment(family, first);
    return 0;
}
