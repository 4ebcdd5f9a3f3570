// The replication calls: the replication sets of a client's replication agent
// and their pairs, the creation of sets (from a replication policy or with a
// destination host) and of pairs, and the operations on pairs.
//
// A pair moves through the states the listings name: start makes a new,
// stopped, failed or aborted pair replicate (8); suspend pauses (3) a pair
// that prepares, synchronises or replicates (1, 2, 8, 10); resume makes a
// paused pair replicate again; abort stops (6) a pair that is active or
// paused; forceabort aborts (12) any pair not yet stopped or aborted; a full
// resynchronisation puts any pair not already synchronising (1, 2) into the
// initial synchronisation (2). An operation the state does not allow is
// refused. Suspend and resume may name a whole set (pair id 0): every pair of
// the set the state allows then moves, and a set with none is refused.

#include <optional>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/Names.h"
#include "ysdk/Refusals.h"
#include "ysdk/RequestText.h"

using namespace ysdk;

namespace {

constexpr int kStart = 0;
constexpr int kSuspend = 1;
constexpr int kResume = 2;
constexpr int kAbort = 3;
constexpr int kForceAbort = 4;
constexpr int kStartFullSync = 5;

constexpr int kInitialSync = 2;
constexpr int kPaused = 3;
constexpr int kStopped = 6;
constexpr int kReplicating = 8;
constexpr int kSystemAborted = 12;

bool oneOf(int state, std::initializer_list<int> states) {
    for (int s : states)
        if (s == state) return true;
    return false;
}

// The state an operation moves a pair in `state` to; none when the state does
// not allow the operation or the operation is unknown.
std::optional<int> nextState(int operation, int state) {
    switch (operation) {
    case kStart:
        if (oneOf(state, {0, kStopped, 9, kSystemAborted})) return kReplicating;
        break;
    case kSuspend:
        if (oneOf(state, {1, kInitialSync, kReplicating, 10})) return kPaused;
        break;
    case kResume:
        if (state == kPaused) return kReplicating;
        break;
    case kAbort:
        if (oneOf(state, {1, kInitialSync, kPaused, kReplicating, 10})) return kStopped;
        break;
    case kForceAbort:
        if (!oneOf(state, {kStopped, kSystemAborted})) return kSystemAborted;
        break;
    case kStartFullSync:
        if (!oneOf(state, {1, kInitialSync})) return kInitialSync;
        break;
    default: break;
    }
    return std::nullopt;
}

// Whether the client's agent already holds a set of exactly that name.
YSDKResult refuseDuplicate(Store& store, int clientId, int appType, const std::string& name) {
    return requireNameFree(store, "replication_sets", {clientId, appType}, name, kCode<"ReplicationSetExists">);
}

struct NewSet {
    int clientId = 0;
    int appType = 0;
    std::string name;
    int groupNumber = 0;
    std::string commonBaseFolder;
    std::string policyName;
    std::string description;
    int allowRecoveryPoint = 0;
    int destinationClientId = 0;
    std::string destinationHost;
    std::string filterPaths;
};

// Runs inside the caller's write transaction. A set is of a Datapod its
// client has (AgentNotInstalled, naming the client, when it has none).
YSDKResult insertSet(Store& store, const NewSet& set) {
    if (YSDKResult refused = checkNewName(set.name, "replication_sets")) return refused;
    Statement agent(store.handle(), "SELECT 1 FROM agents WHERE client_id = ?1 AND type_id = ?2",
                    {set.clientId, set.appType});
    if (YSDKResult missing = requireAgentRow(store, agent, set.clientId)) return missing;
    if (YSDKResult refused = refuseDuplicate(store, set.clientId, set.appType, set.name)) return refused;
    Statement insert(store.handle(),
                     "INSERT INTO replication_sets(client_id, app_type, name, group_number, common_base_folder, "
                     "policy_name, description, allow_recovery_point, destination_client_id, destination_host, "
                     "filter_paths) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                     {set.clientId, set.appType, set.name, set.groupNumber, set.commonBaseFolder, set.policyName,
                      set.description, set.allowRecoveryPoint, set.destinationClientId, set.destinationHost,
                      set.filterPaths});
    return insert.run() ? 0 : kCode<"StoreFailure">;
}

// A set made with a destination host starts a group of its own.
YSDKResult newGroupNumber(Store& store, int* group) {
    Statement query(store.handle(), "SELECT COALESCE(MAX(group_number), 0) + 1 FROM replication_sets");
    if (YSDKResult failed = firstRow(query, kCode<"StoreFailure">)) return failed;
    *group = static_cast<int>(query.integer(0));
    return 0;
}

