// ycreate repset: creates a replication set for the replication agent of one
// client, either from a replication policy (-rp) or with a destination host
// (-dh) that may carry filter paths, a common base folder, a description and
// an allow-recovery-point flag. Exactly one of -rp and -dh is given.

#include <cstring>
#include <list>
#include <string>

#include "commands/protection/ReplicationAgent.h"
#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/Pods.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr size_t kSetNameLimit = 32;

// The options of one call, filled by the option loop and the argument file.
struct RepSetArgs {
    std::string hubserve;
    std::string policy;
    std::string clientName;
    std::string agentTypeName;
    std::string setName;
    std::string allowRecoveryPoint;
    std::string destinationHost;
    std::string description;
    std::string commonBaseFolder;
    std::list<std::string> filterPaths;
    std::string inputFile;

    static const RecordFields<RepSetArgs>& fields();
};

// A text option whose empty value ends the command at once.
Stop NonEmpty(CommandFrame& frame, std::string& value, const char* message) {
    frame.parser->getArgument(value, false);
    if (!value.empty()) return kGoOn;
    frame.out.DisplayError(kErrInvalidArgument, "%s", message);
    return StopWith(kFailure);
}
Stop TakePolicy(CommandFrame& frame, RepSetArgs& args) {
    return NonEmpty(frame, args.policy, "Replication Policy [ -rp ] should be non empty");
}
Stop TakeDestinationHost(CommandFrame& frame, RepSetArgs& args) {
    return NonEmpty(frame, args.destinationHost, "DestinationHost [ -dh ] should be non empty");
}
Stop TakeCommonBaseFolder(CommandFrame& frame, RepSetArgs& args) {
    return NonEmpty(frame, args.commonBaseFolder, "CommonBaseFolder should be non empty");
}
Stop AddFilterPath(CommandFrame& frame, RepSetArgs& args) {
    std::string path;
    frame.parser->getArgument(path, false);
    if (!path.empty()) args.filterPaths.push_back(path);
    return kGoOn;
}
// The filter paths of the file are appended to those of the options.
int AppendFilterPaths(InputFileParser& file, const char* key, RepSetArgs& args, std::string&) {
    std::list<std::string> paths;
    if (file.GetValues(key, paths) == 0) args.filterPaths.splice(args.filterPaths.end(), paths);
    return 0;
}

