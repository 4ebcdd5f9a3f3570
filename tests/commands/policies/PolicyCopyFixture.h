#pragma once
// The storage policy copy commands' tests run against the test Hubcell with
// the policies, copies and data paths of tests/fixtures/policycopies.sql
// loaded over it.

#include <gtest/gtest.h>

#include <string>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace ytest {

class PolicyCopyTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        const ysdk::admin::Status loaded = ysdk::admin::loadHubcell(kHost, fixturePath("policycopies.sql"));
        ASSERT_TRUE(loaded.ok()) << loaded.message;
        traceCalls();
    }

    // Runs a case once in console mode (a second run would meet the copy the
    // first created) and checks its code and what it printed.
    void runOnce(CommandFunction command, const RunCase& c) {
        clearJournal();
        const CommandRun run = runCommand(command, c.args);
        std::string out, err;
        for (const Printed& printed : c.printed) (printed.error ? err : out) += printed.text;
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.out, out) << c.what;
        EXPECT_EQ(run.err, err) << c.what;
    }
};

}  // namespace ytest
