#pragma once
// Refusals whose texts name what was wrong, so that the operator who reads
// them through a command knows which client or path it was about.

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk {

// The code AgentNotInstalled, its text naming the client (by the store's name for it,
// else by its id).
YSDKResult agentNotInstalled(Store& store, int clientId);

// A row of the query, or AgentNotInstalled naming the client when it has none.
YSDKResult requireAgentRow(Store& store, Statement& query, int clientId);

}  // namespace ysdk
