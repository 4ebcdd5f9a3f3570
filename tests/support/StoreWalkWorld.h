#pragma once
// What the walk's kinds (StoreWalkKinds.cpp) and its engine (StoreWalk.cpp)
// share: the store read as rows of text, and the pools the kinds draw from.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/StoreWalk.h"

namespace ytest {

using WalkRow = std::vector<std::string>;
using WalkRows = std::vector<WalkRow>;

// Every row a query of the store answers, its columns as text (NULL as ""),
// with ?1 ... bound to `values` (an index past the query's parameters left
// unbound); false on an error, with SQLite's text in `error`.
bool walkQuery(sqlite3* db, const std::string& sql, const std::vector<std::string>& values, WalkRows* rows,
               std::string* error);

struct WalkWorld {
    sqlite3* db = nullptr;
    std::string host;
    std::string root;  // the installation's root, where steps write their files
    WalkDraw draw;
    uint64_t filesMade = 0;  // the files steps wrote, each named by its number

    // The rows of a query of the store (none on an error, which the
    // invariants then report).
    WalkRows rows(const std::string& sql, const std::vector<std::string>& values = {});
    // One row the query answers, drawn; false when it answers none.
    bool pick(const std::string& sql, WalkRow* row, const std::vector<std::string>& values = {});
    bool any(const std::string& sql, const std::vector<std::string>& values = {});

    size_t below(size_t bound);
    bool chance(double p);
    template <typename T>
    const T& oneOf(const std::vector<T>& values) {
        return values[below(values.size())];
    }

    // A new name: one of a few in several alphabets and spellings, so that
    // twins meet and names beyond ASCII are made and looked up; else, more
    // often, a fresh one of those alphabets, which no row is likely to have.
    std::string newName();
    // A near twin of a name: another letter case (letters beyond ASCII too), a
    // blank, a tab, a NEL or a no-break space around it.
    std::string twinOf(std::string name);
    // A name in another letter case: its ASCII letters' cases swapped, or
    // itself where it has none.
    static std::string otherCase(std::string name);
    // A name no row is likely to have.
    std::string stranger();
    // A file under the installation's root.
    std::string file(const std::string& name) const { return root + "/" + name; }
    // The token file of the second user's session.
    std::string secondUserTokenFile() const { return file("second-user.token"); }
};

// The second user, who is no administrator, and the passwords the walk gives its users.
inline constexpr const char* kWalkSecondUser = "operator";
// The session of the second user's token file is live: the latest session of
// the second user or a twin, whose spelling a sign-in may have typed. The
// user's name is the query's parameter `user`.
inline std::string secondUserSignedIn(const std::string& user) {
    return "SELECT 1 FROM sessions s WHERE s.revoked = 0 AND s.id = (SELECT max(t.id) FROM sessions t JOIN users u "
           "ON u.id = t.user_id WHERE folded_name(u.name) = folded_name(" + user + "))";
}
inline constexpr const char* kWalkPassword = "Walk#Operator1";
inline constexpr const char* kWalkFirstUser = "tester";
// The storage policy the walk's DR backups write to, until a step names
// another: the demo's policy that can take data.
inline constexpr const char* kWalkDrPolicy = "Nightly";

}  // namespace ytest
