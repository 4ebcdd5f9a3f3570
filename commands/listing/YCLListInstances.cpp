// ylist instance: the instances of an agent type on a client.

#include <strings.h>

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistInstanceInfo = {
    .name = "instance",
    .description = "Lists down all the instances under the given client and Datapod",
    .hasOptions = true,
    .count = 6,
    .entries = {{"hs", "hubserver", "Hubserver host name", true, true},
                {"c", "client", "Client computer name", true, false},
                {"a", "Datapod", "Datapod type installed on client computer", true, false},
                {"tf", "tokenfile", "Reads token from a file", true, true},
                {"tk", "token", "Token string", true, true},
                {"h", nullptr, "Displays help", true, true}}};

YCL_COMMAND(yclListInstances) {
    OutputFormatter sink("instance", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, ylistInstanceInfo, connection, session,
                           [&](const std::string& word, int&) {
                               if (!strcasecmp(word.c_str(), "c"))
                                   parser->getArgument(drill.clientName, false);
                               else if (!strcasecmp(word.c_str(), "a"))
                                   parser->getArgument(drill.agentTypeName, false);
                               else
                                   return OptionResult::Unknown;
                               return OptionResult::Taken;
                           });
    if (code != -1) return code;
    if ((code = ApplySessionOptions(sink, session, connection)) != -1) return code;
    if ((code = RequireClientAndAgentType(sink, ylistInstanceInfo, drill)) != -1) return code;
    if ((code = PrepareRequests(sink, drill)) != -1) return code;

    SdkSession sdk(sink);
    if (!sdk.Open(connection)) return 2;
    if ((code = ResolveDrillDown(sink, drill, {DrillDownLevel::Instances, false})) != -1) return code;
    if (!sdk.Close()) return 2;

    PrintNames(sink, drill.instances);
    return 0;
}
