#pragma once
// How the store keeps names and looks rows up by them. A row of a named kind
// keeps its name as typed and, in name_key, the name's one key
// (kslib::foldedName, which the store's SQL function folded_name gives). A
// plain unique index on the key, within the kind's scope, keeps names unique
// in every case and spelling; a row marked kept_twin, a twin a store held
// before its names were keyed, is left out of it. Of the twins of a name one
// is no kept twin, so that the index holds every name: when the row it held
// goes (deleted, renamed, moved to another scope) the schema's triggers let
// the index hold the first twin left, and a kept twin renamed or moved to a
// name of its own is no twin any more. Every statement that
// writes a name writes its key as folded_name(<the name>), and every look-up
// of a row by its name, whatever the kind, compares as sameName says: keys,
// with the exceptions listed there.
//
// A medium is named by its barcode: a barcode is the one medium's in any
// ASCII case and with any blanks around it (labels are read padded), and the
// store's index one_medium_per_barcode keeps a second medium from taking it
// (a kept_barcode_twin aside, a twin a store held before).
//
// Every name and barcode stored passes one check (checkNewName, over
// kslib::nameFault, which the tools' FitsNewName shares): no control
// character (C0, DEL, C1), well-formed UTF-8, no more bytes than the kind
// keeps.

#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/YSDKResult.h"

