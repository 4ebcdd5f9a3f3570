// ycreate backupset: creates a backup set under a client's file-system, NAS or
// virtual server agent, with an optional storage policy, and makes it the
// default or an on-demand backup set when its type says so.

#include <strings.h>

#include "services/AgentFamilies.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr size_t kLongestBackupSetName = 100;
// The kind of storage policy a backup set needs.
constexpr int kPlainPolicyType = 1;

struct _YCLCreateBackupsetArgs {
    std::string hsName;
    std::string clientName;
    std::string appTypeName;
    std::string instanceName;
    std::string backupSetName;
    std::string storagePolicy;
    std::string inputFile;
    std::string backupSetType;  // NORMAL, DEFAULT or ONDEMAND
    std::string compression;
    int networkAgents = 2;
    std::string preBackup;
    std::string postBackup;
    std::string preScan;
    std::string postScan;

    static const RecordFields<_YCLCreateBackupsetArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

using Args = _YCLCreateBackupsetArgs;
// There is no key for the instance.
const RecordFields<Args>& _YCLCreateBackupsetArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .key = "server", .label = "\nHS Name: [", .field = &Args::hsName, .kind = FieldKind::Hubserve},
        {.option = "c", .key = "client", .label = "Client Name: [", .field = &Args::clientName, .help = kClientHelp},
        {.option = "a", .key = "dataagent", .label = "Datapod Name: [", .field = &Args::appTypeName,
         .help = kAgentTypeHelp},
        // Required for the virtual server agent, yet not in the help.
        {.option = "i", .label = "Instance Name: [", .field = &Args::instanceName},
        {.option = "n", .key = "backupset", .label = "BackupSet Name: [", .field = &Args::backupSetName,
         .help = {"backupset", "Name of the Backupset to be created"}},
        {.option = "sp", .key = "sp", .label = "Storage Policy Name: [", .field = &Args::storagePolicy,
         .help = Optional({"storagepolicy", "Name of the Storage policy to be associated with the Backupset"})},
        {.option = "af", .label = "Input File: [", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile},
        {.option = "t", .key = "backupsettype", .label = "BackupSet Type: [", .field = &Args::backupSetType,
         .help = Optional({"NORMAL|DEFAULT|ONDEMAND", "Backupset type (NORMAL|DEFAULT|ONDEMAND)"})},
        {.key = "compressionat", .label = "Compression at [", .field = &Args::compression, .about = "CLIENT or MA"},
        {.key = "networkagents", .label = "No of Network Agents: [", .field = &Args::networkAgents,
         .kind = FieldKind::StoredNumber, .what = "Number of network agents"},
        {.key = "prebackup", .label = "PreBackup Process: [", .field = &Args::preBackup},
        {.key = "postbackup", .label = "PostBackup Process: [", .field = &Args::postBackup},
        {.key = "prescan", .label = "PreScan Process: [", .field = &Args::preScan},
        {.key = "postscan", .label = "PostScan Process: [", .field = &Args::postScan},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("ycreate backupset");

// Everything one call of the command works with.
struct CreateCall {
    explicit CreateCall(CommandFrame& f) : frame(f), out(f.out) {}

    CommandFrame& frame;
    OutputFormatter& out;
    _YCLCreateBackupsetArgs args;
    DrillDown drill;
    _YSetBackupSetParameters request;
    _YModifyBackupSetParameters modify;
};

Stop RefuseWithUsage(CreateCall& call, int code, const std::string& message) {
    call.out.DisplayError(code, "%s", message.c_str());
    call.frame.Usage();
    return StopWith(kUsageError);
}

// The type of the backup set for an agent type: ONDEMAND is refused for the
// Netware file system; it and DEFAULT set the flags of the requests.
Stop CheckBackupSetType(CreateCall& call, int agentType) {
    const std::string& type = call.args.backupSetType;
    if (type.empty() || type == "NORMAL") return kGoOn;
    if (type == "ONDEMAND") {
        if (agentType == kNetwareFileSystemType) {
            ReportSdkError(call.out, kSdkOnDemandBackupSet);
            return StopWith(kUsageError);
        }
        call.request.onDemand = call.modify.onDemand = 1;
        return kGoOn;
    }
    if (type == "DEFAULT") {
        call.modify.makeDefault = 1;
        return kGoOn;
    }
    return RefuseWithUsage(call, kErrInvalidArgument, "Invalid BackupSet type " + type);
}

