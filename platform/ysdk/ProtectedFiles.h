#pragma once
// The index of protected files: what find and restore read. A backup job of a
// subclient records the subclient's content as it starts; when it completes,
// it records those paths in the index, one entry per path (content changed
// while it ran is no part of it),
// each with the time of the backup, a size and a version (1 for a path's first
// backup of that client, one more for each later one). A fixture may add
// entries of its own. Whether an entry is offered, and when a job's entries
// go, is the model of where a job's data lives (JobData.h).

#include <string>

#include "sdk/YSDKResult.h"
#include "ysdk/JobRecords.h"
#include "ysdk/Store.h"

namespace ysdk::index {

// Records, as a backup job of a subclient starts, what it protects: the
// subclient's content as it stands. A job of another kind, or without a
// subclient, records nothing. Runs inside the caller's write transaction, the
// job's own; false when the store fails.
bool recordContent(Store& store, int64_t jobId, const jobs::NewJob& job);

// Records in the index the content a completed backup job recorded as it
// started; a job of another kind, without a subclient, or that no copy holds
// (its storage policy names none), records nothing. Runs inside the caller's
// write transaction, after the copies that hold the job are recorded.
YSDKResult recordBackup(Store& store, const jobs::JobRecord& job, int64_t backupTime);

// The SQL value of the agent type whose backup set, in the column named,
// holds an index entry; NULL for an entry without a backup set. Its paths are
// read in that agent's family (ysdk/Paths.h).
std::string entryAgentType(const std::string& backupSetColumn);

}  // namespace ysdk::index
