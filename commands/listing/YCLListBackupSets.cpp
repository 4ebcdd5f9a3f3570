// ylist backupset: the backup sets of one instance of an agent type on a client.

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistBackupsetInfo = {
    .name = "backupset",
    .description = "Lists down all the backup sets under the given client and Datapod",
    .hasOptions = true,
    .count = 7,
    .entries = {kHubserverHelpEntry, kClientHelpEntry, kAgentTypeHelpEntry, kInstanceHelpEntry, kTokenFileHelpEntry,
                kTokenHelpEntry, kHelpHelpEntry}};

int yclListBackupSets(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    OutputFormatter sink("backupset", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, ylistBackupsetInfo, connection, session,
                           {{"c", drill.clientName}, {"a", drill.agentTypeName}, {"i", drill.instanceName}});
    if (code != -1) return code;
    if ((code = ApplySessionOptions(sink, session, connection)) != -1) return code;
    if ((code = RequireClientAndAgentType(sink, ylistBackupsetInfo, drill)) != -1) return code;
    if ((code = AskCapabilities(sink, drill)) != -1) return code;
    if ((code = ResolveInSession(sink, connection, drill, {DrillDownLevel::BackupSets, true})) != -1) return code;

    PrintNames(sink, drill.backupSets);
    return 0;
}
