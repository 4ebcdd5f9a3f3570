#pragma once
// Requests of the management SDK's listing calls and the elements of the
// arrays they hand back. Commands never send a typed name alone: they fetch
// the list, find the entry by name and send its id with the name.
//
// Every element array is made by the SDK with new[] and released by the
// caller with delete[]. Element sizes and the offsets of the fields that
// commands read are the layout the SDK hands over (x86-64 Linux); they are
// pinned below each element. Fields named reserved are filled by the SDK
// and read by no command.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/SessionRecords.h"

// ---------------------------------------------------------------------------
// Listing requests. A pair is an int id followed by a 1024-byte name; a
// command that knows only the name leaves the id 0.

struct _YGetApplicationTypesParameters {
    int clientId = 0;
    char clientName[1024] = {};
};

struct _YGetInstancesParameters {
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};  // the type's Y_ name
};

struct _YGetBackupSetsParameters {
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
};

struct _YGetSubclientsParameters {
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
};

struct _YGetStoragePolicycopiesParameters {
    int storagePolicyId = 0;
    char storagePolicyName[1024] = {};
};

struct _YGetMediaLibrariesParameters {
    int mediaAgentId = 0;  // 0 with an empty name asks for every library
    char mediaAgentName[1024] = {};
};

struct _YGetMasterDrivePoolsParameters {
    int mediaAgentId = 0;
    char mediaAgentName[1024] = {};
    int libraryId = 0;
    char libraryName[1024] = {};
};

struct _YGetScratchPoolsParameters {
    int mediaAgentId = 0;
    char mediaAgentName[1024] = {};
    int libraryId = 0;
    char libraryName[1024] = {};
};

struct _YGetDrivesParameters {
    int mediaAgentId = 0;
    char mediaAgentName[1024] = {};
    int libraryId = 0;
    char libraryName[1024] = {};
    int masterDrivePoolId = 0;
};

struct _YGetDrivePoolsParameters {
    int mediaAgentId = 0;
    char mediaAgentName[1024] = {};
    int libraryId = 0;
    char libraryName[1024] = {};
    int masterDrivePoolId = 0;
    char masterDrivePoolName[1024] = {};
};

struct _YGetReplicationSetsParameters {
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
};

struct _YGetReplicationPairsParameters {
    int clientId = 0;
    char clientName[1024] = {};
    int replicationSetId = 0;
    char replicationSetName[1024] = {};
    int reserved = 0;
};

struct _YGetSchedulePoliciesParameters {
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
    int subclientId = 0;
    char subclientName[1024] = {};
    int clientGroupId = 0;
    char clientGroupName[1024] = {};
};

struct _YGetSchedulesParameters {
    int dayOfWeek = -1;  // 0 Sunday to 6 Saturday; -1 any day
    int hour = -1;       // 0 to 23; -1 any hour
    int reserved = 0;
};

struct _YGetAlertsParameters {
    char nameFilter[256] = {};  // empty for every alert
};

struct _YGetSnapsParameters {
    std::string jobId;
    std::string storagePolicyCopy;  // -spcopy
    int hubcellId = 2;              // -cid
};

struct _YGetOrvantaUserGroupsParameters {
    int userId = 0;  // 0 for every group of the Hubcell
};

struct _YGetSQLDataBasesParams {
    int clientId = 0;
    int appType = 0;
    int instanceId = 0;
};

// The selector says which media are wanted: 1 of a job, 2 of a library, 3 of
// a scratch pool, 4 of a location within a library, 5 of a storage policy
// copy, 7 and 8 of an export location, 9 one medium by barcode.
struct _YGetMediaParameters {
    int reserved = 0;
    int64_t jobId = 0;  // selector 1
    int storagePolicyId = 0;
    char storagePolicyName[1024] = {};
    int copyId = 0;
    char copyName[1024] = {};
    int libraryId = 0;
    char libraryName[1024] = {};
    int selector = 0;
    int scratchPoolId = 0;        // selector 3
    int locationId = 0;           // selector 4
    char scratchPoolName[1024] = {};
    int exportLocationId = 0;     // selectors 7 and 8 (8 sends the by-location mode 2 here)
    char barcode[1024] = {};      // selector 9
};

struct _YQuickGetMediaParameters {
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
    int subclientId = 0;
    char subclientName[1024] = {};
    _YTime browseFrom;
    _YTime browseTo;
    int reserved = 0;
    int copyPrecedence = 0;
};

// ---------------------------------------------------------------------------
// Elements of the listing calls.

