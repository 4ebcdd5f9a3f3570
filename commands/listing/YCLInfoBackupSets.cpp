// yinfo backupset: the properties of one backup set.

#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

int yclInfoBackupSets(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("backupset", args, mode, out, argvMode, argv, argc);
    DrillDown drill;
    bool wholeDescription = false;
    if (Stop stop = frame.ReadOptions({"Displays information about a backupset",
                                       {Option::Hubserver(), {"c", drill.clientName, kClientHelp},
                                        {"a", drill.agentTypeName, kAgentTypeHelp},
                                        {"i", drill.instanceName, kInstanceHelp},
                                        {"b", drill.backupSetName, kBackupSetHelp},
                                        {"desc", wholeDescription, {nullptr, "Description", Shown::Optional}},
                                        Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    g_evDebug.debugLvl(10,
                       "Command Line Input:\nClient Name:[%s]\nDatapod:[%s]\nInstance Name:[%s]\n"
                       "BackupSet Name:[%s]",
                       drill.clientName.c_str(), drill.agentTypeName.c_str(), drill.instanceName.c_str(),
                       drill.backupSetName.c_str());
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = RequireClientAndAgentType(frame.out, frame.help, drill)) return stop.code();
    if (Stop stop = AskCapabilities(frame.out, drill)) return stop.code();
    if (drill.backupSetName.empty()) return NotSpecified(frame.out, frame.help, "Backupset").code();
    g_evDebug.debugLvl(10, "Datapod:[%s] %s Instances", drill.agentTypeName.c_str(),
                       drill.hasInstances ? "support" : "does not support");
    if (Stop stop = ResolveInSession(frame, drill, {DrillDownLevel::BackupSets, false})) return stop.code();

    const _YBackupSetInfo* set = FindShown(frame.out, drill.backupSets, drill.backupSetName, "Backupset");
    if (!set) return kFailure;
    ShowProperties(frame.out, wholeDescription, *set,
                   {TextProperty("Default", set->isDefault ? "Yes" : "No", COL_TEXT),
                    TextProperty("Ondemand", set->onDemand ? "Yes" : "No", COL_TEXT)});
    return kSuccess;
}
