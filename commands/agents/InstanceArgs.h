#pragma once
// The argument record of ycreate instance: what its options and its argument
// file (-af) give, a general part and one part per agent family; the reader
// that fills it from the file and the dumps the debug log shows, which never
// hold a password. The passwords are wiped when the record goes.

#include <string>

#include "services/RecordFields.h"
#include "ycommand/Export.h"

struct _YCLCreateOracleInstanceArgs {
    std::string hostUser;
    std::string hostPassword;
    std::string oracleHome;
    std::string connectUser;
    std::string connectPassword;
    std::string connectService;
    std::string useCatalog;  // yes or no
    std::string catalogUser;
    std::string catalogPassword;
    std::string catalogService;
    std::string tnsAdmin;
    int blockSize = 262144;
    int logStreamCount = 1;
    std::string compression;
    int networkBandwidth = 500;

    _YCLCreateOracleInstanceArgs() = default;
    _YCLCreateOracleInstanceArgs(const _YCLCreateOracleInstanceArgs&) = delete;
    _YCLCreateOracleInstanceArgs& operator=(const _YCLCreateOracleInstanceArgs&) = delete;
    ~_YCLCreateOracleInstanceArgs();
    static const RecordFields<_YCLCreateOracleInstanceArgs>& fields();
    std::string c_str() const;
};

struct _YCLCreateSQLInstanceArgs {
    std::string sqlUser;
    std::string sqlPassword;
    std::string localSystemAccount;  // yes or no
    std::string overrideSettings;  // yes or no

    _YCLCreateSQLInstanceArgs() = default;
    _YCLCreateSQLInstanceArgs(const _YCLCreateSQLInstanceArgs&) = delete;
    _YCLCreateSQLInstanceArgs& operator=(const _YCLCreateSQLInstanceArgs&) = delete;
    ~_YCLCreateSQLInstanceArgs();
    static const RecordFields<_YCLCreateSQLInstanceArgs>& fields();
    std::string c_str() const;
};

struct _YCLCreateDB2InstanceArgs {
    std::string db2User;
    std::string db2Password;
    std::string db2Home;
    std::string compression;
    int networkAgents = 1;
    int networkBandwidth = 500;

    _YCLCreateDB2InstanceArgs() = default;
    _YCLCreateDB2InstanceArgs(const _YCLCreateDB2InstanceArgs&) = delete;
    _YCLCreateDB2InstanceArgs& operator=(const _YCLCreateDB2InstanceArgs&) = delete;
    ~_YCLCreateDB2InstanceArgs();
    static const RecordFields<_YCLCreateDB2InstanceArgs>& fields();
    std::string c_str() const;
};

struct _YCLCreateInstanceArgs {
    std::string hsName;
    std::string clientName;
    std::string appTypeName;  // a Y_ type name
    std::string instanceName;
    std::string defaultSP;
    std::string logSP;
    std::string commandLineSP;
    std::string inputFile;
    _YCLCreateOracleInstanceArgs oracle;
    _YCLCreateSQLInstanceArgs sql;
    _YCLCreateDB2InstanceArgs db2;

    static const RecordFields<_YCLCreateInstanceArgs>& fields();
    std::string c_str() const;
};

// Reads the argument file named in args.inputFile into args. The agent keys
// read are those of the family of the agent type as it stands after the
// file's "dataagent" (or the -a value before -af). Passwords are in the
// argument file's scrambled form; a file holding "[plainpasswords]" with
// yes gives them as written, as older files do. Answers 0; the reader's code
// (0x30a: the file cannot be opened) with args unchanged; or, for a password
// that cannot be turned into clear text, that code (0x303 the alphabets are
// unusable, 0x305 the value is too long), the fields read so far kept.
YCMD_API int ProcessInputFile(_YCLCreateInstanceArgs& args);
