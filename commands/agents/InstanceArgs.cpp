#include "commands/agents/InstanceArgs.h"

#include <strings.h>

#include "services/AgentFamilies.h"
#include "services/AppTypes.h"
#include "services/Resolution.h"

namespace {

using Oracle = _YCLCreateOracleInstanceArgs;
using Sql = _YCLCreateSQLInstanceArgs;
using Db2 = _YCLCreateDB2InstanceArgs;
using Args = _YCLCreateInstanceArgs;

// The buffer the agent type is looked up from: a longer text names no type.
constexpr size_t kAgentTypeBuffer = 1024;

// The passwords are in the argument file's scrambled form; a file holding
// "[plainpasswords]" with yes gives them as written, as older files do.
constexpr const char* kPlainPasswords = "plainpasswords";

// The catalog keys count only when the catalog is used, as the field now stands.
bool UsesCatalog(const Oracle& oracle) { return strcasecmp(oracle.useCatalog.c_str(), "yes") == 0; }

}  // namespace

const RecordFields<Sql>& _YCLCreateSQLInstanceArgs::fields() {
    static const RecordFields<Sql> fields{
        .rows = {
            {.option = "su", .key = "sqluser", .label = "SQL User:[", .field = &Sql::sqlUser,
             .help = {"SQLUser", "SQL USER Name[SQL]"}},
            {.option = "p", .key = "password", .field = &Sql::sqlPassword, .kind = FieldKind::Password,
             .help = {"SQLpassword", "Password(in plain text)[SQL]"}},
            {.option = "lsa", .key = "local", .label = "Windows Authentication:[", .field = &Sql::localSystemAccount,
             .help = Optional({"localsysaccount", "Local System Account(yes|no)[SQL]"})},
            {.option = "o", .key = "override", .label = "Override Global Settings:[", .field = &Sql::overrideSettings,
             .help = Optional({"overrideHSSettings", "Overrides the HS Settings(yes|no)[SQL]"})},
        },
        .passwords = Passwords::Strict,
        .plainPasswordsKey = kPlainPasswords,
    };
    return fields;
}

const RecordFields<Oracle>& _YCLCreateOracleInstanceArgs::fields() {
    static const RecordFields<Oracle> fields{
        .rows = {
            {.option = "hu", .key = "hostuser", .label = "\nHost User:[", .field = &Oracle::hostUser,
             .help = {"Host User(windows|UNIX)", "Host User Name[ORACLE]"}},
            {.option = "ntp", .key = "ntpassword", .field = &Oracle::hostPassword, .kind = FieldKind::Password,
             .help = Optional({"ntpassword", "NT Password(in plain text)[ORACLE]"})},
            {.option = "oh", .key = "oraclehome", .label = "Oracle Home:[", .field = &Oracle::oracleHome,
             .help = {"oracleHome", "Oracle Home[ORACLE]"}},
            {.option = "ocu", .key = "oracleconnectuser", .label = "Connect String user:[",
             .field = &Oracle::connectUser,
             .help = {"connectUser", "Connect User[ORACLE]"}},
            {.option = "ocp", .key = "oracleconnectpassword", .field = &Oracle::connectPassword,
             .kind = FieldKind::Password,
             .help = {"connectPassword", "Connect Password[ORACLE]"}},
            {.option = "ocs", .key = "oracleconnectservice", .label = "Connect String Service:[",
             .field = &Oracle::connectService, .help = {"connectService", "Connect Service[ORACLE]"}},
            {.option = "ct", .key = "usecatalog", .label = "Use Catalog:[", .field = &Oracle::useCatalog,
             .help = {"usecatalog", "Use Catalog(yes|no)[ORACLE]"}},
            {.option = "ctu", .key = "cataloguser", .label = "Catalog User:[", .field = &Oracle::catalogUser,
             .help = Optional({"catalogUser", "Catalog User[ORACLE]"}), .readIf = UsesCatalog},
            {.option = "ctp", .key = "catalogpassword", .field = &Oracle::catalogPassword, .kind = FieldKind::Password,
             .help = Optional({"catalogPassword", "Catalog Password[ORACLE]"}), .readIf = UsesCatalog},
            {.option = "cts", .key = "catalogservice", .label = "Catalog Service:[", .field = &Oracle::catalogService,
             .help = Optional({"catalogService", "Catalog Service[ORACLE]"}), .readIf = UsesCatalog},
            {.option = "tns", .key = "tns", .label = "Tns Admin:[", .field = &Oracle::tnsAdmin,
             .help = Optional({"tnsadmin", "TNS Admin[ORACLE]"})},
            {.key = "blockSize", .label = "BlockSize:[", .field = &Oracle::blockSize, .kind = FieldKind::StoredNumber,
             .what = "Block size"},
            {.key = "logstreamcount", .label = "Log Backup Streams:[", .field = &Oracle::logStreamCount,
             .kind = FieldKind::StoredNumber, .what = "Log backup stream count"},
            {.key = "compressionat", .label = "Compression:[", .field = &Oracle::compression, .about = "CLIENT or MA"},
            {.key = "networkbandwidth", .label = "Network Bandwidth:[", .field = &Oracle::networkBandwidth,
             .kind = FieldKind::StoredNumber, .what = "Network bandwidth", .ending = "]"},
        },
        .passwords = Passwords::Strict,
        .plainPasswordsKey = kPlainPasswords,
    };
    return fields;
}