using Args = RepSetArgs;
const RecordFields<Args>& RepSetArgs::fields() {
    static const RecordFields<Args> fields{
        .rows = {
            {.option = "hs", .key = "server", .label = "\nHubserve: [", .field = &Args::hubserve,
             .kind = FieldKind::Hubserve},
            {.option = "rp", .key = "replicationpolicy", .label = "RepSet Policy: [", .field = &Args::policy,
             .help = Optional({"replicationpolicy", "Replication Set Policy"}), .take = TakePolicy},
            {.option = "c", .key = "client", .label = "Client Name: [", .field = &Args::clientName,
             .help = kClientHelp},
            {.option = "a", .key = "dataagent", .label = "Datapod Name: [", .field = &Args::agentTypeName,
             .help = kAgentTypeHelp},
            {.option = "n", .key = "repsetname", .label = "repset Name: [", .field = &Args::setName,
             .help = {"repsetname", "Replication Set Name"}},
            {.option = "dh", .key = "destinationhost", .label = "destination Host: [", .field = &Args::destinationHost,
             .help = Optional({"destinationhost", "Destination Host"}), .take = TakeDestinationHost},
            {.option = "fp", .key = "filterpaths", .label = "filter Paths: [", .field = &Args::filterPaths,
             .help = Optional({"filterpath", "Filter File Path/Pattern"}), .take = AddFilterPath,
             .read = AppendFilterPaths, .about = "filter paths, added to those of -fp (one value a line)"},
            {.option = "arp", .key = "allowrecoverypoint", .label = "Allow Recovery Point: [",
             .field = &Args::allowRecoveryPoint,
             .help = Optional({"allowrecoverypoint(y|n)", "Allow Recovery Point(y|n)"})},
            {.key = "description", .field = &Args::description, .about = "the replication set's description"},
            {.option = "commonbasefolder", .key = "commonbasefolder", .field = &Args::commonBaseFolder,
             .help = Optional({"commonbasefolder)", "CommonBaseFolderPath"}), .take = TakeCommonBaseFolder},
            {.option = "af", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile},
        },
        .inputLevel = 1,
    };
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("ycreate repset");

CommandOptions RepSetOptionTable(CommandFrame& frame, RepSetArgs& args) {
    CommandOptions options =
        RecordOptions(frame, args, "Creates a Replication Set",
                      {"hs", "rp", "c", "a", "n", "dh", "fp", "arp", "commonbasefolder", "tf", "tk", "af", "h"});
    options.helpCount = 12;
    return options;
}

// Everything one call works with.
struct RepSetCall {
    RepSetArgs args;
    int agentType = 0;
    int allowRecoveryPoint = 0;
    _YGetApplicationTypesParameters agentRequest;
    _YGetReplicationSetsParameters setRequest;
    _YCLCreateRepsetParameters policyRequest;
    _YCLCreateRepsetNewParameters destinationRequest;
};

// The checks made before the session opens.
Stop CheckOptions(CommandFrame& frame, RepSetCall& call) {
    OutputFormatter& out = frame.out;
    const RepSetArgs& args = call.args;
    const bool destinationRoad = !args.destinationHost.empty();
    if (args.clientName.empty()) return NotSpecified(out, frame.help, "Client name");
    if (args.policy.empty() && !destinationRoad) {
        out.DisplayError(kErrMissingValue,
                         "Either ReplicationPolicy[ -rp ] or DestinationHost [ -dh ] should be passed");
        return StopWith(kFailure);
    }
    if (!args.policy.empty() && destinationRoad) {
        out.DisplayError(kErrInvalidArgument,
                         "Either ReplicationPolicy[ -rp ] or DestinationHost [ -dh ] can be passed");
        return StopWith(kFailure);
    }
    if (args.agentTypeName.empty()) return NotSpecified(out, frame.help, "Datapod");
    if (!KnownAgentType(out, args.agentTypeName, call.agentType)) return StopWith(kUsageError);
    if (!PodFactory::GetPod(call.agentType)) return UnsupportedAgentType(out, args.agentTypeName);
    if (args.setName.empty()) return NotSpecified(out, frame.help, "RepSet Name name");
    if (args.setName.size() > kSetNameLimit) {
        out.DisplayError(kErrTooLong, "RepSet name cannot be more than 32 characters");
        return StopWith(kUsageError);
    }
    if (!FitsNewName(out, kSetNameLimit + 1, args.setName, "RepSet name")) return StopWith(kUsageError);
    const std::string& arp = args.allowRecoveryPoint;
    if (arp == "y" || arp == "Y") {
        call.allowRecoveryPoint = 1;
    } else if (!arp.empty() && arp != "n" && arp != "N") {
        out.DisplayError(kErrInvalidArgument, "Allow Replication Point[ -arp ] should be either 'y' or 'n'");
        return StopWith(kFailure);
    }
    // Every text bound for a fixed field is refused now when it does not fit.
    const bool fits = CopyField(out, call.agentRequest.clientName, args.clientName, "Client name") &&
                      CopyField(out, call.setRequest.clientName, args.clientName, "Client name") &&
                      (!destinationRoad ||
                       (CopyField(out, call.destinationRequest.clientName, args.clientName, "Client name") &&
                        CopyField(out, call.destinationRequest.appName, args.agentTypeName, "Datapod") &&
                        CopyField(out, call.destinationRequest.destinationHost, args.destinationHost,
                                  "Destination Host")));
    return fits ? kGoOn : StopWith(kUsageError);
}

Stop CreateSet(CommandFrame& frame, RepSetCall& call) {
    OutputFormatter& out = frame.out;
    const RepSetArgs& args = call.args;
    EntityList<Clients> clients;
    int clientIndex = -1;
    if (Stop stop = LookUpEntity<Clients>(out, clients, args.clientName, {}, clientIndex)) return stop;
    const _YClientInfo& client = clients.items[clientIndex];
    if (Stop stop = RefuseDeconfigured(out, client)) return stop;
    const bool destinationRoad = !args.destinationHost.empty();
    int destinationId = 0;
    if (destinationRoad) {
        if (Stop stop = FindEntityId<Clients>(out, clients, args.destinationHost,
                                              {.match = Match::First, .notFound = "Invalid Destination Host %s"},
                                              destinationId))
            return stop;
    }
    SdkArray<_YReplicationSetInfo> sets;
    if (Stop stop = FetchReplicationSets(out, client, call.agentType, call.agentRequest, call.setRequest, sets))
        return stop;
    // A WBA agent keeps one set per client.
    if (call.agentType == kWba && sets.size() > 0) {
        out.DisplayError(kErrInvalidArgument, "Creation of repset failed.Only one repset is supported for WBA.");
        return StopWith(kFailure);
    }
    for (const _YReplicationSetInfo& set : sets) {
        if (FieldText(set.name) == args.setName) {
            out.DisplayError(kErrInvalidArgument, "Duplicate Repset name [%s].", args.setName.c_str());
            return StopWith(kFailure);
        }
    }

    YSDKResult result = 0;
    if (!destinationRoad) {
        _YCLCreateRepsetParameters& request = call.policyRequest;
        request.policyName = args.policy;
        request.clientName = args.clientName;
        request.appType = call.agentType;
        request.replicationSetName = args.setName;
        result = YSDKCreateRepSet(&request);
    } else {
        _YCLCreateRepsetNewParameters& request = call.destinationRequest;
        request.kind = 1;
        request.clientId = client.id;
        request.appType = call.agentType;
        request.replicationSetName = args.setName;
        request.description = args.description;
        request.filterPaths.assign(args.filterPaths.begin(), args.filterPaths.end());
        request.allowRecoveryPoint = call.allowRecoveryPoint;
        request.commonBaseFolder = args.commonBaseFolder;
        request.destinationClientId = destinationId;
        result = YSDKCreateRepSetNew(&request);
    }
    if (result != 0) return SdkFailed(out, result);
    return kGoOn;
}

}  // namespace

int yclCreateRepSet(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("repset", args, mode, out, argvMode, argv, argc);
    RepSetCall call;
    if (Stop stop = frame.ReadOptions(RepSetOptionTable(frame, call.args))) return stop.code();
    if (Stop stop = ApplySession(frame, call.args)) return stop.code();
    if (Stop stop = CheckOptions(frame, call)) return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = CreateSet(frame, call)) return stop.code();
    frame.out.SPrintf("Created repset successfully.\n");
    g_evDebug.debugLvl(1, "Created repset[%s] successfully", call.args.setName.c_str());
    return frame.FinishSession(kSuccess);
}
