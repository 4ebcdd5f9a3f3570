#include "ysdk/Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <utility>

#include "kslib/PlainText.h"
#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"
#include "ysdk/Build.h"
#include "ysdk/Errors.h"
#include "ysdk/Migrations.h"
#include "ysdk/Names.h"
#include "ysdk/Repairs.h"

namespace ysdk {

namespace {

constexpr int kBusyTimeoutMs = 30000;

#ifdef YCMD_TEST_SEAMS
int& busyTimeoutMs() {
    static int timeout = kBusyTimeoutMs;
    return timeout;
}
#else
constexpr int busyTimeoutMs() { return kBusyTimeoutMs; }
#endif

// SQLite counts the memory it holds under a global mutex on every allocation
// unless told not to before it starts; nothing here reads the count, and the
// locking was an eighth of a backup's instructions. When SQLite has
// started already the call is refused and changes nothing.
void stopMemoryCount() {
    [[maybe_unused]] static const int answer = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

int userVersion(sqlite3* db) {
    Statement query(db, "PRAGMA user_version");
    return query.step() == Statement::Step::Row ? static_cast<int>(query.integer(0)) : -1;
}

// The build that last wrote the store, as it recorded itself; 0 for none (a
// store no build of the record wrote, or one that cannot be read, which the
// upgrade then refuses).
int32_t writtenBy(sqlite3* db) {
    Statement query(db, "PRAGMA application_id");
    return query.step() == Statement::Step::Row ? static_cast<int32_t>(query.integer(0)) : 0;
}

// The store's file of a connection ("" for none).
std::string fileOf(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    return file ? file : "";
}

// A file of the store that refused what SQLite was asked, and the system's reason.
struct FileRefusal {
    std::string file;
    std::string reason;
};

// The first of the store's files that this process may not write (a
// read-only file system, a mode that forbids it): the store, its WAL, its
// shared memory, or the folder where SQLite makes the last two.
bool unwritableFile(const std::string& store, FileRefusal* refusal) {
    const std::string folder = std::filesystem::path(store).parent_path().string();
    for (const std::string& file : {store, store + "-wal", store + "-shm", folder}) {
        if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) continue;
        *refusal = FileRefusal{file, std::strerror(errno)};
        return true;
    }
    return false;
}

// Why the store's files refused what SQLite answered `code` for; false when
// the answer is not about its files (a constraint, a busy store, a change
// refused before the process's first write).
bool refusingFile(sqlite3* db, const std::string& store, int code, FileRefusal* refusal) {
    switch (code & 0xff) {
    case SQLITE_FULL:
        // SQLite answers FULL for ENOSPC alone, and keeps no errno with it.
        *refusal = FileRefusal{store, std::strerror(ENOSPC)};
        return true;
    case SQLITE_READONLY: return unwritableFile(store, refusal);
    case SQLITE_CANTOPEN:
        // A WAL that cannot be made is answered as one that is not there.
        if (unwritableFile(store, refusal)) return true;
        [[fallthrough]];
    case SQLITE_IOERR: {
        const int system = db ? sqlite3_system_errno(db) : 0;
        *refusal = FileRefusal{store, system != 0 ? std::strerror(system) : sqlite3_errstr(code)};
        return true;
    }
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: *refusal = FileRefusal{store, sqlite3_errstr(code)}; return true;
    default: return false;
    }
}

// A store whose upgrade to this build's schema failed: the debug log and the
// code's text say why.
YSDKResult upgradeRefused(sqlite3* db, const std::string& why) {
    YEvDebug log;
    log.debugLvl(0, "Hubserve store %s: the upgrade failed: %s", fileOf(db).c_str(), why.c_str());
    explainCode(kCode<"StoreFailure">, "The Hubserve cannot upgrade its store " + fileOf(db) + ": " + why + ".");
    return kCode<"StoreFailure">;
}

std::string refusalText(const char* verb, const FileRefusal& refusal) {
    return std::string("The Hubserve cannot ") + verb + " its store " + refusal.file + ": " + refusal.reason + ".";
}

// Answers `answer`, its text naming the file and the reason errno gives.
YSDKResult refuseForErrno(YSDKResult answer, const char* verb, const std::string& file) {
    explainCode(answer, refusalText(verb, FileRefusal{file, std::strerror(errno)}));
    return answer;
}

// Gives `answer` a text that names the file and the system's reason when the
// store's files refused what SQLite answered `code` for.
void explainFileRefusal(YSDKResult answer, const char* verb, sqlite3* db, const std::string& store, int code) {
    FileRefusal refusal;
    if (refusingFile(db, store, code, &refusal)) explainCode(answer, refusalText(verb, refusal));
}

// How much of a statement's text a line of the debug log shows: a fixture's
// statement may run to many lines.
constexpr size_t kLoggedStatement = 400;

// Writes a line of the installation's debug log (the library's "ycommand"
// log) at the level of failures: the store, what failed and SQLite's message.
void logFailure(sqlite3* db, const std::string& what) {
    YEvDebug log;
    log.debugLvl(0, "Hubserve store %s: %s failed: %s", fileOf(db).c_str(), what.c_str(), sqlite3_errmsg(db));
}

// A statement's text as the debug log names it, without the blanks and line
// ends around it, cut after kLoggedStatement bytes (at the start of a
// character).
std::string statementNamed(std::string_view sql) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = sql.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return "the statement []";
    sql = sql.substr(first, sql.find_last_not_of(kBlanks) + 1 - first);
    if (sql.size() <= kLoggedStatement) return "the statement [" + std::string(sql) + "]";
    size_t cut = kLoggedStatement;
    while (cut > 0 && (static_cast<unsigned char>(sql[cut]) & 0xc0) == 0x80) --cut;
    return "the statement [" + std::string(sql.substr(0, cut)) + "...]";
}

// A failed statement of a connection, which the caller answers with
// StoreFailure: the debug log names it with SQLite's message, and the code's
// text names the file and the system's reason when the store's files refused.
void explainFailure(sqlite3* db, const char* verb, std::string_view sql) {
    logFailure(db, statementNamed(sql));
    explainFileRefusal(kCode<"StoreFailure">, verb, db, fileOf(db), sqlite3_extended_errcode(db));
}

// SQLite gives the WAL and shared-memory files it makes the store's mode. A
// store whose mode forbids its owner to write (made read-only for a while)
// would leave them so, and they would refuse every later writer, the owner
// too once the store may be written again: they get the store's private
// mode instead.
void keepSideFilesWritable(const std::string& store, const struct stat& storeStatus) {
    if (storeStatus.st_mode & S_IWUSR) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string file = store + suffix;
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat status {};
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == storeStatus.st_uid &&
            !(status.st_mode & S_IWUSR))
            fchmod(fd, 0600);
        close(fd);
    }
}

