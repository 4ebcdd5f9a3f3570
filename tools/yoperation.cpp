// yoperation: runs one yoperation subcommand.
#include "tools/ToolMain.h"

int main(int argc, char** argv) { return RunSubcommandTool("yoperation", argc, argv); }
