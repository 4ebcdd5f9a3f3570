// yoperation restore and yoperation find. The dispatcher yclRestore hands the
// command to the database body (DBRestore) for the Oracle agent types and to
// the file-system body (Restore) for every other type it accepts; a find of
// an Oracle type is refused, since the database body only restores. The
// file-system body serves file systems and the agents that restore like them:
// it names the source client, agent type, instance, backup set and the source
// paths (or a job, or a subclient), chooses a destination, options, a time
// range and a data path; starts a restore job and prints its id, or searches
// the index of protected files and writes the matches to the result file (-rf).

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "commands/restore/RestoreArgs.h"
#include "commands/restore/RestoreOptions.h"
#include "commands/restore/RestoreRequest.h"
#include "commands/restore/RestoreSteps.h"
#include "kslib/Files.h"
#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/AgentFamilies.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/JobOutput.h"
#include "services/Messages.h"
#include "services/RequestXml.h"
#include "services/Resolution.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

constexpr size_t kNameField = 1024;
constexpr size_t kVmNameField = 256;
// The source path of a job's data: this prefix and the job id.
constexpr const char* kJobPathPrefix = "2:";
// The source path of a one-touch or full restore: everything.
constexpr const char* kEverything = "\\";

constexpr int64_t kBrowseBit = 0x1;                    // YR_BROWSE: search, do not restore
constexpr int64_t kMultiIndexBit = 0x1000000000000;    // YR_MULTI_INDEX, added for a find
constexpr int64_t kOneTouchMask = 0x4000000000200000;  // replaces every bit a name set
// The job id of a search that finished; it prints nothing.
constexpr int64_t kSearchDone = -48;

constexpr const char* kTargetExistsOption = "YR_RESTORE_ONLY_IF_TARGET_EXISTS";
constexpr const char* kIndexFreeOption = "YR_INDEX_FREE_RESTORE";
// The agent types that allow YR_RESTORE_ONLY_IF_TARGET_EXISTS.
constexpr int kTargetExistsTypes[] = {1,  11, 12, 13, 17, 18, 19, 20, 21, 29, 33, 34,
                                      36, 40, 42, 43, 48, 58, 63, 64, 66, 74, 91};

template <size_t N>
bool IsOneOf(int type, const int (&types)[N]) {
    for (int listed : types)
        if (listed == type) return true;
    return false;
}

// Everything one call of the command works with.
struct RestoreCall {
    RestoreCall(CommandFrame& frame, bool restoreOrFind)
        : frame(frame), out(frame.out), restore(restoreOrFind) {}

    CommandFrame& frame;
    OutputFormatter& out;
    bool restore;  // false for a find
    _YCLRestoreArgs args;
    std::string resultFile;  // -rf
    DrillDown drill;         // the source: names, agent type, capabilities, ids and lists
    int destinationClientId = 0;
    int destinationAppType = 0;
    int destinationInstanceId = 0;
    int64_t restoreMask = 0;
    RestoreRequest request;
};

// The options of the command. The help shows restore's or find's entries, in
// their order; the parser takes every word for both commands.
CommandOptions RestoreOptionTable(RestoreCall& call) {
    CommandFrame& frame = call.frame;
    _YCLRestoreArgs& args = call.args;
    if (call.restore) {
        CommandOptions options =
            RecordOptions(frame, args, kRestoreDescription,
                          {"hs", "sc", "a", "i", "b", "spath", "j", "dc", "dpath", "af", "tf", "tk", "h"},
                          {{"rf", call.resultFile, kHidden}});
        options.helpCount = kRestoreHelpCount;
        return options;
    }
    return RecordOptions(
        frame, args, "Does a wildcard searching within backupset", {"hs", "af", "rf", "tf", "tk", "h"},
        {{"af", [&frame, &args] { return TakeArgumentFile(frame, args, _YCLRestoreArgs::fields()); },
          {"argsfile", "Reads arguments from an input file"}},
         {"rf", call.resultFile, Optional({"resultsfile", "Saves results to a file"})}});
}

