// ycreate: runs one ycreate subcommand.
#include "tools/ToolMain.h"

int main(int argc, char** argv) { return RunSubcommandTool("ycreate", argc, argv); }
