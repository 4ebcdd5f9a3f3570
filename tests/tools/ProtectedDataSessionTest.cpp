// The data of a backup moves between storage policy copies across tool
// processes: a completed backup lies on its policy's primary copy, a completed
// aux copy adds it to a secondary copy, and pruning by job id removes it from
// that copy again, then refuses; each job started is listed by a later
// process, and a second DR backup or data aging job is refused while the
// first runs. A DR backup writes to the DR storage policy the admin tool sets.

#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "support/Hubserve.h"

namespace protected_data_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class ProtectedDataSessionTest : public ytest::HubserveTest {
protected:
    // Starts a job with a tool; answers its id.
    std::string started(const std::vector<std::string>& args) {
        ProcessRun run = runTool("yoperation", args);
        EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
        const std::string id = run.out.substr(0, run.out.find(' '));
        EXPECT_EQ(run.out, id + "    \n") << args[0];
        return id;
    }

    // The line of the job in `ylist job`, or empty text when it is not listed.
    std::string listedLine(const std::string& jobId) {
        ProcessRun listed = runTool("ylist", {"job"});
        EXPECT_EQ(listed.status, 0) << listed.err;
        for (size_t start = 0; start < listed.out.size();) {
            size_t end = listed.out.find('\n', start);
            if (end == std::string::npos) end = listed.out.size();
            std::string line = listed.out.substr(start, end - start);
            if (line.compare(0, jobId.size() + 1, jobId + " ") == 0) return line;
            start = end + 1;
        }
        return "";
    }

    void complete(const std::string& jobId) {
        ProcessRun run = runTool("ysdkadmin", {"jobstate", kHost, jobId, "Completed"});
        EXPECT_EQ(run.status, 0) << run.err;
    }

    std::string copies(const std::string& jobId) {
        ProcessRun run = runTool("ysdkadmin", {"copies", kHost, jobId});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
};

TEST_F(ProtectedDataSessionTest, ABackupIsCopiedToASecondCopyAndPrunedFromIt) {
    // SP_Weekly's copies, Primary and a new Vault, write to Disk Library.
    changeHubcell("INSERT INTO storage_policy_copies(id, policy_id, name, is_primary, is_snap) VALUES(8, 2, 'Vault', 0, 0);"
                  "INSERT INTO copy_data_paths VALUES (3, 2, 2, 0, 0), (8, 2, 2, 0, 0);");
    const std::string backup = started({"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet", "-s",
                                        "etc", "-t", "Y_FULL"});
    EXPECT_EQ(copies(backup), "") << "a running backup holds no data yet";
    complete(backup);
    EXPECT_EQ(copies(backup), "SP_Weekly\tPrimary\n");

    const std::string auxCopy = started({"auxcopy", "-sp", "sp_weekly", "-spc", "VAULT"});
    EXPECT_NE(listedLine(auxCopy).find(" Aux Copy "), std::string::npos) << listedLine(auxCopy);
    EXPECT_EQ(copies(backup), "SP_Weekly\tPrimary\n") << "a running aux copy has copied nothing yet";
    complete(auxCopy);
    EXPECT_EQ(copies(backup), "SP_Weekly\tPrimary\nSP_Weekly\tVault\n");

    ProcessRun pruned = runTool("yoperation", {"agedata", "-delbyjobid", "-j", backup, "-sp", "SP_Weekly", "-spc",
                                               "Vault", "-ft", "Y_DATA_LOG"});
    EXPECT_EQ(pruned.status, 0) << pruned.err;
    EXPECT_EQ(pruned.out, "Pruning of jobs successful.\n");
    EXPECT_EQ(copies(backup), "SP_Weekly\tPrimary\n");

    ProcessRun again = runTool("yoperation", {"agedata", "-delbyjobid", "-j", backup, "-sp", "SP_Weekly", "-spc",
                                              "Vault", "-ft", "Y_DATA_LOG"});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "agedata: Error 0x40000083: Job " + backup + " has no data on copy Vault.\n");
    EXPECT_EQ(again.out, "");
}

TEST_F(ProtectedDataSessionTest, EveryNewJobIsListedAndASecondOfItsKindIsRefusedNamingTheFirst) {
    ASSERT_EQ(runTool("ysdkadmin", {"drpolicy", kHost, "SP_Daily"}).status, 0);
    const std::string drBackup = started({"drbackup", "-t", "Y_DIFF"});
    const std::string aging = started({"agedata"});
    EXPECT_NE(listedLine(drBackup).find(" DR Backup "), std::string::npos) << listedLine(drBackup);
    EXPECT_NE(listedLine(aging).find(" Data Aging "), std::string::npos) << listedLine(aging);

    ProcessRun secondDr = runTool("yoperation", {"drbackup", "-t", "Y_FULL"});
    EXPECT_EQ(secondDr.status, 2);
    EXPECT_EQ(secondDr.err, "drbackup: Error 0x40000082: A DR backup job (" + drBackup + ") is already running.\n");
    ProcessRun secondAging = runTool("yoperation", {"agedata"});
    EXPECT_EQ(secondAging.status, 2);
    EXPECT_EQ(secondAging.err, "agedata: Error 0x40000082: A data aging job (" + aging + ") is already running.\n");
    EXPECT_EQ(secondDr.out + secondAging.out, "");

    // Once the first has ended, the next one starts.
    complete(drBackup);
    EXPECT_NE(started({"drbackup", "-t", "Y_FULL"}), drBackup);
}

