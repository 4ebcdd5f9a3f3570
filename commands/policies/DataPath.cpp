// Data path resolution shared by the storage policy and copy commands.

#include "commands/policies/DataPath.h"

#include <cstring>

#include "sdk/YSDK.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/Resolution.h"

namespace {

// Copies a name into a request field; the command has refused names that do
// not fit before its session opened, so nothing is cut here in practice.
template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    const size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// The library type that the library listing shows as "Magnetic Library": it
// needs no drive pool and no scratch pool.
constexpr int kMagneticLibraryType = 3;

Stop ResolveLibrary(OutputFormatter& out, const std::string& mediaAgent, const std::string& library,
                    const char* kind, DataPathIds& ids) {
    _YGetMediaLibrariesParameters request;
    request.mediaAgentId = ids.mediaAgentId;
    CopyText(request.mediaAgentName, mediaAgent);
    EntityList<MediaLibraries> libraries;
    if (Stop stop = FetchEntities<MediaLibraries>(out, libraries, request)) return stop;
    int index = -1;
    if (Stop stop = FindEnabledLibrary(out, libraries, library, kind, index)) return stop;
    ids.libraryId = libraries.items[index].id;
    ids.libraryType = libraries.items[index].libraryType;
    return kGoOn;
}

template <typename Request>
Request PoolRequest(const DataPathNames& names, const DataPathIds& ids) {
    Request request;
    request.mediaAgentId = ids.mediaAgentId;
    CopyText(request.mediaAgentName, names.mediaAgent);
    request.libraryId = ids.libraryId;
    CopyText(request.libraryName, names.library);
    return request;
}

// Walks the drive pools of every master pool of the library in list order.
// visit answers true to stop the walk.
template <typename Visit>
Stop WalkDrivePools(OutputFormatter& out, const DataPathNames& names, const DataPathIds& ids, Visit visit) {
    const auto masterRequest = PoolRequest<_YGetMasterDrivePoolsParameters>(names, ids);
    EntityList<MasterDrivePools> masters;
    if (Stop stop = FetchEntities<MasterDrivePools>(out, masters, masterRequest)) return stop;
    for (const _YMasterDrivePoolInfo& master : masters) {
        _YGetDrivePoolsParameters request;
        request.mediaAgentId = ids.mediaAgentId;
        CopyText(request.mediaAgentName, names.mediaAgent);
        request.libraryId = ids.libraryId;
        CopyText(request.libraryName, names.library);
        request.masterDrivePoolId = master.id;
        std::memcpy(request.masterDrivePoolName, master.name, sizeof request.masterDrivePoolName);
        SdkArray<_YDrivePoolInfo> pools;
        if (Stop stop = Listed(out, YSDKGetDrivePools(&request, &pools.items, &pools.count), pools)) return stop;
        if (visit(pools)) break;
    }
    return kGoOn;
}

Stop ResolveDrivePool(OutputFormatter& out, const DataPathNames& names, DrivePoolMatch match, const char* kind,
                      DataPathIds& ids) {
    bool found = false;
    const Match within = match == DrivePoolMatch::First ? Match::First : Match::Last;
    Stop walked = WalkDrivePools(out, names, ids, [&](const SdkArray<_YDrivePoolInfo>& pools) {
        const int index = FindNamed(pools, names.drivePool, within);
        if (index < 0) return false;
        ids.drivePoolId = pools.items[index].id;
        found = true;
        return match == DrivePoolMatch::First;
    });
    if (walked) return walked;
    if (!found) return InvalidName(out, kind, names.drivePool);
    return kGoOn;
}

Stop ResolveScratchPool(OutputFormatter& out, const DataPathNames& names, const char* kind, DataPathIds& ids) {
    const auto request = PoolRequest<_YGetScratchPoolsParameters>(names, ids);
    return LookUpId<ScratchPools>(out, names.scratchPool, {.word = kind}, ids.scratchPoolId, request);
}

}  // namespace

