// Backups started by tool processes finish through the admin tool; later
// processes list their history, the last failed one and the counts, retain one
// on the copy that holds it (and not on one that does not) and have the
// Hubserve write a report that names them.

#include <string>
#include <vector>

#include "support/Hubserve.h"

namespace job_history_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class JobHistorySessionTest : public ytest::HubserveTest {
protected:
    std::string backup(const std::string& subclient) {
        ProcessRun run = runTool("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b",
                                                "defaultBackupSet", "-s", subclient, "-t", "Y_FULL"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out.substr(0, run.out.find(' '));
    }
    void finish(const std::string& jobId, const std::string& state) {
        ProcessRun run = runTool("ysdkadmin", {"jobstate", kHost, jobId, state});
        EXPECT_EQ(run.status, 0) << run.err;
    }
    // Whether a line of the text begins with the job id and a blank.
    static bool listsJob(const std::string& text, const std::string& jobId) {
        return text.compare(0, jobId.size() + 1, jobId + " ") == 0 ||
               text.find("\n" + jobId + " ") != std::string::npos;
    }
};

TEST_F(JobHistorySessionTest, FinishedBackupsAreListedRetainedAndReported) {
    const std::string completed = backup("home");
    const std::string failed = backup("etc");
    const std::string running = backup("default");
    ASSERT_FALSE(completed.empty());
    finish(completed, "Completed");
    finish(failed, "Failed");

    ProcessRun history = runTool("ylist", {"jobhistory", "-c", "linux01", "-a", "Y_LINUX_FS"});
    ASSERT_EQ(history.status, 0) << history.err;
    EXPECT_TRUE(listsJob(history.out, completed)) << history.out;
    EXPECT_TRUE(listsJob(history.out, failed)) << history.out;
    EXPECT_FALSE(listsJob(history.out, running)) << "a running job has no history yet\n" << history.out;
    EXPECT_NE(history.out.find(" Failed "), std::string::npos) << history.out;

    ProcessRun last = runTool("ylist", {"lastjob", "-c", "linux01", "-js", "failed"});
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_TRUE(listsJob(last.out, failed)) << last.out;
    EXPECT_FALSE(listsJob(last.out, completed)) << last.out;

    ProcessRun counts = runTool("ylist", {"jobsummary", "-c", "linux01"});
    ASSERT_EQ(counts.status, 0) << counts.err;
    EXPECT_EQ(counts.out.substr(counts.out.rfind('\n', counts.out.size() - 2) + 1, 2), "1 ")
        << "one running job\n" << counts.out;

    // The backup lies on SP_Daily's Primary copy, not on its Offsite copy: a retention there is refused.
    ProcessRun elsewhere = runTool("yoperation", {"jobretention", "-j", completed, "-sp", "SP_Daily", "-spc",
                                                  "Offsite", "-rtn", "true"});
    EXPECT_EQ(elsewhere.status, 2);
    EXPECT_EQ(elsewhere.out, "");
    EXPECT_EQ(elsewhere.err, "jobretention: Error 0x40000084: Job " + completed +
                                 " has no data on the copy Offsite of the storage policy SP_Daily: a job is retained "
                                 "only on a copy that holds it.\n");
    ProcessRun retain = runTool("yoperation", {"jobretention", "-j", completed, "-sp", "SP_Daily", "-spc",
                                               "Primary", "-rtn", "true", "-rd", "12/31/2030 10:00"},
                               "", {{"TZ", "UTC0"}});
    ASSERT_EQ(retain.status, 0) << retain.err;
    EXPECT_EQ(retain.out, "Retain Operation Successful.\n");
    ProcessRun kept = runTool("ysdkadmin", {"retention", kHost, completed}, "", {{"TZ", "UTC0"}});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, "SP_Daily\tPrimary\t2030/12/31 10:00:00\n");
    ProcessRun none = runTool("ysdkadmin", {"retention", kHost, failed});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "");

    const std::string file = root + "/morning.txt";
    ProcessRun report = runTool("yoperation", {"report", "-rt", "jobsummary", "-jt", "backup", "-dpath", file,
                                               "-opfrmt", "text", "-lh", "2"});
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out, "Report Generated Successfully\nReport written to [" + file + "].\n");
    const std::string text = ytest::readFile(file);
    for (const std::string& job : {completed, failed, running})
        EXPECT_NE(text.find("\n" + job + "\tBackup\tlinux01\t"), std::string::npos) << job << "\n" << text;
    EXPECT_NE(text.find("Jobs: 3\n"), std::string::npos) << text;
}

}  // namespace job_history_session_test
