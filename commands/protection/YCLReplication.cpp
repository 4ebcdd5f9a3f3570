// yoperation replication: starts, fully resynchronises or aborts one
// replication pair, or suspends or resumes a replication set. On a client of
// the Unix family a suspend or resume names the one set; on any other client
// it goes to every set of the named set's group that holds a pair in a state
// the operation acts on. One request per set or pair, sent in order; the
// first failure ends the command and leaves the requests before it carried out.

#include <strings.h>

#include <list>
#include <string>

#include "commands/protection/ReplicationAgent.h"
#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Lookups.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "services/SdkResults.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kSuspend = 1;
constexpr int kResume = 2;

struct OperationWord {
    const char* word;
    int number;
};
// Matched without regard to case.
constexpr OperationWord kOperations[] = {{"start", 0}, {"suspend", kSuspend}, {"resume", kResume},
                                         {"abort", 3}, {"forceabort", 4},     {"startfullsync", 5}};

// Whether a pair in `state` takes part in a suspend or resume.
bool Qualifies(int operation, int state) {
    if (operation == kSuspend) return state == 1 || state == 2 || state == 8 || state == 10;
    if (operation == kResume) return state == 3;
    return false;
}

struct ReplicationArgs {
    std::string clientName;
    std::string setName;
    int pairId = 0;
    std::string operation;

    static const RecordFields<ReplicationArgs>& fields();
};

using Args = ReplicationArgs;
const RecordFields<Args>& ReplicationArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "c", .label = "\nClient Name:[", .field = &Args::clientName, .help = kClientHelp, .ending = "]"},
        {.option = "rsn", .label = "\nReplication Set Name:[", .field = &Args::setName,
         .help = {"repset", "Replication set name"}, .ending = "]"},
        {.option = "rpi", .label = "\nReplication Pair Id:[", .field = &Args::pairId,
         .help = {"reppairid", "Replication pair id"}, .ending = "]"},
        {.option = "o", .label = "\nOperation:[", .field = &Args::operation,
         .help = {"start|startfullsync|abort|forceabort|suspend|resume", "Operation"}, .ending = "]"},
    }};
    return fields;
}

// What GatherMoreRepsets answers when the pairs of a set cannot be fetched;
// the command reports it as the SDK's code of that number.
constexpr int kPairsNotFetched = 1;

}  // namespace

// Appends one suspend or resume request for every set of the group that holds
// a qualifying pair (the last one of its list); answers 1 when the pairs of a
// set cannot be fetched (a failure, or Listed's null array that claims
// entries), keeping the requests appended before. It has no formatter: the
// failure is logged and its caller reports the 1, so Listed does not fit.
int GatherMoreRepsets(int operation, int clientId, const _YReplicationSetInfo* sets, int setCount, int group,
                      std::list<_YReplicationParameters>& requests) {
    for (int i = 0; i < setCount; ++i) {
        const _YReplicationSetInfo& set = sets[i];
        _YGetReplicationPairsParameters pairRequest;
        pairRequest.clientId = clientId;
        pairRequest.replicationSetId = set.id;
        SdkArray<_YReplicationPairInfo> pairs;
        YSDKResult code = YSDKGetReplicationPairs(&pairRequest, &pairs.items, &pairs.count);
        if (code != 0 || WithoutEntries(pairs)) {
            const int shown = code != 0 ? ShownCode(code) : kErrRefused;
            const char* text = code != 0 ? YSDKGetErrorString(&code) : kListWithoutEntries;
            g_evDebug.debugLvl(1, "Failed to replication pair information for repset [%d] Error[%d:%s]", set.id,
                               shown, text);
            return kPairsNotFetched;
        }
        for (int p = pairs.size() - 1; p >= 0; --p) {
            if (!Qualifies(operation, pairs.items[p].state) || set.groupNumber != group) continue;
            _YReplicationParameters request;
            request.replicationSetId = set.id;
            request.operation = operation;
            request.pairState = pairs.items[p].state;
            requests.push_back(request);
            break;
        }
    }
    return kSuccess;
}

