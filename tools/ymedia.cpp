// ymedia: runs one ymedia subcommand.
#include "tools/ToolMain.h"

int main(int argc, char** argv) { return RunSubcommandTool("ymedia", argc, argv); }
