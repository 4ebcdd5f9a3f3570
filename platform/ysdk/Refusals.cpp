#include "ysdk/Refusals.h"

#include <string>

#include "ysdk/Errors.h"

namespace ysdk {

YSDKResult agentNotInstalled(Store& store, int clientId) {
    Statement query(store.handle(), "SELECT name FROM clients WHERE id = ?1", {clientId});
    const std::string client = firstRow(query, kNoSuchEntity) == 0 ? query.text(0) : std::to_string(clientId);
    return refuseWithText(kAgentNotInstalled, "The Datapod is not installed on the client " + client + ".");
}

YSDKResult requireAgentRow(Store& store, Statement& query, int clientId) {
    const YSDKResult found = firstRow(query, kAgentNotInstalled);
    return found == kAgentNotInstalled ? agentNotInstalled(store, clientId) : found;
}

}  // namespace ysdk
