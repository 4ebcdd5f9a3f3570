// ymodify subclient: changes a subclient's content, storage policy, data
// readers and description. New content is merged with the subclient's own or
// replaces it (-ow), by agent family; every other setting is sent back as the
// Hubserve holds it.

#include <cstdlib>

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

constexpr int kSubclientPolicyAssociated = 799;
constexpr int kPlainStoragePolicy = 1;

struct ModifyCall {
    explicit ModifyCall(CommandFrame& frame) : frame(frame), out(frame.out) {}

    CommandFrame& frame;
    OutputFormatter& out;
    _YCLModifySubclientArgs args;
    int overwrite = 0;
    DrillDown drill;
    _YSetSubclientParameters request;
    SdkArray<_YDiscoverContentInfo> discovered;
};

// What the options and the argument file ask for, before the session.
Stop CheckSettings(ModifyCall& call) {
    OutputFormatter& out = call.out;
    _YCLModifySubclientArgs& args = call.args;
    YCMDHelp& help = call.frame.help;
    const int agentType = call.drill.agentType;
    if (args.subclientName.empty()) return NotSpecified(out, help, "SubClient name");
    if (args.storagePolicyName.empty() && args.content.empty()) {
        out.DisplayError(kErrMissingValue, "Either Content or StoragePolicy should be specified");
        YUsage(help, true, out.mode(), out.output());
        return StopWith(kUsageError);
    }
    if (!args.content.empty() && !ModifyAcceptsType(agentType)) {
        out.DisplayError(kErrInvalidArgument, "This command is not supported for this Datapod.Invalid appType:%d",
                         agentType);
        return StopWith(kUsageError);
    }
    if (Stop stop = CheckContent(out, args.content, agentType, args.wildcard)) return stop;
    if (args.dataReaders != -1 && (args.dataReaders > 10 || args.dataReaders < 1)) {
        out.DisplayError(kErrInvalidArgument, "Invalid Value. Number of Data Readers must be between 1-10");
        return StopWith(kFailure);
    }
    _YSetSubclientParameters& request = call.request;
    if (Stop stop = PrepareRequests(out, call.drill)) return stop;
    const bool fits = CopyLevelNames(out, args, request) &&
                      CopyField(out, request.storagePolicyName, args.storagePolicyName, "Storage policy name");
    return fits ? kGoOn : StopWith(kUsageError);
}

// Client, agent type, the content check with the settled type, instance,
// backup set, discovered content and the subclient list.
Stop ResolveLevels(ModifyCall& call) {
    OutputFormatter& out = call.out;
    DrillDown& drill = call.drill;
    if (Stop stop = ResolveClient(out, drill, false)) return stop;
    if (Stop stop = ResolveAgentType(out, drill)) return stop;
    if (Stop stop = CheckContent(out, call.args.content, drill.agentType, false)) return stop;
    if (Stop stop = FetchInstances(out, drill)) return stop;
    if (Stop stop = ChooseInstance(out, drill, false)) return stop;
    if (Stop stop = FetchBackupSets(out, drill)) return stop;
    if (Stop stop = ChooseBackupSet(out, drill, false)) return stop;
    if (IsExchangeDatabaseType(drill.agentType))
        if (Stop stop = DiscoverContent(out, drill.clientId, drill.agentType, drill.instanceId, drill.backupSetId,
                                        call.discovered))
            return stop;
    return FetchSubclients(out, drill);
}

// The subclient, its settings and the content of the request.
Stop ComposeRequest(ModifyCall& call) {
    OutputFormatter& out = call.out;
    DrillDown& drill = call.drill;
    const _YCLModifySubclientArgs& args = call.args;
    _YSetSubclientParameters& request = call.request;
    const int agentType = drill.agentType;
    if (call.overwrite == 0)
        if (Stop stop = MatchDiscovered(out, args.content, call.discovered, agentType, request.content)) return stop;
    const int index = FindNamed(drill.subclients, args.subclientName, Match::First);
    if (index < 0) return InvalidName(out, "SubClient", args.subclientName);
    const _YSubclientInfo& subclient = drill.subclients.items[index];
    if (subclient.subclientPolicy != 0 && IsFileSystemType(agentType)) {
        out.DisplayError(kSubclientPolicyAssociated, "Subclient [%s] is associated with a Subclient Policy",
                         args.subclientName.c_str());
        return StopWith(kFailure);
    }
    request.subclientId = subclient.id;
    request.inheritedValue = subclient.inheritedValue;
    request.compression = subclient.compression;
    request.networkAgents = subclient.networkAgents;
    request.singleInstancing = subclient.singleInstancing;
    request.srmMark = subclient.srmMark;
    request.preservedValue = subclient.preservedValue;
    request.dataReaders = args.dataReaders != -1 ? args.dataReaders : subclient.dataReaders;

    const std::list<std::string> unmatched =
        ComposeModifyContent(agentType, call.overwrite != 0, args.content, subclient, request);
    if (!unmatched.empty())
        if (Stop stop = MatchDiscovered(out, unmatched, call.discovered, agentType, request.content)) return stop;
    if (IsSqlServerType(agentType) && !args.content.empty())
        if (Stop stop = ResolveSqlDatabases(out, args.content, drill.clientId, agentType, drill.instanceId,
                                            request.sqlDatabases))
            return stop;
    return kGoOn;
}