const RecordFields<Db2>& _YCLCreateDB2InstanceArgs::fields() {
    static const RecordFields<Db2> fields{
        .rows = {
            {.option = "du", .key = "dbuser", .label = "\nDB2 User:[", .field = &Db2::db2User,
             .help = {"DB2user", "DB2 User Name[DB2]"}},
            {.option = "dp", .key = "dbpassword", .field = &Db2::db2Password, .kind = FieldKind::Password,
             .help = {"DB2password", "DB2 Password(in plain text)[DB2]"}},
            {.option = "dh", .key = "dbhome", .label = "DB2 Home:[", .field = &Db2::db2Home,
             .help = {"DB2Home", "DB2 Home[DB2]"}},
            {.key = "compressionat", .label = "Compression", .field = &Db2::compression, .ending = "\n",
             .about = "CLIENT or MA"},
            {.key = "networkagents", .label = "Network Agents:[", .field = &Db2::networkAgents,
             .kind = FieldKind::StoredNumber, .what = "Number of network agents"},
            {.key = "networkbandwidth", .label = "Network Bandwidth:[", .field = &Db2::networkBandwidth,
             .kind = FieldKind::StoredNumber, .what = "Network bandwidth", .ending = "]"},
        },
        .passwords = Passwords::Strict,
        .plainPasswordsKey = kPlainPasswords,
    };
    return fields;
}

namespace {

// The agent family's part is read for the type as it stands after the file's
// "dataagent" (or the -a value before -af).
int AgentType(const Args& args) {
    return args.appTypeName.size() < kAgentTypeBuffer ? GetAppType(args.appTypeName) : 0;
}
int ReadSqlPart(InputFileParser& file, const char*, Args& args, std::string& error) {
    return IsSqlServerType(AgentType(args)) ? ReadFields(file, args.sql, error) : 0;
}
int ReadOraclePart(InputFileParser& file, const char*, Args& args, std::string& error) {
    return IsOracleType(AgentType(args)) ? ReadFields(file, args.oracle, error) : 0;
}
int ReadDb2Part(InputFileParser& file, const char*, Args& args, std::string& error) {
    return IsDb2Type(AgentType(args)) ? ReadFields(file, args.db2, error) : 0;
}
std::string SqlPart(const Args& args) { return args.sql.c_str(); }
std::string OraclePart(const Args& args) { return args.oracle.c_str(); }
std::string Db2Part(const Args& args) { return args.db2.c_str(); }

}  // namespace

// The command-line storage policy is not shown.
const RecordFields<Args>& _YCLCreateInstanceArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .key = "server", .label = "\nHS:[ [", .field = &Args::hsName, .kind = FieldKind::Hubserve},
        {.option = "c", .key = "client", .label = "Client Name: [", .field = &Args::clientName, .help = kClientHelp},
        {.option = "a", .key = "dataagent", .label = "Datapod Name: [", .field = &Args::appTypeName,
         .help = kAgentTypeHelp},
        {.option = "n", .key = "instance", .label = "Instance Name: [", .field = &Args::instanceName,
         .help = {"instance",
                  "Name of the Instance as created in the agent [SQL,DB2 and ORACLE]|On Demand Instance [ORACLE]"}},
        {.option = "dsp", .key = "defaultsp", .label = "Default Policy Name:[", .field = &Args::defaultSP,
         .help = {"defaultstoragepolicy", "Default Storage policy name[SQL,DB2,ORACLE]"}},
        {.option = "lsp", .key = "logsp", .label = "Log Policy NAme:[", .field = &Args::logSP,
         .help = {"logstoragepolicy", "Log Storage policy name[SQL,DB2,ORACLE]"}},
        {.option = "csp", .key = "cmdlinesp", .field = &Args::commandLineSP,
         .help = {"cmdlinestoragepolicy", "Commandline Storage policy name[DB2,ORACLE]"}},
        {.option = "af", .label = "Input File: [", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile},
        {.label = "SQL Instance Args:", .field = {}, .ending = "", .read = ReadSqlPart, .show = SqlPart},
        {.label = "Oracle Instance Args:", .field = {}, .ending = "", .read = ReadOraclePart, .show = OraclePart},
        {.label = "DB2 Instance Args:", .field = {}, .ending = "", .read = ReadDb2Part, .show = Db2Part},
    }};
    return fields;
}

namespace {

const bool kListed = ListArgumentFile<Args::fields>("ycreate instance") &&
                     ListArgumentFile<Sql::fields>("ycreate instance", "SQL Server agents:") &&
                     ListArgumentFile<Oracle::fields>("ycreate instance", "Oracle agents:") &&
                     ListArgumentFile<Db2::fields>("ycreate instance", "DB2 agents:");

}  // namespace

_YCLCreateOracleInstanceArgs::~_YCLCreateOracleInstanceArgs() {
    WipeSecret(hostPassword);
    WipeSecret(connectPassword);
    WipeSecret(catalogPassword);
}

_YCLCreateSQLInstanceArgs::~_YCLCreateSQLInstanceArgs() { WipeSecret(sqlPassword); }

_YCLCreateDB2InstanceArgs::~_YCLCreateDB2InstanceArgs() { WipeSecret(db2Password); }

std::string _YCLCreateOracleInstanceArgs::c_str() const { return DumpFields(*this); }
std::string _YCLCreateSQLInstanceArgs::c_str() const { return DumpFields(*this); }
std::string _YCLCreateDB2InstanceArgs::c_str() const { return DumpFields(*this); }
std::string _YCLCreateInstanceArgs::c_str() const { return DumpFields(*this); }

int ProcessInputFile(_YCLCreateInstanceArgs& args) {
    std::string error;
    return ReadArgumentFile(args, error);
}