namespace ysdk {

class Store;

// How the look-ups of a kind compare a name they are given with its rows'.
enum class NameRule {
    Key,  // by their keys: every case and spelling of a name is the name
    Exact,  // byte for byte: replication sets, two of which may differ in case alone
    Barcode,  // without regard to ASCII case and to the blanks (Unicode white space) around it
};

// A kind whose rows keep a name: its table, the column that holds the name,
// the word a refusal names a row of it by, the longest name it keeps, in
// bytes (what the records that carry it hold), how its look-ups compare
// names, and its scope: the columns naming the parent within which its names
// are unique (none: unique in the Hubcell). A kind whose rule is Key keeps
// each name's key beside it and is unique by it within its scope (its unique
// index names the scope's columns, then the key). A replication set is unique
// by its exact name within its client's agent (its unique index names the
// scope's columns, then the name), which the call that creates one checks.
struct NamedKind {
    const char* table;
    const char* column;
    const char* word;
    size_t longestName;
    NameRule rule;
    std::array<const char*, 2> scope;  // unused places null
};
std::span<const NamedKind> namedKinds();

// Twins are rows of one scope whose names compare alike: the twins a store
// kept from before, replication sets of one exact name. Every look-up of
// every kind by name takes them in one order, the tools' look-ups too
// (services/NameRules.h): the twin spelled exactly as asked first, then the
// last (the highest id). So a typed name reaches one row on every road. The
// order as the ORDER BY terms of a query whose name and id columns are given,
// the name asked for being an SQL expression ("?2").
std::string twinOrder(std::string_view nameColumn, std::string_view idColumn, std::string_view name);

// What a look-up by name does with several twins none of which is spelled as
// asked: a look-up takes the last of them, by the one order; a deletion or a
// privileged change refuses the name as ambiguous, as the tools' deletions do.
enum class AmongTwins { TakeLast, Refuse };

// The one rule of every look-up by name: the SQL condition that the name in
// `column` is the name `name` gives (an SQL expression, mostly a parameter:
// "?2"), as the kind `table` compares names. `column` is the kind's own name
// column ("name", "c.name"), or a column that copies a name of the kind (a
// job's "client_name" names a client). Names compare by their keys; a keyed
// kind's own key column ("name_key", "c.name_key") may stand for its name
// column, so that its index serves the look-up. The one look-up that
// compares bytes on purpose: replication sets compare exactly, since two of
// them may differ in case. Media compare barcodes by the barcode rule (ASCII
// case and the blanks around set aside, nothing else: a fullwidth or
// zero-width character makes another barcode). A kind the stand-in keeps no
// key of (alerts) compares keys, folded as it is read. Names the Hubserve gives itself, no kind's (its scripts and their
// databases), are not looked up here: their columns compare them without
// regard to ASCII case (COLLATE NOCASE), the one script of a name in any ASCII
// case. The key drops the default-ignorable characters (kslib::foldedName), so
// a name with a zero-width space inside is its name's twin.
std::string sameName(std::string_view table, std::string_view column, std::string_view name);

// An id and name pair of a request, as the journal shows it: <what>.id and
// <what>.name.
struct Pair {
    std::string what;
    int id = 0;
    std::string name;
};

// The condition a request's pair selects rows by: the id bound to ?first
// when it is not 0, else the name bound to ?first+1 as the kind `table`
// compares names (sameName) when it is not empty, else every row. The SQL
// names only the column that selects, so that the column's index serves the
// lookup.
std::string pairCondition(const char* table, const char* idColumn, const char* nameColumn, int first, const Pair& pair);

// The id of the storage policy that a policy name (an SQL expression: a
// column, a parameter) stands for, as findNamed takes it (the one twin
// order): the policy of exactly that name, else the last of that name in any
// case or spelling.
// Subclients, backup sets, instances and jobs name their policy this way.
std::string policyNamed(const std::string& nameExpression);

// The one look-up of a row of a named kind (a table of namedKinds) that a
// request names by id or by name, within the parent `scope` gives (one value
// for each of the kind's scope columns, in their order; none for a kind
// unique in the Hubcell): the row of the id when it is not 0, else the row
// whose name is `name` as sameName compares it; either in that parent alone.
// The kind's unique index leaves at most one row per name; among the twins a
// store kept from before (kept_twin, kept_barcode_twin, replication sets of
// one name) the one order takes the twin spelled as asked, else the last
// (twinOrder); with AmongTwins::Refuse several twins none of which is
// spelled so answer kCode<"AmbiguousName">, naming them. Neither an id nor a
// name, or no such row, answers `missing`; kCode<"StoreFailure"> on a store
// failure, for a table of no named kind or for a scope that is not the
// kind's. Only the columns that select are named, so that the kind's index
// serves the look-up.
YSDKResult findNamed(Store& store, std::string_view table, std::initializer_list<int64_t> scope, int64_t id,
                     const std::string& name, YSDKResult missing, int64_t* rowId,
                     AmongTwins among = AmongTwins::TakeLast);

// The one check that a name is free for a row of a named kind within the
// parent `scope` gives (as findNamed): `taken` when a row of the parent other
// than `renamed` (0 for a new row) has the name as sameName compares it,
// unless `renamed` has exactly that name already (a twin kept from before
// keeps its own name); 0 when it is free, kCode<"StoreFailure"> on a store
// failure.
YSDKResult requireNameFree(Store& store, std::string_view table, std::initializer_list<int64_t> scope,
                           const std::string& name, YSDKResult taken, int64_t renamed = 0);

// The one rename of a row of a keyed kind: its name and its key; a twin kept
// from before stays one only while it keeps its own name (the schema's
// triggers). Inside the caller's
// write, after requireNameFree; false on a store failure.
bool renameRow(Store& store, std::string_view table, int64_t id, const std::string& name);

// The client a request names by id or by name (findNamed over clients);
// kCode<"NoSuchEntity"> when none.
YSDKResult findClient(Store& store, int id, const std::string& name, int* clientId);

// A barcode without the blanks around it, as SQL: what the barcode rule
// compares before it sets the ASCII case aside, and what the store's index
// one_medium_per_barcode keeps unique (without regard to ASCII case).
std::string trimmedBarcode(std::string_view expression);

// The one check of a name or barcode to be stored, of any kind
// (kslib::nameFault): kCode<"BadName"> for a control character,
// kCode<"NameNotUtf8"> for text that is not well-formed UTF-8,
// kCode<"NameTooLong"> past the kind's longest; 0 for a name that may be
// stored.
YSDKResult checkNewName(std::string_view name, const char* table);

// Gives a connection the SQL function name_fault(name, table): NULL for a
// name (or barcode) that checkNewName lets a row of that table hold, else the
// name of the code it refuses it with ("BadName", "NameNotUtf8",
// "NameTooLong"). Store gives it to its own connection, so that the store's
// invariants check stored names by the one check. False when SQLite refuses it.
bool addNameCheck(sqlite3* db);

// The kind an index keeps unique by name (a keyed kind, replication sets)
// whose rows `table` holds; null for any other table.
const NamedKind* kindHeldByIndex(std::string_view table);

// Keeps each name of `kind` held by its unique index: of the rows of a scope
// that share a name (its key, or a replication set's exact name) exactly one
// is no kept twin. Where none is, as a deletion, a rename or a move of the
// row held leaves its twins, the first of them (by id) becomes the row held;
// a kept twin renamed or moved to a name of its own there is no twin any
// more. Every write transaction runs it, as it commits, for the kinds whose
// rows it deleted or changed. False on a store failure.
bool holdEscapedNames(Store& store, const NamedKind& kind);

// The check of a name given to row `id` of a named kind's table (0: a new
// row): the name the row bears already, byte for byte, stays whatever it
// holds (a name stored before names were checked); any other is checked by
// checkNewName. kCode<"StoreFailure"> on a store failure.
YSDKResult checkGivenName(Store& store, const char* table, int64_t id, const std::string& name);

// The rows whose names (or barcodes) a stretch of work on a connection
// writes: each row of a named kind, or a tape waiting in a port, that it
// inserts or updates, by table and rowid, in order, as the store's row
// watch reports them while the record lives.
class WrittenNames {
public:
    explicit WrittenNames(Store& store);
    ~WrittenNames();
    WrittenNames(const WrittenNames&) = delete;
    WrittenNames& operator=(const WrittenNames&) = delete;