Stop ResolveMediaAgents(OutputFormatter& out, const DataPathNames& primary, const DataPathNames* silo,
                        DataPathIds& primaryIds, DataPathIds& siloIds) {
    EntityList<MediaAgents> agents;
    if (Stop stop = FetchEntities<MediaAgents>(out, agents)) return stop;
    bool primaryFound = false;
    bool siloFound = false;
    for (const _YMediaAgentInfo& agent : agents) {
        if (SameNameNoCase(agent.name, primary.mediaAgent)) {
            primaryIds.mediaAgentId = agent.id;
            primaryFound = true;
        }
        if (silo && SameNameNoCase(agent.name, silo->mediaAgent)) {
            siloIds.mediaAgentId = agent.id;
            siloFound = true;
        }
        if (silo && primaryFound && siloFound) break;
    }
    if (!primaryFound) return InvalidName(out, "Media Agent", primary.mediaAgent);
    if (silo && !siloFound) return InvalidName(out, "Silo Media Agent", silo->mediaAgent);
    return kGoOn;
}

Stop ResolvePrimaryPools(OutputFormatter& out, YCMDHelp& help, const DataPathNames& names, DrivePoolMatch match,
                         DataPathIds& ids) {
    if (Stop stop = ResolveLibrary(out, names.mediaAgent, names.library, "Media Library", ids)) return stop;
    if (ids.libraryType == kMagneticLibraryType) {
        ids.drivePoolId = 0;
        ids.scratchPoolId = 0;
        return kGoOn;
    }
    if (names.drivePool.empty()) return NotSpecified(out, help, "Drive Pool name");
    if (names.scratchPool.empty()) return NotSpecified(out, help, "Scratch Pool name");
    if (Stop stop = ResolveDrivePool(out, names, match, "Drive Pool", ids)) return stop;
    return ResolveScratchPool(out, names, "Scratch Pool", ids);
}

Stop ResolveSiloPath(OutputFormatter& out, YCMDHelp& help, const DataPathNames& primary, const DataPathNames& silo,
                     DataPathIds& siloIds) {
    // Kept as the system has it: this test is case-sensitive while the lookup is not.
    if (silo.library == primary.library) return InvalidName(out, "Silo Media Library", silo.library);
    if (Stop stop = ResolveLibrary(out, silo.mediaAgent, silo.library, "Silo Media Library", siloIds)) return stop;
    if (siloIds.libraryType == kMagneticLibraryType) {
        siloIds.scratchPoolId = 0;
        // The first drive pool of the last master pool that has any.
        return WalkDrivePools(out, silo, siloIds, [&](const SdkArray<_YDrivePoolInfo>& pools) {
            if (pools.size() > 0) siloIds.drivePoolId = pools.items[0].id;
            return false;
        });
    }
    if (silo.drivePool.empty()) return NotSpecified(out, help, "Silo Drive Pool name");
    if (silo.scratchPool.empty()) return NotSpecified(out, help, "Silo Scratch Pool name");
    if (Stop stop = ResolveDrivePool(out, silo, DrivePoolMatch::LastOverAllMasterPools, "Silo Drive Pool", siloIds))
        return stop;
    return ResolveScratchPool(out, silo, "Silo Scratch Pool", siloIds);
}

bool DataPathNamesFit(OutputFormatter& out, const DataPathNames& names, bool silo) {
    if (silo)
        return FitsField(out, kDataPathNameField, names.library, "Silo Library name") &&
               FitsField(out, kDataPathNameField, names.mediaAgent, "Silo Media Agent name") &&
               FitsField(out, kDataPathNameField, names.drivePool, "Silo Drive Pool name") &&
               FitsField(out, kDataPathNameField, names.scratchPool, "Silo Scratch Pool name");
    return FitsField(out, kDataPathNameField, names.mediaAgent, "Media Agent name") &&
           FitsField(out, kDataPathNameField, names.library, "Library name") &&
           FitsField(out, kDataPathNameField, names.drivePool, "Drive Pool name") &&
           FitsField(out, kDataPathNameField, names.scratchPool, "Scratch Pool name");
}
