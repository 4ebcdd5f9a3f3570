// yoperation restore for the database agents (Oracle, Informix, DB2 and SQL
// Server): names the source client with its instance, backup set and
// subclient, takes everything else from the argument file (-af), resolves the
// names, the media agent, alert and drive pool, starts a database restore job
// and prints its id.

#include <memory>

#include "commands/restore/DBRestoreArgs.h"
#include "commands/restore/DBRestoreRequest.h"
#include "commands/restore/RestoreOptions.h"
#include "commands/restore/RestoreSteps.h"
#include "services/JobOutput.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/OptionTables.h"
#include "services/Pods.h"
#include "services/RequestXml.h"
#include "services/Resolution.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

constexpr size_t kNameField = 1024;
// The Oracle table-restore option that makes the restore a table restore.
constexpr int kIsTableRestore = 4;

// Everything one call of the command works with.
struct DBRestoreCall {
    DBRestoreCall(CommandFrame& frame, int appType) : frame(frame), out(frame.out), appType(appType) {}

    CommandFrame& frame;
    OutputFormatter& out;
    int appType;
    _YCLDBRestoreArgs args;
    DrillDown drill;  // the source: names, capabilities, ids and lists
    DBRestoreIds ids;
    int64_t familyMask = 0;  // the option mask of the agent type's family
    TableRestore table;
    DBRestoreRequest request;
};

// The options of the command; the help is that of yoperation restore, whose
// -spath, -j and -dpath this command does not take.
CommandOptions DBRestoreOptionTable(DBRestoreCall& call) {
    CommandOptions options =
        RecordOptions(call.frame, call.args, kRestoreDescription,
                      {"hs", "sc", "a", "i", "b", "spath", "j", "dc", "dpath", "af", "tf", "tk", "h"},
                      {Option::ShownOnly("spath", kRestoreSourcePathHelp), Option::ShownOnly("j", kRestoreJobHelp),
                       Option::ShownOnly("dpath", kRestoreDestinationPathHelp)});
    options.helpCount = kRestoreHelpCount;
    return options;
}

// The restore option names of the family: the Oracle family may also set
// advanced options.
Stop PlaceOptionNames(DBRestoreCall& call) {
    const _YCLDBRestoreArgs& args = call.args;
    const std::list<std::string>* names = nullptr;
    char* advancedOptions = nullptr;
    switch (FamilyOf(call.appType)) {
    case DBFamily::Oracle:
        names = &args.oracle.options;
        advancedOptions = call.request.oracle.advancedOptions;
        break;
    case DBFamily::Informix: names = &args.informix.options; break;
    case DBFamily::DB2: names = &args.db2.options; break;
    case DBFamily::SqlServer: names = &args.sql.options; break;
    case DBFamily::None: return kGoOn;
    }
    const std::string unknown = GenerateDBRestoreOptions(*names, call.familyMask, call.appType, advancedOptions);
    return unknown.empty() ? kGoOn : InvalidValue(call.out, "Restore option", unknown);
}

// The table-restore options of an Oracle restore, and its import choice when
// it is a table restore.
Stop CheckTableRestore(DBRestoreCall& call) {
    if (FamilyOf(call.appType) != DBFamily::Oracle) return kGoOn;
    const _YCLOracleRestoreArgs& oracle = call.args.oracle;
    TableRestore& table = call.table;
    const std::string unknown = GenerateOracleTableRestoreOptions(oracle.tableRestoreOptions, table.mask);
    if (!unknown.empty()) return InvalidValue(call.out, "Table Restore option", unknown);
    table.requested = (table.mask & kIsTableRestore) != 0;
    if (!table.requested) return kGoOn;
    table.importOption = GetTableRestoreImportOptionsValue(oracle.tableImportOption);
    if (table.importOption == -1)
        return InvalidValue(call.out, "Table Restore Import option", oracle.tableImportOption);
    return kGoOn;
}

// The checks before the session, in their order.
Stop CheckOptions(DBRestoreCall& call) {
    OutputFormatter& out = call.out;
    _YCLDBRestoreArgs& args = call.args;
    if (Stop stop = call.frame.ApplySession()) return stop;
    if (args.sourceClientName.empty()) return NotSpecified(out, call.frame.help, "Source Client name");
    std::unique_ptr<Pod> pod = PodFactory::GetPod(call.appType);
    if (!pod) return UnsupportedAgentType(out, args.appTypeName);
    DrillDown& drill = call.drill;
    drill.hasInstances = pod->SupportsInstances();
    drill.hasBackupSets = pod->SupportsBackupSets();
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s],SupportBackupSets[%s]", args.appTypeName.c_str(),
                       drill.hasInstances ? "Yes" : "No", drill.hasBackupSets ? "Yes" : "No");
    if (Stop stop = PlaceOptionNames(call)) return stop;
    if (args.destinationClientName.empty()) args.destinationClientName = args.sourceClientName;
    if (args.priority < 0 || args.priority > 999) {
        out.DisplayError(kErrInvalidArgument, "Invalid priority value (valid range 0-999)");
        return StopWith(kUsageError);
    }
    return CheckTableRestore(call);
}

