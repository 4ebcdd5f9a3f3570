// yoperation backup: starts an immediate backup job of one subclient, named by
// client, agent type, instance, backup set and subclient or given by its id
// (-scid), and prints the new job's id.

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "commands/protection/BackupArgs.h"
#include "commands/protection/BackupOptions.h"
#include "kslib/Files.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Lookups.h"
#include "services/OptionTables.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp yoperationBackupInfo = {
    .name = "backup",
    .description = "Performs an immediate backup operation on the selected subclient",
    .hasOptions = true,
    .count = 12,
    .entries = {kHubserverHelpEntry,
                kClientHelpEntry,
                kAgentTypeHelpEntry,
                kInstanceHelpEntry,
                kBackupSetHelpEntry,
                {"s", "subclient", "Name of the Subclient to be backed up", true, false},
                {"t", "Y_FULL|Y_INC|Y_DIFF|Y_SYNTH", "Type of backup", true, false},
                {"scid", "subclientId", "SubClient Id", true, true},
                {"af", "argsfile", "Reads arguments from a file", true, true},
                kTokenFileHelpEntry,
                kTokenHelpEntry,
                kHelpHelpEntry}};

namespace {

constexpr size_t kNameField = 1024;
// The request XML of -inic goes to the argument file's name with this appended.
constexpr const char* kXmlSuffix = "xml";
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
    explicit BackupCall(OutputFormatter& formatter) : out(formatter), sdk(formatter) {}

