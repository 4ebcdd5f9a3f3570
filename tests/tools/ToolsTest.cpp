// The tool executables run as processes: exit status, standard output and
// standard error, with the argument vector read directly (new parsing) and
// through the entry points (old parsing).

#include <string>
#include <vector>

#include "support/Harness.h"
#include "ycommand/Subcommands.h"

namespace ytest {
namespace tools_test {

const char* const kSubcommandTools[] = {"ylist",      "yinfo",    "ycreate", "ydelete", "ymodify",
                                        "yoperation", "ylibrary", "ymedia",  "ydrive"};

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
        EXPECT_NE(text.find("\n  " + word + "\n"), std::string::npos) << word << " in\n" << text;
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
        const char* shown = nullptr;  // how the refusal quotes the word; null: as it was typed
    };
    for (const Case& c :
         {Case{"ylist", "clients"}, Case{"ylist", "Client"}, Case{"ylist", "-H"}, Case{"ylist", "-help"},
          Case{"ylist", "--Help"}, Case{"ylist", "help"}, Case{"ylist", "--h"}, Case{"yoperation", "alert"},
          Case{"ydrive", "import"}, Case{"yinfo", ""},
          // A word that would retitle and clear the terminal of whoever reads the refusal.
          Case{"ylist", "X\x1b]0;title\a\x1b[2J", "X\\x1b]0;title\\x07\\x1b[2J"}}) {
        ProcessRun run = runTool(c.tool, {c.word, "-h"});
        EXPECT_EQ(run.status, 1) << c.tool << " " << c.word;
        EXPECT_EQ(run.out, "");
        const std::string shown = c.shown ? c.shown : c.word;
        EXPECT_EQ(run.err.rfind(std::string(c.tool) + ": unknown subcommand \"" + shown + "\"\n", 0), 0u)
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

TEST_P(ToolTest, TheSubcommandListShowsOneWordALine) {
    ProcessRun run = runTool("yinfo", {"-h"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "Usage: yinfo <subcommand> [options]\n"
              "Subcommands (yinfo <subcommand> -h describes one):\n"
              "  backupset\n"
              "  instance\n"
              "  media\n"
              "  subclient\n");
}

// The error names the file that could not be read, whichever way the words are read.
TEST_P(ToolTest, AnArgumentFileThatCannotBeReadIsNamed) {
    const std::string missing = root + "/no-such.args";
    ProcessRun run = runTool("ylogin", {"-af", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ylogin: Error 0x30a: Unable to open the file [" + missing + "] given with the option -af.\n");
    EXPECT_EQ(run.out, "");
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

}  // namespace tools_test
}  // namespace ytest