// Every text that goes into a fixed field is refused before the session opens
// when it does not fit; the names of the look-up requests are copied now.
Stop CheckFieldSizes(RestoreCall& call) {
    OutputFormatter& out = call.out;
    const _YCLRestoreArgs& args = call.args;
    RestoreRequest& request = call.request;
    if (PrepareRequests(out, call.drill)) return StopWith(kUsageError);
    bool fits = CopyField(out, request.sourceClientName, args.sourceClientName, "Source Client name") &&
                CopyField(out, request.destinationClientName, args.destinationClientName, "Destination Client name") &&
                CopyField(out, request.destinationPath, args.destinationPath, "Destination path") &&
                CopyField(out, request.appName, args.appTypeName, "Datapod") &&
                CopyField(out, request.instanceName, args.instanceName, "Instance name") &&
                CopyField(out, request.backupSetName, args.backupSetName, "Backupset name") &&
                CopyField(out, request.userName, args.ntUser, "NT user") &&
                CopyField(out, request.userPassword, args.ntPassword, "NT password") &&
                CopyField(out, request.suffix, args.suffix, "Suffix") &&
                CopyField(out, request.onDemandInputFile, args.onDemandInputFile, "On demand input file") &&
                CopyField(out, request.mapFile, args.mapFile, "Map file") &&
                CopyField(out, request.preCommand, args.preCommand, "Pre command") &&
                CopyField(out, request.postCommand, args.postCommand, "Post command") &&
                CopyField(out, request.prePostUser, args.prePostUser, "Prepost user") &&
                CopyField(out, request.prePostPassword, args.prePostPassword, "Prepost password") &&
                FitsField(out, kNameField, args.subclientName, "Subclient name") &&
                FitsField(out, kNameField, args.destinationInstanceName, "Destination Instance name") &&
                FitsField(out, kNameField, args.destinationAppName, "Destination Datapod") &&
                FitsField(out, kNameField, args.libraryName, "Library name") &&
                FitsField(out, kNameField, kJobPathPrefix + args.jobId, "Job path");
    if (fits && args.inic && !args.inputFile.empty()) fits = RequestXmlFileFits(out, args.inputFile);
    return fits ? kGoOn : StopWith(kUsageError);
}

// Checks 2 to 7: the values the command needs before the session opens.
Stop CheckOptions(RestoreCall& call) {
    OutputFormatter& out = call.out;
    _YCLRestoreArgs& args = call.args;
    YCMDHelp& help = call.frame.help;
    if (!args.hubservName.empty() && !FitsField(out, sizeof call.frame.connection.hubserveHost, args.hubservName,
                                                "Hubserver host name"))
        return StopWith(kUsageError);
    if (!call.restore && args.inputFile.empty()) return NotSpecified(out, help, "Arguments File name");
    if (args.sourceClientName.empty()) return NotSpecified(out, help, "Source Client name");
    if (args.destinationClientName.empty()) args.destinationClientName = args.sourceClientName;
    if (Stop stop = call.frame.ApplySession()) return stop;
    if (args.appTypeName.empty()) return NotSpecified(out, help, "Datapod");
    DrillDown& drill = call.drill;
    TakeNames(drill, args);
    if (!KnownAgentType(out, args.appTypeName, drill.agentType)) return StopWith(kUsageError);
    return AskCapabilities(out, drill);
}

// The job whose data a restore writes back is named by its id alone; a find,
// which only reads, sends the job id as it was given. Read once the job path
// was found to fit its field, so that a word too long for it is refused as
// such (0x305) on both roads.
Stop ReadRestoreJobId(RestoreCall& call) {
    _YCLRestoreArgs& args = call.args;
    if (!call.restore || args.jobId.empty()) return kGoOn;
    int64_t jobId = 0;
    if (!ReadJobId(call.out, GivenText{args.jobId, true}, jobId, JobIdUse::Changes)) return StopWith(kUsageError);
    args.jobId = std::to_string(jobId);
    return kGoOn;
}

