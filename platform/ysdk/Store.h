#pragma once
// The stand-in Hubserve's state: one SQLite database per Hubserve host, at
// $YCOMMAND_HOME/hubserve/<host>.db (folder 0700, file 0600).
//
// Every process that opens a store sees what earlier ones wrote. The database
// runs in WAL mode with a busy timeout; every write runs inside BEGIN
// IMMEDIATE (WriteTransaction), so parallel tool processes lose nothing.
// A process opens its store once, for writing, but the connection refuses
// every change until the first WriteTransaction: a process that only reads
// writes nothing (it never checkpoints) and works on a store it may not
// change (SQLite opens such a file read-only), and one that writes reads the
// schema once.
// A refusal of the store's files (a read-only file system or mode, a full
// disk) names the file and the system's reason in the text of the code the
// call answers: "The Hubserve cannot write its store <file>: No space left
// on device." A process that may not write the store keeps the WAL and
// shared-memory files that SQLite makes for its reads writable by the
// store's owner, so that a later writer can use them.
// Every statement that fails writes a line to the installation's debug log
// (kslib's "ycommand" log, level 0) naming the store, the statement and
// SQLite's message. A write that waited the whole busy timeout (30 seconds)
// for another process's lock answers kCode<"StoreBusy">, apart from other
// failures; an upgrade that fails names its step, or what else failed, in
// the log and in the text of the code the open answers.
// Every value reaches SQL through a bound parameter; SQL text is never built
// from input. The schema is versioned with PRAGMA user_version: a store is
// brought up to date whenever it is opened, by the steps of Migrations.h
// (append a step to add the tables of new calls; never edit an old one).
// A store records the build that last wrote it (Build.h) in PRAGMA
// application_id, which every write of another build sets as it commits. A
// build newer than that one repairs the store as it opens it, as a schema
// step does: the repairs of every invariant (Repairs.h) run inside the
// upgrade's transaction, each row they mend written to the debug log (level
// 1). Opening a store the same build wrote reads one value more than its
// schema version. A store the process may not write is opened unrepaired,
// for reading, until a process that may write it opens it.

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/Errors.h"

namespace ysdk {

// A plain host name: letters, digits, '.', '-', '_', at least one letter or digit;
// 1 to 255 characters.
bool isPlainHostName(const std::string& host);
// Host names are compared without regard to case; the store file and the
// tokens use the lower-case form.
std::string normalisedHost(const std::string& host);
// Folder of the stores under the installation root.
std::string storeFolder();
// The store file of a host; kCode<"BadHostName"> (and no path) for a host that is not
// a plain host name.
YSDKResult storePath(const std::string& host, std::string* path);

// Gives a connection the SQL function folded_name(text): the text as
// kslib::foldedName folds it, NULL for NULL. The stand-in writes each name's
// key with it (ysdk/Names.h) and compares names by it; Store gives it to its
// own connection. No part of the schema calls it, so that any SQLite shell
// opens, reads and checks a store.
bool addNameFolding(sqlite3* db);

// A value bound to a parameter of a statement.
using Value = std::variant<int64_t, std::string>;

// A prepared statement; values are bound by position (1-based) and columns
// read by index (0-based) or by name (the column's name or its AS alias).
// A failed prepare or bind makes step() answer Error.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    // Prepares the statement and binds the values to ?1, ?2 ... in order.
    Statement(sqlite3* db, const std::string& sql, std::initializer_list<Value> values);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Statement& bind(int index, const std::string& value);
    Statement& bind(int index, const char* value) { return bind(index, std::string(value ? value : "")); }
    Statement& bindBlob(int index, const void* data, size_t size);
    Statement& bindNull(int index);
    Statement& bind(int index, const Value& value);

    enum class Step { Row, Done, Error };
    Step step();
    // Steps to the end; true when the statement ran without error.
    bool run();
    // Makes the next step() start the query again, with the same values bound.
    void reset();

