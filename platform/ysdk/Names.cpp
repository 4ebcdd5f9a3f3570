#include "ysdk/Names.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kslib/PlainText.h"
#include "ysdk/Errors.h"
#include "ysdk/Refusals.h"
#include "ysdk/Store.h"

namespace ysdk {

namespace {

// A record's name field holds 1024 bytes with its end; a user's login name,
// as a request carries it, 256.
constexpr size_t kLongestName = 1023;
constexpr size_t kLongestLoginName = 255;

constexpr NamedKind kNamedKinds[] = {
    {"users", "name", "user", kLongestLoginName, NameRule::Key, {}},
    {"user_groups", "name", "user group", kLongestName, NameRule::Key, {}},
    {"clients", "name", "client", kLongestName, NameRule::Key, {}},
    {"instances", "name", "instance", kLongestName, NameRule::Key, {"client_id", "type_id"}},
    {"backup_sets", "name", "backup set", kLongestName, NameRule::Key, {"instance_id"}},
    {"subclients", "name", "subclient", kLongestName, NameRule::Key, {"backup_set_id"}},
    {"storage_policies", "name", "storage policy", kLongestName, NameRule::Key, {}},
    {"storage_policy_copies", "name", "storage policy copy", kLongestName, NameRule::Key, {"policy_id"}},
    {"replication_sets", "name", "replication set", kLongestName, NameRule::Exact, {"client_id", "app_type"}},
    {"libraries", "name", "library", kLongestName, NameRule::Key, {}},
    {"scratch_pools", "name", "scratch pool", kLongestName, NameRule::Key, {"library_id"}},
    {"locations", "name", "export location", kLongestName, NameRule::Key, {}},
    {"containers", "name", "container", kLongestName, NameRule::Key, {}},
    {"iron_mountain_ids", "name", "Iron Mountain ID", kLongestName, NameRule::Key, {}},
    {"tapetrail_policies", "name", "Tapetrail policy", kLongestName, NameRule::Key, {}},
    {"media_agents", "name", "media agent", kLongestName, NameRule::Key, {}},
    {"client_groups", "name", "client group", kLongestName, NameRule::Key, {}},
    {"replication_policies", "name", "replication policy", kLongestName, NameRule::Key, {}},
    {"media", "barcode", "medium", kLongestName, NameRule::Barcode, {}},
};

// The tapes waiting in the import/export ports: their barcodes become media's.
constexpr const char* kPortTapes = "port_media";

// The blanks the barcode rule leaves off a barcode's ends: Unicode's white
// space, as SQLite's char() makes it, so that the store's index holds no
// function of the stand-in's own.
constexpr const char* kBarcodeBlanks =
    "char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, "
    "8202, 8232, 8233, 8239, 8287, 12288)";

const NamedKind* kindOf(std::string_view table) {
    for (const NamedKind& kind : kNamedKinds)
        if (table == kind.table) return &kind;
    return nullptr;
}

// The kind whose check a written table's names pass: a port's tapes are media.
const NamedKind* checkedKindOf(std::string_view table) { return kindOf(table == kPortTapes ? "media" : table); }

// The kind's scope columns, each bound to a parameter from ?<first> on, as
// the start of a WHERE clause ("client_id = ?3 AND type_id = ?4 AND "); false
// when the parent's values given are not one for each of them.
bool scopeCondition(const NamedKind& kind, size_t values, int first, std::string* condition) {
    size_t columns = 0;
    for (const char* column : kind.scope) {
        if (!column) continue;
        condition->append(column).append(" = ?").append(std::to_string(first + static_cast<int>(columns))).append(
            " AND ");
        ++columns;
    }
    return columns == values;
}

// The column by which a look-up of the kind compares names: its key where it keeps one.
std::string comparedColumn(const NamedKind& kind) { return kind.rule == NameRule::Key ? "name_key" : kind.column; }

void bindScope(Statement& query, std::initializer_list<int64_t> scope, int first) {
    for (int64_t parent : scope) query.bind(first++, parent);
}

// The written rows, each once, in the order first written.
std::vector<std::pair<std::string, int64_t>> distinctRows(const WrittenNames& written) {
    std::set<std::pair<std::string, int64_t>> seen;
    std::vector<std::pair<std::string, int64_t>> rows;
    for (const auto& row : written.rows())
        if (seen.insert(row).second) rows.push_back(row);
    return rows;
}

}  // namespace

std::span<const NamedKind> namedKinds() { return kNamedKinds; }

std::string sameName(std::string_view table, std::string_view column, std::string_view name) {
    const NamedKind* kind = kindOf(table);
    const NameRule rule = kind ? kind->rule : NameRule::Key;
    const std::string given(name);
    switch (rule) {
    case NameRule::Exact: return std::string(column) + " = " + given;
    case NameRule::Barcode: return trimmedBarcode(column) + " = " + trimmedBarcode(name) + " COLLATE NOCASE";
    case NameRule::Key: break;
    }
    const std::string key =
        column.ends_with("name_key") ? std::string(column) : "folded_name(" + std::string(column) + ")";
    return key + " = folded_name(" + given + ")";
}

std::string policyNamed(const std::string& nameExpression) {
    // The one twin order (twinOrder, ysdk/Names.h): the twin spelled so,
    // else the last. Two lookups rather than one ordered by exactness: a
    // subquery's ORDER BY cannot name a column of the query around it.
    return "COALESCE((SELECT max(named_policy.id) FROM storage_policies named_policy WHERE named_policy.name = " +
           nameExpression + "), (SELECT max(named_policy.id) FROM storage_policies named_policy WHERE " +
           sameName("storage_policies", "named_policy.name_key", nameExpression) + "))";
}

std::string pairCondition(const char* table, const char* idColumn, const char* nameColumn, int first,
                          const Pair& pair) {
    std::string id = "?", name = "?";
    id += std::to_string(first);
    name += std::to_string(first + 1);
    // Each form names both parameters, so that both stay bound in every form.
    std::string condition = "(";
    if (pair.id != 0)
        condition.append(idColumn).append(" = ").append(id).append(" AND ").append(name).append(" IS NOT NULL)");
    else if (!pair.name.empty())
        condition.append(sameName(table, nameColumn, name)).append(" AND ").append(id).append(" = 0)");
    else
        condition.append(id).append(" = 0 AND ").append(name).append(" = '')");
    return condition;
}

std::string twinOrder(std::string_view nameColumn, std::string_view idColumn, std::string_view name) {
    return std::string(nameColumn) + " = " + std::string(name) + " DESC, " + std::string(idColumn) + " DESC";
}

YSDKResult findNamed(Store& store, std::string_view table, std::initializer_list<int64_t> scope, int64_t id,
                     const std::string& name, YSDKResult missing, int64_t* rowId, AmongTwins among) {
    const NamedKind* kind = kindOf(table);
    // The parent's values follow the id and the name: ?3, ?4.
    std::string within;
    if (!kind || !scopeCondition(*kind, scope.size(), 3, &within)) return kCode<"StoreFailure">;
    if (id == 0 && name.empty()) return missing;
    const std::string column = kind->column;
    const bool refusesTwins = id == 0 && among == AmongTwins::Refuse;
    // The table and its columns are ours, never input; both forms name both parameters.
    Statement query(store.handle(),
                    "SELECT id, " + column + " = ?2 AS spelled, " + column + " FROM " + kind->table + " WHERE " +
                        within +
                        (id != 0 ? "id = ?1 AND ?2 IS NOT NULL" : sameName(table, comparedColumn(*kind), "?2") +
                                                                      " AND ?1 = 0") +
                        " ORDER BY " + twinOrder(column, "id", "?2") + (refusesTwins ? "" : " LIMIT 1"),
                    {id, name});
    bindScope(query, scope, 3);
    if (YSDKResult failed = firstRow(query, missing)) return failed;
    *rowId = query.integer(0);
    if (!refusesTwins || query.integer(1) != 0) return 0;
    std::vector<std::string> twins;
    Statement::Step step = Statement::Step::Row;
    for (; step == Statement::Step::Row; step = query.step())
        twins.push_back(kslib::escapeControls(query.text(2)) + " (id " + std::to_string(query.integer(0)) + ")");
    if (step == Statement::Step::Error) return kCode<"StoreFailure">;
    if (twins.size() < 2) return 0;
    return refuseWithText(kCode<"AmbiguousName">,
                          "The " + std::string(kind->word) + " name " + kslib::escapeControls(name) +
                              " is ambiguous: none is spelled so, and " + namedFew(twins, twins.size()) +
                              " differ from it only in case or spelling. Give the name as one of them spells it.");
}

YSDKResult requireNameFree(Store& store, std::string_view table, std::initializer_list<int64_t> scope,
                           const std::string& name, YSDKResult taken, int64_t renamed) {
    const NamedKind* kind = kindOf(table);
    // The parent's values follow the name and the renamed row: ?3, ?4.
    std::string within;
    if (!kind || !scopeCondition(*kind, scope.size(), 3, &within)) return kCode<"StoreFailure">;
    const std::string own = std::string(kind->table);
    // The table and its columns are ours, never input.
    Statement query(store.handle(),
                    "SELECT 1 FROM " + own + " WHERE " + within + sameName(table, comparedColumn(*kind), "?1") +
                        " AND id <> ?2 AND NOT EXISTS (SELECT 1 FROM " + own + " WHERE id = ?2 AND " + kind->column +
                        " = ?1)",
                    {name, renamed});
    bindScope(query, scope, 3);
    switch (query.step()) {
    case Statement::Step::Row: return taken;
    case Statement::Step::Done: return 0;
    case Statement::Step::Error: break;
    }
    return kCode<"StoreFailure">;
}

bool renameRow(Store& store, std::string_view table, int64_t id, const std::string& name) {
    const NamedKind* kind = kindOf(table);
    if (!kind || kind->rule != NameRule::Key) return false;
    const std::string column = kind->column;
    // The table and its column are ours, never input. The schema's triggers
    // keep each name held by the index: a kept twin renamed to a name of its
    // own is no twin any more.
    Statement rename(store.handle(),
                     "UPDATE " + std::string(kind->table) + " SET " + column + " = ?2, name_key = folded_name(?2) " +
                         "WHERE id = ?1",
                     {id, name});
    return rename.run();
}

YSDKResult findClient(Store& store, int id, const std::string& name, int* clientId) {
    int64_t found = 0;
    if (YSDKResult failed = findNamed(store, "clients", {}, id, name, kCode<"NoSuchEntity">, &found)) return failed;
    *clientId = static_cast<int>(found);
    return 0;
}

std::string trimmedBarcode(std::string_view expression) {
    return "trim(" + std::string(expression) + ", " + kBarcodeBlanks + ")";
}

YSDKResult checkNewName(std::string_view name, const char* table) {
    const NamedKind* kind = kindOf(table);
    switch (kslib::nameFault(name, kind ? kind->longestName : kLongestName)) {
    case kslib::NameFault::None: return 0;
    case kslib::NameFault::ControlCharacter: return kCode<"BadName">;
    case kslib::NameFault::NotUtf8: return kCode<"NameNotUtf8">;
    case kslib::NameFault::TooLong: return kCode<"NameTooLong">;
    }
    return kCode<"BadName">;
}

namespace {

void nameFaultOf(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const auto* table = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
    if (!name || !table) {
        sqlite3_result_null(context);
        return;
    }
    const YSDKResult fault = checkNewName({name, static_cast<size_t>(sqlite3_value_bytes(values[0]))}, table);
    if (fault == 0) {
        sqlite3_result_null(context);
        return;
    }
    for (const StandInCode& code : kStandInCodes)
        if (code.value == fault) {
            sqlite3_result_text64(context, code.name.data(), code.name.size(), SQLITE_STATIC, SQLITE_UTF8);
            return;
        }
    sqlite3_result_int64(context, fault);
}

}  // namespace

bool addNameCheck(sqlite3* db) {
    return sqlite3_create_function_v2(db, "name_fault", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, nameFaultOf, nullptr, nullptr, nullptr) == SQLITE_OK;
}

const NamedKind* kindHeldByIndex(std::string_view table) {
    const NamedKind* kind = kindOf(table);
    return kind && kind->rule != NameRule::Barcode ? kind : nullptr;
}

bool holdEscapedNames(Store& store, const NamedKind& kind) {
    const std::string table = kind.table;
    std::string sameName, columns;
    for (const char* column : kind.scope)
        if (column) {
            sameName += std::string("held.") + column + " = twin." + column + " AND ";
            columns += std::string(column) + ", ";
        }
    const std::string key = kind.rule == NameRule::Key ? "name_key" : kind.column;
    sameName += "held." + key + " = twin." + key;
    // The table and its columns are our own constants, never input. The
    // scan for kept twins finds none in most stores; the held row is found
    // through the unique index.
    return store.executeScript("UPDATE " + table + " SET kept_twin = 0 WHERE id IN (SELECT min(id) FROM " + table +
                               " twin WHERE kept_twin <> 0 AND NOT EXISTS (SELECT 1 FROM " + table +
                               " held WHERE held.kept_twin = 0 AND " + sameName + ") GROUP BY " + columns + key + ")");
}

YSDKResult checkGivenName(Store& store, const char* table, int64_t id, const std::string& name) {
    if (id != 0) {
        const NamedKind* kind = kindOf(table);
        // The table and its column are ours, never input.
        Statement own(
            store.handle(),
            "SELECT 1 FROM " + std::string(table) + " WHERE id = ?1 AND " + (kind ? kind->column : "name") + " = ?2",
            {id, name});
        switch (own.step()) {
        case Statement::Step::Row: return 0;
        case Statement::Step::Done: break;
        case Statement::Step::Error: return kCode<"StoreFailure">;
        }
    }
    return checkNewName(name, table);
}

WrittenNames::WrittenNames(Store& store) : store_(store) {
    store_.watchRows([this](int operation, const char* table, int64_t row) {
        if (operation != SQLITE_DELETE && checkedKindOf(table)) rows_.emplace_back(table, row);
    });
}

WrittenNames::~WrittenNames() { store_.watchRows({}); }

namespace {

// The two triggers of a barcode twin watch: on a medium inserted, and on a
// medium given another barcode (or no longer kept as a twin).
constexpr const char* kBarcodeTwinFunction = "barcode_twin_noted";
const std::string kBarcodeTwinOf = "SELECT barcode_twin_noted(NEW.id, NEW.barcode, m.id, m.barcode) FROM main.media m "
                                   "WHERE m.kept_barcode_twin = 0 AND " + trimmedBarcode("m.barcode") + " = " +
                                   trimmedBarcode("NEW.barcode") + " COLLATE NOCASE";
const std::string kBarcodeTwinTriggers =
    "CREATE TEMP TRIGGER barcode_twin_inserted BEFORE INSERT ON main.media WHEN NEW.kept_barcode_twin = 0 BEGIN " +
    kBarcodeTwinOf + " ORDER BY m.id LIMIT 1; END; "
    "CREATE TEMP TRIGGER barcode_twin_updated BEFORE UPDATE OF barcode, kept_barcode_twin ON main.media "
    "WHEN NEW.kept_barcode_twin = 0 BEGIN " + kBarcodeTwinOf + " AND m.id <> OLD.id ORDER BY m.id LIMIT 1; END;";

}  // namespace

BarcodeTwinWatch::BarcodeTwinWatch(Store& store) : db_(store.handle()) {
    watching_ = sqlite3_create_function_v2(db_, kBarcodeTwinFunction, 4, SQLITE_UTF8, this, &BarcodeTwinWatch::noted,
                                           nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(db_, kBarcodeTwinTriggers.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

BarcodeTwinWatch::~BarcodeTwinWatch() {
    sqlite3_exec(db_, "DROP TRIGGER IF EXISTS temp.barcode_twin_inserted; DROP TRIGGER IF EXISTS temp.barcode_twin_updated",
                 nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, kBarcodeTwinFunction, 4, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool BarcodeTwinWatch::isTwinRefusal(const std::string& sqliteText) {
    return sqliteText.find("one_medium_per_barcode") != std::string::npos;
}

void BarcodeTwinWatch::noted(sqlite3_context* context, int, sqlite3_value** values) {
    auto* watch = static_cast<BarcodeTwinWatch*>(sqlite3_user_data(context));
    const auto text = [values](int at) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(values[at]));
        return kslib::escapeControls(bytes ? std::string_view(bytes, static_cast<size_t>(sqlite3_value_bytes(values[at])))
                                           : std::string_view());
    };
    // A row inserted without its id has none yet.
    const bool numbered = sqlite3_value_type(values[0]) == SQLITE_INTEGER && sqlite3_value_int64(values[0]) > 0;
    watch->twin_ = (numbered ? "media row " + std::to_string(sqlite3_value_int64(values[0])) : std::string("a new medium")) +
                   " gives the barcode \"" + text(1) + "\", which media row " +
                   std::to_string(sqlite3_value_int64(values[2])) + " \"" + text(3) +
                   "\" bears: a barcode names one medium, in any ASCII case and whatever blanks surround it";
    sqlite3_result_null(context);
}

YSDKResult checkWrittenNames(Store& store, const WrittenNames& written, std::string* refusal) {
    for (const auto& [table, row] : distinctRows(written)) {
        const NamedKind& kind = *checkedKindOf(table);
        // The table and its column are ours, never input.
        Statement name(store.handle(), "SELECT " + std::string(kind.column) + " FROM " + table + " WHERE rowid = ?1",
                       {row});
        switch (name.step()) {
        case Statement::Step::Row: break;
        case Statement::Step::Done: continue;  // written and removed again
        case Statement::Step::Error: return kCode<"StoreFailure">;
        }
        const std::string text = name.text(0);
        if (const YSDKResult refused = checkNewName(text, kind.table)) {
            *refusal = table + " row " + std::to_string(row) + " holds the " + kind.column + " \"" +
                       kslib::escapeControls(text) + "\": " + errorText(refused);
            return refused;
        }
    }
    return 0;
}

bool keyNames(Store& store) {
    for (const NamedKind& kind : kNamedKinds) {
        if (kind.rule != NameRule::Key) continue;
        const std::string table = kind.table;
        std::vector<int64_t> ids;
        {
            Statement stale(
                store.handle(),
                ("SELECT id FROM " + table + " WHERE name_key IS NOT folded_name(name) ORDER BY id").c_str());
            Statement::Step step;
            while ((step = stale.step()) == Statement::Step::Row) ids.push_back(stale.integer(0));
            if (step != Statement::Step::Done) return false;
        }
        const std::string key = "UPDATE " + table + " SET name_key = folded_name(name) WHERE id = ?1";
        const std::string twin = "UPDATE " + table + " SET name_key = folded_name(name), kept_twin = 1 WHERE id = ?1";
        for (int64_t id : ids) {
            Statement keyed(store.handle(), key.c_str(), {id});
            if (keyed.run()) continue;
            if ((sqlite3_extended_errcode(store.handle()) & 0xff) != SQLITE_CONSTRAINT) return false;
            if (!Statement(store.handle(), twin.c_str(), {id}).run()) return false;
        }
    }
    return true;
}

bool keptTwins(Store& store, const WrittenNames& written, std::vector<std::string>* twins) {
    for (const auto& [table, row] : distinctRows(written)) {
        const NamedKind* kind = kindOf(table);
        if (!kind || kind->rule == NameRule::Exact) continue;
        const char* mark = kind->rule == NameRule::Barcode ? "kept_barcode_twin" : "kept_twin";
        // The table and its columns are ours, never input.
        Statement twin(
            store.handle(),
            "SELECT " + std::string(kind->column) + " FROM " + table + " WHERE rowid = ?1 AND " + mark + " <> 0",
            {row});
        switch (twin.step()) {
        case Statement::Step::Row:
            twins->push_back(table + " row " + std::to_string(row) + " \"" + kslib::escapeControls(twin.text(0)) +
                             "\"");
            break;
        case Statement::Step::Done: break;
        case Statement::Step::Error: return false;
        }
    }
    return true;
}

}  // namespace ysdk
