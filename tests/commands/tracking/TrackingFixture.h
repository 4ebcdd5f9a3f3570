#pragma once
// The media tracking tests run against the test Hubcell with the places,
// holders and Tapetrail policies of tests/fixtures/tracking.sql loaded over
// it, and read what the commands sent from the journal.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace ytest {

class TrackingTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, fixturePath("tracking.sql")).ok());
        traceCalls();
    }

    // Runs a case once in console mode (a change made twice would meet what
    // the first run made) and checks its code and what it printed.
    void runOnce(CommandFunction command, const RunCase& c) {
        std::string out, err;
        for (const Printed& printed : c.printed) (printed.error ? err : out) += printed.text;
        const CommandRun run = runCommand(command, c.args);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.out, out) << c.what;
        EXPECT_EQ(run.err, err) << c.what;
    }

    // The names a bare name listing prints, in its order.
    std::vector<std::string> listed(CommandFunction list) {
        const CommandRun run = runCommand(list, "");
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<std::string> names;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        return names;
    }

    // A field of the last request of a call.
    std::string lastSent(const std::string& call, const std::string& field) {
        const std::vector<ysdk::admin::JournalEntry> sent = journal(call);
        EXPECT_FALSE(sent.empty()) << call << " was not called";
        return sent.empty() ? "" : sent.back().field(field);
    }
};

}  // namespace ytest
