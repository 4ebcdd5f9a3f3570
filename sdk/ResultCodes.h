#pragma once
// The management SDK's result codes that the library acts on: it compares an
// SDK answer with them, or refuses with one and shows the SDK's text for it.
// The stand-in Hubserve answers them, and keeps their texts, under the same
// names. Codes the library raises as its own are in services/Codes.h.

#include "sdk/YSDKResult.h"

inline constexpr YSDKResult kSdkNoRecords = 12;             // nothing to list (no job matched)
inline constexpr YSDKResult kSdkNoToken = 0x10b;            // a session cannot be opened without a token
inline constexpr YSDKResult kSdkSignInNotice = 0x14a;       // a sign-in answer whose text stands alone
inline constexpr YSDKResult kSdkSignInRefused = 0x40000008;  // the user name or the password is wrong
// A request that cannot be prepared: memory, or a resource it needs (a password key), is not available.
inline constexpr YSDKResult kSdkNoResources = 0x201;
inline constexpr YSDKResult kSdkHubserveUnreachable = 0x202;
// A job wait that ended before the job finished.
inline constexpr YSDKResult kSdkWaitTimedOut = 0x204;
inline constexpr YSDKResult kSdkWaitNoSuchJob = 0x205;
inline constexpr YSDKResult kSdkWaitJobNotCompleted = 0x206;
inline constexpr YSDKResult kSdkWaitSessionEnded = 0x207;
inline constexpr YSDKResult kSdkRequestFailed = 0x281;     // a web request that failed
inline constexpr YSDKResult kSdkNotSupported = 0x301;
// Its text begins the refusal of a password aging period below 1.
inline constexpr YSDKResult kSdkInvalidValue = 0x303;
inline constexpr YSDKResult kSdkDefaultBackupSet = 0x306;   // not allowed on the default backup set
inline constexpr YSDKResult kSdkClientDeconfigured = 0x307;
inline constexpr YSDKResult kSdkAgentDeconfigured = 0x308;  // the Datapod is deconfigured on the client
inline constexpr YSDKResult kSdkOnDemandBackupSet = 0x309;  // not allowed on an on-demand backup set
inline constexpr YSDKResult kSdkFileNotOpened = 0x30a;      // an argument file that cannot be opened
inline constexpr YSDKResult kSdkSourcePathsFile = 0x30b;    // the source paths file cannot be read
inline constexpr YSDKResult kSdkDefaultSubclient = 0x30c;   // not allowed on the default subclient
inline constexpr YSDKResult kSdkWrongPolicyKind = 0x30f;    // the storage policy is of another kind
inline constexpr YSDKResult kSdkContentIsWholeRoot = 0x311;
inline constexpr YSDKResult kSdkPasswordsDiffer = 0x314;     // a password and its confirmation differ
inline constexpr YSDKResult kSdkTimeOutOfRange = 0x315;     // 789
inline constexpr YSDKResult kSdkTimeDoesNotExist = 0x316;   // 790
inline constexpr YSDKResult kSdkFilterPathsFile = 0x318;    // the filter paths file cannot be read
inline constexpr YSDKResult kSdkContentForm = 0x320;        // content not in the form the Datapod needs
inline constexpr YSDKResult kSdkContentNotDiscovered = 0x321;
inline constexpr YSDKResult kSdkBadVolumeFile = 0x401;      // a volume id of 0 or an empty mount path
