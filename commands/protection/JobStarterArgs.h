#pragma once
// The argument records of the disaster-recovery backup, the auxiliary copy,
// data aging and snapshot commands: every value given with options or read
// from an argument file (-af), with its defaults. Each record's rows (its
// `fields`, beside its command) give its options, keys and dump.
//
// Each reader answers 0, or the parser's code when the file cannot be read
// (0x30a); a key that is absent or has no value leaves its field as it was.

#include <list>
#include <string>

#include "sdk/ProtectionRecords.h"
#include "services/RecordFields.h"
#include "ycommand/Export.h"

struct _YERBackupArgs {
    std::string hsName;      // -hs, "server"
    std::string backupType;  // -t, "backuptype": Y_FULL or Y_DIFF
    int retryHours = -1;     // "retrytime"
    int retryNo = -1;        // "retryno"
    int alertId = 0;         // "alertid"
    std::string alertName;   // "alert"
    std::string inputFile;   // -af
    std::list<std::string> jobDescription;  // "jobdescription"

    static const RecordFields<_YERBackupArgs> fields;
    YCMD_API std::string c_str() const;
};
YCMD_API int ProcessInputFile(_YERBackupArgs& args);

struct _YCLAuxcopyArgs {
    std::string hsName;          // -hs, "server"
    std::string storagePolicy;   // -sp, "sp"
    std::string copyName;        // -spc, "spcopy"
    std::string inputFile;       // -af
    int priority = 266;          // "priority"
    std::string exportLocation;  // "exportlocation"
    std::string transitLocation; // "transitlocation"
    int useVms = 0;              // "usevms"
    std::list<std::string> mediaStatus;  // "mediastatus": media status names
    int streamCount = 1;         // "streamcount"
    int startNewMedia = 0;       // "startnewmedia"
    std::string alertName;       // "alert"
    int alertId = 0;             // "alertid"
    int startSuspended = 0;      // "startsuspended"
    int markMediaFull = 0;       // "markmediafull"
    int retryHours = -1;         // "retrytime"
    int retryNo = -1;            // "retryno"
    int selectRecentFull = 0;    // "selrecentfull"
    std::list<std::string> options;         // "options": aux copy option names
    std::list<std::string> jobDescription;  // "jobdescription"

    static const RecordFields<_YCLAuxcopyArgs> fields;
    YCMD_API std::string c_str() const;
};
YCMD_API int ProcessInputFile(_YCLAuxcopyArgs& args);

struct _YAgeDataArgs {
    int retryHours = -1;     // "retrytime"
    int retryNo = -1;        // "retryno"
    int alertId = 0;         // "alertid"
    std::string alertName;   // "alert"
    std::list<std::string> storeIds;  // "storeid", then the -sid value
    std::list<std::string> jobIds;    // "jobid", then the -j value
    std::string storagePolicy;        // -sp, "sp"
    std::string copyName;             // -spc, "spcopy"
    std::string fileType;             // -ft, "filetype"
    std::string hubcellName;          // "hubcellName": the name the pruning requests carry
    std::string inputFile;            // -af
    std::list<std::string> jobDescription;  // "jobdescription"
    std::string hsName;               // -hs, "server"

    static const RecordFields<_YAgeDataArgs> fields;
    YCMD_API std::string c_str() const;
};
YCMD_API int ProcessInputFile(_YAgeDataArgs& args);

// Reads the file named in params.argumentFile. Besides the parser's code it
// answers 0x401 for a volume id that reads as 0 or an empty mount path, and
// stops there.
YCMD_API int ProcessInputFile(_YCLSnapParams& params);

// The request of the pseudo mount, which is refused whatever it holds.
struct _YCLPseudoMountParams {};
YCMD_API int ProcessInputFile(_YCLPseudoMountParams& params);
