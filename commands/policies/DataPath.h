#pragma once
// The data path of a storage policy, a copy or an added data path: the media
// agent, library, drive pool and scratch pool named by the operator, resolved
// to ids through the SDK listings, and with the silo-to-tape option a second
// such path. Names are compared without regard to case; the requests carry
// the names as typed.

#include <string>

#include "services/CommandFrame.h"

// Which drive pool wins when several master pools hold one of that name.
enum class DrivePoolMatch { First, LastOverAllMasterPools };

struct DataPathNames {
    std::string mediaAgent;  // -m
    std::string library;     // -l
    std::string drivePool;   // -d
    std::string scratchPool; // -srp
};

struct DataPathIds {
    int mediaAgentId = 0;
    int libraryId = 0;
    int libraryType = 0;
    int drivePoolId = 0;
    int scratchPoolId = 0;
};

// The silo path's ids before it is resolved, and what is sent without it.
constexpr DataPathIds kUnresolvedSiloPath{0, 0, 0, -1, -1};

// The media agent scan: the last media agent named like the primary one wins;
// with a silo name the scan also sets the silo media agent and stops at the
// first entry after which both have been matched.
Stop ResolveMediaAgents(OutputFormatter& out, const DataPathNames& primary, const DataPathNames* silo,
                        DataPathIds& primaryIds, DataPathIds& siloIds);
// The library, drive pool and scratch pool of the primary path; -d and -srp
// are required unless the library is of the magnetic type (3).
Stop ResolvePrimaryPools(OutputFormatter& out, YCMDHelp& help, const DataPathNames& names, DrivePoolMatch match,
                         DataPathIds& ids);
// The silo library, which must not be spelled exactly like the primary one,
// and its pools.
Stop ResolveSiloPath(OutputFormatter& out, YCMDHelp& help, const DataPathNames& primary, const DataPathNames& silo,
                     DataPathIds& siloIds);
