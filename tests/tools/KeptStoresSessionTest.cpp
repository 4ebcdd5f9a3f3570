// The stores earlier builds made and used, kept in the project
// (ytest::keptStores()), opened by this build and used by its tools. Each
// keeps every invariant once upgraded; the jobs its copies held stay held,
// on the same media, with their index entries; each job in flight goes on or
// ended with its reason; and what the road its build left unmended took
// apart works again: a moved instance's backups are restored from its new
// client and stay when the old client is deleted, pinned and unpinned jobs
// keep their data, and tapes are where their library says.

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "support/OldStores.h"
#include "ysdk/Admin.h"

namespace ytest {
void PrintTo(const KeptStore& kept, std::ostream* out) { *out << kept.fixture; }
}  // namespace ytest

namespace kept_stores_session_test {

using ytest::ProcessRun;
using ytest::readRows;
using ytest::runTool;

// The host every kept store was made for: the demo's.
constexpr const char* kHost = "demo-hubserve.example.com";
constexpr const char* kUser = "administrator";

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += (text.empty() ? "" : " ") + row;
    return text;
}

class KeptStoresSessionTest : public ytest::StoreCheckTest, public ::testing::WithParamInterface<ytest::KeptStore> {
protected:
    void SetUp() override {
        StoreCheckTest::SetUp();
        if (HasFatalFailure()) return;
        setSetting("Hubserve", "host", kHost);
    }

    // The first column of the rows a query answers of the store, joined by ' '.
    std::string read(const std::string& sql) { return joined(readRows(kHost, sql)); }

    // Signs an administrator in, so that the tools act on the upgraded store.
    void signIn() {
        ysdk::admin::Status status = ysdk::admin::useTestPasswordCost(kHost);
        ASSERT_TRUE(status.ok()) << status.message;
        status = ysdk::admin::addUser(kHost, kUser, "kept-stores-password", true);
        ASSERT_TRUE(status.ok()) << status.message;
        status = ysdk::admin::signIn(kHost, kUser);
        ASSERT_TRUE(status.ok()) << status.message;
    }