// A DR backup writes to the primary copy of the DR storage policy that the
// admin tool sets: without one it is refused, saying how to set one; with
// one it lies on that copy once completed, and the policy is in use while the
// setting names it.
TEST_F(ProtectedDataSessionTest, ADrBackupWritesToThePrimaryCopyOfTheDrStoragePolicy) {
    const std::string noPolicy = std::string("drbackup: Error 0x40000055: No DR storage policy is set, so a DR backup "
                                             "has no copy to write to: set one with ysdkadmin drpolicy ") +
                                 kHost + " <storage policy>.\n";
    ProcessRun refused = runTool("yoperation", {"drbackup", "-t", "Y_FULL"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, noPolicy);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(runTool("ylist", {"job"}).out.find(" DR Backup "), std::string::npos) << "no job started";

    ASSERT_EQ(runTool("ycreate", {"sp", "-sp", "DR_Disk", "-m", "ma02", "-l", "Disk Library"}).status, 0);
    ProcessRun set = runTool("ysdkadmin", {"drpolicy", kHost, "dr_DISK"});
    EXPECT_EQ(set.status, 0) << set.err;
    const std::string drBackup = started({"drbackup", "-t", "Y_FULL"});
    EXPECT_EQ(copies(drBackup), "") << "a running DR backup holds no data yet";
    complete(drBackup);
    EXPECT_EQ(copies(drBackup), "DR_Disk\tPrimary\n");

    ProcessRun used = runTool("ydelete", {"sp", "-sp", "DR_Disk", "-skc"});
    EXPECT_EQ(used.status, 2);
    EXPECT_EQ(used.err, "sp: Error 0x40000080: The storage policy DR_Disk is still used by the DR storage policy "
                        "setting (ysdkadmin drpolicy).\n");
    ProcessRun cleared = runTool("ysdkadmin", {"cleardrpolicy", kHost});
    EXPECT_EQ(cleared.status, 0) << cleared.err;
    ProcessRun deleted = runTool("ydelete", {"sp", "-sp", "DR_Disk", "-skc"});
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(copies(drBackup), "");
    EXPECT_EQ(runTool("yoperation", {"drbackup", "-t", "Y_FULL"}).err, noPolicy);
}

TEST_F(ProtectedDataSessionTest, AMountIsSeenByTheAdminToolAndRefusedTwice) {
    ProcessRun mounted = runTool("yoperation", {"snap", "-o", "mount", "-j", "1002", "-dc", "linux01", "-dpath", "/mnt/e"});
    EXPECT_EQ(mounted.status, 0) << mounted.err;
    EXPECT_EQ(mounted.out, "Snap operation successful.\n") << "the tool ends the line";
    ProcessRun mounts = runTool("ysdkadmin", {"mounts", kHost});
    EXPECT_EQ(mounts.status, 0) << mounts.err;
    EXPECT_EQ(mounts.out,
              "501\t1001\tunmounted\t\t\n"
              "502\t1001\tmounted\tlinux01\t/mnt/snap502\n"
              "601\t1002\tmounted\tlinux01\t/mnt/e\n");
    ProcessRun twice = runTool("yoperation", {"snap", "-o", "mount", "-v", "601", "-dc", "linux01", "-dpath", "/mnt/f"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.err, "snap: Error 0x40000018: The snapshot volume is mounted already.\n");
}

// A volume mounts only on a configured client the Hubcell holds, which the
// admin tool then shows as the client spells its name.
TEST_F(ProtectedDataSessionTest, AMountNeedsAConfiguredClientOfTheHubcell) {
    const struct {
        const char* client;
        std::string err;
    } refused[] = {
        {"nosuch77", "snap: Error 0x4000000f: The Hubcell holds no client named nosuch77.\n"},
        {"oldhost", "snap: " + ytest::kClientDeconfigured + "\n"},
    };
    for (const auto& c : refused) {
        ProcessRun mounted =
            runTool("yoperation", {"snap", "-o", "mount", "-v", "501", "-dc", c.client, "-dpath", "/mnt/x"});
        EXPECT_EQ(mounted.status, 2) << c.client;
        EXPECT_EQ(mounted.err, c.err);
        EXPECT_EQ(mounted.out, "");
    }
    ProcessRun mounted =
        runTool("yoperation", {"snap", "-o", "mount", "-v", "501", "-dc", "MIXED13", "-dpath", "/mnt/x"});
    EXPECT_EQ(mounted.status, 0) << mounted.err;
    EXPECT_EQ(runTool("ysdkadmin", {"mounts", kHost}).out,
              "501\t1001\tmounted\tmixed13\t/mnt/x\n"
              "502\t1001\tmounted\tlinux01\t/mnt/snap502\n"
              "601\t1002\tunmounted\t\t\n");
}

}  // namespace protected_data_session_test