void foldedNameOf(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    try {
        const std::string folded =
            kslib::foldedName({text, static_cast<size_t>(sqlite3_value_bytes(values[0]))});
        sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

}  // namespace

bool addNameFolding(sqlite3* db) {
    return sqlite3_create_function_v2(db, "folded_name", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, foldedNameOf, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool isPlainHostName(const std::string& host) {
    if (host.empty() || host.size() > 255) return false;
    bool letterOrDigit = false;
    for (unsigned char c : host) {
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
        letterOrDigit = letterOrDigit || std::isalnum(c);
    }
    // "." and ".." name folders, and a name of only dots and dashes names no host.
    return letterOrDigit;
}

std::string normalisedHost(const std::string& host) {
    std::string lower = host;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string storeFolder() { return kslib::installRoot() + "/hubserve"; }

YSDKResult storePath(const std::string& host, std::string* path) {
    if (!isPlainHostName(host)) return kCode<"BadHostName">;
    *path = storeFolder() + "/" + normalisedHost(host) + ".db";
    return 0;
}

Statement::Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) == SQLITE_OK) return;
    failed_ = true;
    // Preparing reads the schema, which a store's files may refuse.
    explainFailure(db, "read", sql ? sql : "");
}

Statement::Statement(sqlite3* db, const std::string& sql, std::initializer_list<Value> values)
    : Statement(db, sql.c_str()) {
    int index = 0;
    for (const Value& value : values) bind(++index, value);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, int64_t value) {
    if (!failed_ && sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

Statement& Statement::bind(int index, const std::string& value) {
    if (!failed_ &&
        sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
            SQLITE_OK)
        failed_ = true;
    return *this;
}

Statement& Statement::bindBlob(int index, const void* data, size_t size) {
    if (!failed_ && sqlite3_bind_blob64(statement_, index, data, size, SQLITE_TRANSIENT) != SQLITE_OK)
        failed_ = true;
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (!failed_ && sqlite3_bind_null(statement_, index) != SQLITE_OK) failed_ = true;
    return *this;
}

Statement& Statement::bind(int index, const Value& value) {
    if (const int64_t* number = std::get_if<int64_t>(&value)) return bind(index, *number);
    return bind(index, std::get<std::string>(value));
}

Statement::Step Statement::step() {
    if (failed_) return Step::Error;
    switch (sqlite3_step(statement_)) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    default:
        failed_ = true;
        explainFailure(sqlite3_db_handle(statement_), sqlite3_stmt_readonly(statement_) ? "read" : "write",
                       sqlite3_sql(statement_));
        return Step::Error;
    }
}

bool Statement::run() {
    Step result;
    while ((result = step()) == Step::Row) {}
    return result == Step::Done;
}

void Statement::reset() {
    if (!failed_ && sqlite3_reset(statement_) != SQLITE_OK) failed_ = true;
}

int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::text(int column) const {
    const unsigned char* value = sqlite3_column_text(statement_, column);
    if (!value) return "";
    return std::string(reinterpret_cast<const char*>(value),
                       static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

std::string_view Statement::textView(int column) const {
    const unsigned char* value = sqlite3_column_text(statement_, column);
    if (!value) return {};
    return {reinterpret_cast<const char*>(value), static_cast<size_t>(sqlite3_column_bytes(statement_, column))};
}

bool Statement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

int Statement::columns() const { return sqlite3_column_count(statement_); }

int Statement::columnIndex(std::string_view name) const {
    for (int column = 0; column < columns(); ++column)
        if (name == columnName(column)) return column;
    return -1;
}

std::string_view Statement::columnName(int column) const {
    const char* name = statement_ ? sqlite3_column_name(statement_, column) : nullptr;
    return name ? name : "";
}

YSDKResult firstRow(Statement& query, YSDKResult none) {
    switch (query.step()) {
    case Statement::Step::Row: return 0;
    case Statement::Step::Done: return none;
    case Statement::Step::Error: break;
    }
    return kCode<"StoreFailure">;
}

int Row::column(std::string_view name) const {
    const int index = query_.columnIndex(name);
    assert(index >= 0 && "the query has no column of that name");
    return index;
}

int64_t Row::integer64(std::string_view name) const {
    const int index = column(name);
    return index < 0 ? 0 : query_.integer(index);
}

std::string_view Row::text(std::string_view name) const {
    const int index = column(name);
    return index < 0 ? std::string_view() : query_.textView(index);
}

std::string quotedName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

bool runStatement(Store& store, const char* sql, std::initializer_list<Value> values) {
    Statement statement(store.handle(), sql, values);
    return statement.run();
}

bool countRows(Statement& query, size_t* rows) {
    size_t counted = 0;
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) ++counted;
    if (step != Statement::Step::Done) return false;
    query.reset();
    *rows = counted;
    return true;
}

bool readIds(Statement& query, std::vector<int>* ids) {
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) ids->push_back(static_cast<int>(query.integer(0)));
    return step == Statement::Step::Done;
}

bool readTexts(Statement& query, std::vector<std::string>* texts) {
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) texts->emplace_back(query.textView(0));
    return step == Statement::Step::Done;
}

Store::~Store() { sqlite3_close(db_); }

YSDKResult Store::open(const std::string& host, std::unique_ptr<Store>* store) {
    std::string path;
    if (YSDKResult refused = storePath(host, &path)) return refused;
    struct stat status {};
    // A host without a store (as one whose name is too long for a file) is not
    // known; a store that may not be reached is named. Either way the text
    // names the host, so that a mistyped one is seen.
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENAMETOOLONG
                   ? refuseWithText(kCode<"NoStore">, "The Hubserve of host " + host +
                                                          " is not known: this machine holds no store for that host "
                                                          "in " + storeFolder() + ". Check the host name.")
                   : refuseForErrno(kCode<"NoStore">, "open", path);
    if (!S_ISREG(status.st_mode))
        return refuseWithText(kCode<"NoStore">, "The Hubserve of host " + host + " cannot be opened: its store " +
                                                    path + " is not a regular file.");
    return openPath(host, path, status, false, store);
}

YSDKResult Store::create(const std::string& host, std::unique_ptr<Store>* store) {
    std::string path;
    if (YSDKResult refused = storePath(host, &path)) return refused;
    if (!kslib::makePrivateFolder(storeFolder())) return refuseForErrno(kCode<"StoreFailure">, "make", storeFolder());
    // The file is made here, private, so that SQLite (and its WAL and shared
    // memory files, which take the same mode) never widens it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? kCode<"StoreExists"> : refuseForErrno(kCode<"StoreFailure">, "make", path);
    fchmod(fd, 0600);
    struct stat status {};
    const bool made = fstat(fd, &status) == 0;
    close(fd);
    YSDKResult opened = made ? openPath(host, path, status, true, store) : kCode<"StoreFailure">;
    if (opened != 0) unlink(path.c_str());
    return opened;
}

YSDKResult Store::openPath(const std::string& host, const std::string& path, const struct stat& status, bool create,
                           std::unique_ptr<Store>* store) {
    std::unique_ptr<Store> opened(new Store());
    opened->host_ = normalisedHost(host);
    opened->path_ = path;
    const YSDKResult notOpened = create ? kCode<"StoreFailure"> : kCode<"NoStore">;
    if (!opened->connect()) return opened->refuse(notOpened, "open");
    // WAL mode is kept in the file: a store is switched to it once, when it is made.
    if (create && !(opened->makeWritable() && opened->executeScript("PRAGMA journal_mode=WAL")))
        return opened->refuse(kCode<"StoreFailure">, "write");
    // The first read: SQLite opens the WAL and the shared memory here, making them when they are not there.
    const int version = userVersion(opened->db_);
    if (version < 0) return opened->refuse(notOpened, "open");
    opened->writtenBy_ = writtenBy(opened->db_);
    keepSideFilesWritable(path, status);
    if (YSDKResult failed = opened->migrate(version, create)) return failed;
    *store = std::move(opened);
    return 0;
}

YSDKResult Store::refuse(YSDKResult answer, const char* verb) {
    explainFileRefusal(answer, verb, db_, path_, sqlite3_extended_errcode(db_));
    return answer;
}

bool Store::connect() {
    // One connection for the whole process, opened for writing from the
    // start so that a process that writes reads the schema once. Until the
    // first write it refuses every change (query_only) and never checkpoints
    // when it closes: a process that only reads leaves the store as it found
    // it. A store file the process may not write is opened read-only.
    stopMemoryCount();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_, busyTimeoutMs());
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_update_hook(db_, &Store::rowWritten, this);
    return addNameFolding(db_) && addNameCheck(db_) &&
           executeScript("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA query_only=ON");
}