// Checks 9 to 14 in the session: the clients, the local administrator rule and
// the agent types on both clients.
Stop ResolveClientsAndAgents(RestoreCall& call) {
    OutputFormatter& out = call.out;
    _YCLRestoreArgs& args = call.args;
    DrillDown& drill = call.drill;
    if (Stop stop = FetchEntities<Clients>(out, drill.clients)) return stop;
    if (Stop stop = FindEntityId<Clients>(out, drill.clients, args.sourceClientName,
                                          {.match = Match::First, .word = "Source Client"}, drill.clientId))
        return stop;
    if (Stop stop =
            FindEntityId<Clients>(out, drill.clients, args.destinationClientName,
                                  {.match = Match::First, .word = "Destination Client"}, call.destinationClientId))
        return stop;
    if (Stop stop = RefuseLocalAdministrator(out, call.frame.connection)) return stop;
    if (Stop stop = ResolveAgentType(out, drill)) return stop;
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s],SupportBackupSets[%s]", args.appTypeName.c_str(),
                       drill.hasInstances ? "Yes" : "No", drill.hasBackupSets ? "Yes" : "No");
    if (args.destinationAppName.empty()) {
        call.destinationAppType = drill.agentType;
        args.destinationAppName = args.appTypeName;
        return kGoOn;
    }
    call.destinationAppType = GetAppType(args.destinationAppName);
    if (call.destinationAppType == 0) {
        out.DisplayError(kErrInvalidArgument, "Unsupported Destination Datapod Type %s",
                         args.destinationAppName.c_str());
        return StopWith(kUsageError);
    }
    _YGetApplicationTypesParameters destination;
    destination.clientId = call.destinationClientId;
    std::memcpy(destination.clientName, args.destinationClientName.c_str(), args.destinationClientName.size() + 1);
    _YAppTypeInfo info;
    return validateAppType(destination, call.destinationAppType, out, info) ? kGoOn : StopWith(kFailure);
}

// Checks 15 to 20: what is restored, the option names and the priority; and
// a find that would start a restore, or a search that could write what it
// finds nowhere, is refused.
Stop CheckRestoreOptions(RestoreCall& call) {
    OutputFormatter& out = call.out;
    _YCLRestoreArgs& args = call.args;
    const int given = !args.jobId.empty() + !args.sourcePaths.empty() + !args.subclientName.empty();
    // Exactly one names what is restored, but for a one-touch or full
    // restore, which takes everything: with none, nothing would be.
    const bool everything = args.oneTouch != 0 || args.fullPod != 0;
    if (given > 1 || (given == 0 && !everything && call.restore))
        return RefuseWithUsage(call.frame, kErrInvalidArgument,
                               "Only one out of subclient or sourcepath or jobid must be specified");
    if (given == 0 && !everything)
        return RefuseWithUsage(call.frame, kErrMissingValue,
                               "Source paths not specified: a find searches the paths its argument file gives "
                               "under [sourcepaths]");
    if (!args.jobId.empty()) {
        args.sourcePaths.push_back(kJobPathPrefix + args.jobId);
        args.options.push_back(kIndexFreeOption);
    }
    for (const std::string& option : args.options) {
        if (option == kTargetExistsOption && !IsOneOf(call.drill.agentType, kTargetExistsTypes)) {
            out.DisplayError(kErrInvalidArgument, "Invalid Restore option:%s", option.c_str());
            return StopWith(kUsageError);
        }
    }
    RestoreRequest& request = call.request;
    uint32_t nasMask = static_cast<uint32_t>(request.nasMask);
    const std::string unknown =
        GenerateRestoreOptions(args.options, call.restoreMask, request.advancedOptions, request.sqlServerMask, nasMask);
    request.nasMask = static_cast<int>(nasMask);
    if (!unknown.empty()) return InvalidValue(out, "Restore option", unknown);
    if (args.oneTouch != 0) call.restoreMask = kOneTouchMask;
    if (!call.restore) call.restoreMask |= kMultiIndexBit;
    if (args.priority < 0 || args.priority > 999) {
        out.DisplayError(kErrInvalidArgument, "Invalid priority value (valid range 0-999)");
        return StopWith(kUsageError);
    }
    // A find only ever searches.
    if (!call.restore && (call.restoreMask & kBrowseBit) == 0) {
        out.DisplayError(kErrInvalidArgument, "Find requires the restore option YR_BROWSE");
        return StopWith(kUsageError);
    }
    // A search writes what it finds to the result file alone.
    if ((call.restoreMask & kBrowseBit) != 0 && call.resultFile.empty())
        return RefuseWithUsage(call.frame, kErrMissingValue,
                               "Results file not specified: a search writes what it finds to the file named with -rf");
    return kGoOn;
}

