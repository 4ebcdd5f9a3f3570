#include "ysdk/Rights.h"

#include <algorithm>
#include <iterator>

#include "ysdk/Errors.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Session.h"

namespace ysdk {

namespace {

constexpr Right kAnyone = Right::Anyone;
constexpr Right kSignedIn = Right::SignedIn;
constexpr Right kOwnAccount = Right::OwnAccount;
constexpr Right kAdministrator = Right::Administrator;

// In the order of sdk/YSDK.h, then the calls of the other platform libraries.
constexpr CallRight kCallRights[] = {
    // Session, error texts, the installation instance, sign-in and tokens: made
    // before or without a signed-in session; each checks what it needs itself.
    {"YSDKInitialize", "", kAnyone},
    {"YSDKInitializeWithLoginFlag", "", kAnyone},
    {"YSDKDeInitialize", "", kAnyone},
    {"YSDKInitializeConnectionPools", "", kAnyone},
    {"YSDKCleanUpConnectionPools", "", kAnyone},
    {"YSDKGetErrorString", "", kAnyone},
    {"YSDKGetLastErrorString", "", kAnyone},
    {"YSDKGetVMName", "", kAnyone},
    {"YSDKAPISetFocus", "", kAnyone},
    {"YSDKLoginApi", "", kAnyone},
    {"YSDKLogout", "", kSignedIn},  // the user's own sessions
    {"getYSDKTokenInfoWS", "", kAnyone},
    {"getYSDKTokenInfoWrapper", "", kAnyone},
    {"YSDKConstructTokenWrapper", "", kAnyone},
    {"YSDKCurlFrameHeader", "", kAnyone},
    {"isDockedOnHs", "", kAnyone},
    {"YSDKVerifyUser", "", kAnyone},  // checks the password and the administrator right itself

    // Listings and look-ups.
    {"YSDKGetClients", "", kSignedIn},
    {"YSDKGetApplicationTypes", "", kSignedIn},
    {"YSDKGetInstances", "", kSignedIn},
    {"YSDKGetBackupSets", "", kSignedIn},
    {"YSDKGetSubclients", "", kSignedIn},
    {"YSDKGetSQLDataBases", "", kSignedIn},
    {"YSDKGetStoragePolicies", "", kSignedIn},
    {"YSDKGetStoragePolicyCopies", "", kSignedIn},
    {"YSDKGetClientGroups", "", kSignedIn},
    {"YSDKGetSchedulePolicies", "", kSignedIn},
    {"YSDKGetSchedules", "", kSignedIn},
    {"YSDKGetAlerts", "", kSignedIn},
    {"YSDKGetGlobalFilters", "", kSignedIn},
    {"YSDKGetSnaps", "", kSignedIn},
    {"YSDKGetReplicationSets", "", kSignedIn},
    {"YSDKGetReplicationPairs", "", kSignedIn},
    {"YSDKGetMediaAgents", "", kSignedIn},
    {"YSDKGetMediaLibraries", "", kSignedIn},
    {"YSDKGetMasterDrivePools", "", kSignedIn},
    {"YSDKGetScratchPools", "", kSignedIn},
    {"YSDKGetDrives", "", kSignedIn},
    {"YSDKGetDrivePools", "", kSignedIn},
    {"YSDKGetMedia", "", kSignedIn},
    {"YSDKGetQuickMedia", "", kSignedIn},
    {"YSDKGetLocations", "", kSignedIn},
    {"YSDKGetContainers", "", kSignedIn},
    {"YSDKGetMediaShelves", "", kSignedIn},
    {"YSDKGetIronMountains", "", kSignedIn},
    {"YSDKGetTapetrailPolicies", "", kSignedIn},
    {"YSDKGetTRActions", "", kSignedIn},
    {"YSDKGetOrvantaUsers", "", kSignedIn},
    {"YSDKGetOrvantaUserGroups", "", kSignedIn},
    {"YSDKGetJobHistory", "", kSignedIn},
    {"YSDKGetEntityInfo", "", kSignedIn},
    {"YSDKGetSystemDatabases", "", kSignedIn},
    {"YSDKGetDataPath", "", kSignedIn},
    {"YSDKProcessApplicationID", "", kSignedIn},

    // Instances, backup sets and subclients: discovering content only shows it.
    {"YSDKSetInstances", "", kAdministrator},
    {"YSDKSetBackupSets", "", kAdministrator},
    {"YSDKModifyBackupSets", "", kAdministrator},
    {"YSDKDeleteBackupSet", "", kAdministrator},
    {"YSDKSetSubclients", "", kAdministrator},
    {"YSDKDeleteSubclient", "", kAdministrator},
    {"YSDKDiscoverContent", "", kSignedIn},
    {"YSDKManualDiscoveryRequest", "", kSignedIn},
    {"YSDKGetVSBackupsetProperty", "", kSignedIn},
    {"YSDKSetVSSubclientContent", "", kAdministrator},
    {"YSDKTqblConfigure", "", kAdministrator},

    // Storage policies, schedule policies, global filters.
    {"YSDKSetStoragePolicy_XML", "", kAdministrator},
    {"YSDKSetStoragePolicyCopies_XML", "", kAdministrator},
    {"YSDKAddDataPath_XML", "", kAdministrator},
    {"YSDKDeleteStoragePolicy_XML", "", kAdministrator},
    {"YSDKDeleteStoragePolicyCopy_XML", "", kAdministrator},
    {"YSDKSetSchedulePolicy", "", kAdministrator},
    {"YSDKSetGlobalFilters", "", kAdministrator},

    // Clients and client groups: the check for archived data only reads.
    {"YSDKArchiveDataExistanceCheck", "", kSignedIn},
    {"YSDKConfigureClient", "", kAdministrator},
    {"YSDKConfigureClients", "", kAdministrator},
    {"YSDKClientGroupControl", "", kAdministrator},
    {"YSDKMoveEntity", "", kAdministrator},

    // Backups (the Hubserve's own disaster-recovery backup too) for everyone;
    // copying, ageing and pruning data for administrators.
    {"YSDKValidateBackup", "", kSignedIn},
    {"YSDKBackup", "", kSignedIn},
    {"YSDKERBackup", "", kSignedIn},
    {"YSDKAuxCopy", "", kAdministrator},
    {"YSDKAgeData", "", kAdministrator},
    {"YSDKPruneDataByJobId", "", kAdministrator},
    {"YSDKPruneDataByStoreId", "", kAdministrator},

    // Snapshots and replication.
    {"YSDKSnap", "", kAdministrator},
    {"YSDKCreateRepSet", "", kAdministrator},
    {"YSDKCreateRepSetNew", "", kAdministrator},
    {"YSDKCreateReplicationPair", "", kAdministrator},
    {"YSDKReplication", "", kAdministrator},

    // Restore and find.
    {"YSDKValidateRestore", "", kSignedIn},
    {"YSDKRestore", "", kSignedIn},
    {"YSDKSearch", "", kSignedIn},
    {"YSDKDBRestore", "", kSignedIn},

    // Jobs: listing them for everyone, and steering them by their kind (JobKinds.h);
    // their retention for administrators.
    {"YSDKGetJobs", "", kSignedIn},
    {"YSDKJobControl", "", kSignedIn},
    {"YSDKJobRetention", "", kAdministrator},
    {"YSDKGetJobSummaryReport", "", kSignedIn},

    // Libraries, drives and media: the hardware encryption keys are secrets.
    {"YSDKLibraryControl", "", kAdministrator},
    {"YSDKDriveControl", "", kAdministrator},
    {"YSDKMediaExport", "", kAdministrator},
    {"YSDKDiscoverMedia", "", kAdministrator},
    {"YSDKVerifyMedia", "", kAdministrator},
    {"YSDKGetMediaContents", "", kSignedIn},
    {"YSDKGetMediaContents", "keys", kAdministrator},

    // Media tracking.
    {"YSDKTapetrail", "", kAdministrator},
    {"YSDKSetTapetrailPolicy", "", kAdministrator},
    {"YSDKGetTapetrailPolicyDefinition", "", kSignedIn},
    {"YSDKDeleteTapetrailPolicy", "", kAdministrator},
    {"YSDKSetTRAction", "", kAdministrator},
    {"YSDKSetLocation", "", kAdministrator},
    {"YSDKDeleteLocation", "", kAdministrator},
    {"YSDKSetContainer", "", kAdministrator},
    {"YSDKDeleteContainer", "", kAdministrator},
    {"YSDKSetMediaShelf", "", kAdministrator},
    {"YSDKDeleteMediaShelf", "", kAdministrator},
    {"YSDKSetIronMountain", "", kAdministrator},
    {"YSDKDeleteIronMountain", "", kAdministrator},

    // Administration, security and scripting: a client's readiness and the
    // help of generic requests only show; a user changes their own password.
    {"YSDKCheckReadiness", "", kSignedIn},
    {"YSDKSetOrvantaUser", "", kAdministrator},
    {"YSDKSetOrvantaUser", "password", kOwnAccount},
    {"YSDKChangePasswords", "", kAdministrator},
    {"YSDKQExecute", "", kAdministrator},
    {"YSDKGetHelp", "", kSignedIn},
    {"YSDKExecuteScript", "", kAdministrator},
    {"YSDKYendralUpdate", "", kAdministrator},
    {"YSDKRegister", "", kAdministrator},
    {"YSDKDockClient", "", kAdministrator},
    {"YSDKSendLogs", "", kAdministrator},
    {"YSDKSetPassPhrase", "", kAdministrator},
    {"YSDKSetClientEncryptionProps", "", kAdministrator},

    // Calls of the other platform libraries that the Hubserve answers: the
    // signed-in user's own access information.
    {"KSSIDINFO::GetUserAccesInfo", "", kSignedIn},
};

// The administrator right of a user as the store holds it now.
YSDKResult requireAdministrator(Store& store, int64_t userId) {
    Statement query(store.handle(), "SELECT admin FROM users WHERE id = ?1", {userId});
    if (YSDKResult missing = firstRow(query, kCode<"NotSignedIn">)) return missing;
    return query.integer(0) != 0 ? 0 : kCode<"NotAdministrator">;
}

}  // namespace

std::span<const CallRight> callRights() { return kCallRights; }

const CallRight* findCallRight(std::string_view call, std::string_view asking) {
    const auto row = std::find_if(std::begin(kCallRights), std::end(kCallRights), [&](const CallRight& right) {
        return right.call == call && right.asking == asking;
    });
    return row == std::end(kCallRights) ? nullptr : row;
}

Right steeringRight(std::string_view operation) {
    const JobKind* kind = findJobKind(operation);
    const CallRight* starting = kind ? findCallRight(kind->startedBy) : nullptr;
    return starting ? starting->right : Right::Administrator;
}

YSDKResult checkSteering(Store& store, const SessionRecord& session, std::string_view operation) {
    return steeringRight(operation) == Right::SignedIn ? 0 : requireAdministrator(store, session.user.id);
}

YSDKResult checkRight(Store& store, const SessionRecord* session, const CallRight* row, const Asking& asking) {
    if (!row) return kCode<"NotAdministrator">;
    if (row->right == Right::Anyone) return 0;
    if (!session) return kCode<"NotSignedIn">;
    if (row->right == Right::SignedIn || (row->right == Right::OwnAccount && asking.account == session->user.id))
        return 0;
    return requireAdministrator(store, session->user.id);
}

}  // namespace ysdk
