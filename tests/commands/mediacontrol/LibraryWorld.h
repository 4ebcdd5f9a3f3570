#pragma once
// What the tests of the library, drive and media commands share: the
// libraries, drives and scratch pools of tests/fixtures/library_control.sql,
// or the media of tests/fixtures/media_operations.sql, loaded over the test
// Hubcell, every call journalled; the commands by their words; and a run
// checked once.

#include <string>

#include "support/CommandTest.h"
#include "ycommand/Subcommands.h"

namespace ytest {

inline CommandFunction LibraryCommand(const char* word) { return FindSubcommand("ylibrary", word)->command; }
inline CommandFunction DriveCommand(const char* word) { return FindSubcommand("ydrive", word)->command; }
inline CommandFunction MediaCommand(const char* word) { return FindSubcommand("ymedia", word)->command; }

inline const std::string kRequestSuccessful = "Request successful.\n";

class LibraryWorldTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(readFile(fixturePath(world())));
        traceCalls();
        clearJournal();
    }
    virtual const char* world() const { return "library_control.sql"; }

    // Runs the command once, in API mode, and checks its code and output: for
    // a request that changes what a second run would find.
    void expectOnce(CommandFunction command, const std::string& args, int code, const std::string& output) {
        const CommandRun run = runCommand(command, args, YAPI_API);
        EXPECT_EQ(run.code, code) << args;
        EXPECT_EQ(run.output, output) << args;
    }

    // The property the media details of the barcode show under the name; empty when none is shown.
    std::string mediumProperty(const std::string& barcode, const std::string& name) {
        const CommandRun info = runCommand(FindSubcommand("yinfo", "media")->command, " -b " + barcode, YAPI_API);
        const size_t line = info.output.find(name + " ");
        if (info.code != 0 || line == std::string::npos) return "";
        const size_t value = info.output.find(":\t", line) + 2;
        return info.output.substr(value, info.output.find('\n', value) - value);
    }
};

// The media of tests/fixtures/media_operations.sql.
class MediaWorldTest : public LibraryWorldTest {
protected:
    const char* world() const override { return "media_operations.sql"; }
};

}  // namespace ytest
