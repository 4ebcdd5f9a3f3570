#pragma once
// The repairs of the store's invariants (Invariants.h), and the one run of
// them all. A repair takes a row that breaks its invariant and brings the
// rows back to the rule on the side that loses no data, through the one
// function of the model that holds the rule, inside the caller's write.
//
// The repairs run inside the upgrade of a store (Store::open), whenever a
// schema step runs or a build newer than the one that last wrote the store
// opens it, and whenever an administrator asks (`ysdkadmin repair`). They
// run with the store's references checked or not (a schema step turns the
// check off): a repair writes what a cascade would, and a reference left
// naming no row is the first invariant's, which the next round mends.

#include <string>
#include <vector>

#include "ysdk/Invariants.h"
#include "ysdk/Store.h"

namespace ysdk::repairs {

// A row a repair mended: its invariant, and the row as it broke it.
struct Mended {
    std::string invariant;
    std::string row;
};

// Runs the repair of every invariant of a store alone (the step invariants,
// which compare a change with the store before it, aside) over the rows that
// break it, round after round while a round changes the store: a repair may
// leave a row that another mends. Each row that broke an invariant before and
// no longer does goes to `mended`, under that invariant, whichever repair
// mended it. Inside the caller's write; false on a store failure, `failure`
// naming the invariant and SQLite's text.
bool repairAll(Store& store, std::vector<Mended>* mended, std::string* failure);
// Writes each row mended to the installation's debug log (level 1), naming
// the store, the invariant, the row and what ran the repairs.
void logRepairs(Store& store, const std::vector<Mended>& mended, const std::string& ranBy);

// The repairs, in the order of the list of invariants; each says its choice.

// A reference that names no row: a column that may hold none names none,
// else the row goes, as the deletion of what it named would have taken it;
// a job in flight whose reference goes ends, its reason naming what is gone.
bool dropDanglingReference(Store& store, const BrokenRow& row);
// A row of a keyed kind gets its name's key, or is kept as a twin where
// another row holds that key (keyNames).
bool keyTheName(Store& store, const BrokenRow& row);
// Of rows sharing a name's key (or a barcode), the first made keeps it (the
// row the unique index holds, a kept twin left alone among them) and the
// others are kept twins, as a store made before names were keyed keeps them:
// no row is renamed.
bool keepNameTwins(Store& store, const BrokenRow& row);
bool keepBarcodeTwins(Store& store, const BrokenRow& row);
// A spare that holds a job's data is active in its copy; one in a copy that
// holds nothing leaves the copy, a spare of its pool still.
bool settleSpareWithData(Store& store, const BrokenRow& row);
// A medium in a copy, or active, holding no job's data goes back to its
// scratch pool (data::releaseEmptiedMedia).
bool releaseEmptiedMedia(Store& store, const BrokenRow& row);
// A medium that holds a completed job its copy does not: the copy holds the
// job there. Any other job's record leaves the medium, which is released
// when it holds nothing more.
bool holdJobOnItsMedium(Store& store, const BrokenRow& row);
// A medium marked bad that belongs to no copy leaves its scratch pool
// (data::releaseMedium keeps it bad).
bool releaseBadMedium(Store& store, const BrokenRow& row);
// A medium settles where it lies (medium::settle): a drive of another
// library lets it go, its scratch pool is one of its library, a spare left
// without one is new until a discovery gives it a pool, a slot holds one
// medium.
bool settleMedium(Store& store, const BrokenRow& row);
// A medium in two drives stays in the first drive of its library that holds
// it; every other drive lets it go.
bool keepMediumInOneDrive(Store& store, const BrokenRow& row);
// A tape in two places is put where its library says it lies: a drive of its
// own library holds it, so it comes out of its container, export or shelf into
// that library; a drive of another library lets it go.
bool putMediumWhereItsLibrarySays(Store& store, const BrokenRow& row);
// Two media in one slot: the first keeps it, each other takes a free slot.
bool freeSharedSlot(Store& store, const BrokenRow& row);
// A medium whose copy is gone belongs to the copy that holds its jobs' data,
// where one does; else it holds no job any more and is released
// (data::releaseMedium).
bool joinCopyOfItsJobs(Store& store, const BrokenRow& row);
// A job a copy holds in a library that is not magnetic, where one of the
// copy's media holds it: the copy holds it on that medium alone.
bool holdJobOnMediumNotLibrary(Store& store, const BrokenRow& row);
// A Tapetrail policy's source or copy that is gone leaves the policy; a
// destination that is gone leaves it with none, so that it moves no tape.
bool dropGoneTapetrailPlace(Store& store, const BrokenRow& row);
// A Tapetrail action whose medium remembers a place that is gone, or an open
// one whose medium a road moved from where the action expects it, remembers
// where the medium lies now, so that putting it back leaves it there.
bool rememberWhereMediumLies(Store& store, const BrokenRow& row);
// A copy that holds a job that has not completed holds only a part of its
// data: the job is taken off the copy (data::takeOffCopy); one in flight
// writes it again when it completes.
bool takeUnfinishedJobOffCopy(Store& store, const BrokenRow& row);
// A job that copies of one storage policy hold, other than the one it names,
// names that policy: the copies hold its data, its name is a copy of a name.
// A job that copies of several policies hold is the administrator's.
bool nameThePolicyOfItsCopies(Store& store, const BrokenRow& row);
// A retention on a copy that does not hold the job comes off
// (history::releaseRetention), the job pinned only while retained elsewhere.
bool releaseRetentionOffCopy(Store& store, const BrokenRow& row);
// A retained job is pinned (history::updatePinned): its retention keeps it.
bool pinRetainedJob(Store& store, const BrokenRow& row);
// A pinned job retained nowhere is retained for ever on every copy that holds
// it (history::retainOn); one that no copy holds is unpinned.
bool retainPinnedJob(Store& store, const BrokenRow& row);
// An index entry of a job no copy holds goes, as the last copy's release of
// the job takes it (data::forgetIndexOfUnheldJob).
bool forgetUnheldIndex(Store& store, const BrokenRow& row);
// Content recorded by a job that is no backup of a subclient goes: nothing reads it.
bool dropContentOfNoBackup(Store& store, const BrokenRow& row);
// A backup's index entry of a path it did not record: the job's recorded
// content takes the path, and the entry stays offered.
bool recordIndexedPath(Store& store, const BrokenRow& row);
// A restore or aux copy in flight whose data is gone, or not on its policy's
// primary copy, ends failed with its reason (jobs::failJob).
bool endReaderOfGoneData(Store& store, const BrokenRow& row);
bool endAuxCopyOffItsPrimary(Store& store, const BrokenRow& row);
// A restore in flight that reads the data of another client's job ends
// failed with its reason (jobs::failJob), as its start would be refused.
bool endRestoreOfAnotherClient(Store& store, const BrokenRow& row);
// An aux copy whose target is no secondary copy of its policy targets every
// secondary copy of its policy (a target of none).
bool targetEverySecondaryCopy(Store& store, const BrokenRow& row);
// A storage policy with two primary copies (or primary snap copies) keeps
// the first as primary; one with none makes its first copy (not a snap copy
// where it has another) primary.
bool keepOnePrimaryCopy(Store& store, const BrokenRow& row);
// A storage policy named by a subclient, backup set or instance, or by the
// DR setting, that does not exist is named no more (an empty name).
bool forgetGonePolicyName(Store& store, const BrokenRow& row);
// A data path naming a library that is not its media agent's, or a scratch
// pool that is gone, is re-pointed: to the library's media agent, and to the
// first scratch pool of the library (for a storage policy's own path, to a
// data path of its primary copy that exists). Where there is none, a copy's
// data path is dropped (and a silo path switched off); a storage policy's
// own path is the administrator's.
bool repointDataPath(Store& store, const BrokenRow& row);
// A storage policy's incremental storage policy, a copy's source copy and a
// replication set's destination client or policy that is gone, or is no
// longer what it was, is none.
bool forgetGoneIncrementalPolicy(Store& store, const BrokenRow& row);
bool forgetForeignSourceCopy(Store& store, const BrokenRow& row);
bool forgetGoneReplicationTargets(Store& store, const BrokenRow& row);
// A moved instance's jobs, index entries and retention follow the instance
// (data::moveJobsWith): a job belongs to the entity it names last
// (subclient, then backup set, then instance) and to that entity's client
// and agent type.
bool followTheInstance(Store& store, const BrokenRow& row);
// A job keeps the names of the rows its ids name.
bool nameJobEntities(Store& store, const BrokenRow& row);
bool nameJobMediaAgentAndDestination(Store& store, const BrokenRow& row);
// An update job updates what its ids name: its client's, a media agent's
// name as the media agent bears it, the Hubserve by its id; one in flight
// whose media agent is gone ends failed, as its start would be refused.
bool followTheUpdateTarget(Store& store, const BrokenRow& row);
// An index entry follows its job, or the backup set and subclient it names.
bool followTheJob(Store& store, const BrokenRow& row);
// An agent password and a schedule policy target follow their entity's
// client (users::moveAgentPasswords seals a password anew for it); a
// schedule policy target takes its instance's agent type.
bool followTheEntity(Store& store, const BrokenRow& row);
// A client without the Datapod an instance, a replication set, an agent
// password or a schedule association of it names has it again, deconfigured,
// so that nothing of it is lost and no job starts on it.
bool installDeconfiguredDatapod(Store& store, const BrokenRow& row);
// A subclient's database that its instance has under another name takes that
// name; one its instance lacks leaves the subclient: nothing stands behind it.
bool nameOrDropSubclientDatabase(Store& store, const BrokenRow& row);
// A job in a state this build does not know ends failed, its reason naming
// the state.
bool endJobOfUnknownState(Store& store, const BrokenRow& row);
// A finished job without an end time ended as it started; an active job has
// none; a job that ends before it starts ended as it started.
bool setEndTime(Store& store, const BrokenRow& row);
// A job in flight whose destination client, client or storage policy is gone
// or deconfigured ends failed, its reason naming what is gone, as its start
// would be refused now.
bool endRestoreWithoutDestination(Store& store, const BrokenRow& row);
bool endWriterOfDeconfiguredClient(Store& store, const BrokenRow& row);
bool endWriterOfDeconfiguredDatapod(Store& store, const BrokenRow& row);
bool endWriterWithoutPrimaryCopy(Store& store, const BrokenRow& row);
// A task in flight that names its client by its name alone holds the client
// that name stands for now (findConfiguredClient, the one twin order); one
// whose client is gone or deconfigured ends failed, its reason naming the
// client, as its start would be refused now.
bool holdTaskClient(Store& store, const BrokenRow& row);
bool endAuxCopyWithoutTarget(Store& store, const BrokenRow& row);
// Of several DR backups (or data aging jobs) in flight the first goes on;
// the others end failed, as their start would be refused.
bool endSecondJob(Store& store, const BrokenRow& row);
// A volume mounted on a client by another spelling of its name (the one twin
// order) keeps the client's own; one mounted on a client the Hubcell no
// longer holds configured is unmounted, as retiring the client unmounts it:
// the snapshot stays, to be mounted again.
bool keepMountOnItsClient(Store& store, const BrokenRow& row);

}  // namespace ysdk::repairs
