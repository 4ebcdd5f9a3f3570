// A library disabled and enabled again, each step in its own process: the
// library listing shows its state, and drive control refuses its drives
// while drive enabling still takes them.

#include <string>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace {

using ytest::ProcessRun;
using ytest::runTool;

class LibrarySessionTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath("library_control.sql")).ok());
    }

    // The line `ylist library` prints for the library of that name.
    std::string listedLine(const std::string& library) {
        ProcessRun listed = runTool("ylist", {"library"});
        EXPECT_EQ(listed.status, 0) << listed.err;
        const size_t row = listed.out.find("\n" + library + "  ");
        if (row == std::string::npos) return "";
        return listed.out.substr(row + 1, listed.out.find('\n', row + 1) - row - 1);
    }
};

TEST_F(LibrarySessionTest, ALibraryDisabledInOneProcessIsSeenDisabledByTheNextAndEnabledAgain) {
    ProcessRun disabled = runTool("ylibrary", {"disable", "-l", "Robot Tape"});
    EXPECT_EQ(disabled.status, 0) << disabled.err;
    EXPECT_EQ(disabled.out, "Request successful.\n");
    EXPECT_NE(listedLine("Robot Tape").find("Disabled"), std::string::npos) << listedLine("Robot Tape");

    ProcessRun verify = runTool("ydrive", {"verify", "-dr", "Arm Drive", "-l", "Robot Tape"});
    EXPECT_EQ(verify.status, 2);
    EXPECT_EQ(verify.err, "verify: Error 0x31c: The library Robot Tape is disabled\n");
    ProcessRun driveEnabled = runTool("ydrive", {"enable", "-dr", "Arm Drive", "-l", "Robot Tape"});
    EXPECT_EQ(driveEnabled.status, 0) << driveEnabled.err;

    ProcessRun enabled = runTool("ylibrary", {"enable", "-l", "Robot Tape"});
    EXPECT_EQ(enabled.status, 0) << enabled.err;
    EXPECT_NE(listedLine("Robot Tape").find("Enabled"), std::string::npos) << listedLine("Robot Tape");
    ProcessRun verified = runTool("ydrive", {"verify", "-dr", "Arm Drive", "-l", "Robot Tape"});
    EXPECT_EQ(verified.status, 0) << verified.err;
    EXPECT_EQ(verified.err, "");
    EXPECT_EQ(verified.out, "Request successful.\n");
}

}  // namespace
