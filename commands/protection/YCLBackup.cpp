// yoperation backup: starts an immediate backup job of one subclient, named by
// client, agent type, instance, backup set and subclient or given by its id
// (-scid), and prints the new job's id.

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "commands/protection/BackupArgs.h"
#include "commands/protection/BackupOptions.h"
#include "kslib/Files.h"
#include "sdk/YSDK.h"
#include "services/AgentFamilies.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/JobOutput.h"
#include "services/Lookups.h"
#include "services/Messages.h"
#include "services/OptionTables.h"
#include "services/RequestXml.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr size_t kNameField = 1024;
// The request XML of -inic goes to the argument file's name with this appended.
// Advanced option positions that the Oracle rules set.
constexpr int kAllInstancesPosition = 25;  // YB_BKP_ALL_INSTANCE
constexpr int kOracleLogPosition = 26;     // YB_ORACLE_LOG_BKP
// The entity kind of an instance, and its flag of an on-demand instance.
constexpr int kInstanceEntity = 3;
constexpr int kOnDemandInstance = 0x4;
// Archive-log selection types for a name that is empty or unknown.
constexpr int kArchiveLogAll = 7;     // YB_ARCH_LOG_ALL
constexpr int kArchiveLogNoType = 0;  // YB_ARCH_LOG_NO_TYPE

struct BackupTypeWord {
    const char* word;
    int bit;
};
// Matched exactly, with case.
constexpr BackupTypeWord kBackupTypes[] = {{"Y_FULL", 0x1},  {"Y_INC", 0x2},           {"Y_DIFF", 0x4},
                                           {"Y_SYNTH", 0x40}, {"Y_PRESELECT", 0x1000000}, {"Y_ASR", 0x8000}};

// Replication agents need no backup type; image agents refuse differential backups.
bool IsReplicationType(int agentType) { return agentType == 47 || agentType == 84 || agentType == 50; }
bool IsImageType(int agentType) { return agentType == 65 || agentType == 75 || agentType == 76 || agentType == 87; }

// One instance-scripts entry: "<instance>,<script>", split at its first comma
// (both parts empty without one). A script "@<path>" names its file after the "@".
struct ScriptEntry {
    std::string instance;
    std::string script;

    explicit ScriptEntry(const std::string& text) {
        const size_t comma = text.find(',');
        if (comma == std::string::npos) return;
        instance = text.substr(0, comma);
        script = text.substr(comma + 1);
    }
    std::string path() const {
        const size_t at = script.find('@');
        return at == std::string::npos ? script : script.substr(at + 1);
    }
};

// Everything one call of the command works with.
struct BackupCall {
    explicit BackupCall(CommandFrame& frame)
        : out(frame.out), help(frame.help), connection(frame.connection), sdk(frame.sdk) {}

    OutputFormatter& out;
    YCMDHelp& help;
    _YCLBackupArgs args;
    _YInitializeParameters& connection;
    SdkSession& sdk;
    _YBackupParameters request;
    DrillDown drill;  // names as typed, the agent type, its capabilities, ids and the name road's lists
    bool nameRoad = true;
    bool instanceScripts = false;  // Oracle family with instance-scripts entries
    bool onDemand = false;         // the chosen instance is an on-demand instance
    int subclientId = 0;
    int storagePolicyId = 0;
    int exportLocationId = 0;
    int transitLocationId = 0;
    int alertId = 0;
};

Stop Refuse(OutputFormatter& out, int code, const char* format, const std::string& value, int result) {
    out.DisplayError(code, format, value.c_str());
    return StopWith(result);
}

