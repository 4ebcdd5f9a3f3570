// A library disabled and enabled again, each step in its own process: the
// library listing shows its state, and drive control refuses its drives
// while drive enabling still takes them. A drive's verification prints only
// what it found as its outcome; every failure of the request is an error.

#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace library_session_test {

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

TEST_F(LibrarySessionTest, AVerificationPrintsWhatItFoundAndFailsOnEveryFailedCall) {
    ProcessRun cleaning = runTool("ydrive", {"clean", "-dr", "Empty Drive", "-l", "Robot Tape"});
    ASSERT_EQ(cleaning.status, 0) << cleaning.err;
    const std::string kNotAdministrator =
        "verify: Error 0x400000c8: Only an administrator of the Hubserve can do this. Without the administrator "
        "right a user lists and shows, starts and steers backups, restores and finds, and changes their own "
        "password.\n";
    struct Case {
        const char* what;
        std::string drive;
        YSDKResult fault;   // the code YSDKDriveControl answers; 0 for none
        bool plainUser;     // signed in as a user without the administrator right
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"a medium in the drive", "Arm Drive", 0, false, 0, "Request successful.\n", ""},
        {"no medium in the drive", "Twin Drive", 0, false, 2, "The drive holds no medium.\n", ""},
        {"the drive is being cleaned", "Empty Drive", 0, false, 2,
         "The drive is being cleaned: reset it to end the cleaning (ydrive reset).\n", ""},
        {"a store failure", "Arm Drive", 0x40000005, false, 2, "",
         "verify: Error 0x40000005: The Hubserve failed to carry out the request.\n"},
        {"an ended session", "Arm Drive", 0x40000001, false, 2, "",
         "verify: Error 0x40000001: Not signed in to the Hubserve, or the session has ended. Sign in with ylogin.\n"},
        {"a request the Hubserve does not know", "Arm Drive", 0x40000006, false, 2, "",
         "verify: Error 0x40000006: The Hubserve cannot carry out a request of this kind.\n"},
        {"a user without the administrator right", "Arm Drive", 0, true, 2, "", kNotAdministrator},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fault) failCall("YSDKDriveControl", c.fault);
        if (c.plainUser) {
            addUser("bob", "bob-secret");
            ASSERT_TRUE(ysdk::admin::signIn(kHost, "bob").ok());
        }
        const ProcessRun verify = runTool("ydrive", {"verify", "-dr", c.drive, "-l", "Robot Tape"});
        clearFaults();
        EXPECT_EQ(verify.status, c.status);
        EXPECT_EQ(verify.out, c.out);
        EXPECT_EQ(verify.err, c.err);
    }
}

}  // namespace library_session_test