// The request's values that are known before the validation.
void FillRequest(RestoreCall& call) {
    const _YCLRestoreArgs& args = call.args;
    RestoreRequest& request = call.request;
    request.restoreMask = call.restoreMask;
    request.appType = call.drill.agentType;
    request.level = args.level;
    request.timeRangeKind = args.fromTime.empty() && args.toTime.empty() ? 0 : 2;
    request.currentUserId = args.currentUserId;
    request.copyPrecedence = args.copyPrecedence;
    request.streams = args.streamCount;
    request.browseFrom.dateTime = args.browseFrom;
    request.browseTo.dateTime = args.browseTo;
    request.fromTime.dateTime = args.fromTime;
    request.toTime.dateTime = args.toTime;
    request.deviceFilesAsRegular = args.deviceFilesAsRegular;
    request.destinationAppType = call.destinationAppType;
    request.priority = args.priority;
    request.noMappingData = args.noMappingData;
    request.startSuspended = args.startSuspended;
    request.retryHours = args.retryHours;
    request.retryCount = args.retryNo;
    request.inic = args.inic;
    request.databaseFiles.assign(args.databaseFiles.begin(), args.databaseFiles.end());
}

// The destination instance of a SQL Server restore.
Stop ResolveDestinationInstance(RestoreCall& call) {
    const _YCLRestoreArgs& args = call.args;
    // The SQL Server agent types are the only ones with a destination instance.
    if (!IsSqlServerType(call.drill.agentType)) return kGoOn;
    if (args.destinationInstanceName.empty()) {
        if (call.destinationClientId == call.drill.clientId) call.destinationInstanceId = call.drill.instanceId;
        return kGoOn;
    }
    _YGetInstancesParameters request;
    request.clientId = call.destinationClientId;
    std::memcpy(request.clientName, args.destinationClientName.c_str(), args.destinationClientName.size() + 1);
    request.appType = call.destinationAppType;
    std::memcpy(request.appName, args.destinationAppName.c_str(), args.destinationAppName.size() + 1);
    SdkArray<_YInstanceInfo> instances;
    if (Stop stop = Listed(call.out, YSDKGetInstances(&request, &instances.items, &instances.count), instances))
        return stop;
    return FindLastNamed(call.out, instances, args.destinationInstanceName, "Destination Instance",
                         call.destinationInstanceId);
}

// The content of the subclient of the name, appended to the source paths.
Stop AddSubclientContent(RestoreCall& call) {
    const std::string& name = call.args.subclientName;
    if (name.empty()) return kGoOn;
    DrillDown& drill = call.drill;
    if (Stop stop = FetchSubclients(call.out, drill)) return stop;
    const int index = FindNamed(drill.subclients, name, Match::Last);
    if (index < 0) return InvalidName(call.out, "SubClient", name);
    const _YSubclientInfo& subclient = drill.subclients.items[index];
    call.args.sourcePaths.insert(call.args.sourcePaths.end(), subclient.content.begin(), subclient.content.end());
    return kGoOn;
}

