#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kslib/Platform.h"
#include "support/Harness.h"
#include "support/Hubserve.h"
#include "support/OldStores.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Migrations.h"
#include "ysdk/Names.h"
#include "ysdk/Session.h"
#include "ysdk/Store.h"

namespace store_schema_test {

const std::string kSnapshot = ytest::sourcePath("tests/platform/ysdk/StoreSchema.txt");

// SQL text with its comments removed and each run of white space made one
// space; a table's columns each go on a line of their own, so that a step
// shows in the snapshot's history as the lines it adds.
std::string normalised(const std::string& sql, bool table) {
    std::string flat;
    for (size_t i = 0; i < sql.size(); ++i) {
        if (sql.compare(i, 2, "--") == 0) {
            while (i < sql.size() && sql[i] != '\n') ++i;
            continue;
        }
        const bool space = sql[i] == ' ' || sql[i] == '\t' || sql[i] == '\n' || sql[i] == '\r';
        if (!space) flat += sql[i];
        else if (!flat.empty() && flat.back() != ' ') flat += ' ';
    }
    while (!flat.empty() && flat.back() == ' ') flat.pop_back();
    if (!table) return flat;
    std::string lines;
    int depth = 0;
    for (size_t i = 0; i < flat.size(); ++i) {
        const char c = flat[i];
        if (c == ')' && --depth == 0) lines += '\n';
        lines += c;
        const bool opensTable = c == '(' && depth++ == 0;
        if (opensTable || (c == ',' && depth == 1)) {
            lines += "\n    ";
            if (i + 1 < flat.size() && flat[i + 1] == ' ') ++i;
        }
    }
    return lines;
}

// The schema of a store: its version, then every object of sqlite_master by
// type and name.
std::string schemaOf(sqlite3* db) {
    std::string schema;
    ysdk::Statement version(db, "PRAGMA user_version");
    if (version.step() == ysdk::Statement::Step::Row) schema += "user_version " + version.text(0) + "\n";
    ysdk::Statement objects(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
    while (objects.step() == ysdk::Statement::Step::Row) {
        const std::string type = objects.text(0);
        schema += "\n" + type + " " + objects.text(1) + " on " + objects.text(2) + "\n";
        if (!objects.isNull(3)) schema += normalised(objects.text(3), type == "table") + "\n";
    }
    return schema;
}

std::string schemaOfStore(const std::string& host) {
    std::unique_ptr<ysdk::Store> store;
    if (ysdk::Store::open(host, &store) != 0) return "the store does not open";
    return schemaOf(store->handle());
}

// A store as a build that knew only the first `steps` steps made it
// (ytest::makeStoreAtStep), recording `version` as its schema version, with a
// row of the first step's that the later steps must keep, given its name's key
// once the steps have keys (as a build of those steps wrote it).
bool makeStoreAtStep(const std::string& host, size_t steps, size_t version) {
    return ytest::makeStoreAtStep(host, steps, version) &&
           (steps == 0 || ytest::writeOldStore(host, "INSERT INTO clients(id, name) VALUES(7, 'kept')", nullptr));
}

using ytest::stepNamed;

class StoreSchemaTest : public ytest::StoreCheckTest {};

TEST_F(StoreSchemaTest, AFreshStoreHasTheSnapshotSchema) {
    ASSERT_TRUE(ysdk::admin::createStore("hs1").ok());
    const std::string schema = schemaOfStore("hs1");
    ASSERT_NE(schema.find("user_version " + std::to_string(ysdk::migrations().size()) + "\n"), std::string::npos)
        << schema;
    // Regenerates the snapshot after a step is appended (see ysdk/Migrations.h).
    if (std::getenv("YCMD_UPDATE_SCHEMA_SNAPSHOT")) ytest::writeFile(kSnapshot, schema);
    EXPECT_EQ(schema, ytest::readFile(kSnapshot))
        << "the schema differs from " << kSnapshot
        << "; after appending a step, regenerate it as ysdk/Migrations.h says";
}

const std::string kLandedSteps = ytest::sourcePath("tests/platform/ysdk/LandedMigrations.txt");

// A step's line in the list of landed steps: the SHA-256 of its name, a line
// end and its SQL, in hexadecimal, then two blanks and its name.
std::string landedLine(const ysdk::Migration& step) {
    const std::string text = std::string(step.name) + "\n" + step.sql;
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return std::string(hex) + "  " + std::string(step.name);
}

// Stores made by earlier builds hold every landed step's tables already, so
// a landed step is never edited: the list holds each one's line, in order,
// and a new step adds its own (see ysdk/Migrations.h).
TEST_F(StoreSchemaTest, NoLandedStepIsEditedRemovedOrMoved) {
    std::vector<std::string> landed;
    std::istringstream lines(ytest::readFile(kLandedSteps));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) landed.push_back(line);
    const std::span<const ysdk::Migration> steps = ysdk::migrations();
    // Appends the lines of the steps that have none, with the schema snapshot.
    if (std::getenv("YCMD_UPDATE_SCHEMA_SNAPSHOT")) {
        std::string text = ytest::readFile(kLandedSteps);
        for (size_t step = landed.size(); step < steps.size(); ++step) {
            landed.push_back(landedLine(steps[step]));
            text += landed.back() + "\n";
        }
        ytest::writeFile(kLandedSteps, text);
    }
    EXPECT_LE(landed.size(), steps.size()) << "a landed step was removed from ysdk/Migrations.cpp";
    for (size_t step = 0; step < std::min(landed.size(), steps.size()); ++step)
        EXPECT_EQ(landedLine(steps[step]), landed[step])
            << "step " << step + 1 << " of ysdk/Migrations.cpp differs from the one that landed (line " << step + 1
            << " of " << kLandedSteps << "); a landed step is never edited or moved: append a new step instead";
    for (size_t step = landed.size(); step < steps.size(); ++step)
        ADD_FAILURE() << "step " << step + 1 << " (" << steps[step].name << ") is not in " << kLandedSteps
                      << "; append its line:\n"
                      << landedLine(steps[step]);
}

TEST_F(StoreSchemaTest, AStoreOfEveryEarlierStepUpgradesToTheSameSchema) {
    ASSERT_TRUE(ysdk::admin::createStore("fresh").ok());
    const std::string fresh = schemaOfStore("fresh");
    for (size_t steps = 0; steps < ysdk::migrations().size(); ++steps) {
        const std::string host = "step" + std::to_string(steps);
        ASSERT_TRUE(makeStoreAtStep(host, steps, steps)) << steps;
        EXPECT_EQ(schemaOfStore(host), fresh) << "upgraded from step " << steps;
        if (steps == 0) continue;
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(host, &store), 0);
        ysdk::Statement kept(store->handle(), "SELECT name FROM clients WHERE id = 7");
        ASSERT_EQ(kept.step(), ysdk::Statement::Step::Row) << "upgraded from step " << steps;
        EXPECT_EQ(kept.text(0), "kept");
    }
}

