#pragma once
// How the store keeps names. A row of a named kind keeps its name as typed
// and, in name_key, the name's one key (kslib::foldedName, which the store's
// SQL function folded_name gives). A plain unique index on the key, within
// the kind's scope, keeps names unique in every case and spelling; a row
// marked kept_twin, a twin a store held before its names were keyed, is left
// out of it. Every statement that writes a name writes its key as
// folded_name(<the name>), and every name check and look-up compares keys.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sdk/YSDKResult.h"

namespace ysdk {

class Store;

// A kind whose rows keep a name: its table, the longest name it keeps, in
// bytes (what the records that carry it hold), and whether its names are
// keyed and unique by their keys (within the scope its unique index names).
// Replication sets are not: two of them may differ in case alone.
struct NamedKind {
    const char* table;
    size_t longestName;
    bool keyed;
};
std::span<const NamedKind> namedKinds();

// The one check of a name to be stored, of any kind (kslib::nameFault):
// kCode<"BadName"> for a control character, kCode<"NameNotUtf8"> for text
// that is not well-formed UTF-8, kCode<"NameTooLong"> past the kind's
// longest; 0 for a name that may be stored.
YSDKResult checkNewName(std::string_view name, const char* table);

// The check of a name given to row `id` of a named kind's table (0: a new
// row): the name the row bears already, byte for byte, stays whatever it
// holds (a name stored before names were checked); any other is checked by
// checkNewName. kCode<"StoreFailure"> on a store failure.
YSDKResult checkGivenName(Store& store, const char* table, int64_t id, const std::string& name);

// Inside a write: keys every row of a named kind whose key is not its name's
// (the rows a Hubcell fixture gave), in id order; a row whose key another row
// of its scope holds already is kept as a twin. False on a store failure.
bool keyNames(Store& store);

}  // namespace ysdk