bool Store::makeWritable() {
    if (writable_) return true;
    if (!executeScript("PRAGMA query_only=OFF")) return false;
    // A writer's close checkpoints as the last connection, so the next
    // process finds a short WAL.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    writable_ = true;
    return true;
}

void Store::watchRows(RowWatch watch) { rowWatch_ = std::move(watch); }

void Store::rowWritten(void* self, int operation, const char*, const char* table, sqlite3_int64 row) {
    Store& store = *static_cast<Store*>(self);
    if (operation != SQLITE_INSERT)
        if (const NamedKind* kind = kindHeldByIndex(table);
            kind && std::find(store.namesToHold_.begin(), store.namesToHold_.end(), kind) == store.namesToHold_.end())
            store.namesToHold_.push_back(kind);
    if (store.rowWatch_) store.rowWatch_(operation, table, row);
}

bool Store::holdNames() {
    // Holding a name changes rows of its kind, which the hook notes again.
    const std::vector<const NamedKind*> kinds = std::exchange(namesToHold_, {});
    const bool held = std::all_of(kinds.begin(), kinds.end(),
                                  [&](const NamedKind* kind) { return holdEscapedNames(*this, *kind); });
    namesToHold_.clear();
    return held;
}

YSDKResult Store::migrate(int version, bool create) {
    const int latest = static_cast<int>(migrations().size());
    if (version == latest) {
        if (!build::newerThan(writtenBy_)) return 0;
        // This build is newer than the one that last wrote the store: it
        // repairs what that build left, once it may write the store.
        FileRefusal refusal;
        if (unwritableFile(path_, &refusal)) {
            YEvDebug log;
            log.debugLvl(1, "Hubserve store %s: opened unrepaired, for reading: %s refuses writes (%s)", path_.c_str(),
                         refusal.file.c_str(), refusal.reason.c_str());
            return 0;
        }
        if (!makeWritable()) return refuse(kCode<"StoreFailure">, "write");
        return runSteps(latest, create);
    }
    // A step may rebuild tables, which SQLite's procedure does with foreign
    // keys off (the pragma does nothing inside a transaction); they are
    // checked before the steps commit.
    if (!makeWritable() || !executeScript("PRAGMA foreign_keys=OFF")) return refuse(kCode<"StoreFailure">, "write");
    const YSDKResult migrated = runSteps(latest, create);
    if (!executeScript("PRAGMA foreign_keys=ON") && migrated == 0) return refuse(kCode<"StoreFailure">, "write");
    return migrated;
}

