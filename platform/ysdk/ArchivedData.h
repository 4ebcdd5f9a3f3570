#pragma once
// Archived data: what deleting a storage policy, a copy, a backup set or a
// client would prune. Bit 1 stands for archiver jobs, bit 2 for reference
// copy jobs. An entity holds archived data when it is marked (ysdkadmin
// archived, the admin API) or, for bit 1, when a completed archive job's
// data lies on it: the job ran on the client or backup set, or its data is on
// the copy or a copy of the policy. A mark goes with its entity.

#include <cstdint>
#include <string_view>

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk::archived {

// Whether a text names a kind of entity that holds archived data: "sp",
// "spcopy", "backupset" or "client".
bool isKind(std::string_view kind);

// Marks an entity of a kind with bits (0 removes the mark); kCode<"NoSuchEntity">
// when the Hubcell holds no entity of that kind and id. Runs in a transaction
// of its own.
YSDKResult mark(Store& store, std::string_view kind, int64_t id, int64_t bits);

// The bits of the archived data an entity of a kind holds; 0 for an entity
// that does not exist.
YSDKResult bitsOf(Store& store, std::string_view kind, int64_t id, uint32_t* bits);

}  // namespace ysdk::archived
