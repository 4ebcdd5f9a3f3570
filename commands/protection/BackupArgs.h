#pragma once
// The argument record of the backup command: every value given with options
// or read from an argument file (-af), with its defaults; the reader that
// fills it from the file and the dump the debug log shows.

#include <list>
#include <string>

#include "services/RecordFields.h"
#include "ycommand/Export.h"

// One archive-log selection of an Oracle backup: the logs to back up, or the
// backed-up logs to delete.
struct _YCLArchiveLogArgs {
    std::string type;
    int olderThan = 0;
    int notOlderThan = 0;
    std::string startTime;  // date-time
    std::string endTime;
    int startLsn = -1;
    int endLsn = -1;
    int startScn = -1;
    int endScn = -1;
    int deleteLogFiles = -1;
    std::string likeExpression;
    std::list<std::string> destinations;

    // The rows' keys follow the prefix of the selection: "bkuparchlog" or "delarchlog".
    static const RecordFields<_YCLArchiveLogArgs>& fields();
    std::string c_str() const;
};

struct _YCLBackupArgs {
    std::string hsName;
    std::string appId;
    std::string clientName;
    std::string appTypeName;  // the agent type's Y_ name
    std::string instanceName;
    std::string backupSetName;
    std::string subclientName;
    std::string backupType;
    std::string inputFile;
    std::list<std::string> options;
    int taskPriority = 166;
    std::string exportLocation;
    std::string transitLocation;
    int useVms = 0;
    std::list<std::string> mediaStatus;  // media status names
    int incrementLevel = 0;
    int cumulative = 0;
    int yrExecHostId = 0;
    std::string alertName;
    int alertId = 0;
    std::string backupDescription;
    std::string transportableSnap;
    std::string sourceToDestination;
    std::string entityNames;
    std::string onDemandInputFile;
    std::string vssImportMap;
    std::string vssImportExecHostName;
    int retryHours = -1;
    int retryNo = -1;
    std::string connectString;  // may hold a database password: never dumped
    std::list<std::string> instanceScripts;  // "<instance>,<script>" entries
    std::string storagePolicy;
    std::string dataType;
    int streamCount = 1;
    int yrJobId = 0;
    std::string rmanLogFile;
    std::list<std::string> mediaAgents;
    std::list<std::string> libraries;
    std::list<std::string> drivePools;
    std::list<std::string> scratchPools;
    _YCLArchiveLogArgs backupArchiveLog;  // "bkuparchlog..." keys
    _YCLArchiveLogArgs deleteArchiveLog;  // "delarchlog..." keys
    int maxCorruptions = 0;
    int rmanDiskRatio = -1;
    std::list<std::string> jobDescription;
    int convertIni = 0;

    static const RecordFields<_YCLBackupArgs>& fields();
    std::string c_str() const;
};

// Reads the argument file named in args.inputFile into args: keys that are
// absent or have no value leave their fields as they were. Answers 0, or the
// reader's code (0x30a: the file cannot be opened) with args unchanged.
YCMD_API int ProcessInputFile(_YCLBackupArgs& args);