YSDKResult createRepSet(Store& store, const _YCLCreateRepsetParameters& request) {
    NewSet set;
    if (YSDKResult failed = findClient(store, 0, request.clientName, &set.clientId)) return failed;
    int64_t policyId = 0;
    if (YSDKResult missing = findNamed(store, "replication_policies", {}, 0, request.policyName,
                                       kCode<"NoSuchReplicationPolicy">, &policyId))
        return missing;
    Statement policy(store.handle(),
                     "SELECT name, group_number, common_base_folder FROM replication_policies WHERE id = ?1",
                     {policyId});
    if (YSDKResult failed = firstRow(policy, kCode<"StoreFailure">)) return failed;
    set.appType = request.appType;
    set.name = request.replicationSetName;
    set.policyName = policy.text(0);
    set.groupNumber = static_cast<int>(policy.integer(1));
    set.commonBaseFolder = policy.text(2);
    return insertSet(store, set);
}

YSDKResult createRepSetNew(Store& store, const _YCLCreateRepsetNewParameters& request) {
    NewSet set;
    if (YSDKResult failed = findClient(store, request.clientId, FieldText(request.clientName), &set.clientId))
        return failed;
    if (YSDKResult failed = findClient(store, request.destinationClientId, FieldText(request.destinationHost),
                                       &set.destinationClientId))
        return failed;
    if (YSDKResult failed = newGroupNumber(store, &set.groupNumber)) return failed;
    set.appType = request.appType;
    set.name = request.replicationSetName;
    set.commonBaseFolder = request.commonBaseFolder;
    set.description = request.description;
    set.allowRecoveryPoint = request.allowRecoveryPoint;
    set.destinationHost = FieldText(request.destinationHost);
    set.filterPaths = joined(request.filterPaths);
    return insertSet(store, set);
}

// The set a pair request names: by id, else by its exact name, among the sets
// of the client's agent (findNamed).
YSDKResult createPair(Store& store, const _YCLCreateReplicationPairParameters& request) {
    int clientId = 0;
    if (YSDKResult failed = findClient(store, request.clientId, FieldText(request.clientName), &clientId))
        return failed;
    int64_t setId = 0;
    if (YSDKResult missing = findNamed(store, "replication_sets", {clientId, request.appType},
                                       request.replicationSetId, request.replicationSetName,
                                       kCode<"NoSuchReplication">, &setId))
        return missing;
    Statement insert(store.handle(),
                     "INSERT INTO replication_pairs(set_id, state, source_path, destination_path, created) "
                     "VALUES (?1, 0, ?2, ?3, ?4)",
                     {setId, request.sourcePath, request.destinationPath, request.creationTime});
    return insert.run() ? 0 : kCode<"StoreFailure">;
}

YSDKResult moveState(Store& store, int64_t pairId, int state) {
    Statement update(store.handle(), "UPDATE replication_pairs SET state = ?2 WHERE id = ?1", {pairId, state});
    return update.run() ? 0 : kCode<"StoreFailure">;
}

YSDKResult replicate(Store& store, const _YReplicationParameters& request) {
    Statement set(store.handle(), "SELECT id FROM replication_sets WHERE id = ?1", {request.replicationSetId});
    if (YSDKResult missing = firstRow(set, kCode<"NoSuchReplication">)) return missing;
    if (request.replicationPairId == 0 && request.operation != kSuspend && request.operation != kResume)
        return kCode<"BadRequest">;
    Statement pairs(store.handle(),
                    "SELECT id, state FROM replication_pairs WHERE set_id = ?1 AND (?2 = 0 OR id = ?2) ORDER BY id",
                    {request.replicationSetId, request.replicationPairId});
    std::vector<std::pair<int64_t, int>> found;  // pair id and state
    if (!forEachRow(pairs, [&found](const Row& row) { found.emplace_back(row.integer64(0), row.integer(1)); }))
        return kCode<"StoreFailure">;
    if (found.empty()) return request.replicationPairId == 0 ? kCode<"ReplicationStateRefused"> : kCode<"NoSuchReplication">;
    bool moved = false;
    for (const auto& [pairId, state] : found) {
        const std::optional<int> next = nextState(request.operation, state);
        if (!next) continue;
        if (YSDKResult failed = moveState(store, pairId, *next)) return failed;
        moved = true;
    }
    return moved ? 0 : kCode<"ReplicationStateRefused">;
}

}  // namespace

