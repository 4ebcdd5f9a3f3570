#pragma once
// Which build of the stand-in Hubserve this is. A store records the build
// that last wrote it (Store.h), and a build newer than that one repairs the
// store when it opens it (Repairs.h).
//
// A build is named by the commit of its source: its number is the commit's
// time, which a later commit of the history has later, so that "newer" means
// a later commit in a clean clone, a copy without git metadata made by
// `git archive` (which writes the commit into build-stamp.txt) and a build
// of any branch. A tree with neither cannot name its build: it counts as
// newer than every build, repairing every store it opens, and records itself
// as none, so that every build that names itself repairs after it.
// BuildStamp.cmake writes the header this reads.

#include <cstdint>
#include <string>

namespace ysdk::build {

// This build's number: its commit's time in seconds since 2000-01-01 UTC, as
// a store keeps it (a 32-bit field, enough until 2068); 0 for a build that
// cannot name itself, as for a store that no build recorded.
int32_t number();
// Whether this build is newer than the one a store records as its last
// writer (`writtenBy`, 0 for none): one that cannot name itself always is.
bool newerThan(int32_t writtenBy);
// The build as the debug log names it: "1a2b3c4 of 2025-03-01 12:00:00 UTC".
std::string name();

}  // namespace ysdk::build
