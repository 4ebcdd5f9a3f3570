// ylist replicationpair: the pairs of one replication set with their state.
// The last client of that name in any case, the last replication agent
// installed on it and the last set of that name in any case count.

#include <string>

#include "commands/protection/ReplicationAgent.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Lookups.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

int yclListReplicationPairs(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                            int argc) {
    CommandFrame frame("replicationpair", args, mode, out, argvMode, argv, argc);
    std::string clientName;
    std::string setName;
    if (Stop stop = frame.ReadOptions({"Lists down all replication pairs under a given replication set",
                                       {Option::Hubserver(),
                                        {"c", clientName, kClientHelp},
                                        {"rsn", setName, {"repset", "Replication set name"}},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        Option::Help()}}))
        return stop.code();
    OutputFormatter& formatter = frame.out;
    // The missing client is reported before the token conflict.
    if (clientName.empty()) return NotSpecified(formatter, frame.help, "Client name").code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (setName.empty()) return NotSpecified(formatter, frame.help, "Replication set name").code();
    _YGetReplicationSetsParameters setRequest;
    _YGetReplicationPairsParameters pairRequest;
    if (!CopyField(formatter, setRequest.clientName, clientName, "Client name") ||
        !CopyField(formatter, pairRequest.clientName, clientName, "Client name") ||
        !CopyField(formatter, pairRequest.replicationSetName, setName, "Replication set name"))
        return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    int clientId = 0;
    if (Stop stop = LookUpId<Clients>(formatter, clientName, {}, clientId)) return stop.code();

    int agentType = 0;
    if (Stop stop =
            FindReplicationAgent(formatter, clientId, Match::Last,
                                 "MRX or WBA Pod is not installed on the client, command cannot run", agentType))
        return stop.code();

    setRequest.clientId = clientId;
    setRequest.appType = agentType;
    SdkArray<_YReplicationSetInfo> sets;
    if (Stop stop = Listed(formatter, YSDKGetReplicationSets(&setRequest, &sets.items, &sets.count), sets))
        return stop.code();
    const int setIndex = FindNamed(sets, setName, Match::Last);
    if (setIndex < 0) return InvalidName(formatter, "Replication set", setName).code();

    pairRequest.clientId = clientId;
    pairRequest.replicationSetId = sets.items[setIndex].id;
    SdkArray<_YReplicationPairInfo> pairs;
    if (Stop stop = Listed(formatter, YSDKGetReplicationPairs(&pairRequest, &pairs.items, &pairs.count), pairs))
        return stop.code();
    if (Stop stop = frame.Close()) return stop.code();
    if (pairs.size() == 0) {
        formatter.SPrintf("No replications pairs to display.\n");
        return kSuccess;
    }
    formatter.SetColumn(0, "ID", COL_INT, 10, true);
    formatter.SetColumn(1, "SOURCE PATH", COL_TEXT, 20, true);
    formatter.SetColumn(2, "DESTINATION PATH", COL_TEXT, 20, true);
    formatter.SetColumn(3, "STATUS", COL_TEXT, 30, true);
    int row = 0;
    for (const _YReplicationPairInfo& pair : pairs)
        formatter.InsertRow(row++, pair.id, pair.sourcePath.c_str(), pair.destinationPath.c_str(),
                            GetReplicationPairState(pair.state));
    formatter.Print();
    return kSuccess;
}
