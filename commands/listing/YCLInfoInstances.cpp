// yinfo instance: the properties of one instance.

#include <list>

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp yinfoInstanceInfo = {
    .name = "instance",
    .description = "Displays information about a given instance under the given client and Datapod",
    .hasOptions = true,
    .count = 7,
    .entries = {kHubserverHelpEntry, kClientHelpEntry, kAgentTypeHelpEntry, kInstanceHelpEntry, kTokenFileHelpEntry,
                kTokenHelpEntry, kHelpHelpEntry}};

int yclInfoInstances(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    OutputFormatter sink("instance", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    bool wholeDescription = false;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, yinfoInstanceInfo, connection, session,
                           {{"c", drill.clientName}, {"a", drill.agentTypeName}, {"i", drill.instanceName},
                            {"desc", wholeDescription}});
    if (code != -1) return code;
    g_evDebug.debugLvl(10, "Command Line Input:\nHS Name:[%s]\nClient Name:[%s]\nDatapod:[%s]\nInstance Name:[%s]",
                       session.host.c_str(), drill.clientName.c_str(), drill.agentTypeName.c_str(),
                       drill.instanceName.c_str());
    if ((code = ApplySessionOptions(sink, session, connection)) != -1) return code;
    if ((code = RequireClientAndAgentType(sink, yinfoInstanceInfo, drill)) != -1) return code;
    if (drill.instanceName.empty()) return MissingValue(sink, "Instance not specified", yinfoInstanceInfo);
    if ((code = ResolveInSession(sink, connection, drill, {DrillDownLevel::Instances, false})) != -1) return code;

    const _YInstanceInfo* instance =
        FindShown(sink, drill.instances, drill.instanceName, "Invalid Instance name %S");
    if (!instance) return 2;
    const std::string commandLinePolicy = FieldText(instance->commandLineStoragePolicy);
    const std::string logPolicy = FieldText(instance->logStoragePolicy);
    std::list<Property> oracleLines;
    if (IsOracleType(drill.agentType))
        oracleLines = {TextProperty("Commandline storage policy", commandLinePolicy.c_str()),
                       TextProperty("Log storage policy", logPolicy.c_str())};
    return ShowProperties(sink, wholeDescription, *instance, {}, oracleLines);
}
