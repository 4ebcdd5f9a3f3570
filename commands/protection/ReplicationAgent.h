#pragma once
// The replication agent of a client, shared by the replication set and pair
// listings and the replication operations: file replication or WBA, as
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
