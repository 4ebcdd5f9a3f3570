// A change that was made, then a session close that fails, across tool
// processes: each writing tool prints its own success text, then a warning on
// standard error that only the closing of the session failed, and exits 0. A
// script that trusts the code does not retry into "already exists"; a change
// the Hubserve refused still exits 2.

#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace {

using ytest::ProcessRun;
using ytest::runTool;

class CloseFailureSessionTest : public ytest::HubserveTest {};

TEST_F(CloseFailureSessionTest, AChangeMadeBeforeAFailingCloseExitsZeroWithAWarning) {
    ASSERT_TRUE(ysdk::admin::addUserGroup(kHost, "Operators").ok());
    const struct {
        const char* tool;
        std::vector<std::string> args;
        std::string input;
        std::string out;
        const char* word;  // the command's word in its lines
    } changes[] = {
        {"ycreate", {"user", "-u", "nell", "-p", "Nell#1"}, "", "Created a new user successfully.\n", "user"},
        {"yoperation", {"adduser", "-u", "nell", "-ug", "Operators"}, "",
         "Added user[nell] to the group[Operators] successfully.\n", "adduser"},
        {"ymodify", {"orvantapassword", "-u", "nell", "-p", "Nell#2"}, "", "Changed user password successfully.\n",
         "orvantapassword"},
        {"yoperation", {"setpassphrase", "-c", "linux01", "-o", "create"}, "phrase\nphrase\n",
         "Created Pass-Phrase Successfully.\n", "setpassphrase"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args.front());
        failCall("YSDKDeInitialize", 0x202);
        const ProcessRun run = runTool(c.tool, c.args, c.input);
        clearFaults();
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        const std::string warning = ytest::CloseFailedWarning(c.word, ytest::kUnreachable);
        ASSERT_GE(run.err.size(), warning.size()) << run.err;
        EXPECT_EQ(run.err.substr(run.err.size() - warning.size()), warning) << run.err;
        EXPECT_EQ(run.err.find("Error 0x202: The Hubserve cannot be reached\n"), std::string::npos) << run.err;
    }
    // The changes were made: the user signs in with the changed password.
    const ProcessRun signIn = runTool("ylogin", {"-u", "nell", "-clp", "Nell#2"});
    EXPECT_EQ(signIn.status, 0) << signIn.err;

    // A refused change keeps its error and 2; the failing close adds its own line.
    failCall("YSDKDeInitialize", 0x202);
    const ProcessRun again = runTool("ycreate", {"user", "-u", "nell", "-p", "Nell#3"});
    clearFaults();
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err.find("Warning"), std::string::npos) << again.err;
}

}  // namespace
