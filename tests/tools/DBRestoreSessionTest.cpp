// An Oracle restore started by yoperation in one process is listed by ylist
// job in another. It reads the database's backup: refused while no copy holds
// one, it waits while the backup's tape is in the vault and goes on once the
// tape is back. A database type the restore does not take is refused, and a
// find on the database road starts no job.

#include <string>
#include <vector>

#include "support/CommandTest.h"

namespace db_restore_session_test {

using ytest::ProcessRun;
using ytest::runTool;
using ytest::succeeds;

class DBRestoreSessionTest : public ytest::HubserveTest {
protected:
    // The job listing of one job: id, status and reason codes, and the reasons block.
    std::string listed(const std::string& job) { return succeeds("ylist", {"job", "-j", job, "-co", "isr"}); }
};

TEST_F(DBRestoreSessionTest, AnOracleRestoreReadsABackupACopyHoldsAndWaitsForItsTape) {
    const std::vector<std::string> restore = {"restore", "-sc", "linux01", "-a", "Y_ORACLE", "-i", "orcl"};
    const std::string before = succeeds("ylist", {"job"});
    const ProcessRun nothing = runTool("yoperation", restore);
    EXPECT_EQ(nothing.status, 2);
    EXPECT_EQ(nothing.err,
              "restore: Error 0x4000001a: No copy holds a backup of the instance orcl of Y_ORACLE on the client "
              "linux01: there is nothing to restore.\n");
    EXPECT_EQ(nothing.out, "");
    EXPECT_EQ(succeeds("ylist", {"job"}), before) << "a refused restore starts no job";

    // The database is backed up to SP_Daily's primary copy, on BC0001, which then goes to the vault.
    const std::string printed =
        succeeds("yoperation", {"backup", "-c", "linux01", "-a", "Y_ORACLE", "-i", "ORCL", "-s", "default", "-t",
                                "Y_FULL"});
    const std::string backup = printed.substr(0, printed.find(' '));
    succeeds("ysdkadmin", {"jobstate", kHost, backup, "Completed"});
    EXPECT_EQ(succeeds("ymedia", {"export", "-b", "BC0001", "-el", "OFFSITE VAULT"}),
              "Request successful.\n");

    const ProcessRun restored = runTool("yoperation", restore);
    ASSERT_EQ(restored.status, 0) << restored.err;
    const std::string id = restored.out.substr(0, restored.out.find(' '));
    ASSERT_FALSE(id.empty()) << restored.out;
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << restored.out;
    EXPECT_EQ(restored.out, id + "    \n");
    const ysdk::jobs::JobRecord job = readJob(std::stoll(id));
    EXPECT_EQ(job.operation, "Restore");
    EXPECT_EQ(job.target.clientName, "linux01");
    EXPECT_EQ(job.target.appType, 22);
    EXPECT_EQ(job.target.instanceName, "orcl");

    // Exported to OFFSITE VAULT, spelled as neither twin: the last, offsite vault.
    const std::string reason = "Waiting for a medium: the data of job " + backup +
                               " lies on the medium BC0001, which is at the export location offsite vault.";
    const std::string code = std::to_string(0x400000a7);
    EXPECT_EQ(listed(id), ytest::Table({"JOBID", "STATUS", "FAILURE REASON"}, {{id, "Waiting", code}}) +
                              "\nMessages for Job failure/pending reasons:\n" + id + "\t" + code + " -> " + reason +
                              "\n");
    const ProcessRun refused = runTool("ysdkadmin", {"jobstate", kHost, id, "Completed"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "ysdkadmin: " + reason + " (job " + id + ", state Completed)\n");

    // The tape comes back through the import/export port, and the restore goes on.
    changeHubcell("INSERT INTO port_media(library_id, barcode, media_type) VALUES (1, 'BC0001', 'LTO-8');");
    succeeds("ylibrary", {"import", "-l", "Tape Library 1"});
    EXPECT_EQ(listed(id), ytest::Table({"JOBID", "STATUS", "FAILURE REASON"}, {{id, "Running", ""}}));
    EXPECT_EQ(succeeds("ysdkadmin", {"jobstate", kHost, id, "Completed"}), "");
    EXPECT_EQ(readJob(std::stoll(id)).state, "Completed");

    ProcessRun db2 = runTool("yoperation", {"restore", "-sc", "linux01", "-a", "Y_DB2", "-sc", "h"});
    EXPECT_EQ(db2.status, 1);
    EXPECT_EQ(db2.err, "restore: Error 0x303: Y_DB2 Datapod is not supported by this command\n");
    EXPECT_EQ(db2.out, "");
}

// A find only ever searches: on the Oracle road it is refused before the
// session opens, and no job appears.
TEST_F(DBRestoreSessionTest, AnOracleFindStartsNoJob) {
    traceCalls();
    const ProcessRun before = runTool("ylist", {"job"});
    ASSERT_EQ(before.status, 0) << before.err;
    clearJournal();
    ProcessRun found = runTool("yoperation", {"find", "-sc", "linux01", "-a", "Y_ORACLE", "-i", "orcl"});
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.err, "restore: Error 0x303: Find is not supported for Y_ORACLE Datapod\n");
    EXPECT_EQ(found.out, "");
    EXPECT_TRUE(journal("YSDKInitialize").empty()) << "no session was opened";
    const ProcessRun after = runTool("ylist", {"job"});
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
}

}  // namespace db_restore_session_test
