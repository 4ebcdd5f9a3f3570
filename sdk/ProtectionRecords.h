#pragma once
// Requests of the data protection commands: backup, disaster-recovery
// backup, auxiliary copy, data aging, pruning by job id or by deduplication
// store id, snapshot mount and unmount, and the creation and control of
// replication sets and pairs.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "sdk/LookupRecords.h"
#include "sdk/OptionFlags.h"

// ---------------------------------------------------------------------------
// Backup

struct _YInstanceScript {
    char instanceName[1024] = {};
    char scriptPath[1024] = {};
};

// One archive-log selection of an Oracle backup.
struct _YCLArchiveLogParam {
    int selectionType = 0;
    int olderThanDays = 0;
    int notOlderThanDays = 0;
    _YTime startTime;
    _YTime endTime;
    int reserved = 0;
    int startLsn = -1;
    int endLsn = -1;
    int startScn = -1;
    int endScn = -1;
    int deleteBackedUp = 0;   // delete the backed-up archive log files
    int hasDestinations = 0;  // 1 when the destination list is not empty
    char likeExpression[1024] = {};
    std::vector<std::string> destinations;
};

struct _YBackupParameters {  // YSDKValidateBackup, YSDKBackup
    int levelAndOptions = 0;  // or of the backup type and basic option values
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
    int priority = 0;
    int exportLocationId = 0;
    int transitLocationId = 0;
    int useVms = 0;
    int mediaStatusMask = 0;
    int incrementalLevel = 0;
    int cumulative = 0;
    int quickRecoveryExecHostId = 0;
    int quickRecoveryOptions = 0;  // or of the quick-recovery option values
    int nasOptions = 0;            // or of the NAS option values
    char description[1024] = {};
    char transportableSnap[1] = {};  // the first character of the value, no terminator
    char sourceToDestination[1024] = {};
    char advancedOptions[1024];      // option flags, terminated
    char entityNames[1024] = {};
    char onDemandInputFile[1024] = {};  // the RMAN log file for Oracle
    char vssImportMap[1024] = {};
    char vssImportExecHost[1024] = {};
    int alertId = 0;
    int retryHours = -1;  // -1: not given
    int retryCount = -1;
    char reserved1[1024] = {};
    char reserved2[1024] = {};
    int dataStreams = 0;
    int logStreams = 0;
    char connectString[1024] = {};
    std::vector<_YInstanceScript> instanceScripts;
    char storagePolicyName[1024] = {};
    int storagePolicyId = 0;
    int64_t quickRecoveryJobId = 0;
    std::vector<int> mediaAgentIds;  // data path ids from YSDKGetDataPath
    std::vector<int> libraryIds;
    std::vector<int> drivePoolIds;
    std::vector<int> scratchPoolIds;
    std::string reserved3;
    _YCLArchiveLogParam backupArchiveLogs;
    _YCLArchiveLogParam deleteArchiveLogs;
    int corruptionLimit = 0;
    int diskRatio = -1;
    std::vector<std::string> jobDescription;
    int xmlRequest = 0;  // the SDK hands the request's XML back in the result

    _YBackupParameters() { fillOptionFlags(advancedOptions, true); }
};
static_assert(offsetof(_YBackupParameters, sourceToDestination) ==
              offsetof(_YBackupParameters, transportableSnap) + 1);
static_assert(offsetof(_YBackupParameters, vssImportExecHost) ==
              offsetof(_YBackupParameters, transportableSnap) + 1 + 5 * 1024);

struct YBackupInfo {
    int64_t jobId = 0;  // -1: no job was started
    std::string xml;    // the request's XML when its xmlRequest flag is set
};

// ---------------------------------------------------------------------------
// Disaster-recovery backup, auxiliary copy, data aging and pruning

struct _YERBackupParameters {  // YSDKERBackup
    int backupType = 0;  // 1 "Y_FULL", 0 "Y_DIFF"
    char options[1024];  // option flags, terminated
    int retryHours = -1;
    int retryCount = -1;
    int alertId = 0;
    std::vector<std::string> jobDescription;

