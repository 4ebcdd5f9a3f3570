#pragma once
// The schema of the stand-in store, as a list of named steps: step i (counted
// from 0) brings a store from schema version i to i + 1 (PRAGMA user_version).
// A store is brought up to the last step whenever it is opened.
//
// To change the schema, append a step at the end of the list in
// Migrations.cpp: a short name and its SQL. A step that has landed is never
// edited, since stores made by earlier builds hold its tables already.
// Then regenerate the schema snapshot that the tests compare against,
// tests/platform/ysdk/StoreSchema.txt, and append the new step's line to the
// list of landed steps, tests/platform/ysdk/LandedMigrations.txt (one line a
// step, in the steps' order: the SHA-256 of the name, a line end and the
// SQL, two blanks and the name). One run does both; it never changes a line
// already in the list:
//
//   YCMD_UPDATE_SCHEMA_SNAPSHOT=1 build/test/bin/test_platform --gtest_filter='StoreSchema*'
//
// and commit the step with the snapshot and its line. The test
// NoLandedStepIsEditedRemovedOrMoved fails while a step has no line (and
// prints the line to append) or differs from its line. To change your own
// step before it lands, delete its line and run the command again. When two
// branches each append a step, the merge keeps both steps and both lines, in
// the same order.

#include <span>
#include <string_view>

namespace ysdk {

struct Migration {
    std::string_view name;
    const char* sql;
};

std::span<const Migration> migrations();

}  // namespace ysdk
