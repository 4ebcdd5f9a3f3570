// yinfo subclient: the properties of one subclient.

#include <string>

#include "services/CommandFrame.h"
#include "services/DrillDownRows.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

const char* Supports(bool answer) { return answer ? "support" : "does not support"; }

struct InfoSubclientArgs {
    DrillDown drill;
    std::string subclient;
    bool wholeDescription = false;

    static const RecordFields<InfoSubclientArgs>& fields();
};

using Args = InfoSubclientArgs;
using NameRows = DrillDownRows<Args>;
const RecordFields<Args>& InfoSubclientArgs::fields() {
    static const RecordFields<Args> fields{{
        NameRows::Client(),
        NameRows::AgentType(),
        NameRows::Instance(),
        NameRows::BackupSet(),
        NameRows::Subclient(),
        {.option = "desc", .field = &Args::wholeDescription, .help = {nullptr, "Description", Shown::Optional}},
    }};
    return fields;
}

}  // namespace

int yclInfoSubclients(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("subclient", args, mode, out, argvMode, argv, argc);
    Args record;
    DrillDown& drill = record.drill;
    // The help shows -isp, which the command refuses, and leaves out -tk, which it takes.
    const CommandOptions options = RecordOptions(
        frame, record, "Displays information about a subclient under the given instance or backup set",
        {"hs", "c", "a", "i", "b", "s", "desc", "isp", "tf", "h"},
        {Option::ShownOnly("isp", {"incstoragepolicy", "Incremental storage policy name", Shown::Optional}),
         Option::Token(kHidden)});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (Stop stop = RequireClientAndAgentType(frame.out, frame.help, drill)) return stop.code();
    if (record.subclient.empty()) return NotSpecified(frame.out, frame.help, "Subclient").code();
    if (Stop stop = AskCapabilities(frame.out, drill)) return stop.code();
    g_evDebug.debugLvl(10, "Datapod:[%s] %s Instances, %s BackupSets", drill.agentTypeName.c_str(),
                       Supports(drill.hasInstances), Supports(drill.hasBackupSets));
    if (Stop stop = ResolveInSession(frame, drill, {DrillDownLevel::Subclients, false})) return stop.code();

    const _YSubclientInfo* subclient = FindShown(frame.out, drill.subclients, record.subclient, "Subclient");
    if (!subclient) return kFailure;
    const std::string storagePolicy = FieldText(subclient->storagePolicy);
    ShowProperties(frame.out, record.wholeDescription, *subclient,
                   {TextProperty("Default", subclient->isDefault ? "Yes" : "No", COL_TEXT),
                    TextProperty("Storage policy", storagePolicy.c_str())});
    return kSuccess;
}