    // Starts a restore with yoperation and answers the jobs it reads, in
    // order, joined by ' '.
    std::string restoreReads(const std::vector<std::string>& args) {
        std::vector<std::string> words = {"restore"};
        words.insert(words.end(), args.begin(), args.end());
        const ProcessRun run = runTool("yoperation", words);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string id = run.out.substr(0, run.out.find(' '));
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) {
            ADD_FAILURE() << "no job id printed: " << run.out;
            return "";
        }
        return read("SELECT job_id FROM jobs_read WHERE reader_job_id = " + id + " ORDER BY job_id");
    }

    // SHOP, moved from db01 to web03, keeps its backups: they are restored
    // from web03, and stay, still restored from web03, once db01 is deleted
    // (after the jobs in flight that write to db01 are killed).
    void movedInstanceSurvives(const std::string& backups, const std::vector<std::string>& writingToDb01) {
        const std::vector<std::string> shop = {"-sc", "web03", "-a", "Y_ORACLE", "-i", "SHOP"};
        EXPECT_EQ(restoreReads(shop), backups);
        const ProcessRun onDb01 = runTool("yoperation", {"restore", "-sc", "db01", "-a", "Y_ORACLE", "-i", "SHOP"});
        EXPECT_EQ(onDb01.status, 2) << "SHOP lies on web03 now: " << onDb01.out;
        EXPECT_EQ(onDb01.err, "restore: Error 0x303: Invalid Instance name SHOP\n");
        for (const std::string& job : writingToDb01) {
            const ProcessRun killed = runTool("yoperation", {"jobcontrol", "-o", "kill", "-j", job});
            EXPECT_EQ(killed.status, 0) << job << ": " << killed.err;
        }
        const ProcessRun deleted = runTool("ydelete", {"client", "-c", "db01", "-y"});
        EXPECT_EQ(deleted.status, 0) << deleted.err;
        EXPECT_EQ(deleted.out, "Deleted the client successfully.\n");
        std::string ids = "(" + backups + ")";
        std::replace(ids.begin(), ids.end(), ' ', ',');
        EXPECT_EQ(read("SELECT DISTINCT job_id FROM job_copies WHERE job_id IN " + ids + " ORDER BY job_id"), backups);
        EXPECT_EQ(read("SELECT DISTINCT client_name FROM jobs WHERE id IN " + ids), "web03");
        EXPECT_EQ(restoreReads(shop), backups);
    }

    // A job pinned and retained nowhere is retained for ever on Nightly's
    // Primary, which holds it; a job retained there and unpinned is pinned.
    void retainedOnPrimaryAndPinned(const std::string& job) {
        const ProcessRun retention = runTool("ysdkadmin", {"retention", kHost, job});
        EXPECT_EQ(retention.status, 0) << retention.err;
        EXPECT_EQ(retention.out, "Nightly\tPrimary\tinfinite\n") << "job " << job;
        EXPECT_EQ(read("SELECT pinned FROM jobs WHERE id = " + job), "1") << "job " << job;
    }

    // The data path of the copy Offsite, whose scratch pool is gone, takes
    // the first pool of its library (Scratch).
    void dataPathTakesItsLibrarysFirstPool() {
        EXPECT_EQ(read("SELECT library_id || ' ' || scratch_pool_id FROM copy_data_paths WHERE copy_id = 2"), "1 1");
    }

    // A restore in flight whose destination's Datapod was deconfigured ended
    // failed, saying so.
    void restoreEnded(const std::string& job) {
        EXPECT_EQ(read("SELECT state FROM jobs WHERE id = " + job), "Failed") << "its destination is deconfigured";
        EXPECT_EQ(read("SELECT text FROM job_reasons WHERE job_id = " + job),
                  "The client db01 the restore writes to has its Datapod of the restore's type deconfigured: the job "
                  "ends.");
    }

    // OFF001, boxed while Drive A held it, lies in Drive A, out of Box 1,
    // which holds OFF003 and OFF004 within its capacity.
    void boxedTapeBackInItsDrive() {
        EXPECT_EQ(read("SELECT media_id FROM drives WHERE name = 'Drive A'"), "1");
        EXPECT_EQ(read("SELECT m.barcode FROM media m JOIN containers k ON k.id = m.container_id "
                       "WHERE k.name = 'Box 1' ORDER BY m.barcode"),
                  "OFF003 OFF004");
    }

    // The tape of id 2, relabelled BR0001, lies in its slot of the Branch
    // Autoloader, whose barcode it took, out of the office's Drive B; in no
    // scratch pool, it is new until a discovery gives it one.
    void relabelledTapeLiesInItsLibrary() {
        EXPECT_EQ(read("SELECT barcode || ' ' || library_id || ' ' || location || ' ' || status FROM media "
                       "WHERE id = 2"),
                  "BR0001 3 Slot 1 New");
        EXPECT_EQ(read("SELECT count(*) FROM drives WHERE media_id = 2"), "0");
    }

public:
    // What each kept store's road left that must work again, by its file.
    void previousReleaseDemo() {
        // Its newest backup of SHOP, which its database restores read once upgraded.
        EXPECT_EQ(restoreReads({"-sc", "db01", "-a", "Y_ORACLE", "-i", "SHOP"}), "12");
    }
    void pinAndUnpin() {
        retainedOnPrimaryAndPinned("5");
        retainedOnPrimaryAndPinned("4");
        EXPECT_EQ(restoreReads({"-sc", "web01", "-a", "Y_LINUX_FS", "-i", "DefaultInstanceName", "-b",
                                "defaultBackupSet", "-spath", "/var/www"}),
                  "4");
        EXPECT_EQ(restoreReads({"-sc", "db01", "-a", "Y_ORACLE", "-i", "SHOP"}), "3 5");
    }
    void deletedScratchPool() { dataPathTakesItsLibrarysFirstPool(); }
    void restoreToADeconfiguredDatapod() {
        restoreEnded("7");
        EXPECT_EQ(read("SELECT state FROM jobs WHERE id = 6"), "Running");
    }
    void movedInstance() { movedInstanceSurvives("3 5", {"6"}); }
    void boxedTapeInADrive() { boxedTapeBackInItsDrive(); }
    void relabelAcrossLibraries() { relabelledTapeLiesInItsLibrary(); }
    void everyRoadOfThePreviousRelease() {
        retainedOnPrimaryAndPinned("3");
        retainedOnPrimaryAndPinned("1");
        dataPathTakesItsLibrarysFirstPool();
        restoreEnded("5");
        boxedTapeBackInItsDrive();
        relabelledTapeLiesInItsLibrary();
        movedInstanceSurvives("4", {"2"});
    }
};

