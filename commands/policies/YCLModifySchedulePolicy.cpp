// ymodify schedulepolicy: associates an entity with a generic schedule policy,
// or dissociates it. The entity is a client group, or a client narrowed, as
// far as the options go, to an agent type, instance, backup set and
// subclient. Every name is resolved to its id through the Hubserve's
// listings; a record of exactly the typed name is taken before one that
// differs only in case. Ids of levels not named stay 0.

#include <string>

#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/DrillDownRows.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

struct SchedulePolicyArgs {
    std::string operation;
    std::string policy;
    DrillDown drill;
    std::string subclient;
    std::string group;

    static const RecordFields<SchedulePolicyArgs>& fields();
};

using Args = SchedulePolicyArgs;
using NameRows = DrillDownRows<Args>;
const RecordFields<Args>& SchedulePolicyArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "o", .label = "\nOperation:[", .field = &Args::operation,
         .help = {"add|remove", "Operation to be performed on the clientgroup"}, .ending = "]"},
        {.option = "scp", .label = "\nSchedule Policy Name:[", .field = &Args::policy,
         .help = {"schedulepolicy", "Schedule Policy name"}, .ending = "]"},
        NameRows::Client(),
        NameRows::AgentType(Optional(kAgentTypeHelp)),
        NameRows::Instance(Optional(kInstanceHelp)),
        NameRows::BackupSet(Optional(kBackupSetHelp)),
        NameRows::Subclient(Optional(kSubclientHelp)),
        {.option = "cg", .field = &Args::group, .help = Optional({"clientgroup", "ClientGroup name"})},
    }};
    return fields;
}

// The operation codes of the request.
constexpr int kAssociate = 1;
constexpr int kDissociate = 0;
// The flag of a generic schedule policy.
constexpr int kGenericPolicy = 0x8;

Stop RefuseWithUsage(CommandFrame& frame, int code, const char* format, const std::string& value = "") {
    frame.out.DisplayError(code, format, value.c_str());
    frame.Usage();
    return StopWith(kUsageError);
}

const char* YesNo(bool value) { return value ? "Yes" : "No"; }

// The agent type of -a and its capability answers, before the session opens.
// A backup set is refused for a type that has none and does not show them.
Stop CheckAgentType(OutputFormatter& out, DrillDown& drill) {
    if (!KnownAgentType(out, drill.agentTypeName, drill.agentType)) return StopWith(kUsageError);
    if (Stop stop = AskCapabilities(out, drill)) return stop;
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s],SupportBackupSets[%s]", drill.agentTypeName.c_str(),
                       YesNo(drill.hasInstances), YesNo(drill.hasBackupSets));
    if (!drill.backupSetName.empty() && !drill.hasBackupSets && !isBackupSetVisibleToUser(drill.agentType)) {
        out.DisplayError(kErrInvalidArgument, "%s", "Backupset is not supported on this application ");
        return StopWith(kUsageError);
    }
    return kGoOn;
}

// The generic schedule policy of the name: its id and text go into the request.
Stop ResolvePolicy(OutputFormatter& out, const std::string& name, _YSetSchedulePolicyParameters& request) {
    _YGetSchedulePoliciesParameters everyPolicy;
    SdkArray<_YSchedulePolicyInfo> policies;
    if (Stop stop = Listed(out, YSDKGetSchedulePolicies(&everyPolicy, &policies.items, &policies.count), policies))
        return stop;
    const int index = FindNamed(policies, name, Match::First, Names::ExactFirst);
    if (index < 0) return NameNotFound(out, index, "Schedule policy", name);
    const _YSchedulePolicyInfo& policy = policies.items[index];
    if ((policy.flags & kGenericPolicy) == 0) {
        out.DisplayError(kErrInvalidArgument, "%s",
                         "This command supports association/de-association of entities with generic schedule "
                         "policies only");
        return StopWith(kUsageError);
    }
    request.schedulePolicyId = policy.id;
    request.policyText = policy.text;
    return kGoOn;
}

