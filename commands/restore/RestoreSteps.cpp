#include "commands/restore/RestoreSteps.h"

#include <cstring>

#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/EntityLookup.h"
#include "services/JobOutput.h"
#include "services/LocalSignIn.h"
#include "services/Messages.h"
#include "services/Resolution.h"

namespace {

// The id of the last library of the name in any case, as the rule treats a
// disabled one; a miss or a refused library is reported.
Stop FindRestoreLibrary(OutputFormatter& out, const EntityList<MediaLibraries>& libraries,
                        const std::string& libraryName, const std::string& drivePoolName, DisabledLibrary rule,
                        int& libraryId) {
    const int index = FindLibrary(libraries, libraryName, Match::Last, Names::NoCase, rule);
    if (index == kDisabledLibrary) {
        out.DisplayError(kErrLibraryDisabled, "The drive pool %s belongs to a disabled library %s is disabled",
                         drivePoolName.c_str(), libraryName.c_str());
        return StopWith(kFailure);
    }
    if (index < 0) return EntityNotFound(out, index, MediaLibraries::word, {}, libraryName);
    libraryId = libraries.items[index].id;
    return kGoOn;
}

}  // namespace

Stop RefuseLocalAdministrator(OutputFormatter& out, const _YInitializeParameters& connection) {
    if (kslib::processUserId() == 0) return kGoOn;
    g_evDebug.debugLvl(7, "Verifying whether its localadmin user");
    _YSDKTokenFileContents token;
    bool valid = false;
    const YSDKResult result =
        getYSDKTokenInfoWrapper(&token, connection.hubserveHost, connection.tokenFile, connection.token, &valid);
    WipeSecret(token.credential, sizeof token.credential);
    if (result != 0) return SdkFailed(out, result);
    if (IsLocalSignIn(FieldText(token.userName))) {
        out.DisplayError(kErrRefused,
                         "yoperation restore is not supported for localadmin non root user. Use yoperation execute.");
        return StopWith(kFailure);
    }
    return kGoOn;
}

Stop ResolveRestoreDrivePool(OutputFormatter& out, const std::string& libraryName, const std::string& drivePoolName,
                             DisabledLibrary rule, int& drivePoolId) {
    if (drivePoolName.empty()) return kGoOn;
    if (libraryName.empty()) return NotSpecified(out, "Library name");
    EntityList<MediaLibraries> libraries;
    if (Stop stop = FetchEntities<MediaLibraries>(out, libraries)) return stop;
    int libraryId = 0;
    if (Stop stop = FindRestoreLibrary(out, libraries, libraryName, drivePoolName, rule, libraryId)) return stop;
    _YGetMasterDrivePoolsParameters masterRequest;
    masterRequest.libraryId = libraryId;
    if (!CopyField(out, masterRequest.libraryName, libraryName, "Library name")) return StopWith(kUsageError);
    EntityList<MasterDrivePools> masters;
    if (Stop stop = FetchEntities<MasterDrivePools>(out, masters, masterRequest)) return stop;
    bool found = false;
    for (const _YMasterDrivePoolInfo& master : masters) {
        _YGetDrivePoolsParameters poolRequest;
        poolRequest.libraryId = libraryId;
        std::memcpy(poolRequest.libraryName, masterRequest.libraryName, sizeof poolRequest.libraryName);
        poolRequest.masterDrivePoolId = master.id;
        SdkArray<_YDrivePoolInfo> pools;
        if (Stop stop = Listed(out, YSDKGetDrivePools(&poolRequest, &pools.items, &pools.count), pools)) return stop;
        const int index = FindNamed(pools, drivePoolName, Match::First);
        if (index < 0) continue;
        drivePoolId = pools.items[index].id;
        found = true;
    }
    return found ? kGoOn : InvalidName(out, "Drive Pool", drivePoolName);
}

int PrintRestoreOutcome(OutputFormatter& out, bool inic, int64_t jobId) {
    if (!inic) return PrintJobId(out, jobId);
    out.SetColumn(0, nullptr, COL_INT, 10, true);
    out.InsertRow(0, 0);
    out.Print();
    return kSuccess;
}
