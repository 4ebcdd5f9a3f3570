// ycreate subclient: creates a subclient under a client, agent type, instance
// and backup set, with its content, storage policy and the settings of the
// argument file. A virtual-server subclient is discovered first and gets its
// content after it exists; when that fails it is deleted again.

#include <strings.h>

#include <cstring>

#include "commands/agents/SubclientArgs.h"
#include "commands/agents/SubclientContent.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr size_t kMaxSubclientName = 100;
constexpr int kAssociationDisabled = 0x40;
constexpr int kDedupThresholdReached = 0x10000;
constexpr int kPlainStoragePolicy = 1;
constexpr int kSrmMark = 2;

struct CreateCall {
    explicit CreateCall(CommandFrame& frame) : frame(frame), out(frame.out) {}

    CommandFrame& frame;
    OutputFormatter& out;
    _YCLCreateSubclientArgs args;
    DrillDown drill;
    _YSetSubclientParameters request;
    SdkArray<_YDiscoverContentInfo> discovered;
    int inheritedValue = 0;
    int storagePolicyId = 0;
};

// The settings read from the options and the argument file, before the session.
Stop CheckSettings(CreateCall& call) {
    OutputFormatter& out = call.out;
    _YCLCreateSubclientArgs& args = call.args;
    _YSetSubclientParameters& request = call.request;
    YCMDHelp& help = call.frame.help;
    if (call.drill.agentType == kVirtualServerType && args.instanceName.empty())
        return NotSpecified(out, help, "Instance name");
    if (args.subclientName.empty()) return NotSpecified(out, help, "SubClient name");
    if (args.subclientName.size() > kMaxSubclientName) {
        out.DisplayError(kErrTooLong, "Subclient name cannot be more than %d characters",
                         static_cast<int>(kMaxSubclientName));
        return StopWith(kUsageError);
    }
    if (!FitsNewName(out, kMaxSubclientName + 1, args.subclientName, "Subclient name")) return StopWith(kUsageError);
    if (args.storagePolicyName.empty()) return NotSpecified(out, help, "Storage Policy");
    if (args.content.empty()) return NotSpecified(out, help, "SubClient content");
    if (!args.compressionAt.empty()) {
        if (!strcasecmp(args.compressionAt.c_str(), "CLIENT")) {
            request.compression = 0;
        } else if (!strcasecmp(args.compressionAt.c_str(), "MA")) {
            request.compression = 1;
        } else {
            out.DisplayError(kErrMissingValue, "Invalid compression value");
            YUsage(help, true, out.mode(), out.output());
            return StopWith(kUsageError);
        }
    }
    if (!args.singleInstancing.empty()) {
        const char* option = args.singleInstancing.c_str();
        if (!strcasecmp(option, "mediaagent")) {
            request.singleInstancing = 2;
        } else if (!strcasecmp(option, "client")) {
            request.singleInstancing = 1;
        } else if (!strcasecmp(option, "off")) {
            request.singleInstancing = 0;
        } else {
            out.DisplayError(kErrInvalidArgument, "Invalid single instancing option %s", option);
            return StopWith(kUsageError);
        }
    }
    if (args.dataReaders > 10 || args.dataReaders < 1) {
        out.DisplayError(kErrInvalidArgument, "Invalid Value.Number of Data Readers must be between 1-10");
        return StopWith(kFailure);
    }
    request.dataReaders = args.dataReaders;
    return kGoOn;
}

