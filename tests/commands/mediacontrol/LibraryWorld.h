#pragma once
// What the tests of the library and drive commands share: the libraries,
// drives and scratch pools of tests/fixtures/library_control.sql loaded over
// the test Hubcell, the commands by their words, and a run checked once.

#include <string>

#include "support/CommandTest.h"
#include "ycommand/Subcommands.h"

namespace ytest {

inline CommandFunction LibraryCommand(const char* word) { return FindSubcommand("ylibrary", word)->command; }
inline CommandFunction DriveCommand(const char* word) { return FindSubcommand("ydrive", word)->command; }

inline const std::string kRequestSuccessful = "Request successful.\n";

class LibraryWorldTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(readFile(fixturePath("library_control.sql")));
    }

    // Runs the command once, in API mode, and checks its code and output: for
    // a request that changes what a second run would find.
    void expectOnce(CommandFunction command, const std::string& args, int code, const std::string& output) {
        const CommandRun run = runCommand(command, args, YAPI_API);
        EXPECT_EQ(run.code, code) << args;
        EXPECT_EQ(run.output, output) << args;
    }
};

}  // namespace ytest
