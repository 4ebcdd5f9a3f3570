// ylogout: signs out of a Hubserve.
#include "tools/ToolMain.h"
#include "ycommand/Commands.h"

int main(int argc, char** argv) { return RunSingleCommandTool(yclLogout, YAPI_Logout, argc, argv); }
