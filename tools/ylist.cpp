// ylist: runs one ylist subcommand.
#include "tools/ToolMain.h"

int main(int argc, char** argv) { return RunSubcommandTool("ylist", argc, argv); }
