// yinfo instance: the properties of one instance.

#include <list>
#include <string>

#include "services/AgentFamilies.h"
#include "services/CommandFrame.h"
#include "services/DrillDownRows.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

struct InfoInstanceArgs {
    std::string hubserve;
    DrillDown drill;
    bool wholeDescription = false;

    static const RecordFields<InfoInstanceArgs>& fields();
};

using Args = InfoInstanceArgs;
using NameRows = DrillDownRows<Args>;
const RecordFields<Args>& InfoInstanceArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .label = "\nHS Name:[", .field = &Args::hubserve, .kind = FieldKind::Hubserve, .ending = "]"},
        NameRows::Client(),
        NameRows::AgentType(),
        NameRows::Instance(),
        {.option = "desc", .field = &Args::wholeDescription},
    }};
    return fields;
}

}  // namespace

int yclInfoInstances(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("instance", args, mode, out, argvMode, argv, argc);
    Args record;
    DrillDown& drill = record.drill;
    // The help does not show -desc, which the command takes.
    const CommandOptions options =
        RecordOptions(frame, record, "Displays information about a given instance under the given client and Datapod",
                      {"hs", "c", "a", "i", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (Stop stop = RequireClientAndAgentType(frame.out, frame.help, drill)) return stop.code();
    if (drill.instanceName.empty()) return NotSpecified(frame.out, frame.help, "Instance").code();
    if (Stop stop = ResolveInSession(frame, drill, {DrillDownLevel::Instances, false})) return stop.code();

    const _YInstanceInfo* instance = FindShown(frame.out, drill.instances, drill.instanceName, "Instance");
    if (!instance) return kFailure;
    const std::string commandLinePolicy = FieldText(instance->commandLineStoragePolicy);
    const std::string logPolicy = FieldText(instance->logStoragePolicy);
    std::list<Property> oracleLines;
    if (IsOracleType(drill.agentType))
        oracleLines = {TextProperty("Commandline storage policy", commandLinePolicy.c_str()),
                       TextProperty("Log storage policy", logPolicy.c_str())};
    ShowProperties(frame.out, record.wholeDescription, *instance, {}, oracleLines);
    return kSuccess;
}