// A store made before the media world named each medium's copy by its
// policy and copy, and recorded no job on any medium. A medium whose copy
// holds a job that lies on none of its media may hold that job's data: it
// keeps its copy. One whose copy holds no such job holds nothing, and goes
// back to its pool, spare.
TEST_F(StoreSchemaTest, MediaOfAStoreMadeBeforeTheMediaWorldKeepTheirCopiesWhileTheyMayHoldItsJobs) {
    leaveInvariantUnchecked("medium_in_a_copy_holds_a_job",
                            "a store made before the media world recorded no job on any medium: A keeps its copy, "
                            "which holds job 5 on none of its media");
    leaveInvariantUnchecked("held_job_has_a_place",
                            "a store made before the media world held job 5 on a copy and recorded it on no medium");
    const size_t mediaWorld = stepNamed("media world");
    ASSERT_LT(mediaWorld, ysdk::migrations().size());
    ASSERT_TRUE(makeStoreAtStep("media", mediaWorld, mediaWorld));
    // Two policies whose names differ only in case: the texts name one of them exactly.
    std::string error;
    ASSERT_TRUE(ytest::writeOldStore(
        "media",
        "INSERT INTO storage_policies(id, name) VALUES (1, 'SP_Daily'), (2, 'sp_daily');"
        "INSERT INTO storage_policy_copies(id, policy_id, name, is_primary) VALUES (1, 1, 'Primary', 1), "
        "(2, 2, 'Primary', 1);"
        "INSERT INTO libraries(id, name) VALUES (1, 'Tape');"
        "INSERT INTO scratch_pools(id, library_id, name) VALUES (1, 1, 'Scratch');"
        "INSERT INTO media(id, library_id, scratch_pool_id, barcode, storage_policy, copy, status) VALUES"
        " (1, 1, NULL, 'A', 'sp_daily', 'Primary', 'Full'), (2, 1, 1, 'B', '', '', 'Spare'),"
        " (3, 1, NULL, 'C', 'SP_Daily', 'Gone', 'Full'), (4, 1, 1, 'D', 'SP_Daily', 'Primary', 'Full');"
        "INSERT INTO jobs(id, category, operation, state, start_time, end_time) VALUES"
        " (5, 2, 'Backup', 'Completed', 1, 2);"
        "INSERT INTO job_copies(job_id, copy_id) VALUES (5, 2);",
        &error))
        << error;
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("media", &store), 0);
    ysdk::Statement media(store->handle(),
                          "SELECT barcode, COALESCE(copy_id, 0), exported, status, COALESCE(scratch_pool_id, 0) "
                          "FROM media ORDER BY id");
    std::string copies;
    while (media.step() == ysdk::Statement::Step::Row)
        copies += media.text(0) + std::to_string(media.integer(1)) + std::to_string(media.integer(2)) + " " +
                  media.text(3) + " " + std::to_string(media.integer(4)) + ", ";
    EXPECT_EQ(copies, "A20 Full 0, B00 Spare 1, C00 Full 0, D00 Spare 1, ");
}

