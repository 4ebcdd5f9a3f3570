#pragma once
// How the Hubserve compares the paths of a client's protected files: restore,
// find and the index browse select index entries through these functions
// alone. A path is read in the family of the agent whose data it names:
//   Posix    '/' separates; names compare byte for byte.
//   Windows  '\' and '/' both separate; drive letters and names compare
//            without regard to case, in any alphabet (kslib::foldedName);
//            every drive ("D:", "D:\") lies in the root "\".
// In both, trailing separators do not count ("D:\Shares\" is "D:\Shares";
// "D:\" is the drive, which holds everything on D:), and a folder holds only
// what lies below it on a separator ("D:\SharesX" is not in "D:\Shares").
//
// A pattern matches a whole path: '*' any run of characters, separators
// included, '?' any one character; every other character stands for itself,
// '\' too, which is never an escape.

#include <cstdint>
#include <string>
#include <string_view>

namespace ysdk::paths {

enum class Family { Posix, Windows };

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

bool matchesPattern(Family family, std::string_view pattern, std::string_view path);

// The path as given without its trailing separators; a root keeps its own
// ("/", "\", "D:\").
std::string withoutTrailingSeparators(Family family, std::string_view path);

}  // namespace ysdk::paths