// The checks before the session, in the order the operator meets them; the
// texts are copied into the requests, so that one that does not fit its
// field is refused (0x305, 1) before the session opens.
Stop CheckOptions(CreateCall& call) {
    _YCLCreateBackupsetArgs& args = call.args;
    DrillDown& drill = call.drill;
    OutputFormatter& out = call.out;
    if (args.clientName.empty()) return NotSpecified(out, call.frame.help, "Client name");
    if (args.appTypeName.empty()) return NotSpecified(out, call.frame.help, "Datapod");
    if (!KnownAgentType(out, args.appTypeName, drill.agentType)) return StopWith(kUsageError);
    if (!IsFileSystemType(drill.agentType) && drill.agentType != kVirtualServerType) {
        out.DisplayError(kErrInvalidArgument, "Only FileSystem and NAS Datapods are supported by this command");
        return StopWith(kUsageError);
    }
    if (Stop stop = AskCapabilities(out, drill)) return stop;
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s]", args.appTypeName.c_str(), drill.hasInstances ? "Yes" : "No");
    if (args.backupSetName.empty()) return NotSpecified(out, call.frame.help, "BackupSet name");
    if (drill.agentType == kVirtualServerType && args.instanceName.empty())
        return RefuseWithUsage(call, kErrMissingValue, "Instance name not specified. Required for this Datapod");
    if (Stop stop = CheckBackupSetType(call, drill.agentType)) return stop;
    if (args.backupSetName.size() > kLongestBackupSetName) {
        out.DisplayError(kErrTooLong, "BackupSet name cannot be more than %d characters",
                         static_cast<int>(kLongestBackupSetName));
        return StopWith(kUsageError);
    }
    if (!args.compression.empty()) {
        if (strcasecmp(args.compression.c_str(), "CLIENT") == 0) call.request.compression = 0;
        else if (strcasecmp(args.compression.c_str(), "MA") == 0) call.request.compression = 1;
        else return RefuseWithUsage(call, kErrMissingValue, "Invalid compression value");
    }
    _YSetBackupSetParameters& request = call.request;
    _YModifyBackupSetParameters& modify = call.modify;
    const bool fits = CopyField(out, request.clientName, args.clientName, "Client name") &&
                      CopyField(out, request.appName, args.appTypeName, "Datapod") &&
                      CopyField(out, request.instanceName, args.instanceName, "Instance name") &&
                      CopyNewName(out, request.backupSetName, args.backupSetName, "BackupSet name") &&
                      CopyField(out, request.storagePolicyName, args.storagePolicy, "Storage Policy name") &&
                      CopyField(out, request.preBackupProcess, args.preBackup, "PreBackup Process") &&
                      CopyField(out, request.postBackupProcess, args.postBackup, "PostBackup Process") &&
                      CopyField(out, request.preScanProcess, args.preScan, "PreScan Process") &&
                      CopyField(out, request.postScanProcess, args.postScan, "PostScan Process") &&
                      CopyField(out, modify.clientName, args.clientName, "Client name") &&
                      CopyField(out, modify.appName, args.appTypeName, "Datapod") &&
                      CopyField(out, modify.instanceName, args.instanceName, "Instance name") &&
                      CopyField(out, modify.backupSetName, args.backupSetName, "BackupSet name");
    if (!fits) return StopWith(kUsageError);
    TakeNames(drill, args, TypedNames::Instance);
    drill.refuseDeconfigured = true;
    return PrepareRequests(out, drill);
}

// In the session: the client, its agent, the instance, no backup set of that
// name yet and the storage policy.
Stop Resolve(CreateCall& call) {
    OutputFormatter& out = call.out;
    DrillDown& drill = call.drill;
    if (Stop stop = ResolveClient(out, drill, false)) return stop;
    if (Stop stop = ResolveAgentType(out, drill)) return stop;
    // A group of types has become the installed member: its type is checked again.
    if (Stop stop = CheckBackupSetType(call, drill.agentType)) return stop;
    if (Stop stop = FetchInstances(out, drill)) return stop;
    if (Stop stop = ChooseInstance(out, drill, false)) return stop;
    if (Stop stop = FetchBackupSets(out, drill)) return stop;
    if (FindNamed(drill.backupSets, call.args.backupSetName, Match::First) >= 0) {
        out.DisplayError(kErrInvalidArgument, "Duplicate Backupset name %s", call.args.backupSetName.c_str());
        return StopWith(kFailure);
    }
    if (call.args.storagePolicy.empty()) return kGoOn;
    EntityList<StoragePolicies> policies;
    int index = -1;
    if (Stop stop = LookUpEntity<StoragePolicies>(out, policies, call.args.storagePolicy, {}, index)) return stop;
    if (policies.items[index].type != kPlainPolicyType) return SdkFailed(out, kSdkWrongPolicyKind);
    call.request.storagePolicyId = policies.items[index].id;
    return kGoOn;
}

CommandOptions CreateBackupSetOptions(CreateCall& call) {
    return RecordOptions(call.frame, call.args, "Creates a Backupset",
                         {"hs", "c", "a", "n", "sp", "t", "tf", "tk", "af", "h"});
}

}  // namespace

int yclCreateBackupSet(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                       int argc) {
    CommandFrame frame("backupset", args, mode, out, argvMode, argv, argc);
    CreateCall call(frame);
    if (Stop stop = frame.ReadOptions(CreateBackupSetOptions(call))) return stop.code();
    if (Stop stop = ApplySession(frame, call.args)) return stop.code();
    if (Stop stop = CheckOptions(call)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = Resolve(call)) return stop.code();
    _YSetBackupSetParameters& request = call.request;
    const DrillDown& drill = call.drill;
    request.operation = 1;
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = -1;
    request.networkAgents = call.args.networkAgents;
    _YSetBackupSetInfo created;
    if (YSDKResult code = YSDKSetBackupSets(&request, &created)) return SdkFailed(call.out, code).code();

    _YModifyBackupSetParameters& modify = call.modify;
    if (modify.onDemand || modify.makeDefault) {
        modify.clientId = drill.clientId;
        modify.appType = drill.agentType;
        modify.instanceId = drill.instanceId;
        modify.backupSetId = created.backupSetId;
        // The backup set stays created: the message says so beside the SDK's text.
        if (YSDKResult code = YSDKModifyBackupSets(&modify)) {
            const char* text = YSDKGetErrorString(&code);
            call.out.DisplayError(ShownCode(code), "Backupset %s was created, but could not be made %s: %s",
                                  call.args.backupSetName.c_str(), call.args.backupSetType.c_str(), text ? text : "");
            return kFailure;
        }
    }
    call.out.SPrintf("Created backupset successfully.\n");
    g_evDebug.debugLvl(1, "Created backupset[%s] successfully", call.args.backupSetName.c_str());
    return frame.FinishSession(kSuccess);
}
