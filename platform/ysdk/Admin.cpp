#include "ysdk/Admin.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kslib/Files.h"
#include "kslib/PlainText.h"
#include "sdk/YSDK.h"
#include "ysdk/ArchivedData.h"
#include "ysdk/Errors.h"
#include "ysdk/Invariants.h"
#include "ysdk/JobData.h"
#include "ysdk/Names.h"
#include "ysdk/Refusals.h"
#include "ysdk/Repairs.h"
#include "ysdk/Store.h"
#include "ysdk/TokenFile.h"

namespace ysdk::admin {

namespace {

// The code's text, or the text of the refusal that named what was wrong (the store's file and the reason).
Status failed(YSDKResult code, const std::string& detail = "") {
    std::string message = YSDKGetErrorString(&code);
    if (!detail.empty()) message += " " + detail;
    return Status{code, message};
}

// What the repairs of the stores this process opened mended ("<invariant>: <row>").
std::vector<std::string>& repairsMade() {
    static std::vector<std::string> made;
    return made;
}

Status openStore(const std::string& host, std::unique_ptr<Store>* store) {
    forgetRefusalText();
    YSDKResult code = Store::open(host, store);
    if (code != 0) return failed(code, "(host " + host + ")");
    const std::vector<std::string>& repaired = (*store)->repairsAtOpen();
    repairsMade().insert(repairsMade().end(), repaired.begin(), repaired.end());
    return Status{};
}

// While it lives, the store's connection refuses the statements that end or
// nest a transaction (BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE) as
// SQLite prepares them: a fixture runs inside the load's own transaction.
class TransactionStatementsRefused {
public:
    explicit TransactionStatementsRefused(Store& store) : db_(store.handle()) {
        sqlite3_set_authorizer(db_, refuseTransactions, this);
    }
    ~TransactionStatementsRefused() { sqlite3_set_authorizer(db_, nullptr, nullptr); }
    TransactionStatementsRefused(const TransactionStatementsRefused&) = delete;
    TransactionStatementsRefused& operator=(const TransactionStatementsRefused&) = delete;

    // Whether a statement of the fixture was refused.
    bool refused() const { return refused_; }

private:
    static int refuseTransactions(void* self, int action, const char*, const char*, const char*, const char*) {
        if (action != SQLITE_TRANSACTION && action != SQLITE_SAVEPOINT) return SQLITE_OK;
        static_cast<TransactionStatementsRefused*>(self)->refused_ = true;
        return SQLITE_DENY;
    }

