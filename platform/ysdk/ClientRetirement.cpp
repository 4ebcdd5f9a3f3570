// The calls that retire a client or a piece of it, and that move an instance
// between clients: the configure-client request (deconfigure or delete a
// whole client, one data agent of a client, or a media agent), its sequence
// form, and the move of an instance.
//
// A configure request names what it acts on by its fields:
//
//   agent type 0, operation 4                 deconfigures the client and its agents
//   agent type 0, operation 2, step flag 0    deletes a deconfigured client with all it holds
//   agent type 0, operation 2, step flag 1    deletes a media agent (in one step)
//   agent type T, operation 4                 deconfigures the agent of type T on the client
//   agent type T, operation 2                 deletes that agent, which must be deconfigured
//
// A deconfigured client stays listed as not active and its backups are
// refused; deconfiguring what is deconfigured already changes nothing.
// Deconfiguring a client or a Datapod is the first step of deleting it, and
// is refused on the same grounds: while a job in flight uses what the
// deletion would take (data::refuseWhileInUse), or another client's
// replication set replicates to the client, neither step changes anything,
// so a deletion refused leaves the client as it was. Either step unmounts
// the snapshot volumes mounted on the client, which stay, to be mounted on
// another (a volume lies only on a configured client). A media
// agent that still serves libraries is deleted only when forced; its
// libraries are then left without a media agent. Nor is one deleted while
// an active job runs through it or updates it, or writes to a copy whose
// one data path to write through it serves (data::refuseWhileInUse). A
// sequence of requests is carried out whole or not at all.

#include <strings.h>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobData.h"
#include "ysdk/Refusals.h"
#include "ysdk/RequestText.h"
#include "ysdk/Users.h"

using namespace ysdk;

namespace {

constexpr int kDeconfigure = 4;
constexpr int kDelete = 2;

std::string requestText(const _YConfigureClientParameters& request) {
    return "client=" + std::to_string(request.clientId) + " operation=" + std::to_string(request.operation) +
           " appType=" + std::to_string(request.appType) + " reserved=" + std::to_string(request.reserved) +
           " step=" + std::to_string(request.stepFlag) + " force=" + yesNo(request.forceDelete);
}

bool runAll(Store& store, std::initializer_list<const char*> statements, int64_t id) {
    for (const char* sql : statements) {
        Statement statement(store.handle(), sql, {id});
        if (!statement.run()) return false;
    }
    return true;
}

// Whether the client is deconfigured; kCode<"NoSuchEntity"> when there is no such client.
YSDKResult clientState(Store& store, int clientId, bool* inactive) {
    Statement query(store.handle(), "SELECT inactive FROM clients WHERE id = ?1", {clientId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    *inactive = query.integer(0) != 0;
    return 0;
}

// What refuses a client's deletion, and so its deconfiguring, its first
// step: a job in flight that uses what the deletion would take, or another
// client's replication set that replicates to it.
YSDKResult refuseClientDeletion(Store& store, int clientId) {
    if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::ClientDeletion, clientId})) return refused;
    Statement client(store.handle(), "SELECT name FROM clients WHERE id = ?1", {clientId});
    if (YSDKResult failed = firstRow(client, kCode<"StoreFailure">)) return failed;
    Statement replicatedTo(store.handle(),
                           "SELECT 'replication set ' || r.name || ' of client ' || c.name FROM replication_sets r "
                           "JOIN clients c ON c.id = r.client_id WHERE r.destination_client_id = ?1 "
                           "AND r.client_id <> ?1 ORDER BY r.id",
                           {clientId});
    return refuseInUse("client " + client.text(0), {&replicatedTo});
}

// The snapshot volumes mounted on the client are unmounted as it is retired.
constexpr const char* kUnmountVolumesOnClient =
    "UPDATE snapshots SET mounted = 'No', mount_host = '', mount_path = '' WHERE mounted = 'Yes' COLLATE NOCASE "
    "AND mount_host = (SELECT name FROM clients WHERE id = ?1)";

YSDKResult deconfigureClient(Store& store, int clientId) {
    bool inactive = false;
    if (YSDKResult failed = clientState(store, clientId, &inactive)) return failed;
    if (YSDKResult refused = refuseClientDeletion(store, clientId)) return refused;
    return runAll(store,
                  {"UPDATE clients SET inactive = 1 WHERE id = ?1", "UPDATE agents SET inactive = 1 WHERE client_id = ?1",
                   kUnmountVolumesOnClient},
                  clientId)
               ? 0
               : kCode<"StoreFailure">;
}

