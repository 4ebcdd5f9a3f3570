#pragma once
// The store's invariants: what holds of every store between any two calls,
// one list beside the schema (Migrations.cpp). A new table or state adds its
// own. Each has a name, a one-line statement of what holds and an SQL query
// that answers the rows breaking it (none while it holds). A step invariant
// compares the store with itself before a change: its `before` query answers
// one value (a JSON text), read before the change and bound to ?1 of `broken`
// after it.
//
// A seeded random walk over the commands checks every invariant after every
// step it takes.

#include <string>
#include <vector>

#include "ysdk/Store.h"

namespace ysdk {

struct Invariant {
    std::string name;
    std::string holds;  // what holds, in one line
    std::string broken;  // SQL: the rows that break it
    std::string before;  // SQL: the one value a step invariant reads before a change; empty for the others
};

const std::vector<Invariant>& invariants();

// The value a step invariant reads now, before a change; empty for any other.
// False on a store failure.
bool readBefore(Store& store, const Invariant& invariant, std::string* value);

// The rows that break an invariant now, each as "column=value, ..." (the
// value read before the change bound for a step invariant). False on a store
// failure, with SQLite's text in `rows`.
bool brokenRows(Store& store, const Invariant& invariant, const std::string& before, std::vector<std::string>* rows);

}  // namespace ysdk