// Every text that goes into a fixed field is refused before the session opens
// when it does not fit.
Stop CheckFieldSizes(DBRestoreCall& call) {
    OutputFormatter& out = call.out;
    const _YCLDBRestoreArgs& args = call.args;
    DrillDown& drill = call.drill;
    TakeNames(drill, args);
    drill.agentType = call.appType;
    if (Stop stop = PrepareRequests(out, drill)) return stop;
    if (Stop stop = FillRequestValues(out, args, call.appType, call.familyMask, call.table, call.request)) return stop;
    const bool fits = FitsField(out, kNameField, args.libraryName, "Library name") &&
                      (!args.inic || args.inputFile.empty() || RequestXmlFileFits(out, args.inputFile));
    return fits ? kGoOn : StopWith(kUsageError);
}

// The names in the session, in their order.
Stop ResolveNames(DBRestoreCall& call) {
    OutputFormatter& out = call.out;
    const _YCLDBRestoreArgs& args = call.args;
    DrillDown& drill = call.drill;
    DBRestoreIds& ids = call.ids;
    if (Stop stop = RefuseLocalAdministrator(out, call.frame.connection)) return stop;
    if (Stop stop = FetchEntities<Clients>(out, drill.clients)) return stop;
    if (Stop stop =
            FindEntityId<Clients>(out, drill.clients, args.sourceClientName, {.word = "Source Client"}, drill.clientId))
        return stop;
    ids.sourceClient = drill.clientId;
    if (Stop stop = FindEntityId<Clients>(out, drill.clients, args.destinationClientName,
                                          {.word = "Destination Client"}, ids.destinationClient))
        return stop;
    if (Stop stop = ResolveAgentType(out, drill)) return stop;
    if (Stop stop = FetchInstances(out, drill)) return stop;
    if (Stop stop = ChooseInstance(out, drill, false)) return stop;
    ids.instance = drill.instanceId;
    if (Stop stop = FetchBackupSets(out, drill)) return stop;
    if (Stop stop = ChooseBackupSet(out, drill, false)) return stop;
    ids.backupSet = drill.backupSetId;
    if (!args.subclientName.empty()) {
        if (Stop stop = FetchSubclients(out, drill)) return stop;
        if (Stop stop = FindLastNamed(out, drill.subclients, args.subclientName, "SubClient", ids.subclient))
            return stop;
    }
    if (!validateMediaAgentName(args.mediaAgentName, call.request.mediaAgentId, out)) return StopWith(kFailure);
    if (Stop stop = ResolveAlert(out, args.alertId, args.alertName, ids.alert)) return stop;
    return ResolveRestoreDrivePool(out, args.libraryName, args.drivePoolName, DisabledLibrary::Refused,
                                   call.request.drivePoolId);
}

// The command after its option loop.
int RunDBRestore(DBRestoreCall& call) {
    OutputFormatter& out = call.out;
    const _YCLDBRestoreArgs& args = call.args;
    if (Stop stop = CheckOptions(call)) return stop.code();
    if (Stop stop = CheckFieldSizes(call)) return stop.code();
    if (!call.frame.sdk.Open(call.frame.connection)) return kFailure;
    if (Stop stop = ResolveNames(call)) return stop.code();
    if (Stop stop = CompleteRequest(out, args, call.appType, call.table, call.ids, call.drill.clients, call.request))
        return stop.code();

    YRestoreInfo info;
    const YSDKResult result = YSDKDBRestore(&call.request, &info);
    call.request.WipeSecrets();
    if (result != 0) return SdkFailed(out, result).code();
    if (args.inic && !args.inputFile.empty())
        if (Stop stop = WriteRequestXml(out, args.inputFile, info.xml)) return stop.code();
    // A started job is not undone by a failing close.
    if (!args.inic) return call.frame.FinishSession(PrintJobId(out, info.jobId));
    if (!call.frame.sdk.Close()) return kFailure;
    return PrintRestoreOutcome(out, true, info.jobId);
}

}  // namespace

int DBRestore(std::string args, int appType, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
              int argc) {
    CommandFrame frame("restore", args, mode, out, argvMode, argv, argc);
    DBRestoreCall call(frame, appType);
    call.args.appType = appType;
    if (Stop stop = frame.ReadOptions(DBRestoreOptionTable(call))) return stop.code();
    AfterOptions(frame, call.args);
    frame.parser.reset();
    const int code = RunDBRestore(call);
    // The failure roads after the session opened end without closing it.
    frame.sdk.LeaveOpen();
    return code;
}
