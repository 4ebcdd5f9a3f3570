// yinfo instance: the properties of one instance.

#include <strings.h>

#include <list>

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp yinfoInstanceInfo = {
    .name = "instance",
    .description = "Displays information about a given instance under the given client and Datapod",
    .hasOptions = true,
    .count = 7,
    .entries = {{"hs", "hubserver", "Hubserver host name", true, true},
                {"c", "client", "Client computer name", true, false},
                {"a", "Datapod", "Datapod type installed on client computer", true, false},
                {"i", "instance", "Instance name", true, false},
                {"tf", "tokenfile", "Reads token from a file", true, true},
                {"tk", "token", "Token string", true, true},
                {"h", nullptr, "Displays help", true, true}}};

namespace {

// Without -desc the description is shown cut to this many characters.
constexpr size_t kShortDescription = 70;

}  // namespace

YCL_COMMAND(yclInfoInstances) {
    OutputFormatter sink("instance", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    bool wholeDescription = false;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, yinfoInstanceInfo, connection, session,
                           [&](const std::string& word, int&) {
                               if (!strcasecmp(word.c_str(), "c"))
                                   parser->getArgument(drill.clientName, false);
                               else if (!strcasecmp(word.c_str(), "a"))
                                   parser->getArgument(drill.agentTypeName, false);
                               else if (!strcasecmp(word.c_str(), "i"))
                                   parser->getArgument(drill.instanceName, false);
                               else if (!strcasecmp(word.c_str(), "desc"))
                                   wholeDescription = true;
                               else
                                   return OptionResult::Unknown;
                               return OptionResult::Taken;
                           });
    if (code != -1) return code;
    g_evDebug.debugLvl(10, "Command Line Input:\nHS Name:[%s]\nClient Name:[%s]\nDatapod:[%s]\nInstance Name:[%s]",
                       session.host.c_str(), drill.clientName.c_str(), drill.agentTypeName.c_str(),
                       drill.instanceName.c_str());
    if ((code = ApplySessionOptions(sink, session, connection)) != -1) return code;
    if ((code = RequireClientAndAgentType(sink, yinfoInstanceInfo, drill)) != -1) return code;
    if (drill.instanceName.empty()) return MissingValue(sink, "Instance not specified", yinfoInstanceInfo);
    if ((code = PrepareRequests(sink, drill)) != -1) return code;

    SdkSession sdk(sink);
    if (!sdk.Open(connection)) return 2;
    if ((code = ResolveDrillDown(sink, drill, {DrillDownLevel::Instances, false})) != -1) return code;
    if (!sdk.Close()) return 2;

    const int shown = FindNamed(drill.instances, drill.instanceName, Match::First);
    if (shown < 0) {
        sink.DisplayError(0x303, "Invalid Instance name %S", drill.instanceName.c_str());
        return 2;
    }
    const _YInstanceInfo& instance = drill.instances.items[shown];
    const std::string name = FieldText(instance.name);
    const std::string description = FieldText(instance.description);
    const std::string shortDescription = description.substr(0, kShortDescription);
    const std::string commandLinePolicy = FieldText(instance.commandLineStoragePolicy);
    const std::string logPolicy = FieldText(instance.logStoragePolicy);
    std::list<Property> properties;
    if (wholeDescription) {
        properties.push_back(TextProperty("Description", description.c_str()));
    } else {
        properties.push_back(TextProperty("Name", name.c_str()));
        properties.push_back(TextProperty("Description", shortDescription.c_str()));
        if (IsOracleType(drill.agentType)) {
            properties.push_back(TextProperty("Commandline storage policy", commandLinePolicy.c_str()));
            properties.push_back(TextProperty("Log storage policy", logPolicy.c_str()));
        }
    }
    sink.DisplayProperties(properties);
    g_evDebug.debugLvl(1, "Request successful.");
    return 0;
}
