#include "kslib/FileSystemTypes.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kUnixFileSystemTypes[] = {
    17,  // HP-UX
    18,  // HP-UX 64
    19,  // Solaris
    20,  // Solaris 64
    21,  // AIX
    29,  // Linux
    36,  // Tru64 64
    38,  // Tru64 32
    63,  // macOS
    74,  // FreeBSD
};

}  // namespace

bool isUnixFileSystemAppType(int appType) {
    return std::find(std::begin(kUnixFileSystemTypes), std::end(kUnixFileSystemTypes), appType) !=
           std::end(kUnixFileSystemTypes);
}
