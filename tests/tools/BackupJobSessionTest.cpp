// A backup started by one tool process is listed by the next and steered by a
// third: the job lives in the Hubserve, not in any process.

#include <string>

#include "support/Hubserve.h"

namespace backup_job_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class BackupJobSessionTest : public ytest::HubserveTest {
protected:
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

    void control(const std::string& operation, const std::string& jobId) {
        ProcessRun run = runTool("yoperation", {"jobcontrol", "-o", operation, "-j", jobId});
        EXPECT_EQ(run.status, 0) << operation << ": " << run.err;
    }
};

TEST_F(BackupJobSessionTest, ABackupIsListedSteeredAndListedAgainByLaterProcesses) {
    ProcessRun backup = runTool("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b",
                                               "defaultBackupSet", "-s", "home", "-t", "Y_FULL"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    const std::string jobId = backup.out.substr(0, backup.out.find(' '));
    ASSERT_FALSE(jobId.empty());
    ASSERT_EQ(jobId.find_first_not_of("0123456789"), std::string::npos) << backup.out;
    EXPECT_EQ(backup.out, jobId + "    \n");

    EXPECT_NE(listedLine(jobId).find(" Running "), std::string::npos);
    control("suspend", jobId);
    EXPECT_NE(listedLine(jobId).find(" Suspended "), std::string::npos);
    control("resume", jobId);
    EXPECT_NE(listedLine(jobId).find(" Running "), std::string::npos);
    control("kill", jobId);
    EXPECT_EQ(listedLine(jobId), "") << "a killed job is no longer active";

    ProcessRun again = runTool("yoperation", {"jobcontrol", "-o", "resume", "-j", jobId});
    EXPECT_EQ(again.status, 2) << "a killed job cannot be resumed";
    EXPECT_NE(again.err.find("jobcontrol: Error 0x"), std::string::npos) << again.err;
}

}  // namespace backup_job_session_test
