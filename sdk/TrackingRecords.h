#pragma once
// Requests of the media tracking commands: running, creating, modifying and
// deleting Tapetrail policies, Tapetrail actions, and the export locations,
// containers, media shelves and Iron Mountain IDs they refer to. The create
// commands leave the ids 0; the modify commands put the id of the entry
// found by name.

#include <cstddef>
#include <string>
#include <vector>

#include "sdk/LookupRecords.h"

// ---------------------------------------------------------------------------
// Tapetrail policies

struct _YTapetrailParameters {  // YSDKTapetrail
    char policyName[1024] = {};
    int policyId = 0;
    int operation = 0;  // 115 "clone"
};

struct _YTRSPCopyInfo {
    int storagePolicyId = 0;
    int copyId = 0;
    char storagePolicyName[1024] = {};
    char copyName[1024] = {};
};
static_assert(sizeof(_YTRSPCopyInfo) == 2056);

// Fifteen ints and a text; the policy commands set the rule id (first), the
// third, the media count (sixth) and the thirteenth.
struct _YTRRuleInfo {
    int values[15] = {};
    char text[1024] = {};
};

struct _YSetTapetrailPolicyParameters {  // YSDKSetTapetrailPolicy
    int policyId = 0;
    int flags = 0;
    char name[1024] = {};
    char description[1024] = {};
    std::vector<_YTRSPCopyInfo> copies;
    std::vector<_YLocationInfo> sources;
    _YLocationInfo destination;  // "any" leaves its id 0
    _YLocationInfo transit;
    _YTRRuleInfo rule;
    int quitTime = 0;   // minutes
    int delayTime = 0;  // minutes
    int containerId = 0;
    int containerCapacity = 0;
    char containerName[1024] = {};  // name or name pattern
    int operation = 0;  // 1 create, 3 modify
};

struct _YSetTapetrailPolicyInfo {
    int value = 0;
};

struct _YDeleteTapetrailPolicyParameters {  // YSDKDeleteTapetrailPolicy
    int id = 0;
    char name[1024] = {};
};

// ---------------------------------------------------------------------------
// Tapetrail actions

struct _YSetTRActionParameters {  // YSDKSetTRAction
    int actionId = 0;
    std::vector<int> mediaIds;
    int containerId = 0;
    int operation = 0;  // 92 "reach"
};

struct _YSetTRActionInfo {
    int value = 0;
};

// ---------------------------------------------------------------------------
// Export locations, containers, media shelves, Iron Mountain IDs

struct _YSetLocationParameters {  // YSDKSetLocation
    int id = 0;
    char name[1024] = {};
    int type = 0;  // on creation 4 stationary, 8 transit
    char description[3072] = {};
    int operation = 0;  // 1 create, 3 modify
};

struct _YSetLocationInfo {
    int value = 0;
};

struct _YSetContainerParameters {  // YSDKSetContainer
    int id = 0;
    char name[1024] = {};
    int capacity = 0;
    char trackingId[1024] = {};
    char description[3072] = {};
    int operation = 0;  // 1 create, 3 modify
};

struct _YSetContainerInfo {
    int value = 0;
};

struct _YSetMediaShelfParameters {  // YSDKSetMediaShelf
    int id = 0;
    char name[1024] = {};
    int operation = 0;  // 0x10 create, 0xf rename, 0x77 add media
    int scratchPoolId = 0;
    _YLocationInfo location;  // export location of the shelf
    std::vector<std::string> barcodes;
    char barcodePattern[1024] = {};
    int mediaCount = 0;
};

struct _YSetMediaShelfInfo {
    int value = 0;
    char message[1024] = {};
};

struct _YSetIronMountainParameters {  // YSDKSetIronMountain
    int id = 0;
    char name[1024] = {};  // the Iron Mountain ID
    int operation = 0;     // 16 create
};

struct _YSetIronMountainInfo {
    int value = 0;
    char message[1024] = {};
};

struct _YDeleteLocationParameters {  // YSDKDeleteLocation
    int id = 0;
    char name[1024] = {};
};

struct _YDeleteContainerParameters {  // YSDKDeleteContainer
    int id = 0;
    char name[1024] = {};
};

struct _YDeleteMediaShelfParameters {  // YSDKDeleteMediaShelf
    int id = 0;
    char name[1024] = {};
};

struct _YDeleteIronMountainParameters {  // YSDKDeleteIronMountain
    int id = 0;
    char name[1024] = {};
};
