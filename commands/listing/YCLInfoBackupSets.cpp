// yinfo backupset: the properties of one backup set.

#include "services/CommandFrame.h"
#include "services/DrillDownRows.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

struct InfoBackupSetArgs {
    DrillDown drill;
    bool wholeDescription = false;

    static const RecordFields<InfoBackupSetArgs>& fields();
};

using Args = InfoBackupSetArgs;
using NameRows = DrillDownRows<Args>;
const RecordFields<Args>& InfoBackupSetArgs::fields() {
    static const RecordFields<Args> fields{{
        NameRows::Client(),
        NameRows::AgentType(),
        NameRows::Instance(),
        NameRows::BackupSet(),
        {.option = "desc", .field = &Args::wholeDescription, .help = {nullptr, "Description", Shown::Optional}},
    }};
    return fields;
}

}  // namespace

int yclInfoBackupSets(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("backupset", args, mode, out, argvMode, argv, argc);
    Args record;
    DrillDown& drill = record.drill;
    const CommandOptions options = RecordOptions(frame, record, "Displays information about a backupset",
                                                 {"hs", "c", "a", "i", "b", "desc", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (Stop stop = RequireClientAndAgentType(frame.out, frame.help, drill)) return stop.code();
    if (Stop stop = AskCapabilities(frame.out, drill)) return stop.code();
    if (drill.backupSetName.empty()) return NotSpecified(frame.out, frame.help, "Backupset").code();
    g_evDebug.debugLvl(10, "Datapod:[%s] %s Instances", drill.agentTypeName.c_str(),
                       drill.hasInstances ? "support" : "does not support");
    if (Stop stop = ResolveInSession(frame, drill, {DrillDownLevel::BackupSets, false})) return stop.code();

    const _YBackupSetInfo* set = FindShown(frame.out, drill.backupSets, drill.backupSetName, "Backupset");
    if (!set) return kFailure;
    ShowProperties(frame.out, record.wholeDescription, *set,
                   {TextProperty("Default", set->isDefault ? "Yes" : "No", COL_TEXT),
                    TextProperty("Ondemand", set->onDemand ? "Yes" : "No", COL_TEXT)});
    return kSuccess;
}
