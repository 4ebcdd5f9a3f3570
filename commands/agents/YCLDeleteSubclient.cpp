// ydelete subclient: resolves a subclient by client, agent type, instance,
// backup set and name and deletes it. The default subclient of a backup set
// is refused; no confirmation is asked.

#include <cstring>

#include "commands/agents/SubclientArgs.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

struct DeleteCall {
    explicit DeleteCall(CommandFrame& frame) : frame(frame), out(frame.out) {}

    CommandFrame& frame;
    OutputFormatter& out;
    YCLDeleteSubclientArgs args;
    DrillDown drill;
    _YDeleteSubclientParameters request;
    int subclientIndex = -1;  // among drill.subclients
};

// Client (not deconfigured), agent type (not deconfigured), instance, backup
// set and the subclient of the name (of twins, the one spelled as typed),
// which must not be the default one.
Stop ResolveSubclient(DeleteCall& call) {
    OutputFormatter& out = call.out;
    DrillDown& drill = call.drill;
    if (Stop stop = ResolveClient(out, drill, false)) return stop;
    if (Stop stop = ResolveAgentType(out, drill)) return stop;
    if (Stop stop = FetchInstances(out, drill)) return stop;
    if (Stop stop = ChooseInstance(out, drill, false)) return stop;
    if (Stop stop = FetchBackupSets(out, drill)) return stop;
    if (Stop stop = ChooseBackupSet(out, drill, false)) return stop;
    if (Stop stop = FetchSubclients(out, drill)) return stop;
    const int index = FindNamed(drill.subclients, call.args.subclientName, Match::Last, drill.names);
    if (index == kAmbiguousName) return NameNotFound(out, index, "Subclient", call.args.subclientName);
    if (index < 0) return InvalidName(out, "Subclient", call.args.subclientName);
    call.subclientIndex = index;
    const _YSubclientInfo& subclient = drill.subclients.items[index];
    if (subclient.isDefault != 0) return SdkFailed(out, kSdkDefaultSubclient);
    call.request.subclientId = subclient.id;
    return kGoOn;
}

int RunDelete(DeleteCall& call) {
    OutputFormatter& out = call.out;
    const YCLDeleteSubclientArgs& args = call.args;
    DrillDown& drill = call.drill;
    _YDeleteSubclientParameters& request = call.request;
    TakeNames(drill, args);
    drill.refuseDeconfigured = true;
    // A deletion does not guess among twins none of which is spelled as typed.
    drill.names = Names::ExactFirst;

    if (Stop stop = RequireClientAndAgentType(out, call.frame.help, drill)) return stop.code();
    if (Stop stop = AskCapabilities(out, drill)) return stop.code();
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s],SupportBackupSets[%s]", args.appTypeName.c_str(),
                       drill.hasInstances ? "Yes" : "No", drill.hasBackupSets ? "Yes" : "No");
    if (args.subclientName.empty()) return NotSpecified(out, call.frame.help, "SubClient name").code();
    if (Stop stop = PrepareRequests(out, drill)) return stop.code();
    if (!CopyField(out, request.clientName, args.clientName, "Client name") ||
        !CopyField(out, request.appName, args.appTypeName, "Datapod") ||
        !CopyField(out, request.instanceName, args.instanceName, "Instance name") ||
        !CopyField(out, request.backupSetName, args.backupSetName, "Backupset name") ||
        !CopyField(out, request.subclientName, args.subclientName, "Subclient name"))
        return kUsageError;

    if (Stop stop = call.frame.Open()) return stop.code();
    if (Stop stop = ResolveSubclient(call)) return stop.code();
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;
    if (YSDKResult code = YSDKDeleteSubclient(&request)) return SdkFailed(out, code).code();
    out.SPrintf("Deleted subclient successfully.\n");
    NameDeletedTwin(out, drill.subclients, call.subclientIndex, "The subclient deleted is");
    g_evDebug.debugLvl(1, "Deleted subclient[%s] successfully", args.subclientName.c_str());
    return call.frame.FinishSession(kSuccess);
}

CommandOptions DeleteOptionTable(CommandFrame& frame, DeleteCall& call) {
    return RecordOptions(frame, call.args, "Deletes a Subclient", {"hs", "c", "a", "b", "i", "s", "tf", "tk", "af", "h"});
}

}  // namespace

int yclDeleteSubclient(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                       int argc) {
    CommandFrame frame("subclient", args, mode, out, argvMode, argv, argc);
    DeleteCall call(frame);
    if (Stop stop = frame.ReadOptions(DeleteOptionTable(frame, call))) return stop.code();
    if (Stop stop = ApplySession(frame, call.args)) return stop.code();
    return RunDelete(call);
}
