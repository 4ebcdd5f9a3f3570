// A session close that fails after the command's work, across tool processes
// (every subcommand of the list is a row of the in-process table in
// tests/commands/CloseFailureTest.cpp): a change exits 0 with its text or job
// id and a warning, and is kept; a generic request warns that the request was
// carried out; a drive's verification, which only reads, fails with the
// close's error; a change the Hubserve refused still exits 2.

#include <algorithm>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace close_failure_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class CloseFailureSessionTest : public ytest::HubserveTest {
protected:
    ProcessRun withFailingClose(const std::string& tool, const std::vector<std::string>& args) {
        failCall("YSDKDeInitialize", 0x202);
        const ProcessRun run = runTool(tool, args);
        clearFaults();
        return run;
    }
};

TEST_F(CloseFailureSessionTest, ChangesWarnAndAreKeptReadsFailAndARefusalStaysAnError) {
    const ProcessRun created = withFailingClose("ycreate", {"user", "-u", "nell", "-p", "Nell#1"});
    EXPECT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.out, "Created a new user successfully.\n");
    EXPECT_EQ(created.err, ytest::CloseFailedWarning("user", ytest::kUnreachable));
    const ProcessRun backup = withFailingClose(
        "yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet", "-s", "home", "-t", "Y_FULL"});
    EXPECT_EQ(backup.status, 0) << backup.err;
    const size_t digits = backup.out.find_first_not_of("0123456789");
    EXPECT_GT(digits, 0u) << backup.out;
    EXPECT_EQ(backup.out.substr(std::min(digits, backup.out.size())), "    \n") << "a job id alone on its line";
    EXPECT_EQ(backup.err, ytest::CloseFailedWarning("backup", ytest::kUnreachable));
    const ProcessRun request = withFailingClose("yoperation", {"execute", "-req", "App_GetClientListRequest"});
    EXPECT_EQ(request.status, 0) << request.err;
    EXPECT_NE(request.out.find("linux01"), std::string::npos) << request.out;
    EXPECT_EQ(request.err, ytest::RequestCloseFailedWarning("execute", ytest::kUnreachable));

    ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath("library_control.sql")).ok());
    const ProcessRun verify = withFailingClose("ydrive", {"verify", "-dr", "Arm Drive", "-l", "Robot Tape"});
    EXPECT_EQ(verify.status, 2);
    EXPECT_EQ(verify.out, "");
    EXPECT_EQ(verify.err, "verify: " + ytest::kUnreachable + "\n");

    // The change was made: the user signs in with the password given.
    const ProcessRun signIn = runTool("ylogin", {"-u", "nell", "-clp", "Nell#1"});
    EXPECT_EQ(signIn.status, 0) << signIn.err;
    // A refused change keeps its error and 2, with no warning.
    const ProcessRun again = withFailingClose("ycreate", {"user", "-u", "nell", "-p", "Nell#3"});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "user: Error 0x303: User with the name [nell] already exists\n");
}

}  // namespace close_failure_session_test
