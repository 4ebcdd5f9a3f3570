#pragma once
// What a drive answers when it is asked to verify its medium and cannot read
// one: the outcome of the verification, which ydrive verify prints as its
// result (and, having verified nothing, ends with 2). The stand-in Hubserve
// answers them under the names DriveEmpty and DriveCleaning.

#include "sdk/YSDKResult.h"

inline constexpr YSDKResult kSdkDriveEmpty = 0x4000009e;     // the drive holds no medium
inline constexpr YSDKResult kSdkDriveCleaning = 0x4000009f;  // the drive is being cleaned