    sqlite3* db_;
    bool refused_ = false;
};

// "a", or "(a, b)" for the columns of a reference of several.
std::string listed(const std::vector<std::string>& items) {
    if (items.size() == 1) return items.front();
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "(" : ", ") + item;
    return text + ")";
}

// A reference that names no row, as the foreign key check reports it (the
// row, the parent table and the number of the reference in its table):
// "instances row id 7: client_id 99 names no row of clients".
std::string danglingReference(Store& store, const std::string& table, int64_t rowId, const std::string& parent,
                              int64_t reference) {
    Statement columns(store.handle(), "SELECT \"from\" FROM pragma_foreign_key_list(?1) WHERE id = ?2 ORDER BY seq",
                      {table, reference});
    std::vector<std::string> names, values;
    bool zero = false;
    while (columns.step() == Statement::Step::Row) {
        names.push_back(columns.text(0));
        Statement value(store.handle(),
                        "SELECT " + quotedName(names.back()) + " FROM " + quotedName(table) + " WHERE rowid = ?1",
                        {rowId});
        values.push_back(value.step() == Statement::Step::Row ? value.text(0) : "?");
        zero = zero || values.back() == "0";
    }
    std::string text = table + " row id " + std::to_string(rowId) + ": " + listed(names) + " " + listed(values) +
                       " names no row of " + parent;
    // Fixtures written for an older schema give 0 where a reference names nothing.
    return zero ? text + " (0 for none is NULL now)" : text;
}

// The invariant of the list named so; null for none.
const Invariant* invariantNamed(std::string_view name) {
    for (const Invariant& invariant : invariants())
        if (invariant.name == name) return &invariant;
    return nullptr;
}

// The first few references of the store that name no row, and how many
// more there are, but those `old` holds (the rows of foreign_keys_hold the
// store broke before the change, as shown); empty when there is none. False
// on a store failure.
bool danglingReferences(Store& store, const std::set<std::string>& old, std::string* text, std::string* failure) {
    std::vector<BrokenRow> rows;
    if (!brokenRowsOf(store, *invariantNamed("foreign_keys_hold"), "", &rows, failure)) return false;
    std::vector<std::string> named;
    size_t total = 0;
    for (const BrokenRow& row : rows) {
        if (old.count(row.shown())) continue;
        if (named.size() < kNamedFew)
            named.push_back(danglingReference(store, row.text("child"), row.integer("row"), row.text("parent"),
                                              row.integer("fkid")));
        ++total;
    }
    text->assign(total == 0 ? "" : namedFew(named, total));
    return true;
}

#ifdef YCMD_TEST_SEAMS
std::vector<std::string>& loadLeavesUnchecked() {
    static std::vector<std::string> invariants;
    return invariants;
}
#endif

// Whether a load leaves the invariant unchecked. A fixture writes job history
// with the ids it names, in the gaps between ids given too (the store keeps no
// record of a deleted job's id): that the store gives a new job an id above
// every id given before is the rule of its own job starts. That an id keeps
// naming the job it was given to a load keeps, as every other invariant, but
// in a test that plants rows breaking one through a load.
bool uncheckedByLoads(const std::string& invariant) {
    if (invariant == "job_ids_increase") return true;
#ifdef YCMD_TEST_SEAMS
    const std::vector<std::string>& unchecked = loadLeavesUnchecked();
    return std::find(unchecked.begin(), unchecked.end(), invariant) != unchecked.end();
#else
    return false;
#endif
}

// The invariants that break now, in the list's order, each with its rows:
// those of a store alone, and the step invariants whose values read before
// the change `before` gives (by name). A row `old` holds under its
// invariant's name (one the store broke before the change) is left out. False
// on a store failure, `failure` naming the invariant and SQLite's text.
bool brokenInvariants(Store& store, const std::vector<std::pair<const Invariant*, std::string>>& before,
                      const Breaks& old, std::vector<BrokenInvariant>* broken, size_t* checked, std::string* failure) {
    for (const Invariant& invariant : invariants()) {
        const std::string* value = nullptr;
        for (const auto& [stepInvariant, read] : before)
            if (stepInvariant == &invariant) value = &read;
        if (!invariant.before.empty() && !value) continue;
        BrokenInvariant found{invariant.name, invariant.holds, {}, {}, invariant.advice, false};
        if (!brokenRows(store, invariant, value ? *value : "", &found.rows)) {
            *failure = "(" + invariant.name + ": " + found.rows.front() + ")";
            return false;
        }
        ++*checked;
        if (const auto held = old.find(invariant.name); held != old.end())
            std::erase_if(found.rows, [&](const std::string& row) { return held->second.count(row) != 0; });
        if (found.rows.empty()) continue;
        // Whether a repair mends its rows: the list says, until a trial of the repairs tells (checkStore).
        found.mendedByRepair = invariant.repair != nullptr;
        if (!invariant.repair) found.unmended = found.rows;
        broken->push_back(std::move(found));
    }
    return true;
}

// What a load broke, as its refusal names it: each invariant, what holds and
// its first rows.
std::string brokenByLoad(const std::vector<BrokenInvariant>& broken) {
    std::string text;
    for (const BrokenInvariant& invariant : broken) {
        std::vector<std::string> rows(invariant.rows.begin(),
                                      invariant.rows.begin() + std::min(invariant.rows.size(), kNamedFew));
        text += (text.empty() ? "" : "; ") + invariant.name + " (" + invariant.holds + "): " +
                kslib::escapeControls(namedFew(rows, invariant.rows.size()));
    }
    return text;
}

// The user an administrator acts on or as, named as every privileged change
// names a row: twins none of which is spelled so are refused as ambiguous.
Status findUserOf(Store& store, const std::string& user, UserRecord* record) {
    YSDKResult code = findUser(store, user, record, AmongTwins::Refuse);
    return code == 0 ? Status{} : failed(code, "(user " + user + ")");
}

}  // namespace

Status createStore(const std::string& host) {
    forgetRefusalText();
    std::unique_ptr<Store> store;
    YSDKResult code = Store::create(host, &store);
    if (code != 0) return failed(code, "(host " + host + ")");
    WriteTransaction transaction(*store);
    Statement setting(store->handle(), "INSERT INTO settings(key, value) VALUES('client_name', ?1)");
    setting.bind(1, store->host());
    return transaction.begun() && setting.run() && transaction.commit() ? Status{} : failed(transaction.failure());
}

