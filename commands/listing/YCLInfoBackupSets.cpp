// yinfo backupset: the properties of one backup set.

#include <strings.h>

#include <list>

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp yinfoBackupsetInfo = {
    .name = "backupset",
    .description = "Displays information about a backupset",
    .hasOptions = true,
    .count = 9,
    .entries = {{"hs", "hubserver", "Hubserver host name", true, true},
                {"c", "client", "Client computer name", true, false},
                {"a", "Datapod", "Datapod type installed on client computer", true, false},
                {"i", "instance", "Instance name", true, false},
                {"b", "backupset", "Backupset name", true, false},
                {"desc", nullptr, "Description", true, true},
                {"tf", "tokenfile", "Reads token from a file", true, true},
                {"tk", "token", "Token string", true, true},
                {"h", nullptr, "Displays help", true, true}}};

namespace {

// Without -desc the description is shown cut to this many characters.
constexpr size_t kShortDescription = 70;

}  // namespace

YCL_COMMAND(yclInfoBackupSets) {
    OutputFormatter sink("backupset", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    bool wholeDescription = false;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, yinfoBackupsetInfo, connection, session,
                           [&](const std::string& word, int&) {
                               if (!strcasecmp(word.c_str(), "c"))
                                   parser->getArgument(drill.clientName, false);
                               else if (!strcasecmp(word.c_str(), "a"))
                                   parser->getArgument(drill.agentTypeName, false);
                               else if (!strcasecmp(word.c_str(), "i"))
                                   parser->getArgument(drill.instanceName, false);
                               else if (!strcasecmp(word.c_str(), "b"))
                                   parser->getArgument(drill.backupSetName, false);
                               else if (!strcasecmp(word.c_str(), "desc"))
                                   wholeDescription = true;
                               else
                                   return OptionResult::Unknown;
                               return OptionResult::Taken;
                           });
    if (code != -1) return code;
    g_evDebug.debugLvl(10,
                       "Command Line Input:\nClient Name:[%s]\nDatapod:[%s]\nInstance Name:[%s]\n"
                       "BackupSet Name:[%s]",
                       drill.clientName.c_str(), drill.agentTypeName.c_str(), drill.instanceName.c_str(),
                       drill.backupSetName.c_str());
    if ((code = ApplySessionOptions(sink, session, connection)) != -1) return code;
    if ((code = RequireClientAndAgentType(sink, yinfoBackupsetInfo, drill)) != -1) return code;
    if ((code = AskCapabilities(sink, drill)) != -1) return code;
    if (drill.backupSetName.empty()) return MissingValue(sink, "Backupset not specified", yinfoBackupsetInfo);
    g_evDebug.debugLvl(10, "Datapod:[%s] %s Instances", drill.agentTypeName.c_str(),
                       drill.hasInstances ? "support" : "does not support");
    if ((code = PrepareRequests(sink, drill)) != -1) return code;

    SdkSession sdk(sink);
    if (!sdk.Open(connection)) return 2;
    if ((code = ResolveDrillDown(sink, drill, {DrillDownLevel::BackupSets, false})) != -1) return code;
    if (!sdk.Close()) return 2;

    const int shown = FindNamed(drill.backupSets, drill.backupSetName, Match::First);
    if (shown < 0) {
        sink.DisplayError(0x303, "Invalid Backupset name %S", drill.backupSetName.c_str());
        return 2;
    }
    const _YBackupSetInfo& set = drill.backupSets.items[shown];
    const std::string name = FieldText(set.name);
    const std::string description = FieldText(set.description);
    const std::string shortDescription = description.substr(0, kShortDescription);
    std::list<Property> properties;
    if (wholeDescription) {
        properties.push_back(TextProperty("Description", description.c_str()));
    } else {
        properties.push_back(TextProperty("Name", name.c_str()));
        properties.push_back(TextProperty("Default", set.isDefault ? "Yes" : "No", COL_TEXT));
        properties.push_back(TextProperty("Ondemand", set.onDemand ? "Yes" : "No", COL_TEXT));
        properties.push_back(TextProperty("Description", shortDescription.c_str()));
    }
    sink.DisplayProperties(properties);
    g_evDebug.debugLvl(1, "Request successful.");
    return 0;
}
