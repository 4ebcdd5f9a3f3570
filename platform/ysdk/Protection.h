#pragma once
// What the admin tool shows of protected data that no listing shows: which
// storage policy copies hold a job's data (where a job's data lives is the
// model of JobData.h), and where snapshot volumes are mounted.

#include <cstdint>
#include <string>
#include <vector>

#include "ysdk/Store.h"

namespace ysdk::copies {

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
