// ylist replicationset: the names of the replication sets of one client's
// replication agent, in the Hubserve's order. The first client of that name
// in any case and the first replication agent installed on it count.

#include <string>

#include "commands/protection/ReplicationAgent.h"
#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

int yclListReplicationSets(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                           int argc) {
    CommandFrame frame("replicationset", args, mode, out, argvMode, argv, argc);
    std::string clientName;
    if (Stop stop = frame.ReadOptions({"Lists down all replication sets configured on the given client computer",
                                       {Option::Hubserver(),
                                        {"c", clientName, kClientHelp},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (clientName.empty()) return NotSpecified(frame.out, frame.help, "Client name").code();
    _YGetReplicationSetsParameters setRequest;
    if (!CopyField(frame.out, setRequest.clientName, clientName, "Client name")) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    int clientId = 0;
    if (Stop stop = LookUpId<Clients>(frame.out, clientName, {.match = Match::First}, clientId)) return stop.code();

    int agentType = 0;
    const std::string notInstalled =
        std::string("Datapod ") + GetAppName(kFileReplication) + " is not installed on the client, command cannot run";
    if (Stop stop = FindReplicationAgent(frame.out, clientId, Match::First, notInstalled, agentType))
        return stop.code();

    setRequest.clientId = clientId;
    setRequest.appType = agentType;
    SdkArray<_YReplicationSetInfo> sets;
    if (Stop stop = Listed(frame.out, YSDKGetReplicationSets(&setRequest, &sets.items, &sets.count), sets))
        return stop.code();
    if (Stop stop = frame.Close()) return stop.code();
    if (sets.size() == 0) {
        frame.out.SPrintf("No replications sets to display.\n");
        return kSuccess;
    }
    frame.out.SetColumn(0, nullptr, COL_TEXT, 20, true);
    int row = 0;
    for (const _YReplicationSetInfo& set : sets) frame.out.InsertRow(row++, FieldText(set.name).c_str());
    frame.out.Print();
    return kSuccess;
}
