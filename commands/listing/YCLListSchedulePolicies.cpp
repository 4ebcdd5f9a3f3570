// ylist schedulepolicy: the schedule policies that apply to a client group, or
// to a client with an agent type, instance, backup set and subclient, each
// level optional; every schedule policy without any.

#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Lookups.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The client, agent type, instance, backup set and subclient that were named,
// each level resolved only when it or a level below it was given. Under a
// client group none of them is resolved.
Stop ResolveLevels(OutputFormatter& sink, DrillDown& drill, const std::string& subclientName, int& subclientId) {
    const bool backupSetLevel = !drill.backupSetName.empty() || !subclientName.empty();
    const bool instanceLevel = !drill.instanceName.empty() || backupSetLevel;
    if (!drill.clientName.empty())
        if (Stop stop = ResolveClient(sink, drill, true)) return stop;
    if (!drill.agentTypeName.empty())
        if (Stop stop = ResolveAgentType(sink, drill)) return stop;
    if (instanceLevel) {
        if (Stop stop = FetchInstances(sink, drill)) return stop;
        if (Stop stop = ChooseInstance(sink, drill, true)) return stop;
    }
    if (backupSetLevel) {
        if (Stop stop = FetchBackupSets(sink, drill)) return stop;
        if (Stop stop = ChooseBackupSet(sink, drill, true)) return stop;
    }
    if (subclientName.empty()) return kGoOn;
    if (Stop stop = FetchSubclients(sink, drill)) return stop;
    return FindLastNamed(sink, drill.subclients, subclientName, "SubClient", subclientId);
}

}  // namespace

int yclListSchedulePolicies(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("schedulepolicy", args, mode, out, argvMode, argv, argc);
    OutputFormatter& sink = frame.out;
    DrillDown drill;
    std::string subclientName, groupName;
    if (Stop stop = frame.ReadOptions({"Lists Schedule policies",
                                       {Option::Hubserver(), {"c", drill.clientName, Optional(kClientHelp)},
                                        {"a", drill.agentTypeName, Optional(kAgentTypeHelp)},
                                        {"i", drill.instanceName, Optional(kInstanceHelp)},
                                        {"b", drill.backupSetName, Optional(kBackupSetHelp)},
                                        {"s", subclientName, Optional(kSubclientHelp)},
                                        {"cg", groupName, Optional({"clientgroup", "ClientGroup name"})},
                                        Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();

    // Without -a no agent type is asked for and both capability answers stay false.
    drill.agentType = 0;
    if (!drill.agentTypeName.empty()) {
        if (!KnownAgentType(sink, drill.agentTypeName, drill.agentType)) return kUsageError;
        if (Stop stop = AskCapabilities(sink, drill)) return stop.code();
    }
    if (Stop stop = PrepareRequests(sink, drill)) return stop.code();
    _YGetSchedulePoliciesParameters request;
    const bool fits = CopyField(sink, request.clientName, drill.clientName, "Client name") &&
                      CopyField(sink, request.appName, drill.agentTypeName, "Datapod") &&
                      CopyField(sink, request.instanceName, drill.instanceName, "Instance name") &&
                      CopyField(sink, request.backupSetName, drill.backupSetName, "Backupset name") &&
                      CopyField(sink, request.subclientName, subclientName, "Subclient name") &&
                      CopyField(sink, request.clientGroupName, groupName, "ClientGroup name");
    if (!fits) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    if (!groupName.empty()) {
        if (Stop stop = LookUpId<ClientGroups>(sink, groupName, {.match = Match::First, .code = kUsageError},
                                               request.clientGroupId))
            return stop.code();
    } else if (Stop stop = ResolveLevels(sink, drill, subclientName, request.subclientId)) {
        return stop.code();
    }
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;

    SdkArray<_YSchedulePolicyInfo> policies;
    if (Stop stop = Listed(sink, YSDKGetSchedulePolicies(&request, &policies.items, &policies.count), policies))
        return stop.code();
    if (Stop stop = frame.Close()) return stop.code();

    if (policies.size() > 0) {
        sink.SetColumn(0, "Schedule Policy", COL_TEXT4, 20, true);
        sink.SetColumn(1, "Agent Type", COL_TEXT, 10, true);
        sink.SetColumn(2, "Enabled/Disabled", COL_TEXT, 5, true);
        int row = 0;
        for (const _YSchedulePolicyInfo& policy : policies) {
            const char* agentType = policy.appType == 0 ? "All Agent Types" : GetAppName(policy.appType);
            sink.InsertRow(row++, FieldText(policy.name).c_str(), agentType,
                           GetScheduledPolicyStatus(policy.disabled != 0));
        }
        sink.Print();
    }
    return kSuccess;
}
