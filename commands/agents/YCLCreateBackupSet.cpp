// ycreate backupset: creates a backup set under a client's file-system, NAS or
// virtual server agent, with an optional storage policy, and makes it the
// default or an on-demand backup set when its type says so.

#include <strings.h>

#include "commands/agents/AgentFamilies.h"
#include "kslib/YConvert.h"
#include "sdk/YSDK.h"
#include "services/ArgumentFile.h"
#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/Messages.h"
#include "services/RecordDump.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr size_t kLongestBackupSetName = 100;
// The kind of storage policy a backup set needs.
constexpr int kPlainPolicyType = 1;

struct _YCLCreateBackupsetArgs {
    std::string hsName;          // -hs, "server"
    std::string clientName;      // -c, "client"
    std::string appTypeName;     // -a, "dataagent"
    std::string instanceName;    // -i
    std::string backupSetName;   // -n, "backupset"
    std::string storagePolicy;   // -sp, "sp"
    std::string inputFile;       // -af
    std::string backupSetType;   // -t, "backupsettype": NORMAL, DEFAULT or ONDEMAND
    std::string compression;     // "compressionat": CLIENT or MA
    int networkAgents = 2;       // "networkagents"
    std::string preBackup;       // "prebackup"
    std::string postBackup;      // "postbackup"
    std::string preScan;         // "prescan"
    std::string postScan;        // "postscan"

    std::string c_str() const {
        return DumpLine("\nHS Name: [", hsName) + DumpLine("Client Name: [", clientName) +
               DumpLine("Datapod Name: [", appTypeName) + DumpLine("Instance Name: [", instanceName) +
               DumpLine("BackupSet Name: [", backupSetName) + DumpLine("Storage Policy Name: [", storagePolicy) +
               DumpLine("Input File: [", inputFile) + DumpLine("BackupSet Type: [", backupSetType) +
               DumpLine("Compression at [", yConvertStr2ywstr(compression)) +
               DumpLine("No of Network Agents: [", networkAgents) + DumpLine("PreBackup Process: [", preBackup) +
               DumpLine("PostBackup Process: [", postBackup) + DumpLine("PreScan Process: [", preScan) +
               DumpLine("PostScan Process: [", postScan);
    }
};

int ProcessInputFile(_YCLCreateBackupsetArgs& args) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) return code;
    // An absent key leaves its field as it was; there is no key for the instance.
    file.GetValue("server", args.hsName);
    file.GetValue("client", args.clientName);
    file.GetValue("dataagent", args.appTypeName);
    file.GetValue("backupset", args.backupSetName);
    file.GetValue("sp", args.storagePolicy);
    file.GetValue("backupsettype", args.backupSetType);
    file.GetValue("compressionat", args.compression);
    file.GetValue("networkagents", args.networkAgents);
    file.GetValue("prebackup", args.preBackup);
    file.GetValue("postbackup", args.postBackup);
    file.GetValue("prescan", args.preScan);
    file.GetValue("postscan", args.postScan);
    return 0;
}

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
    if (!IsFileSystemOrNasType(drill.agentType) && drill.agentType != kVirtualServerType) {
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
    const bool fits =
        CopyField(out, request.clientName, args.clientName, "Client name") &&
        CopyField(out, request.appName, args.appTypeName, "Datapod") &&
        CopyField(out, request.instanceName, args.instanceName, "Instance name") &&
        CopyField(out, request.backupSetName, args.backupSetName, "BackupSet name") &&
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
    SdkArray<_YStoragePolicyInfo> policies;
    if (Stop stop = Listed(out, YSDKGetStoragePolicies(&policies.items, &policies.count), policies)) return stop;
    const int index = FindNamed(policies, call.args.storagePolicy, Match::Last);
    if (index < 0) return InvalidName(out, "Storage Policy", call.args.storagePolicy);
    if (policies.items[index].type != kPlainPolicyType) return SdkFailed(out, kSdkWrongPolicyKind);
    call.request.storagePolicyId = policies.items[index].id;
    return kGoOn;
}

CommandOptions CreateBackupSetOptions(CreateCall& call) {
    _YCLCreateBackupsetArgs& a = call.args;
    CommandFrame& frame = call.frame;
    return {"Creates a Backupset",
            {Option::Hubserver(),
             {"c", a.clientName, kClientHelp},
             {"a", a.appTypeName, kAgentTypeHelp},
             {"n", a.backupSetName, {"backupset", "Name of the Backupset to be created"}},
             {"sp", a.storagePolicy,
              Optional({"storagepolicy", "Name of the Storage policy to be associated with the Backupset"})},
             {"t", a.backupSetType, Optional({"NORMAL|DEFAULT|ONDEMAND", "Backupset type (NORMAL|DEFAULT|ONDEMAND)"})},
             Option::TokenFile(),
             Option::Token(),
             ArgumentFileOption(frame, a),
             Option::Help(),
             // Required for the virtual server agent, yet not in the help.
             {"i", a.instanceName, kHidden}}};
}

}  // namespace

int yclCreateBackupSet(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                       int argc) {
    CommandFrame frame("backupset", args, mode, out, argvMode, argv, argc);
    CreateCall call(frame);
    if (Stop stop = frame.ReadOptions(CreateBackupSetOptions(call))) return *stop;
    if (Stop stop = ApplySession(frame, call.args)) return *stop;
    if (Stop stop = CheckOptions(call)) return *stop;

    if (Stop stop = frame.Open()) return *stop;
    if (Stop stop = Resolve(call)) return *stop;
    _YSetBackupSetParameters& request = call.request;
    const DrillDown& drill = call.drill;
    request.operation = 1;
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = -1;
    request.networkAgents = call.args.networkAgents;
    _YSetBackupSetInfo created;
    if (YSDKResult code = YSDKSetBackupSets(&request, &created)) return *SdkFailed(call.out, code);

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
    if (Stop stop = frame.Close()) return *stop;
    return kSuccess;
}
