#include "services/Resolution.h"

#include <memory>

#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/EntityLookup.h"
#include "services/Pods.h"
#include "services/ValidateParams.h"

namespace {

// Without -desc the description is shown cut to this many characters.
constexpr size_t kShortDescription = 70;

// The instance and backup set choice: a level the agent type does not have
// takes its first record when no name was typed; otherwise the last record of
// the typed name, compared as `names` says.
template <typename Record>
Stop ChooseLevel(OutputFormatter& out, const SdkArray<Record>& records, const std::string& name, Names names,
                 bool hasLevel, bool requireChoice, const char* kind, int& id, int& index) {
    if (!hasLevel && name.empty())
        index = records.size() > 0 ? 0 : -1;
    else
        index = FindNamed(records, name, Match::Last, names);
    if (index >= 0) {
        id = records.items[index].id;
        return kGoOn;
    }
    if (name.empty() && !requireChoice) return kGoOn;
    return NameNotFound(out, index, kind, name);
}

}  // namespace

bool KnownAgentType(OutputFormatter& out, const std::string& name, int& agentType) {
    agentType = GetAppType(name);
    if (agentType != 0) return true;
    (void)UnsupportedAgentType(out, name);
    return false;
}

Stop ResolveAlert(OutputFormatter& out, int alertId, const std::string& alertName, int& resolvedId) {
    resolvedId = alertId;
    if (alertId != 0 || alertName.empty()) return kGoOn;
    _YGetAlertsParameters everyAlert;
    SdkArray<_YAlertInfo> alerts;
    if (Stop stop = Listed(out, YSDKGetAlerts(&everyAlert, &alerts.items, &alerts.count), alerts)) return stop;
    return FindLastNamed(out, alerts, alertName, "Alert", resolvedId);
}

Stop RefuseDeconfigured(OutputFormatter& out, const _YClientInfo& client) {
    return client.inactive == 1 ? SdkFailed(out, kSdkClientDeconfigured) : kGoOn;
}

Stop RefuseDeconfigured(OutputFormatter& out, const _YAppTypeInfo& agent) {
    return agent.inactive == 1 ? SdkFailed(out, kSdkAgentDeconfigured) : kGoOn;
}

Stop RequireClientAndAgentType(OutputFormatter& out, YCMDHelp& help, DrillDown& drill) {
    if (drill.clientName.empty()) return NotSpecified(out, help, "Client name");
    if (drill.agentTypeName.empty()) return NotSpecified(out, help, "Datapod");
    return KnownAgentType(out, drill.agentTypeName, drill.agentType) ? kGoOn : StopWith(kUsageError);
}

Stop AskCapabilities(OutputFormatter& out, DrillDown& drill) {
    std::unique_ptr<Pod> pod = PodFactory::GetPod(drill.agentType);
    if (!pod) return UnsupportedAgentType(out, drill.agentTypeName);
    drill.hasInstances = pod->SupportsInstances();
    drill.hasBackupSets = pod->SupportsBackupSets();
    return kGoOn;
}

Stop PrepareRequests(OutputFormatter& out, DrillDown& drill) {
    _YGetApplicationTypesParameters& agents = drill.agentRequest;
    _YGetInstancesParameters& instances = drill.instanceRequest;
    _YGetBackupSetsParameters& sets = drill.backupSetRequest;
    _YGetSubclientsParameters& subclients = drill.subclientRequest;
    const std::string& client = drill.clientName;
    const std::string& agent = drill.agentTypeName;
    const bool fits = CopyField(out, agents.clientName, client, "Client name") &&
                      CopyField(out, instances.clientName, client, "Client name") &&
                      CopyField(out, sets.clientName, client, "Client name") &&
                      CopyField(out, subclients.clientName, client, "Client name") &&
                      CopyField(out, instances.appName, agent, "Datapod") &&
                      CopyField(out, sets.appName, agent, "Datapod") &&
                      CopyField(out, subclients.appName, agent, "Datapod") &&
                      CopyField(out, sets.instanceName, drill.instanceName, "Instance name") &&
                      CopyField(out, subclients.instanceName, drill.instanceName, "Instance name") &&
                      CopyField(out, subclients.backupSetName, drill.backupSetName, "Backupset name");
    return fits ? kGoOn : StopWith(kUsageError);
}

