#pragma once
// The stand-in Hubserve's job controller: the functions that other stand-in
// calls (the backup call, the admin tool, the tests) use to start jobs and
// move them on. The job records, their states and how the jobs table is read
// are JobRecords.h, below both the controller and the model of where a job's
// data lives (JobData.h), which the controller asks.
//
// A job never leaves a finished state. Jobs move on only when told to: by job
// control (kill, suspend, resume ...) or by setState (the admin tool, tests).
// A job that has nowhere to write its data, or whose data to read is out of
// reach (data::awaited), does not complete, and the job listings show it
// waiting, with the reason, for as long as that lasts.

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/JobRecords.h"
#include "ysdk/Store.h"

namespace ysdk::jobs {

// Starts a job; hands back its id. kCode<"BadRequest"> for an unknown state or
// category, kCode<"NoSuchEntity"> for a target id the store does not hold or
// one that does not lie within those named above it (an instance of another
// client or agent type, a subclient of another backup set ...),
// kCode<"NoSuchMediaAgent"> for a media agent name no media agent has,
// kCode<"StoreFailure"> on a store failure. The job keeps each name of its
// target as given where it names the row of its id, else the row's own name,
// and the id of the media agent its media agent name names (findNamed).
// Runs inside the caller's write transaction when one is open, else in one of
// its own.
YSDKResult createJob(Store& store, const NewJob& job, int64_t* id);
// The jobs reply message (XML) of the jobs a job listing selects: the job of
// an id in any state, else the active jobs; only those of a client (any case)
// when a name is given.
YSDKResult jobsReply(Store& store, int64_t jobId, const std::string& clientName, std::string* xml);
// Moves a job to a known state (kCode<"BadRequest"> otherwise). A finished job stays
// finished (kCode<"JobStateRefused">), and a job that waits (data::awaited) is not completed
// (the code and reason the listings show). Entering a
// finished state sets the end time; "Completed" also sets the progress to 100.
YSDKResult setState(Store& store, int64_t id, const std::string& state);
// Ends an active job as failed, its reason added to its reasons: the upgrade
// of a store ends so a job in flight that the newer rules give nothing to do.
// kCode<"JobStateRefused"> for a finished job, kCode<"NoSuchJob"> for none.
YSDKResult failJob(Store& store, int64_t id, const FailureReason& reason);

}  // namespace ysdk::jobs
