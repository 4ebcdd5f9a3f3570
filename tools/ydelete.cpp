// ydelete: runs one ydelete subcommand.
#include "tools/ToolMain.h"

int main(int argc, char** argv) { return RunSubcommandTool("ydelete", argc, argv); }
