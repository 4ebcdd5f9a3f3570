// The walk over the commands (support/StoreWalk.h): its kinds against the
// tools' command table, its reach and answers, its shrinking, and the walk
// itself from a fixed set of seeds, a few hundred steps each against a fresh
// demo Hubcell, in this process and in several tool processes at once, and
// from a store of an earlier build with jobs of every kind in flight, once
// upgraded.
// YCMD_WALK_SEED and YCMD_WALK_STEPS walk another seed for another number of
// steps (./build.sh walk); YCMD_WALK_WORKERS runs its steps in that many tool
// processes at once; YCMD_WALK_SHRINK_STEPS bounds the steps a failure's
// shrinking replays; YCMD_WALK_REACH names a file the reach of the walk is
// added to, and YCMD_WALK_REACH_FILES the files whose reach a long run adds
// up and checks; YCMD_WALK_LEAVE_OUT names checks (an invariant, or the
// walk's own "code_in_its_list: <kind>" ...) a run by hand leaves out, to
// walk on past faults found already.

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "support/OldStores.h"
#include "support/StoreWalk.h"
#include "support/StoreWalkWorld.h"
#include "ysdk/Admin.h"
#include "ysdk/Invariants.h"

namespace store_walk_test {

constexpr uint64_t kSeeds[] = {20250601, 7, 1969, 424242, 31337, 2718281};
constexpr uint64_t kSteps = 300;
// The several-process walk of CI: few steps, as each is a process of its own.
constexpr uint64_t kProcessSeed = 8675309;
constexpr uint64_t kProcessSteps = 36;
constexpr int kProcessWorkers = 3;

// A number from the environment, or the default.
uint64_t fromEnvironment(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// Every verb of the tools' command table: the tool and its word ("" for a
// tool with one command).
struct TableVerb {
    std::string tool;
    std::string word;
};
std::vector<TableVerb> tableVerbs() {
    struct Row {
        const char* tool;
        const char* word;
    };
    static const Row rows[] = {
#define YCMD_SUBCOMMAND(tool, number, word, wrapper, kind, function) {#tool, word},
#include "ycommand/CommandList.h"
    };
    std::vector<TableVerb> verbs;
    const std::set<std::string> oneCommand = {"ylogin", "ylogout", "ycurl"};
    for (const Row& row : rows) {
        // A number without a word, and a wrapper no tool reaches, are no tool's verbs.
        if (std::string(row.tool) == "none" || (!row.word && !oneCommand.count(row.tool))) continue;
        verbs.push_back({row.tool, row.word ? row.word : ""});
    }
    return verbs;
}
std::string verbName(const std::string& tool, const std::string& word) {
    return word.empty() ? tool : tool + " " + word;
}

TEST(StoreWalkKinds, EveryVerbOfTheCommandTableIsAKindOrLeftOutWithItsReason) {
    const std::vector<TableVerb> verbs = tableVerbs();
    ASSERT_GT(verbs.size(), 120u) << "the command table is read whole";
    std::set<std::string> walked, table;
    for (const ytest::WalkKind& kind : ytest::walkKinds()) walked.insert(verbName(kind.tool, kind.verb));
    for (const TableVerb& verb : verbs) {
        const std::string name = verbName(verb.tool, verb.word);
        table.insert(name);
        const auto leftOut = ytest::walkVerbsLeftOut().find(name);
        const bool isLeftOut = leftOut != ytest::walkVerbsLeftOut().end();
        EXPECT_TRUE(walked.count(name) || isLeftOut) << name << " is neither a kind of the walk nor left out";
        EXPECT_FALSE(walked.count(name) && isLeftOut) << name << " is a kind and left out";
        if (isLeftOut) {
            EXPECT_FALSE(leftOut->second.empty()) << name << " is left out without a reason";
        }
    }
    // What the walk names is in the table: a kind of the admin tool aside.
    for (const std::string& name : walked) {
        if (name.rfind("ysdkadmin ", 0) == 0) continue;
        EXPECT_TRUE(table.count(name)) << name << " is no verb of the table";
    }
    for (const auto& [name, reason] : ytest::walkVerbsLeftOut())
        EXPECT_TRUE(table.count(name)) << name << " is left out but no verb of the table";
}

TEST(StoreWalkKinds, EveryCodeAKindListsIsKnownAndNoneIsAStoreFailure) {
    std::set<std::string> names;
    auto check = [](const std::string& where, const std::vector<std::string>& codes) {
        for (const std::string& code : codes) {
            const std::string value = ytest::walkCodeValue(code);
            EXPECT_FALSE(value.empty()) << where << " lists " << code << ", which no list of codes holds";
            EXPECT_NE(value, "0x40000005") << where << " lists the store failure";
        }
    };
    for (const ytest::WalkKind& kind : ytest::walkKinds()) {
        EXPECT_TRUE(names.insert(kind.name).second) << kind.name << " is two kinds";
        EXPECT_GT(kind.weight, 0) << kind.name;
        check(kind.name, kind.codes);
    }
    for (ytest::WalkFlavour flavour : ytest::kWalkFlavours)
        check(std::string("the flavour") + ytest::flavourSuffix(flavour), ytest::walkFlavourCodes(flavour));
    check("what a step answers for something gone", ytest::walkGoneCodes());
    EXPECT_EQ(ytest::walkCodeValue("EntityHasActiveJob"), "0x40000081");
    EXPECT_EQ(ytest::walkCodeValue("EntityHasActiveJobs"), "");
    EXPECT_EQ(ytest::walkCodeValue("entityhasactivejob"), "");
}

TEST(StoreWalkAnswers, TheCodeIsTheFirstErrorPrintedAndAStoreFailureIsSeenInAnyAnswer) {
    const struct {
        const char* what;
        int status;
        std::string output;
        std::string code;
    } cases[] = {
        {"a job started", 0, "4    \n", ""},
        {"a refusal naming its code", 2, "backup: Error 0x40000081: The entity has an active job.\n", "0x40000081"},
        {"a code in capitals", 2, "x: Error 0x400000A7: Waiting.\n", "0x400000a7"},
        {"the first of two", 2, "x: Error 0x303: one\nx: Error 0x302: two\n", "0x303"},
        {"no code", 3, "Deletion declined.\n", "exit 3"},
        {"an admin tool's refusal", 2, "The job is finished already.", "exit 2"},
        {"a store failure", 2, "x: Error 0x40000005: The Hubserve failed to carry out the request.\n", "0x40000005"},
        {"a store failure of the admin tool", 2, "The Hubserve failed to carry out the request.", "0x40000005"},
        {"a store failure in a warning", 0,
         "Created.\nx: Warning: (Error 0x40000005: The Hubserve failed to carry out the request.)\n", "0x40000005"},
    };
    for (const auto& c : cases) EXPECT_EQ(ytest::walkAnswerOf(c.status, c.output).code, c.code) << c.what;
}

// A reach in which every kind that writes succeeded once and every deep state was reached.
ytest::WalkReach fullReach() {
    ytest::WalkReach reach;
    for (const ytest::WalkKind& kind : ytest::walkKinds()) {
        ytest::KindReach& row = reach.kinds[kind.name];
        row.steps = 2;
        row.successes = kind.writes ? 1 : 0;
        row.refusals["0x303"] = kind.writes ? 1 : 2;
    }
    for (const std::string& name : ytest::walkDeepStateNames()) reach.deepStates[name] = 7;
    reach.steps = 2 * ytest::walkKinds().size();
    reach.pastParserAndRights = reach.steps;
    return reach;
}

TEST(StoreWalkReach, ALongRunFailsForEachWritingKindThatNeverSucceededAndEachDeepStateNeverReached) {
    EXPECT_TRUE(fullReach().longRunFailures().empty());
    const std::string writing = "ydelete client";
    const std::string reading = "ylist client";
    const std::string deep = "a moved instance";
    const struct {
        const char* what;
        std::function<void(ytest::WalkReach&)> change;
        std::vector<std::string> failures;
    } cases[] = {
        {"a writing kind refused each time",
         [&](ytest::WalkReach& r) { r.kinds[writing].successes = 0; },
         {"the kind ydelete client never succeeded"}},
        {"a writing kind never drawn",
         [&](ytest::WalkReach& r) { r.kinds.erase(writing); },
         {"the kind ydelete client never succeeded"}},
        {"a writing kind that succeeded only as a twin",
         [&](ytest::WalkReach& r) {
             r.kinds[writing].successes = 0;
             r.kinds[writing + " ~twin"].successes = 1;
         },
         {"the kind ydelete client never succeeded"}},
        {"a writing kind never drawn from upgraded stores, which do not lack it",
         [&](ytest::WalkReach& r) {
             ASSERT_FALSE(ytest::walkKindsUpgradedStoresLack().count(writing));
             r.kinds.erase(writing);
             r.upgradedSteps = r.steps;
         },
         {"the kind ydelete client never succeeded"}},
        {"a reading kind never drawn", [&](ytest::WalkReach& r) { r.kinds.erase(reading); }, {}},
        {"a deep state never reached",
         [&](ytest::WalkReach& r) { r.deepStates[deep] = 0; },
         {"never reached a moved instance"}},
        {"a deep state missing",
         [&](ytest::WalkReach& r) { r.deepStates.erase(deep); },
         {"never reached a moved instance"}},
    };
    for (const auto& c : cases) {
        ytest::WalkReach reach = fullReach();
        c.change(reach);
        EXPECT_EQ(reach.longRunFailures(), c.failures) << c.what;
    }
    ASSERT_TRUE(ytest::walkKinds()[0].writes) << "the first kind writes";
}

TEST(StoreWalkReach, TheReachOfSeveralRunsAddsUpThroughItsText) {
    ytest::WalkReach one = fullReach(), two;
    two.kinds["ydelete client"].steps = 5;
    two.kinds["ydelete client"].refusals["0x40000081"] = 5;
    two.deepStates["a moved instance"] = 3;
    two.deepStates["a kept twin"] = 0;
    two.steps = 5;
    two.reachedHubserve = 4;
    two.upgradedSteps = 5;
    ytest::WalkReach sum;
    ASSERT_TRUE(ytest::WalkReach::read(one.text(), &sum));
    ASSERT_TRUE(ytest::WalkReach::read(two.text(), &sum));
    EXPECT_EQ(sum.kinds["ydelete client"].steps, 7u);
    EXPECT_EQ(sum.kinds["ydelete client"].successes, 1u);
    EXPECT_EQ(sum.kinds["ydelete client"].refusals["0x40000081"], 5u);
    EXPECT_EQ(sum.kinds["ydelete client"].refusals["0x303"], 1u);
    EXPECT_EQ(sum.deepStates["a moved instance"], 3u) << "the earliest step counts";
    EXPECT_EQ(sum.deepStates["a kept twin"], 7u) << "a state one run reached is reached";
    EXPECT_EQ(sum.steps, one.steps + 5);
    EXPECT_EQ(sum.pastParserAndRights, one.pastParserAndRights);
    EXPECT_EQ(sum.reachedHubserve, one.reachedHubserve + 4);
    EXPECT_EQ(sum.upgradedSteps, 5u) << "the steps walked from upgraded stores count apart";
    for (const char* broken :
         {"kind\tx\tone\t2\n", "steps\t1\n", "steps\t1\t1\t1\n", "deep\ta\n", "kind\tx\t1\t1\t0x303\n", "what\n"}) {
        ytest::WalkReach ignored;
        EXPECT_FALSE(ytest::WalkReach::read(broken, &ignored)) << broken;
    }
    const std::string table = sum.table();
    EXPECT_NE(table.find("ydelete client"), std::string::npos) << table;
    EXPECT_NE(table.find("0x40000081x5"), std::string::npos) << table;
}

class StoreWalkRunTest : public ytest::DemoHubserveTest {};

// A store failure is never a refusal like another: the walk stops at it, and
// its shrunk replay holds the one step that met it.
TEST_F(StoreWalkRunTest, AStoreFailureFailsTheWalkAndItsReplayShrinksToTheStepThatMetIt) {
    ysdk::admin::Fault fault;
    fault.call = "YSDKBackup";
    fault.code = 0x40000005;
    ASSERT_TRUE(ysdk::admin::setFault(kDemoHost, fault).ok());
    const std::string failure = ytest::walkSeed(*store, kDemoHost, root, 20250601, 400);
    ASSERT_NE(failure.find("broke no_store_failure: yoperation backup"), std::string::npos) << failure;
    EXPECT_NE(failure.find("Shrunk to 1 steps, which break no_store_failure: yoperation backup"), std::string::npos)
        << failure;
    EXPECT_NE(failure.find("# step 1: yoperation backup\n\"$bin/yoperation\" backup -c "), std::string::npos)
        << failure;
    EXPECT_EQ(failure.find("# step 2"), std::string::npos) << failure;
}

// A walk given another store than a fresh demo Hubcell saves that store when
// it fails, as it was given, and its replay script begins from a copy of it.
TEST_F(StoreWalkRunTest, AWalkFromAGivenStoreSavesItAndItsReplayBeginsFromIt) {
    ytest::writeFile(root + "/given.sql", "INSERT INTO locations(name, type) VALUES ('Given Vault', 6);\n");
    ASSERT_TRUE(ysdk::admin::loadHubcell(kDemoHost, root + "/given.sql").ok());
    ysdk::admin::Fault fault;
    fault.call = "YSDKBackup";
    fault.code = 0x40000005;
    ASSERT_TRUE(ysdk::admin::setFault(kDemoHost, fault).ok());
    const std::string saved = root + "/given.db";
    const std::string failure =
        ytest::walkSeed(*store, kDemoHost, root, 20250601, 400, nullptr, ytest::kWalkShrinkSteps, saved);
    ASSERT_NE(failure.find("The store it began with is saved in " + saved), std::string::npos) << failure;
    EXPECT_NE(failure.find("\ncp " + saved + " \"$YCOMMAND_HOME\"/hubserve/"), std::string::npos) << failure;
    EXPECT_EQ(failure.find("tests/fixtures/demo.sql"), std::string::npos) << "the demo is not loaded: " << failure;
    // The saved store is the one given: the row added, none of the walk's own set-up.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(saved.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(db, sqlite3_close);
    ysdk::Statement given(db,
                          "SELECT (SELECT count(*) FROM locations WHERE name = 'Given Vault'), "
                          "(SELECT count(*) FROM users WHERE name = 'operator')");
    ASSERT_EQ(given.step(), ysdk::Statement::Step::Row);
    EXPECT_EQ(given.integer(0), 1);
    EXPECT_EQ(given.integer(1), 0) << "the walk's second user is its set-up's";
}

// The seam of the several-process walk: a tool process asked to hold does not
// write until another process removes its file, and others act meanwhile.
TEST_F(StoreWalkRunTest, AHeldCallWritesOnlyOnceReleasedWhileOthersAct) {
    const std::string holds = root + "/holds";
    ASSERT_EQ(mkdir(holds.c_str(), 0700), 0);
    const ytest::StartedTool held =
        ytest::startTool({"ycreate", {"location", "-loc", "Alpha"}}, {{"YCMD_TEST_HOLD_WRITES", holds}});
    const std::string file = holds + "/" + std::to_string(held.pid);
    struct stat status {};
    for (int waited = 0; waited < 30000 && stat(file.c_str(), &status) != 0 && !ytest::toolEnded(held); ++waited)
        usleep(1000);
    ASSERT_EQ(stat(file.c_str(), &status), 0) << "the call holds before its write";
    EXPECT_EQ(ytest::runTool("ycreate", {"location", "-loc", "Beta"}).status, 0) << "another process acts";
    const std::string listed = ytest::runTool("ylist", {"location"}).out;
    EXPECT_NE(listed.find("Beta"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("Alpha"), std::string::npos) << "nothing written while held: " << listed;
    EXPECT_FALSE(ytest::toolEnded(held));
    ASSERT_EQ(unlink(file.c_str()), 0);
    const ytest::ProcessRun run = ytest::finishTool(held);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ytest::runTool("ylist", {"location"}).out.find("Alpha"), std::string::npos);
}

// A round of tool processes may kill a job and delete its subclient, which
// takes the killed job along: the walk's record of active jobs deleted keeps
// that job out, and holds a job deleted while still active.
TEST_F(StoreWalkRunTest, TheRecordOfActiveJobsDeletedHoldsOnlyJobsDeletedWhileActive) {
    ASSERT_TRUE(ytest::recordDeletedActiveJobs(store->handle()));
    const std::vector<std::string> archiveLogs = {"-c",   "db01", "-a",      "Y_ORACLE", "-i",
                                                  "SHOP", "-b",   "default", "-s",       "archivelogs"};
    std::vector<std::string> backup = {"backup", "-t", "Y_DIFF"};
    backup.insert(backup.end(), archiveLogs.begin(), archiveLogs.end());
    const ytest::ProcessRun killed = ytest::runTool("yoperation", backup);
    ASSERT_EQ(killed.status, 0) << killed.err;
    const std::string killedJob = killed.out.substr(0, killed.out.find_first_not_of("0123456789"));
    ASSERT_EQ(ytest::runTool("yoperation", {"jobcontrol", "-o", "kill", "-j", killedJob}).status, 0);
    std::vector<std::string> deletion = {"subclient"};
    deletion.insert(deletion.end(), archiveLogs.begin(), archiveLogs.end());
    const ytest::ProcessRun deleted = ytest::runTool("ydelete", deletion);
    ASSERT_EQ(deleted.status, 0) << deleted.out << deleted.err;
    const ytest::ProcessRun active =
        ytest::runTool("yoperation", {"backup", "-c", "web01", "-a", "Y_LINUX_FS", "-i", "DefaultInstanceName", "-b",
                                      "defaultBackupSet", "-s", "default", "-t", "Y_INC"});
    ASSERT_EQ(active.status, 0) << active.err;
    const std::string activeJob = active.out.substr(0, active.out.find_first_not_of("0123456789"));
    leaveInvariantUnchecked("active_job_stays", "the test deletes an active job, as a fault would");
    ytest::writeFile(root + "/fault.sql", "DELETE FROM jobs WHERE id = " + activeJob + ";\n");
    ASSERT_TRUE(ysdk::admin::loadHubcell(kDemoHost, root + "/fault.sql").ok());

    ysdk::Statement gone(store->handle(), "SELECT count(*) FROM jobs WHERE id IN (?1, ?2)",
                         {std::stoll(killedJob), std::stoll(activeJob)});
    ASSERT_EQ(gone.step(), ysdk::Statement::Step::Row);
    EXPECT_EQ(gone.integer(0), 0) << "the killed job went with its subclient";
    ysdk::Statement recorded(store->handle(), std::string("SELECT group_concat(job) FROM ") + ytest::kDeletedActiveJobs,
                             {});
    ASSERT_EQ(recorded.step(), ysdk::Statement::Step::Row);
    EXPECT_EQ(recorded.text(0), activeJob);
}

// Every check awaiting a mend names an invariant (alone, or after a kind of
// step: left out only after that kind) or one of the walk's own checks after
// a kind, and the road that breaks it.
TEST(StoreWalkChecks, EveryCheckAwaitingAMendIsOne) {
    const std::vector<std::string> own = {"refused_step_changes_nothing",
                                          "reading_step_changes_nothing",
                                          "success_keeps_its_promise",
                                          "writing_step_promises",
                                          "code_in_its_list",
                                          "no_store_failure",
                                          "success_reaches_its_names",
                                          "success_warns",
                                          "store_as_the_model_holds"};
    auto isKind = [](const std::string& name) {
        return std::any_of(ytest::walkKinds().begin(), ytest::walkKinds().end(), [&](const ytest::WalkKind& kind) {
            for (ytest::WalkFlavour flavour : ytest::kWalkFlavours)
                if (kind.name + ytest::flavourSuffix(flavour) == name) return true;
            return false;
        });
    };
    for (const auto& [name, mend] : ytest::walkChecksAwaitingMends()) {
        const size_t colon = name.find(": ");
        const std::string check = name.substr(0, colon);
        const bool ownCheck = std::find(own.begin(), own.end(), check) != own.end();
        const bool invariant = std::any_of(ysdk::invariants().begin(), ysdk::invariants().end(),
                                           [&](const ysdk::Invariant& known) { return known.name == check; });
        EXPECT_TRUE((ownCheck || invariant) &&
                    (colon == std::string::npos ? invariant : isKind(name.substr(colon + 2))))
            << name;
        EXPECT_FALSE(mend.road.empty()) << name << " names no road";
        EXPECT_GT(mend.steps, 0u) << name;
    }
}

// Every check awaiting a mend is still broken by its seed's walk: an entry
// whose check the walk no longer breaks fails here, so that it leaves the list.
class StoreWalkAwaitingMendTest : public ytest::DemoHubserveTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(StoreWalkAwaitingMendTest, TheWalkStillBreaksIt) {
    const ytest::WalkAwaitingMend& mend = ytest::walkChecksAwaitingMends().at(GetParam());
    EXPECT_NE(ytest::walkBreaking(*store, kDemoHost, root, GetParam(), mend.seed, mend.steps), "")
        << "the walk of seed " << mend.seed << " no longer breaks " << GetParam() << " (" << mend.road
        << "): its mend landed, so it leaves the list";
}

std::vector<std::string> checksAwaitingMends() {
    std::vector<std::string> names;
    for (const auto& [name, mend] : ytest::walkChecksAwaitingMends()) names.push_back(name);
    return names;
}
INSTANTIATE_TEST_SUITE_P(Checks, StoreWalkAwaitingMendTest, ::testing::ValuesIn(checksAwaitingMends()));
// The list is empty while no mend is under way.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StoreWalkAwaitingMendTest);

// The demo Hubcell's fixture for a walk by hand, which leaves the invariants
// YCMD_WALK_LEAVE_OUT names out of the end-of-test check too.
class WalkByHandTest : public ytest::DemoHubserveTest {
protected:
    void SetUp() override {
        DemoHubserveTest::SetUp();
        const std::vector<ysdk::Invariant>& all = ysdk::invariants();
        for (const std::string& check : ytest::walkChecksLeftOutByHand())
            if (std::any_of(all.begin(), all.end(), [&](const ysdk::Invariant& known) { return known.name == check; }))
                leaveInvariantUnchecked(check, "the walk by hand leaves it out (YCMD_WALK_LEAVE_OUT)");
    }
};

// Walks a seed of the fixed ones, or the seed YCMD_WALK_SEED names (walked
// by the first fixed seed's test alone), over the store of `host`; prints
// its reach and adds it to the file a long run sums. A walk over another
// store than the demo Hubcell names where a failure saves it (`savedStart`,
// to which the seed and ".db" are added); one from an upgraded store says so
// in its reach.
void walkFromEnvironment(ysdk::Store& store, const std::string& host, const std::string& root, uint64_t fixedSeed,
                         uint64_t firstFixedSeed, uint64_t fixedSteps, const std::string& savedStart = "",
                         bool upgraded = false) {
    const bool byHand = std::getenv("YCMD_WALK_SEED") != nullptr;
    if (byHand && fixedSeed != firstFixedSeed) GTEST_SKIP() << "YCMD_WALK_SEED walks one seed";
    const uint64_t seed = fromEnvironment("YCMD_WALK_SEED", fixedSeed);
    const uint64_t steps = fromEnvironment("YCMD_WALK_STEPS", fixedSteps);
    const int workers = static_cast<int>(fromEnvironment("YCMD_WALK_WORKERS", 0));
    const uint64_t shrink = fromEnvironment("YCMD_WALK_SHRINK_STEPS", ytest::kWalkShrinkSteps);
    const std::string saved = savedStart.empty() ? "" : savedStart + "-" + std::to_string(seed) + ".db";
    ytest::WalkReach reach;
    const std::string failure =
        workers > 0 ? ytest::walkSeedInProcesses(store, host, root, seed, steps, workers, &reach, shrink, saved)
                    : ytest::walkSeed(store, host, root, seed, steps, &reach, shrink, saved);
    if (!failure.empty()) ADD_FAILURE() << failure;
    if (upgraded) reach.upgradedSteps = reach.steps;
    std::cout << reach.table();
    if (const char* file = std::getenv("YCMD_WALK_REACH"); file && *file) {
        ytest::WalkReach sum;
        ASSERT_TRUE(ytest::WalkReach::read(ytest::readFile(file), &sum)) << file;
        sum.add(reach);
        ytest::writeFile(file, sum.text());
    }
}

class StoreWalkTest : public WalkByHandTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(StoreWalkTest, EveryStepKeepsEveryInvariant) {
    walkFromEnvironment(*store, kDemoHost, root, GetParam(), kSeeds[0], kSteps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StoreWalkTest, ::testing::ValuesIn(kSeeds));

// The upgrade walks: each from a store an earlier build left, upgraded by
// opening it, keeping every invariant, and walked on, its jobs in flight
// moved on by the walk's steps. The stores: one as the build before the
// schema step "what a job reads" left it, holding a small Hubcell with a job
// of every kind in flight, and each store kept in the project
// (ytest::keptStores()). By hand (YCMD_WALK_SEED) a seed walks the store its
// remainder by their number picks, so that consecutive seeds walk them all.
struct UpgradeStart {
    const char* fixture;  // a kept store; null for the one made at the step
    uint64_t seed;
    uint64_t steps;
};
std::vector<UpgradeStart> upgradeStarts() {
    std::vector<UpgradeStart> starts = {{nullptr, 19, 100}};
    uint64_t seed = 4051;
    for (const ytest::KeptStore& kept : ytest::keptStores()) starts.push_back({kept.fixture, seed++, 25});
    return starts;
}
std::string upgradeStartName(const ::testing::TestParamInfo<UpgradeStart>& info) {
    std::string name = info.param.fixture ? info.param.fixture : "jobs_in_flight_before_what_a_job_reads";
    name = name.substr(0, name.find('.'));
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// The fixture of a walk by hand, its installation then configured for the
// old store's host, whose store the walk is given once upgraded.
class StoreWalkUpgradeTest : public WalkByHandTest, public ::testing::WithParamInterface<UpgradeStart> {
protected:
    static constexpr const char* kOldHost = "old.example.com";

    void SetUp() override {
        WalkByHandTest::SetUp();
        if (HasFatalFailure()) return;
        if (const char* byHand = std::getenv("YCMD_WALK_SEED"); byHand && *byHand) {
            const std::vector<UpgradeStart> starts = upgradeStarts();
            if (starts[std::strtoull(byHand, nullptr, 10) % starts.size()].fixture != GetParam().fixture)
                GTEST_SKIP() << "YCMD_WALK_SEED walks the store its remainder picks";
        }
        store.reset();
        setSetting("Hubserve", "host", kOldHost);
        std::string error;
        if (GetParam().fixture) {
            ASSERT_TRUE(ytest::loadKeptStore(kOldHost, GetParam().fixture, &error)) << error;
        } else {
            ASSERT_TRUE(ytest::makeStoreWithJobsInFlight(kOldHost, ytest::stepNamed("what a job reads"), &error))
                << error;
        }
        const YSDKResult opened = ysdk::Store::open(kOldHost, &store);
        ASSERT_EQ(opened, 0) << "the store upgrades as it opens: " << YSDKGetErrorString(&opened);
        std::vector<ysdk::admin::BrokenInvariant> broken;
        size_t checked = 0;
        ASSERT_TRUE(ysdk::admin::checkStore(kOldHost, &broken, &checked).ok());
        ASSERT_GT(checked, 0u);
        // The open ran every repair: nothing is left for an administrator to mend.
        for (const ysdk::admin::BrokenInvariant& invariant : broken)
            ADD_FAILURE() << "the upgraded store breaks " << invariant.name << ": " << invariant.rows.front();
        ASSERT_TRUE(broken.empty());
        if (!GetParam().fixture) {
            // Jobs are still in flight once upgraded, for the walk to move on.
            ysdk::Statement active(store->handle(), "SELECT count(*) FROM jobs WHERE end_time = 0");
            ASSERT_EQ(active.step(), ysdk::Statement::Step::Row);
            ASSERT_GT(active.integer(0), 0) << "no job in flight after the upgrade";
        }
        ysdk::admin::Status status = ysdk::admin::useTestPasswordCost(kOldHost);
        ASSERT_TRUE(status.ok()) << status.message;
        status = ysdk::admin::addUser(kOldHost, ytest::kWalkFirstUser, ytest::kWalkPassword, true);
        ASSERT_TRUE(status.ok()) << status.message;
        status = ysdk::admin::signIn(kOldHost, ytest::kWalkFirstUser);
        ASSERT_TRUE(status.ok()) << status.message;
        watchStores();
    }
};

TEST_P(StoreWalkUpgradeTest, EveryStepAfterTheUpgradeKeepsEveryInvariant) {
    // Saved where the installation's removal leaves it, for the replay script.
    const char* temporary = std::getenv("TMPDIR");
    const std::string saved = std::string(temporary && *temporary ? temporary : "/tmp") + "/ycommand-walk-upgraded-" +
                              upgradeStartName({GetParam(), 0});
    walkFromEnvironment(*store, kOldHost, root, GetParam().seed, GetParam().seed, GetParam().steps, saved, true);
}

INSTANTIATE_TEST_SUITE_P(Upgraded, StoreWalkUpgradeTest, ::testing::ValuesIn(upgradeStarts()), upgradeStartName);

// Several tool processes walk one store, one of each round held between its
// checks and its write while the others act.
TEST_F(StoreWalkRunTest, SeveralProcessesKeepEveryInvariant) {
    if (std::getenv("YCMD_WALK_SEED") != nullptr) GTEST_SKIP() << "YCMD_WALK_SEED walks its own seeds";
    ytest::WalkReach reach;
    const std::string failure =
        ytest::walkSeedInProcesses(*store, kDemoHost, root, kProcessSeed, kProcessSteps, kProcessWorkers, &reach);
    EXPECT_EQ(failure, "");
    std::cout << reach.table();
    EXPECT_EQ(reach.steps, kProcessSteps);
}

// A long run: the reach its seeds added to their files, summed, fails for
// each writing kind that never succeeded and each deep state never reached.
TEST(StoreWalkLongRun, EveryWritingKindSucceededAndEveryDeepStateWasReached) {
    const char* files = std::getenv("YCMD_WALK_REACH_FILES");
    if (!files || !*files) GTEST_SKIP() << "a long run names its reach files (./build.sh walk)";
    ytest::WalkReach sum;
    std::istringstream names(files);
    for (std::string file; names >> file;) ASSERT_TRUE(ytest::WalkReach::read(ytest::readFile(file), &sum)) << file;
    std::cout << sum.table();
    for (const std::string& failure : sum.longRunFailures()) ADD_FAILURE() << failure;
    EXPECT_GE(sum.pastParserAndRights * 10, sum.steps * 6) << "at least 60% of the steps get past the parser and "
                                                              "the rights";
}

}  // namespace store_walk_test
