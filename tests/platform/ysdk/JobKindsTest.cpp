// The table of job kinds, walked both ways: every kind is the row written out
// here, known to the rights and to the model of where a job's data lives, and
// started by a starter (tests/platform/ysdk/JobStarters.h) through its call,
// or through the admin API when no call starts it; every job a starter
// starts is of a kind of the table, and every job the platform's sources
// start stores its operation from the table.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ysdk/JobStarters.h"
#include "support/Hubserve.h"
#include "ysdk/JobData.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Rights.h"

namespace job_kinds_test {

using ysdk::Right;
using ysdk::data::Reads;
using ysdk::data::Writes;

// The kinds of job, written out: the operation, the call that starts it,
// what it writes and what it reads.
struct Kind {
    std::string_view operation;
    std::string_view startedBy;
    Writes writes;
    Reads reads;
};
constexpr Kind kKinds[] = {
    {"Backup", "YSDKBackup", Writes::PrimaryCopy, Reads::Nothing},
    {"DR Backup", "YSDKERBackup", Writes::PrimaryCopy, Reads::Nothing},
    {"Restore", "YSDKRestore", Writes::Nothing, Reads::AnyCopy},
    {"Aux Copy", "YSDKAuxCopy", Writes::AuxCopyTargets, Reads::SourceCopy},
    {"Data Aging", "YSDKAgeData", Writes::Nothing, Reads::Nothing},
    {"Upgrade", "YSDKYendralUpdate", Writes::Nothing, Reads::Nothing},
    {"Automatic Update", "YSDKYendralUpdate", Writes::Nothing, Reads::Nothing},
    {"Task", "YSDKQExecute", Writes::Nothing, Reads::Nothing},
    {"Archive", "", Writes::PrimaryCopy, Reads::Nothing},
};

// The right that steers a job started through the call: the call's own;
// the administrator's for a job no call starts.
Right rightOfStarting(std::string_view call) {
    const ysdk::CallRight* row = call.empty() ? nullptr : ysdk::findCallRight(call);
    return row ? row->right : Right::Administrator;
}

TEST(JobKindsTableTest, EveryKindIsItsRowAndKnownToTheRightsAndTheDataModel) {
    std::set<std::string_view> written;
    for (const Kind& kind : kKinds) written.insert(kind.operation);
    for (const ysdk::JobKind& kind : ysdk::jobKinds()) {
        SCOPED_TRACE(std::string(kind.operation));
        EXPECT_EQ(written.erase(kind.operation), 1u) << "a kind of the table that this test does not write out";
        for (const Kind& expected : kKinds) {
            if (expected.operation != kind.operation) continue;
            EXPECT_EQ(kind.startedBy, expected.startedBy);
            EXPECT_EQ(kind.writes, expected.writes);
            EXPECT_EQ(kind.reads, expected.reads);
        }
        if (!kind.startedBy.empty()) {
            EXPECT_NE(ysdk::findCallRight(kind.startedBy), nullptr) << kind.startedBy << " has no row of rights";
        }
        EXPECT_EQ(ysdk::steeringRight(kind.operation), rightOfStarting(kind.startedBy));
        EXPECT_EQ(ysdk::data::writesOf(kind.operation), std::optional<Writes>(kind.writes));
        EXPECT_EQ(ysdk::data::readsOf(kind.operation), std::optional<Reads>(kind.reads));
    }
    EXPECT_EQ(written, std::set<std::string_view>{}) << "kinds written out here that the table lacks";
}

// Operations compare without regard to case, and only whole.
TEST(JobKindsTableTest, AnOperationFindsItsKindInAnyCaseAndNoNearMiss) {
    const ysdk::JobKind* auxCopy = ysdk::findJobKind("Aux Copy");
    ASSERT_NE(auxCopy, nullptr);
    EXPECT_EQ(ysdk::findJobKind("AUX copy"), auxCopy);
    EXPECT_EQ(ysdk::findJobKind("archive"), ysdk::findJobKind("Archive"));
    EXPECT_NE(ysdk::findJobKind("archive"), nullptr);
    for (const char* miss : {"Aux Cop", "Aux Copys", "AuxCopy", " Aux Copy", "Backup Copy", ""})
        EXPECT_EQ(ysdk::findJobKind(miss), nullptr) << miss;
    EXPECT_EQ(ysdk::kJobOperation<"Aux Copy">, "Aux Copy");
}

// The operations the platform's sources store for the jobs they start: any
// literal text, which would bypass the table (kJobOperation).
std::vector<std::string> literalOperations() {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ytest::sourcePath("platform"))) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string text = ytest::readFile(entry.path().string());
        for (const std::string start : {"operation = \"", "operation{\""})
            for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
                found.push_back(entry.path().filename().string() + ": " + text.substr(at, text.find('\n', at) - at));
    }
    return found;
}

TEST(JobKindsTableTest, ThePlatformStartsJobsWithTheOperationsOfTheTable) {
    const std::string backup = ytest::readFile(ytest::sourcePath("platform/ysdk/Backup.cpp"));
    ASSERT_NE(backup.find("kJobOperation<\"Backup\">"), std::string::npos) << "the sources were not read";
    EXPECT_EQ(literalOperations(), std::vector<std::string>{});
}

class JobKindsStartersTest : public ytest::HubserveSessionTest {
protected:
    JobKindsStartersTest() : HubserveSessionTest({"job_data.sql"}) {}
};

// Every starter starts a job of a kind of the table, through a call whose
// right is the one that steers the kind; every kind is started by a starter
// through its own call (the admin API for the kind no call starts).
TEST_F(JobKindsStartersTest, EveryKindHasAStarterAndEveryStarterStartsAKindOfTheTable) {
    changeHubcell(jobdata::kReadByRestores);
    std::set<std::pair<std::string, std::string>> started;  // operation, call
    std::vector<jobdata::Starter> starters(std::begin(jobdata::kStarters), std::end(jobdata::kStarters));
    starters.insert(starters.end(), std::begin(jobdata::kMoreStarters), std::end(jobdata::kMoreStarters));
    for (const jobdata::Starter& starter : starters) {
        SCOPED_TRACE(starter.call.empty() ? std::string("the admin API") : std::string(starter.call));
        const int64_t job = starter.start();
        ASSERT_GT(job, 0);
        const std::string operation = readJob(job).operation;
        const ysdk::JobKind* kind = ysdk::findJobKind(operation);
        ASSERT_NE(kind, nullptr) << "a job of " << operation << ", a kind the table lacks";
        EXPECT_EQ(operation, kind->operation) << "stored as its row spells it";
        EXPECT_EQ(rightOfStarting(starter.call), ysdk::steeringRight(operation))
            << "whoever may start a job of " << operation << " may steer it";
        started.insert({operation, std::string(starter.call)});
    }
    for (const ysdk::JobKind& kind : ysdk::jobKinds())
        EXPECT_EQ(started.count({std::string(kind.operation), std::string(kind.startedBy)}), 1u)
            << "no starter starts a job of " << kind.operation << " through "
            << (kind.startedBy.empty() ? std::string_view("the admin API") : kind.startedBy);
}

}  // namespace job_kinds_test