// Every text that goes into a fixed field, refused before any SDK call when it
// does not fit. Texts sent whatever the road and agent type are copied now.
Stop CheckFieldSizes(BackupCall& call) {
    OutputFormatter& out = call.out;
    const _YCLBackupArgs& args = call.args;
    _YBackupParameters& request = call.request;
    if (call.nameRoad &&
        !(CopyField(out, request.clientName, args.clientName, "Client name") &&
          CopyField(out, request.appName, args.appTypeName, "Datapod") &&
          CopyField(out, request.instanceName, args.instanceName, "Instance name") &&
          CopyField(out, request.backupSetName, args.backupSetName, "Backupset name") &&
          CopyField(out, request.subclientName, args.subclientName, "Subclient name")))
        return StopWith(kUsageError);
    if (PrepareRequests(out, call.drill)) return StopWith(kUsageError);
    bool fits = CopyField(out, request.description, args.backupDescription, "Backup description") &&
                CopyField(out, request.sourceToDestination, args.sourceToDestination, "Source to destination") &&
                CopyField(out, request.entityNames, args.entityNames, "Entity names") &&
                CopyField(out, request.onDemandInputFile, args.onDemandInputFile, "On demand input file") &&
                CopyField(out, request.vssImportMap, args.vssImportMap, "VSS import map") &&
                CopyField(out, request.vssImportExecHost, args.vssImportExecHostName, "VSS import exec host name") &&
                CopyField(out, request.connectString, args.connectString, "Connect string") &&
                CopyField(out, request.storagePolicyName, args.storagePolicy, "Storage policy name") &&
                FitsField(out, kNameField, args.rmanLogFile, "rman log file") &&
                FitsField(out, kNameField, args.backupArchiveLog.likeExpression, "Like expression") &&
                FitsField(out, kNameField, args.deleteArchiveLog.likeExpression, "Like expression");
    for (auto entry = args.instanceScripts.begin(); fits && entry != args.instanceScripts.end(); ++entry) {
        const ScriptEntry script(*entry);
        fits = FitsField(out, kNameField, script.instance, "Instance name") &&
               FitsField(out, kNameField, script.script, "Instance script");
    }
    if (fits && args.convertIni && !args.inputFile.empty())
        fits = RequestXmlFileFits(out, args.inputFile);
    return fits ? kGoOn : StopWith(kUsageError);
}

// -scid: the session opens and the SDK resolves the subclient id.
Stop ResolveApplicationId(BackupCall& call) {
    const long long appId = std::strtoll(call.args.appId.c_str(), nullptr, 10);
    if (appId == 0) return Refuse(call.out, kErrInvalidArgument, "Invalid AppID[%S]", call.args.appId, 1);
    if (!call.sdk.Open(call.connection)) return StopWith(kFailure);
    _YApplicationIDInfo ids;
    if (YSDKResult code = YSDKProcessApplicationID(appId, &ids)) return SdkFailed(call.out, code);
    call.drill.clientId = static_cast<int>(ids.clientId);
    call.drill.agentType = static_cast<int>(ids.appType);
    call.drill.instanceId = static_cast<int>(ids.instanceId);
    call.drill.backupSetId = static_cast<int>(ids.backupSetId);
    call.subclientId = static_cast<int>(ids.subclientId);
    return kGoOn;
}

// 0x302 with the message and the usage line, which goes to the console
// whatever the command's mode; answers 1.
Stop MissingName(OutputFormatter& out, YCMDHelp& help, const char* message) {
    out.DisplayError(kErrMissingValue, "%s", message);
    YUsage(help, true, YAPI_CONSOLE, nullptr);
    return StopWith(kUsageError);
}

// The name road before the session: client and agent type named, the agent type known.
Stop RequireNames(BackupCall& call) {
    if (call.args.clientName.empty()) return MissingName(call.out, call.help, "Client name not specified");
    if (call.args.appTypeName.empty()) return MissingName(call.out, call.help, "Datapod not specified");
    return KnownAgentType(call.out, call.args.appTypeName, call.drill.agentType) ? kGoOn : StopWith(kUsageError);
}

