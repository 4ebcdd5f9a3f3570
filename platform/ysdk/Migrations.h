#pragma once
// The schema of the stand-in store, as a list of named steps: step i (counted
// from 0) brings a store from schema version i to i + 1 (PRAGMA user_version).
// A store is brought up to the last step whenever it is opened.
//
// To change the schema, append a step at the end of the list in
// Migrations.cpp: a short name and its SQL. A step that has landed is never
// edited, since stores made by earlier builds hold its tables already.
// Then regenerate the schema snapshot that the tests compare against,
// tests/platform/ysdk/StoreSchema.txt:
//
//   YCMD_UPDATE_SCHEMA_SNAPSHOT=1 build/test/bin/test_platform --gtest_filter='StoreSchema*'
//
// and commit the step with the snapshot.

#include <span>
#include <string_view>

namespace ysdk {

struct Migration {
    std::string_view name;
    const char* sql;
};

std::span<const Migration> migrations();

}  // namespace ysdk
