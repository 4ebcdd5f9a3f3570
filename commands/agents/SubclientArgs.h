#pragma once
// The argument records of ycreate subclient, ymodify subclient and ydelete
// subclient, their argument files and their debug-log dumps. No record holds
// a password.

#include <list>
#include <string>

#include "services/RecordFields.h"

// ycreate subclient. Every setting after the content comes only from the argument file.
struct _YCLCreateSubclientArgs {
    std::string hsName;
    std::string clientName;
    std::string appTypeName;
    std::string instanceName;
    std::string backupSetName;
    std::string subclientName;
    std::string storagePolicyName;
    std::string inputFile;
    std::list<std::string> content;
    std::string compressionAt;  // "CLIENT" or "MA", any case
    int networkAgents = 2;
    std::string preBackupProcess;
    std::string postBackupProcess;
    std::string preScanProcess;
    std::string postScanProcess;
    int sqlLogStreams = 1;   // no key of its own: stays 1
    int sqlDataStreams = 1;  // no key of its own: stays 1
    std::string singleInstancing;  // "mediaagent", "client" or "off", any case
    int dataReaders = 1;
    bool wildcard = false;
    std::list<std::string> description;

    static const RecordFields<_YCLCreateSubclientArgs>& fields();
    std::string c_str() const;
};

// ymodify subclient. The overwrite value (-ow) is kept beside the record.
struct _YCLModifySubclientArgs {
    std::string hsName;
    std::string clientName;
    std::string appTypeName;
    std::string instanceName;
    std::string backupSetName;
    std::string subclientName;
    std::string storagePolicyName;
    std::string inputFile;
    std::list<std::string> content;
    int dataReaders = -1;  // -1: keep the subclient's own count
    bool wildcard = false;
    std::list<std::string> description;

    static const RecordFields<_YCLModifySubclientArgs>& fields();
    std::string c_str() const;
};

// ydelete subclient.
struct YCLDeleteSubclientArgs {
    std::string hsName;
    std::string clientName;
    std::string appTypeName;
    std::string instanceName;
    std::string backupSetName;
    std::string subclientName;
    std::string inputFile;

    static const RecordFields<YCLDeleteSubclientArgs>& fields();
    std::string c_str() const;
};

// Read the argument file named in the record: 0, the reader's code when the
// file cannot be read, or 0x303 for a "wildcard" value that is no flag word
// (error then holds "Invalid value for option -wildcard"). A key that is
// absent or has no value leaves its field as it was; a list key replaces the list.
int ProcessInputFile(_YCLCreateSubclientArgs& args, std::string& error);
int ProcessInputFile(_YCLModifySubclientArgs& args, std::string& error);
// The same for ydelete subclient, which has no flag key: 0 or the reader's code.
int ProcessInputFile(YCLDeleteSubclientArgs& args);
