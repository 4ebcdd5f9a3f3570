#pragma once
// Every request and result record exchanged with the management SDK.

#include "sdk/SessionRecords.h"
#include "sdk/LookupRecords.h"
#include "sdk/ConfigurationRecords.h"
#include "sdk/ProtectionRecords.h"
#include "sdk/JobRecords.h"
#include "sdk/MediaRecords.h"
#include "sdk/AdministrationRecords.h"
#include "sdk/PolicyRecords.h"
#include "sdk/RestoreRecords.h"
#include "sdk/TrackingRecords.h"