Stop ResolveGroup(OutputFormatter& out, const std::string& name, int& groupId) {
    return LookUpId<ClientGroups>(out, name, {.match = Match::First, .names = Names::ExactFirst, .code = kUsageError},
                                  groupId);
}

// The client and, as far as they were named, its agent type, instance,
// backup set and subclient. A level below one that was named makes that
// level's choice: the first record of a level the agent type does not have.
Stop ResolveClientLevels(OutputFormatter& out, DrillDown& drill, const std::string& subclientName,
                         int& subclientId) {
    if (Stop stop = ResolveClient(out, drill, true)) return stop;
    if (!drill.agentTypeName.empty())
        if (Stop stop = ResolveAgentType(out, drill)) return stop;
    const bool backupSetLevel = !drill.backupSetName.empty() || !subclientName.empty();
    if (!drill.instanceName.empty() || backupSetLevel) {
        if (Stop stop = FetchInstances(out, drill)) return stop;
        if (Stop stop = ChooseInstance(out, drill, true)) return stop;
    }
    if (backupSetLevel) {
        if (Stop stop = FetchBackupSets(out, drill)) return stop;
        if (Stop stop = ChooseBackupSet(out, drill, true)) return stop;
    }
    if (subclientName.empty()) return kGoOn;
    if (Stop stop = FetchSubclients(out, drill)) return stop;
    const int index = FindNamed(drill.subclients, subclientName, Match::Last, Names::ExactFirst);
    if (index < 0) return NameNotFound(out, index, "SubClient", subclientName);
    subclientId = drill.subclients.items[index].id;
    return kGoOn;
}

}  // namespace

int yclModifySchedulePolicy(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                            int argc) {
    CommandFrame frame("schedulepolicy", args, mode, out, argvMode, argv, argc);
    OutputFormatter& sink = frame.out;
    Args record;
    DrillDown& drill = record.drill;
    drill.names = Names::ExactFirst;
    const CommandOptions options =
        RecordOptions(frame, record, "Associates/Dissociates an entity with a Schedule policy",
                      {"hs", "o", "scp", "c", "a", "i", "b", "s", "cg", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();

    if (record.policy.empty()) return NotSpecified(sink, frame.help, "Schedule policy name").code();
    if (record.operation.empty()) return NotSpecified(sink, frame.help, "Operation").code();
    if (drill.clientName.empty() && record.group.empty())
        return NotSpecified(sink, frame.help, "Client name/Clientgroup Name").code();
    _YSetSchedulePolicyParameters request;
    if (record.operation == "add")
        request.operation = kAssociate;
    else if (record.operation == "remove")
        request.operation = kDissociate;
    else
        return RefuseWithUsage(frame, kErrInvalidArgument, "Invalid operation %s", record.operation).code();
    // Without -a no agent type is sent and both capability answers stay false.
    drill.agentType = 0;
    if (!drill.agentTypeName.empty())
        if (Stop stop = CheckAgentType(sink, drill)) return stop.code();
    if (Stop stop = PrepareRequests(sink, drill)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = ResolvePolicy(sink, record.policy, request)) return stop.code();
    // A client group takes the association; the client is then not looked up.
    if (!record.group.empty()) {
        if (Stop stop = ResolveGroup(sink, record.group, request.clientGroupId)) return stop.code();
    } else if (Stop stop = ResolveClientLevels(sink, drill, record.subclient, request.subclientId)) {
        return stop.code();
    }
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;
    if (YSDKResult code = YSDKSetSchedulePolicy(&request)) return SdkFailed(sink, code).code();

    const char* done = request.operation == kAssociate
                           ? "Associated the entity with the Schedule policy successfully."
                           : "Dissociated the entity with the Schedule policy successfully.";
    sink.SPrintf("%s\n", done);
    g_evDebug.debugLvl(1, "%s", done);
    return frame.FinishSession(kSuccess);
}
