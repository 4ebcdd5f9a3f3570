#pragma once
// Requests of the storage policy and client administration commands:
// creating storage policies and copies, adding a data path, deleting
// policies and copies, associating entities with a schedule policy, setting
// global filters, deconfiguring clients, agents and media agents, changing
// client groups and moving entities between clients.

#include <string>
#include <vector>

#include "sdk/LookupRecords.h"

// ---------------------------------------------------------------------------
// Storage policies and copies

struct _YSetStoragePolicyParameters {  // YSDKSetStoragePolicy_XML
    int operation = 0;  // 1
    int storagePolicyId = 0;
    char storagePolicyName[1024] = {};  // -sp
    int mediaAgentId = 0;
    char mediaAgentName[1024] = {};
    int libraryId = 0;
    char libraryName[1024] = {};
    int drivePoolId = 0;
    char drivePoolName[1024] = {};
    int scratchPoolId = 0;
    char scratchPoolName[1024] = {};  // -srp
    int streams = 0;                  // -nstr
    int incrementalStoragePolicyId = 0;
    char incrementalStoragePolicyName[1024] = {};  // -isp
    char deduplicationPath[1024] = {};             // -ddpath
    int siloBackup = 0;                            // -siloBackup
    int siloLibraryId = 0;
    char siloLibraryName[1024] = {};
    int siloMediaAgentId = 0;
    char siloMediaAgentName[1024] = {};
    int siloDrivePoolId = 0;
    char siloDrivePoolName[1024] = {};
    int siloScratchPoolId = 0;
    char siloScratchPoolName[1024] = {};
    char dfmServerName[1024] = {};  // -dfmServerName
};

struct _YSetStoragePolicyInfo {
    int value = 0;
};

// A new copy (operation 1) or a new data path of a copy (operation 168).
struct _YSetStoragePolicyCopyParameters {  // YSDKSetStoragePolicyCopies_XML, YSDKAddDataPath_XML
    char copyName[1024] = {};
    int copyId = 0;
    int operation = 0;
    int storagePolicyId = 0;
    char storagePolicyName[1024] = {};
    int mediaAgentId = 0;
    char mediaAgentName[1024] = {};
    int libraryId = 0;
    char libraryName[1024] = {};
    int drivePoolId = 0;
    char drivePoolName[1024] = {};
    int scratchPoolId = 0;
    char scratchPoolName[1024] = {};
    int reserved1 = 0;  // 0 for a new copy
    int reserved2 = 0;  // 1 for a new copy
    int reserved3 = 0;  // 0 for a new copy
    int snapCopy = 0;
    int mirrorCopy = 0;
    int sourceCopyId = 0;
    char sourceCopyName[1024] = {};
    char deduplicationPath[1024] = {};
    int encryptData = 0;
    int cipher = 0;     // 2 "blowfish", 3 "aes", 4 "serpent", 5 "twofish", 6 "3-des", 8 "gost"
    int keyLength = 0;  // 128, 192 or 256
    int mediaAccess = 0;
    int reencryptOnCopy = 0;
    int siloBackup = 0;
    int siloLibraryId = 0;
    char siloLibraryName[1024] = {};
    int siloMediaAgentId = 0;
    char siloMediaAgentName[1024] = {};
    int siloDrivePoolId = 0;
    char siloDrivePoolName[1024] = {};
    int siloScratchPoolId = 0;
    char siloScratchPoolName[1024] = {};
    char provisioningPolicy[1024] = {};
    char resourcePool[1024] = {};
};

struct _YSetStoragePolicyCopyInfo {
    int value = 0;
};

struct _YDeleteStoragePolicyParameters {  // YSDKDeleteStoragePolicy_XML
    int storagePolicyId = 0;
    char storagePolicyName[1024] = {};
};

struct _YDeleteStoragePolicyCopyParameters {  // YSDKDeleteStoragePolicyCopy_XML
    int storagePolicyId = 0;
    char storagePolicyName[1024] = {};
    int copyId = 0;
    char copyName[1024] = {};
};

// ---------------------------------------------------------------------------
// Schedule policies and global filters

struct _YSetSchedulePolicyParameters {  // YSDKSetSchedulePolicy
    int schedulePolicyId = 0;
    int operation = 0;  // 1 "add", 0 "remove"
    int clientId = 0;
    int appType = 0;
    int instanceId = 0;
    int backupSetId = 0;
    int subclientId = 0;
    std::string policyText;  // the schedule policy entry's text, unchanged
    int clientGroupId = 0;
};

struct _YSetOSFilterParameters {  // YSDKSetGlobalFilters
    int filterType = 0;  // 21 "Windows", 20 "Unix", 32 "Netware"
    std::vector<std::string> patterns;  // the complete list of that type
};

// ---------------------------------------------------------------------------
// Clients, client groups and moves

struct _YConfigureClientParameters {  // YSDKConfigureClient; a vector of them to YSDKConfigureClients
    int clientId = 0;
    int operation = 0;  // 4 deconfigure, 2 delete
    int appType = 0;    // 0 for a whole client or a media agent
    int reserved = 0;
    int stepFlag = 0;   // deconfigure steps and a media agent's delete send 1
    bool forceDelete = false;  // media agent
};

struct _YClientGroupControlParams {  // YSDKClientGroupControl
    int reserved = 0;
    int clientGroupId = 0;
    char clientGroupName[1024] = {};
    std::vector<_YClientInfo> members;  // only id and name set
    int operation = 0;  // 3 sets the member list and the description
    std::vector<std::string> descriptionLines;
};

struct _YMoveEntityParameters {  // YSDKMoveEntity
    std::vector<std::string> sourceClients;
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
    int subclientId = 0;
    char subclientName[1024] = {};
    int destinationClientId = 0;
    char destinationClientName[1024] = {};
};
