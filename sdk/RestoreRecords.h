#pragma once
// Requests of the restore and find commands: the file-system restore and
// find request, the database restore request with its SQL Server,
// Informix, DB2 and Oracle parts, and their result.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/OptionFlags.h"
#include "sdk/SessionRecords.h"

// ---------------------------------------------------------------------------
// File-system restore and find

struct _YRestoreParameters {  // YSDKValidateRestore, YSDKRestore, YSDKSearch
    char reserved1[1024] = {};
    char destinationClientName[1024] = {};
    int destinationClientId = 0;
    char destinationPath[1024] = {};
    char userName[256] = {};  // Windows user to run the restore as
    char userPassword[128] = {};
    int sourceClientId = 0;
    char sourceClientName[1024] = {};
    std::vector<std::string> sourcePaths;
    std::vector<std::string> filterPaths;
    int64_t restoreMask = 0;  // or of the basic restore option values
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
    int level = 0;
    int timeRangeKind = 0;  // 2 when a from or to time is given
    int currentUserId = 0;
    int copyPrecedence = 0;
    int streams = 0;
    _YTime browseFrom;
    _YTime browseTo;
    _YTime fromTime;
    _YTime toTime;
    int jobStatus = 0;
    int backupLevel = 0;
    int useAgedData = 0;
    int deviceFilesAsRegular = 0;
    int mediaAgentId = 0;
    int drivePoolId = 0;
    char suffix[1024] = {};
    int destinationAppType = 0;
    char advancedOptions[1024];  // option flags, terminated
    int priority = 0;
    int alertId = 0;
    char onDemandInputFile[1024] = {};
    char mapFile[1024] = {};
    int noMappingData = 0;
    char preCommand[1024] = {};
    char postCommand[1024] = {};
    char prePostUser[256] = {};
    char prePostPassword[128] = {};
    int destinationInstanceId = 0;
    int startSuspended = 0;
    int retryHours = -1;
    int retryCount = -1;
    int64_t sqlServerMask = 0;
    int nasMask = 0;
    char reserved2[1028] = {};
    std::vector<std::string> jobDescription;
    std::vector<std::string> databaseFiles;
    int inic = 0;  // the SDK hands the request's XML back in the result

    _YRestoreParameters() { fillOptionFlags(advancedOptions, true); }
};

struct YRestoreInfo {  // also the result of YSDKSearch and YSDKDBRestore
    int64_t jobId = 0;  // -1: the restore failed
    std::string xml;    // the request's XML when its inic flag is set
};

// ---------------------------------------------------------------------------
// Database restore parts

struct _YSQLDb {
    int id = 0;
    char name[1024] = {};
};

struct _YSQLPhysicalFile {
    int id = 0;
    char path[1024] = {};
};

// An SQL file entry; the commands never fill one.
struct _YSQLFile {
    int id = 0;
    char name[1024] = {};
};

struct _YSQLRestoreParameters {
    std::vector<_YSQLDb> databases;
    std::vector<_YSQLPhysicalFile> physicalFiles;
    std::vector<_YSQLFile> files;
    int multipleDatabases = 0;
    char logMarkName[1024] = {};
    _YTime pointInTime;
    int reserved1 = 0;
    char undoPath[1024] = {};
    int reserved2 = 0;
    int copyPrecedence = 0;
    int systemDatabase = 0;
    int64_t optionMask = 0;
    std::vector<std::string> databaseFiles;
};

struct _YInformixRestoreParameters {
    int reserved = 0;
    _YTime restoreFrom;
    _YTime restoreTime;
    int streams = 0;
    int logicalLogNumber = 0;
    std::vector<std::string> sourcePaths;
    int64_t optionMask = 0;
};

struct _YDB2RestoreParameters {
    int runPostCommandAlways = 0;
    int reserved = 0;
    int restoreMode = 0;
    int restoreType = 0;
    char targetDatabase[1024] = {};
    char targetPath[1024] = {};
    int startLsn = 0;
    int stopLsn = 0;
    char reportFile[1024] = {};
    int restoreBuffers = 0;
    int restoreBufferSize = 0;
    _YTime rollForwardTime;
    char rollForwardOverflowDirection[1024] = {};
    char alternateLog[1024] = {};
    char timeStamp[1024] = {};
    _YTime startLogTime;
    _YTime endLogTime;
    int streams = 0;
    int copyPrecedence = 0;
    std::vector<std::string> sourcePaths;
    char renameAll[1024] = {};
    int64_t optionMask = 0;
};

struct _YOracleRestoreParameters {
    char controlFilePath[1024] = {};
    _YTime fileTime;
    char startLsn[1024] = {};
    char endLsn[1024] = {};
    _YTime restoreFrom;
    _YTime restoreTime;
    char restoreTag[1024] = {};
    _YTime recoverFrom;
    _YTime recoverTime;
    int reserved = 0;
    char recoverScn[1024] = {};
    _YTime endLogTime;
    _YTime controlFileTime;
    int archiveLog = 0;
    int logTarget = 0;
    int streams = 0;
    int copyPrecedence = 0;
    std::vector<std::string> sourcePaths;
    std::vector<std::string> redirectPaths;
    char renameAll[1024] = {};
    int resetLogs = 0;
    char duplicateToName[1024] = {};
    char duplicateToPFile[1024] = {};
    char duplicateToSkipTablespaces[1024] = {};
    char duplicateToLogFile[1024] = {};
    char passPhrase[1024] = {};
    char spFilePath[1024] = {};
    char catalogUser[1024] = {};
    char catalogPassword[1024] = {};
    char catalogServiceName[1024] = {};
    int64_t optionMask = 0;
    char restoreScript[1024] = {};
    char connectString[1024] = {};
    char advancedOptions[1024];  // option flags, terminated
    char rmanLogFile[1025] = {};
    int tableRestoreMask = 0;
    char tableDatabaseName[1024] = {};
    char auxInstanceClientName[1024] = {};
    char tablePFilePath[1024] = {};
    char stagingPath[1024] = {};
    int importOption = 0;
    char importDatabaseName[1024] = {};
    char importClientName[1024] = {};
    std::vector<std::string> tableSourcePaths;
    int auxInstanceClientId = 0;
    int importClientId = 0;

    _YOracleRestoreParameters() { fillOptionFlags(advancedOptions, true); }
};
static_assert(offsetof(_YOracleRestoreParameters, tableRestoreMask) ==
              offsetof(_YOracleRestoreParameters, rmanLogFile) + 1028);

// ---------------------------------------------------------------------------
// Database restore

struct _YDBRestoreParameters {  // YSDKDBRestore
    char preCommand[1024] = {};
    char postCommand[1024] = {};
    char prePostUser[1024] = {};
    char prePostPassword[1024] = {};
    int mediaAgentId = 0;
    int drivePoolId = 0;
    int startSuspended = 0;
    int priority = 0;
    int reserved = 0;
    int sourceClientId = 0;
    char sourceClientName[1024] = {};
    int destinationClientId = 0;
    char destinationClientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
    int subclientId = 0;
    char subclientName[1024] = {};
    int alertId = 0;
    int retryHours = -1;
    int retryCount = -1;
    _YSQLRestoreParameters sql;
    _YInformixRestoreParameters informix;
    _YDB2RestoreParameters db2;
    _YOracleRestoreParameters oracle;
    std::vector<std::string> jobDescription;
    int inic = 0;
};