Stop ResolveClient(OutputFormatter& out, DrillDown& drill, bool sendTypedName) {
    const std::string sent = sendTypedName ? drill.clientName : std::string();
    if (Stop stop = LookUpEntity<Clients>(out, drill.clients, drill.clientName, {.names = drill.names},
                                          drill.clientIndex, sent))
        return stop;
    const _YClientInfo& client = drill.clients.items[drill.clientIndex];
    drill.clientId = client.id;
    return drill.refuseDeconfigured ? RefuseDeconfigured(out, client) : kGoOn;
}

Stop ResolveAgentType(OutputFormatter& out, DrillDown& drill) {
    drill.agentRequest.clientId = drill.clientId;
    return validateAppType(drill.agentRequest, drill.agentType, out, drill.agentInfo) ? kGoOn : StopWith(kFailure);
}

Stop FetchInstances(OutputFormatter& out, DrillDown& drill) {
    if (drill.refuseDeconfigured)
        if (Stop stop = RefuseDeconfigured(out, drill.agentInfo)) return stop;
    _YGetInstancesParameters& request = drill.instanceRequest;
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    return Listed(out, YSDKGetInstances(&request, &drill.instances.items, &drill.instances.count), drill.instances);
}

Stop ChooseInstance(OutputFormatter& out, DrillDown& drill, bool requireChoice) {
    return ChooseLevel(out, drill.instances, drill.instanceName, drill.names, drill.hasInstances, requireChoice,
                       "Instance", drill.instanceId, drill.instanceIndex);
}

Stop FetchBackupSets(OutputFormatter& out, DrillDown& drill) {
    _YGetBackupSetsParameters& request = drill.backupSetRequest;
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    return Listed(out, YSDKGetBackupSets(&request, &drill.backupSets.items, &drill.backupSets.count),
                  drill.backupSets);
}

Stop ChooseBackupSet(OutputFormatter& out, DrillDown& drill, bool requireChoice) {
    return ChooseLevel(out, drill.backupSets, drill.backupSetName, drill.names, drill.hasBackupSets, requireChoice,
                       "BackupSet", drill.backupSetId, drill.backupSetIndex);
}

Stop FetchSubclients(OutputFormatter& out, DrillDown& drill) {
    _YGetSubclientsParameters& request = drill.subclientRequest;
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;
    return Listed(out, YSDKGetSubclients(&request, &drill.subclients.items, &drill.subclients.count),
                  drill.subclients);
}

Stop ResolveDrillDown(OutputFormatter& out, DrillDown& drill, const DrillDownPlan& plan) {
    if (Stop stop = ResolveClient(out, drill, plan.sendClientName)) return stop;
    if (Stop stop = ResolveAgentType(out, drill)) return stop;
    if (Stop stop = FetchInstances(out, drill)) return stop;
    if (plan.through == DrillDownLevel::Instances) return kGoOn;
    if (Stop stop = ChooseInstance(out, drill, false)) return stop;
    if (Stop stop = FetchBackupSets(out, drill)) return stop;
    if (plan.through == DrillDownLevel::BackupSets) return kGoOn;
    if (Stop stop = ChooseBackupSet(out, drill, false)) return stop;
    return FetchSubclients(out, drill);
}

Stop ResolveInSession(CommandFrame& frame, DrillDown& drill, const DrillDownPlan& plan) {
    if (Stop stop = PrepareRequests(frame.out, drill)) return stop;
    if (Stop stop = frame.Open()) return stop;
    if (Stop stop = ResolveDrillDown(frame.out, drill, plan)) return stop;
    return frame.Close();
}

void ShowProperties(OutputFormatter& out, bool wholeDescription, const std::string& name,
                    const std::string& description, const std::list<Property>& before,
                    const std::list<Property>& after) {
    const std::string shortDescription = description.substr(0, kShortDescription);
    std::list<Property> lines;
    if (wholeDescription) {
        lines.push_back(TextProperty("Description", description.c_str()));
    } else {
        lines.push_back(TextProperty("Name", name.c_str()));
        lines.insert(lines.end(), before.begin(), before.end());
        lines.push_back(TextProperty("Description", shortDescription.c_str()));
        lines.insert(lines.end(), after.begin(), after.end());
    }
    out.DisplayProperties(lines);
    g_evDebug.debugLvl(1, "Request successful.");
}