// folded_name as an earlier build folded names: ASCII letters to lower case,
// every other byte as it is.
void foldCaseOfAsciiAlone(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    if (!text) return sqlite3_result_null(context);
    std::string folded(text, static_cast<size_t>(sqlite3_value_bytes(values[0])));
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool addOlderFolding(sqlite3* db) {
    return sqlite3_create_function_v2(db, "folded_name", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      foldCaseOfAsciiAlone, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Makes the store of a host as the build before the named step left it, with
// rows that SQL puts there as that build would, without the store's checks,
// each name given its key where the steps keep keys; with olderFolding, as a
// build whose folding of names knew the case of ASCII letters alone.
void makeStoreBefore(std::string_view step, const std::string& host, const char* sql, bool olderFolding = false) {
    const size_t steps = stepNamed(step);
    ASSERT_LT(steps, ysdk::migrations().size());
    ASSERT_TRUE(makeStoreAtStep(host, steps, steps));
    std::string error;
    EXPECT_TRUE(ytest::writeOldStore(host, sql, &error, olderFolding ? addOlderFolding : nullptr)) << error;
}

int64_t firstNumber(ysdk::Store& store, const char* sql) {
    ysdk::Statement query(store.handle(), sql);
    return query.step() == ysdk::Statement::Step::Row ? query.integer(0) : -1;
}

// Rows of entities deleted before the store had its cascades are left behind,
// an id of "none" becomes NULL, and no id a store ever gave is given again.
TEST_F(StoreSchemaTest, AStoreMadeBeforeTheCascadesKeepsItsIdsAndLosesItsOrphans) {
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "entity ids and cascades", "old",
        "INSERT INTO clients(id, name) VALUES (8, 'web');"
        "INSERT INTO instances(id, client_id, type_id, name) VALUES (1, 8, 29, 'i'), (2, 99, 29, 'orphan');"
        "INSERT INTO client_groups(id, name) VALUES (1, 'g');"
        "INSERT INTO client_group_members(group_id, client_id) VALUES (1, 8), (1, 99);"
        "INSERT INTO jobs(id, category, operation, state, client_id, start_time, end_time) VALUES"
        " (40, 1, 'Data Aging', 'Completed', 0, 1, 2), (41, 2, 'Backup', 'Completed', 99, 1, 2),"
        " (50, 2, 'Backup', 'Completed', 8, 1, 2);"
        "DELETE FROM jobs WHERE id = 50;"
        "UPDATE highest_ids SET id = 30 WHERE name = 'locations';"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("old", &store), 0);
    EXPECT_EQ(firstNumber(*store, "SELECT group_concat(id) FROM instances"), 1);
    EXPECT_EQ(firstNumber(*store, "SELECT count(*) FROM client_group_members"), 1);
    EXPECT_EQ(firstNumber(*store, "SELECT count(*) FROM jobs WHERE id = 40 AND client_id IS NULL"), 1);
    EXPECT_EQ(firstNumber(*store, "SELECT count(*) FROM jobs WHERE id = 41"), 0);
    EXPECT_EQ(firstNumber(*store, "PRAGMA foreign_keys"), 1);

    ysdk::WriteTransaction write(*store);
    ASSERT_TRUE(write.begun());
    EXPECT_EQ(firstNumber(*store,
                          "INSERT INTO jobs(category, operation, state, start_time) "
                          "VALUES (1, 'Data Aging', 'Running', 1) RETURNING id"),
              51);
    EXPECT_EQ(firstNumber(*store, "INSERT INTO locations(name, name_key) VALUES ('vault', 'vault') RETURNING id"), 31);
    // Deleting a client takes what belonged to it, and its id is not given again.
    EXPECT_TRUE(store->executeScript("DELETE FROM clients WHERE id = 8"));
    EXPECT_EQ(firstNumber(*store, "SELECT count(*) FROM instances"), 0);
    EXPECT_EQ(firstNumber(*store, "SELECT count(*) FROM client_group_members"), 0);
    EXPECT_EQ(firstNumber(*store, "INSERT INTO clients(name, name_key) VALUES ('web', 'web') RETURNING id"), 9);
    EXPECT_TRUE(write.commit());
}

std::string firstText(ysdk::Store& store, const char* sql) {
    ysdk::Statement query(store.handle(), sql);
    return query.step() == ysdk::Statement::Step::Row ? query.text(0) : "";
}

// The rebuilt tables carry every column of the steps before, each value in its
// own column; the rows of the tables made with their references lose their
// orphans too.
TEST_F(StoreSchemaTest, ARebuiltTableKeepsEveryValueOfItsRows) {
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "entity ids and cascades", "old",
        "INSERT INTO users(id, name, password_hash, admin, full_name, email, description, login_enabled, "
        "password_aging_days) VALUES (3, 'oscar', 'h', 1, 'Oscar O', 'o@x', 'line', 0, 30);"
        "INSERT INTO libraries(id, name) VALUES (1, 'Tape');"
        "INSERT INTO media(id, library_id, barcode, unique_id, label_unique_id, export_prevented, "
        "export_prevented_until) VALUES (4, 1, 'A1', 'u1', 'u2', 1, '12/31/2030');"
        "INSERT INTO clients(id, name) VALUES (8, 'web');"
        "INSERT INTO agents(client_id, type_id, name) VALUES (8, 29, 'File System');"
        "INSERT INTO agent_passwords(entity, client_id, app_type, account_user) VALUES"
        " ('8/29/0/0/0', 8, 29, 'kept'), ('99/29/0/0/0', 99, 29, 'orphan');"
        "INSERT INTO client_encryption(client_id, cipher) VALUES (8, 2), (99, 3);"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("old", &store), 0);
    EXPECT_EQ(firstText(*store,
                        "SELECT id || '|' || name || '|' || password_hash || '|' || admin || '|' || full_name || "
                        "'|' || email || '|' || description || '|' || login_enabled || '|' || "
                        "password_aging_days FROM users"),
              "3|oscar|h|1|Oscar O|o@x|line|0|30");
    EXPECT_EQ(firstText(*store,
                        "SELECT id || '|' || library_id || '|' || barcode || '|' || unique_id || '|' || "
                        "label_unique_id || '|' || export_prevented || '|' || export_prevented_until "
                        "FROM media"),
              "4|1|A1|u1|u2|1|12/31/2030");
    EXPECT_EQ(firstText(*store, "SELECT group_concat(account_user) FROM agent_passwords"), "kept");
    EXPECT_EQ(firstText(*store, "SELECT group_concat(cipher) FROM client_encryption"), "2");
}

// A store made before user names were unique in any case keeps its users
// whose names differ only in case; from then on no name may be given that
// differs only in case from any of them.
TEST_F(StoreSchemaTest, UsersWhoseNamesDifferOnlyInCaseSurviveTheUpgrade) {
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "user names in any case", "twins",
        "INSERT INTO users(id, name, password_hash) VALUES"
        " (3, 'TwinX', 'h3'), (4, 'twinx', 'h4'), (5, 'TWINX', 'h5'), (6, 'other', 'h6'), (7, 'twin', 'h7');"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("twins", &store), 0);
    EXPECT_EQ(firstText(*store,
                        "SELECT group_concat(id || name || password_hash || kept_twin, ' ') FROM "
                        "(SELECT * FROM users ORDER BY id)"),
              "3TwinXh30 4twinxh41 5TWINXh51 6otherh60 7twinh70");
    EXPECT_EQ(ysdk::checkNameFree(*store, "tWiNx"), ysdk::kCode<"UserExists">);
    EXPECT_EQ(ysdk::checkNameFree(*store, "twinxx"), 0);

    // The index refuses a new twin of a kept name and of a name that had none, whatever writes it with its key.
    ysdk::WriteTransaction write(*store);
    ASSERT_TRUE(write.begun());
    EXPECT_FALSE(store->executeScript(
        "INSERT INTO users(name, name_key, password_hash) VALUES ('TwInX', folded_name('TwInX'), 'h')"));
    EXPECT_FALSE(store->executeScript(
        "INSERT INTO users(name, name_key, password_hash) VALUES ('OTHER', folded_name('OTHER'), 'h')"));
    EXPECT_TRUE(store->executeScript(
        "INSERT INTO users(name, name_key, password_hash) VALUES ('twins', folded_name('twins'), 'h')"));
    EXPECT_TRUE(write.commit());
}

// A store made before the copies recorded the magnetic library they keep a job
// in: a job that a copy holds on none of its media, where a data path of the
// copy (its own, or for a primary copy its policy's) names a magnetic library,
// lies in that library; a job on a medium of the copy, or on a copy that names
// no magnetic library, lies in none.
TEST_F(StoreSchemaTest, JobsACopyHoldsOnNoMediumLieInItsMagneticLibraryAfterTheUpgrade) {
    leaveInvariantUnchecked("held_job_has_a_place",
                            "a build before this step held a job on a tape copy with no spare medium left on none of "
                            "its media (job 4 on OnTape's Primary); the upgrade finds no magnetic library for it and "
                            "keeps it on nothing");
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "jobs in magnetic libraries", "disk",
        "INSERT INTO libraries(id, name, type) VALUES (1, 'Tape', 1), (2, 'Disk', 3), (3, 'Disk B', 3);"
        "INSERT INTO storage_policies(id, name) VALUES (1, 'OnDisk'), (2, 'Mixed'), (3, 'OnTape');"
        "INSERT INTO storage_policy_copies(id, policy_id, name, is_primary) VALUES"
        " (1, 1, 'Primary', 1), (2, 2, 'Primary', 1), (3, 2, 'Vault', 0), (4, 3, 'Primary', 1);"
        "INSERT INTO storage_policy_settings VALUES (1, 1, 2, 0, 0, 1, 0, '', 0, 0, 0, 0, 0, '');"
        "INSERT INTO scratch_pools(id, library_id, name) VALUES (1, 1, 'Scratch');"
        "INSERT INTO copy_data_paths VALUES (2, 1, 1, 1, 1), (2, 1, 2, 0, 0), (3, 1, 3, 0, 0), (4, 1, 1, 1, 1);"
        "INSERT INTO media(id, library_id, barcode, copy_id) VALUES (1, 1, 'T1', 2);"
        "INSERT INTO jobs(id, category, operation, state, start_time, end_time) VALUES"
        " (1, 2, 'Backup', 'Completed', 1, 2), (2, 2, 'Backup', 'Completed', 1, 2),"
        " (3, 2, 'Backup', 'Completed', 1, 2), (4, 2, 'Backup', 'Completed', 1, 2);"
        "INSERT INTO job_copies(job_id, copy_id) VALUES (1, 1), (2, 2), (3, 2), (3, 3), (4, 4);"
        "INSERT INTO media_jobs(media_id, job_id) VALUES (1, 2);"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("disk", &store), 0);
    EXPECT_EQ(firstText(*store,
                        "SELECT group_concat(job_id || '/' || copy_id || ':' || COALESCE(library_id, '-'), ' ') FROM "
                        "(SELECT * FROM job_copies ORDER BY job_id, copy_id)"),
              "1/1:2 2/2:- 3/2:2 3/3:3 4/4:-");
}

