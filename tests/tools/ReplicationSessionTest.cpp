// A replication set made by one tool process gets a pair from the next, and
// later processes list, start and suspend it: sets and pairs live in the
// Hubserve, not in any process.

#include <string>

#include "support/CommandTest.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"

namespace replication_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class ReplicationSessionTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath("replication.sql")).ok());
    }

    // The pair listing of the new set.
    std::string listed() {
        ProcessRun run = runTool("ylist", {"replicationpair", "-c", "replix", "-rsn", "offsite"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
};

TEST_F(ReplicationSessionTest, ASetAndPairAreListedStartedAndSuspendedByLaterProcesses) {
    ProcessRun set = runTool("ycreate", {"repset", "-c", "replix", "-a", "Y_FILE_REPLICATION", "-n", "Offsite",
                                         "-dh", "dest01", "-commonbasefolder", "/backup"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "Created repset successfully.\n");

    ProcessRun pair = runTool("ycreate", {"replicationpair", "-c", "replix", "-a", "Y_FILE_REPLICATION", "-repset",
                                          "Offsite", "-spath", "/srv/www", "-commonbasefolder", "y"});
    ASSERT_EQ(pair.status, 0) << pair.err;
    EXPECT_EQ(pair.out, "Created  Replication Pair Successfully.\n");

    // The new pair (37: the fixture's pairs end at 36), its destination built
    // from the base folder, in the state given.
    const auto table = [](const std::string& state) {
        const size_t width = state.size() + 4;
        return ytest::Line({{"ID", 6}, {"SOURCE PATH", 15}, {"DESTINATION PATH", 20}, {"STATUS", width}}) +
               ytest::Line({{"--", 6}, {"-----------", 15}, {"----------------", 20}, {"------", width}}) +
               ytest::Line({{"37", 6}, {"/srv/www", 15}, {"/backup\\/srv/www", 20}, {state, width}});
    };
    EXPECT_EQ(listed(), table("NewPair"));

    ProcessRun start = runTool("yoperation", {"replication", "-c", "replix", "-rsn", "Offsite", "-rpi", "37", "-o",
                                              "start"});
    EXPECT_EQ(start.status, 0) << start.err;
    EXPECT_EQ(start.out, "Replication operation successful\n") << "the tool ends the line";
    EXPECT_EQ(listed(), table("Replicating"));

    ProcessRun suspend = runTool("yoperation", {"replication", "-c", "replix", "-rsn", "Offsite", "-o", "suspend"});
    EXPECT_EQ(suspend.status, 0) << suspend.err;
    EXPECT_EQ(listed(), table("Paused"));

    ProcessRun again = runTool("yoperation", {"replication", "-c", "replix", "-rsn", "Offsite", "-o", "suspend"});
    EXPECT_EQ(again.status, 2) << "a paused pair does not suspend again";
    EXPECT_NE(again.err.find("replication: Error 0x40000022"), std::string::npos) << again.err;
}

}  // namespace replication_session_test
