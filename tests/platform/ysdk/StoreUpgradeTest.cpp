// A store an earlier build made and used, jobs in flight and all, keeps every
// invariant once this build upgrades it: each job in flight gets what the
// newer rules need, or fails with its reason, and the rows older builds left
// that the invariants refuse are repaired.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kslib/YEvDebug.h"
#include "support/Harness.h"
#include "support/Hubserve.h"
#include "support/OldStores.h"
#include "ysdk/Admin.h"
#include "ysdk/Build.h"
#include "ysdk/Errors.h"
#include "ysdk/Invariants.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Migrations.h"
#include "ysdk/Store.h"

namespace store_upgrade_test {

namespace inflight = ytest::inflight;

// A job as the upgraded store holds it: its state, storage policy, reasons
// and the jobs it reads.
struct Upgraded {
    std::string state;
    std::string policy;
    std::string reasons;  // "code: text", one after another
    std::string read;  // the ids, in order, joined by ' '
};

class StoreUpgradeTest : public ytest::StoreCheckTest {
protected:
    // Upgrades the store of a host and checks every invariant but those left
    // out: of the store alone, and of the store against itself before the
    // upgrade, where the old schema lets the invariant read it.
    void upgradeAndCheck(const std::string& host, const std::set<std::string>& leftOut = {});
    // Makes the store of the first `steps` steps with jobs of every kind in
    // flight, upgrades it and checks every invariant but those left out, and
    // what became of each job in flight and of the rows older builds left.
    void upgradeWithJobsInFlight(size_t steps, const std::set<std::string>& leftOut = {});
    // What the upgraded store of a host holds of a job; a state of "none" for no job.
    Upgraded upgradedJob(const std::string& host, int64_t id);
    // A medium of the upgraded store by its barcode: "<status> copy <id> pool <id>" (0 for none).
    std::string medium(const std::string& host, const std::string& barcode);
    std::string text(const std::string& host, const std::string& sql);
};

void StoreUpgradeTest::upgradeAndCheck(const std::string& host, const std::set<std::string>& leftOut) {
    std::vector<ytest::UpgradeBreak> broken;
    std::string error;
    ASSERT_TRUE(ytest::upgradeStore(host, &broken, &error)) << error;
    for (const ytest::UpgradeBreak& invariant : broken)
        if (!leftOut.count(invariant.invariant)) ADD_FAILURE() << invariant.invariant << ": " << invariant.row;
}

std::string StoreUpgradeTest::text(const std::string& host, const std::string& sql) {
    std::unique_ptr<ysdk::Store> store;
    if (ysdk::Store::open(host, &store) != 0) return "the store does not open";
    ysdk::Statement query(store->handle(), sql.c_str());
    return query.step() == ysdk::Statement::Step::Row ? query.text(0) : "";
}

Upgraded StoreUpgradeTest::upgradedJob(const std::string& host, int64_t id) {
    ysdk::jobs::JobRecord job;
    if (!ysdk::admin::readJob(host, id, &job).ok()) return {"none", "", "", ""};
    Upgraded upgraded{job.state, job.storagePolicyName, "", ""};
    for (const ysdk::jobs::FailureReason& reason : job.reasons)
        upgraded.reasons += std::to_string(reason.code) + ": " + reason.text;
    upgraded.read = text(host,
                         "SELECT group_concat(job_id, ' ') FROM (SELECT job_id FROM jobs_read "
                         "WHERE reader_job_id = " +
                             std::to_string(id) + " ORDER BY job_id)");
    return upgraded;
}

std::string StoreUpgradeTest::medium(const std::string& host, const std::string& barcode) {
    return text(host,
                "SELECT status || ' copy ' || COALESCE(copy_id, 0) || ' pool ' || COALESCE(scratch_pool_id, 0) "
                "FROM media WHERE barcode = '" +
                    barcode + "'");
}

void StoreUpgradeTest::upgradeWithJobsInFlight(size_t steps, const std::set<std::string>& leftOut) {
    const std::string host = "step" + std::to_string(steps);
    SCOPED_TRACE("a store of the first " + std::to_string(steps) + " steps");
    std::string error;
    ASSERT_TRUE(ytest::makeStoreWithJobsInFlight(host, steps, &error)) << error;
    const auto after = [steps](const char* step) { return steps > ytest::stepNamed(step); };
    if (after("client services")) {
        // Every kind of job is in flight before the upgrade.
        std::set<std::string> kinds;
        for (const ysdk::JobKind& kind : ysdk::jobKinds()) kinds.insert(std::string(kind.operation));
        std::string path;
        ASSERT_EQ(ysdk::storePath(host, &path), 0);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(db, sqlite3_close);
        ysdk::Statement active(db, "SELECT DISTINCT operation FROM jobs WHERE end_time = 0");
        while (active.step() == ysdk::Statement::Step::Row) kinds.erase(active.text(0));
        EXPECT_TRUE(kinds.empty()) << "no job in flight of the kind " << *kinds.begin();
    }
    ASSERT_NO_FATAL_FAILURE(upgradeAndCheck(host, leftOut));

    if (!after("jobs")) return;
    // What each job in flight became.
    const std::string nothingOf = std::to_string(ysdk::kCode<"NoProtectedFiles">) + ": No copy holds a backup of ";
    if (after("restore and find")) {
        const Upgraded files = upgradedJob(host, inflight::kFileRestore);
        if (after("where a job's data lives")) {
            EXPECT_EQ(files.state, "Running");
            EXPECT_EQ(files.read, "10");
        } else {
            EXPECT_EQ(files.state, "Failed") << "its build recorded nothing of what it reads";
            EXPECT_EQ(files.reasons, std::to_string(ysdk::kCode<"NoProtectedFiles">) +
                                         ": The restore was started by an older build of the Hubserve, which did not "
                                         "record the jobs whose data it reads, so nothing held that data for it: "
                                         "start the restore again.");
        }
        const Upgraded shop = upgradedJob(host, inflight::kShopRestore);
        if (after("media world")) {
            EXPECT_EQ(shop.state, "Waiting");
            EXPECT_EQ(shop.read, "11");
        } else {
            EXPECT_EQ(shop.state, "Failed") << "no copy holds its backup where it can be read";
            EXPECT_EQ(shop.reasons,
                      nothingOf + "the instance SHOP of Y_ORACLE on the client db01: there is nothing to restore.");
        }
        const Upgraded empty = upgradedJob(host, inflight::kEmptyRestore);
        if (after("what a job reads")) {
            EXPECT_EQ(empty.state, "none") << "its build refused it";
        } else {
            EXPECT_EQ(empty.state, "Failed");
            EXPECT_EQ(empty.reasons,
                      nothingOf + "the instance EMPTY of Y_ORACLE on the client db01: there is nothing to restore.");
            EXPECT_EQ(empty.read, "");
        }
    }
    const Upgraded dr = upgradedJob(host, inflight::kDrBackup);
    if (after("what a job reads")) {
        EXPECT_EQ(dr.state, "Running");
        EXPECT_EQ(dr.policy, "DR");
    } else {
        EXPECT_EQ(dr.state, "Failed") << "it has no copy to write to";
        EXPECT_EQ(dr.policy, "");
        EXPECT_EQ(dr.reasons, std::to_string(ysdk::kCode<"NoDrStoragePolicy">) +
                                  ": No DR storage policy is set, so a DR backup has no copy to write to: set one "
                                  "with ysdkadmin drpolicy " +
                                  host + " <storage policy>.");
    }
    const struct {
        int64_t job;
        const char* state;
        const char* since;
    } others[] = {
        {inflight::kBackup, "Running", "jobs"},
        {inflight::kArchive, "Queued", "jobs"},
        {inflight::kTask, "Suspended", "jobs"},
        {inflight::kDataAging, "Pending", "jobs"},
        {inflight::kAuxCopy, "Queued", "job copies"},
        {inflight::kUpgrade, "Running", "client services"},
        {inflight::kAutomaticUpdate, "Waiting", "client services"},
    };
    for (const auto& other : others)
        EXPECT_EQ(upgradedJob(host, other.job).state, after(other.since) ? other.state : "none") << other.job;

    // The tapes of copies that hold no job's data go back to a pool of their
    // library (the one a copy's data path names, else the library's first),
    // the bad one to none.
    EXPECT_EQ(medium(host, "T1"), after("job copies") ? "Active copy 1 pool 0" : "Spare copy 0 pool 1");
    EXPECT_EQ(medium(host, "T2"), "Spare copy 0 pool 1");
    EXPECT_EQ(medium(host, "T3"), "Spare copy 0 pool 1");
    EXPECT_EQ(medium(host, "T4"), "Spare copy 0 pool 1");
    EXPECT_EQ(medium(host, "T5"), "Bad copy 0 pool 0");
    // A retention on a copy that does not hold the job comes off, and the job is pinned no more.
    if (after("job history")) {
        EXPECT_EQ(text(host,
                       "SELECT group_concat(job_id || '/' || copy_id || ':' || pinned, ' ') FROM (SELECT "
                       "r.job_id, r.copy_id, j.pinned FROM job_retention r JOIN jobs j ON j.id = r.job_id "
                       "ORDER BY r.job_id)"),
                  "11/1:1");
        EXPECT_EQ(text(host, "SELECT pinned FROM jobs WHERE id = 10"), "0");
    }
}

// From the media world on, a medium records the jobs it holds, and a store of
// each step keeps every invariant once upgraded.
TEST_F(StoreUpgradeTest, AStoreOfEveryStepSinceTheMediaWorldCarriesItsJobsInFlightAndKeepsEveryInvariant) {
    for (size_t steps = ytest::stepNamed("media world") + 1; steps < ysdk::migrations().size(); ++steps)
        upgradeWithJobsInFlight(steps);
}

// Before the media world a copy held a job on none of its media: the job
// keeps no place, and the copy's media keep the copy, as they may hold it.
TEST_F(StoreUpgradeTest, AStoreOfEveryStepBeforeTheMediaWorldCarriesItsJobsInFlight) {
    const std::set<std::string> unplaced = {"held_job_has_a_place", "medium_in_a_copy_holds_a_job"};
    leaveInvariantUnchecked("held_job_has_a_place",
                            "builds before the media world held a job on a copy on none of its media: the upgrade "
                            "keeps it on nothing rather than guess the tape");
    leaveInvariantUnchecked("medium_in_a_copy_holds_a_job",
                            "T1 keeps its copy, whose jobs lie on none of its media, as it may hold their data");
    for (size_t steps = 0; steps <= ytest::stepNamed("media world"); ++steps) upgradeWithJobsInFlight(steps, unplaced);
}

// The demo store the previous release left, with a job of every kind in
// flight, as the store of a host.
void loadPreviousReleaseDemo(const std::string& host, const std::string& more = "") {
    std::string error;
    ASSERT_TRUE(ytest::loadKeptStore(host, "previous_release_demo.sql", &error)) << error;
    ASSERT_TRUE(ytest::writeOldStore(host, more, &error)) << error;
}

// The demo store of the previous release keeps every invariant once upgraded:
// its tapes OFF003 and OFF004, in copies that hold no job's data, go back to
// a scratch pool of their library (their copies' data paths name none: the
// library's first); the retention of job 1 on the copy Offsite, which never
// held it, comes off; its database restores read the newest backup of SHOP, and the
// one of EMPTY, of which no copy holds a backup, fails; its DR backup, started
// with no DR storage policy set, fails saying how to set one.
TEST_F(StoreUpgradeTest, TheDemoStoreOfThePreviousReleaseKeepsEveryInvariantOnceUpgraded) {
    ASSERT_NO_FATAL_FAILURE(loadPreviousReleaseDemo("previous"));
    ASSERT_NO_FATAL_FAILURE(upgradeAndCheck("previous"));

    EXPECT_EQ(medium("previous", "OFF003"), "Spare copy 0 pool 1");
    EXPECT_EQ(medium("previous", "OFF004"), "Spare copy 0 pool 1");
    EXPECT_EQ(medium("previous", "OFF001"), "Active copy 1 pool 0");
    EXPECT_EQ(text("previous", "SELECT count(*) || ' ' || (SELECT pinned FROM jobs WHERE id = 1) FROM job_retention"),
              "0 0");
    const std::string nothing = std::to_string(ysdk::kCode<"NoProtectedFiles">) +
                                ": No copy holds a backup of the instance EMPTY of Y_ORACLE on the client db01: "
                                "there is nothing to restore.";
    const struct {
        int64_t job;
        const char* state;
        const char* read;
        std::string reasons;
    } jobs[] = {
        {2, "Running", "12", ""},
        {3, "Running", "", ""},
        {4, "Suspended", "12", ""},
        {5, "Running", "1", ""},
        {6, "Running", "", ""},
        {7, "Suspended", "1 12", ""},
        {8, "Failed", "",
         std::to_string(ysdk::kCode<"NoDrStoragePolicy">) +
             ": No DR storage policy is set, so a DR backup has no copy to write to: set one with ysdkadmin "
             "drpolicy previous <storage policy>."},
        {9, "Pending", "", ""},
        {10, "Running", "", ""},
        {11, "Queued", "", ""},
        {12, "Completed", "", ""},
        {13, "Failed", "", nothing},
        {14, "Running", "", ""},
        {15, "Running", "", ""},
    };
    for (const auto& job : jobs) {
        const Upgraded upgraded = upgradedJob("previous", job.job);
        EXPECT_EQ(upgraded.state, job.state) << job.job;
        EXPECT_EQ(upgraded.read, job.read) << job.job;
        EXPECT_EQ(upgraded.reasons, job.reasons) << job.job;
    }
}

// A DR backup the previous release started without a DR storage policy writes
// to the one the setting names when the store is upgraded (as its record
// spells it), and fails saying so when the setting names no policy.
TEST_F(StoreUpgradeTest, ADrBackupStartedWithoutAPolicyTakesTheDrStoragePolicySetSince) {
    const struct {
        const char* setting;
        const char* state;
        const char* policy;
        const char* reason;
    } cases[] = {
        {"nightly", "Running", "Nightly", ""},
        {"NIGHTLY", "Running", "Nightly", ""},
        {"Weekly", "Running", "Weekly", ""},
        {"Nightly2", "Failed", "",
         ": The DR storage policy Nightly2 does not exist, so a DR backup has no copy to write to: set one with "
         "ysdkadmin drpolicy "},
    };
    int made = 0;
    for (const auto& c : cases) {
        const std::string host = "previous" + std::to_string(++made);
        ASSERT_NO_FATAL_FAILURE(loadPreviousReleaseDemo(
            host, std::string("INSERT INTO settings(key, value) VALUES ('dr_storage_policy', '") + c.setting + "');"));
        const Upgraded dr = upgradedJob(host, 8);
        EXPECT_EQ(dr.state, c.state) << c.setting;
        EXPECT_EQ(dr.policy, c.policy) << c.setting;
        const std::string reason =
            *c.reason ? std::to_string(ysdk::kCode<"NoDrStoragePolicy">) + c.reason + host + " <storage policy>." : "";
        EXPECT_EQ(dr.reasons, reason) << c.setting;
    }
}

// The roads earlier builds left unmended, each planted in a store of this
// build's schema with jobs in flight, as such a build left it: what each
// breaks, and what its repair leaves (a query's one text, and the text).
struct Road {
    const char* what;
    const char* plant;
    std::vector<std::string> breaks;
    const char* repaired;
    const char* kept;
};

const Road kRoads[] = {
    {"a completed backup pinned",
     "UPDATE jobs SET pinned = 1 WHERE id = 10;",
     {"pinned_job_retained"},
     "SELECT group_concat(copy_id || ' until ' || retain_until) FROM job_retention WHERE job_id = 10",
     "1 until 0"},
    {"a retained backup unpinned",
     "UPDATE jobs SET pinned = 0 WHERE id = 11;",
     {"retained_job_pinned"},
     "SELECT pinned FROM jobs WHERE id = 11",
     "1"},
    {"a scratch pool that a copy's data path names deleted",
     "INSERT INTO scratch_pools(id, library_id, name) VALUES (2, 1, 'Offsite Scratch');"
     "UPDATE copy_data_paths SET scratch_pool_id = 2 WHERE copy_id = 2; DELETE FROM scratch_pools WHERE id = 2;",
     {"data_path_exists"},
     "SELECT group_concat(scratch_pool_id) FROM copy_data_paths WHERE copy_id = 2",
     "1"},
    // The backup and the archive in flight on that Datapod are left writing for it too.
    {"a restore to a client whose Datapod was deconfigured",
     "UPDATE agents SET inactive = 1 WHERE client_id = 1 AND type_id = 29;",
     {"active_restore_has_its_destination", "active_writer_of_a_configured_datapod"},
     "SELECT state || ' ' || (SELECT printf('0x%x', code) FROM job_reasons WHERE job_id = 20) FROM jobs "
     "WHERE id = 20",
     "Failed 0x308"},
    {"an instance moved without its jobs",
     "INSERT INTO agents(id, client_id, type_id, name) VALUES (3, 1, 22, 'Oracle');"
     "UPDATE instances SET client_id = 1 WHERE id = 2;",
     {"job_of_its_entities"},
     "SELECT group_concat(id || ' ' || client_id || ' ' || client_name, ', ') FROM (SELECT * FROM jobs "
     "WHERE instance_id = 2 ORDER BY id)",
     "11 1 web01, 21 1 web01"},
    {"a tape boxed past the box's capacity while a drive held it",
     "INSERT INTO containers(id, name, capacity) VALUES (1, 'Box', 1);"
     "UPDATE media SET container_id = 1 WHERE id IN (2, 4); UPDATE drives SET media_id = 4 WHERE id = 1;",
     {"drive_holds_a_medium_of_its_library", "container_within_its_capacity"},
     "SELECT (SELECT group_concat(barcode) FROM media WHERE container_id = 1) || ' ' || (SELECT m.barcode "
     "FROM drives d JOIN media m ON m.id = d.media_id WHERE d.id = 1)",
     "T2 T4"},
    {"a relabel onto a tape in another library's drive",
     "INSERT INTO libraries(id, name, media_agent_id, type) VALUES (2, 'Branch Library', 1, 1);"
     "INSERT INTO master_drive_pools(id, library_id, name) VALUES (2, 2, 'Branch Drives');"
     "INSERT INTO drives(id, master_pool_id, name, media_id) VALUES (2, 2, 'Drive B', 3);"
     "UPDATE media SET scratch_pool_id = NULL WHERE id = 3;",
     {"drive_holds_a_medium_of_its_library", "spare_medium_in_a_pool"},
     "SELECT COALESCE((SELECT id FROM drives WHERE media_id = 3), 'no drive') || ' ' || status FROM media "
     "WHERE id = 3",
     "no drive New"},
};

// What the store of a host answers a query, as text.
std::string answer(const std::string& host, const std::string& sql) {
    std::unique_ptr<ysdk::Store> store;
    if (ysdk::Store::open(host, &store) != 0) return "the store does not open";
    ysdk::Statement query(store->handle(), sql.c_str());
    return query.step() == ysdk::Statement::Step::Row ? query.text(0) : "";
}

// The build a store records as the one that last wrote it.
int64_t writtenBy(const std::string& host) {
    std::string path;
    EXPECT_EQ(ysdk::storePath(host, &path), 0);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(db, sqlite3_close);
    ysdk::Statement query(db, "PRAGMA application_id");
    return query.step() == ysdk::Statement::Step::Row ? query.integer(0) : -1;
}

// A store of this build's schema that an earlier build wrote last (or no
// build that records itself: the builds before the record) is repaired when
// this build opens it, not only at a schema step: each road's break is
// mended on the side that loses no data, each row mended is in the debug log
// and in what the admin tool prints, and the store then records this build.
// One that this build, or a newer one, wrote last is opened as it is, and a
// write of this build records it.
TEST_F(StoreUpgradeTest, AStoreThatAnEarlierBuildWroteLastIsRepairedWhenThisBuildOpensIt) {
    std::set<std::string> planted;
    for (const Road& road : kRoads) planted.insert(road.breaks.begin(), road.breaks.end());
    for (const std::string& invariant : planted)
        leaveInvariantUnchecked(invariant,
                                "the roads of earlier builds are planted in stores this build or a "
                                "newer one wrote last, which it opens unrepaired");
    const int64_t thisBuild = ysdk::build::number();
    const struct {
        const char* what;
        int64_t writtenBy;
        bool repaired;
    } cases[] = {
        {"no build recorded", 0, true},
        {"an earlier build", thisBuild - 1, true},
        {"this build", thisBuild, false},
        {"a newer build", thisBuild + 1, false},
    };
    const size_t latest = ysdk::migrations().size();
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string host = "roads" + std::to_string(++made);
        std::string error;
        ASSERT_TRUE(ytest::makeStoreWithJobsInFlight(host, latest, &error)) << error;
        std::string plant = "PRAGMA application_id = " + std::to_string(c.writtenBy) + ";";
        for (const Road& road : kRoads) plant += road.plant;
        ASSERT_TRUE(ytest::writeOldStore(host, plant, &error)) << error;
        ysdk::admin::takeRepairsMade();

        std::vector<ysdk::admin::BrokenInvariant> broken;
        size_t checked = 0;
        ASSERT_TRUE(ysdk::admin::checkStore(host, &broken, &checked).ok());
        std::set<std::string> names;
        for (const ysdk::admin::BrokenInvariant& invariant : broken) names.insert(invariant.name);
        const std::vector<std::string> mended = ysdk::admin::takeRepairsMade();
        if (!c.repaired) {
            EXPECT_EQ(names, planted);
            EXPECT_EQ(mended, std::vector<std::string>{});
            EXPECT_EQ(writtenBy(host), c.writtenBy) << "opening it writes nothing";
            ASSERT_TRUE(ysdk::admin::setTracing(host, false).ok());
            EXPECT_EQ(writtenBy(host), thisBuild) << "this build wrote it last";
            continue;
        }
        EXPECT_EQ(names, std::set<std::string>{});
        EXPECT_EQ(writtenBy(host), thisBuild);
        for (const Road& road : kRoads) {
            EXPECT_EQ(answer(host, road.repaired), road.kept) << road.what;
            for (const std::string& invariant : road.breaks) {
                EXPECT_TRUE(std::any_of(mended.begin(), mended.end(),
                                        [&](const std::string& row) { return row.starts_with(invariant + ": "); }))
                    << road.what << ": " << invariant << " is not said repaired";
            }
        }
        const std::string log = ytest::readFile(YEvDebug().path());
        EXPECT_NE(log.find("repaired pinned_job_retained: id=10"), std::string::npos) << log;
    }
}

}  // namespace store_upgrade_test
