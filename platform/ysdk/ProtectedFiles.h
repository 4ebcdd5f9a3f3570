#pragma once
// The index of protected files: what find and restore read. A backup job that
// completes records the paths of its subclient's content, one entry per path,
// each with the time of the backup, a size and a version (1 for a path's first
// backup of that client, one more for each later one). A fixture may add
// entries of its own. Erasing the last medium that holds a job's data takes
// its entries away (copies::eraseMedium).

#include <string>

#include "sdk/YSDKResult.h"
#include "ysdk/Jobs.h"
#include "ysdk/Store.h"

namespace ysdk::index {

// The SQL condition that an index entry, whose job id lies in the column
// named, can be read back: restore, find, the index browse and `ylist
// backupfiles` select no other entry. Its job's data lies on a medium of some
// copy, or in a magnetic library that a copy holds it in; a job that the
// copies hold on nothing (a tape copy with nowhere to write) offers nothing.
// An entry without a job, or of a job that no copy records (entries added
// with the index itself), stands as it is.
std::string readableEntry(const std::string& jobColumn);

// Records the content of a completed backup job's subclient; a job of another
// kind, or without a subclient, records nothing. Runs inside the caller's
// write transaction.
YSDKResult recordBackup(Store& store, const jobs::JobRecord& job, int64_t backupTime);

// The SQL value of the agent type whose backup set, in the column named,
// holds an index entry; NULL for an entry without a backup set. Its paths are
// read in that agent's family (ysdk/Paths.h).
std::string entryAgentType(const std::string& backupSetColumn);

}  // namespace ysdk::index