// Deletes a deconfigured client whose deletion nothing refuses
// (refuseClientDeletion); all it holds goes with it (the schema's cascades).
YSDKResult deleteClient(Store& store, int clientId) {
    bool inactive = false;
    if (YSDKResult failed = clientState(store, clientId, &inactive)) return failed;
    if (!inactive) return kCode<"ClientNotDeconfigured">;
    if (YSDKResult refused = refuseClientDeletion(store, clientId)) return refused;
    Statement remove(store.handle(), "DELETE FROM clients WHERE id = ?1", {clientId});
    return data::takeJobsOffCopies(store, data::JobOwner::Client, clientId) &&
                   runAll(store, {kUnmountVolumesOnClient}, clientId) && remove.run()
               ? 0
               : kCode<"StoreFailure">;
}

// Whether the agent of a type on a client is deconfigured; kCode<"NoSuchEntity"> for
// no such client, kCode<"AgentNotInstalled"> when the client lacks the agent.
YSDKResult agentState(Store& store, int clientId, int appType, bool* inactive) {
    bool clientInactive = false;
    if (YSDKResult failed = clientState(store, clientId, &clientInactive)) return failed;
    Statement query(store.handle(), "SELECT min(inactive) FROM agents WHERE client_id = ?1 AND type_id = ?2",
                    {clientId, appType});
    if (YSDKResult failed = firstRow(query, kCode<"StoreFailure">)) return failed;
    if (query.isNull(0)) return agentNotInstalled(store, clientId);
    *inactive = query.integer(0) != 0;
    return 0;
}

YSDKResult deconfigureAgent(Store& store, int clientId, int appType) {
    bool inactive = false;
    if (YSDKResult failed = agentState(store, clientId, appType, &inactive)) return failed;
    if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::AgentDeletion, clientId, appType}))
        return refused;
    Statement update(store.handle(), "UPDATE agents SET inactive = 1 WHERE client_id = ?1 AND type_id = ?2",
                     {clientId, appType});
    return update.run() ? 0 : kCode<"StoreFailure">;
}

YSDKResult deleteAgent(Store& store, int clientId, int appType) {
    bool inactive = false;
    if (YSDKResult failed = agentState(store, clientId, appType, &inactive)) return failed;
    if (!inactive) return kCode<"AgentNotDeconfigured">;
    if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::AgentDeletion, clientId, appType}))
        return refused;
    // The jobs of the agent's instances leave their copies; the instances
    // take their backup sets, subclients and jobs with them, and the
    // replication sets, passwords and schedule associations of the Datapod
    // go with it.
    Statement instances(store.handle(), "SELECT id FROM instances WHERE client_id = ?1 AND type_id = ?2 ORDER BY id",
                        {clientId, appType});
    std::vector<int> instanceIds;
    if (!readIds(instances, &instanceIds)) return kCode<"StoreFailure">;
    for (int64_t instance : instanceIds)
        if (!data::takeJobsOffCopies(store, data::JobOwner::Instance, instance)) return kCode<"StoreFailure">;
    const char* const removals[] = {
        "DELETE FROM instances WHERE client_id = ?1 AND type_id = ?2",
        "DELETE FROM replication_sets WHERE client_id = ?1 AND app_type = ?2",
        "DELETE FROM agent_passwords WHERE client_id = ?1 AND app_type = ?2",
        "DELETE FROM schedule_policy_targets WHERE client_id = ?1 AND type_id = ?2",
        "DELETE FROM agents WHERE client_id = ?1 AND type_id = ?2",
    };
    for (const char* sql : removals) {
        Statement remove(store.handle(), sql, {clientId, appType});
        if (!remove.run()) return kCode<"StoreFailure">;
    }
    return 0;
}

YSDKResult deleteMediaAgent(Store& store, int mediaAgentId, bool force) {
    Statement query(store.handle(),
                    "SELECT (SELECT count(*) FROM libraries WHERE media_agent_id = m.id) FROM media_agents m "
                    "WHERE m.id = ?1",
                    {mediaAgentId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchMediaAgent">)) return missing;
    if (query.integer(0) > 0 && !force) return kCode<"MediaAgentInUse">;
    if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::MediaAgentDeletion, mediaAgentId}))
        return refused;
    // Its libraries stay, without a media agent (the schema sets it to NULL).
    Statement remove(store.handle(), "DELETE FROM media_agents WHERE id = ?1", {mediaAgentId});
    return remove.run() ? 0 : kCode<"StoreFailure">;
}

YSDKResult configure(Store& store, const _YConfigureClientParameters& request) {
    if (request.appType == 0) {
        if (request.operation == kDeconfigure) return deconfigureClient(store, request.clientId);
        if (request.operation == kDelete && request.stepFlag == 1)
            return deleteMediaAgent(store, request.clientId, request.forceDelete);
        if (request.operation == kDelete) return deleteClient(store, request.clientId);
        return kCode<"BadRequest">;
    }
    if (request.operation == kDeconfigure) return deconfigureAgent(store, request.clientId, request.appType);
    if (request.operation == kDelete) return deleteAgent(store, request.clientId, request.appType);
    return kCode<"BadRequest">;
}

