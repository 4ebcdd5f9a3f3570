// yinfo backupset: the properties of one backup set.

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp yinfoBackupsetInfo = {
    .name = "backupset",
    .description = "Displays information about a backupset",
    .hasOptions = true,
    .count = 9,
    .entries = {kHubserverHelpEntry,
                kClientHelpEntry,
                kAgentTypeHelpEntry,
                kInstanceHelpEntry,
                kBackupSetHelpEntry,
                {"desc", nullptr, "Description", true, true},
                kTokenFileHelpEntry,
                kTokenHelpEntry,
                kHelpHelpEntry}};

int yclInfoBackupSets(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    OutputFormatter sink("backupset", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    bool wholeDescription = false;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, yinfoBackupsetInfo, connection, session,
                           {{"c", drill.clientName}, {"a", drill.agentTypeName}, {"i", drill.instanceName},
                            {"b", drill.backupSetName}, {"desc", wholeDescription}});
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
    if ((code = ResolveInSession(sink, connection, drill, {DrillDownLevel::BackupSets, false})) != -1) return code;

    const _YBackupSetInfo* set = FindShown(sink, drill.backupSets, drill.backupSetName, "Invalid Backupset name %S");
    if (!set) return 2;
    return ShowProperties(sink, wholeDescription, *set,
                          {TextProperty("Default", set->isDefault ? "Yes" : "No", COL_TEXT),
                           TextProperty("Ondemand", set->onDemand ? "Yes" : "No", COL_TEXT)});
}