Status loadHubcell(const std::string& host, const std::string& sqlFile, std::vector<std::string>* twins) {
    std::string script;
    if (int unread = getData(sqlFile, script))
        return failed(kCode<"FixtureFailed">, std::string("(").append(kslib::fileFailureText(sqlFile, unread)).append(")"));
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    WriteTransaction transaction(*store);
    // References are checked when the load ends, so that a fixture may give a
    // row before the row it names; the pragma ends with the transaction.
    if (!transaction.begun() || !store->executeScript("PRAGMA defer_foreign_keys=ON"))
        return failed(transaction.failure());
    // What the store breaks already is told from what the load would break:
    // the rows of each invariant of a store alone, and the values each step
    // invariant reads before a change (that no job in flight is gone, nor
    // what one reads, that a finished job keeps its state ...).
    std::string error;
    Breaks old;
    if (!breaksNow(*store, &old, &error)) return failed(kCode<"StoreFailure">, "(" + error + ")");
    std::vector<std::pair<const Invariant*, std::string>> before;
    for (const Invariant& invariant : invariants()) {
        if (invariant.before.empty() || uncheckedByLoads(invariant.name)) continue;
        std::string value;
        if (!readBefore(*store, invariant, &value)) return failed(kCode<"StoreFailure">);
        before.emplace_back(&invariant, std::move(value));
    }
    {
        const WrittenNames written(*store);
        const BarcodeTwinWatch barcodeTwins(*store);
        if (!barcodeTwins.watching()) return failed(kCode<"StoreFailure">);
        {
            // The fixture runs inside the load's transaction, which it may not end.
            const TransactionStatementsRefused refused(*store);
            if (!store->executeScript(script, &error)) {
                if (refused.refused())
                    return failed(kCode<"FixtureFailed">,
                                  "(" + sqlFile +
                                      ", nothing loaded: a fixture may not begin, commit or roll back a "
                                      "transaction, nor set or release a savepoint: the load is one transaction "
                                      "of its own)");
                // A store that refused the write (its file or file system
                // read-only, a full disk) is named with the system's reason:
                // the fixture is not at fault.
                if (isExplained(kCode<"StoreFailure">)) return failed(kCode<"StoreFailure">);
                // A second medium of a barcode is named, with the medium that bears it.
                if (BarcodeTwinWatch::isTwinRefusal(error) && !barcodeTwins.twin().empty())
                    return failed(kCode<"FixtureFailed">,
                                  "(" + sqlFile + ", nothing loaded: " + barcodeTwins.twin() + ")");
                return failed(kCode<"FixtureFailed">, "(" + sqlFile + ": " + error + ")");
            }
        }
        // A name the stand-in would refuse is refused from a fixture too.
        std::string refusal;
        if (const YSDKResult refused = checkWrittenNames(*store, written, &refusal)) {
            if (refused == kCode<"StoreFailure">) return failed(refused);
            return failed(kCode<"FixtureFailed">,
                          std::string("(").append(sqlFile).append(", nothing loaded: ").append(refusal).append(")"));
        }
        // A fixture writes names without their keys.
        std::vector<std::string> kept;
        if (!keyNames(*store) || !keptTwins(*store, written, &kept)) return failed(kCode<"StoreFailure">);
        if (twins) *twins = std::move(kept);
    }
    // The checks below see the names held as the commit will hold them.
    if (!store->holdNames()) return failed(kCode<"StoreFailure">);
    std::string dangling;
    if (!danglingReferences(*store, old["foreign_keys_hold"], &dangling, &error))
        return failed(kCode<"StoreFailure">, "(" + error + ")");
    if (!dangling.empty()) return failed(kCode<"FixtureFailed">, "(" + sqlFile + ", nothing loaded: " + dangling + ")");
    // The store the load leaves breaks no invariant it did not break before, or nothing is loaded.
    std::vector<BrokenInvariant> broken;
    size_t checked = 0;
    if (!brokenInvariants(*store, before, old, &broken, &checked, &error)) return failed(kCode<"StoreFailure">, error);
    std::erase_if(broken, [](const BrokenInvariant& invariant) { return uncheckedByLoads(invariant.name); });
    if (!broken.empty())
        return failed(kCode<"FixtureFailed">,
                      "(" + sqlFile + ", nothing loaded: it would break " + brokenByLoad(broken) + ")");
    return transaction.commit() ? Status{} : failed(kCode<"StoreFailure">);
}

