#pragma once
// The argument record of yoperation restore and yoperation find: every value
// given with options or read from an argument file (-af), with its defaults;
// the reader that fills it from the file and the rendering the debug log shows.

#include <list>
#include <string>

#include "services/RecordFields.h"
#include "ycommand/Export.h"

struct _YCLRestoreArgs {
    std::string hubservName;
    std::string sourceClientName;
    std::string appTypeName;  // the agent type's Y_ name
    std::string instanceName;
    std::string backupSetName;
    std::string subclientName;
    std::string destinationClientName;
    std::string destinationPath;
    std::string destinationInstanceName;
    std::string inputFile;
    std::list<std::string> options;
    std::list<std::string> sourcePaths;  // -spath, "sourcepaths", "sourcepathsfile"
    std::list<std::string> filterPaths;  // "filterpaths", "filterpathsfile"
    std::string jobId;
    int level = 0;
    int currentUserId = 0;
    int copyPrecedence = 0;
    int streamCount = 1;
    std::string fromTime;
    std::string toTime;
    std::string browseFrom;
    std::string browseTo;
    int jobStatus = 0;    // read and rendered only
    int backupLevel = 0;  // read and rendered only
    int useAgedData = 0;  // read and rendered only
    int deviceFilesAsRegular = 0;
    std::string mediaAgentName;
    std::string libraryName;
    std::string drivePoolName;
    std::string suffix;
    std::string destinationAppName;
    std::string extendedOptions;
    int priority = 66;
    std::string alertName;
    int alertId = 0;
    std::string onDemandInputFile;  // nothing fills it
    std::string mapFile;
    int noMappingData = 0;
    int oneTouch = 0;
    int fullPod = 0;
    int startSuspended = 0;
    std::string ntUser;
    std::string ntPassword;
    std::string preCommand;
    std::string postCommand;
    std::string prePostUser;
    std::string prePostPassword;
    std::string sourcePathsFile;
    std::string filterPathsFile;
    int retryHours = -1;
    int retryNo = -1;
    std::list<std::string> jobDescription;
    std::list<std::string> databaseFiles;
    int inic = 0;

    _YCLRestoreArgs() = default;
    _YCLRestoreArgs(const _YCLRestoreArgs&) = delete;
    _YCLRestoreArgs& operator=(const _YCLRestoreArgs&) = delete;
    // The passwords are wiped before their memory is released.
    ~_YCLRestoreArgs();

    static const RecordFields<_YCLRestoreArgs>& fields();
    // The rendering for the debug log; the passwords, the database files and
    // the inic flag are never shown.
    std::string c_str() const;
};

// Reads the argument file named in args.inputFile into args. Answers 0, or the
// code of the first failure with its text in errorText: 0x30a the file cannot
// be opened, 789 or 790 a date-time that is not valid (later keys unread),
// 0x30b the source paths file or 0x318 the filter paths file cannot be opened.
YCMD_API int ProcessInputFile(_YCLRestoreArgs& args, std::string& errorText);
