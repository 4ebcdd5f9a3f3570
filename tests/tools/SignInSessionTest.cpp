// Sign-in and sign-out across processes: the session that ylogin opens is the
// one later tool processes use, until ylogout ends it.

#include <string>

#include "support/Hubserve.h"
#include "ysdk/Admin.h"

namespace sign_in_session_test {

using ytest::ProcessRun;
using ytest::runTool;

enum class Parsing { New, Old };

class SignInSessionTest : public ytest::HubserveTest, public ::testing::WithParamInterface<Parsing> {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        setSetting("EventManager", "nCmdOldParsing", GetParam() == Parsing::Old ? "1" : "0");
    }
};

// A sign-out reads no input: more than a pipe holds, left unread as it ends,
// is the harness's to drop, and the test goes on.
TEST_P(SignInSessionTest, InputTheToolLeavesUnreadIsDropped) {
    const ProcessRun out = runTool("ylogout", {}, std::string(1 << 20, 'y'));
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, "User logged out successfully.\n");
}

TEST_P(SignInSessionTest, LaterToolsUseTheSessionUntilSignOut) {
    ASSERT_TRUE(ysdk::admin::revokeSessions(kHost, kUser).ok());
    ProcessRun before = runTool("ylist", {"client"});
    EXPECT_NE(before.status, 0) << "not signed in yet";

    ProcessRun in = runTool("ylogin", {"-u", kUser}, password + "\n");
    EXPECT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(in.out, "User logged in successfully.\n");
    EXPECT_EQ(in.err, "Password: \n");

    ProcessRun listed = runTool("ylist", {"client"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("linux01"), std::string::npos) << listed.out;

    ProcessRun out = runTool("ylogout", {});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, "User logged out successfully.\n");

    ProcessRun after = runTool("ylist", {"client"});
    EXPECT_NE(after.status, 0);
    EXPECT_NE(after.err.find("Not signed in to the Hubserve, or the session has ended. Sign in with ylogin."),
              std::string::npos)
        << after.err;

    for (const ProcessRun* run : {&before, &in, &listed, &out, &after}) {
        EXPECT_EQ(run->out.find(password), std::string::npos);
        EXPECT_EQ(run->err.find(password), std::string::npos);
    }
    EXPECT_EQ(ytest::readFile(instance + "/Log/ycommand.log").find(password), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Parsing, SignInSessionTest, ::testing::Values(Parsing::New, Parsing::Old),
                         [](const auto& info) { return info.param == Parsing::New ? "New" : "Old"; });

}  // namespace sign_in_session_test
