// Media tracking as the tools show it, each command its own process: a
// Tapetrail policy created, listed, changed, run and deleted; and an export
// location and a container that a medium is put in, refused for deletion
// while in use and deleted afterwards.

#include <sstream>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace tracking_session_test {

using ytest::ProcessRun;
using ytest::runTool;
using ytest::succeeds;

class TrackingSessionTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        if (HasFatalFailure()) return;
        // A completed backup of linux01 to SP_Daily takes the spare BC0001, the tape the runs move.
        ysdk::jobs::NewJob backup;
        backup.target.clientName = "linux01";
        backup.storagePolicyName = "SP_Daily";
        const ysdk::admin::Status completed = ysdk::admin::setJobState(kHost, startJob(backup), "Completed");
        ASSERT_TRUE(completed.ok()) << completed.message;
    }

    // The first cell of each line a listing tool prints.
    std::vector<std::string> firstCells(const std::vector<std::string>& args) {
        std::vector<std::string> cells;
        std::istringstream lines(succeeds("ylist", args));
        for (std::string line; std::getline(lines, line);) cells.push_back(line.substr(0, line.find("  ")));
        return cells;
    }
};

using Cells = std::vector<std::string>;

TEST_F(TrackingSessionTest, APolicyIsCreatedListedChangedRunAndDeleted) {
    EXPECT_EQ(succeeds("ycreate", {"trp", "-trp", "Vault Run", "-srctype", "100", "-srcname", "Tape Library 1",
                                   "-desttype", "200", "-destname", "Offsite Vault", "-sp", "SP_Daily", "-spc",
                                   "Primary"}),
              "Created TapetrailPolicy successfully.\n");
    EXPECT_EQ(firstCells({"trp"}), Cells{"Vault Run"});
    // A rename keeps the definition: the renamed policy's run moves SP_Daily's medium.
    EXPECT_EQ(succeeds("ymodify", {"trp", "-trp", "VAULT RUN", "-newname", "Vault Runs", "-limitcount", "1"}),
              "Modified TapetrailPolicy successfully.\n");
    EXPECT_EQ(firstCells({"trp"}), Cells{"Vault Runs"});

    EXPECT_EQ(succeeds("yoperation", {"tapetrail", "-trp", "vault runs"}),
              "Tapetrail policy command was run successfully.\n");
    EXPECT_EQ(firstCells({"traction"}), (Cells{"ACTIONID", "--------", "1"}));

    // While its picked action is on the way, the policy and the action stay.
    succeeds("yoperation", {"traction", "-tra", "1", "-cmd", "pick"});
    ProcessRun open = runTool("ydelete", {"trp", "-trp", "Vault Runs"});
    EXPECT_EQ(open.status, 2);
    EXPECT_EQ(open.err,
              "trp: Error 0x40000089: The Tapetrail policy Vault Runs has the open action 1 (Picked): reach or abort "
              "it first (yoperation traction -tra 1 -cmd reach, or -cmd abort).\n");
    EXPECT_EQ(firstCells({"trp"}), Cells{"Vault Runs"});
    EXPECT_EQ(firstCells({"traction"}), (Cells{"ACTIONID", "--------", "1"}));
    succeeds("yoperation", {"traction", "-tra", "1", "-cmd", "reach"});
    const std::string reached = succeeds("yinfo", {"media", "-b", "BC0001"});
    EXPECT_NE(reached.find("Offsite Vault"), std::string::npos) << reached;
    // Reached, the action still knows where its tape came from: the policy stays until it is returned.
    ProcessRun away = runTool("ydelete", {"trp", "-trp", "Vault Runs"});
    EXPECT_EQ(away.status, 2);
    EXPECT_EQ(away.err,
              "trp: Error 0x40000089: The Tapetrail policy Vault Runs has the action 1, whose media reached its "
              "destination: return them (yoperation traction -tra 1 -cmd return), or delete the action to leave "
              "them there (-cmd delete), first.\n");
    succeeds("yoperation", {"traction", "-tra", "1", "-cmd", "return"});

    EXPECT_EQ(succeeds("ydelete", {"trp", "-trp", "Vault Runs"}), "Deleted TapetrailPolicy successfully.\n");
    EXPECT_EQ(succeeds("ylist", {"trp"}), "");
    EXPECT_EQ(succeeds("ylist", {"traction"}), "");
    ProcessRun again = runTool("ydelete", {"trp", "-trp", "Vault Runs"});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "trp: Error 0x303: Invalid TapetrailPolicy name Vault Runs\n");
}

TEST_F(TrackingSessionTest, PlacesInUseAreKeptUntilTheyAreFree) {
    succeeds("ycreate", {"location", "-loc", "Vault B", "-type", "transit"});
    succeeds("ycreate", {"container", "-container", "Box B", "-cap", "5"});
    succeeds("ycreate", {"trp", "-trp", "Move", "-srctype", "100", "-srcname", "Tape Library 1", "-desttype", "200",
                         "-destname", "Vault B"});
    succeeds("yoperation", {"tapetrail", "-trp", "Move"});
    succeeds("yoperation", {"traction", "-tra", "1", "-cmd", "container", "-b", "BC0001", "-container", "box b"});
    EXPECT_EQ(firstCells({"location"}), (Cells{"NAME", "----", "Offsite Vault", "Courier Van", "offsite vault",
                                               "Vault B"}));
    EXPECT_EQ(firstCells({"container"}), Cells{"Box B"});

    ProcessRun container = runTool("ydelete", {"container", "-container", "Box B"});
    EXPECT_EQ(container.status, 2);
    EXPECT_EQ(container.err,
              "container: Error 0x400000bd: The container Box B holds the medium BC0001: take it out first "
              "(yoperation traction -cmd container, without -container, takes an action's media out), or bring it "
              "back into its library (ylibrary import).\n");
    // The medium reaches the location, which the policy names too.
    succeeds("yoperation", {"traction", "-tra", "1", "-cmd", "reach"});
    EXPECT_EQ(firstCells({"media", "-loc", "Vault B"}).back(), "BC0001");
    ProcessRun location = runTool("ydelete", {"location", "-loc", "Vault B"});
    EXPECT_EQ(location.status, 2);
    EXPECT_EQ(location.err,
              "location: Error 0x400000bd: The Tapetrail policy Move names the export location as its destination: "
              "change the policy or delete it first (ymodify trp, ydelete trp).\n");

    // The medium comes back and leaves the container, which can go then; the
    // location once no policy names it.
    succeeds("yoperation", {"traction", "-tra", "1", "-cmd", "container"});
    succeeds("yoperation", {"traction", "-tra", "1", "-cmd", "return"});
    EXPECT_EQ(succeeds("ydelete", {"container", "-container", "Box B"}), "Deleted Export Container successfully.\n");
    EXPECT_EQ(runTool("ydelete", {"location", "-loc", "Vault B"}).status, 2);
    succeeds("ydelete", {"trp", "-trp", "Move"});
    EXPECT_EQ(succeeds("ydelete", {"location", "-loc", "vault b"}), "Deleted Export Location successfully.\n");
    EXPECT_EQ(succeeds("ylist", {"container"}), "");
    EXPECT_EQ(firstCells({"location"}), (Cells{"NAME", "----", "Offsite Vault", "Courier Van", "offsite vault"}));
}

}  // namespace tracking_session_test
