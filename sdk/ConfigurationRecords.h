#pragma once
// Requests with which the agent configuration commands create, modify and
// delete instances, backup sets and subclients, and the small requests that
// go with subclient creation: content discovery, manual discovery,
// virtual-server content and image-level volumes. Where a request has an
// operation field, 1 means create and 3 modify.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/LookupRecords.h"

// ---------------------------------------------------------------------------
// Instances

struct _YSetSQLInstanceParameters {
    char sqlUser[1024] = {};
    char sqlPassword[1024] = {};
    int reserved1 = 0;
    int reserved2 = 300;
    bool overrideGlobalSettings = false;
    bool localSystemAccount = false;
};

struct _YSetOracleInstanceParameters {
    char hostUser[1024] = {};
    char hostPassword[1024] = {};
    char oracleHome[1024] = {};
    char connectUser[1024] = {};
    char connectPassword[1024] = {};
    char connectService[1024] = {};
    bool useCatalog = true;
    char catalogUser[1024] = {};  // follows the flag without a gap
    char catalogPassword[1024] = {};
    char catalogService[1024] = {};
    char tnsAdminFolder[1024] = {};
    bool reserved1 = false;
    int64_t blockSize = 262144;  // the create command refuses 0
    int logBackupStreams = 1;
    int compression = 2;         // 0 "CLIENT", 1 "MA"
    int networkBandwidth = 500;
    bool onDemand = false;
    int catalogFlags = 0;        // 1 when a catalog is used
    int reserved2 = 0;
};
static_assert(offsetof(_YSetOracleInstanceParameters, catalogUser) ==
              offsetof(_YSetOracleInstanceParameters, useCatalog) + 1);

struct _YSetDb2InstanceParameters {
    char db2User[1024] = {};
    char db2Password[1024] = {};
    char db2Home[1024] = {};
    int compression = 2;
    int networkAgents = 1;
    int networkBandwidth = 500;
    int reserved = 0;
};

struct _YSetInstanceParameters {  // YSDKSetInstances
    int operation = 0;
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;  // -1 when creating
    char instanceName[1024] = {};
    int defaultStoragePolicyId = 0;
    char defaultStoragePolicyName[1024] = {};
    int logStoragePolicyId = 0;
    char logStoragePolicyName[1024] = {};
    int commandLineStoragePolicyId = 0;
    char commandLineStoragePolicyName[1024] = {};
    _YSetSQLInstanceParameters sql;
    _YSetOracleInstanceParameters oracle;
    _YSetDb2InstanceParameters db2;
};

struct _YSetInstanceInfo {
    int instanceId = 0;
};

// ---------------------------------------------------------------------------
// Backup sets

struct _YSetBackupSetParameters {  // YSDKSetBackupSets
    int operation = 0;
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;  // -1 when creating
    char backupSetName[1024] = {};
    int storagePolicyId = 0;
    char storagePolicyName[1024] = {};
    int onDemand = 0;
    int reserved1 = 0;
    int compression = 2;  // 0 "CLIENT", 1 "MA"
    int networkAgents = 2;
    char preBackupProcess[1024] = {};
    char postBackupProcess[1024] = {};
    char preScanProcess[1024] = {};
    char postScanProcess[1024] = {};
    char reserved2[256] = {};
    char reserved3[128] = {};
    std::vector<std::string> reserved4;
};

struct _YSetBackupSetInfo {
    int backupSetId = 0;
};

// Sent right after a create to make the new backup set the default.
struct _YModifyBackupSetParameters {  // YSDKModifyBackupSets
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
    int onDemand = 0;
    int makeDefault = 0;
};

struct _YDeleteBackupSetParameters {  // YSDKDeleteBackupSet
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
};

// ---------------------------------------------------------------------------
// Subclients

// On modify, the inherited value and the fields from compression on start
// from the subclient's entry before the options change them.
struct _YSetSubclientParameters {  // YSDKSetSubclients
    int operation = 0;
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
    int subclientId = 0;  // -1 when creating
    char subclientName[1024] = {};
    int storagePolicyId = 0;
    char storagePolicyName[1024] = {};
    int secondStoragePolicyId = 0;  // the storage policy id again
    std::vector<std::string> content;
    int inheritedValue = 0;
    int compression = 2;  // 0 "CLIENT", 1 "MA"
    int networkAgents = 2;
    char preBackupProcess[1024] = {};
    char postBackupProcess[1024] = {};
    char preScanProcess[1024] = {};
    char postScanProcess[1024] = {};
    char reserved1[256] = {};
    char reserved2[128] = {};
    int reserved3 = 0;
    std::vector<_YSQLDBInfo> sqlDatabases;
    int dataStreams = 1;
    int logStreams = 1;
    int reserved4 = 1;
    int64_t singleInstancing = 1;  // 0 "off", 1 "client", 2 "mediaagent"
    int preservedValue = 1;        // copied from the subclient entry on modify
    int srmMark = 0;               // 2 for agent type 600
    int dataReaders = 1;
    std::vector<std::string> descriptionLines;
    std::vector<std::string> removals;
};

struct _YSetSubclientInfo {
    int subclientId = 0;  // -1: not created, even when the call answered 0
};

struct _YDeleteSubclientParameters {  // YSDKDeleteSubclient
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
};

// ---------------------------------------------------------------------------
// Content discovery and virtual-server content

struct _YDiscoverContentParams {  // YSDKDiscoverContent
    int clientId = 0;
    int appType = 0;
    int instanceId = 0;
    int backupSetId = 0;
    int reserved[3] = {};
};

// One discovered content name.
struct _YDiscoverContentInfo {
    char name[1024] = {};
};
static_assert(sizeof(_YDiscoverContentInfo) == 1024);

struct _YManualDiscoverRequestParameters {  // YSDKManualDiscoveryRequest
    int reserved = 0;
    int clientId = 0;
    char clientName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
    int subclientId = 0;  // -1: the subclient is still to be created
    char subclientName[1024] = {};
    std::vector<std::string> content;  // the subclient request's content
};

// Both texts are opaque and handed on to the virtual-server content request.
struct _YManualDiscoverResult {
    std::string first;
    std::string second;
};

// Request of YSDKGetVSBackupsetProperty, which fills a property text.
struct _YGetVSBackupsetPropertyParams {
    int64_t clientId = 0;
    int64_t appType = 0;
    int64_t instanceId = 0;
    int64_t backupSetId = 0;
    int64_t subclientId = 0;  // the new subclient
};

struct _YSetVSSubclientContentParameters {  // YSDKSetVSSubclientContent
    int subclientId = 0;
    char subclientName[1024] = {};
    std::string property;         // from YSDKGetVSBackupsetProperty
    std::string discoveredFirst;  // from _YManualDiscoverResult
    std::string discoveredSecond;
};

struct _YTqblConfigureParams {  // YSDKTqblConfigure
    int clientId = 0;
    int appType = 0;
    std::vector<std::string> volumes;
};