struct _YAppTypeInfo {  // YSDKGetApplicationTypes
    int id = 0;
    char name[1024] = {};
    int inactive = 0;  // 0 when the agent is active
};
static_assert(sizeof(_YAppTypeInfo) == 1032);
static_assert(offsetof(_YAppTypeInfo, inactive) == 1028);

// Also the client entry of the client group request.
struct _YClientInfo {  // YSDKGetClients
    int id = 0;
    char name[1024] = {};
    int platformType = 0;
    char operatingSystem[1024] = {};
    int inactive = 0;  // 0 when the client is active; 1 when it is deconfigured
    int release = 0;   // release of the client's software
};
static_assert(sizeof(_YClientInfo) == 2064);
static_assert(offsetof(_YClientInfo, operatingSystem) == 1032);
static_assert(offsetof(_YClientInfo, inactive) == 2056);
static_assert(offsetof(_YClientInfo, release) == 2060);

struct _YInstanceInfo {  // YSDKGetInstances
    int id = 0;
    char name[1024] = {};
    char reserved[1024] = {};
    char commandLineStoragePolicy[1024] = {};
    char logStoragePolicy[1024] = {};
    unsigned char onDemand = 0;  // non-zero for an on-demand instance
    char description[3072] = {};
};
static_assert(sizeof(_YInstanceInfo) == 7176);
static_assert(offsetof(_YInstanceInfo, commandLineStoragePolicy) == 2052);
static_assert(offsetof(_YInstanceInfo, logStoragePolicy) == 3076);
static_assert(offsetof(_YInstanceInfo, onDemand) == 4100);
static_assert(offsetof(_YInstanceInfo, description) == 4101);

struct _YBackupSetInfo {  // YSDKGetBackupSets
    int id = 0;
    char name[1024] = {};
    int isDefault = 0;
    int inheritedValue = 0;
    int onDemand = 0;
    char description[3072] = {};
};
static_assert(sizeof(_YBackupSetInfo) == 4112);
static_assert(offsetof(_YBackupSetInfo, isDefault) == 1028);
static_assert(offsetof(_YBackupSetInfo, inheritedValue) == 1032);
static_assert(offsetof(_YBackupSetInfo, onDemand) == 1036);
static_assert(offsetof(_YBackupSetInfo, description) == 1040);

// SQL Server database entry: element of YSDKGetSQLDataBases and of the
// database lists of the subclient entry and the subclient request.
struct _YSQLDBInfo {
    int id = 0;
    _YTime dateTime;
    int64_t value1 = 0;
    int64_t value2 = 0;
    char name[1024] = {};  // compared without regard to case
    char secondText[1024] = {};
};
static_assert(sizeof(_YSQLDBInfo) == 2152);

// A subclient modify starts from the values at 1056 and 2112 to 2136.
struct _YSubclientInfo {  // YSDKGetSubclients
    int id = 0;
    char name[1024] = {};
    std::vector<std::string> content;
    int inheritedValue = 0;
    int isDefault = 0;
    char storagePolicy[1024] = {};
    std::vector<_YSQLDBInfo> sqlDatabases;
    int compression = 0;
    int srmMark = 0;
    int preservedValue = 0;  // sent back unchanged by a subclient modify
    int networkAgents = 0;
    int64_t singleInstancing = 0;
    int dataReaders = 0;
    char description[3072] = {};
    int64_t subclientPolicy = 0;  // non-zero when associated with a subclient policy
};
static_assert(sizeof(_YSubclientInfo) == 5224);
static_assert(offsetof(_YSubclientInfo, content) == 1032);
static_assert(offsetof(_YSubclientInfo, inheritedValue) == 1056);
static_assert(offsetof(_YSubclientInfo, isDefault) == 1060);
static_assert(offsetof(_YSubclientInfo, storagePolicy) == 1064);
static_assert(offsetof(_YSubclientInfo, sqlDatabases) == 2088);
static_assert(offsetof(_YSubclientInfo, compression) == 2112);
static_assert(offsetof(_YSubclientInfo, srmMark) == 2116);
static_assert(offsetof(_YSubclientInfo, preservedValue) == 2120);
static_assert(offsetof(_YSubclientInfo, networkAgents) == 2124);
static_assert(offsetof(_YSubclientInfo, singleInstancing) == 2128);
static_assert(offsetof(_YSubclientInfo, dataReaders) == 2136);
static_assert(offsetof(_YSubclientInfo, description) == 2140);
static_assert(offsetof(_YSubclientInfo, subclientPolicy) == 5216);

