// ylist backupset: the backup sets of one instance of an agent type on a client.

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

int yclListBackupSets(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("backupset", args, mode, out, argvMode, argv, argc);
    DrillDown drill;
    if (Stop stop = frame.ReadOptions({"Lists down all the backup sets under the given client and Datapod",
                                       {Option::Hubserver(), {"c", drill.clientName, kClientHelp},
                                        {"a", drill.agentTypeName, kAgentTypeHelp},
                                        {"i", drill.instanceName, kInstanceHelp}, Option::TokenFile(),
                                        Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = RequireClientAndAgentType(frame.out, frame.help, drill)) return stop.code();
    if (Stop stop = AskCapabilities(frame.out, drill)) return stop.code();
    if (Stop stop = ResolveInSession(frame, drill, {DrillDownLevel::BackupSets, true})) return stop.code();

    PrintNames(frame.out, drill.backupSets);
    return kSuccess;
}
