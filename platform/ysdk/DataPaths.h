#pragma once
// The data path a storage policy or one of its copies writes to, as the
// Hubserve checks it: the library belongs to the media agent, and unless the
// library is magnetic (type 3) the drive pool (under one of the library's
// master pools) and the scratch pool belong to the library.

#include <string>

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

// The SQL condition that a stored data path (the SQL of its media agent,
// library and scratch pool columns) names what exists, as a storage policy or
// copy is given one: a library of the media agent (or of none, once a forced
// deletion took its media agent) and, unless the library is magnetic, a
// scratch pool of it. Its drive pool is left out: data is written through
// the library's drives whatever their pool, and no road removes one.
std::string dataPathExists(const std::string& mediaAgent, const std::string& library, const std::string& scratchPool);

}  // namespace ysdk
