#pragma once
// The data path a storage policy or one of its copies writes to, as the
// Hubserve checks it: the library belongs to the media agent, and unless the
// library is magnetic (type 3) the drive pool (under one of the library's
// master pools) and the scratch pool belong to the library.

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk {

// The library type of a magnetic library, which keeps data in its own mount
// paths: it has no media, and a data path to it needs no pools.
constexpr int kMagneticLibraryType = 3;

struct DataPathIds {
    int mediaAgentId = 0;
    int libraryId = 0;
    int drivePoolId = 0;
    int scratchPoolId = 0;
};

// 0 for a data path that exists, kCode<"NoSuchDataPath"> for one that does not.
YSDKResult checkDataPath(Store& store, const DataPathIds& path);

}  // namespace ysdk
