#pragma once
// The replication agent of a client, shared by the replication set and pair
// commands and the replication operations: file replication or WBA, as
// installed on the client.

#include <string>

#include "services/OutputFormatter.h"
#include "services/Resolution.h"

constexpr int kFileReplication = 84;  // Y_FILE_REPLICATION
constexpr int kWba = 107;  // Y_WBA

// The agent type of the first or the last (match) file replication or WBA
// agent among those installed on the client; none is 0x303 with the text
// notInstalled and stops with 2. A failed listing is reported and stops with 2.
Stop FindReplicationAgent(OutputFormatter& out, int clientId, Match match, const std::string& notInstalled,
                          int& agentType);

// The agent of the type on the client (0x303 and 2 when it is not installed;
// refused when deconfigured) and the client's replication sets of that agent;
// the requests are filled with the client's id and the agent type. A failed
// listing is reported and stops with 2.
Stop FetchReplicationSets(OutputFormatter& out, const _YClientInfo& client, int agentType,
                          _YGetApplicationTypesParameters& agentRequest, _YGetReplicationSetsParameters& setRequest,
                          SdkArray<_YReplicationSetInfo>& sets);