// A store made before user names were unique in any case of every alphabet
// keeps its users whose names differ only in the case of letters beyond
// ASCII, as it kept its ASCII twins; from then on no name may be given that
// differs only in case from any of them, in any alphabet.
TEST_F(StoreSchemaTest, UsersWhoseNamesDifferOnlyInCaseInAnyAlphabetSurviveTheUpgrade) {
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "user names in any alphabet", "alphabets",
        "INSERT INTO users(id, name, password_hash, kept_case_twin) VALUES"
        " (3, 'Ärger', 'h3', 0), (4, 'äRGER', 'h4', 0), (5, 'Arger', 'h5', 0), (6, 'ΟΔΟΣ', 'h6', 0),"
        " (7, 'οδος', 'h7', 0), (8, 'Ёжик', 'h8', 0), (9, 'ёжик', 'h9', 0), (10, 'Ежик', 'h10', 0),"
        " (11, 'TwinX', 'h11', 0), (12, 'twinx', 'h12', 1);"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("alphabets", &store), 0);
    EXPECT_EQ(firstText(*store,
                        "SELECT group_concat(id || name || password_hash || kept_twin, ' ') FROM "
                        "(SELECT * FROM users ORDER BY id)"),
              "3Ärgerh30 4äRGERh41 5Argerh50 6ΟΔΟΣh60 7οδοςh71 8Ёжикh80 9ёжикh91 10Ежикh100 11TwinXh110 "
              "12twinxh121");
    for (const char* taken : {"ärgeR", "aRGER", "Οδος", "ЁЖИК", "ежИК", "TWINX"})
        EXPECT_EQ(ysdk::checkNameFree(*store, taken), ysdk::kCode<"UserExists">) << taken;
    for (const char* free : {"Ärgern", "Ежики", "Αrger"}) EXPECT_EQ(ysdk::checkNameFree(*store, free), 0) << free;

    // The index refuses a new twin of a kept name and of a name that had none, whatever writes it with its key.
    ysdk::WriteTransaction write(*store);
    ASSERT_TRUE(write.begun());
    EXPECT_FALSE(store->executeScript(
        "INSERT INTO users(name, name_key, password_hash) VALUES ('ÄrGeR', folded_name('ÄrGeR'), 'h')"));
    EXPECT_FALSE(store->executeScript(
        "INSERT INTO users(name, name_key, password_hash) VALUES ('ΟΔΟς', folded_name('ΟΔΟς'), 'h')"));
    EXPECT_FALSE(store->executeScript(
        "INSERT INTO users(name, name_key, password_hash) VALUES ('ЕЖИК', folded_name('ЕЖИК'), 'h')"));
    EXPECT_TRUE(store->executeScript(
        "INSERT INTO users(name, name_key, password_hash) VALUES ('Ежики', folded_name('Ежики'), 'h')"));
    EXPECT_TRUE(write.commit());
}

// A store made before a barcode named one medium keeps the media that share a
// barcode (in any case, padded): every one but the first is a kept twin, which
// the index leaves out, and no further medium may take the barcode. The
// triggers that made a deleted copy's media spare, a bad one too, are gone.
TEST_F(StoreSchemaTest, MediaSharingABarcodeSurviveTheUpgradeAndNoFurtherOneTakesIt) {
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "where a job's data lives", "barcodes",
        "INSERT INTO libraries(id, name) VALUES (1, 'Tape');"
        "INSERT INTO media(id, library_id, barcode) VALUES (1, 1, 'T1'), (2, 1, 't1 '), (3, 1, 'T2'), (4, 1, ' T1'),"
        " (5, 1, 'T10');"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("barcodes", &store), 0);
    EXPECT_EQ(firstText(*store, "SELECT group_concat(id || barcode || kept_barcode_twin, ' ') FROM "
                                "(SELECT * FROM media ORDER BY id)"),
              "1T10 2t1 1 3T20 4 T11 5T100");
    EXPECT_EQ(firstNumber(*store, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN "
                                  "('pruned_jobs_leave_the_copy_media', 'media_of_a_deleted_copy_are_spare')"),
              0);
    ysdk::WriteTransaction write(*store);
    ASSERT_TRUE(write.begun());
    EXPECT_FALSE(store->executeScript("INSERT INTO media(library_id, barcode) VALUES (1, 't1')"));
    EXPECT_FALSE(store->executeScript("INSERT INTO media(library_id, barcode) VALUES (1, 'T2 ')"));
    EXPECT_TRUE(store->executeScript("INSERT INTO media(library_id, barcode) VALUES (1, 'T3')"));
    EXPECT_TRUE(write.commit());
}