// The backup type word, the option names, the media status names and the priority.
Stop CheckLevelAndOptions(BackupCall& call) {
    OutputFormatter& out = call.out;
    _YCLBackupArgs& args = call.args;
    _YBackupParameters& request = call.request;
    const int agentType = call.drill.agentType;
    if (!IsReplicationType(agentType)) {
        if (args.backupType.empty()) return NotSpecified(out, call.help, "Backup type");
        const BackupTypeWord* found = nullptr;
        for (const BackupTypeWord& type : kBackupTypes)
            if (args.backupType == type.word) found = &type;
        if (!found) return InvalidValue(out, "Backup type", args.backupType);
        request.levelAndOptions |= found->bit;
        if (IsImageType(agentType) && args.backupType == "Y_DIFF") {
            out.DisplayError(kErrUnsupportedOption, "Differential backups are not supported for IMAGE POD");
            return StopWith(kUsageError);
        }
    }
    unsigned int nasBits = static_cast<unsigned int>(request.nasOptions);
    const std::string unknownOption = GenerateBackupOptions(args.options, request.levelAndOptions,
                                                            request.advancedOptions, request.quickRecoveryOptions,
                                                            nasBits);
    request.nasOptions = static_cast<int>(nasBits);
    if (!unknownOption.empty()) return InvalidValue(out, "Backup option", unknownOption);
    const std::string unknownStatus = GetMediaStatusValues(args.mediaStatus, request.mediaStatusMask);
    if (!unknownStatus.empty()) return InvalidValue(out, "Media Status", unknownStatus);
    if (args.taskPriority < 0 || args.taskPriority > 999) {
        out.DisplayError(kErrInvalidArgument, "Invalid priority value (valid range 0-999)");
        return StopWith(kUsageError);
    }
    return kGoOn;
}

// Oracle family with instance scripts: a storage policy and the data type (DATA or LOG).
Stop CheckInstanceScriptOptions(BackupCall& call) {
    OutputFormatter& out = call.out;
    const _YCLBackupArgs& args = call.args;
    _YBackupParameters& request = call.request;
    if (args.storagePolicy.empty()) {
        out.DisplayError(kErrMissingValue, "Storage policy name is not specified");
        return StopWith(kUsageError);
    }
    if (args.dataType.empty()) {
        out.DisplayError(kErrMissingValue, "Backup data type is not specified");
        return StopWith(kUsageError);
    }
    if (!strcasecmp(args.dataType.c_str(), "DATA")) {
        request.dataStreams = args.streamCount;
    } else if (!strcasecmp(args.dataType.c_str(), "LOG")) {
        request.logStreams = args.streamCount;
        request.advancedOptions[kOracleLogPosition] = '1';
    } else {
        out.DisplayError(kErrMissingValue, "Invalid Backup data type is specified, valid values (DATA|LOG)");
        return StopWith(kUsageError);
    }
    request.advancedOptions[kAllInstancesPosition] = '1';
    call.instanceScripts = true;
    return kGoOn;
}

// One archive-log selection of the request; a date-time that is not valid ends the command.
Stop FillArchiveLog(BackupCall& call, const _YCLArchiveLogArgs& from, int typeForUnknown, _YCLArchiveLogParam& to) {
    to.selectionType = archivelogBy(from.type);
    if (to.selectionType == -1) to.selectionType = typeForUnknown;
    to.olderThanDays = from.olderThan;
    to.notOlderThanDays = from.notOlderThan;
    for (const std::string* time : {&from.startTime, &from.endTime}) {
        if (time->empty()) continue;
        if (YSDKResult code = VerifyTimeFormat(*time)) {
            (void)SdkFailed(call.out, code);
            return StopWith(kUsageError);
        }
    }
    to.startTime.dateTime = from.startTime;
    to.endTime.dateTime = from.endTime;
    to.startLsn = from.startLsn;
    to.endLsn = from.endLsn;
    to.startScn = from.startScn;
    to.endScn = from.endScn;
    to.deleteBackedUp = from.deleteLogFiles;
    if (!CopyField(call.out, to.likeExpression, from.likeExpression, "Like expression")) return StopWith(kUsageError);
    if (!from.destinations.empty()) to.hasDestinations = 1;
    to.destinations.assign(from.destinations.begin(), from.destinations.end());
    to.reserved = 0;
    return kGoOn;
}

