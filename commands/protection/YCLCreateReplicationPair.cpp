// ycreate replicationpair: adds a pair of a source path and its destination
// path to an existing replication set of a client. The destination is given
// (-dpath) or built from the set's common base folder (-commonbasefolder y):
// the base folder, a backslash and the source path without its first colon.
// Error lines begin with "repset", the word of the set creation.

#include <ctime>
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
constexpr size_t kPathField = 1024;  // the longest path the Hubserve keeps, with its terminator

struct PairArgs {
    std::string hubserve;
    std::string clientName;
    std::string agentTypeName;
    std::string setName;
    std::string sourcePath;
    std::string destinationPath;
    std::string commonBaseFolder;

    static const RecordFields<PairArgs>& fields();
};

using Args = PairArgs;
const RecordFields<Args>& PairArgs::fields() {
    static const RecordFields<Args> fields{
        .rows = {
            {.option = "hs", .label = "\nHubserve: [", .field = &Args::hubserve, .kind = FieldKind::Hubserve},
            {.option = "c", .label = "Client Name: [", .field = &Args::clientName, .help = kClientHelp},
            {.option = "a", .label = "Datapod Name: [", .field = &Args::agentTypeName, .help = kAgentTypeHelp},
            {.option = "repset", .label = "repset Name: [", .field = &Args::setName,
             .help = {"repsetname", "Replication Set Name"}},
            {.option = "spath", .label = "source path: [", .field = &Args::sourcePath,
             .help = {"sourcepath", "Source Path"}},
            {.option = "dpath", .label = "destination path: [", .field = &Args::destinationPath,
             .help = Optional({"destinationpath", "Destination Path"})},
            {.option = "commonbasefolder", .label = "common BaseFolder: [", .field = &Args::commonBaseFolder,
             .help = Optional({"usecommonbasefolder(y/n)", "Use Common Base Folder Path"})},
        },
        .inputLevel = 1,
    };
    return fields;
}

struct PairCall {
    PairArgs args;
    int agentType = 0;
    _YGetApplicationTypesParameters agentRequest;
    _YGetReplicationSetsParameters setRequest;
    _YCLCreateReplicationPairParameters request;
};

// The checks made before the session opens.
Stop CheckOptions(CommandFrame& frame, PairCall& call) {
    OutputFormatter& out = frame.out;
    const PairArgs& args = call.args;
    if (args.clientName.empty()) return NotSpecified(out, frame.help, "Client name");
    if (args.setName.empty()) {
        out.DisplayError(kErrMissingValue, "Replication Name not specified");
        return StopWith(kFailure);
    }
    if (args.setName.size() > kSetNameLimit) {
        out.DisplayError(kErrTooLong, "RepSet name cannot be more than 32 characters");
        return StopWith(kUsageError);
    }
    if (args.agentTypeName.empty()) return NotSpecified(out, frame.help, "Datapod");
    if (args.destinationPath.empty() && args.commonBaseFolder.empty()) {
        out.DisplayError(kErrMissingValue, "Either Destination Path[ -dpath ] or Common Base Folder [ "
                                           "-commonbasefolder ] should be passed");
        frame.Usage();
        return StopWith(kUsageError);
    }
    if (!args.destinationPath.empty() && !args.commonBaseFolder.empty()) {
        out.DisplayError(kErrInvalidArgument, "Either Destination Path[ -dpath ] or Common Base Folder [ "
                                              "-commonbasefolder ] can be passed");
        return StopWith(kFailure);
    }
    if (!KnownAgentType(out, args.agentTypeName, call.agentType)) return StopWith(kUsageError);
    if (!PodFactory::GetPod(call.agentType)) return UnsupportedAgentType(out, args.agentTypeName);
    const bool fits = CopyField(out, call.agentRequest.clientName, args.clientName, "Client name") &&
                      CopyField(out, call.setRequest.clientName, args.clientName, "Client name") &&
                      CopyField(out, call.request.clientName, args.clientName, "Client name") &&
                      CopyField(out, call.request.appName, args.agentTypeName, "Datapod") &&
                      FitsField(out, kPathField, args.sourcePath, "Source path") &&
                      FitsField(out, kPathField, args.destinationPath, "Destination path");
    return fits ? kGoOn : StopWith(kUsageError);
}

