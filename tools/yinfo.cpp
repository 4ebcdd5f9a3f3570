// yinfo: runs one yinfo subcommand.
#include "tools/ToolMain.h"

int main(int argc, char** argv) { return RunSubcommandTool("yinfo", argc, argv); }
