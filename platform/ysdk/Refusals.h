#pragma once
// Refusals whose texts name what was wrong, so that the operator who reads
// them through a command knows which client, path, user or job it was about.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk {

// How many things a refusal names before it counts the rest.
constexpr size_t kNamedFew = 3;
// The names of the first few of `total` things: "a", "a and b", "a, b and c",
// "a, b, c and 2 more".
std::string namedFew(const std::vector<std::string>& names, size_t total);

// The code AgentNotInstalled, its text naming the client (by the store's name for it,
// else by its id).
YSDKResult agentNotInstalled(Store& store, int clientId);

// A row of the query, or AgentNotInstalled naming the client when it has none.
YSDKResult requireAgentRow(Store& store, Statement& query, int clientId);

// A client that a job's work goes to (a restore's destination, the client an
// instance moves to) is configured, with its Datapod of the agent type
// configured (when a type is named: not 0): 0; else NoSuchEntity, the SDK's
// client deconfigured (0x307), AgentNotInstalled naming the client, or the
// SDK's agent deconfigured (0x308).
YSDKResult refuseUnlessConfigured(Store& store, int clientId, int appType);

// The client that work a request names by id or by name goes to (a task's, a
// snapshot volume's mount): the row the one look-up takes (findClient, the
// one twin order), which must be configured. NoSuchEntity, its text naming
// the client as the request named it, when there is none; the SDK's client
// deconfigured (0x307) for a deconfigured one. Inside the caller's write, so
// that the client stays as checked until the work is recorded.
YSDKResult findConfiguredClient(Store& store, int id, const std::string& name, int* clientId);

// What holds an entity: each query answers texts in its first column (the
// users of an entity, "subclient etc of client linux01"), or job ids. (What
// a job in flight holds is data::refuseWhileInUse, ysdk/JobData.h.)
// 0 when the queries answer no row, kCode<"StoreFailure"> on a store failure.
//
// EntityInUse: "The <entity> is still used by <first>, <second> and <third> and
// <n> more." (the first three users of every query, in order).
YSDKResult refuseInUse(const std::string& entity, std::initializer_list<Statement*> users);
// JobAlreadyRunning: "A <kind> job (<id>) is already running." (the first id).
YSDKResult refuseSecondJob(const std::string& kind, Statement& runningJobs);

}  // namespace ysdk