// A store made before every job that reads recorded what it reads keeps the
// sources of its restores; an aux copy active then reads what the primary
// copy holds on a medium or in a magnetic library and one of its targets
// lacks, and a finished one reads nothing.
TEST_F(StoreSchemaTest, RestoreSourcesAndActiveAuxCopiesBecomeWhatTheirJobsRead) {
    leaveInvariantUnchecked("held_job_has_a_place",
                            "job 12 lies on the primary copy on no medium and in no magnetic library, as a store "
                            "upgraded from before the copies recorded their magnetic libraries may hold it, so that "
                            "no active aux copy reads it");
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "what a job reads", "readers",
        "INSERT INTO storage_policies(id, name) VALUES (1, 'SP');"
        "INSERT INTO storage_policy_copies(id, policy_id, name, is_primary) VALUES"
        " (1, 1, 'Primary', 1), (2, 1, 'Offsite', 0), (3, 1, 'Vault', 0);"
        "INSERT INTO libraries(id, name, type) VALUES (1, 'Tape', 1), (2, 'Disk', 3);"
        "INSERT INTO media(id, library_id, barcode, copy_id) VALUES (1, 1, 'A', 1), (2, 1, 'B', 2);"
        "INSERT INTO clients(id, name, name_key) VALUES (1, 'web01', 'web01');"
        "INSERT INTO jobs(id, category, operation, state, client_id, start_time, end_time) VALUES"
        " (10, 2, 'Backup', 'Completed', 1, 1, 2), (11, 2, 'Backup', 'Completed', 1, 1, 2),"
        " (12, 2, 'Backup', 'Completed', 1, 1, 2);"
        "INSERT INTO jobs(id, category, operation, state, start_time, end_time) VALUES"
        " (21, 1, 'Aux Copy', 'Waiting', 1, 0), (22, 1, 'Aux Copy', 'Completed', 1, 2),"
        " (23, 1, 'Aux Copy', 'Running', 1, 0);"
        "INSERT INTO jobs(id, category, operation, state, client_id, client_name, start_time, end_time) VALUES"
        " (20, 4, 'Restore', 'Running', 1, 'web01', 1, 0);"
        "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES"
        " (10, 1, NULL), (10, 2, NULL), (11, 1, 2), (11, 3, 2), (12, 1, NULL);"
        "INSERT INTO media_jobs(media_id, job_id) VALUES (1, 10), (2, 10);"
        "INSERT INTO aux_copy_jobs(job_id, policy_id, copy_id) VALUES (21, 1, NULL), (22, 1, NULL), (23, 1, 3);"
        "INSERT INTO restore_sources(restore_job_id, job_id) VALUES (20, 10), (20, 12);"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("readers", &store), 0);
    EXPECT_EQ(firstText(*store, "SELECT group_concat(reader_job_id || ':' || job_id, ' ') FROM "
                                "(SELECT * FROM jobs_read ORDER BY reader_job_id, job_id)"),
              "20:10 20:12 21:10 21:11 23:10");
}

// A backup in flight in a store made before a backup recorded its content as
// it started records its subclient's content as it stands at the upgrade; a
// finished job, a job of another kind and a backup without a subclient record
// nothing.
TEST_F(StoreSchemaTest, BackupsInFlightRecordTheirSubclientsContentOnTheUpgrade) {
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "what a backup protects", "content",
        "INSERT INTO clients(id, name, name_key) VALUES (1, 'web', 'web');"
        "INSERT INTO agents(client_id, type_id, name) VALUES (1, 29, 'File System');"
        "INSERT INTO instances(id, client_id, type_id, name, name_key) VALUES (1, 1, 29, 'fs', 'fs');"
        "INSERT INTO backup_sets(id, instance_id, name, name_key) VALUES (1, 1, 'bs', 'bs');"
        "INSERT INTO subclients(id, backup_set_id, name, name_key) VALUES (1, 1, 'www', 'www'), (2, 1, 'etc', 'etc');"
        "INSERT INTO subclient_content(subclient_id, position, path) VALUES"
        " (1, 0, '/var/www'), (1, 1, '/srv'), (2, 0, '/etc');"
        "INSERT INTO jobs(id, category, operation, state, client_id, client_name, instance_id, instance_name, "
        "backup_set_id, backup_set_name, subclient_id, subclient_name, start_time, end_time) VALUES"
        " (10, 2, 'Backup', 'Running', 1, 'web', 1, 'fs', 1, 'bs', 1, 'www', 1, 0),"
        " (11, 2, 'Backup', 'suspended', 1, 'web', 1, 'fs', 1, 'bs', 2, 'etc', 1, 0),"
        " (12, 2, 'Backup', 'Completed', 1, 'web', 1, 'fs', 1, 'bs', 1, 'www', 1, 2),"
        " (13, 2, 'Backup', 'Killed', 1, 'web', 1, 'fs', 1, 'bs', 2, 'etc', 1, 2),"
        " (14, 2, 'Backup', 'Waiting', 1, 'web', 1, 'fs', 1, 'bs', NULL, '', 1, 0),"
        " (15, 4, 'Restore', 'Running', 1, 'web', 1, 'fs', 1, 'bs', 1, 'www', 1, 0);"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("content", &store), 0);
    EXPECT_EQ(firstText(*store,
                        "SELECT group_concat(job_id || ':' || position || ':' || path, ' ') FROM "
                        "(SELECT * FROM job_content ORDER BY job_id, position)"),
              "10:0:/var/www 10:1:/srv 11:0:/etc");
}

// A store made before a barcode was the one medium's whatever blanks surround
// it (a tab, a no-break space, a wide blank: Unicode's white space) keeps the
// media that share a barcode under that rule: each but the first becomes a
// kept twin, and no further medium may take the barcode. The store's index is
// the one the barcode rule compares by (ysdk/Names.h), with SQLite's own
// functions alone.
TEST_F(StoreSchemaTest, MediaWhoseBarcodesDifferInOtherBlanksBecomeTwinsOnTheUpgrade) {
    leaveInvariantUnchecked("names_pass_the_name_check",
                            "the old store holds a barcode ending in a tab, which a build before barcodes were "
                            "checked took, and the upgrade keeps it as it was");
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "barcodes alike in every blank", "blanks",
        "INSERT INTO libraries(id, name) VALUES (1, 'Tape');"
        "INSERT INTO media(id, library_id, barcode, kept_barcode_twin) VALUES (1, 1, 'T1', 0),"
        " (2, 1, 't1' || char(9), 0), (3, 1, char(160) || 'T1', 0), (4, 1, 'T1 ', 1), (5, 1, 'T2' || char(12288), 0),"
        " (6, 1, 't2', 0), (7, 1, 'T3', 0), (8, 1, 'T 3', 0), (9, 1, 'T3' || char(8203), 0);"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("blanks", &store), 0);
    EXPECT_EQ(firstText(*store, "SELECT group_concat(id || ':' || kept_barcode_twin, ' ') FROM "
                                "(SELECT * FROM media ORDER BY id)"),
              "1:0 2:1 3:1 4:1 5:0 6:1 7:0 8:0 9:0")
        << "a blank inside, and a zero-width space (no white space), make other barcodes";
    EXPECT_NE(firstText(*store, "SELECT sql FROM sqlite_master WHERE name = 'one_medium_per_barcode'")
                  .find("ON media(" + ysdk::trimmedBarcode("barcode") + " COLLATE NOCASE) WHERE kept_barcode_twin = 0"),
              std::string::npos);
    ysdk::WriteTransaction write(*store);
    ASSERT_TRUE(write.begun());
    EXPECT_FALSE(store->executeScript("INSERT INTO media(library_id, barcode) VALUES (1, 't3' || char(8195))"));
    EXPECT_FALSE(store->executeScript("INSERT INTO media(library_id, barcode) VALUES (1, char(133) || 'T2')"));
    EXPECT_TRUE(store->executeScript("INSERT INTO media(library_id, barcode) VALUES (1, 'T4')"));
    EXPECT_TRUE(write.commit());
}

