// ycreate instance: creates an instance of an Oracle, SQL Server or DB2 agent
// on a client, with its storage policies and the agent's connection settings.
// An Oracle instance named "On Demand Instance" is the on-demand instance,
// which needs neither storage policies nor Oracle settings.

#include <strings.h>

#include "services/AgentFamilies.h"
#include "commands/agents/InstanceArgs.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr const char* kOnDemandInstance = "On Demand Instance";
// The storage policy ids that stand for none in an on-demand instance's request.
constexpr int kOnDemandPolicyId = 1;
// The kind of storage policy an Oracle instance needs.
constexpr int kPlainPolicyType = 1;
// Compression codes of a CLIENT or MA text.
constexpr int kCompressionAtClient = 0;
constexpr int kCompressionAtMediaAgent = 1;

// The request, its passwords wiped when it goes, whatever the road.
struct InstanceRequest {
    _YSetInstanceParameters request;
    ~InstanceRequest() {
        for (char* secret : {request.sql.sqlPassword, request.oracle.hostPassword, request.oracle.connectPassword,
                             request.oracle.catalogPassword, request.db2.db2Password})
            WipeSecret(secret, sizeof request.sql.sqlPassword);
    }
};

// Everything one call of the command works with.
struct CreateCall {
    explicit CreateCall(CommandFrame& f) : frame(f), out(f.out) {}

    CommandFrame& frame;
    OutputFormatter& out;
    _YCLCreateInstanceArgs args;
    InstanceRequest sent;
    DrillDown drill;
    bool onDemand = false;
    bool overrideSettings = false;
    bool localSystemAccount = true;
    bool useCatalog = false;
    int oracleCompression = 2;  // the request's default when no text is given
    int db2Compression = 0;
};

bool IsWord(const std::string& text, const char* word) { return strcasecmp(text.c_str(), word) == 0; }

// An error line, and the usage line with its hint; stops with 1.
Stop Refuse(CreateCall& call, int code, const char* message) {
    call.out.DisplayError(code, "%s", message);
    call.frame.Usage();
    return StopWith(kUsageError);
}

// A yes or no text of the SQL Server part; empty keeps the flag.
Stop ReadYesNo(CreateCall& call, const std::string& text, bool& flag) {
    if (text.empty()) return kGoOn;
    if (IsWord(text, "yes")) flag = true;
    else if (IsWord(text, "no")) flag = false;
    else return Refuse(call, kErrInvalidArgument, "Invalid argument.Please Enter yes or no.");
    return kGoOn;
}

// A CLIENT or MA text; empty keeps the code.
Stop ReadCompression(CreateCall& call, const std::string& text, int& code) {
    if (text.empty()) return kGoOn;
    if (IsWord(text, "CLIENT")) code = kCompressionAtClient;
    else if (IsWord(text, "MA")) code = kCompressionAtMediaAgent;
    else return Refuse(call, kErrMissingValue, "Invalid compression value");
    return kGoOn;
}

Stop CheckSqlServer(CreateCall& call) {
    const _YCLCreateSQLInstanceArgs& sql = call.args.sql;
    if (Stop stop = ReadYesNo(call, sql.overrideSettings, call.overrideSettings)) return stop;
    if (Stop stop = ReadYesNo(call, sql.localSystemAccount, call.localSystemAccount)) return stop;
    if (call.overrideSettings && !call.localSystemAccount) {
        if (sql.sqlUser.empty()) return Refuse(call, kErrMissingValue, "SQL User Name should be specified.");
        if (sql.sqlPassword.empty()) return Refuse(call, kErrMissingValue, "SQL Password should be specified.");
    }
    return kGoOn;
}

