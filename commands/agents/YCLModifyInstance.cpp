// ymodify instance: changes the command-line storage policy, the log storage
// policy, or both, of an Oracle instance.

#include "services/AgentFamilies.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The kind of storage policy an Oracle instance needs.
constexpr int kPlainPolicyType = 1;

struct YCLModifyInstanceArgs {
    std::string hsName;
    std::string clientName;
    std::string appTypeName;
    std::string instanceName;
    std::string commandLineSP;
    std::string logSP;
    std::string inputFile;

    static const RecordFields<YCLModifyInstanceArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

using Args = YCLModifyInstanceArgs;
const RecordFields<Args>& YCLModifyInstanceArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .key = "server", .label = "\nHubserv Name: [", .field = &Args::hsName,
         .kind = FieldKind::Hubserve},
        {.option = "c", .key = "client", .label = "\nClient Name:[", .field = &Args::clientName, .help = kClientHelp},
        {.option = "a", .key = "dataagent", .label = "Application Type:[", .field = &Args::appTypeName,
         .help = kAgentTypeHelp},
        {.option = "i", .key = "instance", .label = "Instance Name:[", .field = &Args::instanceName,
         .help = {"instance", "Name of the Instance to be modified"}},
        {.option = "csp", .key = "cmdlinesp", .label = "Command Line Policy:[", .field = &Args::commandLineSP,
         .help = {"cmdlinestoragepolicy", "Commandline Storage policy name"}},
        {.option = "lsp", .key = "logsp", .label = "Log Policy Name:[", .field = &Args::logSP,
         .help = {"logstoragepolicy", "Log Storage policy name"}},
        {.option = "af", .label = "Input File :[", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile,
         .ending = "]"},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("ymodify instance");

// The last storage policy of the name; it must be of the plain kind.
Stop FindPolicy(OutputFormatter& out, const SdkArray<_YStoragePolicyInfo>& policies, const std::string& name,
                const char* kind, int& id) {
    if (name.empty()) return kGoOn;
    int index = -1;
    if (Stop stop = FindEntity<StoragePolicies>(out, policies, name, {.word = kind}, index)) return stop;
    if (policies.items[index].type != kPlainPolicyType) return SdkFailed(out, kSdkWrongPolicyKind);
    id = policies.items[index].id;
    return kGoOn;
}

// The checks before the session; the names are copied into the request, so
// that one that does not fit is refused (0x305, 1) before it opens.
Stop CheckOptions(CommandFrame& frame, const YCLModifyInstanceArgs& args, DrillDown& drill,
                  _YSetInstanceParameters& request) {
    OutputFormatter& out = frame.out;
    if (args.clientName.empty()) return NotSpecified(out, frame.help, "Client name");
    if (args.appTypeName.empty()) return NotSpecified(out, frame.help, "Datapod");
    if (!KnownAgentType(out, args.appTypeName, drill.agentType)) return StopWith(kUsageError);
    if (!IsOracleType(drill.agentType)) {
        out.DisplayError(kErrInvalidArgument, "Only Oracle Datapods are supported by this command");
        return StopWith(kUsageError);
    }
    if (args.instanceName.empty()) return NotSpecified(out, frame.help, "Instance name");
    if (args.commandLineSP.empty() && args.logSP.empty()) {
        out.DisplayError(kErrMissingValue, "Either Commandline or log storage policy should be specified");
        frame.Usage();
        return StopWith(kUsageError);
    }
    const bool fits =
        CopyField(out, request.clientName, args.clientName, "Client name") &&
        CopyField(out, request.appName, args.appTypeName, "Datapod") &&
        CopyField(out, request.instanceName, args.instanceName, "Instance name") &&
        CopyField(out, request.commandLineStoragePolicyName, args.commandLineSP, "Commandline Storage policy name") &&
        CopyField(out, request.logStoragePolicyName, args.logSP, "Log storage policy name");
    if (!fits) return StopWith(kUsageError);
    TakeNames(drill, args);
    drill.hasInstances = true;
    return PrepareRequests(out, drill);
}

}  // namespace

int yclModifyInstance(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("instance", args, mode, out, argvMode, argv, argc);
    YCLModifyInstanceArgs record;
    const CommandOptions options = RecordOptions(frame, record,
                                                 "Modifies the commandline and log storagepolicies of oracle instance",
                                                 {"hs", "c", "a", "i", "csp", "lsp", "af", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    OutputFormatter& output = frame.out;
    DrillDown drill;
    _YSetInstanceParameters request;
    if (Stop stop = CheckOptions(frame, record, drill, request)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = ResolveClient(output, drill, false)) return stop.code();
    if (Stop stop = ResolveAgentType(output, drill)) return stop.code();
    if (Stop stop = FetchInstances(output, drill)) return stop.code();
    if (Stop stop = ChooseInstance(output, drill, true)) return stop.code();
    EntityList<StoragePolicies> policies;
    if (Stop stop = FetchEntities<StoragePolicies>(output, policies)) return stop.code();
    if (Stop stop = FindPolicy(output, policies, record.commandLineSP, "Commandline Storage Policy",
                               request.commandLineStoragePolicyId))
        return stop.code();
    if (Stop stop = FindPolicy(output, policies, record.logSP, "Log Storage Policy", request.logStoragePolicyId))
        return stop.code();
    request.operation = 3;
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    _YSetInstanceInfo info;
    if (YSDKResult code = YSDKSetInstances(&request, &info)) return SdkFailed(output, code).code();
    output.SPrintf("Modified instance successfully.\n");
    g_evDebug.debugLvl(1, "Modified instance[%s] successfully.", record.instanceName.c_str());
    return frame.FinishSession(kSuccess);
}