using RoadCheck = void (KeptStoresSessionTest::*)();
const std::map<std::string, RoadCheck> kRoadChecks = {
    {"previous_release_demo.sql", &KeptStoresSessionTest::previousReleaseDemo},
    {"kept_d916050_every_road.sql", &KeptStoresSessionTest::everyRoadOfThePreviousRelease},
    {"kept_59edde0_pin_and_unpin.sql", &KeptStoresSessionTest::pinAndUnpin},
    {"kept_59edde0_deleted_scratch_pool.sql", &KeptStoresSessionTest::deletedScratchPool},
    {"kept_59edde0_restore_to_a_deconfigured_datapod.sql", &KeptStoresSessionTest::restoreToADeconfiguredDatapod},
    {"kept_59edde0_moved_instance.sql", &KeptStoresSessionTest::movedInstance},
    {"kept_59edde0_boxed_tape_in_a_drive.sql", &KeptStoresSessionTest::boxedTapeInADrive},
    {"kept_59edde0_relabel_across_libraries.sql", &KeptStoresSessionTest::relabelAcrossLibraries},
};

TEST_P(KeptStoresSessionTest, OpensKeepingEveryInvariantAndItsData) {
    const ytest::KeptStore& kept = GetParam();
    const auto road = kRoadChecks.find(kept.fixture);
    ASSERT_NE(road, kRoadChecks.end()) << kept.fixture << " says nothing of what must survive of it";
    std::string error;
    ASSERT_TRUE(ytest::loadKeptStore(kHost, kept.fixture, &error)) << error;

    // What its build left: the jobs in flight, the jobs each copy holds and
    // on which media, and the index entries of jobs.
    const std::string kActive = "SELECT id FROM jobs WHERE end_time = 0 ORDER BY id";
    const std::string kHeld = "SELECT job_id || '/' || copy_id FROM job_copies ORDER BY job_id, copy_id";
    const std::string kOnMedia = "SELECT job_id || '/' || media_id FROM media_jobs ORDER BY job_id, media_id";
    const std::string kIndexed =
        "SELECT id || '/' || job_id FROM protected_files WHERE job_id IS NOT NULL ORDER BY id";
    const std::vector<std::string> active = readRows(kHost, kActive);
    const std::string held = read(kHeld), onMedia = read(kOnMedia), indexed = read(kIndexed);
    ASSERT_FALSE(held.empty()) << "a kept store holds backups";

    std::vector<ytest::UpgradeBreak> broken;
    ASSERT_TRUE(ytest::upgradeStore(kHost, &broken, &error)) << error;
    for (const ytest::UpgradeBreak& invariant : broken)
        ADD_FAILURE() << "once upgraded it breaks " << invariant.invariant << ": " << invariant.row;

    EXPECT_EQ(read(kHeld), held);
    EXPECT_EQ(read(kOnMedia), onMedia);
    EXPECT_EQ(read(kIndexed), indexed);
    for (const std::string& job : active)
        EXPECT_EQ(read("SELECT end_time = 0 OR (state IN ('Failed', 'Killed') AND EXISTS (SELECT 1 FROM job_reasons r "
                       "WHERE r.job_id = jobs.id)) FROM jobs WHERE id = " +
                       job),
                  "1")
            << "job " << job << " in flight neither goes on nor ended with its reason";

    ASSERT_NO_FATAL_FAILURE(signIn());
    (this->*road->second)();
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptStoresSessionTest, ::testing::ValuesIn(ytest::keptStores()),
                         [](const ::testing::TestParamInfo<ytest::KeptStore>& info) {
                             std::string name;
                             for (const char* c = info.param.fixture; *c && *c != '.'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace kept_stores_session_test
