#pragma once
// Where a job's data lives: the one model that every road writing, reading or
// removing a job's data goes through.
//
// Writing. A job of a kind that writes (writesOf) needs a place on each copy
// it writes to: its storage policy's primary copy (a backup, an archive, the
// Hubserve's DR backup), or the copies an aux copy job targets (its one copy,
// or every secondary copy of its policy) that lack a job it reads. A copy's
// place is, in this order:
// one of its own media that takes more data (Active or Appendable), else a
// spare medium of a scratch pool of its data paths, which then joins the
// copy, each lying in an enabled library with an enabled drive (where a
// medium lies is the rule of ysdk/Medium.h: one exported or in a container
// is passed over, one on a media shelf waits to come back); else an enabled
// magnetic library of its data paths, which keeps the data in its own mount
// paths (job_copies.library_id). A job with no place on a copy waits
// (awaited): the job listings show it waiting with a reason that names the
// copy and what it lacks (a medium on a shelf: the medium and the shelf), its
// completion is refused with that reason, and it goes on as soon as a place
// can be had. When the job completes, the copies take it where they write
// (recordCompletedJob).
//
// Reading. A job's data is offered (restore by path and by job, find, the
// index browse, `ylist backupfiles`) while some copy holds it: on one of the
// copy's media, which exists and was not erased, or in a magnetic library
// (offeredEntry). Every job that reads a copy's data (readsOf) reads by one
// rule: as it starts it records the jobs whose data it reads, and only those
// it needs (recordJobsRead): a restore by path the jobs of the versions it
// restores, a restore by job that job, a database restore the newest backup
// of each subclient of the database (databaseBackupsRead), an aux copy what
// its source copy holds and a target copy lacks (auxCopyReads); an aux copy
// never writes to its source copy (auxCopySource). A restore that needs data
// no copy holds is refused as it starts. While every place
// that holds one of the jobs it reads, on a copy it reads from, is out of
// reach (a medium exported, in a container or on a media shelf, a library
// disabled) the job waits (awaited), its reason naming where the data lies,
// and it goes on once the data is back.
//
// Removing. Every road that takes a job off a copy (pruning by job id or by
// deduplication store, the deletion of a storage policy, a copy, a client or
// what else owns jobs, the erase of a medium) goes through takeOffCopy: the job
// leaves the copy's media, the copy and its retention there; a job then held
// by no copy leaves the index of protected files too. Index entries added
// without a job stand as they are. A medium left without any job's data
// leaves its copy and is a spare again, in a scratch pool of its library: the
// one it came from, or, when it came from none in its library, the first
// that its copy's data paths name there, else the library's first; in a
// library without a scratch pool it is new, for a discovery to give it one.
// A medium an administrator marked bad stays bad and leaves every scratch
// pool. A medium that still holds another job's data stays as it is.
//
// Retaining. A job is retained only on a copy that holds it (holdsJob).
//
// In use. A job in flight (a state not jobs::isFinished) holds what
// it uses: the entity it works on (its client, instance, backup set or
// subclient, whose deletion would take the job with it; the Datapod of its
// client and agent type; an aux copy's storage policy), the client a
// restore writes to (its destination client and that client's Datapod of
// the restore's type), the copies it writes to and, where a copy has one, a
// data path to write through (an enabled library with a media agent), the
// media agent it runs through or updates, and the jobs whose data it reads.
// Every road that removes data or what it lies on, or moves an instance
// away from its client, asks refuseWhileInUse before its first write, inside
// its write transaction, and is refused, changing nothing, while an active
// job uses what it would remove; so no deletion takes a job in flight, no
// restore writes to a client that went, no job loses the last data path it
// could write through, and no job waits for data that went.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/JobKinds.h"
#include "ysdk/JobRecords.h"
#include "ysdk/Store.h"