    _YERBackupParameters() { fillOptionFlags(options, true); }
};

struct _YERBackupInfo {
    int64_t jobId = 0;
};

struct _YAuxCopyParameters {  // YSDKAuxCopy
    int storagePolicyId = 0;
    char storagePolicyName[1024] = {};
    int copyId = 0;  // 0 when no copy is named
    char copyName[1024] = {};
    int priority = 0;
    int exportLocationId = 0;
    int transitLocationId = 0;
    int useVms = 0;
    int mediaStatus = 0;  // or of 2 full, 1 active, 128 read-only, 256 bad
    int streams = 0;
    int startNewMedia = 0;
    int markMediaFull = 0;
    int alertId = 0;
    int startSuspended = 0;
    int retryHours = -1;
    int retryCount = -1;
    int selectMostRecentFull = 0;
    char options[1024];  // option flags, unterminated
    std::vector<std::string> jobDescription;

    _YAuxCopyParameters() { fillOptionFlags(options, false); }
};

struct _YAgeDataParameters {  // YSDKAgeData
    int retryHours = -1;
    int retryCount = -1;
    int alertId = 0;
    std::vector<std::string> jobDescription;
};

struct _YAgeDataInfo {
    int64_t jobId = 0;  // -1: no job was started
};

// The server field holds '0' at all 256 positions until the command copies
// the server text over it with its terminator (at most 255 characters).
struct _YPruneDataByJobIdParameters {  // YSDKPruneDataByJobId
    int storagePolicyId = 0;  // -1 all
    int copyId = 0;           // -1 all
    int fileType = 0;         // 4 log, 1 data, 0 data and log
    char server[256];
    std::vector<int64_t> jobIds;

    _YPruneDataByJobIdParameters() { fillOptionFlags(server, false); }
};

struct _YPruneDataBySIDBStoreIdParameters {  // YSDKPruneDataByStoreId
    char server[256];
    std::vector<int64_t> storeIds;  // deduplication store ids

    _YPruneDataBySIDBStoreIdParameters() { fillOptionFlags(server, false); }
};

// ---------------------------------------------------------------------------
// Snapshots

struct _YCLSnapParams {  // YSDKSnap
    std::string operation;  // "mount" or "unmount"
    int hubcellId = 2;
    std::list<int> volumeIds;
    std::string destinationClient;     // -dc
    std::list<std::string> mountPaths;  // -dpath, one per volume
    std::string argumentFile;          // -af
    std::string serverHost;            // -hs
    std::string jobId;                 // -j
};

// ---------------------------------------------------------------------------
// Replication

struct _YCLCreateRepsetParameters {  // YSDKCreateRepSet
    std::string policyName;
    std::string clientName;
    int appType = 0;
    std::string replicationSetName;
};

struct _YCLCreateRepsetNewParameters {  // YSDKCreateRepSetNew
    int kind = 0;  // 1 from the replication set creation
    int clientId = 0;
    char clientName[1024] = {};
    int reserved1 = 0;
    char appName[1024] = {};
    std::string reserved2;
    std::string reserved3;
    std::string commonBaseFolder;
    std::string description;
    int appType = 0;
    std::string replicationSetName;
    int allowRecoveryPoint = 1;
    char destinationHost[1024] = {};
    int destinationClientId = 0;
    std::vector<std::string> filterPaths;
};

struct _YCLCreateReplicationPairParameters {  // YSDKCreateReplicationPair
    int kind = 0;  // 1 from the replication pair creation
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    std::string reserved;
    std::string replicationSetName;
    int replicationSetId = 0;
    int creationTime = 0;  // seconds since 1970
    std::string sourcePath;
    std::string destinationPath;

    // The request as the debug log shows it: one "label [value]" line per
    // field a reader needs, after a leading newline.
    std::string c_str() const;
};

// One entry of the list handed to YSDKReplication.
struct _YReplicationParameters {
    int replicationSetId = 0;
    char replicationSetName[1024] = {};
    int replicationPairId = 0;
    char reserved1[1024] = {};
    int operation = 0;
    int reserved2 = 0;
    int pairState = 0;
};
