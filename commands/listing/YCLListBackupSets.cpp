// ylist backupset: the backup sets of one instance of an agent type on a client.

#include <strings.h>

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistBackupsetInfo = {
    .name = "backupset",
    .description = "Lists down all the backup sets under the given client and Datapod",
    .hasOptions = true,
    .count = 7,
    .entries = {{"hs", "hubserver", "Hubserver host name", true, true},
                {"c", "client", "Client computer name", true, false},
                {"a", "Datapod", "Datapod type installed on client computer", true, false},
                {"i", "instance", "Instance name", true, false},
                {"tf", "tokenfile", "Reads token from a file", true, true},
                {"tk", "token", "Token string", true, true},
                {"h", nullptr, "Displays help", true, true}}};

YCL_COMMAND(yclListBackupSets) {
    OutputFormatter sink("backupset", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, ylistBackupsetInfo, connection, session,
                           [&](const std::string& word, int&) {
                               if (!strcasecmp(word.c_str(), "c"))
                                   parser->getArgument(drill.clientName, false);
                               else if (!strcasecmp(word.c_str(), "a"))
                                   parser->getArgument(drill.agentTypeName, false);
                               else if (!strcasecmp(word.c_str(), "i"))
                                   parser->getArgument(drill.instanceName, false);
                               else
                                   return OptionResult::Unknown;
                               return OptionResult::Taken;
                           });
    if (code != -1) return code;
    if ((code = ApplySessionOptions(sink, session, connection)) != -1) return code;
    if ((code = RequireClientAndAgentType(sink, ylistBackupsetInfo, drill)) != -1) return code;
    if ((code = AskCapabilities(sink, drill)) != -1) return code;
    if ((code = PrepareRequests(sink, drill)) != -1) return code;

    SdkSession sdk(sink);
    if (!sdk.Open(connection)) return 2;
    if ((code = ResolveDrillDown(sink, drill, {DrillDownLevel::BackupSets, true})) != -1) return code;
    if (!sdk.Close()) return 2;

    PrintNames(sink, drill.backupSets);
    return 0;
}
