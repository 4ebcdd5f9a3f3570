#pragma once
// The data path of a storage policy, a copy or an added data path: the media
// agent, library, drive pool and scratch pool named by the operator, resolved
// to ids through the SDK listings, and with the silo-to-tape option a second
// such path. Names are compared without regard to case; the requests carry
// the names as typed.

#include <string>

#include "services/CommandFrame.h"
#include "services/RecordFields.h"

// Which drive pool wins when several master pools hold one of that name.
enum class DrivePoolMatch { First, LastOverAllMasterPools };

struct DataPathNames {
    std::string mediaAgent;
    std::string library;
    std::string drivePool;
    std::string scratchPool;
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

// The rows of the data path (-m, -l, -d, -srp: the record's `path`) and of
// the silo path (-siloBackup, then -siloDPLib, -siloDPMediaAgent,
// -siloDPDrivePool and -siloDPScratchPool: its `siloBackup` and `silo`), as
// every policy command takes, helps and logs them. A command places them among
// its own rows in the order its debug log shows them.
template <typename Args>
struct DataPathRows {
    static Field<Args> MediaAgent() {
        return {.option = "m", .label = "\nMedia Agent Name:[",
                .field = Within<&Args::path, &DataPathNames::mediaAgent>,
                .help = {"mediaagent", "Media agent name"}, .ending = "]"};
    }
    static Field<Args> Library() {
        return {.option = "l", .label = "\nMedia Library:[", .field = Within<&Args::path, &DataPathNames::library>,
                .help = {"library", "Media library name"}, .ending = "]"};
    }
    static Field<Args> DrivePool() {
        return {.option = "d", .label = "\nDrive Pool Name:[", .field = Within<&Args::path, &DataPathNames::drivePool>,
                .help = {"drivepool", "Drive pool name to which backup data of Primary copy is directed"},
                .ending = "]"};
    }
    static Field<Args> ScratchPool() {
        return {.option = "srp", .label = "\nScratch Pool Name:[",
                .field = Within<&Args::path, &DataPathNames::scratchPool>,
                .help = {"scratchpool", "Name of the scratch pool from which copy obtains new media"}, .ending = "]"};
    }
    static Field<Args> SiloBackup() {
        return {.option = "siloBackup", .label = "\nEnableSILOBackup:[", .field = &Args::siloBackup,
                .help = Optional({"siloBackup", "Option to enable Backup SI Silo to Tape (Y|N)"}), .ending = "]"};
    }
    static Field<Args> SiloLibrary() {
        return {.option = "siloDPLib", .label = "\nSiloDPLibName:[",
                .field = Within<&Args::silo, &DataPathNames::library>,
                .help = Optional({"siloDPLib", "Backup Silo to Tape Library name"}), .ending = "]"};
    }
    static Field<Args> SiloMediaAgent() {
        return {.option = "siloDPMediaAgent", .label = "\nSiloDPMAName:[",
                .field = Within<&Args::silo, &DataPathNames::mediaAgent>,
                .help = Optional({"siloDPMediaAgent", "Backup Silo to Tape Media Agent name"}), .ending = "]"};
    }
    static Field<Args> SiloDrivePool() {
        return {.option = "siloDPDrivePool", .label = "\nSiloDrivePoolName:[",
                .field = Within<&Args::silo, &DataPathNames::drivePool>,
                .help = Optional({"siloDPDrivePool", "Backup Silo to Tape drive pool name"}), .ending = "]"};
    }
    static Field<Args> SiloScratchPool() {
        return {.option = "siloDPScratchPool", .label = "\nSiloScratchPoolName:[",
                .field = Within<&Args::silo, &DataPathNames::scratchPool>,
                .help = Optional({"siloDPScratchPool", "Backup Silo to Tape scratch pool name"}), .ending = "]"};
    }
};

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

// The name fields of the policy requests.
constexpr size_t kDataPathNameField = 1024;

// Whether every name of a data path fits its request field, checked before
// the session; the first that does not is refused (0x305). `silo` says the
// names are the silo path's, as the messages name them.
bool DataPathNamesFit(OutputFormatter& out, const DataPathNames& names, bool silo = false);

// The names as typed, into a request's data path or silo path fields.
template <typename Request>
bool CopyDataPathNames(OutputFormatter& out, const DataPathNames& names, Request& request) {
    return CopyField(out, request.mediaAgentName, names.mediaAgent, "Media Agent name") &&
           CopyField(out, request.libraryName, names.library, "Library name") &&
           CopyField(out, request.drivePoolName, names.drivePool, "Drive Pool name") &&
           CopyField(out, request.scratchPoolName, names.scratchPool, "Scratch Pool name");
}
template <typename Request>
bool CopySiloPathNames(OutputFormatter& out, const DataPathNames& names, Request& request) {
    return CopyField(out, request.siloLibraryName, names.library, "Silo Library name") &&
           CopyField(out, request.siloMediaAgentName, names.mediaAgent, "Silo Media Agent name") &&
           CopyField(out, request.siloDrivePoolName, names.drivePool, "Silo Drive Pool name") &&
           CopyField(out, request.siloScratchPoolName, names.scratchPool, "Silo Scratch Pool name");
}

// The resolved ids, into a request's data path or silo path fields.
template <typename Request>
void SetDataPathIds(Request& request, const DataPathIds& ids) {
    request.mediaAgentId = ids.mediaAgentId;
    request.libraryId = ids.libraryId;
    request.drivePoolId = ids.drivePoolId;
    request.scratchPoolId = ids.scratchPoolId;
}
template <typename Request>
void SetSiloPathIds(Request& request, bool silo, const DataPathIds& ids) {
    request.siloBackup = silo ? 1 : 0;
    request.siloLibraryId = ids.libraryId;
    request.siloMediaAgentId = ids.mediaAgentId;
    request.siloDrivePoolId = ids.drivePoolId;
    request.siloScratchPoolId = ids.scratchPoolId;
}
