// ylist subclient: the subclients of one backup set.

#include <strings.h>

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistSubclientInfo = {
    .name = "subclient",
    .description = "Lists down all the subclients under the given instance or backup set",
    .hasOptions = true,
    .count = 8,
    .entries = {{"hs", "hubserver", "Hubserver host name", true, true},
                {"c", "client", "Client computer name", true, false},
                {"a", "Datapod", "Datapod type installed on client computer", true, false},
                {"i", "instance", "Instance name", true, false},
                {"b", "backupset", "Backupset name", true, false},
                {"tf", "tokenfile", "Reads token from a file", true, true},
                {"tk", "token", "Token string", true, true},
                {"h", nullptr, "Displays help", true, true}}};

YCL_COMMAND(yclListSubclients) {
    OutputFormatter sink("subclient", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, ylistSubclientInfo, connection, session,
                           [&](const std::string& word, int&) {
                               if (!strcasecmp(word.c_str(), "c"))
                                   parser->getArgument(drill.clientName, false);
                               else if (!strcasecmp(word.c_str(), "a"))
                                   parser->getArgument(drill.agentTypeName, false);
                               else if (!strcasecmp(word.c_str(), "i"))
                                   parser->getArgument(drill.instanceName, false);
                               else if (!strcasecmp(word.c_str(), "b"))
                                   parser->getArgument(drill.backupSetName, false);
                               else
                                   return OptionResult::Unknown;
                               return OptionResult::Taken;
                           });
    if (code != -1) return code;
    if ((code = ApplySessionOptions(sink, session, connection)) != -1) return code;
    if ((code = RequireClientAndAgentType(sink, ylistSubclientInfo, drill)) != -1) return code;
    if ((code = AskCapabilities(sink, drill)) != -1) return code;
    if ((code = PrepareRequests(sink, drill)) != -1) return code;

    SdkSession sdk(sink);
    if (!sdk.Open(connection)) return 2;
    if ((code = ResolveDrillDown(sink, drill, {DrillDownLevel::Subclients, true})) != -1) return code;
    if (!sdk.Close()) return 2;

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
