#pragma once
// Jobs of each kind, started through the calls that start them, on the
// Hubcell of job_data.sql (tests/fixtures): a backup of linux01's subclient
// placed, the Hubserve's DR backup (its DR storage policy is SP_Place), an
// aux copy of SP_Place to Second, a restore of the job Primary holds, a
// data aging job, and an archive job of placed, a kind no call starts, made
// as the archiver agents make their own. The tables of where a job's data
// lives look a kind's starter up by the call that starts such jobs (empty
// for a kind no call starts). kMoreStarters start the other kinds, and
// restores through the database restore call too: with kStarters they start
// a job of every kind (JobKindsTest).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "sdk/YSDK.h"
#include "ysdk/Admin.h"
#include "ysdk/JobRecords.h"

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
    std::string_view call;  // empty: the admin API, for a kind no call starts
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
    {"",
     [] {
         ysdk::jobs::NewJob archive;
         archive.operation = "Archive";
         archive.target = {1, "linux01",          29, "Y_LINUX_FS", 1, "DefaultInstanceName",
                           1, "defaultBackupSet", 70, "placed"};
         archive.storagePolicyName = "SP_Place";
         int64_t job = 0;
         const ysdk::admin::Status created = ysdk::admin::createJob(YCMD_TEST_HOST, archive, &job);
         EXPECT_TRUE(created.ok()) << created.message;
         return job;
     }},
};

// What the restores of the starters read, beside job_data.sql: the path
// /srv/placed that the job Primary holds protected, and a completed backup
// of linux01's Oracle instance ORCL (its subclient placed db) that Primary
// holds in Place Disk. Load it before the restore starters run.
constexpr const char* kReadByRestores =
    "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, app_name, instance_id, "
    "instance_name, backup_set_id, backup_set_name, subclient_id, subclient_name, storage_policy_name, "
    "backup_level, percent_complete, start_time, end_time) VALUES (71, 2, 'Backup', 'Completed', 1, 'linux01', "
    "22, 'Y_ORACLE', 2, 'ORCL', 4, 'default', 71, 'placed db', 'SP_Place', 'Full', 100, 1699990000, 1699990600);"
    "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (71, 70, 72);"
    "INSERT INTO protected_files(client_id, backup_set_id, subclient_id, job_id, path, backup_time) "
    "VALUES (1, 1, 70, 70, '/srv/placed', 1700000000);";

// A restore of linux01's Oracle database ORCL in place.
inline _YDBRestoreParameters dbRestoreRequest() {
    _YDBRestoreParameters request;
    request.sourceClientId = request.destinationClientId = 1;
    std::strcpy(request.sourceClientName, "linux01");
    std::strcpy(request.destinationClientName, "linux01");
    request.appType = 22;
    std::strcpy(request.appName, "Y_ORACLE");
    request.instanceId = 2;
    std::strcpy(request.instanceName, "ORCL");
    return request;
}

inline const Starter kMoreStarters[] = {
    {"YSDKDBRestore",
     [] {
         const _YDBRestoreParameters request = dbRestoreRequest();
         YRestoreInfo info;
         EXPECT_EQ(YSDKDBRestore(&request, &info), 0);
         return info.jobId;
     }},
    {"YSDKYendralUpdate",
     [] {
         _YYendralUpdateParameters request;
         request.clientId = 1;
         std::strcpy(request.clientName, "linux01");
         request.options[19] = '\0';
         _YYendralUpdateInfo info;
         EXPECT_EQ(YSDKYendralUpdate(&request, &info), 0);
         return info.jobId;
     }},
    {"YSDKYendralUpdate",
     [] {
         _YYendralUpdateParameters request;
         request.clientId = 2;
         std::strcpy(request.clientName, "winsrv01");
         request.options[17] = '1';  // an upgrade
         request.options[19] = '\0';
         _YYendralUpdateInfo info;
         EXPECT_EQ(YSDKYendralUpdate(&request, &info), 0);
         return info.jobId;
     }},
    {"YSDKQExecute",
     [] {
         _YExecuteParams request;
         request.requestText =
             "<TMMsg_CreateTaskReq><taskInfo><associations clientName=\"linux01\"/>"
             "<subTasks><subTask subTaskType=\"3\"/></subTasks></taskInfo></TMMsg_CreateTaskReq>";
         _YExecuteInfo info;
         EXPECT_EQ(YSDKQExecute(&request, &info), 0);
         EXPECT_EQ(info.exitValue, 0) << info.response;
         const size_t at = info.response.find("jobId=\"");
         return at == std::string::npos ? int64_t{0} : int64_t{std::stoll(info.response.substr(at + 7))};
     }},
};

inline const Starter* starterOf(std::string_view call) {
    for (const Starter& starter : kStarters)
        if (starter.call == call) return &starter;
    return nullptr;
}

}  // namespace jobdata
