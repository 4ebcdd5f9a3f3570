// ylist instance: the instances of an agent type on a client.

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistInstanceInfo = {
    .name = "instance",
    .description = "Lists down all the instances under the given client and Datapod",
    .hasOptions = true,
    .count = 6,
    .entries = {kHubserverHelpEntry, kClientHelpEntry, kAgentTypeHelpEntry, kTokenFileHelpEntry, kTokenHelpEntry,
                kHelpHelpEntry}};

int yclListInstances(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    OutputFormatter sink("instance", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, ylistInstanceInfo, connection, session,
                           {{"c", drill.clientName}, {"a", drill.agentTypeName}});
    if (code != -1) return code;
    if ((code = ApplySessionOptions(sink, session, connection)) != -1) return code;
    if ((code = RequireClientAndAgentType(sink, ylistInstanceInfo, drill)) != -1) return code;
    if ((code = ResolveInSession(sink, connection, drill, {DrillDownLevel::Instances, false})) != -1) return code;

    PrintNames(sink, drill.instances);
    return 0;
}
