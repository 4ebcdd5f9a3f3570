// Storage policies and copies deleted by one tool process are gone for the
// next: a backup lies on a policy's copies, a copy is deleted after the
// operator types yes, and the policy itself, once no subclient backs up to
// it, after a no and then a yes; a retried deletion never takes a copy named
// like the one it deleted.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/Hubserve.h"
#include "ysdk/Admin.h"

namespace policy_delete_session_test {

using ytest::ProcessRun;
using ytest::runTool;

const std::string kArchiverPrompt =
    "Deleting this entity will result in pruning archiver jobs. \nTo confirm this action ,type yes or no: \n";
const std::string kReferenceCopyPrompt =
    "Deleting this entity will result in pruning Reference Copy jobs. New reference copy jobs may not run on "
    "associated reference copy subclients. \nTo confirm this action ,type yes or no: \n";

class PolicyDeleteSessionTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath("policydeletes.sql")).ok());
    }

    // The names a listing tool prints, one a line, in its order.
    std::vector<std::string> listed(const std::vector<std::string>& args) {
        ProcessRun run = runTool("ylist", args);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> names;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            names.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        return names;
    }

    // Starts a job with a tool and completes it; answers its id.
    std::string completed(const std::vector<std::string>& args) {
        ProcessRun run = runTool("yoperation", args);
        EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
        const std::string id = run.out.substr(0, run.out.find(' '));
        ProcessRun state = runTool("ysdkadmin", {"jobstate", kHost, id, "Completed"});
        EXPECT_EQ(state.status, 0) << state.err;
        return id;
    }

    std::string copiesOfJob(const std::string& jobId) {
        ProcessRun run = runTool("ysdkadmin", {"copies", kHost, jobId});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    void markArchived(const char* kind, const char* id, const char* bits) {
        ProcessRun run = runTool("ysdkadmin", {"archived", kHost, kind, id, bits});
        EXPECT_EQ(run.status, 0) << run.err;
    }
};

TEST_F(PolicyDeleteSessionTest, ACopyAndThenItsPolicyAreDeletedAsTheOperatorAnswers) {
    const std::string backup = completed({"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet",
                                          "-s", "snapdata", "-t", "Y_FULL"});
    completed({"auxcopy", "-sp", "SP_Snap", "-spc", "Vault"});
    EXPECT_EQ(copiesOfJob(backup), "SP_Snap\tPrimary\nSP_Snap\tVault\n");
    EXPECT_EQ(listed({"spcopy", "-sp", "SP_Snap"}),
              (std::vector<std::string>{"Primary", "Primary Snap", "Vault Snap", "Vault"}));

    // Vault (23) holds data that archiver jobs rely on.
    markArchived("spcopy", "23", "1");
    ProcessRun copy = runTool("ydelete", {"spcopy", "-sp", "sp_snap", "-spc", "vault"}, "yes\n");
    EXPECT_EQ(copy.status, 0) << copy.err;
    EXPECT_EQ(copy.out, "Deleted storage policy copy successfully.\n");
    EXPECT_EQ(copy.err, kArchiverPrompt);
    EXPECT_EQ(listed({"spcopy", "-sp", "SP_Snap"}),
              (std::vector<std::string>{"Primary", "Primary Snap", "Vault Snap"}));
    EXPECT_EQ(copiesOfJob(backup), "SP_Snap\tPrimary\n");

    // The subclient snapdata still backs up to SP_Snap: the deletion is refused, naming it.
    ProcessRun used = runTool("ydelete", {"sp", "-sp", "SP_Snap", "-skc"});
    EXPECT_EQ(used.status, 2);
    EXPECT_EQ(used.err, "sp: Error 0x40000080: The storage policy SP_Snap is still used by subclient "
                        "linux01/DefaultInstanceName/defaultBackupSet/snapdata.\n");
    ProcessRun moved = runTool("ymodify", {"subclient", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet",
                                           "-s", "snapdata", "-sp", "SP_Daily"});
    ASSERT_EQ(moved.status, 0) << moved.err;

    // SP_Snap (20) holds data that reference copy jobs rely on.
    markArchived("sp", "20", "2");
    ProcessRun declined = runTool("ydelete", {"sp", "-sp", "SP_Snap"}, "no\n");
    EXPECT_EQ(declined.status, 3) << declined.err;
    EXPECT_EQ(declined.out, "");
    EXPECT_EQ(declined.err, kReferenceCopyPrompt);
    std::vector<std::string> policies = listed({"sp"});
    EXPECT_NE(std::find(policies.begin(), policies.end(), "SP_Snap"), policies.end());

    ProcessRun policy = runTool("ydelete", {"sp", "-sp", "SP_Snap"}, "maybe\nyes\n");
    EXPECT_EQ(policy.status, 0) << policy.err;
    EXPECT_EQ(policy.out, "Invalid input please enter yes or no\nDeleted storage policy successfully.\n");
    policies = listed({"sp"});
    EXPECT_EQ(std::find(policies.begin(), policies.end(), "SP_Snap"), policies.end());
    EXPECT_EQ(copiesOfJob(backup), "");
}

TEST_F(PolicyDeleteSessionTest, APolicyCreatedByOneProcessIsDeletedByAnother) {
    ProcessRun created = runTool("ycreate", {"sp", "-sp", "SP_Scratch", "-m", "ma02", "-l", "Disk Library"});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(listed({"spcopy", "-sp", "sp_scratch"}), (std::vector<std::string>{"Primary"}));

    ProcessRun refused = runTool("ydelete", {"spcopy", "-sp", "SP_Scratch", "-spc", "Primary"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "spcopy: Error 0x303: Primary copy cannot be deleted\n");

    ProcessRun deleted = runTool("ydelete", {"sp", "-sp", "SP_SCRATCH", "-skc"});
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "Deleted storage policy successfully.\n");
    const std::vector<std::string> policies = listed({"sp"});
    EXPECT_EQ(std::find(policies.begin(), policies.end(), "SP_Scratch"), policies.end());
}

// A retried deletion whose copy is gone finds two copies named like it in
// other cases: it refuses instead of deleting one of them.
TEST_F(PolicyDeleteSessionTest, ARetriedDeletionWithTwoCaseTwinsLeftRefuses) {
    EXPECT_EQ(listed({"spcopy", "-sp", "SP_Copies"}),
              (std::vector<std::string>{"Primary", "Offsite", "offsite", "OFFSITE"}));
    ProcessRun first = runTool("ydelete", {"spcopy", "-sp", "SP_Copies", "-spc", "OFFSITE"});
    EXPECT_EQ(first.status, 0) << first.err;
    ProcessRun retried = runTool("ydelete", {"spcopy", "-sp", "SP_Copies", "-spc", "OFFSITE"});
    EXPECT_EQ(retried.status, 2);
    EXPECT_EQ(retried.err, "spcopy: Error 0x303: Storage Policy Copy name OFFSITE is ambiguous: none has exactly "
                           "this name and several differ from it only in case\n");
    EXPECT_EQ(retried.out, "");
    EXPECT_EQ(listed({"spcopy", "-sp", "SP_Copies"}), (std::vector<std::string>{"Primary", "Offsite", "offsite"}));
}

}  // namespace policy_delete_session_test
