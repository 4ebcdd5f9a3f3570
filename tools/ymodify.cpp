// ymodify: runs one ymodify subcommand.
#include "tools/ToolMain.h"

int main(int argc, char** argv) { return RunSubcommandTool("ymodify", argc, argv); }
