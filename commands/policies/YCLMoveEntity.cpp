// yoperation move: moves an Oracle instance from one client to another. The
// operator names candidate source clients; the instance must lie on exactly
// one of them, under the Oracle Datapod named.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/AgentFamilies.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/Pods.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The values of options and argument file. No option fills the backup set or
// the subclient: they are sent empty.
struct YCLMoveEntityArgs {
    std::string server;
    std::list<std::string> sourceClients;
    std::string appTypeName;
    std::string instanceName;
    std::string backupSetName;
    std::string subclientName;
    std::string destinationClientName;
    std::string inputFile;

    static const RecordFields<YCLMoveEntityArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

// A source name is taken whole: a comma does not split it.
Stop AddSource(CommandFrame& frame, YCLMoveEntityArgs& record) {
    std::string name;
    frame.parser->getArgument(name, false);
    record.sourceClients.push_back(name);
    return kGoOn;
}

using Args = YCLMoveEntityArgs;
const RecordFields<Args>& YCLMoveEntityArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .key = "server", .label = "\nHubserv Name: [", .field = &Args::server,
         .kind = FieldKind::Hubserve},
        {.option = "sc", .key = "sourceclient", .label = "Source Clients:[", .field = &Args::sourceClients,
         .help = {"sourceclient", "Source client computer name"}, .take = AddSource},
        {.option = "a", .key = "dataagent", .label = "ApplicationType:[", .field = &Args::appTypeName,
         .help = kAgentTypeHelp},
        {.option = "i", .key = "instance", .label = "Instance Name:[", .field = &Args::instanceName,
         .help = {"instance", "Instance name to be moved"}},
        {.label = "BackupSet Name:[", .field = &Args::backupSetName},
        {.label = "Subclient Name:[", .field = &Args::subclientName},
        {.option = "dc", .key = "destinationclient", .label = "Dest Client Name:[",
         .field = &Args::destinationClientName,
         .help = {"destinationclient", "Destination client name"}},
        {.option = "af", .label = "Input File:[ ", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile,
         .ending = "]"},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("yoperation move");

Stop Refuse(OutputFormatter& out, int code, const char* message) {
    out.DisplayError(code, "%s", message);
    return StopWith(kUsageError);
}

// The checks before the session; the type's capability object is kept for the log.
Stop CheckOptions(CommandFrame& frame, const YCLMoveEntityArgs& record, int& agentType, std::unique_ptr<Pod>& pod) {
    OutputFormatter& out = frame.out;
    if (record.sourceClients.empty()) {
        (void)Refuse(out, kErrMissingValue, "Atleast one source client name should be specified");
        frame.Usage();
        return StopWith(kUsageError);
    }
    if (record.destinationClientName.empty()) return NotSpecified(out, frame.help, "Destination client name");
    if (record.appTypeName.empty()) return NotSpecified(out, frame.help, "Datapod");
    if (!KnownAgentType(out, record.appTypeName, agentType)) return StopWith(kUsageError);
    pod = PodFactory::GetPod(agentType);
    if (!pod) return UnsupportedAgentType(out, record.appTypeName);
    if (!IsOracleType(agentType))
        return Refuse(out, kErrInvalidArgument, "Only Oracle Datapod is supported by this command");
    if (record.instanceName.empty()) return NotSpecified(out, frame.help, "Instance name");
    return kGoOn;
}

// The source that holds the instance, and the instance's id.
struct Holder {
    bool found = false;
    int instanceId = 0;
};

