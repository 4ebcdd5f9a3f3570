#pragma once
// Jobs of each kind, started through the calls that start them, on the
// Hubcell of job_data.sql (tests/fixtures): a backup of linux01's subclient
// placed, the Hubserve's DR backup (its DR storage policy is SP_Place), an
// aux copy of SP_Place to Second, a restore of the job Primary holds and a
// data aging job. The tables of where a job's data lives look a kind's
// starter up by the call that starts such jobs.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "sdk/YSDK.h"

namespace jobdata {

// SP_Place's copies, and the job of job_data.sql its Primary holds.
constexpr int64_t kPrimary = 70;
constexpr int64_t kSecond = 71;
constexpr int64_t kHeldJob = 70;

// A restore of linux01's defaultBackupSet to /restored, of the source given
// (a path, or "2:<job id>" for the data of a job).
inline _YRestoreParameters restoreRequest(const std::string& source) {
    _YRestoreParameters request;
    request.sourceClientId = 1;
    std::strcpy(request.sourceClientName, "linux01");
    request.appType = 29;
    request.instanceId = 1;
    request.backupSetId = 1;
    request.sourcePaths = {source};
    std::strcpy(request.destinationPath, "/restored");
    return request;
}

// A full backup of a subclient of linux01 (an agent type's instance and
// backup set); answers its job id.
inline int64_t startBackup(int appType, int instance, int backupSet, int subclient) {
    _YBackupParameters request;
    request.levelAndOptions = 1;
    request.clientId = 1;
    std::strcpy(request.clientName, "linux01");
    request.appType = appType;
    request.instanceId = instance;
    request.backupSetId = backupSet;
    request.subclientId = subclient;
    YBackupInfo info;
    EXPECT_EQ(YSDKBackup(&request, &info), 0);
    return info.jobId;
}

struct Starter {
    std::string_view call;
    int64_t (*start)();
};

inline const Starter kStarters[] = {
    {"YSDKBackup", [] { return startBackup(29, 1, 1, 70); }},
    {"YSDKERBackup",
     [] {
         _YERBackupParameters request;
         request.backupType = 1;
         _YERBackupInfo info;
         EXPECT_EQ(YSDKERBackup(&request, &info), 0);
         return info.jobId;
     }},
    {"YSDKAuxCopy",
     [] {
         _YAuxCopyParameters request;
         request.storagePolicyId = 70;
         request.copyId = static_cast<int>(kSecond);
         int64_t job = 0;
         EXPECT_EQ(YSDKAuxCopy(&request, &job), 0);
         return job;
     }},
    {"YSDKRestore",
     [] {
         const _YRestoreParameters request = restoreRequest("2:" + std::to_string(kHeldJob));
         YRestoreInfo info;
         EXPECT_EQ(YSDKRestore(&request, &info), 0);
         return info.jobId;
     }},
    {"YSDKAgeData",
     [] {
         _YAgeDataParameters request;
         _YAgeDataInfo info;
         EXPECT_EQ(YSDKAgeData(&request, &info), 0);
         return info.jobId;
     }},
};

inline const Starter* starterOf(std::string_view call) {
    for (const Starter& starter : kStarters)
        if (starter.call == call) return &starter;
    return nullptr;
}

}  // namespace jobdata