bool Store::repair(std::string* failure) {
    std::vector<repairs::Mended> mended;
    if (!repairs::repairAll(*this, &mended, failure)) return false;
    repairs::logRepairs(*this, mended, "the upgrade by build " + build::name());
    for (const repairs::Mended& row : mended) repairsAtOpen_.push_back(row.invariant + ": " + row.row);
    return true;
}

YSDKResult Store::runSteps(int latest, bool create) {
    WriteTransaction transaction(*this);
    if (!transaction.begun())
        return transaction.failure() == kCode<"StoreFailure"> ? refuse(kCode<"StoreFailure">, "write")
                                                                : transaction.failure();
    const int from = userVersion(db_);
    if (from < 0) return refuse(kCode<"StoreFailure">, "read");
    if (from > latest)
        return upgradeRefused(db_, "its schema version is " + std::to_string(from) + ", made by a later build " +
                                       "than this one, which knows versions up to " + std::to_string(latest));
    // Another process may have upgraded the store since it was opened.
    writtenBy_ = writtenBy(db_);
    if (from == latest && !build::newerThan(writtenBy_)) return 0;
    for (int version = from; version < latest; ++version) {
        const Migration& step = migrations()[static_cast<size_t>(version)];
        if (!executeScript(step.sql) || (step.upgrade && !step.upgrade(*this, from)))
            return upgradeRefused(db_, "its step " + std::to_string(version + 1) + " (" + std::string(step.name) +
                                           ") failed: " + sqlite3_errmsg(db_));
    }
    std::string failure;
    if (!create && !repair(&failure)) return upgradeRefused(db_, "the repair of " + failure);
    {
        Statement violation(db_, "PRAGMA foreign_key_check");
        switch (violation.step()) {
        case Statement::Step::Done: break;
        case Statement::Step::Row:
            return upgradeRefused(db_, "after its steps a row of " + violation.text(0) + " (rowid " +
                                           violation.text(1) + ") names no row of " + violation.text(2));
        case Statement::Step::Error: return refuse(kCode<"StoreFailure">, "read");
        }
    }
    // The version is one of our own constants, never input.
    std::string setVersion = "PRAGMA user_version = " + std::to_string(latest);
    return executeScript(setVersion) && transaction.commit() ? 0 : refuse(kCode<"StoreFailure">, "write");
}