// The indexes of the names in ASCII case from before names compared by their
// keys serve no look-up: the upgrade drops them and keeps every row, and the
// look-ups by name find their rows through the keys: the row spelled so,
// else the last of a key (a kept twin).
TEST_F(StoreSchemaTest, TheOldCaseInsensitiveNameIndexesGoAndTheRowsStay) {
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "old case-insensitive name indexes dropped", "oldindexes",
        "INSERT INTO clients(id, name, name_key, kept_twin) VALUES (8, 'Web', 'web', 0), (9, 'WEB', 'web', 1);"
        "INSERT INTO client_groups(id, name) VALUES (3, 'Servers');"
        "INSERT INTO storage_policies(id, name, name_key) VALUES (5, 'SP_Daily', 'sp_daily');"
        "INSERT INTO storage_policy_copies(id, policy_id, name, name_key, is_primary) VALUES (5, 5, 'Primary', "
        "'primary', 1);"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("oldindexes", &store), 0);
    for (const char* index : {"clients_by_name", "client_groups_by_name", "storage_policies_by_name"}) {
        ysdk::Statement query(store->handle(), "SELECT count(*) FROM sqlite_master WHERE name = ?1", {index});
        ASSERT_EQ(query.step(), ysdk::Statement::Step::Row);
        EXPECT_EQ(query.integer(0), 0) << index;
    }
    EXPECT_EQ(firstText(*store, "SELECT group_concat(name, ' ') FROM (SELECT name FROM clients ORDER BY id)"),
              "kept Web WEB");
    EXPECT_EQ(firstText(*store, "SELECT name FROM client_groups WHERE id = 3"), "Servers");
    const struct {
        const char* table;
        std::string name;
        int64_t id;
    } lookups[] = {
        {"clients", "web", 9}, {"clients", "Web", 8}, {"clients", "WEB", 9},
        {"storage_policies", "sp_DAILY", 5},
    };
    for (const auto& lookup : lookups) {
        int64_t found = 0;
        EXPECT_EQ(ysdk::findNamed(*store, lookup.table, {}, 0, lookup.name, ysdk::kCode<"NoSuchEntity">, &found), 0)
            << lookup.name;
        EXPECT_EQ(found, lookup.id) << lookup.name;
    }
}

// A store made before names were compared by one key (by a build that told
// composed from decomposed letters and ß from ss) keeps the twins it holds in
// every named kind, the first row of a key standing for it; each
// row gets its key, and from then on the plain index on the keys refuses a
// new twin within the kind's scope, whatever writes it with its key.
TEST_F(StoreSchemaTest, TwinsOfEveryKindSurviveTheUpgradeToOneKey) {
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "names by one key", "keys",
        "INSERT INTO users(id, name, password_hash, kept_case_twin) VALUES"
        " (3, 'Caf\u00e9', 'h', 0), (4, 'Cafe\u0301', 'h', 0), (5, 'Stra\u00dfe', 'h', 0), (6, 'STRASSE', 'h', 0),"
        " (7, 'twin', 'h', 0), (8, 'TWIN', 'h', 1);"
        "INSERT INTO user_groups(id, name) VALUES (1, 'Operators'), (2, 'operators'), (3, 'g\u00c4rger');"
        "INSERT INTO clients(id, name) VALUES (1, '\uff21\uff22\uff23'), (2, 'ABC'), (3, 'abd');"
        "INSERT INTO agents(client_id, type_id, name) VALUES (1, 22, 'Oracle'), (2, 22, 'Oracle'), (3, 22, 'Oracle');"
        "INSERT INTO instances(id, client_id, type_id, name) VALUES (1, 1, 22, 'ORCL'), (2, 2, 22, 'orcl'),"
        " (3, 2, 22, 'Orcl');"
        "INSERT INTO locations(id, name, type) VALUES (1, 'Vault', 1), (2, 'VAULT', 1);",
        true));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("keys", &store), 0);
    EXPECT_EQ(firstText(*store,
                        "SELECT group_concat(id || ':' || name_key || ':' || kept_twin, ' ') FROM "
                        "(SELECT * FROM users ORDER BY id)"),
              "3:caf\u00e9:0 4:caf\u00e9:1 5:strasse:0 6:strasse:1 7:twin:0 8:twin:1");
    const struct {
        const char* table;
        const char* twins;  // the ids kept as twins
    } kinds[] = {
        {"user_groups", "2"},
        {"clients", "2"},
        {"instances", "3"},
        {"locations", "2"},
    };
    for (const auto& kind : kinds) {
        const std::string sql = std::string("SELECT group_concat(id) FROM (SELECT id FROM ") + kind.table +
                                " WHERE kept_twin = 1 ORDER BY id)";
        EXPECT_EQ(firstText(*store, sql.c_str()), kind.twins) << kind.table;
        const std::string unkeyed =
            std::string("SELECT count(*) FROM ") + kind.table + " WHERE name_key IS NOT folded_name(name)";
        EXPECT_EQ(firstNumber(*store, unkeyed.c_str()), 0) << kind.table;
    }
    EXPECT_EQ(firstText(*store, "PRAGMA integrity_check"), "ok");

    ysdk::WriteTransaction write(*store);
    ASSERT_TRUE(write.begun());
    for (const char* twin :
         {"INSERT INTO users(name, name_key, password_hash) VALUES ('CAFE\u0301', folded_name('CAFE\u0301'), 'h')",
          "INSERT INTO user_groups(name, name_key) VALUES ('OPERATORS', folded_name('OPERATORS'))",
          "INSERT INTO user_groups(name, name_key) VALUES ('G\u00e4RGER', folded_name('G\u00e4RGER'))",
          "INSERT INTO clients(name, name_key) VALUES ('abc', folded_name('abc'))",
          "INSERT INTO instances(client_id, type_id, name, name_key) VALUES (1, 22, 'oRcL', folded_name('oRcL'))"})
        EXPECT_FALSE(store->executeScript(twin)) << twin;
    // Within another scope the name is free.
    EXPECT_TRUE(store->executeScript(
        "INSERT INTO instances(client_id, type_id, name, name_key) VALUES (3, 22, 'oRcL', folded_name('oRcL'))"));
    EXPECT_TRUE(write.commit());
}