struct _YStoragePolicyInfo {  // YSDKGetStoragePolicies
    int id = 0;
    char name[1024] = {};
    int type = 0;             // subclients, backup sets and instances need 1
    int isIncremental = 0;    // non-zero: the active incremental policy of another policy
    int flags = 0;            // 0x40 association disabled; 0x10000 deduplication threshold reached
};
static_assert(sizeof(_YStoragePolicyInfo) == 1040);
static_assert(offsetof(_YStoragePolicyInfo, type) == 1028);
static_assert(offsetof(_YStoragePolicyInfo, isIncremental) == 1032);
static_assert(offsetof(_YStoragePolicyInfo, flags) == 1036);

struct _YStoragePolicyCopyInfo {  // YSDKGetStoragePolicyCopies
    int id = 0;
    char name[1024] = {};
    int isPrimary = 0;  // 1 for the policy's primary copy
    int isSnap = 0;     // non-zero for a snap copy
    int reserved = 0;
};
static_assert(sizeof(_YStoragePolicyCopyInfo) == 1040);
static_assert(offsetof(_YStoragePolicyCopyInfo, isPrimary) == 1028);
static_assert(offsetof(_YStoragePolicyCopyInfo, isSnap) == 1032);

struct _YClientGroupAssoc {
    int64_t reserved = 0;
    int64_t clientId = 0;  // member client
};
static_assert(sizeof(_YClientGroupAssoc) == 16);
static_assert(offsetof(_YClientGroupAssoc, clientId) == 8);

struct _YClientGroupInfo {  // YSDKGetClientGroups
    int id = 0;
    char name[1024] = {};
    std::vector<_YClientGroupAssoc> members;
};
static_assert(sizeof(_YClientGroupInfo) == 1056);
static_assert(offsetof(_YClientGroupInfo, members) == 1032);

struct _YSchedulePolicyInfo {  // YSDKGetSchedulePolicies
    int id = 0;
    int flags = 0;     // 0x8 for a generic schedule policy
    int disabled = 0;  // non-zero: "Disabled", 0: "Enabled"
    int appType = 0;   // 0 for every agent type
    char name[1024] = {};
    std::string text;  // handed back unchanged in the schedule policy request
};
static_assert(sizeof(_YSchedulePolicyInfo) == 1072);
static_assert(offsetof(_YSchedulePolicyInfo, disabled) == 8);
static_assert(offsetof(_YSchedulePolicyInfo, appType) == 12);
static_assert(offsetof(_YSchedulePolicyInfo, name) == 16);
static_assert(offsetof(_YSchedulePolicyInfo, text) == 1040);

// One scheduled week slot.
struct _YScheduleInfo {  // YSDKGetSchedules
    int64_t reserved1 = 0;
    std::string slotLabel;  // day name, a blank, two-digit hour ("Sun 00")
    char reserved2[40] = {};
    int adminJobs = 0;
    int backupJobs = 0;
    int restoreJobs = 0;
    char reserved3[1028] = {};
};
static_assert(sizeof(_YScheduleInfo) == 1120);
static_assert(offsetof(_YScheduleInfo, slotLabel) == 8);
static_assert(offsetof(_YScheduleInfo, adminJobs) == 80);
static_assert(offsetof(_YScheduleInfo, backupJobs) == 84);
static_assert(offsetof(_YScheduleInfo, restoreJobs) == 88);

struct _YAlertInfo {  // YSDKGetAlerts
    int id = 0;
    char name[1024] = {};
    char category[1024] = {};
    char type[1024] = {};
    char creator[256] = {};
};
static_assert(sizeof(_YAlertInfo) == 3332);
static_assert(offsetof(_YAlertInfo, category) == 1028);
static_assert(offsetof(_YAlertInfo, type) == 2052);
static_assert(offsetof(_YAlertInfo, creator) == 3076);

struct _YSnapInfo {  // YSDKGetSnaps
    int volumeId = 0;
    std::string source;
    std::string creationTime;
    std::string mounted;
    std::string mountHost;
    std::string mountPath;
    std::string reserved;
};
static_assert(sizeof(_YSnapInfo) == 200);
static_assert(offsetof(_YSnapInfo, source) == 8);
static_assert(offsetof(_YSnapInfo, creationTime) == 40);
static_assert(offsetof(_YSnapInfo, mounted) == 72);
static_assert(offsetof(_YSnapInfo, mountHost) == 104);
static_assert(offsetof(_YSnapInfo, mountPath) == 136);
static_assert(offsetof(_YSnapInfo, reserved) == 168);