// The destination under -commonbasefolder: built from the set's base folder
// with y, left empty with n.
Stop BuildDestination(OutputFormatter& out, const PairArgs& args, const std::string& baseFolder,
                      std::string& destination) {
    const std::string& choice = args.commonBaseFolder;
    if (choice == "n" || choice == "N") return kGoOn;
    if (choice != "y" && choice != "Y") {
        out.DisplayError(kErrInvalidArgument, "CommonBaseFolder should be either 'y' or 'n'");
        return StopWith(kFailure);
    }
    if (baseFolder.empty()) {
        out.DisplayError(kErrInvalidArgument,
                         "Common Base Folder Path for replication set [%s] is empty. Destination path should be "
                         "passed. ",
                         args.setName.c_str());
        return StopWith(kFailure);
    }
    destination = baseFolder + "\\";
    g_evDebug.debugLvl(1, "Destination Path:%s", destination.c_str());
    // A path without a drive colon (a Unix path) is appended unchanged.
    std::string source = args.sourcePath;
    if (const size_t colon = source.find(':'); colon != std::string::npos) source.erase(colon, 1);
    destination += source;
    g_evDebug.debugLvl(1, "Destination Path:%s", destination.c_str());
    return FitsField(out, kPathField, destination, "Destination path") ? kGoOn : StopWith(kUsageError);
}

Stop CreatePair(CommandFrame& frame, PairCall& call) {
    OutputFormatter& out = frame.out;
    const PairArgs& args = call.args;
    EntityList<Clients> clients;
    int clientIndex = -1;
    if (Stop stop = LookUpEntity<Clients>(out, clients, args.clientName, {.match = Match::First}, clientIndex))
        return stop;
    const _YClientInfo& client = clients.items[clientIndex];
    if (Stop stop = RefuseDeconfigured(out, client)) return stop;
    SdkArray<_YReplicationSetInfo> sets;
    if (Stop stop = FetchReplicationSets(out, client, call.agentType, call.agentRequest, call.setRequest, sets))
        return stop;
    const _YReplicationSetInfo* set = nullptr;
    for (const _YReplicationSetInfo& entry : sets) {
        if (FieldText(entry.name) == args.setName) {
            set = &entry;
            break;
        }
    }
    if (!set) {
        out.DisplayError(kErrInvalidArgument, "Invalide Repset name [%s].", args.setName.c_str());
        return StopWith(kFailure);
    }
    std::string destination = args.destinationPath;
    if (destination.empty())
        if (Stop stop = BuildDestination(out, args, set->commonBaseFolder, destination)) return stop;

    _YCLCreateReplicationPairParameters& request = call.request;
    request.kind = 1;
    request.clientId = client.id;
    request.appType = call.agentType;
    request.replicationSetName = args.setName;
    request.replicationSetId = set->id;
    request.sourcePath = args.sourcePath;
    request.destinationPath = destination;
    request.creationTime = static_cast<int>(std::time(nullptr));
    g_evDebug.debugLvl(1, "replication Pair Params:%s", request.c_str().c_str());
    if (YSDKResult result = YSDKCreateReplicationPair(&request)) return SdkFailed(out, result);
    return kGoOn;
}

}  // namespace

int yclCreateReplicationPair(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                             int argc) {
    CommandFrame frame("repset", args, mode, out, argvMode, argv, argc);
    // Errors carry the word "repset"; the help and usage name the command itself.
    frame.help.name = "replicationpair";
    PairCall call;
    const CommandOptions options =
        RecordOptions(frame, call.args, "Creates a Replication Pair",
                      {"hs", "c", "a", "repset", "spath", "dpath", "commonbasefolder", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, call.args)) return stop.code();
    if (Stop stop = CheckOptions(frame, call)) return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = CreatePair(frame, call)) return stop.code();
    frame.out.SPrintf("Created  Replication Pair Successfully.\n");
    g_evDebug.debugLvl(1, "Created replication Pair Successfully With SourcePath:[%s] and Destination Path:[%s] ",
                       call.request.sourcePath.c_str(), call.request.destinationPath.c_str());
    return frame.FinishSession(kSuccess);
}
