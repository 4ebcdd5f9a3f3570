#pragma once
// The shared body of the tool executables: start the library, pick the
// command from the subcommand word, run it with the argument vector or
// through the tool's entry point as the parsing setting chooses, and turn the
// result status into the exit status (0 to 255).

#include "ycommand/Subcommands.h"
#include "ycommand/YAPI.h"

// The entry point of a tool without subcommands (YAPI_Login ...).
using YAPIToolEntry = YAPI_Result (*)(const char*, const YAPI_Output*, uint64_t);

// A tool with subcommands ("ylist" ...): argv[1] is the subcommand word. -h
// or --help lists the tool's subcommands on standard output and exits 0; a
// missing or unknown word lists them on standard error and exits 1.
int RunSubcommandTool(const char* tool, int argc, char** argv);
// A tool without subcommands: its options start at argv[1].
int RunSingleCommandTool(YCLCommandFunction command, YAPIToolEntry entry, int argc, char** argv);
