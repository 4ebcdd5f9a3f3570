#include "tools/ToolMain.h"

#include <string.h>  // explicit_bzero

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kslib/PlainText.h"
#include "ycommand/CmdLineHelpers.h"

namespace {

constexpr int kUsageExit = 1;

// Exit statuses are one byte: a code above 255 reads as 255. A negative code
// also reads as 255, so that no failure can ever exit as a success.
int exitStatus(int status) { return status < 0 ? 255 : std::min(status, 255); }

// No instance name: the default instance.
void startLibrary() { YAPI_Init(YAPI_InitParams{}); }

// Runs the command in the mode the parsing setting chooses. first is the index
// of the first option word.
// The words the command reads: a copy of the process's own, cleared when released.
class ArgumentCopy {
public:
    ArgumentCopy(int argc, char** argv) : words_(argv, argv + argc) {
        for (std::string& word : words_) pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
    }
    ~ArgumentCopy() {
        for (std::string& word : words_) explicit_bzero(word.data(), word.size());
    }
    ArgumentCopy(const ArgumentCopy&) = delete;
    ArgumentCopy& operator=(const ArgumentCopy&) = delete;
    char** get() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

template <typename ThroughEntry>
int runCommand(YCLCommandFunction command, ThroughEntry throughEntry, int first, int argc, char** processArgv) {
    // The process table shows the process's words to every user: the command
    // works on a copy, and the passwords and tokens among them are overwritten.
    ArgumentCopy copy(argc, processArgv);
    WipeSecretArguments(argc, processArgv);
    char** argv = copy.get();
    startLibrary();
    int status;
    if (isNewParse(argv, argc)) {
        std::string errors;  // the console shows them already
        status = command("", YAPI_CONSOLE, &errors, true, argv, argc);
    } else {
        std::string options;
        GenerateCLString(argc, argv, options, first);
        const YAPI_Output console{YAPI_CONSOLE, nullptr};
        status = throughEntry(options.c_str(), &console).status;
    }
    EndConsoleLine();
    YAPI_Exit();
    return exitStatus(status);
}

// The tool's subcommands in word order, one a line.
void listSubcommands(FILE* stream, const char* tool) {
    std::vector<std::string> words = SubcommandWords(tool);
    std::sort(words.begin(), words.end());
    std::fprintf(stream, "Usage: %s <subcommand> [options]\n", tool);
    std::fprintf(stream, "Subcommands (%s <subcommand> -h describes one):\n", tool);
    for (const std::string& word : words) std::fprintf(stream, "  %s\n", word.c_str());
}

// A usage error: what is wrong, then the subcommands, on standard error.
int usageError(const char* tool, const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", tool, problem.c_str());
    listSubcommands(stderr, tool);
    return kUsageExit;
}

bool asksForHelp(const char* word) { return std::strcmp(word, "-h") == 0 || std::strcmp(word, "--help") == 0; }

}  // namespace

int RunSubcommandTool(const char* tool, int argc, char** argv) {
    if (argc < 2) return usageError(tool, "no subcommand given");
    if (asksForHelp(argv[1])) {
        listSubcommands(stdout, tool);
        return 0;
    }
    const YSubcommand* subcommand = FindSubcommand(tool, argv[1]);
    YAPISubcommandEntry entry = FindToolEntryPoint(tool);
    if (!subcommand || !entry)
        return usageError(tool, "unknown subcommand \"" + kslib::escapeControls(argv[1]) + "\"");
    auto throughEntry = [&](const char* options, const YAPI_Output* output) {
        return entry(subcommand->number, options, output, 0);
    };
    return runCommand(subcommand->command, throughEntry, 2, argc, argv);
}

int RunSingleCommandTool(YCLCommandFunction command, YAPIToolEntry entry, int argc, char** argv) {
    auto throughEntry = [&](const char* options, const YAPI_Output* output) { return entry(options, output, 0); };
    return runCommand(command, throughEntry, 1, argc, argv);
}