    OutputFormatter& out;
    _YCLBackupArgs args;
    _YInitializeParameters connection;
    SdkSession sdk;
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

int Refuse(OutputFormatter& out, int code, const char* format, const std::string& value, int result) {
    out.DisplayError(code, format, value.c_str());
    return result;
}

// Reads the argument file of -af into the record; 1 when it cannot be read.
int ReadArgumentFile(BackupCall& call) {
    if (YSDKResult code = ProcessInputFile(call.args)) {
        ReportArgumentFileError(call.out, code, call.args.inputFile);
        return 1;
    }
    g_evDebug.debugLvl(1, "Input from File[%s]:%s", call.args.inputFile.c_str(), call.args.c_str().c_str());
    return kGoOn;
}

// Every text that goes into a fixed field, refused before any SDK call when it
// does not fit. Texts sent whatever the road and agent type are copied now.
int CheckFieldSizes(BackupCall& call) {
    OutputFormatter& out = call.out;
    const _YCLBackupArgs& args = call.args;
    _YBackupParameters& request = call.request;
    if (call.nameRoad &&
        !(CopyField(out, request.clientName, args.clientName, "Client name") &&
          CopyField(out, request.appName, args.appTypeName, "Datapod") &&
          CopyField(out, request.instanceName, args.instanceName, "Instance name") &&
          CopyField(out, request.backupSetName, args.backupSetName, "Backupset name") &&
          CopyField(out, request.subclientName, args.subclientName, "Subclient name")))
        return 1;
    if (PrepareRequests(out, call.drill) != kGoOn) return 1;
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
        fits = FitsField(out, kNameField - std::strlen(kXmlSuffix), args.inputFile, "Argument file name");
    return fits ? kGoOn : 1;
}

// -scid: the session opens and the SDK resolves the subclient id.
int ResolveApplicationId(BackupCall& call) {
    const long long appId = std::strtoll(call.args.appId.c_str(), nullptr, 10);
    if (appId == 0) return Refuse(call.out, 0x303, "Invalid AppID[%S]", call.args.appId, 1);
    if (!call.sdk.Open(call.connection)) return 2;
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
int MissingName(OutputFormatter& out, const char* message) {
    out.DisplayError(0x302, "%s", message);
    YUsage(yoperationBackupInfo, true, YAPI_CONSOLE, nullptr);
    return 1;
}

// The name road before the session: client and agent type named, the agent type known.
int RequireNames(BackupCall& call) {
    if (call.args.clientName.empty()) return MissingName(call.out, "Client name not specified");
    if (call.args.appTypeName.empty()) return MissingName(call.out, "Datapod not specified");
    return KnownAgentType(call.out, call.args.appTypeName, call.drill.agentType) ? kGoOn : 1;
}

// The backup type word, the option names, the media status names and the priority.
int CheckLevelAndOptions(BackupCall& call) {
    OutputFormatter& out = call.out;
    _YCLBackupArgs& args = call.args;
    _YBackupParameters& request = call.request;
    const int agentType = call.drill.agentType;
    if (!IsReplicationType(agentType)) {
        if (args.backupType.empty()) return MissingValue(out, "Backup type not specified", yoperationBackupInfo);
        const BackupTypeWord* found = nullptr;
        for (const BackupTypeWord& type : kBackupTypes)
            if (args.backupType == type.word) found = &type;
        if (!found) return Refuse(out, 0x303, "Invalid Backup type %S", args.backupType, 1);
        request.levelAndOptions |= found->bit;
        if (IsImageType(agentType) && args.backupType == "Y_DIFF") {
            out.DisplayError(0x301, "Differential backups are not supported for IMAGE POD");
            return 1;
        }
    }
    unsigned int nasBits = static_cast<unsigned int>(request.nasOptions);
    const std::string unknownOption = GenerateBackupOptions(args.options, request.levelAndOptions,
                                                            request.advancedOptions, request.quickRecoveryOptions,
                                                            nasBits);
    request.nasOptions = static_cast<int>(nasBits);
    if (!unknownOption.empty()) return Refuse(out, 0x303, "Invalid Backup option %s", unknownOption, 1);
    const std::string unknownStatus = GetMediaStatusValues(args.mediaStatus, request.mediaStatusMask);
    if (!unknownStatus.empty()) return Refuse(out, 0x303, "Invalid Media Status %s", unknownStatus, 1);
    if (args.taskPriority < 0 || args.taskPriority > 999) {
        out.DisplayError(0x303, "Invalid priority value (valid range 0-999)");
        return 1;
    }
    return kGoOn;
}

// Oracle family with instance scripts: a storage policy and the data type (DATA or LOG).
int CheckInstanceScriptOptions(BackupCall& call) {
    OutputFormatter& out = call.out;
    const _YCLBackupArgs& args = call.args;
    _YBackupParameters& request = call.request;
    if (args.storagePolicy.empty()) {
        out.DisplayError(0x302, "Storage policy name is not specified");
        return 1;
    }
    if (args.dataType.empty()) {
        out.DisplayError(0x302, "Backup data type is not specified");
        return 1;
    }
    if (!strcasecmp(args.dataType.c_str(), "DATA")) {
        request.dataStreams = args.streamCount;
    } else if (!strcasecmp(args.dataType.c_str(), "LOG")) {
        request.logStreams = args.streamCount;
        request.advancedOptions[kOracleLogPosition] = '1';
    } else {
        out.DisplayError(0x302, "Invalid Backup data type is specified, valid values (DATA|LOG)");
        return 1;
    }
    request.advancedOptions[kAllInstancesPosition] = '1';
    call.instanceScripts = true;
    return kGoOn;
}

// One archive-log selection of the request; a date-time that is not valid ends the command.
int FillArchiveLog(BackupCall& call, const _YCLArchiveLogArgs& from, int typeForUnknown, _YCLArchiveLogParam& to) {
    to.selectionType = archivelogBy(from.type);
    if (to.selectionType == -1) to.selectionType = typeForUnknown;
    to.olderThanDays = from.olderThan;
    to.notOlderThanDays = from.notOlderThan;
    for (const std::string* time : {&from.startTime, &from.endTime}) {
        if (time->empty()) continue;
        if (YSDKResult code = VerifyTimeFormat(*time)) {
            SdkFailed(call.out, code);
            return 1;
        }
    }
    to.startTime.dateTime = from.startTime;
    to.endTime.dateTime = from.endTime;
    to.startLsn = from.startLsn;
    to.endLsn = from.endLsn;
    to.startScn = from.startScn;
    to.endScn = from.endScn;
    to.deleteBackedUp = from.deleteLogFiles;
    if (!CopyField(call.out, to.likeExpression, from.likeExpression, "Like expression")) return 1;
    if (!from.destinations.empty()) to.hasDestinations = 1;
    to.destinations.assign(from.destinations.begin(), from.destinations.end());
    to.reserved = 0;
    return kGoOn;
}

// The archive-log rules of the Oracle family.
int FillArchiveLogs(BackupCall& call) {
    _YCLBackupArgs& args = call.args;
    if (args.incrementLevel == 0) args.incrementLevel = 1;
    if (args.backupArchiveLog.deleteLogFiles == -1) args.backupArchiveLog.deleteLogFiles = 1;
    if (args.deleteArchiveLog.deleteLogFiles == -1) args.deleteArchiveLog.deleteLogFiles = 0;
    int code = FillArchiveLog(call, args.backupArchiveLog, kArchiveLogAll, call.request.backupArchiveLogs);
    if (code == kGoOn)
        code = FillArchiveLog(call, args.deleteArchiveLog, kArchiveLogNoType, call.request.deleteArchiveLogs);
    call.request.corruptionLimit = args.maxCorruptions;
    call.request.diskRatio = args.rmanDiskRatio;
    return code;
}

// The request's value fields from the argument record.
int FillRequest(BackupCall& call) {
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
        return 1;
    return kGoOn;
}

// Each instance-scripts entry becomes a script of the request for an instance
// of exactly that name: from the name road's instance list, or on the -scid
// road from a list asked for per entry.
int AddInstanceScripts(BackupCall& call) {
    OutputFormatter& out = call.out;
    for (const std::string& text : call.args.instanceScripts) {
        const ScriptEntry entry(text);
        if (entry.instance.empty() || entry.script.empty())
            return Refuse(out, 0x303, "Invalid InstanceScript name %s", text, 2);
        if (!std::ifstream(entry.path()))
            return Refuse(out, 0x303, "Script file, %s, does not exist, please specify a valid file name",
                          entry.path(), 1);
        SdkArray<_YInstanceInfo> fetched;
        if (!call.nameRoad) {
            call.drill.instanceRequest.clientId = call.drill.clientId;
            call.drill.instanceRequest.appType = call.drill.agentType;
            if (YSDKResult code = YSDKGetInstances(&call.drill.instanceRequest, &fetched.items, &fetched.count))
                return SdkFailed(out, code);
        }
        const SdkArray<_YInstanceInfo>& instances = call.nameRoad ? call.drill.instances : fetched;
        const bool listed = std::any_of(instances.begin(), instances.end(), [&](const _YInstanceInfo& instance) {
            return FieldText(instance.name) == entry.instance;
        });
        if (!listed) return Refuse(out, 0x303, "Invalid Instance name %s", entry.instance, 2);
        _YInstanceScript script;
        if (!CopyField(out, script.instanceName, entry.instance, "Instance name") ||
            !CopyField(out, script.scriptPath, entry.script, "Instance script"))
            return 1;
        call.request.instanceScripts.push_back(script);
    }
    call.request.advancedOptions[kAllInstancesPosition] = '1';
    return kGoOn;
}

// Instance scripts need an on-demand instance.
int CheckOnDemandAndAddScripts(BackupCall& call) {
    if (!call.instanceScripts) return kGoOn;
    if (!call.onDemand) {
        call.out.DisplayError(0x303,
                              "Backup with instancescripts option cannot run without an On Demand instance, "
                              "please create an On Demand instance and try again");
        return 2;
    }
    return AddInstanceScripts(call);
}

// -scid: whether the SDK's instance is an on-demand instance.
int ReadInstanceFlags(BackupCall& call) {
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
int ChooseBackupInstance(BackupCall& call) {
    DrillDown& drill = call.drill;
    const bool takeFirst = !drill.hasInstances && drill.instanceName.empty();
    if (!call.instanceScripts) {
        if (int code = ChooseInstance(call.out, drill, false); code != kGoOn) return code;
        call.onDemand = drill.instanceIndex >= 0 && !takeFirst && drill.instances.items[drill.instanceIndex].onDemand;
        return kGoOn;
    }
    int found = -1;
    for (int i = 0; i < drill.instances.size(); ++i) {
        const _YInstanceInfo& instance = drill.instances.items[i];
        if (instance.onDemand || takeFirst) {
            found = i;
            call.onDemand = instance.onDemand != 0;
            break;
        }
        if (SameNameNoCase(instance.name, drill.instanceName)) {
            found = i;
            call.onDemand = instance.onDemand != 0;
        }
    }
    if (found < 0 && !drill.instanceName.empty())
        return Refuse(call.out, 0x303, "Invalid Instance name %S", drill.instanceName, 2);
    if (found >= 0) drill.instanceId = drill.instances.items[found].id;
    return kGoOn;
}

// The subclient of the name road, asked for only when named or for instance
// scripts, which take the backup set's default subclient.
int ChooseBackupSubclient(BackupCall& call) {
    DrillDown& drill = call.drill;
    const std::string& name = call.args.subclientName;
    if (name.empty() && !call.instanceScripts) return kGoOn;
    if (int code = FetchSubclients(call.out, drill); code != kGoOn) return code;
    int found = -1;
    for (int i = 0; i < drill.subclients.size(); ++i) {
        const _YSubclientInfo& subclient = drill.subclients.items[i];
        if (call.instanceScripts && subclient.isDefault) {
            found = i;
            break;
        }
        if (SameNameNoCase(subclient.name, name)) found = i;
    }
    if (found >= 0)
        call.subclientId = drill.subclients.items[found].id;
    else if (!name.empty())
        return Refuse(call.out, 0x303, "Invalid SubClient name %S", name, 2);
    return kGoOn;
}

// The name road in the session: client, agent type, the SDK's check of the
// request, instance, instance scripts, backup set and subclient.
int ResolveNames(BackupCall& call) {
    OutputFormatter& out = call.out;
    DrillDown& drill = call.drill;
    int code = ResolveClient(out, drill, false);
    if (code != kGoOn) return code;
    if (drill.clients.items[drill.clientIndex].inactive == 1) return SdkFailed(out, 0x307);
    if ((code = ResolveAgentType(out, drill)) != kGoOn) return code;
    call.request.appType = drill.agentType;
    if (YSDKResult result = YSDKValidateBackup(&call.request)) return SdkFailed(out, result);
    if (drill.agentInfo.inactive == 1) return SdkFailed(out, 0x308);
    if ((code = FetchInstances(out, drill)) != kGoOn) return code;
    if ((code = ChooseBackupInstance(call)) != kGoOn) return code;
    if ((code = CheckOnDemandAndAddScripts(call)) != kGoOn) return code;
    if ((code = FetchBackupSets(out, drill)) != kGoOn) return code;
    if ((code = ChooseBackupSet(out, drill, false)) != kGoOn) return code;
    return ChooseBackupSubclient(call);
}

// Storage policy, export and transit locations, alert and data path, on both roads.
int ResolveResources(BackupCall& call) {
    OutputFormatter& out = call.out;
    const _YCLBackupArgs& args = call.args;
    int code = kGoOn;
    if (!args.storagePolicy.empty()) {
        SdkArray<_YStoragePolicyInfo> policies;
        if (YSDKResult result = YSDKGetStoragePolicies(&policies.items, &policies.count))
            return SdkFailed(out, result);
        code = FindLastNamed(out, policies, args.storagePolicy, "Invalid Storage Policy name %S", call.storagePolicyId);
        if (code != kGoOn) return code;
    }
    if (!args.exportLocation.empty() || !args.transitLocation.empty()) {
        SdkArray<_YLocationInfo> locations;
        if (YSDKResult result = YSDKGetLocations(&locations.items, &locations.count)) return SdkFailed(out, result);
        if (!args.exportLocation.empty() &&
            (code = FindLastNamed(out, locations, args.exportLocation, "Invalid export location name %S",
                                  call.exportLocationId)) != kGoOn)
            return code;
        if (!args.transitLocation.empty() &&
            (code = FindLastNamed(out, locations, args.transitLocation, "Invalid transit location name %S",
                                  call.transitLocationId)) != kGoOn)
            return code;
    }
    if ((code = ResolveAlert(out, args.alertId, args.alertName, call.alertId)) != kGoOn) return code;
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
    drill.clientName = args.clientName;
    drill.agentTypeName = args.appTypeName;
    drill.instanceName = args.instanceName;
    drill.backupSetName = args.backupSetName;
    call.nameRoad = args.appId.empty();

    int code = CheckFieldSizes(call);
    if (code != kGoOn) return code;
    if ((code = call.nameRoad ? RequireNames(call) : ResolveApplicationId(call)) != kGoOn) return code;
    if ((code = AskCapabilities(out, drill)) != kGoOn) return code;
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s],SupportBackupSets[%s]", args.appTypeName.c_str(),
                       drill.hasInstances ? "Yes" : "No", drill.hasBackupSets ? "Yes" : "No");
    if ((code = CheckLevelAndOptions(call)) != kGoOn) return code;
    const bool oracle = IsOracleType(drill.agentType);
    if (oracle && !args.instanceScripts.empty() && (code = CheckInstanceScriptOptions(call)) != kGoOn) return code;
    if (oracle && (code = FillArchiveLogs(call)) != kGoOn) return code;

    if (call.nameRoad && !call.sdk.Open(call.connection)) return 2;
    if (!call.nameRoad && (code = ReadInstanceFlags(call)) != kGoOn) return code;
    if ((code = FillRequest(call)) != kGoOn) return code;
    if (call.nameRoad && (code = ResolveNames(call)) != kGoOn) return code;
    if ((code = ResolveResources(call)) != kGoOn) return code;
    AddResolvedIds(call);

    YBackupInfo info;
    if (YSDKResult result = YSDKBackup(&call.request, &info)) return SdkFailed(out, result);
    if (args.convertIni && !args.inputFile.empty()) {
        if (int failure = writeToFile(args.inputFile + kXmlSuffix, info.xml, 0600)) return SdkFailed(out, failure);
    }
    if (!call.sdk.Close()) return 2;

    if (args.convertIni) {
        out.SetColumn(0, nullptr, COL_INT, 10, true);
        out.InsertRow(0, 0);
    } else if (info.jobId == -1) {
        return SdkFailed(out, 0);
    } else {
        out.SetColumn(0, nullptr, COL_INT64, 10, true);
        out.InsertRow(0, info.jobId);
    }
    out.Print();
    return 0;
}

}  // namespace

