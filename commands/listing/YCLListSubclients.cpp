// ylist subclient: the subclients of one backup set.

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistSubclientInfo = {
    .name = "subclient",
    .description = "Lists down all the subclients under the given instance or backup set",
    .hasOptions = true,
    .count = 8,
    .entries = {kHubserverHelpEntry, kClientHelpEntry, kAgentTypeHelpEntry, kInstanceHelpEntry, kBackupSetHelpEntry,
                kTokenFileHelpEntry, kTokenHelpEntry, kHelpHelpEntry}};

int yclListSubclients(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    OutputFormatter sink("subclient", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, ylistSubclientInfo, connection, session,
                           {{"c", drill.clientName}, {"a", drill.agentTypeName}, {"i", drill.instanceName},
                            {"b", drill.backupSetName}});
    if (code != -1) return code;
    if ((code = ApplySessionOptions(sink, session, connection)) != -1) return code;
    if ((code = RequireClientAndAgentType(sink, ylistSubclientInfo, drill)) != -1) return code;
    if ((code = AskCapabilities(sink, drill)) != -1) return code;
    if ((code = ResolveInSession(sink, connection, drill, {DrillDownLevel::Subclients, true})) != -1) return code;

    // The Oracle agents keep a "(command line)" subclient of their own, which is not listed.
    sink.SetColumn(0, nullptr, COL_TEXT4, 20, true);
    int row = 0;
    for (const _YSubclientInfo& subclient : drill.subclients) {
        const std::string name = FieldText(subclient.name);
        if (IsOracleType(drill.agentType) && name == "(command line)") continue;
        sink.InsertRow(row++, name.c_str());
    }
    sink.Print();
    return 0;
}
