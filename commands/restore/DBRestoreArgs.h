#pragma once
// The argument record of the database restore (yoperation restore for the
// Oracle, Informix, DB2 and SQL Server agents): the common values, set by the
// command's options or read from the argument file (-af), and one part per
// agent family, of which the reader fills the one the agent type selects; the
// reader and the rendering the debug log shows.

#include <list>
#include <string>

#include "services/RecordFields.h"
#include "ycommand/Export.h"

// The agent families of the database restore, by agent type id.
enum class DBFamily { None, Oracle, Informix, DB2, SqlServer };
DBFamily FamilyOf(int appType);

struct _YCLSQLRestoreArgs {
    std::list<std::string> changedDatabases;
    std::list<std::string> physicalFiles;
    std::list<std::string> changedFiles;  // not sent
    int multipleDb = 0;
    std::string logMarkName;
    std::string unixTime;
    std::string backupSetName;  // also the common BackupSet Name; not sent
    std::string undoPath;
    std::string copyName;  // not sent
    int copyPrecedence = 0;
    int systemDbFlag = 0;
    std::list<std::string> options;
    std::list<std::string> databaseFiles;

    static const RecordFields<_YCLSQLRestoreArgs>& fields();
    std::string c_str() const;
};

struct _YCLInformixRestoreArgs {
    std::string copyName;  // not sent
    std::string restoreFrom;
    std::string restoreTime;
    int streamCount = 1;
    int logicalLogNo = 0;
    std::list<std::string> sourcePaths;
    std::list<std::string> options;

    static const RecordFields<_YCLInformixRestoreArgs>& fields();
    std::string c_str() const;
};

struct _YCLDB2RestoreArgs {
    int runPostCommandAlways = 0;
    std::string destinationInstanceName;  // not sent
    int restoreMode = 0;
    int restoreType = 0;
    std::string targetDatabase;
    std::string targetPath;
    int startLsnNo = 0;
    int stopLsnNo = 0;
    std::string reportFile;
    int restoreBuffers = 0;
    int restoreBufferSize = 0;
    std::string rollForwardTime;
    std::string rollForwardOverflowDirection;
    std::string alternateLog;
    std::string timeStamp;
    std::string startLogTime;
    std::string endLogTime;
    int streamCount = 1;
    int copyPrecedence = 0;
    std::list<std::string> sourcePaths;
    std::string renameAll;
    std::list<std::string> options;

    static const RecordFields<_YCLDB2RestoreArgs>& fields();
    std::string c_str() const;
};

struct _YCLOracleRestoreArgs {
    std::string controlFilePath;
    std::string fileTime;  // date-times are kept as written
    std::string startLsnNo;
    std::string endLsnNo;
    std::string restoreFrom;
    std::string restoreTime;
    std::string restoreTag;
    std::string recoverFrom;
    std::string recoverTime;
    std::string recoverScn;
    std::string endLogTime;
    std::string controlFileTime;
    int archiveLog = 0;
    int logTarget = 0;
    int streamCount = 1;
    int copyPrecedence = 0;
    std::list<std::string> sourcePaths;
    std::list<std::string> redirectPaths;
    std::string renameAll;
    int resetLogs = 0;
    std::string duplicateToName;
    std::string duplicateToPFile;
    std::string duplicateToSkipTablespaces;
    std::string duplicateToLogFile;
    std::string passPhrase;  // plain in the argument file; rendered masked
    std::string spFilePath;
    std::string catalogUser;
    std::string catalogPassword;
    std::string catalogServiceName;
    std::list<std::string> options;
    std::string restoreScript;  // [word@]path of an RMAN script
    std::string connectString;  // often user/password@service: rendered masked
    std::string extendedOptions;
    std::string rmanLogFile;      // never rendered
    std::list<std::string> tableSourcePaths;
    std::list<std::string> tableRestoreOptions;
    std::string tableDatabaseName;
    std::string tableClientName;  // the auxiliary instance's client
    std::string tablePFilePath;
    std::string tableStagingPath;
    std::string tableImportOption;
    std::string tableImportDatabaseName;
    std::string tableImportClientName;

    static const RecordFields<_YCLOracleRestoreArgs>& fields();
    std::string c_str() const;
};

struct _YCLDBRestoreArgs {
    std::string hubservName;
    std::string preCommand;
    std::string postCommand;
    std::string prePostUser;
    std::string prePostPassword;
    std::string mediaAgentName;
    std::string libraryName;
    std::string drivePoolName;
    int startSuspended = 0;
    int priority = 66;
    std::string sourceClientName;
    std::string destinationClientName;
    std::string appTypeName;
    std::string instanceName;
    std::string backupSetName;
    std::string subclientName;
    std::string inputFile;
    std::string alertName;
    int alertId = 0;
    int retryHours = -1;
    int retryNo = -1;
    _YCLSQLRestoreArgs sql;
    _YCLInformixRestoreArgs informix;
    _YCLDB2RestoreArgs db2;
    _YCLOracleRestoreArgs oracle;
    std::list<std::string> userDescription;
    int inic = 0;
    int appType = 0;  // the agent type whose family part the file fills; never rendered

    _YCLDBRestoreArgs() = default;
    _YCLDBRestoreArgs(const _YCLDBRestoreArgs&) = delete;
    _YCLDBRestoreArgs& operator=(const _YCLDBRestoreArgs&) = delete;
    // The secrets are wiped before their memory is released.
    ~_YCLDBRestoreArgs();

    // The rendering for the debug log: the common values, then each family's
    // part under its heading; no password, and the pass phrase and the connect
    // string as "*****".
    static const RecordFields<_YCLDBRestoreArgs>& fields();
    std::string c_str() const;
};

// Reads the argument file named in args.inputFile: the common keys, the keys
// of the family that appType selects and the job description. Answers 0, or
// 0x30a when the file cannot be read, or 789 or 790 for a date-time key that
// is not valid (later keys unread), with the reader's text in errorText.
YCMD_API int ProcessInputFile(_YCLDBRestoreArgs& args, int appType, std::string& errorText);