// A store whose names escaped their unique index (a kept twin left alone,
// twins that are all kept twins, as deletions and renames left them before
// the store kept each name held) has each such name held by its first row,
// within each scope, once a newer build opens it; from then on a write that
// deletes or renames the row held lets the index hold the first twin left.
TEST_F(StoreSchemaTest, NamesThatEscapedTheirIndexAreHeldAgainOnTheUpgrade) {
    const size_t last = ysdk::migrations().size();
    ASSERT_TRUE(makeStoreAtStep("held", last, last));
    std::string error;
    ASSERT_TRUE(ytest::writeOldStore(
        "held",
        "INSERT INTO clients(id, name, name_key, kept_twin) VALUES (1, 'Solo', 'solo', 1), (2, 'Pair', 'pair', 1),"
        " (3, 'PAIR', 'pair', 1), (4, 'Held', 'held', 0), (5, 'HELD', 'held', 1), (6, 'held', 'held', 1);"
        "INSERT INTO instances(id, client_id, type_id, name, name_key, kept_twin) VALUES"
        " (1, 1, 22, 'ORCL', 'orcl', 1), (2, 2, 22, 'orcl', 'orcl', 0);",
        &error))
        << error;
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("held", &store), 0);
    // The rows written here (an old store holds rows of its own after them).
    const auto marks = [&](const char* table) {
        return firstText(*store, (std::string("SELECT group_concat(id || ':' || kept_twin, ' ') FROM (SELECT * FROM ") +
                                  table + " WHERE id <= 6 ORDER BY id)")
                                     .c_str());
    };
    EXPECT_EQ(marks("clients"), "1:0 2:0 3:1 4:0 5:1 6:1");
    EXPECT_EQ(marks("instances"), "1:0 2:0") << "each within its own client";

    ysdk::WriteTransaction write(*store);
    ASSERT_TRUE(write.begun());
    EXPECT_TRUE(store->executeScript("DELETE FROM clients WHERE id = 4"));
    EXPECT_TRUE(store->executeScript("UPDATE clients SET name = 'Twain', name_key = 'twain' WHERE id = 2"));
    EXPECT_TRUE(write.commit());
    EXPECT_EQ(marks("clients"), "1:0 2:0 3:0 5:0 6:1");
    EXPECT_FALSE(store->executeScript("INSERT INTO clients(name, name_key) VALUES ('pAIR', 'pair')"))
        << "a row held the name again";
}

// A store made before media agents, client groups and replication policies
// kept their names' keys, and replication sets their exact names, unique
// keeps the twins it holds, the first row of a name standing for it; from
// then on the indexes refuse a new twin, whatever writes it.
TEST_F(StoreSchemaTest, TwinsOfTheKindsOtherRowsNameSurviveTheUpgradeToOneName) {
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "media agents, client groups, replication policies and sets by one name", "named",
        "INSERT INTO media_agents(id, name) VALUES (1, 'ma01'), (2, 'MA01'), (3, 'ma02');"
        "INSERT INTO client_groups(id, name) VALUES (1, 'Linux'), (2, 'LINUX'), (3, 'Windows');"
        "INSERT INTO replication_policies(id, name) VALUES (1, 'Files'), (2, 'FILES');"
        "INSERT INTO clients(id, name, name_key) VALUES (1, 'rep', 'rep');"
        "INSERT INTO agents(client_id, type_id, name) VALUES (1, 84, 'Replication'), (1, 107, 'Replication');"
        "INSERT INTO replication_sets(id, client_id, app_type, name) VALUES (1, 1, 84, 'Docs'), (2, 1, 84, 'docs'),"
        " (3, 1, 84, 'Docs'), (4, 1, 107, 'Docs');"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("named", &store), 0);
    const struct {
        const char* table;
        const char* twins;  // the ids kept as twins
    } kinds[] = {
        {"media_agents", "2"},
        {"client_groups", "2"},
        {"replication_policies", "2"},
        {"replication_sets", "3"},  // by the exact name within a client's agent
    };
    for (const auto& kind : kinds) {
        const std::string sql = std::string("SELECT group_concat(id) FROM (SELECT id FROM ") + kind.table +
                                " WHERE kept_twin = 1 ORDER BY id)";
        EXPECT_EQ(firstText(*store, sql.c_str()), kind.twins) << kind.table;
    }
    EXPECT_EQ(firstNumber(*store, "SELECT count(*) FROM (SELECT name_key FROM media_agents WHERE name_key IS NOT "
                                  "folded_name(name) UNION ALL SELECT name_key FROM client_groups WHERE name_key IS "
                                  "NOT folded_name(name) UNION ALL SELECT name_key FROM replication_policies WHERE "
                                  "name_key IS NOT folded_name(name))"),
              0);
    ysdk::WriteTransaction write(*store);
    ASSERT_TRUE(write.begun());
    for (const char* twin : {"INSERT INTO media_agents(name, name_key) VALUES ('Ma02', folded_name('Ma02'))",
                             "INSERT INTO client_groups(name, name_key) VALUES ('windows', folded_name('windows'))",
                             "INSERT INTO replication_policies(name, name_key) VALUES ('files', folded_name('files'))",
                             "INSERT INTO replication_sets(client_id, app_type, name) VALUES (1, 107, 'Docs')"})
        EXPECT_FALSE(store->executeScript(twin)) << twin;
    // A replication set's name in another case is another name.
    EXPECT_TRUE(store->executeScript("INSERT INTO replication_sets(client_id, app_type, name) VALUES (1, 107, 'DOCS')"));
    EXPECT_TRUE(write.commit());
}

// A job a store holds keeps the media agent its name names by id once
// upgraded: the one spelled so, else the last of that name in any case; a
// name no media agent has leaves it none. A media agent deleted leaves its
// jobs without one, their names kept.
TEST_F(StoreSchemaTest, AJobsMediaAgentIsKeptByIdAfterTheUpgrade) {
    ASSERT_NO_FATAL_FAILURE(makeStoreBefore(
        "a job's media agent by id", "agents",
        "INSERT INTO media_agents(id, name, name_key, kept_twin) VALUES (1, 'ma01', 'ma01', 0),"
        " (2, 'MA01', 'ma01', 1), (3, 'ma02', 'ma02', 0);"
        "INSERT INTO jobs(id, category, operation, state, media_agent_name, start_time, end_time) VALUES"
        " (1, 2, 'Backup', 'Completed', 'MA01', 1, 2), (2, 2, 'Backup', 'Completed', 'Ma01', 1, 2),"
        " (3, 2, 'Backup', 'Completed', 'ma02', 1, 2), (4, 2, 'Backup', 'Completed', 'gone', 1, 2),"
        " (5, 2, 'Backup', 'Completed', '', 1, 2);"));
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("agents", &store), 0);
    EXPECT_EQ(firstText(*store, "SELECT group_concat(id || ':' || COALESCE(media_agent_id, '-'), ' ') FROM "
                                "(SELECT * FROM jobs ORDER BY id)"),
              "1:2 2:2 3:3 4:- 5:-");
    ysdk::WriteTransaction write(*store);
    ASSERT_TRUE(write.begun());
    ASSERT_TRUE(store->executeScript("DELETE FROM media_agents WHERE id = 3"));
    EXPECT_EQ(firstText(*store, "SELECT COALESCE(media_agent_id, '-') || ':' || media_agent_name FROM jobs "
                                "WHERE id = 3"),
              "-:ma02");
    EXPECT_TRUE(write.commit());
}