    int64_t integer(int column) const;
    std::string text(int column) const;
    // The text of a column of the current row, valid until the next step().
    std::string_view textView(int column) const;
    bool isNull(int column) const;
    // How many columns a row of the statement has.
    int columns() const;
    // The index of the column of that name, or -1 when there is none.
    int columnIndex(std::string_view name) const;
    // The name of a column (its AS alias); empty for none.
    std::string_view columnName(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
};

// Steps a query to its first row: 0 at a row, `none` when there is no row,
// kCode<"StoreFailure"> on a store failure.
YSDKResult firstRow(Statement& query, YSDKResult none);

// The current row of a query; valid until the query steps on. A wide record
// reads its columns by name (the column's name or its AS alias in the query),
// so that a column added to the query moves no other; a name the query lacks
// is a fault of the stand-in's own (asserted; read as 0 or empty).
class Row {
public:
    explicit Row(const Statement& query) : query_(query) {}
    int integer(int column) const { return static_cast<int>(query_.integer(column)); }
    int64_t integer64(int column) const { return query_.integer(column); }
    std::string_view text(int column) const { return query_.textView(column); }
    int integer(std::string_view name) const { return static_cast<int>(integer64(name)); }
    int64_t integer64(std::string_view name) const;
    std::string_view text(std::string_view name) const;

private:
    int column(std::string_view name) const;
    const Statement& query_;
};

// The first column of every row of a query, in order; false on a store failure.
bool readIds(Statement& query, std::vector<int>* ids);
bool readTexts(Statement& query, std::vector<std::string>* texts);
// Steps a query to its end, handing each row to each(row); false on a store failure.
template <typename Each>
bool forEachRow(Statement& query, Each each) {
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) each(Row(query));
    return step == Statement::Step::Done;
}
// Steps a query to its end counting its rows, and resets it; false on a store failure.
bool countRows(Statement& query, size_t* rows);

class Store;

// What a write made for a caller checks inside its transaction, before it
// writes: 0 to go on, else the code the write answers instead (see
// WriteTransaction).
using WriteCheck = std::function<YSDKResult(Store&)>;

// Told of each row a connection writes: the operation (SQLITE_INSERT,
// SQLITE_UPDATE, SQLITE_DELETE), the table and the rowid.
using RowWatch = std::function<void(int operation, const char* table, int64_t row)>;

struct NamedKind;

