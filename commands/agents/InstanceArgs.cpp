#include "commands/agents/InstanceArgs.h"

#include <strings.h>

#include "commands/agents/AgentFamilies.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/RecordDump.h"
#include "services/Resolution.h"

namespace {

// The buffer the agent type is looked up from: a longer text names no type.
constexpr size_t kAgentTypeBuffer = 1024;

// Reads the passwords of a file in its form; 0 also when the key is absent.
// A password that cannot be read leaves the reader's text in `error`.
class PasswordReader {
public:
    PasswordReader(InputFileParser& file, std::string& error) : file_(file), error_(error) {
        bool plain = false;
        file_.GetValue("plainpasswords", plain);
        plain_ = plain;
    }
    int Read(const char* key, std::string& value) {
        if (plain_) {
            file_.GetValue(key, value);
            return 0;
        }
        const int code = file_.GetPassword(key, value);
        if (code != 0 && code != 0x302) file_.GetLastError(error_);
        return code == 0x302 ? 0 : code;
    }

private:
    InputFileParser& file_;
    std::string& error_;
    bool plain_ = false;
};

int ReadSqlKeys(InputFileParser& file, PasswordReader& passwords, _YCLCreateSQLInstanceArgs& sql) {
    file.GetValue("sqluser", sql.sqlUser);
    if (int code = passwords.Read("password", sql.sqlPassword)) return code;
    file.GetValue("local", sql.localSystemAccount);
    file.GetValue("override", sql.overrideSettings);
    return 0;
}

int ReadOracleKeys(InputFileParser& file, PasswordReader& passwords, _YCLCreateOracleInstanceArgs& oracle) {
    file.GetValue("hostuser", oracle.hostUser);
    if (int code = passwords.Read("ntpassword", oracle.hostPassword)) return code;
    file.GetValue("oraclehome", oracle.oracleHome);
    file.GetValue("oracleconnectuser", oracle.connectUser);
    if (int code = passwords.Read("oracleconnectpassword", oracle.connectPassword)) return code;
    file.GetValue("oracleconnectservice", oracle.connectService);
    file.GetValue("usecatalog", oracle.useCatalog);
    // The catalog keys count only when the catalog is used, as the field now stands.
    if (strcasecmp(oracle.useCatalog.c_str(), "yes") == 0) {
        file.GetValue("cataloguser", oracle.catalogUser);
        if (int code = passwords.Read("catalogpassword", oracle.catalogPassword)) return code;
        file.GetValue("catalogservice", oracle.catalogService);
    }
    file.GetValue("tns", oracle.tnsAdmin);
    file.GetValue("blockSize", oracle.blockSize);
    file.GetValue("logstreamcount", oracle.logStreamCount);
    file.GetValue("compressionat", oracle.compression);
    file.GetValue("networkbandwidth", oracle.networkBandwidth);
    return 0;
}

int ReadDb2Keys(InputFileParser& file, PasswordReader& passwords, _YCLCreateDB2InstanceArgs& db2) {
    file.GetValue("dbuser", db2.db2User);
    if (int code = passwords.Read("dbpassword", db2.db2Password)) return code;
    file.GetValue("dbhome", db2.db2Home);
    file.GetValue("compressionat", db2.compression);
    file.GetValue("networkagents", db2.networkAgents);
    file.GetValue("networkbandwidth", db2.networkBandwidth);
    return 0;
}

}  // namespace

_YCLCreateOracleInstanceArgs::~_YCLCreateOracleInstanceArgs() {
    WipeSecret(hostPassword);
    WipeSecret(connectPassword);
    WipeSecret(catalogPassword);
}

_YCLCreateSQLInstanceArgs::~_YCLCreateSQLInstanceArgs() { WipeSecret(sqlPassword); }

_YCLCreateDB2InstanceArgs::~_YCLCreateDB2InstanceArgs() { WipeSecret(db2Password); }

std::string _YCLCreateOracleInstanceArgs::c_str() const {
    return DumpLine("\nHost User:[", hostUser) + DumpLine("Oracle Home:[", oracleHome) +
           DumpLine("Connect String user:[", connectUser) + DumpLine("Connect String Service:[", connectService) +
           DumpLine("Use Catalog:[", useCatalog) + DumpLine("Catalog User:[", catalogUser) +
           DumpLine("Catalog Service:[", catalogService) + DumpLine("Tns Admin:[", tnsAdmin) +
           DumpLine("BlockSize:[", blockSize) + DumpLine("Log Backup Streams:[", logStreamCount) +
           DumpLine("Compression:[", compression) + DumpLine("Network Bandwidth:[", networkBandwidth, "]");
}

std::string _YCLCreateSQLInstanceArgs::c_str() const {
    return DumpLine("SQL User:[", sqlUser) + DumpLine("Windows Authentication:[", localSystemAccount) +
           DumpLine("Override Global Settings:[", overrideSettings);
}

std::string _YCLCreateDB2InstanceArgs::c_str() const {
    return DumpLine("\nDB2 User:[", db2User) + DumpLine("DB2 Home:[", db2Home) +
           DumpLine("Compression", compression, "\n") + DumpLine("Network Agents:[", networkAgents) +
           DumpLine("Network Bandwidth:[", networkBandwidth, "]");
}

std::string _YCLCreateInstanceArgs::c_str() const {
    // The command-line storage policy is not shown.
    return DumpLine("\nHS:[ [", hsName) + DumpLine("Client Name: [", clientName) +
           DumpLine("Datapod Name: [", appTypeName) + DumpLine("Instance Name: [", instanceName) +
           DumpLine("Default Policy Name:[", defaultSP) + DumpLine("Log Policy NAme:[", logSP) +
           DumpLine("Input File: [", inputFile) + "SQL Instance Args:" + sql.c_str() +
           "Oracle Instance Args:" + oracle.c_str() + "DB2 Instance Args:" + db2.c_str();
}

int ProcessInputFile(_YCLCreateInstanceArgs& args) {
    std::string error;
    return ProcessInputFile(args, error);
}

int ProcessInputFile(_YCLCreateInstanceArgs& args, std::string& error) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) return code;
    // An absent key leaves its field as it was.
    file.GetValue("server", args.hsName);
    file.GetValue("client", args.clientName);
    file.GetValue("dataagent", args.appTypeName);
    const int type = args.appTypeName.size() < kAgentTypeBuffer ? GetAppType(args.appTypeName) : 0;
    file.GetValue("instance", args.instanceName);
    file.GetValue("defaultsp", args.defaultSP);
    file.GetValue("logsp", args.logSP);
    file.GetValue("cmdlinesp", args.commandLineSP);
    PasswordReader passwords(file, error);
    if (IsSqlServerType(type)) return ReadSqlKeys(file, passwords, args.sql);
    if (IsOracleType(type)) return ReadOracleKeys(file, passwords, args.oracle);
    if (IsDb2Type(type)) return ReadDb2Keys(file, passwords, args.db2);
    return 0;
}