// The source paths the request carries: everything for a one-touch or a full
// restore (the latter with the system databases' mask), else the paths given.
Stop SetSourcePaths(RestoreCall& call) {
    const _YCLRestoreArgs& args = call.args;
    RestoreRequest& request = call.request;
    if (args.oneTouch != 0) {
        request.sourcePaths = {kEverything};
        return kGoOn;
    }
    if (args.fullPod == 0) {
        request.sourcePaths.assign(args.sourcePaths.begin(), args.sourcePaths.end());
        return kGoOn;
    }
    request.sourcePaths = {kEverything};
    const DrillDown& drill = call.drill;
    _YGetSystemDatabasesParameters query;
    query.clientId = drill.clientId;
    std::memcpy(query.clientName, request.sourceClientName, sizeof query.clientName);
    query.appType = drill.agentType;
    std::memcpy(query.appName, request.appName, sizeof query.appName);
    query.instanceId = drill.instanceId;
    std::memcpy(query.instanceName, request.instanceName, sizeof query.instanceName);
    query.backupSetId = drill.backupSetId;
    std::memcpy(query.backupSetName, request.backupSetName, sizeof query.backupSetName);
    query.copyPrecedence = args.copyPrecedence;
    query.pointInTime.dateTime = args.toTime;
    _YGetSystemDatabasesInfo systemDatabases;
    if (YSDKResult result = YSDKGetSystemDatabases(&query, &systemDatabases)) return SdkFailed(call.out, result);
    request.restoreMask |= systemDatabases.restoreMask;
    return kGoOn;
}

// The ids and lists the validation did not see, in order: the instance, the
// destination instance, the backup set, the subclients' content, the media
// agent, the drive pool, the alert and the source paths; then the request
// takes the ids, the filter paths and the job description.
Stop ResolveRequest(RestoreCall& call) {
    OutputFormatter& out = call.out;
    DrillDown& drill = call.drill;
    RestoreRequest& request = call.request;
    if (Stop stop = FetchInstances(out, drill)) return stop;
    if (Stop stop = ChooseInstance(out, drill, false)) return stop;
    if (Stop stop = ResolveDestinationInstance(call)) return stop;
    if (Stop stop = FetchBackupSets(out, drill)) return stop;
    if (Stop stop = ChooseBackupSet(out, drill, false)) return stop;
    if (Stop stop = AddSubclientContent(call)) return stop;
    if (!validateMediaAgentName(call.args.mediaAgentName, request.mediaAgentId, out)) return StopWith(kFailure);
    if (Stop stop = ResolveRestoreDrivePool(out, call.args.libraryName, call.args.drivePoolName,
                                            DisabledLibrary::Accepted, request.drivePoolId))
        return stop;
    if (Stop stop = ResolveAlert(out, call.args.alertId, call.args.alertName, request.alertId)) return stop;
    if (Stop stop = SetSourcePaths(call)) return stop;
    request.destinationClientId = call.destinationClientId;
    request.sourceClientId = drill.clientId;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;
    request.destinationInstanceId = call.destinationInstanceId;
    request.filterPaths.assign(call.args.filterPaths.begin(), call.args.filterPaths.end());
    request.jobDescription.assign(call.args.jobDescription.begin(), call.args.jobDescription.end());
    return kGoOn;
}

// Starts the restore; with -inic and -af the request's XML goes to the
// argument file's name with "xml" appended.
Stop StartRestore(RestoreCall& call, YRestoreInfo& info) {
    const YSDKResult result = YSDKRestore(&call.request, &info);
    call.request.WipePasswords();
    if (result != 0) return SdkFailed(call.out, result);
    if (!call.args.inic || call.args.inputFile.empty()) return kGoOn;
    return WriteRequestXml(call.out, call.args.inputFile, info.xml);
}

