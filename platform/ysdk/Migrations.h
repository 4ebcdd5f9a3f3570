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
//
// A step does in SQL what SQL can say. What it cannot (a rule of the model
// that a C++ function holds, as data::databaseBackupsRead holds what a
// database restore reads) the step's upgrade function does, after its SQL
// and in the same transaction, calling that one function. It runs on the
// schema as its step leaves it, with the model's functions of the build that
// upgrades: the test that upgrades a store of every earlier step with jobs of
// every kind in flight (StoreSchemaTest) fails when a later step changes what
// they read there. The list of landed steps holds a step's name and SQL
// alone; a landed step's function is never edited either.

#include <span>
#include <string_view>

namespace ysdk {

class Store;

struct Migration {
    std::string_view name;
    const char* sql;
    // What the step does where SQL cannot say it, given the schema version
    // the store had before its upgrade began; null for a step of SQL alone.
    // False on a store failure.
    bool (*upgrade)(Store& store, int fromVersion) = nullptr;
};

std::span<const Migration> migrations();

}  // namespace ysdk
