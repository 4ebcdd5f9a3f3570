// ydrive: runs one ydrive subcommand.
#include "tools/ToolMain.h"

int main(int argc, char** argv) { return RunSubcommandTool("ydrive", argc, argv); }
