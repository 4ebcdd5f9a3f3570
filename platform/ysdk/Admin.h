#pragma once
// Administration of the stand-in Hubserve stores, for the admin tool
// (ysdkadmin), the demo and the tests: create a store, load a Hubcell from an
// SQL fixture, add users and user groups, open sessions and write an instance's default token,
// inject faults and read the journal of calls, set the DR storage policy.
//
// Every function opens the store of the host, does its work and closes it
// again, so it never disturbs the process's SDK session.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/Calls.h"
#include "ysdk/Encryption.h"
#include "ysdk/JobHistory.h"
#include "ysdk/Jobs.h"
#include "ysdk/Protection.h"
#include "ysdk/Session.h"
#include "ysdk/Subclients.h"
#include "ysdk/Users.h"

namespace ysdk::admin {

struct Status {
    YSDKResult code = 0;
    std::string message;  // empty on success
    bool ok() const { return code == 0; }
};

Status createStore(const std::string& host);
// Runs an SQL script of ours (a trusted fixture) in one transaction. Every
// name and barcode it writes passes the one check of names (ysdk/Names.h): a
// row holding a broken one refuses the load, named, and nothing is loaded.
// Names are keyed; a row whose name's key another row of its kind holds is
// kept as a twin. `twins`, when given, receives a line for each row written
// that is a kept twin ("locations row 7 "vault""). The fixture runs inside
// the load's transaction, which it cannot end: a statement that begins,
// commits or rolls back a transaction, or sets or releases a savepoint, is
// refused, and nothing is loaded. Before it commits, the load checks what it
// leaves against what the store held before it: it adds no reference that
// names no row and no row breaking an invariant of a store alone
// (ysdk/Invariants.h; what the store broke before, as an earlier build left
// it, does not count), and it keeps every invariant over two moments with the
// values read before it (no job active before it is gone, nor a job one
// reads, a finished job keeps its state, a job's id keeps naming its job ...;
// not that a new job's id is above those given before, the rule of the
// store's own job starts, as a fixture writes history with the ids it names,
// in the gaps between them); else it is rolled back, naming each invariant it
// would break with its first rows, and nothing is loaded.
Status loadHubcell(const std::string& host, const std::string& sqlFile, std::vector<std::string>* twins = nullptr);
#ifdef YCMD_TEST_SEAMS
// Test builds only: the invariants a load leaves unchecked, for a test that
// plants rows breaking them through a load (StoreCheckTest's
// leaveInvariantUnchecked sets them for its test); empty: none.
void setLoadLeavesUnchecked(std::vector<std::string> invariants);
#endif

Status addUser(const std::string& host, const std::string& user, const std::string& password, bool admin);
// Makes the passwords of later users hashed at libsodium's least cost rather
// than the full one. Only the test fixture calls it, for stores that live for
// one test; a store made by the tools keeps the full cost.
Status useTestPasswordCost(const std::string& host);
// The user whom a session is opened for or whose sessions end is named as
// every privileged change names a row (findNamed): among twins none of which
// is spelled so, the name is refused as ambiguous.
// Opens a session for the user and hands back its token text.
Status openSession(const std::string& host, const std::string& user, int64_t validSeconds, std::string* token);
// Opens a session for the user and writes it as the default token of the
// instance with the focus.
Status signIn(const std::string& host, const std::string& user, int64_t validSeconds = kDefaultSessionSeconds);
// Ends every session of the user.
Status revokeSessions(const std::string& host, const std::string& user);

// User groups and what no listing shows of a user (ysdk/Users.h).
Status addUserGroup(const std::string& host, const std::string& name);
Status readUser(const std::string& host, const std::string& user, users::UserDetails* details);
// The passwords a Datapod uses on an entity, opened (for the tests; the admin tool never prints them).
Status readAgentAccount(const std::string& host, const users::AgentEntity& entity, users::AgentAccount* account);

struct Fault {
    std::string call;         // the call's name, e.g. "YSDKGetClients"
    YSDKResult code = 0;      // the code it answers
    bool nullArray = false;   // answer success with a null array (or no job) instead
    int32_t claimedEntries = 0;  // with nullArray: the count of entries the null array claims
    int64_t fromCall = 1;     // the first call it applies to, counted from when it is set
    int64_t times = 0;        // how many calls it applies to; 0 for every call from then on
};
Status setFault(const std::string& host, const Fault& fault);
// Removes the faults of one call, or of every call when the name is empty.
Status clearFaults(const std::string& host, const std::string& call = "");

struct JournalEntry {
    int64_t id = 0;
    std::string call;
    int64_t pid = 0;
    YSDKResult answer = 0;  // the code the call answered at its start (a fault, a refused session)
    Fields fields;
    // The value of a field; empty when the entry has no such field.
    std::string field(const std::string& name) const;
};
Status readJournal(const std::string& host, std::vector<JournalEntry>* entries);
Status clearJournal(const std::string& host);
// Tracing, a setting of the store: while it is on every call is journalled;
// while it is off (the default) no call is.
Status setTracing(const std::string& host, bool on);
Status readTracing(const std::string& host, bool* on);

// The job controller's jobs (ysdk/Jobs.h): start a job, read it, and move it
// to another state (a finished job stays finished).
Status createJob(const std::string& host, const jobs::NewJob& job, int64_t* jobId);
Status readJob(const std::string& host, int64_t jobId, jobs::JobRecord* job);
Status setJobState(const std::string& host, int64_t jobId, const std::string& state);
// The storage policy copies a job is retained on (ysdk/JobHistory.h).
Status readRetention(const std::string& host, int64_t jobId, std::vector<history::Retention>* retention);

// Marks an entity as holding data of archiver jobs (bit 1) or reference copy
// jobs (bit 2), which deleting it would prune; bits 0 removes the mark. The
// kind is "sp", "spcopy", "backupset" or "client".
Status markArchivedData(const std::string& host, const std::string& kind, int64_t id, int64_t bits);

// The storage policy the Hubserve writes its DR backups to (ysdk/JobData.h),
// named as every look-up names one; an empty name clears it, and a DR backup
// is then refused. A name no policy has is refused.
Status setDrStoragePolicy(const std::string& host, const std::string& policy);

// What no listing shows (ysdk/Protection.h): the storage policy copies that
// hold a job's data, and the mount state of every snapshot volume.
Status jobCopies(const std::string& host, int64_t jobId, std::vector<copies::JobCopy>* copies);
Status snapshotMounts(const std::string& host, std::vector<copies::SnapshotMount>* mounts);

// A subclient with its content and settings, which no listing shows whole.
Status readSubclient(const std::string& host, int64_t subclientId, subclients::SubclientRecord* record);
// A subclient named as the tools name one: its client, the type number of
// its Datapod (29 for a Linux file system), its instance, backup set and
// subclient, each looked up within the one before as every call looks a
// name up (findNamed).
struct SubclientNames {
    std::string client;
    int appType = 0;
    std::string instance;
    std::string backupSet;
    std::string subclient;
};
Status findSubclient(const std::string& host, const SubclientNames& names, int64_t* subclientId);

// A client's encryption properties and sealed pass-phrase (ysdk/Encryption.h),
// which no listing shows.
Status readClientEncryption(const std::string& host, int64_t clientId, encryption::ClientEncryption* encryption);

// An invariant of the store (ysdk/Invariants.h) that breaks, with the rows
// that break it, each as "column=value, ...": those its repair mends and
// those no repair mends, with what the administrator is told to do about them.
struct BrokenInvariant {
    std::string name;
    std::string holds;
    std::vector<std::string> rows;
    std::vector<std::string> unmended;  // the rows no repair mends
    std::string advice;  // what to do about them
    bool mendedByRepair = false;  // a repair mends some of its rows (ysdkadmin repair)
};
// Checks the store against every invariant that holds of it alone (those
// that compare it with itself before a change aside): `broken` receives each
// that breaks, in the list's order, and `checked` how many were checked.
// Which rows a repair mends is tried: the repairs run in a transaction that
// is rolled back (a store this process may not write is taken to be mended
// by the repairs its invariants have).
Status checkStore(const std::string& host, std::vector<BrokenInvariant>* broken, size_t* checked);
// Runs every invariant's repair on the store (ysdk/Repairs.h), in one
// transaction, each row mended written to the debug log: `mended` receives
// them ("<invariant>: <row>"), those that opening the store mended first, and
// `left` what still breaks after them, which no repair mends, with
// `checked` as checkStore gives it.
Status repairStore(const std::string& host, std::vector<std::string>* mended, std::vector<BrokenInvariant>* left,
                   size_t* checked);
// What the repairs made when this process opened stores mended, since the
// last call ("<invariant>: <row>"): a build newer than the one that last
// wrote a store repairs it as it opens it.
std::vector<std::string> takeRepairsMade();

}  // namespace ysdk::admin