bool Store::executeScript(const std::string& sql, std::string* error) {
    if (error) error->clear();
    // Statement by statement, so that a failure names the one that failed.
    const char* rest = sql.c_str();
    while (*rest) {
        const char* start = rest;
        sqlite3_stmt* prepared = nullptr;
        int result = sqlite3_prepare_v2(db_, start, -1, &prepared, &rest);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
        if (result == SQLITE_OK && statement)
            while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {}
        if (result == SQLITE_OK || result == SQLITE_DONE) continue;
        if (error) *error = sqlite3_errmsg(db_);
        // A statement that did not prepare is named with the rest of the script
        // when SQLite did not tell where it ends.
        explainFailure(db_, "write", rest > start ? std::string_view(start, static_cast<size_t>(rest - start)) : start);
        return false;
    }
    return true;
}

ReadTransaction::ReadTransaction(Store& store) : store_(store) {
    if (sqlite3_get_autocommit(store_.handle())) begun_ = store_.executeScript("BEGIN");
}

ReadTransaction::~ReadTransaction() {
    if (begun_ && !store_.executeScript("COMMIT")) store_.executeScript("ROLLBACK");
}

WriteCheck Store::replaceWriteCheck(WriteCheck check) {
    std::swap(writeCheck_, check);
    return check;
}

