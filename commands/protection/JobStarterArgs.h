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
    std::string hsName;
    std::string backupType;  // Y_FULL or Y_DIFF
    int retryHours = -1;
    int retryNo = -1;
    int alertId = 0;
    std::string alertName;
    std::string inputFile;
    std::list<std::string> jobDescription;

    static const RecordFields<_YERBackupArgs>& fields();
    YCMD_API std::string c_str() const;
};
YCMD_API int ProcessInputFile(_YERBackupArgs& args);

struct _YCLAuxcopyArgs {
    std::string hsName;
    std::string storagePolicy;
    std::string copyName;
    std::string inputFile;
    int priority = 266;
    std::string exportLocation;
    std::string transitLocation;
    int useVms = 0;
    std::list<std::string> mediaStatus;  // media status names
    int streamCount = 1;
    int startNewMedia = 0;
    std::string alertName;
    int alertId = 0;
    int startSuspended = 0;
    int markMediaFull = 0;
    int retryHours = -1;
    int retryNo = -1;
    int selectRecentFull = 0;
    std::list<std::string> options;  // aux copy option names
    std::list<std::string> jobDescription;

    static const RecordFields<_YCLAuxcopyArgs>& fields();
    YCMD_API std::string c_str() const;
};
YCMD_API int ProcessInputFile(_YCLAuxcopyArgs& args);

struct _YAgeDataArgs {
    int retryHours = -1;
    int retryNo = -1;
    int alertId = 0;
    std::string alertName;
    std::list<std::string> storeIds;  // "storeid", then the -sid value
    std::list<std::string> jobIds;    // "jobid", then the -j value
    std::string storagePolicy;
    std::string copyName;
    std::string fileType;
    std::string hubcellName;  // the name the pruning requests carry
    std::string inputFile;
    std::list<std::string> jobDescription;
    std::string hsName;

    static const RecordFields<_YAgeDataArgs>& fields();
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
