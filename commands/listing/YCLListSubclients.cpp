// ylist subclient: the subclients of one backup set.

#include "services/AgentFamilies.h"
#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

int yclListSubclients(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("subclient", args, mode, out, argvMode, argv, argc);
    DrillDown drill;
    if (Stop stop = frame.ReadOptions({"Lists down all the subclients under the given instance or backup set",
                                       {Option::Hubserver(), {"c", drill.clientName, kClientHelp},
                                        {"a", drill.agentTypeName, kAgentTypeHelp},
                                        {"i", drill.instanceName, kInstanceHelp},
                                        {"b", drill.backupSetName, kBackupSetHelp}, Option::TokenFile(),
                                        Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = RequireClientAndAgentType(frame.out, frame.help, drill)) return stop.code();
    if (Stop stop = AskCapabilities(frame.out, drill)) return stop.code();
    if (Stop stop = ResolveInSession(frame, drill, {DrillDownLevel::Subclients, true})) return stop.code();

    // The Oracle agents keep a "(command line)" subclient of their own, which is not listed.
    frame.out.SetColumn(0, nullptr, COL_TEXT4, 20, true);
    int row = 0;
    for (const _YSubclientInfo& subclient : drill.subclients) {
        const std::string name = FieldText(subclient.name);
        if (IsOracleType(drill.agentType) && name == "(command line)") continue;
        frame.out.InsertRow(row++, name.c_str());
    }
    frame.out.Print();
    return kSuccess;
}
