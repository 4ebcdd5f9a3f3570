// ylist dataagent: the data agents installed on one client, with the generic
// file-system agents of a current client shown as one row; or, with -all,
// every agent type name of the catalogue without asking the Hubserve.

#include <list>
#include <map>
#include <set>

#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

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
    return kSuccess;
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
    CommandFrame frame("dataagent", args, mode, out, argvMode, argv, argc);
    std::string clientName;
    bool all = false;
    if (Stop stop = frame.ReadOptions(
            {"Lists down all the Datapods installed on the given client computer",
             {Option::Hubserver(), {"all", all, {nullptr, "Lists all Datapods available in hubserve", Shown::Optional}},
              {"c", clientName, kClientHelp}, Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (all) return ListAllAgentTypes(frame.out);
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (clientName.empty()) return NotSpecified(frame.out, frame.help, "Client name").code();
    // The request carries the name as typed.
    _YGetApplicationTypesParameters request;
    if (!CopyField(frame.out, request.clientName, clientName, "Client name")) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YClientInfo> clients;
    int chosen = -1;
    if (Stop stop = LookUpEntity<Clients>(frame.out, clients, clientName, {}, chosen, clientName)) return stop.code();
    request.clientId = clients.items[chosen].id;
    const int release = clients.items[chosen].release;

    SdkArray<_YAppTypeInfo> agents;
    if (Stop stop = Listed(frame.out, YSDKGetApplicationTypes(&request, &agents.items, &agents.count), agents))
        return stop.code();
    if (Stop stop = frame.Close()) return stop.code();

    OutputFormatter& formatter = frame.out;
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
    return kSuccess;
}
