#include "ysdk/Refusals.h"

#include <string>

#include "ysdk/Errors.h"

namespace ysdk {

YSDKResult agentNotInstalled(Store& store, int clientId) {
    Statement query(store.handle(), "SELECT name FROM clients WHERE id = ?1", {clientId});
    const std::string client = firstRow(query, kCode<"NoSuchEntity">) == 0 ? query.text(0) : std::to_string(clientId);
    return refuseWithText(kCode<"AgentNotInstalled">, "The Datapod is not installed on the client " + client + ".");
}

YSDKResult requireAgentRow(Store& store, Statement& query, int clientId) {
    const YSDKResult found = firstRow(query, kCode<"AgentNotInstalled">);
    return found == kCode<"AgentNotInstalled"> ? agentNotInstalled(store, clientId) : found;
}

}  // namespace ysdk
