// yoperation execute as a tool process: a job started by another process is
// in the job list it asks for, a browse request lists what that job backed up
// into a file once it completed, and a request the Hubserve does not know
// ends the process with its exit value, held to 0..255; a response file says
// whether the request was carried out, and one that cannot be written fails.

#include <string>

#include "support/Hubserve.h"

namespace execute_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class ExecuteSessionTest : public ytest::HubserveTest {};

TEST_F(ExecuteSessionTest, GenericRequestsSeeWhatOtherProcessesDid) {
    ProcessRun backup = runTool("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet",
                                               "-s", "home", "-t", "Y_FULL"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    const std::string job = backup.out.substr(0, backup.out.find(' '));

    ProcessRun jobs = runTool("yoperation", {"execute", "-req", "JobManager_GetJobsRequest", "-jobId", job});
    ASSERT_EQ(jobs.status, 0) << jobs.err;
    EXPECT_NE(jobs.out.find("<Message type=\"6\" subtype=\"151\">"), std::string::npos) << jobs.out;
    EXPECT_NE(jobs.out.find(">Running</Text>"), std::string::npos) << jobs.out;

    ProcessRun completed = runTool("ysdkadmin", {"jobstate", kHost, job, "Completed"});
    ASSERT_EQ(completed.status, 0) << completed.err;
    const std::string request = root + "/browse.xml";
    const std::string listed = root + "/listed.xml";
    ytest::writeFile(request,
                     "<databrowse_BrowseRequest opType=\"Browse\"><entity clientName=\"linux01\" "
                     "subclientName=\"home\"/></databrowse_BrowseRequest>");
    ProcessRun browse = runTool("yoperation", {"execute", "-af", request, "-file", listed});
    ASSERT_EQ(browse.status, 0) << browse.err;
    EXPECT_EQ(browse.out + browse.err, "");
    EXPECT_NE(ytest::readFile(listed).find(">/home</Text>"), std::string::npos) << ytest::readFile(listed);

    ProcessRun unknown = runTool("yoperation", {"execute", "-req", "App_Nothing"});
    EXPECT_EQ(unknown.status, 255);
    EXPECT_NE(unknown.out.find("errorCode=\"1073742016\""), std::string::npos) << unknown.out;
}

TEST_F(ExecuteSessionTest, AResponseFileSaysWhetherTheRequestWasCarriedOut) {
    const std::string file = root + "/response.xml";
    ProcessRun refused = runTool("yoperation", {"execute", "-req", "App_Nothing", "-file", file});
    EXPECT_EQ(refused.status, 255);
    EXPECT_EQ(refused.out, "Operation Failed.Results written to [" + file + "].\n") << "the tool ends the line";
    EXPECT_NE(ytest::readFile(file).find("errorCode=\"1073742016\""), std::string::npos);

    ProcessRun full = runTool("yoperation", {"execute", "-req", "App_GetClientListRequest", "-file", "/dev/full"});
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.out.find("Operation Successful.But Failed to write the results to out file."), 0u) << full.out;
    EXPECT_NE(full.out.find("clientName=\"linux01\""), std::string::npos) << full.out;
}

}  // namespace execute_session_test
