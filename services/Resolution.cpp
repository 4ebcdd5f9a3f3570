#include "services/Resolution.h"

#include <strings.h>

#include <cstring>
#include <memory>

#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/Pods.h"
#include "services/ValidateParams.h"

namespace {

// Without -desc the description is shown cut to this many characters.
constexpr size_t kShortDescription = 70;

void ReportUnsupportedAgentType(OutputFormatter& out, const std::string& name) {
    out.DisplayError(0x303, "Unsupported Datapod Type %S", name.c_str());
}

// The instance and backup set choice: a level the agent type does not have
// takes its first record when no name was typed; otherwise the last record of
// the typed name.
template <typename Record>
int ChooseLevel(OutputFormatter& out, const SdkArray<Record>& records, const std::string& name, bool hasLevel,
                bool requireChoice, const char* missMessage, int& id, int& index) {
    if (!hasLevel && name.empty())
        index = records.size() > 0 ? 0 : -1;
    else
        index = FindNamed(records, name, Match::Last);
    if (index >= 0) {
        id = records.items[index].id;
        return kGoOn;
    }
    if (name.empty() && !requireChoice) return kGoOn;
    out.DisplayError(0x303, missMessage, name.c_str());
    return 2;
}

}  // namespace

bool SameNameNoCase(const char* field, size_t size, const std::string& name) {
    const size_t length = strnlen(field, size);
    return length == std::strlen(name.c_str()) && strncasecmp(field, name.c_str(), length) == 0;
}

bool KnownAgentType(OutputFormatter& out, const std::string& name, int& agentType) {
    agentType = GetAppType(name);
    if (agentType != 0) return true;
    ReportUnsupportedAgentType(out, name);
    return false;
}

int FindClient(OutputFormatter& out, const std::string& name, bool sendTypedName, SdkArray<_YClientInfo>& clients,
               int& index) {
    const std::string sent = sendTypedName ? name : std::string();
    if (YSDKResult code = YSDKGetClients(&clients.items, &clients.count, sent, 0)) return SdkFailed(out, code);
    index = FindNamed(clients, name, Match::Last);
    if (index >= 0) return kGoOn;
    out.DisplayError(0x303, "Invalid Client name %S", name.c_str());
    return 2;
}

int ResolveAlert(OutputFormatter& out, int alertId, const std::string& alertName, int& resolvedId) {
    resolvedId = alertId;
    if (alertId != 0 || alertName.empty()) return kGoOn;
    _YGetAlertsParameters everyAlert;
    SdkArray<_YAlertInfo> alerts;
    if (YSDKResult code = YSDKGetAlerts(&everyAlert, &alerts.items, &alerts.count)) return SdkFailed(out, code);
    return FindLastNamed(out, alerts, alertName, "Invalid Alert name %S", resolvedId);
}

bool IsOracleType(int agentType) { return agentType == 2 || agentType == 22 || agentType == 23 || agentType == 80; }

int RequireClientAndAgentType(OutputFormatter& out, YCMDHelp& help, DrillDown& drill) {
    if (drill.clientName.empty()) return MissingValue(out, "Client name not specified", help);
    if (drill.agentTypeName.empty()) return MissingValue(out, "Datapod not specified", help);
    return KnownAgentType(out, drill.agentTypeName, drill.agentType) ? kGoOn : 1;
}

int AskCapabilities(OutputFormatter& out, DrillDown& drill) {
    std::unique_ptr<Pod> pod = PodFactory::GetPod(drill.agentType);
    if (!pod) {
        ReportUnsupportedAgentType(out, drill.agentTypeName);
        return 1;
    }
    drill.hasInstances = pod->SupportsInstances();
    drill.hasBackupSets = pod->SupportsBackupSets();
    return kGoOn;
}

int PrepareRequests(OutputFormatter& out, DrillDown& drill) {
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
    return fits ? kGoOn : 1;
}

int ResolveClient(OutputFormatter& out, DrillDown& drill, bool sendTypedName) {
    int code = FindClient(out, drill.clientName, sendTypedName, drill.clients, drill.clientIndex);
    if (code != kGoOn) return code;
    drill.clientId = drill.clients.items[drill.clientIndex].id;
    return kGoOn;
}

int ResolveAgentType(OutputFormatter& out, DrillDown& drill) {
    drill.agentRequest.clientId = drill.clientId;
    return validateAppType(drill.agentRequest, drill.agentType, out, drill.agentInfo) ? kGoOn : 2;
}

int FetchInstances(OutputFormatter& out, DrillDown& drill) {
    _YGetInstancesParameters& request = drill.instanceRequest;
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    if (YSDKResult code = YSDKGetInstances(&request, &drill.instances.items, &drill.instances.count))
        return SdkFailed(out, code);
    return kGoOn;
}

int ChooseInstance(OutputFormatter& out, DrillDown& drill, bool requireChoice) {
    return ChooseLevel(out, drill.instances, drill.instanceName, drill.hasInstances, requireChoice,
                       "Invalid Instance name %S", drill.instanceId, drill.instanceIndex);
}

int FetchBackupSets(OutputFormatter& out, DrillDown& drill) {
    _YGetBackupSetsParameters& request = drill.backupSetRequest;
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    if (YSDKResult code = YSDKGetBackupSets(&request, &drill.backupSets.items, &drill.backupSets.count))
        return SdkFailed(out, code);
    return kGoOn;
}

int ChooseBackupSet(OutputFormatter& out, DrillDown& drill, bool requireChoice) {
    return ChooseLevel(out, drill.backupSets, drill.backupSetName, drill.hasBackupSets, requireChoice,
                       "Invalid BackupSet name %S", drill.backupSetId, drill.backupSetIndex);
}

int FetchSubclients(OutputFormatter& out, DrillDown& drill) {
    _YGetSubclientsParameters& request = drill.subclientRequest;
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;
    if (YSDKResult code = YSDKGetSubclients(&request, &drill.subclients.items, &drill.subclients.count))
        return SdkFailed(out, code);
    return kGoOn;
}

int ResolveDrillDown(OutputFormatter& out, DrillDown& drill, const DrillDownPlan& plan) {
    int code = kGoOn;
    if ((code = ResolveClient(out, drill, plan.sendClientName)) != kGoOn) return code;
    if ((code = ResolveAgentType(out, drill)) != kGoOn) return code;
    if ((code = FetchInstances(out, drill)) != kGoOn) return code;
    if (plan.through == DrillDownLevel::Instances) return kGoOn;
    if ((code = ChooseInstance(out, drill, false)) != kGoOn) return code;
    if ((code = FetchBackupSets(out, drill)) != kGoOn) return code;
    if (plan.through == DrillDownLevel::BackupSets) return kGoOn;
    if ((code = ChooseBackupSet(out, drill, false)) != kGoOn) return code;
    return FetchSubclients(out, drill);
}

int ResolveInSession(OutputFormatter& out, _YInitializeParameters& connection, DrillDown& drill,
                     const DrillDownPlan& plan) {
    int code = PrepareRequests(out, drill);
    if (code != kGoOn) return code;
    SdkSession sdk(out);
    if (!sdk.Open(connection)) return 2;
    if ((code = ResolveDrillDown(out, drill, plan)) != kGoOn) return code;
    return sdk.Close() ? kGoOn : 2;
}

int ShowProperties(OutputFormatter& out, bool wholeDescription, const std::string& name,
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
    return 0;
}
