// An aux copy across tool processes reads its policy's primary copy: with
// the only tape of a backup in the vault it waits, the job listing names the
// tape and where it lies, and its completion is refused; once the tape is
// imported again the aux copy goes on, and its copy holds the backup on a
// tape in the library. An aux copy to the primary copy itself is refused and
// starts nothing.

#include <string>
#include <vector>

#include "support/CommandTest.h"

namespace aux_copy_session_test {

using ytest::ProcessRun;
using ytest::runTool;
using ytest::succeeds;

class AuxCopySessionTest : public ytest::HubserveTest {
protected:
    // Starts a job with yoperation; answers its id.
    std::string started(const std::vector<std::string>& args) {
        const std::string printed = succeeds("yoperation", args);
        const std::string job = printed.substr(0, printed.find(' '));
        EXPECT_EQ(printed, job + "    \n") << args.front();
        return job;
    }

    // The job listing of one job: id, status and reason codes, and the reasons block.
    std::string listed(const std::string& job) { return succeeds("ylist", {"job", "-j", job, "-co", "isr"}); }
};

TEST_F(AuxCopySessionTest, AnAuxCopyWaitsForTheTapeOfItsSourceInTheVaultAndCopiesOnceItIsBack) {
    // SP_Daily's Offsite copy writes to the spares of Default Scratch (BC0002)
    // in Tape Library 1; sp_daily, its twin in case, steps aside.
    changeHubcell(
        "INSERT INTO copy_data_paths(copy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id) "
        "VALUES (2, 1, 1, 1, 1); "
        "UPDATE storage_policies SET name = 'SP_Twin' WHERE name = 'sp_daily';");
    const std::string backup = started({"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet", "-s",
                                        "home", "-t", "Y_FULL"});
    succeeds("ysdkadmin", {"jobstate", kHost, backup, "Completed"});
    EXPECT_EQ(succeeds("ysdkadmin", {"copies", kHost, backup}), "SP_Daily\tPrimary\n");
    EXPECT_EQ(succeeds("ymedia", {"export", "-b", "BC0001", "-el", "OFFSITE VAULT"}),
              "Request successful.\n");

    const std::string auxCopy = started({"auxcopy", "-sp", "SP_Daily", "-spc", "Offsite"});
    // Exported to OFFSITE VAULT, spelled as neither twin: the last, offsite vault.
    const std::string reason = "Waiting for a medium: the data of job " + backup +
                               " lies on the medium BC0001, which is at the export location offsite vault.";
    const std::string code = std::to_string(0x400000a7);
    EXPECT_EQ(listed(auxCopy), ytest::Table({"JOBID", "STATUS", "FAILURE REASON"}, {{auxCopy, "Waiting", code}}) +
                                   "\nMessages for Job failure/pending reasons:\n" + auxCopy + "\t" + code + " -> " +
                                   reason + "\n");
    const ProcessRun refused = runTool("ysdkadmin", {"jobstate", kHost, auxCopy, "Completed"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "ysdkadmin: " + reason + " (job " + auxCopy + ", state Completed)\n");
    EXPECT_EQ(succeeds("ysdkadmin", {"copies", kHost, backup}), "SP_Daily\tPrimary\n")
        << "a waiting aux copy has copied nothing";

    // The tape comes back through the import/export port.
    changeHubcell("INSERT INTO port_media(library_id, barcode, media_type) VALUES (1, 'BC0001', 'LTO-8');");
    succeeds("ylibrary", {"import", "-l", "Tape Library 1"});
    EXPECT_EQ(listed(auxCopy), ytest::Table({"JOBID", "STATUS", "FAILURE REASON"}, {{auxCopy, "Running", ""}}));
    EXPECT_EQ(succeeds("ysdkadmin", {"jobstate", kHost, auxCopy, "Completed"}), "");
    EXPECT_EQ(succeeds("ysdkadmin", {"copies", kHost, backup}), "SP_Daily\tPrimary\nSP_Daily\tOffsite\n");
    EXPECT_EQ(succeeds("ylist", {"media", "-j", backup}),
              ytest::Table({"BARCODE", "LOCATION", "LIBRARY", "STORAGEPOLICY", "COPYNAME"},
                           {{"BC0001", "Slot 1", "Tape Library 1", "SP_Daily", "Primary"},
                            {"BC0002", "Slot 2", "Tape Library 1", "SP_Daily", "Offsite"}}));
}

TEST_F(AuxCopySessionTest, AnAuxCopyToThePrimaryCopyIsRefusedAndStartsNothing) {
    const std::string before = succeeds("ylist", {"job"});
    const ProcessRun refused = runTool("yoperation", {"auxcopy", "-sp", "SP_Weekly", "-spc", "primary"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "auxcopy: Error 0x40000056: The copy Primary of the storage policy SP_Weekly is the copy its aux copies "
              "copy from: an aux copy writes only to a secondary copy.\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(succeeds("ylist", {"job"}), before);
}

}  // namespace aux_copy_session_test
