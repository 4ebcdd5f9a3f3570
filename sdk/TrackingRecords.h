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

// The operation of a request that sets a Tapetrail policy, an export
// location or a container.
inline constexpr int kTrackingCreate = 1;
inline constexpr int kTrackingModify = 3;

// The operations of a Tapetrail policy run.
inline constexpr int kTapetrailRun = 0x62;
inline constexpr int kTapetrailClone = 0x73;

// The commands of a Tapetrail action.
inline constexpr int kTRActionReach = 0x5c;
inline constexpr int kTRActionPick = 0x5d;
inline constexpr int kTRActionReturn = 0x5e;
inline constexpr int kTRActionAbort = 0x60;
inline constexpr int kTRActionRollback = 0x61;
inline constexpr int kTRActionContainer = 0x78;
inline constexpr int kTRActionDelete = 2;
inline constexpr int kTRActionSuspend = 0x6f;
inline constexpr int kTRActionResume = 0x70;

// The operations of media shelves and Iron Mountain IDs.
inline constexpr int kShelfCreate = 0x10;
inline constexpr int kShelfRename = 0xf;
inline constexpr int kShelfAddMedia = 0x77;
inline constexpr int kIronMountainCreate = 0x10;

// The types of an export location: as a creation asks for them, and as the
// listing shows them (which a modification may send back).
inline constexpr int kLocationStationary = 4;
inline constexpr int kLocationTransit = 8;
inline constexpr int kListedStationary = 6;
inline constexpr int kListedTransit = 10;

// The types of a Tapetrail policy's sources and destination.
inline constexpr int kTapetrailLibrary = 0x11;
inline constexpr int kTapetrailShelf = 0x21;
inline constexpr int kTapetrailLocation = 2;

// The values of a policy's rule that the policy commands set and the
// Hubserve keeps, by their index.
inline constexpr int kRuleOptions = 2;
inline constexpr int kRuleMediaCount = 5;
inline constexpr int kRuleDueBack = 12;

// ---------------------------------------------------------------------------
// Tapetrail policies

struct _YTapetrailParameters {  // YSDKTapetrail
    char policyName[1024] = {};
    int policyId = 0;
    int operation = 0;  // kTapetrailRun, kTapetrailClone "clone"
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
    int operation = 0;  // kTrackingCreate, kTrackingModify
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
    int operation = 0;  // kTRActionReach "reach" ...
};

struct _YSetTRActionInfo {
    int value = 0;
};

// ---------------------------------------------------------------------------
// Export locations, containers, media shelves, Iron Mountain IDs

struct _YSetLocationParameters {  // YSDKSetLocation
    int id = 0;
    char name[1024] = {};
    int type = 0;  // on creation kLocationStationary, kLocationTransit
    char description[3072] = {};
    int operation = 0;  // kTrackingCreate, kTrackingModify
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
    int operation = 0;  // kTrackingCreate, kTrackingModify
};

struct _YSetContainerInfo {
    int value = 0;
};

struct _YSetMediaShelfParameters {  // YSDKSetMediaShelf
    int id = 0;
    char name[1024] = {};
    int operation = 0;  // kShelfCreate, kShelfRename, kShelfAddMedia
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
    int operation = 0;  // kIronMountainCreate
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