Stop CheckOracle(CreateCall& call) {
    const _YCLCreateOracleInstanceArgs& oracle = call.args.oracle;
    const struct {
        const std::string& value;
        const char* message;
    } required[] = {
        {oracle.hostUser, "Host user Name should be specified."},
        {oracle.oracleHome, "Oracle Home should be specified."},
        {oracle.connectUser, "Oracle Connect String User Name should be specified."},
        {oracle.connectPassword, "Oracle Connect String Password should be specified."},
        {oracle.connectService, "Oracle Connect String Service should be specified."},
        {oracle.useCatalog, "Oracle use Catalog [yes|no] should be specified."},
    };
    for (const auto& value : required)
        if (value.value.empty()) return Refuse(call, kErrMissingValue, value.message);
    if (IsWord(oracle.useCatalog, "yes")) {
        call.useCatalog = true;
    } else if (!IsWord(oracle.useCatalog, "no")) {
        call.out.DisplayError(kErrMissingValue, "Invalid value:%s", oracle.useCatalog.c_str());
        call.frame.Usage();
        return StopWith(kUsageError);
    }
    if (call.useCatalog) {
        const struct {
            const std::string& value;
            const char* message;
        } catalog[] = {
            {oracle.catalogUser, "Oracle Catalog User should be specified."},
            {oracle.catalogPassword, "Oracle Catalog password should be specified."},
            {oracle.catalogService, "Oracle Catalog Service should be specified."},
        };
        for (const auto& value : catalog)
            if (value.value.empty()) return Refuse(call, kErrMissingValue, value.message);
    }
    // A negative block size is the agent's to judge.
    if (oracle.blockSize == 0) return Refuse(call, kErrMissingValue, "Block Size cannot be zero");
    return ReadCompression(call, oracle.compression, call.oracleCompression);
}

Stop CheckDb2(CreateCall& call) {
    const _YCLCreateDB2InstanceArgs& db2 = call.args.db2;
    if (db2.db2Home.empty()) return Refuse(call, kErrMissingValue, "DB2 Home should be specified");
    if (db2.db2User.empty()) return Refuse(call, kErrMissingValue, "DB2 User should be specified");
    if (db2.db2Password.empty()) return Refuse(call, kErrMissingValue, "DB2 Password should be specified");
    return ReadCompression(call, db2.compression, call.db2Compression);
}

// The checks before the session, in the order the operator meets them.
Stop CheckOptions(CreateCall& call) {
    const _YCLCreateInstanceArgs& args = call.args;
    DrillDown& drill = call.drill;
    OutputFormatter& out = call.out;
    if (args.clientName.empty()) return NotSpecified(out, call.frame.help, "Client name");
    if (args.appTypeName.empty()) return NotSpecified(out, call.frame.help, "Datapod");
    if (!KnownAgentType(out, args.appTypeName, drill.agentType)) return StopWith(kUsageError);
    const int type = drill.agentType;
    if (!IsSqlServerType(type) && !IsOracleType(type) && !IsDb2Type(type)) {
        out.DisplayError(kErrInvalidArgument, "Only DB2,Oracle,and SQL Datapods are supported by this command");
        return StopWith(kUsageError);
    }
    if (args.instanceName.empty()) return Refuse(call, kErrMissingValue, "Instance name should be specified");
    call.onDemand = IsOracleType(type) && args.instanceName == kOnDemandInstance;
    if (!call.onDemand) {
        if (args.defaultSP.empty()) return Refuse(call, kErrMissingValue, "Default Storage policy should be specified");
        if (args.logSP.empty()) return Refuse(call, kErrMissingValue, "Log storage policy should be specified");
        if (!IsSqlServerType(type) && args.commandLineSP.empty())
            return Refuse(call, kErrMissingValue, "Command Line Storage policy should be specified");
    }
    if (IsSqlServerType(type)) return CheckSqlServer(call);
    if (IsOracleType(type) && !call.onDemand) return CheckOracle(call);
    if (IsDb2Type(type)) return CheckDb2(call);
    return kGoOn;
}

