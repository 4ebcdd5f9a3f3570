// ydelete backupset: deletes one backup set of a client's file-system or NAS
// agent. The agent's default backup set is refused; before deleting, the
// operator confirms that archived data will be pruned, unless -skc is given.

#include "services/AgentFamilies.h"
#include "sdk/YSDK.h"
#include "services/ArchiveConfirmation.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The values of options and argument file. No option fills the instance name:
// it is sent empty, as the agent types of the command have no instances.
struct YCLDeleteBackupsetArgs {
    std::string hsName;
    std::string clientName;
    std::string appTypeName;
    std::string instanceName;
    std::string backupSetName;
    std::string inputFile;

    static const RecordFields<YCLDeleteBackupsetArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

using Args = YCLDeleteBackupsetArgs;
const RecordFields<Args>& YCLDeleteBackupsetArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .key = "server", .label = "\nHS: [", .field = &Args::hsName, .kind = FieldKind::Hubserve},
        {.option = "c", .key = "client", .label = "Client Name: [", .field = &Args::clientName, .help = kClientHelp},
        {.option = "a", .key = "dataagent", .label = "Datapod Name: [", .field = &Args::appTypeName,
         .help = kAgentTypeHelp},
        {.label = "Instance Name: [", .field = &Args::instanceName},
        {.option = "b", .key = "backupset", .label = "BackupSet Name: [", .field = &Args::backupSetName,
         .help = {"backupset", "Name of the Backupset to be deleted"}},
        {.option = "af", .label = "Input File: [", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("ydelete backupset");

Stop Refuse(OutputFormatter& out, const char* message) {
    out.DisplayError(kErrInvalidArgument, "%s", message);
    return StopWith(kUsageError);
}

// The checks before the session: names given, an agent type the command takes.
Stop CheckOptions(CommandFrame& frame, DrillDown& drill, const std::string& backupSetName) {
    OutputFormatter& out = frame.out;
    if (drill.clientName.empty()) return NotSpecified(out, frame.help, "Client name");
    if (drill.agentTypeName.empty()) return NotSpecified(out, frame.help, "Datapod");
    if (!KnownAgentType(out, drill.agentTypeName, drill.agentType)) return StopWith(kUsageError);
    if (!IsFileSystemType(drill.agentType))
        return Refuse(out, "Only FileSystem and NAS Datapods are supported by this command");
    if (Stop stop = AskCapabilities(out, drill)) return stop;
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s]", drill.agentTypeName.c_str(), drill.hasInstances ? "Yes" : "No");
    if (backupSetName.empty()) return NotSpecified(out, frame.help, "BackupSet name");
    return PrepareRequests(out, drill);
}

// In the session: the client, its agent, the agent's instance and the backup
// set, refused when deconfigured or the default one.
Stop Resolve(OutputFormatter& out, DrillDown& drill) {
    if (Stop stop = ResolveClient(out, drill, false)) return stop;
    if (Stop stop = ResolveAgentType(out, drill)) return stop;
    if (Stop stop = FetchInstances(out, drill)) return stop;
    if (Stop stop = ChooseInstance(out, drill, false)) return stop;
    if (Stop stop = FetchBackupSets(out, drill)) return stop;
    if (Stop stop = ChooseBackupSet(out, drill, true)) return stop;
    if (drill.backupSets.items[drill.backupSetIndex].isDefault != 0) return SdkFailed(out, kSdkDefaultBackupSet);
    return kGoOn;
}

}  // namespace

int yclDeleteBackupSet(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                       int argc) {
    CommandFrame frame("backupset", args, mode, out, argvMode, argv, argc);
    ArchiveConfirmation confirmation;
    YCLDeleteBackupsetArgs record;
    bool skipConfirmation = false;
    const CommandOptions options =
        RecordOptions(frame, record, "Deletes a Backupset", {"hs", "c", "a", "b", "tf", "tk", "af", "skc", "h"},
                      {{"skc", skipConfirmation, Optional({"skip confirmation", "skips confirmation"})}});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();

    OutputFormatter& output = frame.out;
    DrillDown drill;
    TakeNames(drill, record);
    drill.refuseDeconfigured = true;
    // A deletion does not guess among twins none of which is spelled as typed.
    drill.names = Names::ExactFirst;
    if (Stop stop = CheckOptions(frame, drill, record.backupSetName)) return stop.code();
    _YDeleteBackupSetParameters request;
    // The names fit: PrepareRequests has copied each into a field of the same size.
    CopyField(output, request.clientName, record.clientName, "Client name");
    CopyField(output, request.appName, record.appTypeName, "Datapod");
    CopyField(output, request.backupSetName, record.backupSetName, "Backupset name");

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = Resolve(output, drill)) return stop.code();

    KsEntities::GenericEntity& entity = confirmation.entity;
    SetEntityField(entity, EntityField::ClientId, drill.clientId);
    SetEntityField(entity, EntityField::ClientName, record.clientName);
    SetEntityField(entity, EntityField::AgentTypeName, FieldText(drill.agentInfo.name));
    SetEntityField(entity, EntityField::Type, kBackupSetEntity);
    SetEntityField(entity, EntityField::BackupSetId, drill.backupSetId);
    SetEntityField(entity, EntityField::BackupSetName, record.backupSetName);
    confirmation.AddEntity();
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;

    // Reference copy jobs are not asked about for a backup set.
    const Confirmation answer =
        skipConfirmation ? Confirmation::Confirmed : ConfirmArchivedDataDeletion(output, confirmation, kArchiverJobs);
    if (answer == Confirmation::Failed) return kFailure;
    if (answer == Confirmation::Declined) {
        // Nothing is deleted, the session is closed and the code is 0.
        if (Stop stop = frame.Close()) return stop.code();
        return kSuccess;
    }
    if (YSDKResult code = YSDKDeleteBackupSet(&request)) return SdkFailed(output, code).code();
    output.SPrintf("Deleted backupset successfully.\n");
    NameDeletedTwin(output, drill.backupSets, drill.backupSetIndex, "The backup set deleted is");
    g_evDebug.debugLvl(1, "Deleted backupset[%s] successfully", record.backupSetName.c_str());
    return frame.FinishSession(kSuccess);
}
