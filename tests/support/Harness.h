#pragma once
// The test harness: a private installation per test, captured console output,
// commands run in console and API mode, and tool executables run as processes.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ycommand/YAPI.h"

namespace ytest {

// The shape of every command function.
using CommandFunction = int (*)(std::string, YAPI_OutputMode, std::string*, bool, char**, int);

struct Captured {
    std::string out;  // what reached standard output
    std::string err;  // what reached standard error
};

// Runs body with standard output and standard error redirected to files.
Captured capture(const std::function<void()>& body);

struct CommandRun {
    int code = -1;
    std::string output;  // the caller's output string after the call
    std::string out;     // standard output
    std::string err;     // standard error
};

// Calls a command in string mode, as the C wrappers do.
CommandRun runCommand(CommandFunction command, const std::string& args,
                      YAPI_OutputMode mode = YAPI_CONSOLE);
// As runCommand, with standard input reading a pipe that holds input (the
// answers to the command's prompts; its end is the end of input).
CommandRun runCommandWithInput(CommandFunction command, const std::string& args, const std::string& input,
                               YAPI_OutputMode mode = YAPI_CONSOLE);
// Calls a command in argv mode, as a tool executable does; words are the
// whole vector (tool word and subcommand word included).
CommandRun runCommandArgv(CommandFunction command, const std::vector<std::string>& words,
                          YAPI_OutputMode mode = YAPI_CONSOLE);
// As runCommandArgv, with standard input reading a pipe that holds input.
CommandRun runCommandArgvWithInput(CommandFunction command, const std::vector<std::string>& words,
                                   const std::string& input, YAPI_OutputMode mode = YAPI_CONSOLE);

// A command a tool runs by its word, named "<tool> <word>" ("ylist job"), with
// the function the tool calls.
struct ToolCommand {
    std::string name;
    CommandFunction command;
};
// Every such command: ylogin, ylogout and ycurl, each subcommand of the tools
// that have subcommands, and the two bodies of yoperation restore and find
// ("restore body", "database restore body"), whose dispatcher reads only the
// words that choose a body.
std::vector<ToolCommand> everyCommandWithAWord();

struct ProcessRun {
    int status = -1;  // exit status, or 128 + signal number
    std::string out;
    std::string err;
};

// Runs an executable of the build (bin/<name>) with arguments and standard
// input; the environment is this process's, plus the given variables.
ProcessRun runTool(const std::string& name, const std::vector<std::string>& args,
                   const std::string& input = "",
                   const std::map<std::string, std::string>& env = {});

// Runs an executable of the build that should succeed, silently on standard
// error, and answers what it printed.
std::string succeeds(const std::string& name, const std::vector<std::string>& args, const std::string& input = "");

// One run of an executable of the build, for runToolsAtOnce.
struct ToolCall {
    std::string name;
    std::vector<std::string> args;
    std::string input = "";
};
// Starts every run before it waits for the first, so that the processes work
// at the same time; answers their runs in the order of the calls.
std::vector<ProcessRun> runToolsAtOnce(const std::vector<ToolCall>& calls);
// Runs an executable of the build with its standard output on a terminal (a
// pseudo-terminal in raw mode, so that out holds the bytes as written) and
// nothing on standard input.
ProcessRun runToolOnTerminal(const std::string& name, const std::vector<std::string>& args);

// A tool run at a terminal of its own, as from an operator's shell: a
// pseudo-terminal (in its first settings: echo on, lines edited) is its
// standard input, output and error, and it runs in a process group of its
// own within the test's session, so that a stop signal stops it. The test
// reads what the terminal shows, types on it, signals the tool and reads the
// terminal's settings. A tool still running when it goes is killed.
class ToolAtTerminal {
public:
    ToolAtTerminal(const std::string& name, const std::vector<std::string>& args);
    ~ToolAtTerminal();
    ToolAtTerminal(const ToolAtTerminal&) = delete;
    ToolAtTerminal& operator=(const ToolAtTerminal&) = delete;

    // Reads what the terminal shows until it has shown text since the last
    // call; false when the tool closed the terminal first (or showed nothing
    // for half a minute, so that a test never hangs).
    bool showsNext(const std::string& text);
    // What the terminal showed since the last showsNext, the text included.
    const std::string& shown() const { return shown_; }
    void type(const std::string& text);
    // The terminal's local modes (termios c_lflag: ECHO, ICANON ...) now,
    // and as the tool found them.
    unsigned localModes() const;
    unsigned modesFound() const { return modesFound_; }
    void signal(int number);
    // Waits until the tool stops or ends, and answers its wait status (-1 on a failure).
    int waitStatus();

private:
    int terminal_ = -1;  // the test's end
    int pid_ = -1;
    bool ended_ = false;
    unsigned modesFound_ = 0;
    std::string shown_;
};

// Path of an executable of the build.
std::string toolPath(const std::string& name);

// The name of a parameterised test made from its case's description (the
// case's `what`): the letters and digits of it.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}
// Path of a file of the source tree, from a path relative to its top.
std::string sourcePath(const std::string& relative);
// The build's folder of executables (bin/).
std::string binFolder();
// Path of a file below tests/fixtures.
std::string fixturePath(const std::string& name);
// The text of the project's README.md.
std::string readmeText();
// A fenced code block of a Markdown text: the word after its opening fence
// ("sh", "ini"; empty for none) and its body, line ends included.
struct CodeBlock {
    std::string language;
    std::string body;
};
// The fenced code blocks of README.md, in order.
std::vector<CodeBlock> readmeCodeBlocks();
// The body of the first fenced code block of README.md that holds the text;
// empty when none does.
std::string readmeCodeBlock(const std::string& holding);

std::string readFile(const std::string& path);
// The argument file's stored form of a clear password, as the installation's
// shipped alphabets (share/argfile-alphabets) give it.
std::string scramblePassword(const std::string& clear);
void writeFile(const std::string& path, const std::string& text);
// The permission bits of a file, or -1 when there is no such file.
int fileMode(const std::string& path);

// Sets a variable of the environment while it lives and restores the earlier
// value (or its absence).
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value);
    ~EnvironmentValue();
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string before_;
};

// Pins the local time zone (TZ) while it lives and restores the earlier one.
class PinnedZone {
public:
    explicit PinnedZone(const char* zone);
    ~PinnedZone();
    PinnedZone(const PinnedZone&) = delete;
    PinnedZone& operator=(const PinnedZone&) = delete;

private:
    std::optional<EnvironmentValue> zone_;  // restored before the zone is read again
};

// While it lives, a write that would take a file of this process past `bytes`
// fails with EFBIG (the file-size limit, with its signal ignored), as a write
// to a full disk fails. Commands run under it in API mode, whose output stays
// in memory; the store must not be written meanwhile (tracing off).
class FileSizeLimit {
public:
    explicit FileSizeLimit(size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long before_ = 0;
    void (*handler_)(int) = nullptr;
};

// Runs body in a forked child, for what must stay out of the test's process
// (another user, a mount namespace), and hands back the texts it answered,
// in order; none when the child ended without answering (a crash).
std::vector<std::string> answersOfChild(const std::function<std::vector<std::string>()>& body);

// A private installation root for one test: YCOMMAND_HOME points at a fresh
// folder with an "Instance001" instance, the focus is set to it, and the
// folder is removed afterwards.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes or replaces one setting of the instance's settings file.
    void setSetting(const std::string& section, const std::string& key, const std::string& value);

    std::string root;      // the installation root
    std::string instance;  // the instance folder

private:
    std::map<std::string, std::map<std::string, std::string>> settings_;
    void writeSettings();
};

}  // namespace ytest