// Carries out every request in one transaction: all of them, or none.
YSDKResult configureAll(Store& store, const _YConfigureClientParameters* requests, size_t count) {
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    for (size_t i = 0; i < count; ++i) {
        if (YSDKResult refused = configure(store, requests[i])) return refused;
    }
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

}  // namespace

YSDKResult YSDKConfigureClient(const _YConfigureClientParameters* request) {
    Call call("YSDKConfigureClient", request ? Fields{{"request", requestText(*request)}} : Fields{});
    if (call.code()) return call.code();
    if (!request) return kCode<"BadRequest">;
    return configureAll(call.store(), request, 1);
}

YSDKResult YSDKConfigureClients(const std::vector<_YConfigureClientParameters>* requests) {
    Fields fields;
    if (requests) {
        for (size_t i = 0; i < requests->size(); ++i)
            fields.push_back({"request" + std::to_string(i), requestText((*requests)[i])});
    }
    Call call("YSDKConfigureClients", fields);
    if (call.code()) return call.code();
    if (!requests || requests->empty()) return kCode<"BadRequest">;
    return configureAll(call.store(), requests->data(), requests->size());
}

// Moves an instance, with its backup sets and subclients, to the destination
// client. The instance must be of the agent type named and lie on one of the
// source clients named (in any case); the destination must hold that agent,
// configured, and no instance of that name, and must not be the instance's
// own client. What the instance holds goes with it: its jobs and their index
// entries (data::moveJobsWith), so that its backups restore on the new
// client and leave with it; the passwords of its Datapod; its schedule
// policies' associations. While a job in flight works on it, the move is
// refused (data::refuseWhileInUse), changing nothing.
YSDKResult YSDKMoveEntity(const _YMoveEntityParameters* request) {
    Fields fields;
    if (request) {
        fields = pairFields({{"appType", request->appType, FieldText(request->appName)},
                             {"instance", request->instanceId, FieldText(request->instanceName)},
                             {"backupSet", request->backupSetId, FieldText(request->backupSetName)},
                             {"subclient", request->subclientId, FieldText(request->subclientName)},
                             {"destination", request->destinationClientId, FieldText(request->destinationClientName)}});
        fields.insert(fields.begin(), {"sourceClients", joined(request->sourceClients)});
    }
    Call call("YSDKMoveEntity", fields);
    if (call.code()) return call.code();
    if (!request) return kCode<"BadRequest">;
    Store& store = call.store();
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();

    Statement instance(store.handle(),
                       "SELECT i.client_id, i.name, c.name FROM instances i JOIN clients c ON c.id = i.client_id "
                       "WHERE i.id = ?1 AND i.type_id = ?2",
                       {request->instanceId, request->appType});
    if (YSDKResult missing = firstRow(instance, kCode<"NoSuchEntity">)) return missing;
    const int sourceId = static_cast<int>(instance.integer(0));
    const std::string instanceName = instance.text(1);
    const std::string sourceName = instance.text(2);
    bool named = false;
    for (const std::string& source : request->sourceClients)
        named = named || strcasecmp(source.c_str(), sourceName.c_str()) == 0;
    if (!named) return kCode<"InstanceNotOnSources">;

    int destinationId = 0;
    if (YSDKResult missing = findClient(store, request->destinationClientId,
                                        FieldText(request->destinationClientName), &destinationId))
        return missing;
    if (destinationId == sourceId) return kCode<"MoveToSameClient">;
    if (YSDKResult refused = refuseUnlessConfigured(store, destinationId, request->appType)) return refused;
    if (YSDKResult taken = requireNameFree(store, "instances", {destinationId, request->appType}, instanceName,
                                           kCode<"EntityExists">))
        return taken;

    if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::InstanceMove, request->instanceId}))
        return refused;
    if (!data::moveJobsWith(store, request->instanceId, destinationId)) return kCode<"StoreFailure">;
    if (YSDKResult failed = users::moveAgentPasswords(store, request->instanceId, destinationId)) return failed;
    const char* const moves[] = {
        "UPDATE schedule_policy_targets SET client_id = ?1 WHERE instance_id = ?2 "
        "OR backup_set_id IN (SELECT id FROM backup_sets WHERE instance_id = ?2) "
        "OR subclient_id IN (SELECT s.id FROM subclients s JOIN backup_sets b ON b.id = s.backup_set_id "
        "WHERE b.instance_id = ?2)",
        "UPDATE instances SET client_id = ?1 WHERE id = ?2",
    };
    for (const char* sql : moves) {
        Statement move(store.handle(), sql, {destinationId, request->instanceId});
        if (!move.run()) return kCode<"StoreFailure">;
    }
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}
