#pragma once
// How the Hubserve compares the paths of a client's protected files: restore,
// find and the index browse select index entries through these functions
// alone. A path is read in the family of the agent whose data it names:
//   Posix    '/' separates; names compare byte for byte.
//   Windows  '\' and '/' both separate; drive letters and names compare by
//            case alone: character by character in Unicode's simple case
//            folding, so Ä is ä, ẞ is ß, and Σ, σ and ς are one letter. No
//            other mapping applies: no compatibility form (the fullwidth
//            ＳＨＡＲＥＳ is another name), no character is dropped (a
//            zero-width space counts) or expanded (STRASSE is not Straße), and
//            no character beyond ASCII is taken for an ASCII letter (the long
//            s ſ is not s, the Kelvin sign K not k). Every drive ("D:", "D:\")
//            lies in the root "\".
// In both, trailing separators do not count ("D:\Shares\" is "D:\Shares";
// "D:\" is the drive, which holds everything on D:), and a folder holds only
// what lies below it on a separator ("D:\SharesX" is not in "D:\Shares").
// A byte that is no well-formed UTF-8 is a character of its own, equal only
// to itself.
//
// A pattern matches a whole path: '*' any run of characters, separators
// included, '?' any one character (one character of the text as typed, in
// every family); every other character stands for itself, '\' too, which is
// never an escape.
//
// A path asked for that holds a "." or ".." segment is never compared: every
// road that reads such a path (restore, find, the index browse) refuses it,
// naming the path and the segment (dotSegmentOf, AskedPaths). Windows drops
// the dots and blanks a path ends with, so there a last segment of dots and
// blanks alone that begins with a dot (".. ", ". ", "...") is such a segment
// too: Windows reads "D:\Shares\.. " as the folder it lies in.
//
// A subclient's content is stored only as paths its backups can index and its
// own restore can ask for: whole paths of its agent's family, without such a
// segment (contentRefusal).

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ysdk::paths {

enum class Family { Posix, Windows };
inline constexpr Family kFamilies[] = {Family::Posix, Family::Windows};

// The family of an agent type's paths: Windows for the Windows agents of the
// data-agent catalogue (the types it names Y_WINDOWS_FS, Y_WIN2K_FS,
// Y_WINXP32_FS, Y_WINNET64_FS, Y_WINFS_MIG, Y_SDM_WIN2K, Y_IMAGELEVEL_WIN,
// Y_SRM_WINFS and their siblings), Posix for every other type.
Family familyOf(int64_t appType);

// Where a path lies with regard to a folder.
enum class Place {
    Outside,
    Same,  // the folder itself
    Within,  // directly in the folder
    Deeper,  // in a folder below it
};
Place placeOf(Family family, std::string_view path, std::string_view folder);

// The folder itself or anything below it.
inline bool atOrBelow(Family family, std::string_view path, std::string_view folder) {
    return placeOf(family, path, folder) != Place::Outside;
}
// Anything below the folder, not the folder itself.
inline bool below(Family family, std::string_view path, std::string_view folder) {
    const Place place = placeOf(family, path, folder);
    return place == Place::Within || place == Place::Deeper;
}

// For a path that lies deeper in a folder: the folder directly in it on the
// way to the path, spelled as the path spells it ("D:\Shares" in "D:\" for
// "D:\Shares\Finance", the drive "D:" in "\", "/var" in "/" for "/var/www").
// None when the path does not lie deeper in the folder.
std::optional<std::string> folderToward(Family family, std::string_view path, std::string_view folder);

// Whether two paths name the same place: equal keys.
std::u32string comparisonKey(Family family, std::string_view path);

bool matchesPattern(Family family, std::string_view pattern, std::string_view path);

// Whether a pattern selects a protected path, which stands for itself and for
// everything below it: the pattern matches the path, or a match may lie
// below it ("D:\Shares\*" and "*.xlsx" select "D:\Shares"); when `recurse`,
// also when the pattern matches a folder that holds the path (a folder found
// is searched below: "D:\", "D:" and "\" select "D:\Shares").
bool patternSelects(Family family, std::string_view pattern, std::string_view path, bool recurse);

// The path as given without its trailing separators; a root keeps its own
// ("/", "\", "D:\").
std::string withoutTrailingSeparators(Family family, std::string_view path);

// A segment "." or ".." of a path: where it begins (in bytes) and its length.
// A segment lies between separators; on Windows the drive ("D:") ends one
// too, so "D:..\x" climbs as "D:\..\x" does, and the last segment (trailing
// separators aside) is read as Windows reads its trailing dots and blanks.
struct DotSegment {
    size_t at = 0;
    size_t length = 0;
};
// The first such segment of the path, read in its family; none when it holds none.
std::optional<DotSegment> dotSegmentOf(Family family, std::string_view path);

// The paths a request asks for, checked for "." and ".." segments once in
// each family in which a road reads them: a road checks them in a family
// before it compares them in it, and refuses the request with `refusal`
// (naming the first such path and its segment) once a check fails.
struct AskedPaths {
    const std::vector<std::string>& paths;
    bool checked[std::size(kFamilies)] = {};
    std::optional<std::string> refusal;
};
// False once a path holds such a segment in this family or one checked before.
bool passesIn(AskedPaths& asked, Family family);

// Why a path cannot be stored as a subclient's content in a family, naming
// the path: it holds a "." or ".." segment, or it is not whole (Posix: it
// does not begin with '/'; Windows: it begins with neither a drive letter and
// its colon, followed by a separator or nothing, nor the two separators of a
// network path and a server), as a path of the other family is not. None
// when it can be stored.
std::optional<std::string> contentRefusal(Family family, std::string_view path);

}  // namespace ysdk::paths