int yclBackup(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    OutputFormatter formatter("backup", mode, out);
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);
    BackupCall call(formatter);
    _YCLBackupArgs& backup = call.args;
    SessionOptions session;

    // -hs is read by the frame into the session's host; an argument file read
    // at -af may replace it, and a later -hs replaces the file's value.
    int code = ReadOptions(*parser, formatter, yoperationBackupInfo, call.connection, session,
                           [&](const std::string& word, int& stop) {
                               if (TakeOption(*parser, word,
                                              {{"scid", backup.appId}, {"c", backup.clientName},
                                               {"a", backup.appTypeName}, {"i", backup.instanceName},
                                               {"b", backup.backupSetName}, {"s", backup.subclientName},
                                               {"t", backup.backupType}, {"yrjob", backup.yrJobId}}) ==
                                   OptionResult::Taken)
                                   return OptionResult::Taken;
                               if (!strcasecmp(word.c_str(), "inic")) {
                                   backup.convertIni = 1;
                               } else if (!strcasecmp(word.c_str(), "af")) {
                                   parser->getArgument(backup.inputFile, false);
                                   backup.hsName = session.host;
                                   if ((stop = ReadArgumentFile(call)) != kGoOn) return OptionResult::Stop;
                                   session.host = backup.hsName;
                               } else {
                                   return OptionResult::Unknown;
                               }
                               return OptionResult::Taken;
                           });
    if (code >= 0) return code;
    backup.hsName = session.host;
    g_evDebug.debugLvl(10, "Command Line Input:%s", backup.c_str().c_str());
    if ((code = ApplySessionOptions(formatter, session, call.connection)) >= 0) return code;
    return RunBackup(call);
}