// Every text that goes into a fixed field is refused before the session when it does not fit.
Stop CheckFieldSizes(CreateCall& call) {
    OutputFormatter& out = call.out;
    const _YCLCreateSubclientArgs& args = call.args;
    _YSetSubclientParameters& request = call.request;
    if (Stop stop = PrepareRequests(out, call.drill)) return stop;
    const bool fits = CopyLevelNames(out, args, request) &&
                      CopyField(out, request.subclientName, args.subclientName, "Subclient name") &&
                      CopyField(out, request.storagePolicyName, args.storagePolicyName, "Storage policy name") &&
                      CopyField(out, request.preBackupProcess, args.preBackupProcess, "PreBackup process") &&
                      CopyField(out, request.postBackupProcess, args.postBackupProcess, "PostBackup process") &&
                      CopyField(out, request.preScanProcess, args.preScanProcess, "PreScan process") &&
                      CopyField(out, request.postScanProcess, args.postScanProcess, "PostScan process");
    return fits ? kGoOn : StopWith(kUsageError);
}

// Client, agent type, instance (and for SQL Server its databases) and backup set.
Stop ResolveLevels(CreateCall& call) {
    OutputFormatter& out = call.out;
    DrillDown& drill = call.drill;
    if (Stop stop = ResolveClient(out, drill, false)) return stop;
    if (Stop stop = ResolveAgentType(out, drill)) return stop;
    if (Stop stop = FetchInstances(out, drill)) return stop;
    if (Stop stop = ChooseInstance(out, drill, false)) return stop;
    if (IsSqlServerType(drill.agentType))
        if (Stop stop = ResolveSqlDatabases(out, call.args.content, drill.clientId, drill.agentType,
                                            drill.instanceId, call.request.sqlDatabases))
            return stop;
    if (Stop stop = FetchBackupSets(out, drill)) return stop;
    if (Stop stop = ChooseBackupSet(out, drill, false)) return stop;
    if (drill.backupSetIndex < 0) return kGoOn;
    const _YBackupSetInfo& set = drill.backupSets.items[drill.backupSetIndex];
    if (!drill.hasBackupSets && drill.backupSetName.empty()) {
        // The first backup set of an agent type without backup sets is never on demand here.
        if (!drill.hasInstances) call.inheritedValue = set.inheritedValue;
        return kGoOn;
    }
    call.inheritedValue = set.inheritedValue;
    if (set.onDemand != 0) {
        out.DisplayError(kErrInvalidArgument, "Subclient creation on an OnDemand backupset is not allowed");
        return StopWith(kFailure);
    }
    return kGoOn;
}

// The family calls, the duplicate name and the storage policy.
Stop CheckAgainstHubcell(CreateCall& call) {
    OutputFormatter& out = call.out;
    DrillDown& drill = call.drill;
    const _YCLCreateSubclientArgs& args = call.args;
    if (IsExchangeDatabaseType(drill.agentType))
        if (Stop stop = DiscoverContent(out, drill.clientId, drill.agentType, drill.instanceId, drill.backupSetId,
                                        call.discovered))
            return stop;
    if (drill.agentType == kImageLevelType) {
        _YTqblConfigureParams volumes;
        volumes.clientId = drill.clientId;
        volumes.appType = drill.agentType;
        volumes.volumes.assign(args.content.begin(), args.content.end());
        if (YSDKResult code = YSDKTqblConfigure(&volumes)) return SdkFailed(out, code);
    }
    if (Stop stop = FetchSubclients(out, drill)) return stop;
    for (const _YSubclientInfo& subclient : drill.subclients) {
        if (drill.hasInstances) call.inheritedValue = subclient.inheritedValue;
        if (SameNameNoCase(subclient.name, args.subclientName)) {
            out.DisplayError(kErrInvalidArgument, "Duplicate SubClient name %s", args.subclientName.c_str());
            return StopWith(kFailure);
        }
    }
    if (Stop stop = MatchDiscovered(out, args.content, call.discovered, drill.agentType, call.request.content))
        return stop;

    EntityList<StoragePolicies> policies;
    if (Stop stop = FetchEntities<StoragePolicies>(out, policies)) return stop;
    const char* policyName = args.storagePolicyName.c_str();
    const int index = FindNamed(policies, args.storagePolicyName, Match::Last);
    if (index < 0) return InvalidName(out, "Storage Policy", args.storagePolicyName);
    const _YStoragePolicyInfo& policy = policies.items[index];
    if (policy.flags & kAssociationDisabled) {
        out.DisplayError(kErrInvalidArgument, "SubClient Association is disabled for the storage policy %s",
                         policyName);
        return StopWith(kFailure);
    }
    if (policy.flags & kDedupThresholdReached) {
        out.DisplayError(kErrInvalidArgument,
                         "Failed to create Subclient. DDB used by the storage policy [%s] has reached the "
                         "threshold for QI Time. Please use a different Storage Policy.",
                         policyName);
        return StopWith(kFailure);
    }
    call.storagePolicyId = policy.id;
    if (policy.type != kPlainStoragePolicy && drill.agentType != kSrmType) return SdkFailed(out, kSdkWrongPolicyKind);
    return kGoOn;
}