// Looks for the instance on one source: skipped when the source lacks the
// Datapod or holds no instance of the name; a second holder is an error.
Stop SearchSource(OutputFormatter& out, int sourceId, int agentType, const YCLMoveEntityArgs& record,
                  _YGetInstancesParameters& instanceRequest, Holder& holder) {
    _YGetApplicationTypesParameters agentRequest;
    agentRequest.clientId = sourceId;
    SdkArray<_YAppTypeInfo> agents;
    if (Stop stop = Listed(out, YSDKGetApplicationTypes(&agentRequest, &agents.items, &agents.count), agents))
        return stop;
    bool installed = false;
    for (const _YAppTypeInfo& agent : agents) installed = installed || agent.id == agentType;
    if (!installed) return kGoOn;

    instanceRequest.clientId = sourceId;
    instanceRequest.appType = agentType;
    SdkArray<_YInstanceInfo> instances;
    if (Stop stop = Listed(out, YSDKGetInstances(&instanceRequest, &instances.items, &instances.count), instances))
        return stop;
    // The last instance of the name in any case, unless one is spelled exactly so.
    const int index = FindNamed(instances, record.instanceName, Match::Last, Names::ExactFirst);
    if (index == kAmbiguousName) return AmbiguousName(out, "Instance", record.instanceName);
    if (index < 0) return kGoOn;
    if (holder.found) {
        out.DisplayError(kErrInvalidArgument, "%s %s is present in more than one source clients specified",
                         "Instance", record.instanceName.c_str());
        return StopWith(kFailure);
    }
    holder.found = true;
    holder.instanceId = instances.items[index].id;
    return kGoOn;
}

Stop Move(OutputFormatter& out, const YCLMoveEntityArgs& record, int agentType, _YMoveEntityParameters& request) {
    EntityList<Clients> clients;
    if (Stop stop = FetchEntities<Clients>(out, clients)) return stop;
    // Each name takes the client spelled exactly so, else the destination the
    // last and a source the first that differs only in case.
    int destination = -1;
    if (Stop stop = FindEntity<Clients>(out, clients, record.destinationClientName,
                                        {.names = Names::ExactFirst, .word = "destination client"}, destination))
        return stop;
    std::vector<int> sourceIds;
    for (const std::string& source : record.sourceClients) {
        int id = 0;
        if (Stop stop = FindEntityId<Clients>(
                out, clients, source, {.match = Match::First, .names = Names::ExactFirst, .word = "source client"}, id))
            return stop;
        sourceIds.push_back(id);
    }

    _YGetInstancesParameters instanceRequest;
    // The agent word fits: it is a name of the catalogue.
    CopyField(out, instanceRequest.appName, record.appTypeName, "Datapod");
    Holder holder;
    for (int sourceId : sourceIds) {
        if (Stop stop = SearchSource(out, sourceId, agentType, record, instanceRequest, holder)) return stop;
    }
    if (!holder.found) {
        out.DisplayError(kErrInvalidArgument, "%s %s is not found in any of the source clients specified", "Instance",
                         record.instanceName.c_str());
        return StopWith(kFailure);
    }

    request.sourceClients.assign(record.sourceClients.begin(), record.sourceClients.end());
    request.appType = agentType;
    request.instanceId = holder.instanceId;
    request.destinationClientId = clients.items[destination].id;
    if (YSDKResult result = YSDKMoveEntity(&request)) return SdkFailed(out, result);
    return kGoOn;
}

}  // namespace

int yclMoveEntity(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("move", args, mode, out, argvMode, argv, argc);
    YCLMoveEntityArgs record;
    const CommandOptions options = RecordOptions(
        frame, record, "Moves an entity from one client to another (currently moving of only oracle instance is supported)",
        {"hs", "sc", "a", "i", "dc", "tf", "tk", "af", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();

    OutputFormatter& output = frame.out;
    int agentType = 0;
    std::unique_ptr<Pod> pod;
    if (Stop stop = CheckOptions(frame, record, agentType, pod)) return stop.code();
    // The typed names travel in the request beside the ids found for them.
    _YMoveEntityParameters request;
    if (!CopyField(output, request.appName, record.appTypeName, "Datapod") ||
        !CopyField(output, request.instanceName, record.instanceName, "Instance name") ||
        !CopyField(output, request.destinationClientName, record.destinationClientName, "Destination client name"))
        return kUsageError;
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s],SupportBackupSets[%s]", record.appTypeName.c_str(),
                       pod->SupportsInstances() ? "Yes" : "No", pod->SupportsBackupSets() ? "Yes" : "No");

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = Move(output, record, agentType, request)) return stop.code();
    output.SPrintf("Move operation successful.\n");
    g_evDebug.debugLvl(10, "Move operation successful.");
    return frame.FinishSession(kSuccess);
}