// The archive-log rules of the Oracle family.
Stop FillArchiveLogs(BackupCall& call) {
    _YCLBackupArgs& args = call.args;
    if (args.incrementLevel == 0) args.incrementLevel = 1;
    if (args.backupArchiveLog.deleteLogFiles == -1) args.backupArchiveLog.deleteLogFiles = 1;
    if (args.deleteArchiveLog.deleteLogFiles == -1) args.deleteArchiveLog.deleteLogFiles = 0;
    Stop stop = FillArchiveLog(call, args.backupArchiveLog, kArchiveLogAll, call.request.backupArchiveLogs);
    if (!stop) stop = FillArchiveLog(call, args.deleteArchiveLog, kArchiveLogNoType, call.request.deleteArchiveLogs);
    call.request.corruptionLimit = args.maxCorruptions;
    call.request.diskRatio = args.rmanDiskRatio;
    return stop;
}

// The request's value fields from the argument record.
Stop FillRequest(BackupCall& call) {
    const _YCLBackupArgs& args = call.args;
    _YBackupParameters& request = call.request;
    request.xmlRequest = args.convertIni;
    request.appType = call.drill.agentType;
    request.priority = args.taskPriority;
    request.useVms = args.useVms;
    request.incrementalLevel = args.incrementLevel;
    request.cumulative = args.cumulative;
    request.quickRecoveryExecHostId = args.yrExecHostId;
    if (!args.transportableSnap.empty()) request.transportableSnap[0] = args.transportableSnap[0];
    request.retryHours = args.retryHours;
    request.retryCount = args.retryNo;
    request.quickRecoveryJobId = args.yrJobId;
    if (IsOracleType(call.drill.agentType) &&
        !CopyField(call.out, request.onDemandInputFile, args.rmanLogFile, "rman log file"))
        return StopWith(kUsageError);
    return kGoOn;
}

// Each instance-scripts entry becomes a script of the request for an instance
// of exactly that name: from the name road's instance list, or on the -scid
// road from a list asked for per entry.
Stop AddInstanceScripts(BackupCall& call) {
    OutputFormatter& out = call.out;
    for (const std::string& text : call.args.instanceScripts) {
        const ScriptEntry entry(text);
        if (entry.instance.empty() || entry.script.empty())
            return Refuse(out, kErrInvalidArgument, "Invalid InstanceScript name %s", text, 2);
        // Opened without waiting, so that a FIFO in place of a script cannot hold the command.
        if (kslib::Descriptor(kslib::openRegularFile(entry.path())).get() < 0)
            return Refuse(out, kErrInvalidArgument, "Script file, %s, does not exist, please specify a valid file name",
                          entry.path(), 1);
        SdkArray<_YInstanceInfo> fetched;
        if (!call.nameRoad) {
            call.drill.instanceRequest.clientId = call.drill.clientId;
            call.drill.instanceRequest.appType = call.drill.agentType;
            if (Stop stop = Listed(out, YSDKGetInstances(&call.drill.instanceRequest, &fetched.items, &fetched.count),
                                   fetched))
                return stop;
        }
        const SdkArray<_YInstanceInfo>& instances = call.nameRoad ? call.drill.instances : fetched;
        const bool listed = std::any_of(instances.begin(), instances.end(), [&](const _YInstanceInfo& instance) {
            return FieldText(instance.name) == entry.instance;
        });
        if (!listed) return InvalidName(out, "Instance", entry.instance);
        _YInstanceScript script;
        if (!CopyField(out, script.instanceName, entry.instance, "Instance name") ||
            !CopyField(out, script.scriptPath, entry.script, "Instance script"))
            return StopWith(kUsageError);
        call.request.instanceScripts.push_back(script);
    }
    call.request.advancedOptions[kAllInstancesPosition] = '1';
    return kGoOn;
}

// Instance scripts need an on-demand instance.
Stop CheckOnDemandAndAddScripts(BackupCall& call) {
    if (!call.instanceScripts) return kGoOn;
    if (!call.onDemand) {
        call.out.DisplayError(kErrInvalidArgument,
                              "Backup with instancescripts option cannot run without an On Demand instance, "
                              "please create an On Demand instance and try again");
        return StopWith(kFailure);
    }
    return AddInstanceScripts(call);
}

