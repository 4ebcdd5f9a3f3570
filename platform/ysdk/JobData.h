#pragma once
// Where a job's data lives: the one model that every road writing, reading or
// removing a job's data goes through.
//
// Writing. A job of a kind that writes (writesOf) needs a place on each copy
// it writes to: its storage policy's primary copy (a backup, an archive, the
// Hubserve's DR backup), or the copies an aux copy job targets (its one copy,
// or every secondary copy of its policy). A copy's place is, in this order:
// one of its own media that takes more data (Active or Appendable), else a
// spare medium of a scratch pool of its data paths, which then joins the
// copy, each not exported nor in a container and in an enabled library with
// an enabled drive; else an enabled magnetic library of its data paths, which
// keeps the data in its own mount paths (job_copies.library_id). A job with
// no place on a copy waits (awaited): the job listings show it waiting with a
// reason that names the copy and what it lacks, its completion is refused
// with that reason, and it goes on as soon as a place can be had. When the
// job completes, the copies take it where they write (recordCompletedJob).
//
// Reading. A job's data is offered (restore by path and by job, find, the
// index browse, `ylist backupfiles`) while some copy holds it: on one of the
// copy's media, which exists and was not erased, or in a magnetic library
// (offeredEntry). A restore records the jobs it reads (recordRestoreSources);
// while every place that holds one of them is out of reach (a medium
// exported, in a container or on a media shelf, a library disabled) the
// restore waits, its reason naming where the data lies, and it goes on once
// the data is back.
//
// Removing. Every road that takes a job off a copy (pruning by job id or by
// deduplication store, the deletion of a storage policy, a copy, a client or
// what else owns jobs, the erase of a medium) goes through takeOffCopy: the job
// leaves the copy's media, the copy and its retention there; a job then held
// by no copy leaves the index of protected files too. Index entries added
// without a job stand as they are. A medium left without any job's data
// leaves its copy and is a spare again: of the scratch pool it came from, or,
// when it came from none in its library, of the first scratch pool in its
// library that its copy's data paths name. A medium an administrator marked
// bad stays bad and leaves every scratch pool. A medium that still holds
// another job's data stays as it is.
//
// Retaining. A job is retained only on a copy that holds it (holdsJob).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/Jobs.h"
#include "ysdk/Store.h"

namespace ysdk::data {

// What a kind of job writes when it completes.
enum class Writes {
    Nothing,
    PrimaryCopy,     // its storage policy's primary copy
    AuxCopyTargets,  // the copies an aux copy job targets
};
// What jobs of an operation (compared without regard to case) write; none for
// an operation the model does not know, which writes nothing.
std::optional<Writes> writesOf(std::string_view operation);

// The storage policy the Hubserve writes its DR backups to: the store's
// setting "dr_storage_policy", empty when none is set (the DR backup then
// writes to no copy). False on a store failure.
bool drStoragePolicy(Store& store, std::string* policy);

// What a copy lacks to take a job's data now.
enum class Lack {
    MediumOrSpare,    // no medium that takes data, no spare in its scratch pools, no magnetic library
    LibraryDisabled,  // the library of its place (a magnetic one too) is disabled
    NoDrive,          // the library of its medium or spare has no drive
    NoDriveEnabled,   // every drive of that library is disabled
};
inline constexpr Lack kLacks[] = {Lack::MediumOrSpare, Lack::LibraryDisabled, Lack::NoDrive, Lack::NoDriveEnabled};
// The code a job waiting for what a copy lacks answers.
YSDKResult lackCode(Lack lack);

// Where data a copy holds lies as a restore finds it.
enum class Reach {
    InLibrary,        // on a medium in its enabled library, or in an enabled magnetic library
    Exported,         // on a medium exported to an export location
    InContainer,      // on a medium in a container
    OnShelf,          // on a medium on a media shelf
    LibraryDisabled,  // in a disabled library, or a disabled magnetic library
};
inline constexpr Reach kReaches[] = {Reach::InLibrary, Reach::Exported, Reach::InContainer, Reach::OnShelf,
                                     Reach::LibraryDisabled};

// Why a job does not go on now: the code and the reason the listings show
// and its completion is refused with; code 0 when it may go on.
struct Awaited {
    YSDKResult code = 0;
    std::string reason;
};
// What a running job waits for: a place on a copy it writes to, or the data
// a restore reads. False on a store failure.
bool awaited(Store& store, const jobs::JobRecord& job, Awaited* waiting);

// Puts what a job that completed wrote on the copies it writes to, each
// where it writes (the job does not wait: awaited). Called inside the write
// of the job's move to "Completed"; false on a store failure.
bool recordCompletedJob(Store& store, const jobs::JobRecord& job);

// The SQL condition that an index entry, whose job id lies in the column
// named, is offered: it has no job, or some copy holds the job's data.
// Restore, find, the index browse and `ylist backupfiles` select no other.
std::string offeredEntry(const std::string& jobColumn);

// Records the jobs whose data a new restore job reads. Inside the caller's
// write; false on a store failure.
bool recordRestoreSources(Store& store, int64_t restoreJobId, const std::vector<int64_t>& jobIds);

// Whether a copy holds a job's data: a completed job the copy took and no
// road took off it. False on a store failure.
bool holdsJob(Store& store, int64_t jobId, int64_t copyId, bool* holds);

// Takes a job off a copy, and each medium it leaves without any job's data
// off the copy too. Inside the caller's write; false on a store failure.
bool takeOffCopy(Store& store, int64_t jobId, int64_t copyId);
// Takes each (job id, copy id) row the query answers off its copy.
bool takeOffCopies(Store& store, Statement& pairs);
// What the jobs that go with it belong to, when it is deleted.
enum class JobOwner { Client, Instance, BackupSet, Subclient };
// Takes every job of the client, instance, backup set or subclient of that id
// off every copy that holds it: before the owner, and its jobs, are deleted.
bool takeJobsOffCopies(Store& store, JobOwner owner, int64_t ownerId);
// Takes every job a copy holds off it, and its media leave it, back to
// their scratch pools: before the copy is deleted.
bool releaseCopy(Store& store, int64_t copyId);
// Erases a medium: every job leaves it, and the copy where no other medium
// of the copy holds the job (takeOffCopy); the medium leaves its copy for
// the scratch pool given, with no data on it.
bool eraseMedium(Store& store, int64_t mediumId, int64_t scratchPoolId);

}  // namespace ysdk::data
