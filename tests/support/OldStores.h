#pragma once
// Stores as earlier builds made them: a store at any step of the schema
// (ysdk/Migrations.h), rows written into it as the build of that step wrote
// them (through a connection of its own, without the stand-in's checks), and
// a store at a given step holding a small Hubcell with a job of every kind in
// flight. Opening such a store (ysdk::Store::open, a tool, ysdkadmin)
// upgrades it to this build's schema, as it upgrades a user's store.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ytest {

// The index of a schema step by its name: a store made with that many steps
// is the store of the build just before it. The number of steps when none
// has that name.
size_t stepNamed(std::string_view name);

// Makes the store of a host as a build that knew only the first `steps`
// steps made it, empty, recording `version` as its schema version (above the
// number of steps: a later build's store). A step's upgrade function acts on
// the rows of a store being upgraded, of which a store made empty has none:
// it is not run.
bool makeStoreAtStep(const std::string& host, size_t steps, size_t version);

// Gives a connection the SQL function folded_name as a build folded names.
using NameFolding = bool (*)(sqlite3* db);

// Runs SQL over a host's store as the build of its step wrote rows: through a
// connection of its own, without the stand-in's checks or upgrade, each row
// of a keyed kind then given its name's key where the store keeps keys, as
// that build wrote it with the row (folded as `folding` folds names). False
// with SQLite's message in `error` when the SQL fails.
bool writeOldStore(const std::string& host, const std::string& sql, std::string* error, NameFolding folding = nullptr);

// A store an earlier build made and used, kept in the project as its text
// (sqlite3's .dump, ending with the store's schema version) below
// tests/fixtures/. The file's header says which build made it, the commands
// run, what that build left that this build's invariants refuse, and what
// data of it must survive.
struct KeptStore {
    const char* fixture;  // its file below tests/fixtures/
    const char* road;     // what that build did that it breaks, in a few words
};

// Every kept store, oldest build first.
const std::vector<KeptStore>& keptStores();

// Loads a kept store as the store of a host, as its build left it: through a
// connection of its own, without the stand-in's checks or upgrade, each row
// of a keyed kind given its name's key where the store keeps keys and the row
// has none (writeOldStore). Opening it then upgrades it. False, with SQLite's
// message in `error` when it has one, when it cannot be loaded.
bool loadKeptStore(const std::string& host, const std::string& fixture, std::string* error = nullptr);

// An invariant a store breaks once upgraded, with the first row that breaks it.
struct UpgradeBreak {
    std::string invariant;
    std::string row;
};

// Opens a host's store, which upgrades it, and answers each invariant it then
// breaks: of the store alone (as `ysdkadmin check` checks them), and of the
// store against itself before the upgrade, where the old schema lets the
// invariant read its value before. False, with the text in `error`, when the
// store does not open or cannot be read.
bool upgradeStore(const std::string& host, std::vector<UpgradeBreak>* broken, std::string* error);

// The rows a query answers of a host's store as it is now, read through a
// connection of its own (an old store is read as it is, not upgraded): each
// row its columns joined by '|', a null column empty. A failing query
// answers one row, "error: " and SQLite's message.
std::vector<std::string> readRows(const std::string& host, const std::string& sql);

// The jobs of makeStoreWithJobsInFlight, by their ids.
namespace inflight {
// Completed backups that the copy Primary of the storage policy Nightly holds
// on the tape T1: web01's subclient www (retained on the copy Offsite, which
// does not hold it, as older builds retained it), and db01's Oracle instance
// SHOP (retained on Primary).
constexpr int64_t kWebBackup = 10;
constexpr int64_t kShopBackup = 11;
// A restore of web01's files, reading kWebBackup as its build recorded it
// (nothing before restores recorded their sources).
constexpr int64_t kFileRestore = 20;
// A database restore of SHOP, reading kShopBackup where its build recorded
// what database restores read.
constexpr int64_t kShopRestore = 21;
// A database restore of db01's Oracle instance EMPTY, which no copy holds a
// backup of: builds that recorded what database restores read refused it.
constexpr int64_t kEmptyRestore = 22;
constexpr int64_t kAuxCopy = 23;  // of Nightly to its copy Offsite
// A DR backup: without a storage policy where its build set none (no DR
// storage policy setting), else writing to the policy DR that the setting names.
constexpr int64_t kDrBackup = 24;
constexpr int64_t kDataAging = 25;
constexpr int64_t kUpgrade = 26;
constexpr int64_t kAutomaticUpdate = 27;
constexpr int64_t kTask = 28;
constexpr int64_t kArchive = 29;
constexpr int64_t kBackup = 30;
}  // namespace inflight

// Makes the store of a host as the build of the first `steps` steps left it
// (makeStoreAtStep) holding a small Hubcell: the clients web01 (a Linux file
// system) and db01 (Oracle instances SHOP and EMPTY), the storage policies
// Nightly (copies Primary and Offsite) and DR, a tape library whose tapes are
// T1 (Primary's, holding the completed backups), T2 and T5 (Offsite's, T5
// marked bad), T3 (DR's Primary) and the spare T4; and, from the step that
// made the jobs table, a job of every kind of job (ysdk/JobKinds.h) in
// flight, each in an active state, with what the build of that step recorded
// of it (the ids of `inflight`). A kind appears from the step that made the
// records its start writes: aux copies with their targets ("job copies"),
// restores with the index of protected files ("restore and find"), updates
// with their targets ("client services"). The tapes of Offsite and DR hold
// no job's data, as older builds left a copy's tapes named before any job
// lay on them. False, with SQLite's message in `error` when it has one, when
// the store cannot be made.
bool makeStoreWithJobsInFlight(const std::string& host, size_t steps, std::string* error = nullptr);

}  // namespace ytest
