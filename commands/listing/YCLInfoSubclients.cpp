// yinfo subclient: the properties of one subclient.

#include <strings.h>

#include <list>

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

// The record lists -isp, which the command refuses, and leaves out -tk, which it accepts.
static YCMDHelp yinfoSubclientInfo = {
    .name = "subclient",
    .description = "Displays information about a subclient under the given instance or backup set",
    .hasOptions = true,
    .count = 10,
    .entries = {{"hs", "hubserver", "Hubserver host name", true, true},
                {"c", "client", "Client computer name", true, false},
                {"a", "Datapod", "Datapod type installed on client computer", true, false},
                {"i", "instance", "Instance name", true, false},
                {"b", "backupset", "Backupset name", true, false},
                {"s", "subclient", "Subclient name", true, false},
                {"desc", nullptr, "Description", true, true},
                {"isp", "incstoragepolicy", "Incremental storage policy name", true, true},
                {"tf", "tokenfile", "Reads token from a file", true, true},
                {"h", nullptr, "Displays help", true, true}}};

namespace {

// Without -desc the description is shown cut to this many characters.
constexpr size_t kShortDescription = 70;

const char* Supports(bool answer) { return answer ? "support" : "does not support"; }

}  // namespace

YCL_COMMAND(yclInfoSubclients) {
    OutputFormatter sink("subclient", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    std::string subclientName;
    bool wholeDescription = false;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, yinfoSubclientInfo, connection, session,
                           [&](const std::string& word, int&) {
                               if (!strcasecmp(word.c_str(), "c"))
                                   parser->getArgument(drill.clientName, false);
                               else if (!strcasecmp(word.c_str(), "a"))
                                   parser->getArgument(drill.agentTypeName, false);
                               else if (!strcasecmp(word.c_str(), "i"))
                                   parser->getArgument(drill.instanceName, false);
                               else if (!strcasecmp(word.c_str(), "b"))
                                   parser->getArgument(drill.backupSetName, false);
                               else if (!strcasecmp(word.c_str(), "s"))
                                   parser->getArgument(subclientName, false);
                               else if (!strcasecmp(word.c_str(), "desc"))
                                   wholeDescription = true;
                               else
                                   return OptionResult::Unknown;
                               return OptionResult::Taken;
                           });
    if (code != -1) return code;
    g_evDebug.debugLvl(10,
                       "Command Line Input:\nClient Name:[%s]\nDatapod:[%s]\nInstance Name:[%s]\n"
                       "BackupSet Name:[%s]\nSubClient Name:[%s]",
                       drill.clientName.c_str(), drill.agentTypeName.c_str(), drill.instanceName.c_str(),
                       drill.backupSetName.c_str(), subclientName.c_str());
    if ((code = ApplySessionOptions(sink, session, connection)) != -1) return code;
    if ((code = RequireClientAndAgentType(sink, yinfoSubclientInfo, drill)) != -1) return code;
    if (subclientName.empty()) return MissingValue(sink, "Subclient not specified", yinfoSubclientInfo);
    if ((code = AskCapabilities(sink, drill)) != -1) return code;
    g_evDebug.debugLvl(10, "Datapod:[%s] %s Instances, %s BackupSets", drill.agentTypeName.c_str(),
                       Supports(drill.hasInstances), Supports(drill.hasBackupSets));
    if ((code = PrepareRequests(sink, drill)) != -1) return code;

    SdkSession sdk(sink);
    if (!sdk.Open(connection)) return 2;
    if ((code = ResolveDrillDown(sink, drill, {DrillDownLevel::Subclients, false})) != -1) return code;
    if (!sdk.Close()) return 2;

    const int shown = FindNamed(drill.subclients, subclientName, Match::First);
    if (shown < 0) {
        sink.DisplayError(0x303, "Invalid Subclient name %S", subclientName.c_str());
        return 2;
    }
    const _YSubclientInfo& subclient = drill.subclients.items[shown];
    const std::string name = FieldText(subclient.name);
    const std::string storagePolicy = FieldText(subclient.storagePolicy);
    const std::string description = FieldText(subclient.description);
    const std::string shortDescription = description.substr(0, kShortDescription);
    std::list<Property> properties;
    if (wholeDescription) {
        properties.push_back(TextProperty("Description", description.c_str()));
    } else {
        properties.push_back(TextProperty("Name", name.c_str()));
        properties.push_back(TextProperty("Default", subclient.isDefault ? "Yes" : "No", COL_TEXT));
        properties.push_back(TextProperty("Storage policy", storagePolicy.c_str()));
        properties.push_back(TextProperty("Description", shortDescription.c_str()));
    }
    sink.DisplayProperties(properties);
    g_evDebug.debugLvl(1, "Request successful.");
    return 0;
}
