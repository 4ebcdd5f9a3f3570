// The tool executables run as processes: exit status, standard output and
// standard error, with the argument vector read directly (new parsing) and
// through the entry points (old parsing).

#include <string>
#include <vector>

#include "support/Harness.h"
#include "ycommand/Subcommands.h"

namespace ytest {
namespace {

const char* const kSubcommandTools[] = {"ylist",      "yinfo",    "ycreate", "ydelete", "ymodify",
                                        "yoperation", "ylibrary", "ymedia",  "ydrive"};

const std::string kPending = ": Error 0x304: This command is not available in this build.\n";

enum class Parsing { New, Old };

class ToolTest : public InstallTest, public ::testing::WithParamInterface<Parsing> {
protected:
    void SetUp() override {
        InstallTest::SetUp();
        setSetting("EventManager", "nCmdOldParsing", GetParam() == Parsing::Old ? "1" : "0");
    }
};

// Every word of the tool, one per line as the subcommand list shows them, and
// nothing else in the list.
void expectListsEveryWord(const std::string& text, const char* tool) {
    std::vector<std::string> words = SubcommandWords(tool);
    ASSERT_FALSE(words.empty()) << tool;
    size_t listed = 0;
    for (const std::string& word : words) {
        const bool plain = text.find("\n  " + word + "\n") != std::string::npos;
        const bool marked = text.find("\n  " + word + "  (not built yet)\n") != std::string::npos;
        EXPECT_TRUE(plain != marked) << word << " in\n" << text;
        ++listed;
    }
    size_t lines = 0;
    for (size_t at = text.find("\n  "); at != std::string::npos; at = text.find("\n  ", at + 1)) ++lines;
    EXPECT_EQ(lines, listed) << text;
}

TEST_P(ToolTest, AMissingSubcommandWordListsTheSubcommands) {
    for (const char* tool : kSubcommandTools) {
        ProcessRun run = runTool(tool, {});
        EXPECT_EQ(run.status, 1) << tool;
        EXPECT_EQ(run.out, "") << tool;
        EXPECT_EQ(run.err.rfind(std::string(tool) + ": no subcommand given\nUsage: " + tool + " <subcommand>", 0), 0u)
            << run.err;
        expectListsEveryWord(run.err, tool);
    }
}

TEST_P(ToolTest, AnUnknownSubcommandWordListsTheSubcommands) {
    struct Case {
        const char* tool;
        const char* word;
    };
    for (const Case& c : {Case{"ylist", "clients"}, Case{"ylist", "Client"}, Case{"ylist", "-H"},
                          Case{"ylist", "-help"}, Case{"ylist", "--Help"}, Case{"ylist", "help"}, Case{"ylist", "--h"},
                          Case{"yoperation", "alert"}, Case{"ydrive", "import"}, Case{"yinfo", ""}}) {
        ProcessRun run = runTool(c.tool, {c.word, "-h"});
        EXPECT_EQ(run.status, 1) << c.tool << " " << c.word;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(std::string(c.tool) + ": unknown subcommand \"" + c.word + "\"\n", 0), 0u)
            << run.err;
        expectListsEveryWord(run.err, c.tool);
    }
}

TEST_P(ToolTest, HelpListsTheSubcommandsOnStandardOutput) {
    for (const char* tool : kSubcommandTools) {
        for (const char* help : {"-h", "--help"}) {
            SCOPED_TRACE(std::string(tool) + " " + help);
            ProcessRun run = runTool(tool, {help});
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out.rfind(std::string("Usage: ") + tool + " <subcommand> [options]\n", 0), 0u) << run.out;
            expectListsEveryWord(run.out, tool);
        }
    }
    // Words after the help word change nothing.
    EXPECT_EQ(runTool("yinfo", {"--help", "subclient", "-x"}).out, runTool("yinfo", {"-h"}).out);
}