Status addUser(const std::string& host, const std::string& user, const std::string& password, bool admin) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    YSDKResult code = ysdk::addUser(*store, user, password, admin);
    return code == 0 ? Status{} : failed(code, "(user " + user + ")");
}

Status openSession(const std::string& host, const std::string& user, int64_t validSeconds, std::string* token) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    WriteTransaction transaction(*store);
    if (!transaction.begun()) return failed(transaction.failure());
    UserRecord record;
    if (Status found = findUserOf(*store, user, &record); !found.ok()) return found;
    YSDKResult code = startSession(*store, record, validSeconds, token);
    if (code == 0 && !transaction.commit()) code = kCode<"StoreFailure">;
    return code == 0 ? Status{} : failed(code);
}

Status signIn(const std::string& host, const std::string& user, int64_t validSeconds) {
    std::string token;
    if (Status opened = openSession(host, user, validSeconds, &token); !opened.ok()) return opened;
    std::string path = defaultTokenPath();
    YSDKResult code = writeTokenFile(path, token);
    return code == 0 ? Status{} : failed(code, "(" + path + ")");
}

Status revokeSessions(const std::string& host, const std::string& user) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    WriteTransaction transaction(*store);
    if (!transaction.begun()) return failed(transaction.failure());
    UserRecord record;
    if (Status found = findUserOf(*store, user, &record); !found.ok()) return found;
    YSDKResult code = revokeUserSessions(*store, record.id);
    if (code == 0 && !transaction.commit()) code = kCode<"StoreFailure">;
    return code == 0 ? Status{} : failed(code);
}

Status addUserGroup(const std::string& host, const std::string& name) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    YSDKResult code = users::addUserGroup(*store, name);
    return code == 0 ? Status{} : failed(code, "(user group " + name + ")");
}

Status readUser(const std::string& host, const std::string& user, users::UserDetails* details) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    YSDKResult code = users::readUser(*store, user, details);
    return code == 0 ? Status{} : failed(code, "(user " + user + ")");
}

Status readAgentAccount(const std::string& host, const users::AgentEntity& entity, users::AgentAccount* account) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    YSDKResult code = users::readAgentAccount(*store, entity, account);
    return code == 0 ? Status{} : failed(code);
}

Status setFault(const std::string& host, const Fault& fault) {
    if (fault.call.empty() || fault.fromCall < 1 || fault.times < 0)
        return failed(kCode<"BadRequest">, "(a fault needs a call name, a first call of 1 or more and a count of 0 or more)");
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    WriteTransaction transaction(*store);
    if (!transaction.begun()) return failed(transaction.failure());
    // Calls are counted over the store's life; the fault counts from now.
    Statement count(store->handle(), "SELECT count FROM call_counts WHERE call = ?1");
    count.bind(1, fault.call);
    Statement::Step step = count.step();
    if (step == Statement::Step::Error) return failed(kCode<"StoreFailure">);
    int64_t made = step == Statement::Step::Row ? count.integer(0) : 0;
    Statement insert(store->handle(),
                     "INSERT INTO faults(call, code, null_array, from_call, remaining) VALUES(?1, ?2, ?3, ?4, ?5)");
    // null_array: 0 for none, else 1 and the count of entries the null array claims.
    const int64_t nullArray = fault.nullArray ? 1 + static_cast<int64_t>(fault.claimedEntries) : 0;
    insert.bind(1, fault.call).bind(2, fault.code).bind(3, nullArray).bind(4, made + fault.fromCall);
    if (fault.times > 0)
        insert.bind(5, fault.times);
    else
        insert.bindNull(5);
    return insert.run() && transaction.commit() ? Status{} : failed(kCode<"StoreFailure">);
}

Status clearFaults(const std::string& host, const std::string& call) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    WriteTransaction transaction(*store);
    Statement remove(store->handle(), "DELETE FROM faults WHERE ?1 = '' OR call = ?1");
    remove.bind(1, call);
    return transaction.begun() && remove.run() && transaction.commit() ? Status{} : failed(transaction.failure());
}

std::string JournalEntry::field(const std::string& name) const {
    for (const Field& f : fields)
        if (f.name == name) return f.value;
    return "";
}