// Runs the search; the SDK writes the matches into the result file, when one
// was named. A result file that cannot be opened, or that does not take every
// match, fails the command rather than lose the results; one left empty is
// said to be so, since no protected file matched.
Stop Search(RestoreCall& call, YRestoreInfo& info) {
    OutputFormatter& out = call.out;
    using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
    File results(nullptr, std::fclose);
    if (!call.resultFile.empty()) {
        const int fd = kslib::openOutputFile(call.resultFile, 0666, O_RDWR);
        if (fd >= 0) results.reset(fdopen(fd, "w+"));
        if (!results) {
            const int failure = errno;
            if (fd >= 0) close(fd);
            const std::string text = kslib::fileFailureText("Failed to open result file '" + call.resultFile + "'", failure);
            out.DisplayError(kErrWriteFailed, "%s", text.c_str());
            return StopWith(kFailure);
        }
        out.Printf("Results will be saved to the file '%s'.\n", call.resultFile.c_str());
    }
    errno = 0;
    const YSDKResult result = YSDKSearch(&call.request, &info, results.get());
    const int writeError = errno;
    call.request.WipePasswords();
    bool matched = false;
    if (results) {
        const int failure = std::ferror(results.get()) ? (writeError ? writeError : EIO) : 0;
        matched = std::ftell(results.get()) > 0;
        const int closed = std::fclose(results.release()) == 0 ? 0 : errno;
        if (failure || closed) {
            const std::string text =
                kslib::fileFailureText("Failed to write result file '" + call.resultFile + "'", failure ? failure : closed);
            out.DisplayError(kErrWriteFailed, "%s", text.c_str());
            return StopWith(kFailure);
        }
    }
    if (result != 0) return SdkFailed(out, result);
    if (!call.resultFile.empty() && !matched)
        out.Printf("No protected file matched the search: the file '%s' is empty.\n", call.resultFile.c_str());
    info.jobId = kSearchDone;
    return kGoOn;
}

// The command after its option loop.
int RunRestore(RestoreCall& call) {
    OutputFormatter& out = call.out;
    if (Stop stop = CheckOptions(call)) return stop.code();
    if (Stop stop = CheckFieldSizes(call)) return stop.code();
    if (Stop stop = ReadRestoreJobId(call)) return stop.code();
    if (!call.frame.sdk.Open(call.frame.connection)) return kFailure;
    if (Stop stop = ResolveClientsAndAgents(call)) return stop.code();
    if (Stop stop = CheckRestoreOptions(call)) return stop.code();
    FillRequest(call);
    if (YSDKResult result = YSDKValidateRestore(&call.request)) return SdkFailed(out, result).code();
    if (Stop stop = ResolveRequest(call)) return stop.code();

    YRestoreInfo info;
    if (Stop stop = (call.request.restoreMask & kBrowseBit) == 0 ? StartRestore(call, info) : Search(call, info))
        return stop.code();
    // A started job is not undone by a failing close.
    if (!call.args.inic && info.jobId != kSearchDone) return call.frame.FinishSession(PrintJobId(out, info.jobId));
    if (!call.frame.sdk.Close()) return kFailure;

    if (!call.args.inic) return kSuccess;
    return PrintRestoreOutcome(out, call.args.inic != 0, info.jobId);
}

}  // namespace

int Restore(std::string args, bool restoreOrFind, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
            int argc) {
    CommandFrame frame(restoreOrFind ? "restore" : "find", args, mode, out, argvMode, argv, argc);
    char vmName[kVmNameField] = {};
    if (YSDKResult result = YSDKGetVMName(vmName, sizeof vmName)) return SdkFailed(frame.out, result).code();
    KSPI_Focus::setFocus(vmName);
    RestoreCall call(frame, restoreOrFind);
    if (Stop stop = frame.ReadOptions(RestoreOptionTable(call))) return stop.code();
    call.args.hubservName = frame.session.host;
    g_evDebug.debugLvl(10, "Command Line Input:%s", call.args.c_str().c_str());
    frame.parser.reset();
    const int code = RunRestore(call);
    // The failure roads after the session opened end without closing it.
    frame.sdk.LeaveOpen();
    return code;
}

YCMDHelp RestoreHelp(bool restoreOrFind) {
    const char* name = restoreOrFind ? "restore" : "find";
    CommandFrame frame(name, "", YAPI_CONSOLE, nullptr, false, nullptr, 0);
    RestoreCall call(frame, restoreOrFind);
    return MakeHelp(name, RestoreOptionTable(call));
}