TEST_P(ToolTest, TheSubcommandListMarksCommandsNotBuiltYet) {
    ProcessRun run = runTool("yinfo", {"-h"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "Usage: yinfo <subcommand> [options]\n"
              "Subcommands (yinfo <subcommand> -h describes one):\n"
              "  backupset\n"
              "  instance\n"
              "  media\n"
              "  subclient\n");

    struct Case {
        const char* tool;
        const char* word;
        bool built;
    };
    const Case cases[] = {
        {"ylist", "client", true},       {"ylist", "job", true},          {"ylist", "media", true},
        {"ylist", "submitXML", true},    {"yoperation", "backup", true},  {"yoperation", "capture", true},
        {"yoperation", "restore", true}, {"yoperation", "find", true},    {"ydrive", "verify", true},
        {"ymedia", "verify", true},      {"ylibrary", "enable", true},    {"ycreate", "sp", true},
        {"ycreate", "spcopy", true},     {"ymodify", "spcopy", true},     {"ycreate", "user", true},
        {"yoperation", "setpassphrase", true},   {"yoperation", "media", true},
    };
    for (const Case& c : cases) {
        ProcessRun list = runTool(c.tool, {"--help"});
        const std::string line = std::string("\n  ") + c.word + (c.built ? "" : "  (not built yet)") + "\n";
        EXPECT_NE(list.out.find(line), std::string::npos) << c.tool << " " << c.word << " in\n" << list.out;
    }
}

// The error names the file that could not be read, whichever way the words are read.
TEST_P(ToolTest, AnArgumentFileThatCannotBeReadIsNamed) {
    const std::string missing = root + "/no-such.args";
    ProcessRun run = runTool("ylogin", {"-af", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ylogin: Error 0x30a: Unable to open the file [" + missing + "] given with the option -af.\n");
    EXPECT_EQ(run.out, "");
}

TEST_P(ToolTest, PendingCommandsExitWithTheirError) {
    struct Case {
        const char* tool;
        std::vector<std::string> args;
        const char* word;  // the word the error line begins with
    };
    const Case cases[] = {
        {"ylist", {"drive", "-l", "lib1"}, "drive"},
    };
    for (const Case& c : cases) {
        ProcessRun run = runTool(c.tool, c.args);
        EXPECT_EQ(run.status, 2) << c.tool << " " << c.word;
        EXPECT_EQ(run.err, std::string(c.word) + kPending);
        EXPECT_EQ(run.out, "");
    }
}

TEST_P(ToolTest, RetiredSubcommandsExitWithOne) {
    for (const char* word : {"capture", "merge"}) {
        ProcessRun run = runTool("yoperation", {word, "-h"});
        EXPECT_EQ(run.status, 1) << word;
        EXPECT_EQ(run.err, std::string(word) + ": Error 0x301: yoperation " + word +
                               " command is no longer supported. This feature is available using 'Save As Script'\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST_P(ToolTest, HelpIsPrintedAndExitsZero) {
    struct Case {
        const char* tool;
        std::vector<std::string> args;
        const char* word;  // the word of the usage line
    };
    const Case cases[] = {
        {"ylist", {"sp", "-h"}, "sp"},
        {"ylist", {"client", "-hs", "h1", "-h"}, "client"},
        {"yinfo", {"subclient", "-h"}, "subclient"},
        {"ylogin", {"-h"}, "ylogin"},
        {"ylogout", {"-h"}, "ylogout"},
    };
    for (const Case& c : cases) {
        ProcessRun run = runTool(c.tool, c.args);
        EXPECT_EQ(run.status, 0) << c.tool << " " << c.word;
        EXPECT_NE(run.out.find(std::string("Usage: ") + c.word + " "), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST_P(ToolTest, AnUnsupportedOptionExitsOneWithTheUsageLine) {
    ProcessRun run = runTool("ylist", {"spcopy", "-bogus", "x"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "spcopy: Error 0x301: Unsupported option -bogus\n");
    EXPECT_EQ(run.out.rfind("Usage: spcopy ", 0), 0u) << run.out;
}

// Through the entry point the words are joined into one option text, where
// a dash after a blank starts an option even inside a word; argv mode keeps
// the word whole as the value.
TEST_P(ToolTest, TheParsingSettingChoosesHowWordsAreRead) {
    const std::string split = "spcopy: Error 0x301: Unsupported option -x\n";
    ProcessRun run = runTool("ylist", {"spcopy", "-sp", "a -x"});
    if (GetParam() == Parsing::Old) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, split);
    } else {
        EXPECT_EQ(run.status, 2);  // the value reached the command whole; no Hubserve is configured
        EXPECT_EQ(run.err.find("Unsupported option"), std::string::npos) << run.err;
    }
    // A word that starts with a single quote selects the joined text whatever the setting.
    ProcessRun quoted = runTool("ylist", {"spcopy", "-sp", "a -x", "'q"});
    EXPECT_EQ(quoted.status, 1);
    EXPECT_EQ(quoted.err, split);
}

INSTANTIATE_TEST_SUITE_P(Parsing, ToolTest, ::testing::Values(Parsing::New, Parsing::Old),
                         [](const ::testing::TestParamInfo<Parsing>& info) {
                             return info.param == Parsing::New ? std::string("ArgvMode")
                                                               : std::string("ThroughEntryPoint");
                         });

}  // namespace
}  // namespace ytest