#ifdef YCMD_TEST_SEAMS
namespace {

std::function<void()>& writeBeginObserver() {
    static std::function<void()> observer;
    return observer;
}

// A process whose environment names a folder in YCMD_TEST_HOLD_WRITES holds
// each write of a call before it begins, after the checks the call made so
// far: it makes a file named by its process id in the folder and waits until
// another process removes it (twenty seconds at most), so that a test running
// several tool processes can act in between.
void holdWhileAsked() {
    const char* folder = std::getenv("YCMD_TEST_HOLD_WRITES");
    if (!folder || !*folder) return;
    const std::string path = std::string(folder) + "/" + std::to_string(getpid());
    const int made = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (made < 0) return;
    ::close(made);
    struct stat status {};
    for (int waited = 0; waited < 20000 && ::stat(path.c_str(), &status) == 0; ++waited) usleep(1000);
}

std::function<void(std::string_view)>& checkedWriteObserver() {
    static std::function<void(std::string_view)> observer;
    return observer;
}

}  // namespace

void setWriteBeginObserver(std::function<void()> observer) { writeBeginObserver() = std::move(observer); }

void setCheckedWriteObserver(std::function<void(std::string_view)> observer) {
    checkedWriteObserver() = std::move(observer);
}

std::chrono::milliseconds setBusyTimeout(std::chrono::milliseconds timeout) {
    return std::chrono::milliseconds(std::exchange(busyTimeoutMs(), static_cast<int>(timeout.count())));
}
#endif

void reachedCheckedWrite([[maybe_unused]] std::string_view what) {
#ifdef YCMD_TEST_SEAMS
    if (checkedWriteObserver()) checkedWriteObserver()(what);
#endif
}

WriteTransaction::WriteTransaction(Store& store) : store_(store) {
    // Inside an open transaction: the caller's write (which a store its process may not write
    // keeps in the read state until the first change fails).
    if (!sqlite3_get_autocommit(store_.handle())) {
        begun_ = joined_ = store_.executeScript("SAVEPOINT joined_write");
        return;
    }
    // A write begun while a statement of the connection is open would grow
    // the statement's read into a write, which fails at once, busy timeout
    // or not, whenever another process writes or has written since the read
    // began. It is refused in every build, and the test build stops at it,
    // so that no call depends on the order of its writes.
    const bool statementOpen = sqlite3_next_stmt(store_.handle(), nullptr) != nullptr;
    assert(!statementOpen && "a write transaction begun while a statement of the same connection is open");
#ifdef YCMD_TEST_SEAMS
    if (writeBeginObserver()) writeBeginObserver()();
    if (store_.writeCheck()) holdWhileAsked();
#endif
    begun_ = !statementOpen && store_.makeWritable() && store_.executeScript("BEGIN IMMEDIATE");
    if (!begun_) {
        // Another process held the write lock for the whole busy timeout.
        if (!statementOpen && (sqlite3_extended_errcode(store_.handle()) & 0xff) == SQLITE_BUSY)
            refusal_ = kCode<"StoreBusy">;
        return;
    }
    if (store_.writeCheck()) refusal_ = store_.writeCheck()(store_);
    if (refusal_ != 0) {
        store_.executeScript("ROLLBACK");
        begun_ = false;
    }
}

YSDKResult WriteTransaction::failure() const { return refusal_ != 0 ? refusal_ : kCode<"StoreFailure">; }

WriteTransaction::~WriteTransaction() {
    if (!begun_ || done_) return;
    store_.executeScript(joined_ ? "ROLLBACK TO joined_write; RELEASE joined_write" : "ROLLBACK");
    if (!joined_) store_.namesToHold_.clear();
}

bool WriteTransaction::commit() {
    if (!begun_ || done_) return false;
    if (joined_) return done_ = store_.executeScript("RELEASE joined_write");
    if (!store_.holdNames()) return false;
    // The build's number is our own constant, never input.
    const int32_t thisBuild = build::number();
    if (store_.writtenBy_ != thisBuild && !store_.executeScript("PRAGMA application_id = " + std::to_string(thisBuild)))
        return false;
    done_ = store_.executeScript("COMMIT");
    if (done_) store_.writtenBy_ = thisBuild;
    return done_;
}

}  // namespace ysdk