// -scid: whether the SDK's instance is an on-demand instance.
Stop ReadInstanceFlags(BackupCall& call) {
    _YEntityInfo entity;
    if (YSDKResult code = YSDKGetEntityInfo(call.drill.instanceId, kInstanceEntity, &entity))
        return SdkFailed(call.out, code);
    call.onDemand = (entity.flags & kOnDemandInstance) != 0;
    return CheckOnDemandAndAddScripts(call);
}

// The instance of the name road. In instance-scripts mode the first on-demand
// instance is taken; otherwise the shared choice: the first instance of an
// agent type without instances when none is named (its on-demand flag is not
// read), else the last of the name.
Stop ChooseBackupInstance(BackupCall& call) {
    DrillDown& drill = call.drill;
    const bool takeFirst = !drill.hasInstances && drill.instanceName.empty();
    if (!call.instanceScripts) {
        if (Stop stop = ChooseInstance(call.out, drill, false)) return stop;
        call.onDemand = drill.instanceIndex >= 0 && !takeFirst && drill.instances.items[drill.instanceIndex].onDemand;
        return kGoOn;
    }
    int found = -1;
    for (int i = 0; i < drill.instances.size() && found < 0; ++i)
        if (drill.instances.items[i].onDemand || takeFirst) found = i;
    if (found < 0) found = FindNamed(drill.instances, drill.instanceName, Match::Last);
    if (found >= 0) call.onDemand = drill.instances.items[found].onDemand != 0;
    if (found < 0 && !drill.instanceName.empty())
        return InvalidName(call.out, "Instance", drill.instanceName);
    if (found >= 0) drill.instanceId = drill.instances.items[found].id;
    return kGoOn;
}

// The subclient of the name road, asked for only when named or for instance
// scripts, which take the backup set's default subclient.
Stop ChooseBackupSubclient(BackupCall& call) {
    DrillDown& drill = call.drill;
    const std::string& name = call.args.subclientName;
    if (name.empty() && !call.instanceScripts) return kGoOn;
    if (Stop stop = FetchSubclients(call.out, drill)) return stop;
    int found = -1;
    for (int i = 0; call.instanceScripts && i < drill.subclients.size() && found < 0; ++i)
        if (drill.subclients.items[i].isDefault) found = i;
    if (found < 0) found = FindNamed(drill.subclients, name, Match::Last);
    if (found >= 0)
        call.subclientId = drill.subclients.items[found].id;
    else if (!name.empty())
        return InvalidName(call.out, "SubClient", name);
    return kGoOn;
}

// The name road in the session: client, agent type, the SDK's check of the
// request, instance, instance scripts, backup set and subclient.
Stop ResolveNames(BackupCall& call) {
    OutputFormatter& out = call.out;
    DrillDown& drill = call.drill;
    if (Stop stop = ResolveClient(out, drill, false)) return stop;
    if (Stop stop = ResolveAgentType(out, drill)) return stop;
    call.request.appType = drill.agentType;
    if (YSDKResult result = YSDKValidateBackup(&call.request)) return SdkFailed(out, result);
    if (Stop stop = FetchInstances(out, drill)) return stop;
    if (Stop stop = ChooseBackupInstance(call)) return stop;
    if (Stop stop = CheckOnDemandAndAddScripts(call)) return stop;
    if (Stop stop = FetchBackupSets(out, drill)) return stop;
    if (Stop stop = ChooseBackupSet(out, drill, false)) return stop;
    return ChooseBackupSubclient(call);
}