namespace ysdk::data {

// What jobs of an operation (compared without regard to case) write, as the
// row of its kind says (JobKinds.h); none for an operation of no kind, which
// writes nothing.
std::optional<Writes> writesOf(std::string_view operation);

// What jobs of an operation (compared without regard to case) read, as the
// row of its kind says (JobKinds.h); none for an operation of no kind, which
// reads nothing.
std::optional<Reads> readsOf(std::string_view operation);

// The storage policy the Hubserve writes its DR backups to: the store's
// setting "dr_storage_policy", empty when none is set (a DR backup is then
// refused). False on a store failure.
bool drStoragePolicy(Store& store, std::string* policy);
// The storage policy a DR backup that starts now writes to, as its record
// spells it: the one the setting names. Without one (no setting, or a
// setting that names no policy) `policy` is empty and `why` says so and how
// to set one. False on a store failure.
bool drBackupPolicy(Store& store, std::string* policy, std::string* why);

// What a copy lacks to take a job's data now.
enum class Lack {
    MediumOrSpare,    // no medium that takes data, no spare in its scratch pools, no magnetic library
    MediumOnShelf,    // its medium or spare lies on a media shelf
    LibraryDisabled,  // the library of its place (a magnetic one too) is disabled
    NoDrive,          // the library of its medium or spare has no drive
    NoDriveEnabled,   // every drive of that library is disabled
};
inline constexpr Lack kLacks[] = {Lack::MediumOrSpare, Lack::MediumOnShelf, Lack::LibraryDisabled, Lack::NoDrive,
                                  Lack::NoDriveEnabled};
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
// What a running job waits for: the data of a job it reads, then a place on
// a copy it writes to. False on a store failure.
bool awaited(Store& store, const jobs::JobRecord& job, Awaited* waiting);

// What awaited reads of the store, kept from one job to the next within one
// read of the store, which does not change meanwhile: its statements, each
// prepared when it is first needed and reset for the next job, and the
// copies' places and the storage policies' copies it found. A road that asks
// for many jobs (a job listing) makes one, so that it prepares each statement
// once, not once a job.
struct AwaitedReading {
    explicit AwaitedReading(Store& store);
    ~AwaitedReading();
    AwaitedReading(const AwaitedReading&) = delete;
    AwaitedReading& operator=(const AwaitedReading&) = delete;