Status readJournal(const std::string& host, std::vector<JournalEntry>* entries) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    // One read transaction, so that entries and fields agree.
    if (!store->executeScript("BEGIN")) return failed(kCode<"StoreFailure">);
    entries->clear();
    Statement::Step step;
    {
        Statement query(store->handle(),
                        "SELECT j.id, j.call, j.pid, j.answer, f.name, f.value FROM journal j "
                        "LEFT JOIN journal_fields f ON f.entry_id = j.id ORDER BY j.id, f.position");
        while ((step = query.step()) == Statement::Step::Row) {
            int64_t id = query.integer(0);
            if (entries->empty() || entries->back().id != id)
                entries->push_back(JournalEntry{id, query.text(1), query.integer(2), query.integer(3), {}});
            if (!query.isNull(4)) entries->back().fields.push_back(Field{query.text(4), query.text(5)});
        }
    }
    store->executeScript("COMMIT");
    return step == Statement::Step::Done ? Status{} : failed(kCode<"StoreFailure">);
}

Status clearJournal(const std::string& host) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    WriteTransaction transaction(*store);
    return transaction.begun() && store->executeScript("DELETE FROM journal_fields; DELETE FROM journal;") &&
                   transaction.commit()
               ? Status{}
               : failed(transaction.failure());
}

Status setTracing(const std::string& host, bool on) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    WriteTransaction transaction(*store);
    Statement setting(store->handle(), "INSERT OR REPLACE INTO settings(key, value) VALUES('trace', ?1)",
                      {std::string(on ? "on" : "off")});
    return transaction.begun() && setting.run() && transaction.commit() ? Status{} : failed(transaction.failure());
}

Status useTestPasswordCost(const std::string& host) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    WriteTransaction transaction(*store);
    Statement setting(store->handle(), "INSERT OR REPLACE INTO settings(key, value) VALUES('password_cost', 'test')");
    return transaction.begun() && setting.run() && transaction.commit() ? Status{} : failed(transaction.failure());
}

Status readTracing(const std::string& host, bool* on) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    Statement setting(store->handle(), "SELECT value FROM settings WHERE key = 'trace'");
    Statement::Step step = setting.step();
    if (step == Statement::Step::Error) return failed(kCode<"StoreFailure">);
    *on = step == Statement::Step::Row && setting.text(0) == "on";
    return Status{};
}

Status createJob(const std::string& host, const jobs::NewJob& job, int64_t* jobId) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    YSDKResult code = jobs::createJob(*store, job, jobId);
    return code == 0 ? Status{} : failed(code);
}

Status readJob(const std::string& host, int64_t jobId, jobs::JobRecord* job) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    YSDKResult code = jobs::readJob(*store, jobId, job);
    return code == 0 ? Status{} : failed(code, "(job " + std::to_string(jobId) + ")");
}

Status setJobState(const std::string& host, int64_t jobId, const std::string& state) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    YSDKResult code = jobs::setState(*store, jobId, state);
    return code == 0 ? Status{} : failed(code, "(job " + std::to_string(jobId) + ", state " + state + ")");
}

Status markArchivedData(const std::string& host, const std::string& kind, int64_t id, int64_t bits) {
    if (!archived::isKind(kind)) return failed(kCode<"BadRequest">, "(kind " + kind + ")");
    if (bits < 0 || bits > 3) return failed(kCode<"BadRequest">, "(bits " + std::to_string(bits) + ")");
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    const YSDKResult code = archived::mark(*store, kind, id, bits);
    return code == 0 ? Status{} : failed(code, "(" + kind + " " + std::to_string(id) + ")");
}

Status setDrStoragePolicy(const std::string& host, const std::string& policy) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    WriteTransaction transaction(*store);
    if (!transaction.begun()) return failed(transaction.failure());
    if (YSDKResult code = data::setDrStoragePolicy(*store, policy)) return failed(code);
    return transaction.commit() ? Status{} : failed(kCode<"StoreFailure">);
}

Status jobCopies(const std::string& host, int64_t jobId, std::vector<copies::JobCopy>* copies) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    return copies::copiesOfJob(*store, jobId, copies) ? Status{} : failed(kCode<"StoreFailure">);
}

Status snapshotMounts(const std::string& host, std::vector<copies::SnapshotMount>* mounts) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    return copies::snapshotMounts(*store, mounts) ? Status{} : failed(kCode<"StoreFailure">);
}

Status readRetention(const std::string& host, int64_t jobId, std::vector<history::Retention>* retention) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    jobs::JobRecord job;
    YSDKResult code = jobs::readJob(*store, jobId, &job);
    if (code == 0) code = history::readRetention(*store, jobId, retention);
    return code == 0 ? Status{} : failed(code, "(job " + std::to_string(jobId) + ")");
}