// Copies every text the request carries, so that one that does not fit its
// field is refused (0x305, 1) before the session opens.
Stop FillRequest(CreateCall& call) {
    const _YCLCreateInstanceArgs& args = call.args;
    _YSetInstanceParameters& request = call.sent.request;
    OutputFormatter& out = call.out;
    const int type = call.drill.agentType;
    request.operation = 1;
    request.instanceId = -1;
    bool fits = CopyField(out, request.clientName, args.clientName, "Client name") &&
                CopyField(out, request.appName, args.appTypeName, "Datapod") &&
                CopyNewName(out, request.instanceName, args.instanceName, "Instance name") &&
                CopyField(out, request.defaultStoragePolicyName, args.defaultSP, "Default Storage policy name") &&
                CopyField(out, request.logStoragePolicyName, args.logSP, "Log storage policy name") &&
                FitsField(out, sizeof request.commandLineStoragePolicyName, args.commandLineSP,
                          "Command Line Storage policy name");
    if (fits && (IsDb2Type(type) || (IsOracleType(type) && !call.onDemand)))
        CopyField(out, request.commandLineStoragePolicyName, args.commandLineSP, "Command Line Storage policy name");
    if (fits && IsSqlServerType(type)) {
        _YSetSQLInstanceParameters& sql = request.sql;
        sql.overrideGlobalSettings = call.overrideSettings;
        sql.localSystemAccount = call.localSystemAccount;
        if (call.overrideSettings && !call.localSystemAccount)
            fits = CopyField(out, sql.sqlUser, args.sql.sqlUser, "SQL User Name") &&
                   CopyField(out, sql.sqlPassword, args.sql.sqlPassword, "SQL Password");
    }
    _YSetOracleInstanceParameters& oracle = request.oracle;
    if (fits && IsOracleType(type) && call.onDemand) {
        oracle.onDemand = true;
        oracle.useCatalog = false;
        oracle.blockSize = 0;
        oracle.compression = 0;
        oracle.logBackupStreams = 0;
        oracle.networkBandwidth = 0;
    } else if (fits && IsOracleType(type)) {
        const _YCLCreateOracleInstanceArgs& given = call.args.oracle;
        fits = CopyField(out, oracle.hostUser, given.hostUser, "Host user Name") &&
               CopyField(out, oracle.hostPassword, given.hostPassword, "NT Password") &&
               CopyField(out, oracle.oracleHome, given.oracleHome, "Oracle Home") &&
               CopyField(out, oracle.connectUser, given.connectUser, "Oracle Connect String User Name") &&
               CopyField(out, oracle.connectPassword, given.connectPassword, "Oracle Connect String Password") &&
               CopyField(out, oracle.connectService, given.connectService, "Oracle Connect String Service") &&
               CopyField(out, oracle.tnsAdminFolder, given.tnsAdmin, "TNS Admin");
        if (fits && call.useCatalog)
            fits = CopyField(out, oracle.catalogUser, given.catalogUser, "Oracle Catalog User") &&
                   CopyField(out, oracle.catalogPassword, given.catalogPassword, "Oracle Catalog password") &&
                   CopyField(out, oracle.catalogService, given.catalogService, "Oracle Catalog Service");
        oracle.useCatalog = call.useCatalog;
        oracle.catalogFlags = call.useCatalog ? 1 : 0;
        oracle.blockSize = given.blockSize;
        oracle.logBackupStreams = given.logStreamCount;
        oracle.compression = call.oracleCompression;
        oracle.networkBandwidth = given.networkBandwidth;
    }
    if (fits && IsDb2Type(type)) {
        _YSetDb2InstanceParameters& db2 = request.db2;
        const _YCLCreateDB2InstanceArgs& given = call.args.db2;
        fits = CopyField(out, db2.db2User, given.db2User, "DB2 User") &&
               CopyField(out, db2.db2Password, given.db2Password, "DB2 Password") &&
               CopyField(out, db2.db2Home, given.db2Home, "DB2 Home");
        db2.compression = call.db2Compression;
        db2.networkAgents = given.networkAgents;
        db2.networkBandwidth = given.networkBandwidth;
    }
    return fits ? kGoOn : StopWith(kUsageError);
}