namespace {

// The agent types yoperation restore and find accept: the Oracle types go to
// the database body, the others (file systems, NAS and Centera, migration
// archivers, SQL Server, Exchange databases, image-level and proxy agents,
// MySQL) to the file-system body; -1 is the generic file system.
constexpr int kDatabaseRoadTypes[] = {22, 80};
constexpr int kFileSystemRoadTypes[] = {-1, 1,  11, 12, 13, 17, 18, 19, 20, 21, 29, 33, 34, 36, 38, 42, 43, 58, 63, 64,
                                        66, 74, 83, 86, 88, 4,  16, 70, 81, 9,  15, 53, 25, 40, 65, 75, 76, 87, 104};

// What the dispatcher reads of the options: the agent type named by -a or by
// the argument file's key; the body reads the rest.
struct DispatchArgs {
    std::string agentName;
    std::string inputFile;

    static const RecordFields<DispatchArgs>& fields();
};

// Reads the argument file for the agent type alone: the body reads it again, whole.
Stop TakeDispatchFile(CommandFrame& frame, DispatchArgs& args) {
    frame.parser->getArgument(args.inputFile, false);
    std::string error;
    if (const int code = ReadArgumentFile(args, error))
        return ArgumentFileUnread(frame.out, code, args.inputFile, error, true);
    return kGoOn;
}

const RecordFields<DispatchArgs>& DispatchArgs::fields() {
    static const RecordFields<DispatchArgs> fields{{
        {.option = "a", .key = "dataagent", .field = &DispatchArgs::agentName},
        {.option = "af", .field = &DispatchArgs::inputFile, .kind = FieldKind::ArgumentFile, .take = TakeDispatchFile},
    }};
    return fields;
}

// Reads -a, -af and -h; every other word is passed over, and in an argument
// vector only a word that begins with "-" is an option word, so that a value
// such as "h" or "af" never acts as one. -h prints the help of the body.
Stop ReadDispatchOptions(CommandFrame& frame, DispatchArgs& args, bool restoreOrFind) {
    const auto help = [&frame, restoreOrFind] {
        YCMDHelp page = RestoreHelp(restoreOrFind);
        YHelp(page, frame.out.mode(), frame.out.output());
        return StopWith(kSuccess);
    };
    std::vector<Option> words = RowOptions(frame, args);
    words.push_back({"h", help, kHidden});
    CommandOptions options = OrderedOptions("", {}, std::move(words));
    options.otherWord = [](const std::string&) { return kGoOn; };
    options.dashedWordsOnly = true;
    return frame.ReadOptions(options);
}

}  // namespace

int yclRestore(std::string args, bool restoreOrFind, YAPI_OutputMode mode, std::string* out, bool argvMode,
               char** argv, int argc) {
    // The dispatcher's own errors say "restore", for a find too.
    CommandFrame frame("restore", args, mode, out, argvMode, argv, argc);
    OutputFormatter& formatter = frame.out;
    DispatchArgs call;
    if (Stop stop = ReadDispatchOptions(frame, call, restoreOrFind)) return stop.code();
    frame.parser.reset();
    g_evDebug.debugLvl(10, "Command Line Input:Datapod:[%s]", call.agentName.c_str());
    int agentType = -1;
    if (!call.agentName.empty()) {
        agentType = GetAppType(call.agentName);
        if (agentType == 0) return UnsupportedAgentType(formatter, call.agentName).code();
        if (!IsOneOf(agentType, kDatabaseRoadTypes) && !IsOneOf(agentType, kFileSystemRoadTypes)) {
            formatter.DisplayError(kErrInvalidArgument, "%s Datapod is not supported by this command",
                                   call.agentName.c_str());
            return kUsageError;
        }
    }
    if (IsOneOf(agentType, kDatabaseRoadTypes)) {
        // A find only ever searches; the database body restores, over the database.
        if (!restoreOrFind) {
            formatter.DisplayError(kErrInvalidArgument, "Find is not supported for %s Datapod",
                                   call.agentName.c_str());
            return kUsageError;
        }
        return DBRestore(std::move(args), agentType, mode, out, argvMode, argv, argc);
    }
    return Restore(std::move(args), restoreOrFind, mode, out, argvMode, argv, argc);
}
