// An instance and a backup set created by tool processes are listed by later
// ones; a backup set holding archived data is deleted after a typed yes on
// standard input, and the next listing no longer shows it.

#include <string>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace agent_configuration_session_test {

using ytest::Line;
using ytest::ProcessRun;
using ytest::runTool;

class AgentConfigurationSessionTest : public ytest::HubserveTest {};

TEST_F(AgentConfigurationSessionTest, CreatedListedDeletedAfterConfirmationAndListedAgain) {
    ProcessRun instance = runTool("ycreate", {"instance", "-c", "linux01", "-a", "Y_ORACLE", "-n", "On Demand Instance"});
    ASSERT_EQ(instance.status, 0) << instance.err;
    EXPECT_EQ(instance.out, "Created instance successfully.\n");
    ProcessRun instances = runTool("ylist", {"instance", "-c", "linux01", "-a", "Y_ORACLE"});
    EXPECT_EQ(instances.status, 0) << instances.err;
    EXPECT_EQ(instances.out, Line({{"ORCL", 22}}) + Line({{"orcltest", 22}}) + Line({{"On Demand Instance", 22}}));

    ProcessRun created = runTool("ycreate", {"backupset", "-c", "linux01", "-a", "Y_LINUX_FS", "-n", "Projects"});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.out, "Created backupset successfully.\n");
    const std::string before = Line({{"defaultBackupSet", 20}}) + Line({{"Archive", 20}}) + Line({{"archive", 20}});
    const std::string after = before + Line({{"Projects", 20}});
    ProcessRun listed = runTool("ylist", {"backupset", "-c", "linux01", "-a", "Y_LINUX_FS"});
    EXPECT_EQ(listed.out, after);

    // The new set, given a known id, holds data of archiver jobs.
    changeHubcell("UPDATE backup_sets SET id = 100 WHERE name = 'Projects';");
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "backupset", 100, 1).ok());
    ProcessRun declined = runTool("ydelete", {"backupset", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "projects"},
                                  "y\nno\n");
    EXPECT_EQ(declined.status, 0) << declined.err;
    EXPECT_EQ(declined.out, "Invalid input please enter yes or no\n");
    EXPECT_EQ(runTool("ylist", {"backupset", "-c", "linux01", "-a", "Y_LINUX_FS"}).out, after);

    ProcessRun deleted = runTool("ydelete", {"backupset", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "projects"},
                                 "yes\n");
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "Deleted backupset successfully.\n");
    EXPECT_EQ(deleted.err,
              "Deleting this entity will result in pruning archiver jobs. \nTo confirm this action ,type yes or no: \n");
    EXPECT_EQ(runTool("ylist", {"backupset", "-c", "linux01", "-a", "Y_LINUX_FS"}).out, before);
}

}  // namespace agent_configuration_session_test
