#include "commands/protection/ReplicationAgent.h"

#include "sdk/YSDK.h"
#include "services/SdkResults.h"
#include "services/ValidateParams.h"

Stop FindReplicationAgent(OutputFormatter& out, int clientId, Match match, const std::string& notInstalled,
                          int& agentType) {
    _YGetApplicationTypesParameters request;
    request.clientId = clientId;
    SdkArray<_YAppTypeInfo> agents;
    if (Stop stop = Listed(out, YSDKGetApplicationTypes(&request, &agents.items, &agents.count), agents)) return stop;
    agentType = 0;
    for (const _YAppTypeInfo& agent : agents) {
        if (agent.id != kFileReplication && agent.id != kWba) continue;
        agentType = agent.id;
        if (match == Match::First) break;
    }
    if (agentType != 0) return kGoOn;
    out.DisplayError(kErrInvalidArgument, "%s", notInstalled.c_str());
    return StopWith(kFailure);
}

Stop FetchReplicationSets(OutputFormatter& out, const _YClientInfo& client, int agentType,
                          _YGetApplicationTypesParameters& agentRequest, _YGetReplicationSetsParameters& setRequest,
                          SdkArray<_YReplicationSetInfo>& sets) {
    agentRequest.clientId = client.id;
    _YAppTypeInfo agent;
    if (!validateAppType(agentRequest, agentType, out, agent)) return StopWith(kFailure);
    if (Stop stop = RefuseDeconfigured(out, agent)) return stop;
    setRequest.clientId = client.id;
    setRequest.appType = agentType;
    return Listed(out, YSDKGetReplicationSets(&setRequest, &sets.items, &sets.count), sets);
}
