#pragma once
// The deletion tests of storage policies and copies run against the test
// Hubcell with the policies and copies of tests/fixtures/policydeletes.sql
// loaded over it, and read what is left through the listings.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace ytest {

inline const std::string kArchiverPrompt =
    "Deleting this entity will result in pruning archiver jobs. \nTo confirm this action ,type yes or no: \n";
inline const std::string kReferenceCopyPrompt =
    "Deleting this entity will result in pruning Reference Copy jobs. New reference copy jobs may not run on "
    "associated reference copy subclients. \nTo confirm this action ,type yes or no: \n";
inline const std::string kInvalidAnswer = "Invalid input please enter yes or no\n";
inline const std::string kReadFailed = "Error: Failed to read user option\n";

class PolicyDeletesTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, fixturePath("policydeletes.sql")).ok());
        traceCalls();
    }

    // The names a bare name listing printed, in its order.
    static std::vector<std::string> names(const CommandRun& run) {
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<std::string> printed;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            printed.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        return printed;
    }
    // What `ylist sp` and `ylist spcopy -sp <policy>` list.
    std::vector<std::string> policies() { return names(runCommand(yclListSPs, "")); }
    std::vector<std::string> copies(const std::string& policy) {
        return names(runCommand(yclListSPCopies, " -sp \"" + policy + "\""));
    }
    static bool holds(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

}  // namespace ytest
