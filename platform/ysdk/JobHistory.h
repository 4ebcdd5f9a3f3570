#pragma once
// The stand-in Hubserve's record of finished jobs: the job history call
// (YSDKGetJobHistory), the retention of a job's data on a storage policy copy
// (YSDKJobRetention) and the job summary report written to a file
// (YSDKGetJobSummaryReport). They read the jobs table (ysdk/JobRecords.h),
// with the size each job moved and the client a restore wrote to.
//
// Retention: a job is kept on one copy (a policy and copy named exactly as the
// store holds them) for ever or until a local date-time, only where that copy
// holds the job's data (data::holdsJob): on another copy the retention is
// refused, naming the job and the copy. Releasing it removes that copy's
// retention, if any. A job that is retained on any copy is pinned.
//
// Report: the jobs of the report's kind, clients (named or by group), states
// and time range (the texts given, else the last hours), as an HTML page or
// tab-separated text at the destination path, or, without one, at
// reports/jobsummary.html (.txt) in the folder of the stores.

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk::history {

struct Retention {
    std::string storagePolicy;
    std::string copy;
    int64_t retainUntil = 0;  // seconds since the epoch; 0 for ever
};

// The copies a job is retained on, in copy id order.
YSDKResult readRetention(Store& store, int64_t jobId, std::vector<Retention>* retention);

// Pins the job when it is retained on any copy and releases it when it is
// retained on none, after its retention changed; false on a store failure.
bool updatePinned(Store& store, int64_t jobId);
// Retains a job on a copy that holds it (data::holdsJob, which the caller
// asks), for ever (0) or until a moment, and pins it; false on a store failure.
bool retainOn(Store& store, int64_t jobId, int64_t copyId, int64_t until);
// Releases a job's retention on a copy, if it has one there, and pins the
// job only while it is retained on another; false on a store failure.
bool releaseRetention(Store& store, int64_t jobId, int64_t copyId);

// Reads "A/B/C hour:minute[:second]" as a local date-time: month/day/year when
// A is 12 or less, else year/month/day. False for anything else, a field out
// of range or a date-time that does not exist.
bool readLocalTime(const std::string& text, int64_t* seconds);
// "year/month/day hour:minute:second" of a moment in local time.
std::string localTimeText(int64_t seconds);

}  // namespace ysdk::history