YSDKResult YSDKGetReplicationSets(const _YGetReplicationSetsParameters* request, _YReplicationSetInfo** records,
                                  int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair client{"client", request->clientId, FieldText(request->clientName)};
    Fields fields = pairFields({client});
    fields.push_back({"appType", std::to_string(request->appType)});
    return rememberError(listRows(
        "YSDKGetReplicationSets", std::move(fields),
        "SELECT s.id, s.name, s.group_number, s.common_base_folder FROM replication_sets s "
        "JOIN clients c ON c.id = s.client_id WHERE " +
            pairCondition("clients", "c.id", "c.name", 1, client) + " AND (?3 = 0 OR s.app_type = ?3) ORDER BY s.id",
        {client.id, client.name, request->appType}, records, count, [](const Row& row, _YReplicationSetInfo& set) {
            set.id = row.integer(0);
            copyText(set.name, row.text(1));
            set.groupNumber = row.integer(2);
            set.commonBaseFolder = row.text(3);
            return true;
        }));
}

// The pairs of the set of that id, else of that name in any case among the
// sets of the request's client.
YSDKResult YSDKGetReplicationPairs(const _YGetReplicationPairsParameters* request, _YReplicationPairInfo** records,
                                   int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair client{"client", request->clientId, FieldText(request->clientName)};
    const Pair set{"replicationSet", request->replicationSetId, FieldText(request->replicationSetName)};
    return rememberError(listRows(
        "YSDKGetReplicationPairs", pairFields({client, set}),
        "SELECT p.id, p.state, p.source_path, p.destination_path FROM replication_pairs p "
        "JOIN replication_sets s ON s.id = p.set_id JOIN clients c ON c.id = s.client_id WHERE " +
            pairCondition("clients", "c.id", "c.name", 1, client) + " AND " +
            pairCondition("replication_sets", "s.id", "s.name", 3, set) + " ORDER BY p.id",
        {client.id, client.name, set.id, set.name}, records, count, [](const Row& row, _YReplicationPairInfo& pair) {
            pair.id = row.integer(0);
            pair.state = row.integer(1);
            pair.sourcePath = row.text(2);
            pair.destinationPath = row.text(3);
            return true;
        }));
}

// A set from a replication policy: it takes the policy's group and base folder.
YSDKResult YSDKCreateRepSet(const _YCLCreateRepsetParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKCreateRepSet", {{"policy", request->policyName},
                                   {"client", request->clientName},
                                   {"appType", std::to_string(request->appType)},
                                   {"name", request->replicationSetName}});
    if (call.code()) return call.code();
    return rememberError(inWriteTransaction(call.store(), [&] { return createRepSet(call.store(), *request); }));
}

YSDKResult YSDKCreateRepSetNew(const _YCLCreateRepsetNewParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Fields fields{{"kind", std::to_string(request->kind)}};
    const Fields pairs = pairFields({{"client", request->clientId, FieldText(request->clientName)},
                                     {"appType", request->appType, FieldText(request->appName)},
                                     {"destinationHost", request->destinationClientId,
                                      FieldText(request->destinationHost)}});
    fields.insert(fields.end(), pairs.begin(), pairs.end());
    fields.push_back({"name", request->replicationSetName});
    fields.push_back({"description", request->description});
    fields.push_back({"commonBaseFolder", request->commonBaseFolder});
    fields.push_back({"allowRecoveryPoint", std::to_string(request->allowRecoveryPoint)});
    fields.push_back({"filterPaths", joined(request->filterPaths)});
    Call call("YSDKCreateRepSetNew", std::move(fields));
    if (call.code()) return call.code();
    return rememberError(inWriteTransaction(call.store(), [&] { return createRepSetNew(call.store(), *request); }));
}

// A new pair starts in state 0 (NewPair).
YSDKResult YSDKCreateReplicationPair(const _YCLCreateReplicationPairParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Fields fields{{"kind", std::to_string(request->kind)}};
    const Fields pairs = pairFields({{"client", request->clientId, FieldText(request->clientName)},
                                     {"appType", request->appType, FieldText(request->appName)},
                                     {"replicationSet", request->replicationSetId, request->replicationSetName}});
    fields.insert(fields.end(), pairs.begin(), pairs.end());
    fields.push_back({"sourcePath", request->sourcePath});
    fields.push_back({"destinationPath", request->destinationPath});
    fields.push_back({"creationTimeGiven", yesNo(request->creationTime > 0)});
    Call call("YSDKCreateReplicationPair", std::move(fields));
    if (call.code()) return call.code();
    return rememberError(inWriteTransaction(call.store(), [&] { return createPair(call.store(), *request); }));
}

YSDKResult YSDKReplication(const _YReplicationParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Fields fields = pairFields({{"replicationSet", request->replicationSetId, FieldText(request->replicationSetName)}});
    fields.push_back({"pair.id", std::to_string(request->replicationPairId)});
    fields.push_back({"operation", std::to_string(request->operation)});
    fields.push_back({"pairState", std::to_string(request->pairState)});
    Call call("YSDKReplication", std::move(fields));
    if (call.code()) return call.code();
    return rememberError(inWriteTransaction(call.store(), [&] { return replicate(call.store(), *request); }));
}
