#pragma once
// The subcommands of the tools, looked up in the same tables by which the
// entry points dispatch, so a word and its number can never disagree. The
// tables are made from the command list (ycommand/CommandList.h).

#include <cstdint>
#include <string>
#include <vector>

#include "ycommand/Export.h"
#include "ycommand/YAPI.h"

// The shape of every standard command function.
using YCLCommandFunction = int (*)(std::string, YAPI_OutputMode, std::string*, bool, char**, int);
// The shape of the entry points of the tools with subcommands (YAPI_List ...).
using YAPISubcommandEntry = YAPI_Result (*)(int, const char*, const YAPI_Output*, uint64_t);

struct YSubcommand {
    int number;                  // the number the tool's entry point takes
    const char* word;            // the word on the tool's command line; null for a number without one
    YCLCommandFunction command;  // runs the command with an argument vector; null without a word
};

// The entry point of a tool with subcommands ("ylist" ... "ydrive"); null for any other name.
YCMD_API YAPISubcommandEntry FindToolEntryPoint(const char* tool);
// The subcommand of a tool with that word, compared exactly; null when there is none.
YCMD_API const YSubcommand* FindSubcommand(const char* tool, const char* word);
// The words of a tool's subcommands in number order; empty for an unknown tool.
YCMD_API std::vector<std::string> SubcommandWords(const char* tool);
