// ylogin: signs in to a Hubserve.
#include "tools/ToolMain.h"
#include "ycommand/Commands.h"

int main(int argc, char** argv) { return RunSingleCommandTool(yclLogin, YAPI_Login, argc, argv); }