void FillRequest(CreateCall& call) {
    const _YCLCreateSubclientArgs& args = call.args;
    const DrillDown& drill = call.drill;
    _YSetSubclientParameters& request = call.request;
    request.operation = 1;
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;
    request.subclientId = -1;
    request.storagePolicyId = call.storagePolicyId;
    request.secondStoragePolicyId = call.storagePolicyId;
    if (!IsSqlServerType(drill.agentType) && !IsExchangeDatabaseType(drill.agentType))
        request.content.assign(args.content.begin(), args.content.end());
    request.inheritedValue = call.inheritedValue;
    request.networkAgents = args.networkAgents;
    request.dataStreams = args.sqlDataStreams;
    request.logStreams = args.sqlLogStreams;
    if (drill.agentType == kSrmType) request.srmMark = kSrmMark;
    request.descriptionLines.assign(args.description.begin(), args.description.end());
}

// The new virtual-server subclient gets its content; when that fails it is deleted again.
Stop SetVirtualServerContent(CreateCall& call, int subclientId, const _YManualDiscoverResult& discovery) {
    OutputFormatter& out = call.out;
    const _YSetSubclientParameters& request = call.request;
    _YGetVSBackupsetPropertyParams propertyRequest;
    propertyRequest.clientId = request.clientId;
    propertyRequest.appType = request.appType;
    propertyRequest.instanceId = request.instanceId;
    propertyRequest.backupSetId = request.backupSetId;
    propertyRequest.subclientId = subclientId;
    std::string property;
    YSDKResult code = YSDKGetVSBackupsetProperty(&propertyRequest, &property);
    if (code == 0) {
        _YSetVSSubclientContentParameters content;
        content.subclientId = subclientId;
        std::memcpy(content.subclientName, request.subclientName, sizeof content.subclientName);
        content.property = property;
        content.discoveredFirst = discovery.first;
        content.discoveredSecond = discovery.second;
        code = YSDKSetVSSubclientContent(&content);
    }
    if (code == 0) {
        g_evDebug.debugLvl(1, "Updated subclient[%s] content successfully", call.args.subclientName.c_str());
        return kGoOn;
    }
    const char* text = YSDKGetErrorString(&code);
    out.DisplayError(ShownCode(code), "Unable to set the subclient content. Error[%s]", text ? text : "");
    OutputFormatter::Printf("\nDeleting Subclient....\n");
    g_evDebug.debugLvl(1, "Unable to set the subclient content. Deleting the subclient[%s].",
                       call.args.subclientName.c_str());
    _YDeleteSubclientParameters removal;
    removal.clientId = request.clientId;
    std::memcpy(removal.clientName, request.clientName, sizeof removal.clientName);
    removal.appType = request.appType;
    std::memcpy(removal.appName, request.appName, sizeof removal.appName);
    removal.instanceId = request.instanceId;
    std::memcpy(removal.instanceName, request.instanceName, sizeof removal.instanceName);
    removal.backupSetId = request.backupSetId;
    std::memcpy(removal.backupSetName, request.backupSetName, sizeof removal.backupSetName);
    removal.subclientId = subclientId;
    std::memcpy(removal.subclientName, request.subclientName, sizeof removal.subclientName);
    if (YSDKResult deleted = YSDKDeleteSubclient(&removal)) ReportSdkError(out, deleted);
    return StopWith(kFailure);
}

