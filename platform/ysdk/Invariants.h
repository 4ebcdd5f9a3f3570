#pragma once
// The store's invariants: what holds of every store between any two calls,
// one list beside the schema (Migrations.cpp). A new table or state adds its
// own. Each has a name, a one-line statement of what holds and an SQL query
// that answers the rows breaking it (none while it holds). A step invariant
// compares the store with itself before a change: its `before` query answers
// one value (a JSON text), read before the change and bound to ?1 of `broken`
// after it.
//
// Each carries its repair, or the administrator's advice where no repair can
// mend it (InvariantsTest fails for one with neither). A repair takes one row
// that breaks it, as its query answers the row, and brings the rows back to
// the rule on the side that loses no data, in the model's own terms: it calls
// the one function of the model that holds the rule (data::releaseEmptiedMedia,
// history::releaseRetention, jobs::failJob, medium::settle ...), inside the
// caller's write (ysdk/Repairs.h runs them). The advice says what to do about
// a row no repair mends: a step invariant breaks only in a change, which is
// refused, so its advice says what to do instead.
//
// A seeded random walk over the commands checks every invariant after every
// step it takes.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ysdk/Store.h"

namespace ysdk {

// A row that breaks an invariant, as its query answers it: each column by its
// name (its AS alias), NULL as none.
struct BrokenRow {
    std::vector<std::pair<std::string, std::optional<std::string>>> columns;
    // The value of a column as a number (0 for NULL or a column the row lacks).
    int64_t integer(std::string_view column) const;
    // The value of a column as text (empty for NULL or a column the row lacks).
    std::string text(std::string_view column) const;
    bool isNull(std::string_view column) const;
    // The row as the check and the logs show it: "column=value, ..." (NULL for none).
    std::string shown() const;
};

// Brings the rows back to the rule where `row` breaks it; false on a store failure.
using Repair = bool (*)(Store& store, const BrokenRow& row);

struct Invariant {
    std::string name;
    std::string holds;  // what holds, in one line
    std::string broken;  // SQL: the rows that break it
    std::string before;  // SQL: the one value a step invariant reads before a change; empty for the others
    Repair repair = nullptr;  // none where no repair can mend it
    std::string advice =
        "";  // what the administrator does about a row its repair does not mend; empty when it mends all
};

const std::vector<Invariant>& invariants();

// The value a step invariant reads now, before a change; empty for any other.
// False on a store failure.
bool readBefore(Store& store, const Invariant& invariant, std::string* value);

// The rows that break an invariant now, each as "column=value, ..." (the
// value read before the change bound for a step invariant). False on a store
// failure, with SQLite's text in `rows`.
bool brokenRows(Store& store, const Invariant& invariant, const std::string& before, std::vector<std::string>* rows);
// The same rows, each column by its name. False on a store failure, `failure`
// holding SQLite's text.
bool brokenRowsOf(Store& store, const Invariant& invariant, const std::string& before, std::vector<BrokenRow>* rows,
                  std::string* failure);

// The rows that break each invariant of a store alone (the step invariants
// aside), by the invariant's name, each as brokenRows shows it: what a store
// breaks already, which a road that checks the invariants after a change (a
// load) tells from what the change breaks. False on a store failure,
// `failure` naming the invariant and SQLite's text.
using Breaks = std::map<std::string, std::set<std::string>>;
bool breaksNow(Store& store, Breaks* breaks, std::string* failure);

}  // namespace ysdk
