#pragma once
// What the stand-in Hubserve keeps of protected data: which jobs' data lies
// on which storage policy copy, and on which of the copy's media. A completed
// backup puts its job on its policy's primary copy; a completed aux copy job
// puts every job of its policy on the copies it targets (its one copy, or
// every secondary copy of the policy); pruning removes a job from copies, and
// erasing a medium removes its jobs from it (and from its copy).
// A job new on a copy goes on the copy's first medium that takes more data
// (status Active or Appendable, not exported), else on a spare medium of a
// scratch pool of the copy's data path, which then joins the copy, else into
// a magnetic library of the copy's data path, which keeps it in its own mount
// paths (job_copies.library_id). A copy with none of these holds the job on
// nothing: its data is not offered for restore.

#include <cstdint>
#include <string>
#include <vector>

#include "ysdk/Jobs.h"
#include "ysdk/Store.h"

namespace ysdk::copies {

// Called inside the write of the job's move to "Completed"; false on a store failure.
bool recordCompletedJob(Store& store, const jobs::JobRecord& job);

// Why a backup (or archive) job cannot complete now: its storage policy's
// primary copy writes to media (it has a data path, none of it magnetic) and
// has nowhere to write, neither a medium that takes data nor a spare medium in
// a scratch pool of its data path. The reason names the copy and its pools;
// it is empty when the job can complete, when it writes to no copy, and when
// the copy has no data path. False on a store failure.
bool awaitedMedium(Store& store, const jobs::JobRecord& job, std::string* reason);

// Takes every job off an erased medium, inside the erasing write. A job that
// no other medium of the medium's copy holds leaves that copy, and its
// retention on it; a job then held by no copy at all leaves the index of
// protected files, so that restore, find and browse no longer offer it.
// False on a store failure.
bool eraseMedium(Store& store, int64_t mediumId);

// One copy that holds a job's data.
struct JobCopy {
    int policyId = 0;
    std::string policyName;
    int copyId = 0;
    std::string copyName;
};
// The copies that hold a job's data, by copy id; false on a store failure.
bool copiesOfJob(Store& store, int64_t jobId, std::vector<JobCopy>* copies);

// One snapshot volume and where it is mounted.
struct SnapshotMount {
    int volumeId = 0;
    std::string jobId;
    bool mounted = false;
    std::string host;
    std::string path;
};
// Every snapshot volume, by volume id; false on a store failure.
bool snapshotMounts(Store& store, std::vector<SnapshotMount>* mounts);

}  // namespace ysdk::copies