Stop ResolveStoragePolicy(ModifyCall& call) {
    _YSetSubclientParameters& request = call.request;
    const std::string& name = call.args.storagePolicyName;
    if (name.empty()) {
        request.storagePolicyId = -1;
        request.secondStoragePolicyId = -1;
        return kGoOn;
    }
    EntityList<StoragePolicies> policies;
    int index = -1;
    if (Stop stop = LookUpEntity<StoragePolicies>(call.out, policies, name, {}, index)) return stop;
    if (policies.items[index].type != kPlainStoragePolicy) return SdkFailed(call.out, kSdkWrongPolicyKind);
    request.storagePolicyId = policies.items[index].id;
    request.secondStoragePolicyId = request.storagePolicyId;
    return kGoOn;
}

int RunModify(ModifyCall& call) {
    OutputFormatter& out = call.out;
    _YCLModifySubclientArgs& args = call.args;
    DrillDown& drill = call.drill;
    TakeNames(drill, args);

    if (Stop stop = RequireClientAndAgentType(out, call.frame.help, drill)) return stop.code();
    if (Stop stop = AskCapabilities(out, drill)) return stop.code();
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s],SupportBackupSets[%s]", args.appTypeName.c_str(),
                       drill.hasInstances ? "Yes" : "No", drill.hasBackupSets ? "Yes" : "No");
    if (Stop stop = CheckSettings(call)) return stop.code();

    if (Stop stop = call.frame.Open()) return stop.code();
    if (Stop stop = ResolveLevels(call)) return stop.code();
    if (Stop stop = ComposeRequest(call)) return stop.code();
    if (Stop stop = ResolveStoragePolicy(call)) return stop.code();

    _YSetSubclientParameters& request = call.request;
    request.operation = 3;
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;
    request.descriptionLines.assign(args.description.begin(), args.description.end());
    _YSetSubclientInfo info;
    if (YSDKResult code = YSDKSetSubclients(&request, &info)) return SdkFailed(out, code).code();
    out.SPrintf("Modified subclient successfully.\n");
    g_evDebug.debugLvl(1, "Modified subclient[%s] successfully.", args.subclientName.c_str());
    return call.frame.FinishSession(kSuccess);
}

// What the help record leaves unsaid: which of the options it marks as needed a change needs.
constexpr const char* kModifyNotes =
    "Of -sp and -f one is needed, or both: -sp alone changes only the storage policy, -f alone only the\n"
    "content (the new entries are added to it, or replace it with -ow 1). -i may be left out for a Datapod\n"
    "without instances, such as a file system, -b for one without backup sets: the first one serves.\n";

CommandOptions ModifyOptionTable(CommandFrame& frame, ModifyCall& call) {
    _YCLModifySubclientArgs& args = call.args;
    CommandOptions options =
        RecordOptions(frame, args, "Modifies the content/Storage policy of a given subclient",
                      {"hs", "c", "a", "i", "b", "s", "sp", "f", "ow", "drs", "wc", "tf", "tk", "af", "h"},
                      {ContentOption(frame, args.content),
                       {"ow", call.overwrite, Optional({"overwrite", "If the contents needs to be overwritten (0|1)"})},
                       WildcardOption(frame, args.wildcard)});
    options.notes = kModifyNotes;
    return options;
}

}  // namespace

int yclModifySubclient(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                       int argc) {
    CommandFrame frame("subclient", args, mode, out, argvMode, argv, argc);
    ModifyCall call(frame);
    if (Stop stop = frame.ReadOptions(ModifyOptionTable(frame, call))) return stop.code();
    if (Stop stop = ApplySession(frame, call.args)) return stop.code();
    return RunModify(call);
}
