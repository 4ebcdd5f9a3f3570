// ylibrary: runs one ylibrary subcommand.
#include "tools/ToolMain.h"

int main(int argc, char** argv) { return RunSubcommandTool("ylibrary", argc, argv); }
