#pragma once
// The argument record of ycreate instance: what its options and its argument
// file (-af) give, a general part and one part per agent family; the reader
// that fills it from the file and the dumps the debug log shows, which never
// hold a password. The passwords are wiped when the record goes.

#include <string>

#include "services/RecordFields.h"
#include "ycommand/Export.h"

struct _YCLCreateOracleInstanceArgs {
    std::string hostUser;         // -hu, "hostuser"
    std::string hostPassword;     // -ntp, "ntpassword"
    std::string oracleHome;       // -oh, "oraclehome"
    std::string connectUser;      // -ocu, "oracleconnectuser"
    std::string connectPassword;  // -ocp, "oracleconnectpassword"
    std::string connectService;   // -ocs, "oracleconnectservice"
    std::string useCatalog;       // -ct, "usecatalog": yes or no
    std::string catalogUser;      // -ctu, "cataloguser"
    std::string catalogPassword;  // -ctp, "catalogpassword"
    std::string catalogService;   // -cts, "catalogservice"
    std::string tnsAdmin;         // -tns, "tns"
    int blockSize = 262144;       // "blockSize"
    int logStreamCount = 1;       // "logstreamcount"
    std::string compression;      // "compressionat": CLIENT or MA
    int networkBandwidth = 500;   // "networkbandwidth"

    _YCLCreateOracleInstanceArgs() = default;
    _YCLCreateOracleInstanceArgs(const _YCLCreateOracleInstanceArgs&) = delete;
    _YCLCreateOracleInstanceArgs& operator=(const _YCLCreateOracleInstanceArgs&) = delete;
    ~_YCLCreateOracleInstanceArgs();
    static const RecordFields<_YCLCreateOracleInstanceArgs> fields;
    std::string c_str() const;
};

struct _YCLCreateSQLInstanceArgs {
    std::string sqlUser;             // -su, "sqluser"
    std::string sqlPassword;         // -p, "password"
    std::string localSystemAccount;  // -lsa, "local": yes or no
    std::string overrideSettings;    // -o, "override": yes or no

    _YCLCreateSQLInstanceArgs() = default;
    _YCLCreateSQLInstanceArgs(const _YCLCreateSQLInstanceArgs&) = delete;
    _YCLCreateSQLInstanceArgs& operator=(const _YCLCreateSQLInstanceArgs&) = delete;
    ~_YCLCreateSQLInstanceArgs();
    static const RecordFields<_YCLCreateSQLInstanceArgs> fields;
    std::string c_str() const;
};

struct _YCLCreateDB2InstanceArgs {
    std::string db2User;         // -du, "dbuser"
    std::string db2Password;     // -dp, "dbpassword"
    std::string db2Home;         // -dh, "dbhome"
    std::string compression;     // "compressionat": CLIENT or MA
    int networkAgents = 1;       // "networkagents"
    int networkBandwidth = 500;  // "networkbandwidth"

    _YCLCreateDB2InstanceArgs() = default;
    _YCLCreateDB2InstanceArgs(const _YCLCreateDB2InstanceArgs&) = delete;
    _YCLCreateDB2InstanceArgs& operator=(const _YCLCreateDB2InstanceArgs&) = delete;
    ~_YCLCreateDB2InstanceArgs();
    static const RecordFields<_YCLCreateDB2InstanceArgs> fields;
    std::string c_str() const;
};

struct _YCLCreateInstanceArgs {
    std::string hsName;         // -hs, "server"
    std::string clientName;     // -c, "client"
    std::string appTypeName;    // -a, "dataagent": a Y_ type name
    std::string instanceName;   // -n, "instance"
    std::string defaultSP;      // -dsp, "defaultsp"
    std::string logSP;          // -lsp, "logsp"
    std::string commandLineSP;  // -csp, "cmdlinesp": not dumped
    std::string inputFile;      // -af
    _YCLCreateOracleInstanceArgs oracle;
    _YCLCreateSQLInstanceArgs sql;
    _YCLCreateDB2InstanceArgs db2;

    static const RecordFields<_YCLCreateInstanceArgs> fields;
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
