// yinfo subclient: the properties of one subclient.

#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

const char* Supports(bool answer) { return answer ? "support" : "does not support"; }

}  // namespace

int yclInfoSubclients(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("subclient", args, mode, out, argvMode, argv, argc);
    DrillDown drill;
    std::string subclientName;
    bool wholeDescription = false;
    // The help shows -isp, which the command refuses, and leaves out -tk, which it takes.
    if (Stop stop = frame.ReadOptions(
            {"Displays information about a subclient under the given instance or backup set",
             {Option::Hubserver(), {"c", drill.clientName, kClientHelp}, {"a", drill.agentTypeName, kAgentTypeHelp},
              {"i", drill.instanceName, kInstanceHelp}, {"b", drill.backupSetName, kBackupSetHelp},
              {"s", subclientName, kSubclientHelp},
              {"desc", wholeDescription, {nullptr, "Description", Shown::Optional}},
              Option::ShownOnly("isp", {"incstoragepolicy", "Incremental storage policy name", Shown::Optional}),
              Option::TokenFile(), Option::Help(), Option::Token(kHidden)}}))
        return stop.code();
    g_evDebug.debugLvl(10,
                       "Command Line Input:\nClient Name:[%s]\nDatapod:[%s]\nInstance Name:[%s]\n"
                       "BackupSet Name:[%s]\nSubClient Name:[%s]",
                       drill.clientName.c_str(), drill.agentTypeName.c_str(), drill.instanceName.c_str(),
                       drill.backupSetName.c_str(), subclientName.c_str());
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = RequireClientAndAgentType(frame.out, frame.help, drill)) return stop.code();
    if (subclientName.empty()) return NotSpecified(frame.out, frame.help, "Subclient").code();
    if (Stop stop = AskCapabilities(frame.out, drill)) return stop.code();
    g_evDebug.debugLvl(10, "Datapod:[%s] %s Instances, %s BackupSets", drill.agentTypeName.c_str(),
                       Supports(drill.hasInstances), Supports(drill.hasBackupSets));
    if (Stop stop = ResolveInSession(frame, drill, {DrillDownLevel::Subclients, false})) return stop.code();

    const _YSubclientInfo* subclient = FindShown(frame.out, drill.subclients, subclientName, "Subclient");
    if (!subclient) return kFailure;
    const std::string storagePolicy = FieldText(subclient->storagePolicy);
    ShowProperties(frame.out, wholeDescription, *subclient,
                   {TextProperty("Default", subclient->isDefault ? "Yes" : "No", COL_TEXT),
                    TextProperty("Storage policy", storagePolicy.c_str())});
    return kSuccess;
}