struct _YFilterInfo {
    int reserved = 0;
    char pattern[1024] = {};
};
static_assert(sizeof(_YFilterInfo) == 1028);

// The filters of one operating-system family.
struct _YGlobalFilterInfo {  // YSDKGetGlobalFilters
    int filterType = 0;  // 21 Windows, 20 Unix, 32 Netware
    std::vector<_YFilterInfo> filters;
};
static_assert(sizeof(_YGlobalFilterInfo) == 32);
static_assert(offsetof(_YGlobalFilterInfo, filters) == 8);

struct _YMediaAgentInfo {  // YSDKGetMediaAgents
    int id = 0;
    char name[1024] = {};
};
static_assert(sizeof(_YMediaAgentInfo) == 1028);

struct _YMediaLibraryInfo {  // YSDKGetMediaLibraries
    int id = 0;
    char name[1024] = {};
    int libraryType = 0;        // handed back by the library checks with the id
    std::vector<int> driveIds;
    int verifyRestriction = 0;  // 1 refuses a verification before export
    int enabled = 0;            // 0 when the library is disabled
};
static_assert(sizeof(_YMediaLibraryInfo) == 1064);
static_assert(offsetof(_YMediaLibraryInfo, libraryType) == 1028);
static_assert(offsetof(_YMediaLibraryInfo, driveIds) == 1032);
static_assert(offsetof(_YMediaLibraryInfo, verifyRestriction) == 1056);
static_assert(offsetof(_YMediaLibraryInfo, enabled) == 1060);

struct _YMasterDrivePoolInfo {  // YSDKGetMasterDrivePools
    int id = 0;
    char name[1024] = {};
};
static_assert(sizeof(_YMasterDrivePoolInfo) == 1028);

struct _YScratchPoolInfo {  // YSDKGetScratchPools
    int id = 0;
    char name[1024] = {};
};
static_assert(sizeof(_YScratchPoolInfo) == 1028);

struct _YDriveInfo {  // YSDKGetDrives
    int id = 0;
    char name[1024] = {};
    int driveValue = 0;
};
static_assert(sizeof(_YDriveInfo) == 1032);
static_assert(offsetof(_YDriveInfo, driveValue) == 1028);

struct _YDrivePoolInfo {  // YSDKGetDrivePools
    int id = 0;
    char name[1024] = {};
    int reserved = 0;
    std::vector<int> ids;  // filled by the SDK; read by no command
};
static_assert(sizeof(_YDrivePoolInfo) == 1056);
static_assert(offsetof(_YDrivePoolInfo, ids) == 1032);

// Every text as the Hubserve supplies it; the commands show them unchanged.
struct _YMediaInfo {  // YSDKGetMedia
    int id = 0;
    char barcode[1024] = {};
    char storagePolicy[1024] = {};
    char copy[1024] = {};
    char location[1024] = {};
    char library[1024] = {};
    char status[1024] = {};
    int mediaValue = 0;         // handed to the media verification
    int barcodeCheckValue = 0;  // handed back by the barcode check with the media id
    char description[3072] = {};
    char retainUntilDate[1024] = {};
    int libraryId = 0;
    char lastExportTime[1024] = {};
    char creationTime[1024] = {};
    char scratchPool[1024] = {};
    char mediaType[1024] = {};
    char totalDataGB[1024] = {};
    char lastBackupTime[1024] = {};
    char lastRestoreTime[1024] = {};
};
static_assert(sizeof(_YMediaInfo) == 17424);
static_assert(offsetof(_YMediaInfo, location) == 3076);
static_assert(offsetof(_YMediaInfo, library) == 4100);
static_assert(offsetof(_YMediaInfo, barcodeCheckValue) == 6152);
static_assert(offsetof(_YMediaInfo, description) == 6156);

struct _YReplicationSetInfo {  // YSDKGetReplicationSets
    int id = 0;
    char name[1024] = {};
    int reserved = 0;
    int groupNumber = 0;
    std::string commonBaseFolder;  // empty when the set has none
};
static_assert(sizeof(_YReplicationSetInfo) == 1072);
static_assert(offsetof(_YReplicationSetInfo, groupNumber) == 1032);
static_assert(offsetof(_YReplicationSetInfo, commonBaseFolder) == 1040);

