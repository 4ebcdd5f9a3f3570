#pragma once
// The management SDK's functions, as the library calls them. Every call
// answers a YSDKResult (0 on success); YSDKGetErrorString gives the text of a
// code. Listing calls hand back arrays made with new[] that the caller
// releases with delete[].

#include <string>

#include "sdk/SessionRecords.h"
#include "sdk/YSDKResult.h"

// Session
YSDKResult YSDKInitialize(_YInitializeParameters* request);
YSDKResult YSDKInitializeWithLoginFlag(_YInitializeParameters* request, int one, int flag, int zero);
YSDKResult YSDKDeInitialize();
YSDKResult YSDKInitializeConnectionPools();
YSDKResult YSDKCleanUpConnectionPools();
const char* YSDKGetErrorString(const YSDKResult* code);