// One open store. Opened by open() (an existing store) or create().
class Store {
public:
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens the existing store of a host: kCode<"BadHostName">, kCode<"NoStore"> (with a text naming the file
    // and the reason when there is a store that cannot be opened) or kCode<"StoreFailure">.
    static YSDKResult open(const std::string& host, std::unique_ptr<Store>* store);
    // Creates the store of a host: kCode<"BadHostName">, kCode<"StoreExists"> or kCode<"StoreFailure">.
    static YSDKResult create(const std::string& host, std::unique_ptr<Store>* store);

    sqlite3* handle() const { return db_; }
    const std::string& host() const { return host_; }
    // What the repairs of its opening mended (a newer build's, or a schema
    // step's): "<invariant>: <row>", one a row, in the order they ran.
    const std::vector<std::string>& repairsAtOpen() const { return repairsAtOpen_; }
    // Lets the connection change the store from now on, and checkpoint when
    // it closes; false when it cannot.
    bool makeWritable();
    // Runs fixed SQL text or a trusted fixture script (no values from input).
    bool executeScript(const std::string& sql, std::string* error = nullptr);
    // The check every write transaction of the store runs once it has begun
    // (none: an empty one); answers the one it replaces.
    WriteCheck replaceWriteCheck(WriteCheck check);
    const WriteCheck& writeCheck() const { return writeCheck_; }
    // Who is told of each row the connection inserts, updates or deletes
    // (none: an empty one).
    void watchRows(RowWatch watch);

private:
    Store() = default;
    static YSDKResult openPath(const std::string& host, const std::string& path, const struct stat& status, bool create,
                               std::unique_ptr<Store>* store);
    bool connect();
    // Answers `answer`, explained by the file and the system's reason when the store's files refused to `verb`.
    YSDKResult refuse(YSDKResult answer, const char* verb);
    // Brings the store up to the last step, and repairs it when this build
    // is newer than the one that last wrote it (a store being made needs no
    // repair); a failed step's or repair's text names it.
    YSDKResult migrate(int version, bool create);
    YSDKResult runSteps(int latest, bool create);
    // Runs every invariant's repair inside the upgrade; false on a store failure, `failure` naming it.
    bool repair(std::string* failure);
    // The connection's update hook: notes the kinds whose names the write
    // must hold again (holdNames), and tells the row watch.
    static void rowWritten(void* self, int operation, const char* database, const char* table, sqlite3_int64 row);
    // Holds each name of the kinds noted, as the outermost write commits
    // (holdEscapedNames); false on a store failure.
    bool holdNames();

    friend class WriteTransaction;

    sqlite3* db_ = nullptr;
    std::string host_;
    std::string path_;
    bool writable_ = false;
    // The kinds held by an index whose rows the open write deleted or changed (rowWritten).
    std::vector<const NamedKind*> namesToHold_;
    RowWatch rowWatch_;
    int32_t writtenBy_ = 0;  // the build that last wrote the store, as it recorded itself (build::number)
    std::vector<std::string> repairsAtOpen_;
    WriteCheck writeCheck_;
};

// A read transaction (BEGIN) while it lives, so that several queries see the
// same rows; inside an open transaction it does nothing.
class ReadTransaction {
public:
    explicit ReadTransaction(Store& store);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Store& store_;
    bool begun_ = false;
};

// BEGIN IMMEDIATE on construction (letting the store be changed first);
// ROLLBACK on destruction unless commit() succeeded, which records this
// build as the one that last wrote the store when the store names another. A write that waited the
// whole busy timeout for another process's lock has not begun, and answers
// kCode<"StoreBusy"> (failure()), apart from every other store failure. A write begun while a
// statement of the store is still open (prepared and not yet destroyed) is
// refused: begun() is false, and a debug build stops there.
//
// Once begun, the transaction runs the store's write check (set while a call
// runs: the caller's session is still live and still holds the right); a
// refusal rolls it back at once and begun() is false. Holding the write lock,
// the check sees every change committed before it, and none can come between
// it and the write: a session ended or a right taken away while the call
// worked holds against its write.
//
// Inside a transaction of the connection already open (a caller's write), it
// joins that one as a savepoint: what it writes is undone alone when it does not commit,
// and is kept only when the outer transaction commits. So a call checks what
// decides its write and makes the write in one transaction, whatever shared
// write (a job's start, a session's) it makes.
class WriteTransaction {
public:
    explicit WriteTransaction(Store& store);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool begun() const { return begun_; }
    // What a write that has not begun (or failed) answers: the write check's
    // refusal, kCode<"StoreBusy"> for a lock another process held, else
    // kCode<"StoreFailure">.
    YSDKResult failure() const;
    bool commit();

private:
    Store& store_;
    bool begun_ = false;
    bool joined_ = false;  // a savepoint of the open write transaction
    bool done_ = false;
    YSDKResult refusal_ = 0;
};

// Runs body() in one write transaction, committed when it answers 0. A call
// that reads before it writes begins its write this way, before the first
// read: a write begun while a statement of the store is open is refused.
template <typename Body>
YSDKResult inWriteTransaction(Store& store, Body body) {
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    if (YSDKResult result = body()) return result;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

// SQL text of a name of the store's schema, quoted: a table or column that
// the schema itself answered (a pragma's row), never input.
std::string quotedName(const std::string& name);

// Runs one statement with its values bound; false on a store failure.
bool runStatement(Store& store, const char* sql, std::initializer_list<Value> values);

// The calls, besides those that start jobs (each kind's startedBy,
// JobKinds.h), that check what allows their write and make it in one write
// transaction: each passes reachedCheckedWrite under its name
// (kCheckedCall), which a name not listed here does not compile.
inline constexpr std::string_view kCheckedCalls[] = {"YSDKLoginApi", "YSDKSendLogs", "YSDKExecuteScript"};

namespace checked {

// constexpr, not consteval, as codes::valueNamed (Errors.h).
constexpr std::string_view callNamed(std::string_view call) {
    for (std::string_view listed : kCheckedCalls)
        if (listed == call) return listed;
    throw "no checked call has that name";
}

}  // namespace checked

template <codes::Name Call>
inline constexpr std::string_view kCheckedCall = checked::callNamed(Call.view());

// The point of a call between the checks that decide a write and that write:
// a call that starts a job or a session, collects a job's logs or relabels a
// medium passes it after its last check, inside the transaction of its write.
// `what` names the call (kCheckedCall) or, for a job's start, the operation
// of the job it writes (kJobOperation). Test builds run the observer set with
// setCheckedWriteObserver here; other builds nothing.
void reachedCheckedWrite(std::string_view what);

#ifdef YCMD_TEST_SEAMS
// Test builds only: called when a write transaction is about to begin (not
// one that joins a write already open), before it takes the write lock and
// before the store's write check runs, so that a test can act between a
// call's start and its write: end the caller's session, take its right
// away, or let another process remove what the call is about to check.
// Empty: none.
void setWriteBeginObserver(std::function<void()> observer);
// Test builds only: called at reachedCheckedWrite with what passed it, so
// that another process can try to remove what the call checked while the
// call holds it. Empty: none.
void setCheckedWriteObserver(std::function<void(std::string_view what)> observer);
// Test builds only: how long a connection opened from now on waits for
// another's lock before its statement fails as busy (30 seconds unless set),
// so that a test sees a store held by another connection answer StoreBusy
// without waiting the whole timeout. Answers the time it replaces.
std::chrono::milliseconds setBusyTimeout(std::chrono::milliseconds timeout);
#endif

}  // namespace ysdk
