// ylist schedulepolicy: the schedule policies that apply to a client group, or
// to a client with an agent type, instance, backup set and subclient, each
// level optional; every schedule policy without any.

#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/Lookups.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistSchPolicyInfo = {
    .name = "schedulepolicy",
    .description = "Lists Schedule policies",
    .hasOptions = true,
    .count = 10,
    .entries = {kHubserverHelpEntry,
                Optional(kClientHelpEntry),
                Optional(kAgentTypeHelpEntry),
                Optional(kInstanceHelpEntry),
                Optional(kBackupSetHelpEntry),
                Optional(kSubclientHelpEntry),
                {"cg", "clientgroup", "ClientGroup name", true, true},
                kTokenFileHelpEntry,
                kTokenHelpEntry,
                kHelpHelpEntry}};

namespace {

// The client, agent type, instance, backup set and subclient that were named,
// each level resolved only when it or a level below it was given. Under a
// client group none of them is resolved.
int ResolveLevels(OutputFormatter& sink, DrillDown& drill, const std::string& subclientName, int& subclientId) {
    int code = kGoOn;
    const bool backupSetLevel = !drill.backupSetName.empty() || !subclientName.empty();
    const bool instanceLevel = !drill.instanceName.empty() || backupSetLevel;
    if (!drill.clientName.empty() && (code = ResolveClient(sink, drill, true)) != kGoOn) return code;
    if (!drill.agentTypeName.empty() && (code = ResolveAgentType(sink, drill)) != kGoOn) return code;
    if (instanceLevel) {
        if ((code = FetchInstances(sink, drill)) != kGoOn) return code;
        if ((code = ChooseInstance(sink, drill, true)) != kGoOn) return code;
    }
    if (backupSetLevel) {
        if ((code = FetchBackupSets(sink, drill)) != kGoOn) return code;
        if ((code = ChooseBackupSet(sink, drill, true)) != kGoOn) return code;
    }
    if (!subclientName.empty()) {
        if ((code = FetchSubclients(sink, drill)) != kGoOn) return code;
        return FindLastNamed(sink, drill.subclients, subclientName, "Invalid SubClient name %S", subclientId);
    }
    return kGoOn;
}

}  // namespace

int yclListSchedulePolicies(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    OutputFormatter sink("schedulepolicy", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    std::string subclientName, groupName;
    _YGetSchedulePoliciesParameters request;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, ylistSchPolicyInfo, connection, session,
                           {{"c", drill.clientName}, {"a", drill.agentTypeName}, {"i", drill.instanceName},
                            {"b", drill.backupSetName}, {"s", subclientName}, {"cg", groupName}});
    if (code != -1) return code;
    if ((code = ApplySessionOptions(sink, session, connection)) != -1) return code;

    // Without -a no agent type is asked for and both capability answers stay false.
    drill.agentType = 0;
    if (!drill.agentTypeName.empty()) {
        if (!KnownAgentType(sink, drill.agentTypeName, drill.agentType)) return 1;
        if ((code = AskCapabilities(sink, drill)) != kGoOn) return code;
    }
    if ((code = PrepareRequests(sink, drill)) != kGoOn) return code;
    const bool fits = CopyField(sink, request.clientName, drill.clientName, "Client name") &&
                      CopyField(sink, request.appName, drill.agentTypeName, "Datapod") &&
                      CopyField(sink, request.instanceName, drill.instanceName, "Instance name") &&
                      CopyField(sink, request.backupSetName, drill.backupSetName, "Backupset name") &&
                      CopyField(sink, request.subclientName, subclientName, "Subclient name") &&
                      CopyField(sink, request.clientGroupName, groupName, "ClientGroup name");
    if (!fits) return 1;

    SdkSession sdk(sink);
    if (!sdk.Open(connection)) return 2;
    if (!groupName.empty()) {
        SdkArray<_YClientGroupInfo> groups;
        if (YSDKResult failed = YSDKGetClientGroups(&groups.items, &groups.count)) return SdkFailed(sink, failed);
        const int group = FindNamed(groups, groupName, Match::First);
        if (group < 0) {
            sink.DisplayError(0x303, "Invalid ClientGroup name %S", groupName.c_str());
            return 1;
        }
        request.clientGroupId = groups.items[group].id;
    } else if ((code = ResolveLevels(sink, drill, subclientName, request.subclientId)) != kGoOn) {
        return code;
    }
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;

    SdkArray<_YSchedulePolicyInfo> policies;
    if (YSDKResult failed = YSDKGetSchedulePolicies(&request, &policies.items, &policies.count))
        return SdkFailed(sink, failed);
    if (!sdk.Close()) return 2;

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
    return 0;
}