int yclReplication(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("replication", args, mode, out, argvMode, argv, argc);
    Args record;
    const CommandOptions options = RecordOptions(frame, record, "Performs replication operations on a replication pair",
                                                 {"hs", "c", "rsn", "rpi", "o", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    OutputFormatter& formatter = frame.out;
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (record.clientName.empty()) return NotSpecified(formatter, frame.help, "Client name").code();
    if (record.setName.empty()) return NotSpecified(formatter, frame.help, "Replication set name").code();
    if (record.operation.empty()) return NotSpecified(formatter, frame.help, "Operation").code();
    int operation = -1;
    for (const OperationWord& known : kOperations)
        if (strcasecmp(known.word, record.operation.c_str()) == 0) operation = known.number;
    if (operation < 0) {
        formatter.DisplayError(kErrInvalidArgument, "Invalid operation %s", record.operation.c_str());
        return kUsageError;
    }
    const bool onSet = operation == kSuspend || operation == kResume;
    if (onSet && record.pairId != 0) {
        formatter.DisplayError(kErrInvalidArgument,
                               "Suspend/Resume operations can only be performed on a replication set");
        frame.Usage();
        return kUsageError;
    }
    if (!onSet && record.pairId == 0) return NotSpecified(formatter, frame.help, "Replication pair id").code();
    _YGetReplicationSetsParameters setRequest;
    _YGetReplicationPairsParameters pairRequest;
    _YReplicationParameters single;
    if (!CopyField(formatter, setRequest.clientName, record.clientName, "Client name") ||
        !CopyField(formatter, pairRequest.clientName, record.clientName, "Client name") ||
        !CopyField(formatter, pairRequest.replicationSetName, record.setName, "Replication set name") ||
        !CopyField(formatter, single.replicationSetName, record.setName, "Replication set name"))
        return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    EntityList<Clients> clients;
    int clientIndex = -1;
    if (Stop stop = LookUpEntity<Clients>(formatter, clients, record.clientName, {}, clientIndex)) return stop.code();
    const _YClientInfo& client = clients.items[clientIndex];

    int agentType = 0;
    const std::string notInstalled = std::string("Datapod ") + GetAppName(kFileReplication) + " or " +
                                     GetAppName(kWba) + " is not installed on the client, command cannot run";
    if (Stop stop = FindReplicationAgent(formatter, client.id, Match::Last, notInstalled, agentType))
        return stop.code();

    setRequest.clientId = client.id;
    setRequest.appType = agentType;
    SdkArray<_YReplicationSetInfo> sets;
    if (Stop stop = Listed(formatter, YSDKGetReplicationSets(&setRequest, &sets.items, &sets.count), sets))
        return stop.code();
    const int setIndex = FindNamed(sets, record.setName, Match::Last);
    if (setIndex < 0) return InvalidName(formatter, "Replication set", record.setName).code();
    const _YReplicationSetInfo& set = sets.items[setIndex];

    int pairState = 0;
    if (record.pairId != 0) {
        pairRequest.clientId = client.id;
        pairRequest.replicationSetId = set.id;
        SdkArray<_YReplicationPairInfo> pairs;
        if (Stop stop = Listed(formatter, YSDKGetReplicationPairs(&pairRequest, &pairs.items, &pairs.count), pairs))
            return stop.code();
        const _YReplicationPairInfo* found = nullptr;
        for (const _YReplicationPairInfo& pair : pairs) {
            if (pair.id == record.pairId) {
                found = &pair;
                break;
            }
        }
        if (!found) {
            formatter.DisplayError(kErrInvalidArgument, "Invalid Replication pair id %d", record.pairId);
            return kFailure;
        }
        pairState = found->state;
    }

    std::list<_YReplicationParameters> requests;
    if (onSet && !YCLIsUnix(client.platformType)) {
        if (YSDKResult code =
                GatherMoreRepsets(operation, client.id, sets.items, sets.size(), set.groupNumber, requests))
            return SdkFailed(formatter, code).code();
    } else {
        single.replicationSetId = set.id;
        single.replicationPairId = record.pairId;
        single.operation = operation;
        single.pairState = pairState;
        requests.push_back(single);
    }
    for (const _YReplicationParameters& request : requests) {
        if (YSDKResult code = YSDKReplication(&request)) return SdkFailed(formatter, code).code();
        g_evDebug.debugLvl(1, "Replication operation for repset [%d] and reppair [%d] successful",
                           request.replicationSetId, request.replicationPairId);
    }
    formatter.SPrintf("Replication operation successful");
    g_evDebug.debugLvl(1, "Replication operation successful");
    return frame.FinishSession(kSuccess);
}