    const std::vector<std::pair<std::string, int64_t>>& rows() const { return rows_; }

private:
    Store& store_;
    std::vector<std::pair<std::string, int64_t>> rows_;
};

// While it lives, inside a write: a medium that the connection inserts, or
// gives a barcode, while another medium bears that barcode (by the barcode
// rule, neither a kept twin) is noted before the store's unique index
// refuses it, so that the refusal can name both.
class BarcodeTwinWatch {
public:
    explicit BarcodeTwinWatch(Store& store);
    ~BarcodeTwinWatch();
    BarcodeTwinWatch(const BarcodeTwinWatch&) = delete;
    BarcodeTwinWatch& operator=(const BarcodeTwinWatch&) = delete;

    // Whether the watch is set; false on a store failure.
    bool watching() const { return watching_; }
    // The last twin noted, naming both media ("media row 70 gives the barcode
    // "bc0001 ", which media row 1 "BC0001" bears: ..."); empty for none.
    const std::string& twin() const { return twin_; }
    // Whether SQLite's text of a failed statement is the refusal of the index
    // that keeps one medium to a barcode.
    static bool isTwinRefusal(const std::string& sqliteText);

private:
    static void noted(sqlite3_context* context, int count, sqlite3_value** values);

    sqlite3* db_;
    bool watching_ = false;
    std::string twin_;
};

// Inside a write: checks the name of every row written that is still there
// with checkNewName (a tape's barcode as a medium's). 0 when all pass; else
// the first refusal's code, with `refusal` naming the table, the row and
// its name ("locations row 90 holds the name "a\nb": ...").
// kCode<"StoreFailure"> on a store failure.
YSDKResult checkWrittenNames(Store& store, const WrittenNames& written, std::string* refusal);

// Inside a write: keys every row of a keyed kind whose key is not its name's
// (the rows a Hubcell fixture gave), in id order; a row whose key another row
// of its scope holds already is kept as a twin. False on a store failure.
bool keyNames(Store& store);

// Each row written that is a kept twin (kept_twin, kept_barcode_twin), as a
// line naming its table, row and name ("locations row 7 "vault""). False on
// a store failure.
bool keptTwins(Store& store, const WrittenNames& written, std::vector<std::string>* twins);

}  // namespace ysdk
