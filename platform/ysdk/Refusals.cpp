#include "ysdk/Refusals.h"

#include <string>
#include <vector>

#include "kslib/PlainText.h"
#include "sdk/ResultCodes.h"
#include "ysdk/Errors.h"
#include "ysdk/Names.h"

namespace ysdk {

namespace {

// A refusal of the code whose text names the first column of the query's
// first row between two texts; 0 when the query answers no row.
YSDKResult refuseNamingFirst(YSDKResult code, Statement& query, const std::string& before, const std::string& after) {
    switch (query.step()) {
    case Statement::Step::Row: return refuseWithText(code, before + query.text(0) + after);
    case Statement::Step::Done: return 0;
    case Statement::Step::Error: break;
    }
    return kCode<"StoreFailure">;
}

}  // namespace

std::string namedFew(const std::vector<std::string>& names, size_t total) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size() && total == names.size();
        text += (i == 0 ? "" : last ? " and " : ", ") + names[i];
    }
    if (total > names.size()) text += " and " + std::to_string(total - names.size()) + " more";
    return text;
}

YSDKResult agentNotInstalled(Store& store, int clientId) {
    Statement query(store.handle(), "SELECT name FROM clients WHERE id = ?1", {clientId});
    const std::string client = firstRow(query, kCode<"NoSuchEntity">) == 0 ? query.text(0) : std::to_string(clientId);
    return refuseWithText(kCode<"AgentNotInstalled">, "The Datapod is not installed on the client " + client + ".");
}

YSDKResult requireAgentRow(Store& store, Statement& query, int clientId) {
    const YSDKResult found = firstRow(query, kCode<"AgentNotInstalled">);
    return found == kCode<"AgentNotInstalled"> ? agentNotInstalled(store, clientId) : found;
}

YSDKResult refuseUnlessConfigured(Store& store, int clientId, int appType) {
    Statement client(store.handle(),
                     "SELECT c.inactive, (SELECT min(a.inactive) FROM agents a WHERE a.client_id = c.id "
                     "AND a.type_id = ?2) FROM clients c WHERE c.id = ?1",
                     {clientId, appType});
    if (YSDKResult missing = firstRow(client, kCode<"NoSuchEntity">)) return missing;
    if (client.integer(0) != 0) return kSdkClientDeconfigured;
    if (appType == 0) return 0;
    if (client.isNull(1)) return agentNotInstalled(store, clientId);
    return client.integer(1) != 0 ? kSdkAgentDeconfigured : 0;
}

YSDKResult findConfiguredClient(Store& store, int id, const std::string& name, int* clientId) {
    const YSDKResult found = findClient(store, id, name, clientId);
    if (found == kCode<"NoSuchEntity">)
        return refuseWithText(
            found, "The Hubcell holds no client " +
                       (id != 0 ? "of id " + std::to_string(id) : "named " + kslib::escapeControls(name)) + ".");
    if (found != 0) return found;
    return refuseUnlessConfigured(store, *clientId, 0);
}

YSDKResult refuseInUse(const std::string& entity, std::initializer_list<Statement*> users) {
    std::vector<std::string> named;
    size_t total = 0;
    for (Statement* query : users) {
        Statement::Step step;
        while ((step = query->step()) == Statement::Step::Row) {
            if (named.size() < kNamedFew) named.push_back(query->text(0));
            ++total;
        }
        if (step == Statement::Step::Error) return kCode<"StoreFailure">;
    }
    if (total == 0) return 0;
    return refuseWithText(kCode<"EntityInUse">, "The " + entity + " is still used by " + namedFew(named, total) + ".");
}

YSDKResult refuseSecondJob(const std::string& kind, Statement& runningJobs) {
    return refuseNamingFirst(kCode<"JobAlreadyRunning">, runningJobs, "A " + kind + " job (", ") is already running.");
}

}  // namespace ysdk