struct _YReplicationPairInfo {  // YSDKGetReplicationPairs
    int id = 0;
    char reserved1[1024] = {};
    int reserved2 = 0;
    int state = 0;  // named by GetReplicationPairState
    std::string sourcePath;
    std::string destinationPath;
};
static_assert(sizeof(_YReplicationPairInfo) == 1104);
static_assert(offsetof(_YReplicationPairInfo, state) == 1032);
static_assert(offsetof(_YReplicationPairInfo, sourcePath) == 1040);
static_assert(offsetof(_YReplicationPairInfo, destinationPath) == 1072);

// Also nested in the tracking requests.
struct _YLocationInfo {  // YSDKGetLocations
    int id = 0;
    char name[1024] = {};
    int type = 0;  // listed: 6 stationary, 10 transit; in a policy: 0x11 library, 0x21 shelf, 2 export location
};
static_assert(sizeof(_YLocationInfo) == 1032);
static_assert(offsetof(_YLocationInfo, type) == 1028);

struct _YOrvantaUserGroupInfo {  // YSDKGetOrvantaUserGroups
    int id = 0;
    char name[1024] = {};
    int reserved[2] = {};
};
static_assert(sizeof(_YOrvantaUserGroupInfo) == 1036);

struct _YOrvantaUserInfo {  // YSDKGetOrvantaUsers
    int id = 0;
    char fullName[1024] = {};
    char loginName[1024] = {};
};
static_assert(sizeof(_YOrvantaUserInfo) == 2052);

struct _YQuickMediaInfo {  // YSDKGetQuickMedia
    char barcode[1024] = {};
    char exportLocation[1024] = {};
    char library[1024] = {};
    char mediaType[1024] = {};
    char storagePolicy[1024] = {};
    char copyName[1024] = {};
    char subclient[1024] = {};
    int copyPrecedence = 0;
    char container[1024] = {};
};
static_assert(sizeof(_YQuickMediaInfo) == 8196);

struct _YContainerInfo {  // YSDKGetContainers
    int id = 0;
    char name[1024] = {};
    char reserved[1028] = {};
};
static_assert(sizeof(_YContainerInfo) == 2056);

struct _YMediaShelfInfo {  // YSDKGetMediaShelves
    int id = 0;
    char name[1024] = {};
};
static_assert(sizeof(_YMediaShelfInfo) == 1028);

struct _YIronMountainInfo {  // YSDKGetIronMountains
    int id = 0;
    char name[1024] = {};  // the Iron Mountain ID
};
static_assert(sizeof(_YIronMountainInfo) == 1028);

struct _YTapetrailPolicyInfo {  // YSDKGetTapetrailPolicies
    int id = 0;
    char name[1024] = {};
    int reserved1 = 0;
    int ruleId = 0;
    char reserved2[1080] = {};
};
static_assert(sizeof(_YTapetrailPolicyInfo) == 2116);
static_assert(offsetof(_YTapetrailPolicyInfo, ruleId) == 1032);

struct _YTRActionInfo {  // YSDKGetTRActions
    int id = 0;
    int reserved1[3] = {};
    char policyName[1024] = {};  // the Tapetrail policy the action belongs to
    char reserved2[5156] = {};
};
static_assert(sizeof(_YTRActionInfo) == 6196);
static_assert(offsetof(_YTRActionInfo, policyName) == 16);

// ---------------------------------------------------------------------------
// Calls with an out record instead of an array.

struct _YEntityInfo {  // YSDKGetEntityInfo
    int id = 0;
    char name[1024] = {};
    int flags = 0;  // 0x4 for an on-demand instance
};

struct _YGetSystemDatabasesParameters {
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
    int copyPrecedence = 0;
    _YTime pointInTime;  // its text is the restore's to-time
};

struct _YGetSystemDatabasesInfo {
    int64_t restoreMask = 0;  // or-ed into the restore request's mask
};

struct _YGetDataPathParameters {
    std::vector<std::string> mediaAgents;
    std::vector<std::string> libraries;
    std::vector<std::string> drivePools;
    std::vector<std::string> scratchPools;
};

// The ids of the data path names, in the order of the request's lists.
struct _YDataPathInfo {
    std::vector<int> mediaAgentIds;
    std::vector<int> libraryIds;
    std::vector<int> drivePoolIds;
    std::vector<int> scratchPoolIds;
};

struct _YApplicationIDInfo {  // YSDKProcessApplicationID
    int64_t clientId = 0;
    int64_t appType = 0;
    int64_t instanceId = 0;
    int64_t backupSetId = 0;
    int64_t subclientId = 0;
};