Status readSubclient(const std::string& host, int64_t subclientId, subclients::SubclientRecord* record) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    YSDKResult code = subclients::readSubclient(*store, subclientId, record);
    return code == 0 ? Status{} : failed(code, "(subclient " + std::to_string(subclientId) + ")");
}

Status findSubclient(const std::string& host, const SubclientNames& names, int64_t* subclientId) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    const YSDKResult missing = kCode<"NoSuchEntity">;
    int clientId = 0;
    int64_t instanceId = 0, backupSetId = 0;
    YSDKResult code = findClient(*store, 0, names.client, &clientId);
    if (code == 0) code = findNamed(*store, "instances", {clientId, names.appType}, 0, names.instance, missing, &instanceId);
    if (code == 0) code = findNamed(*store, "backup_sets", {instanceId}, 0, names.backupSet, missing, &backupSetId);
    if (code == 0) code = findNamed(*store, "subclients", {backupSetId}, 0, names.subclient, missing, subclientId);
    return code == 0 ? Status{}
                     : failed(code, "(subclient " + names.client + "/" + std::to_string(names.appType) + "/" +
                                        names.instance + "/" + names.backupSet + "/" + names.subclient + ")");
}

Status readClientEncryption(const std::string& host, int64_t clientId, encryption::ClientEncryption* encryption) {
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    YSDKResult code = encryption::readClientEncryption(*store, clientId, encryption);
    return code == 0 ? Status{} : failed(code, "(client " + std::to_string(clientId) + ")");
}

Status checkStore(const std::string& host, std::vector<BrokenInvariant>* broken, size_t* checked) {
    broken->clear();
    *checked = 0;
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    std::string failure;
    if (!brokenInvariants(*store, {}, {}, broken, checked, &failure)) return failed(kCode<"StoreFailure">, failure);
    if (broken->empty() || std::none_of(broken->begin(), broken->end(),
                                        [](const BrokenInvariant& invariant) { return invariant.mendedByRepair; }))
        return Status{};
    // Which rows the repairs would mend: they run, and are rolled back. A
    // store this process may not write keeps what its invariants say.
    WriteTransaction trial(*store);
    if (!trial.begun()) return Status{};
    std::vector<repairs::Mended> mended;
    if (!repairs::repairAll(*store, &mended, &failure)) return failed(kCode<"StoreFailure">, "(" + failure + ")");
    for (BrokenInvariant& invariant : *broken) {
        invariant.mendedByRepair = false;
        invariant.unmended.clear();
        for (const std::string& row : invariant.rows) {
            const bool mendedRow = std::any_of(mended.begin(), mended.end(), [&](const repairs::Mended& done) {
                return done.invariant == invariant.name && done.row == row;
            });
            if (mendedRow)
                invariant.mendedByRepair = true;
            else
                invariant.unmended.push_back(row);
        }
    }
    return Status{};
}

Status repairStore(const std::string& host, std::vector<std::string>* mended, std::vector<BrokenInvariant>* left,
                   size_t* checked) {
    mended->clear();
    left->clear();
    *checked = 0;
    std::unique_ptr<Store> store;
    if (Status opened = openStore(host, &store); !opened.ok()) return opened;
    *mended = takeRepairsMade();
    {
        WriteTransaction transaction(*store);
        if (!transaction.begun()) return failed(transaction.failure());
        std::vector<repairs::Mended> repaired;
        std::string failure;
        if (!repairs::repairAll(*store, &repaired, &failure)) return failed(kCode<"StoreFailure">, "(" + failure + ")");
        if (!transaction.commit()) return failed(kCode<"StoreFailure">);
        repairs::logRepairs(*store, repaired, "ysdkadmin repair");
        for (const repairs::Mended& row : repaired) mended->push_back(row.invariant + ": " + row.row);
    }
    std::string failure;
    if (!brokenInvariants(*store, {}, {}, left, checked, &failure)) return failed(kCode<"StoreFailure">, failure);
    // What is left no repair mends.
    for (BrokenInvariant& invariant : *left) {
        invariant.mendedByRepair = false;
        invariant.unmended = invariant.rows;
    }
    return Status{};
}

std::vector<std::string> takeRepairsMade() { return std::exchange(repairsMade(), {}); }

#ifdef YCMD_TEST_SEAMS
void setLoadLeavesUnchecked(std::vector<std::string> invariants) { loadLeavesUnchecked() = std::move(invariants); }
#endif

}  // namespace ysdk::admin
