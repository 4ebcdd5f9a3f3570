// The data of a backup moves between storage policy copies across tool
// processes: a completed backup lies on its policy's primary copy, a completed
// aux copy adds it to a secondary copy, and pruning by job id removes it from
// that copy again, then refuses; each job started is listed by a later
// process, and a second DR backup or data aging job is refused while the
// first runs.

#include <string>
#include <vector>

#include "support/Hubserve.h"

namespace {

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
    changeHubcell("INSERT INTO storage_policy_copies(id, policy_id, name, is_primary, is_snap) VALUES(7, 2, 'Vault', 0, 0);"
                  "INSERT INTO copy_data_paths VALUES (3, 2, 2, 0, 0), (7, 2, 2, 0, 0);");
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

TEST_F(ProtectedDataSessionTest, AMountIsSeenByTheAdminToolAndRefusedTwice) {
    ProcessRun mounted = runTool("yoperation", {"snap", "-o", "mount", "-j", "1002", "-dc", "linux01", "-dpath", "/mnt/e"});
    EXPECT_EQ(mounted.status, 0) << mounted.err;
    EXPECT_EQ(mounted.out, "Snap operation successful.");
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

}  // namespace
