// ycurl: sends one web request with the sign-in's credentials.
#include <string>

#include "tools/ToolMain.h"
#include "ycommand/Commands.h"

namespace {

int curl(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclCurl(std::move(args), mode, out, argvMode, argv, argc, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) { return RunSingleCommandTool(curl, YAPI_Curl, argc, argv); }
