// The README's examples, copied as they stand, work with the tools.

#include <string>

#include "services/Codes.h"
#include "support/Harness.h"
#include "ysdk/Admin.h"

namespace ytest {
namespace {

class ReadmeExampleTest : public InstallTest {};

// The example settings name the Hubserve that a sign-in without -hs reaches,
// with comments after the values.
TEST_F(ReadmeExampleTest, SignInReachesTheHubserveOfTheExampleSettings) {
    const std::string settings = readmeCodeBlock("[Hubserve]");
    ASSERT_NE(settings.find("host = hubserve.example.com "), std::string::npos) << settings;
    ASSERT_NE(settings.find('#'), std::string::npos) << "the example has comments after its values";
    writeFile(instance + "/settings.ini", settings);

    const std::string host = "hubserve.example.com";
    const std::string secret = "Readme-Example-1";
    ASSERT_TRUE(ysdk::admin::createStore(host).ok());
    ASSERT_TRUE(ysdk::admin::addUser(host, "admin", secret, true).ok());

    ProcessRun in = runTool("ylogin", {"-u", "admin"}, secret + "\n");
    EXPECT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(in.out, "User logged in successfully.\n");
    EXPECT_EQ(in.err, "Password: ");

    ProcessRun listed = runTool("ylist", {"client"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.err, "");
}

// The README's table of exit codes lists every code a command ends with, and
// says how a code beyond one byte leaves a tool.
TEST(ReadmeExitCodesTest, TheTableListsEveryCodeOfTheCommands) {
    const std::string readme = readmeText();
    for (int code : {kSuccess, kUsageError, kFailure, kDeclined})
        EXPECT_NE(readme.find("\n| " + std::to_string(code) + " | "), std::string::npos) << code;
    EXPECT_EQ(readme.find("\n| 4 | "), std::string::npos);
    EXPECT_NE(readme.find("A code above 255 (or below 0) leaves a tool as 255"), std::string::npos);
}

}  // namespace
}  // namespace ytest
