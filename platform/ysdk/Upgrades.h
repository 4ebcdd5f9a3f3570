#pragma once
// What the steps of the store's schema (Migrations.h) do where SQL cannot say
// it: each calls the one function of the model that holds the rule, inside
// the upgrade's transaction. A store an older build made and used keeps every
// invariant (Invariants.h) once upgraded, its jobs in flight included.

#include "ysdk/Store.h"

namespace ysdk::upgrades {

// Every job in flight gets what the newer rules need, as if it started now:
// - a database restore records the jobs it reads (data::databaseBackupsRead);
//   one with nothing to read fails, its reason naming the database as its
//   start would have refused it;
// - a restore of files started by a build that did not record what restores
//   read (a store older than the step "where a job's data lives") fails,
//   saying so: what it reads is not known, so nothing would hold it;
// - a DR backup started without a DR storage policy takes the one the
//   setting names now (data::drBackupPolicy), or fails saying how to set one.
// False on a store failure.
bool jobsInFlight(Store& store, int fromVersion);

// The rows older builds left that the invariants refuse are repaired: a
// medium in a copy, or active, holding no job's data goes back to its
// scratch pool as the last job's data leaving it sends it
// (data::releaseEmptiedMedia; one whose copy holds a job on none of its
// media, as builds before the media world left it, may hold that job's data
// and keeps its copy); a retention on a copy that does not hold its job comes
// off (history::releaseRetention), the job pinned only while retained
// elsewhere. False on a store failure.
bool leftRows(Store& store, int fromVersion);

// What older builds kept of a client by the name a request typed: a task in
// flight named by its client's name alone holds the client that name
// stands for now, or ends when that client is gone or deconfigured
// (repairs::holdTaskClient); a mounted snapshot volume names its client as
// the client spells its name, or is unmounted when no configured client has
// it (repairs::keepMountOnItsClient). False on a store failure.
bool clientsKeptByName(Store& store, int fromVersion);

}  // namespace ysdk::upgrades