Stop CreateSubclient(CreateCall& call) {
    OutputFormatter& out = call.out;
    _YSetSubclientParameters& request = call.request;
    const bool virtualServer = call.drill.agentType == kVirtualServerType;
    _YManualDiscoverResult discovery;
    if (virtualServer) {
        _YManualDiscoverRequestParameters manual;
        manual.clientId = request.clientId;
        std::memcpy(manual.clientName, request.clientName, sizeof manual.clientName);
        manual.instanceId = request.instanceId;
        std::memcpy(manual.instanceName, request.instanceName, sizeof manual.instanceName);
        manual.backupSetId = request.backupSetId;
        std::memcpy(manual.backupSetName, request.backupSetName, sizeof manual.backupSetName);
        manual.subclientId = -1;
        manual.content = request.content;
        if (YSDKResult code = YSDKManualDiscoveryRequest(&manual, &discovery)) return SdkFailed(out, code);
    }
    _YSetSubclientInfo info;
    if (YSDKResult code = YSDKSetSubclients(&request, &info)) return SdkFailed(out, code);
    if (info.subclientId == -1) return SdkFailed(out, 0);
    g_evDebug.debugLvl(1, "Created subclient[%s] successfully", call.args.subclientName.c_str());
    if (virtualServer) return SetVirtualServerContent(call, info.subclientId, discovery);
    return kGoOn;
}

int RunCreate(CreateCall& call) {
    OutputFormatter& out = call.out;
    _YCLCreateSubclientArgs& args = call.args;
    DrillDown& drill = call.drill;
    TakeNames(drill, args);
    drill.refuseDeconfigured = true;

    if (Stop stop = RequireClientAndAgentType(out, call.frame.help, drill)) return stop.code();
    if (!CreateAcceptsType(drill.agentType)) {
        out.DisplayError(kErrInvalidArgument, "This command is not supported for this Datapod. Invalid appType:%d",
                         drill.agentType);
        return kUsageError;
    }
    if (Stop stop = AskCapabilities(out, drill)) return stop.code();
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s],SupportBackupSets[%s]", args.appTypeName.c_str(),
                       drill.hasInstances ? "Yes" : "No", drill.hasBackupSets ? "Yes" : "No");
    if (Stop stop = CheckSettings(call)) return stop.code();
    if (Stop stop = CheckContent(out, args.content, drill.agentType, args.wildcard)) return stop.code();
    if (Stop stop = CheckFieldSizes(call)) return stop.code();

    if (Stop stop = call.frame.Open()) return stop.code();
    if (Stop stop = ResolveLevels(call)) return stop.code();
    if (Stop stop = CheckAgainstHubcell(call)) return stop.code();
    FillRequest(call);
    if (Stop stop = CreateSubclient(call)) return stop.code();
    out.SPrintf("Created subclient successfully.\n");
    return call.frame.FinishSession(kSuccess);
}

CommandOptions CreateOptionTable(CommandFrame& frame, CreateCall& call) {
    _YCLCreateSubclientArgs& args = call.args;
    return RecordOptions(frame, args, "Creates a Subclient",
                         {"hs", "c", "a", "b", "n", "sp", "f", "wc", "tf", "tk", "af", "h"},
                         {ContentOption(frame, args.content), WildcardOption(frame, args.wildcard)});
}

}  // namespace

int yclCreateSubclient(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                       int argc) {
    CommandFrame frame("subclient", args, mode, out, argvMode, argv, argc);
    CreateCall call(frame);
    if (Stop stop = frame.ReadOptions(CreateOptionTable(frame, call))) return stop.code();
    if (Stop stop = ApplySession(frame, call.args)) return stop.code();
    return RunCreate(call);
}