// The first storage policy of the name; an Oracle instance needs one of the plain kind.
Stop FindPolicy(CreateCall& call, const SdkArray<_YStoragePolicyInfo>& policies, const std::string& name,
                const char* kind, int& id) {
    int index = -1;
    if (Stop stop = FindEntity<StoragePolicies>(call.out, policies, name, {.match = Match::First, .word = kind}, index))
        return stop;
    if (IsOracleType(call.drill.agentType) && policies.items[index].type != kPlainPolicyType)
        return SdkFailed(call.out, kSdkWrongPolicyKind);
    id = policies.items[index].id;
    return kGoOn;
}

// In the session: the client, its agent, no instance of that name yet, and the policies.
Stop Resolve(CreateCall& call) {
    OutputFormatter& out = call.out;
    DrillDown& drill = call.drill;
    _YSetInstanceParameters& request = call.sent.request;
    if (Stop stop = ResolveClient(out, drill, false)) return stop;
    if (Stop stop = ResolveAgentType(out, drill)) return stop;
    if (Stop stop = FetchInstances(out, drill)) return stop;
    if (FindNamed(drill.instances, call.args.instanceName, Match::First) >= 0) {
        out.DisplayError(kErrInvalidArgument, "Duplicate Instance name.");
        return StopWith(kFailure);
    }
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    if (call.onDemand) {
        request.defaultStoragePolicyId = request.logStoragePolicyId = request.commandLineStoragePolicyId =
            kOnDemandPolicyId;
        return kGoOn;
    }
    EntityList<StoragePolicies> policies;
    if (Stop stop = FetchEntities<StoragePolicies>(out, policies)) return stop;
    if (Stop stop = FindPolicy(call, policies, call.args.defaultSP, "Default Storage Policy",
                               request.defaultStoragePolicyId))
        return stop;
    // A SQL Server instance's command-line policy is looked up when given, but not sent.
    int commandLineId = 0;
    if (!call.args.commandLineSP.empty())
        if (Stop stop = FindPolicy(call, policies, call.args.commandLineSP, "Commandline Storage Policy",
                                   commandLineId))
            return stop;
    if (!IsSqlServerType(call.drill.agentType)) request.commandLineStoragePolicyId = commandLineId;
    return FindPolicy(call, policies, call.args.logSP, "Log Storage Policy", request.logStoragePolicyId);
}

CommandOptions CreateInstanceOptions(CreateCall& call) {
    _YCLCreateInstanceArgs& a = call.args;
    CommandFrame& frame = call.frame;
    std::vector<Option> parts = RowOptions(frame, a.sql);
    for (Option& option : RowOptions(frame, a.oracle)) parts.push_back(std::move(option));
    for (Option& option : RowOptions(frame, a.db2)) parts.push_back(std::move(option));
    CommandOptions options = RecordOptions(
        frame, a, "Creates an instance under specified Datapod",
        {"hs", "c", "a", "n", "dsp", "csp", "lsp", "o", "lsa", "su", "p", "hu", "ntp", "oh", "ocu", "ocp", "ocs", "ct",
         "ctu", "ctp", "cts", "tns", "du", "dp", "dh", "tf", "tk", "af", "h"},
        std::move(parts));
    // The help record's count ends before -h, which the help never shows.
    options.helpCount = 28;
    return options;
}

}  // namespace

int yclCreateInstance(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("instance", args, mode, out, argvMode, argv, argc);
    CreateCall call(frame);
    if (Stop stop = frame.ReadOptions(CreateInstanceOptions(call))) return stop.code();
    if (Stop stop = ApplySession(frame, call.args)) return stop.code();
    if (Stop stop = CheckOptions(call)) return stop.code();
    if (Stop stop = FillRequest(call)) return stop.code();
    TakeNames(call.drill, call.args, TypedNames::AgentType);
    if (Stop stop = PrepareRequests(call.out, call.drill)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = Resolve(call)) return stop.code();
    _YSetInstanceInfo info;
    if (YSDKResult code = YSDKSetInstances(&call.sent.request, &info)) return SdkFailed(call.out, code).code();
    call.out.SPrintf("Created instance successfully.\n");
    g_evDebug.debugLvl(1, "Created instance[%s] successfully", call.args.instanceName.c_str());
    return frame.FinishSession(kSuccess);
}
