// ylist dataagent: the data agents installed on one client, with the generic
// file-system agents of a current client shown as one row; or, with -all,
// every agent type name of the catalogue without asking the Hubserve.

#include <list>
#include <map>
#include <set>

#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistDataAgentInfo = {
    .name = "dataagent",
    .description = "Lists down all the Datapods installed on the given client computer",
    .hasOptions = true,
    .count = 6,
    .entries = {kHubserverHelpEntry,
                {"all", nullptr, "Lists all Datapods available in hubserve", true, true},
                kClientHelpEntry,
                kTokenFileHelpEntry,
                kTokenHelpEntry,
                kHelpHelpEntry}};

namespace {

// Clients of a release above this one know the generic file-system group.
constexpr int kLastReleaseWithoutGroups = 12;

int ListAllAgentTypes(OutputFormatter& formatter) {
    std::list<std::string> names;
    if (GetYCLIAppName(names)) {
        formatter.SetColumn(0, "NAME", COL_TEXT, 20, true);
        int row = 0;
        for (const std::string& name : names) formatter.InsertRow(row++, name.c_str());
        formatter.Print();
    }
    return 0;
}

// Agent type id to the id of the generic group it belongs to.
std::map<int64_t, int64_t> GenericGroupOfType() {
    std::map<int64_t, int64_t> fold;
    for (const auto& group : YCL_genericAppType) {
        for (int i = 1; i < YCL_genericAppTypeGroupSize && group[i] != 0; ++i) fold.emplace(group[i], group[0]);
    }
    return fold;
}

}  // namespace

int yclListDataAgents(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    _YInitializeParameters connection;
    OutputFormatter formatter("dataagent", mode, out);
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);
    SessionOptions session;
    std::string clientName;
    bool all = false;
    _YGetApplicationTypesParameters request;

    int code = ReadOptions(*parser, formatter, ylistDataAgentInfo, connection, session,
                           {{"c", clientName}, {"all", all}});
    if (code >= 0) return code;
    if (all) return ListAllAgentTypes(formatter);
    if ((code = ApplySessionOptions(formatter, session, connection)) >= 0) return code;
    if (clientName.empty()) return MissingValue(formatter, "Client name not specified", ylistDataAgentInfo);
    // The request carries the name as typed.
    if (!CopyField(formatter, request.clientName, clientName, "Client name")) return 1;

    SdkSession sdk(formatter);
    if (!sdk.Open(connection)) return 2;
    SdkArray<_YClientInfo> clients;
    int chosen = -1;
    if ((code = FindClient(formatter, clientName, true, clients, chosen)) >= 0) return code;
    request.clientId = clients.items[chosen].id;
    const int release = clients.items[chosen].release;

    SdkArray<_YAppTypeInfo> agents;
    if (YSDKResult result = YSDKGetApplicationTypes(&request, &agents.items, &agents.count))
        return SdkFailed(formatter, result);
    if (!sdk.Close()) return 2;

    formatter.SetColumn(0, "NAME", COL_TEXT, 20, true);
    formatter.SetColumn(1, "DESCRIPTION", COL_TEXT, 30, true);
    formatter.SetColumn(2, "ACTIVE", COL_TEXT, 10, true);
    const bool current = release > kLastReleaseWithoutGroups;
    const std::map<int64_t, int64_t> fold = current ? GenericGroupOfType() : std::map<int64_t, int64_t>{};
    std::set<int64_t> shownGroups;
    int row = 0;
    for (const _YAppTypeInfo& agent : agents) {
        const char* name;
        auto member = fold.find(agent.id);
        if (!current) {
            name = GetAppNamelessThanREL_8(agent.id);
        } else if (member == fold.end()) {
            name = GetAppName(agent.id);
        } else if (shownGroups.insert(member->second).second) {
            name = GetAppName(static_cast<int>(member->second));
        } else {
            continue;
        }
        formatter.InsertRow(row++, name, FieldText(agent.name).c_str(), agent.inactive == 0 ? "Yes" : "No");
    }
    formatter.Print();
    return 0;
}