// A connection without the stand-in's name folding, as the sqlite3 shell
// opens the store, reads it and finds it whole: no part of the schema calls
// the stand-in's own SQL function.
TEST_F(StoreSchemaTest, AConnectionWithoutTheNameFoldingReadsAndChecksTheStore) {
    ASSERT_TRUE(ysdk::admin::createStore("shell").ok());
    ASSERT_TRUE(ysdk::admin::addUserGroup("shell", "Ärger").ok());
    std::string path;
    ASSERT_EQ(ysdk::storePath("shell", &path), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(db, sqlite3_close);
    for (const char* sql :
         {"PRAGMA integrity_check", "SELECT group_concat(name || '=' || name_key) FROM user_groups"}) {
        ysdk::Statement query(db, sql);
        ASSERT_EQ(query.step(), ysdk::Statement::Step::Row) << sqlite3_errmsg(db);
        EXPECT_EQ(query.text(0), std::string(sql).find("PRAGMA") == 0 ? "ok" : "Ärger=ärger") << sql;
    }
    ysdk::Statement functions(db, "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%folded_name%'");
    ASSERT_EQ(functions.step(), ysdk::Statement::Step::Row);
    EXPECT_EQ(functions.integer(0), 0);
}

// A value for each column a row must name, distinct for each row made.
std::string rowValues(sqlite3* db, const std::string& table, int row, std::string* columns) {
    std::string values;
    ysdk::Statement info(db,
                         "SELECT name, type FROM pragma_table_info(?1) "
                         "WHERE \"notnull\" AND dflt_value IS NULL AND pk = 0 ORDER BY cid",
                         {table});
    while (info.step() == ysdk::Statement::Step::Row) {
        const std::string type = info.text(1);
        const std::string value = std::to_string(row);
        *columns += (columns->empty() ? "" : ", ") + info.text(0);
        values += values.empty() ? "" : ", ";
        if (type.find("INT") != std::string::npos)
            values += value;
        else if (type == "BLOB")
            values += "x'0" + value + "'";
        else
            values += "'row " + value + "'";
    }
    return values;
}

// The id a new row of the table gets; -1 when the row is refused.
int64_t insertRow(sqlite3* db, const std::string& table, int row) {
    std::string columns;
    std::string values = rowValues(db, table, row, &columns);
    // Archived data marks exactly one entity.
    if (table == "archived_data") {
        columns += ", client_id";
        values += ", " + std::to_string(row);
    }
    const std::string sql = "INSERT INTO " + table +
                            (columns.empty() ? " DEFAULT VALUES" : "(" + columns + ") VALUES(" + values + ")") +
                            " RETURNING id";
    ysdk::Statement insert(db, sql.c_str());
    const bool made = insert.step() == ysdk::Statement::Step::Row;
    EXPECT_TRUE(made) << table << ": " << sqlite3_errmsg(db);
    return made ? insert.integer(0) : -1;
}

// Every kind of entity the store keeps (each table whose key is its own
// integer id): once its newest entity is deleted, the next one made gets an
// id never given before, so that nothing that still names the deleted one
// comes to name another.
TEST_F(StoreSchemaTest, TheIdOfADeletedNewestEntityIsNeverGivenAgain) {
    ASSERT_TRUE(ysdk::admin::createStore("ids").ok());
    std::string path;
    ASSERT_EQ(ysdk::storePath("ids", &path), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(db, sqlite3_close);
    ASSERT_TRUE(ysdk::addNameFolding(db));
    // Each kind on its own: references to other kinds are not looked at here.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA foreign_keys = OFF", nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<std::string> kinds;
    {
        ysdk::Statement tables(db,
                               "SELECT m.name FROM sqlite_master m JOIN pragma_table_info(m.name) c "
                               "WHERE m.type = 'table' AND c.pk = 1 AND c.name = 'id' AND c.type = 'INTEGER' "
                               "AND (SELECT count(*) FROM pragma_table_info(m.name) WHERE pk > 0) = 1 "
                               "ORDER BY m.name");
        while (tables.step() == ysdk::Statement::Step::Row) kinds.push_back(tables.text(0));
    }
    for (const char* kind : {"clients", "jobs", "media", "users", "sessions", "tapetrail_policies", "journal"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
    const auto deleteRows = [db](const std::string& kind, std::initializer_list<int64_t> ids) {
        std::string list;
        for (const int64_t id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
        return sqlite3_exec(db, ("DELETE FROM " + kind + " WHERE id IN (" + list + ")").c_str(), nullptr, nullptr,
                            nullptr) == SQLITE_OK;
    };
    for (const std::string& kind : kinds) {
        const int64_t older = insertRow(db, kind, 1);
        const int64_t newest = insertRow(db, kind, 2);
        ASSERT_GT(newest, older) << kind;
        ASSERT_TRUE(deleteRows(kind, {newest})) << kind << ": " << sqlite3_errmsg(db);
        const int64_t next = insertRow(db, kind, 3);
        EXPECT_GT(next, newest) << kind;
        // The rows hold placeholders that no store holds (a job in the state "row 1", a name without its key):
        // they go once their ids are seen, so that each kind leaves the store as it was made.
        ASSERT_TRUE(deleteRows(kind, {older, next})) << kind << ": " << sqlite3_errmsg(db);
    }
}

TEST_F(StoreSchemaTest, AStoreOfALaterBuildIsNotOpened) {
    const size_t latest = ysdk::migrations().size();
    ASSERT_TRUE(makeStoreAtStep("latest", latest, latest));
    ASSERT_TRUE(makeStoreAtStep("later", latest, latest + 1));
    std::unique_ptr<ysdk::Store> store;
    EXPECT_EQ(ysdk::Store::open("latest", &store), 0);
    EXPECT_EQ(ysdk::Store::open("later", &store), ysdk::kCode<"StoreFailure">);
    // The end of the test opens every store it wrote to check it, which no
    // build of these steps can do with the later build's: that store goes.
    std::string later;
    ASSERT_EQ(ysdk::storePath("later", &later), 0);
    EXPECT_TRUE(std::filesystem::remove(later)) << later;
}

// A step is its SQL, or its upgrade function where SQL cannot say what it
// does (with SQL of its own, or none).
TEST(StoreStepsTest, EveryStepHasANameOfItsOwnAndSqlOrAnUpgrade) {
    std::set<std::string> names;
    for (const ysdk::Migration& step : ysdk::migrations()) {
        EXPECT_FALSE(step.name.empty());
        EXPECT_TRUE(names.insert(std::string(step.name)).second) << step.name;
        ASSERT_NE(step.sql, nullptr) << step.name;
        if (step.upgrade && *step.sql == '\0') continue;
        EXPECT_TRUE(sqlite3_complete(step.sql)) << step.name;
    }
}

}  // namespace store_schema_test
