#include "ysdk/Names.h"

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "kslib/PlainText.h"
#include "ysdk/Errors.h"
#include "ysdk/Store.h"

namespace ysdk {

namespace {

// A record's name field holds 1024 bytes with its end; a user's login name,
// as a request carries it, 256.
constexpr size_t kLongestName = 1023;
constexpr size_t kLongestLoginName = 255;

constexpr NamedKind kNamedKinds[] = {
    {"users", kLongestLoginName, true},
    {"user_groups", kLongestName, true},
    {"clients", kLongestName, true},
    {"instances", kLongestName, true},
    {"backup_sets", kLongestName, true},
    {"subclients", kLongestName, true},
    {"storage_policies", kLongestName, true},
    {"storage_policy_copies", kLongestName, true},
    {"replication_sets", kLongestName, false},
    {"libraries", kLongestName, true},
    {"scratch_pools", kLongestName, true},
    {"locations", kLongestName, true},
    {"containers", kLongestName, true},
    {"iron_mountain_ids", kLongestName, true},
    {"tapetrail_policies", kLongestName, true},
};

const NamedKind* kindOf(const char* table) {
    for (const NamedKind& kind : kNamedKinds)
        if (std::strcmp(kind.table, table) == 0) return &kind;
    return nullptr;
}

}  // namespace

std::span<const NamedKind> namedKinds() { return kNamedKinds; }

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

YSDKResult checkGivenName(Store& store, const char* table, int64_t id, const std::string& name) {
    if (id != 0) {
        // The table is one of ours, never input.
        Statement own(store.handle(), ("SELECT 1 FROM " + std::string(table) + " WHERE id = ?1 AND name = ?2").c_str(),
                      {id, name});
        switch (own.step()) {
        case Statement::Step::Row: return 0;
        case Statement::Step::Done: break;
        case Statement::Step::Error: return kCode<"StoreFailure">;
        }
    }
    return checkNewName(name, table);
}

bool keyNames(Store& store) {
    for (const NamedKind& kind : kNamedKinds) {
        if (!kind.keyed) continue;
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

}  // namespace ysdk