// Storage policy, export and transit locations, alert and data path, on both roads.
Stop ResolveResources(BackupCall& call) {
    OutputFormatter& out = call.out;
    const _YCLBackupArgs& args = call.args;
    if (!args.storagePolicy.empty()) {
        if (Stop stop = LookUpId<StoragePolicies>(out, args.storagePolicy, {}, call.storagePolicyId)) return stop;
    }
    if (Stop stop = ResolveJobLocations(out, args.exportLocation, args.transitLocation, call.exportLocationId,
                                        call.transitLocationId))
        return stop;
    if (Stop stop = ResolveAlert(out, args.alertId, args.alertName, call.alertId)) return stop;
    _YGetDataPathParameters dataPath;
    dataPath.mediaAgents.assign(args.mediaAgents.begin(), args.mediaAgents.end());
    dataPath.libraries.assign(args.libraries.begin(), args.libraries.end());
    dataPath.drivePools.assign(args.drivePools.begin(), args.drivePools.end());
    dataPath.scratchPools.assign(args.scratchPools.begin(), args.scratchPools.end());
    _YDataPathInfo ids;
    if (YSDKResult result = YSDKGetDataPath(&dataPath, &ids)) return SdkFailed(out, result);
    call.request.mediaAgentIds = std::move(ids.mediaAgentIds);
    call.request.libraryIds = std::move(ids.libraryIds);
    call.request.drivePoolIds = std::move(ids.drivePoolIds);
    call.request.scratchPoolIds = std::move(ids.scratchPoolIds);
    return kGoOn;
}

// The resolved ids and the job description go into the request.
void AddResolvedIds(BackupCall& call) {
    _YBackupParameters& request = call.request;
    request.clientId = call.drill.clientId;
    request.instanceId = call.drill.instanceId;
    request.backupSetId = call.drill.backupSetId;
    request.subclientId = call.subclientId;
    request.exportLocationId = call.exportLocationId;
    request.transitLocationId = call.transitLocationId;
    request.alertId = call.alertId;
    request.storagePolicyId = call.storagePolicyId;
    request.jobDescription.assign(call.args.jobDescription.begin(), call.args.jobDescription.end());
}

// The command after its option loop.
int RunBackup(BackupCall& call) {
    OutputFormatter& out = call.out;
    _YCLBackupArgs& args = call.args;
    DrillDown& drill = call.drill;
    TakeNames(drill, args);
    drill.refuseDeconfigured = true;
    call.nameRoad = args.appId.empty();

    if (Stop stop = CheckFieldSizes(call)) return stop.code();
    if (Stop stop = call.nameRoad ? RequireNames(call) : ResolveApplicationId(call)) return stop.code();
    if (Stop stop = AskCapabilities(out, drill)) return stop.code();
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s],SupportBackupSets[%s]", args.appTypeName.c_str(),
                       drill.hasInstances ? "Yes" : "No", drill.hasBackupSets ? "Yes" : "No");
    if (Stop stop = CheckLevelAndOptions(call)) return stop.code();
    const bool oracle = IsOracleType(drill.agentType);
    if (oracle && !args.instanceScripts.empty())
        if (Stop stop = CheckInstanceScriptOptions(call)) return stop.code();
    if (oracle)
        if (Stop stop = FillArchiveLogs(call)) return stop.code();

    if (call.nameRoad && !call.sdk.Open(call.connection)) return kFailure;
    if (!call.nameRoad)
        if (Stop stop = ReadInstanceFlags(call)) return stop.code();
    if (Stop stop = FillRequest(call)) return stop.code();
    if (call.nameRoad)
        if (Stop stop = ResolveNames(call)) return stop.code();
    if (Stop stop = ResolveResources(call)) return stop.code();
    AddResolvedIds(call);

    YBackupInfo info;
    if (YSDKResult result = YSDKBackup(&call.request, &info)) return SdkFailed(out, result).code();
    if (args.convertIni && !args.inputFile.empty())
        if (Stop stop = WriteRequestXml(out, args.inputFile, info.xml)) return stop.code();
    // A started job is not undone by a failing close.
    if (!args.convertIni) return call.sdk.Finish(PrintJobId(out, info.jobId));
    if (!call.sdk.Close()) return kFailure;
    out.SetColumn(0, nullptr, COL_INT, 10, true);
    out.InsertRow(0, 0);
    out.Print();
    return kSuccess;
}

}  // namespace

int yclBackup(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("backup", args, mode, out, argvMode, argv, argc);
    BackupCall call(frame);
    const CommandOptions options =
        RecordOptions(frame, call.args, "Performs an immediate backup operation on the selected subclient",
                      {"hs", "c", "a", "i", "b", "s", "t", "scid", "af", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, call.args)) return stop.code();
    return RunBackup(call);
}
