// yinfo subclient: the properties of one subclient.

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

// The record lists -isp, which the command refuses, and leaves out -tk, which it accepts.
static YCMDHelp yinfoSubclientInfo = {
    .name = "subclient",
    .description = "Displays information about a subclient under the given instance or backup set",
    .hasOptions = true,
    .count = 10,
    .entries = {kHubserverHelpEntry,
                kClientHelpEntry,
                kAgentTypeHelpEntry,
                kInstanceHelpEntry,
                kBackupSetHelpEntry,
                kSubclientHelpEntry,
                {"desc", nullptr, "Description", true, true},
                {"isp", "incstoragepolicy", "Incremental storage policy name", true, true},
                kTokenFileHelpEntry,
                kHelpHelpEntry}};

namespace {

const char* Supports(bool answer) { return answer ? "support" : "does not support"; }

}  // namespace

int yclInfoSubclients(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    OutputFormatter sink("subclient", mode, out);
    _YInitializeParameters connection;
    SessionOptions session;
    DrillDown drill;
    std::string subclientName;
    bool wholeDescription = false;
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);

    int code = ReadOptions(*parser, sink, yinfoSubclientInfo, connection, session,
                           {{"c", drill.clientName}, {"a", drill.agentTypeName}, {"i", drill.instanceName},
                            {"b", drill.backupSetName}, {"s", subclientName}, {"desc", wholeDescription}});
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
    if ((code = ResolveInSession(sink, connection, drill, {DrillDownLevel::Subclients, false})) != -1) return code;

    const _YSubclientInfo* subclient = FindShown(sink, drill.subclients, subclientName, "Invalid Subclient name %S");
    if (!subclient) return 2;
    const std::string storagePolicy = FieldText(subclient->storagePolicy);
    return ShowProperties(sink, wholeDescription, *subclient,
                          {TextProperty("Default", subclient->isDefault ? "Yes" : "No", COL_TEXT),
                           TextProperty("Storage policy", storagePolicy.c_str())});
}