    Store& store;
    struct Kept;
    std::unique_ptr<Kept> kept;
};
// What a running job waits for, as awaited answers it, within the reading.
bool awaited(AwaitedReading& reading, const jobs::JobRecord& job, Awaited* waiting);
// A job as the job listings show it: one that would be working (running, or
// waiting already) while it waits (awaited) is listed as waiting, its last
// reason saying why; once it can go on it is listed as it is stored. The
// listings (within their one reading) and every text that names a job's
// state read it. False on a store failure.
bool asListed(AwaitedReading& reading, jobs::JobRecord* job);
bool asListed(Store& store, jobs::JobRecord* job);

// Puts what a job that completed wrote on the copies it writes to, each
// where it writes (the job does not wait: awaited): a backup its own data,
// an aux copy the jobs it read, on each target copy that lacks them. Called
// inside the write of the job's move to "Completed"; false on a store failure.
bool recordCompletedJob(Store& store, const jobs::JobRecord& job);

// The SQL condition that an index entry, whose job id lies in the column
// named, is offered: it has no job, or some copy holds the job's data.
// Restore, find, the index browse and `ylist backupfiles` select no other.
std::string offeredEntry(const std::string& jobColumn);

// The jobs a database restore reads: of each subclient of the database (the
// target's client and agent type, and its instance, backup set and subclient
// where their ids are given), the newest backup that a copy holds; none when
// no copy holds a backup of it. False on a store failure.
bool databaseBackupsRead(Store& store, const jobs::JobTarget& database, std::vector<int64_t>* jobIds);
// Why a database restore has nothing to read, naming the database as its
// request named it: "No copy holds a backup of the instance ORCL of Y_ORACLE
// on the client linux01: there is nothing to restore.".
std::string noDatabaseBackup(const jobs::JobTarget& database);
// The options a database restore's job keeps; a restore of files keeps
// others, and isDatabaseRestore tells them apart.
std::string databaseRestoreOptions(const std::string& destinationClient);
bool isDatabaseRestore(const jobs::JobRecord& job);

// The copy the aux copies of a storage policy read from and never write to:
// its primary copy (copyId 0 when it has none). False on a store failure.
bool auxCopySource(Store& store, int64_t policyId, int64_t* copyId);

// The jobs an aux copy job (its target in aux_copy_jobs) reads: those its
// source copy, the policy's primary copy, holds where it can be read and one
// of its target copies lacks. False on a store failure.
bool auxCopyReads(Store& store, int64_t auxCopyJobId, std::vector<int64_t>* jobIds);

// Records the jobs whose data a new job reads, in the store's record of what
// every job reads: table jobs_read, one row (reader_job_id, job_id) a job
// read. Inside the caller's write; false on a store failure.
bool recordJobsRead(Store& store, int64_t readerJobId, const std::vector<int64_t>& jobIds);

// Whether a copy holds a job's data: a completed job the copy took and no
// road took off it. False on a store failure.
bool holdsJob(Store& store, int64_t jobId, int64_t copyId, bool* holds);

// Takes a job off a copy, and each medium it leaves without any job's data
// off the copy too. Inside the caller's write; false on a store failure.
bool takeOffCopy(Store& store, int64_t jobId, int64_t copyId);
// A job held by no copy has no data left: its index entries go. Inside the
// caller's write; false on a store failure.
bool forgetIndexOfUnheldJob(Store& store, int64_t jobId);
// A medium that holds no job's data any more leaves its copy as a spare: of
// the scratch pool given (an erase names one; 0 for none), else of the pool
// it came from, else of the first scratch pool in its library that its
// copy's data paths name, else of its library's first scratch pool. In a
// library without a scratch pool it is new, as an imported tape is, until a
// discovery gives it a pool. A medium marked bad stays bad and leaves every
// scratch pool. Inside the caller's write; false on a store failure.
bool releaseMedium(Store& store, int64_t mediumId, int64_t scratchPoolId);
// Takes each (job id, copy id) row the query answers off its copy.
bool takeOffCopies(Store& store, Statement& pairs);
// What the jobs that go with it belong to, when it is deleted.
enum class JobOwner { Client, Instance, BackupSet, Subclient };
// Takes every job that goes with the client, instance, backup set or
// subclient of that id (its own, and those of all it holds) off every copy
// that holds it: before the owner, and its jobs, are deleted.
bool takeJobsOffCopies(Store& store, JobOwner owner, int64_t ownerId);
// The jobs of an instance (those of all it holds too) and their index
// entries go with the instance to another client, where its data stays
// offered as it was: as the instance moves.
bool moveJobsWith(Store& store, int64_t instanceId, int clientId);
// Takes every job a copy holds off it, and its media leave it, back to
// their scratch pools: before the copy is deleted.
bool releaseCopy(Store& store, int64_t copyId);
// Erases a medium: every job leaves it, and the copy where no other medium
// of the copy holds the job (takeOffCopy); the medium leaves its copy for
// the scratch pool given, with no data on it.
bool eraseMedium(Store& store, int64_t mediumId, int64_t scratchPoolId);
// Releases every medium that is in a copy, or active, while it holds no
// job's data, as the last job's data leaving it releases it: older builds
// left such media (a copy's tapes named before any job lay on them). A
// medium whose copy holds a job on no medium and in no library (as builds
// before media recorded their jobs left it) may hold that job's data, and
// keeps its copy. Inside the caller's write; false on a store failure.
bool releaseEmptiedMedia(Store& store);

// The roads that remove a job's data or what it lies on, or take an entity
// from its client, and what each names by id.
enum class Removal {
    PruneByJob,         // a job's data, off the copies a pruning selects: the job
    PruneByStore,       // every job's data off the copy of a deduplication store: the store
    PolicyDeletion,     // a storage policy with its copies: the policy
    CopyDeletion,       // a copy of a storage policy: the copy
    ClientDeletion,     // a client with all it holds, and deconfiguring it, deletion's first step: the client
    AgentDeletion,      // a Datapod with its instances, and deconfiguring it: the client, and the Datapod's type
    BackupSetDeletion,  // a backup set with its subclients: the backup set
    SubclientDeletion,  // a subclient: the subclient
    MediumErase,        // all a medium holds: the medium
    InstanceMove,       // an instance, with all it holds and its jobs, to another client: the instance
    LibraryDisabling,   // a library, out of the data paths jobs write through: the library
    MediaAgentDeletion, // a media agent, its libraries left without one: the media agent
};
inline constexpr Removal kRemovals[] = {
    Removal::PruneByJob,     Removal::PruneByStore,     Removal::PolicyDeletion,     Removal::CopyDeletion,
    Removal::ClientDeletion, Removal::AgentDeletion,    Removal::BackupSetDeletion,  Removal::SubclientDeletion,
    Removal::MediumErase,    Removal::InstanceMove,     Removal::LibraryDisabling,   Removal::MediaAgentDeletion,
};
struct Removed {
    Removal road = Removal::PruneByJob;
    int64_t id = 0;
    int appType = 0;  // AgentDeletion: the Datapod's type
};
// Whether an active job uses what a removal would take: 0 when none does;
// else kCode<"EntityHasActiveJob">, its text naming what the road removes,
// the first such job (its id, kind and state as the listings show it,
// asListed) and what it uses, then the job's last reason as listed, when it
// has one, and how to free what it uses: "The subclient
// web01/DefaultInstanceName/defaultBackupSet/www is in use by an active job
// (7, Restore, Running), which reads the data of job 3. Let the job finish,
// or kill it (yoperation jobcontrol -o kill -j 7).". kCode<"StoreFailure"> on
// a store failure. Inside the caller's write.
YSDKResult refuseWhileInUse(Store& store, const Removed& removed);

// The copies the active jobs write to, as SQL rows (job_id, copy_id): the
// primary copy of the storage policy that a job of a kind writing there
// names, and each target copy of an aux copy.
std::string activeWriterCopiesSql();
// The SQL condition that the copy whose id the SQL expression gives has a
// data path a job can write through now: one of its own, or for a primary
// copy its policy's, to a library that is enabled and has a media agent. A
// path through a library for which the SQL condition `passedOver` holds
// (over the alias path_library), when one is given, does not count.
std::string writablePathSql(const std::string& copyId, const std::string& passedOver = "");

// Sets the storage policy the Hubserve writes its DR backups to, named as
// every look-up names one (the setting keeps the policy's own spelling), or
// clears it (an empty name). kCode<"NoSuchStoragePolicy"> for a name no
// policy has. Inside the caller's write.
YSDKResult setDrStoragePolicy(Store& store, const std::string& policy);

}  // namespace ysdk::data
