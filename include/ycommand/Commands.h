#pragma once
// The command functions of libycommand, declared from the command list
// (ycommand/CommandList.h). Each takes the option text of one command, the
// output mode, the caller's output string (may be null), the argv-mode flag
// with the argument vector and its count, and answers the command's code:
// 0 success (help included), 1 usage or input error, 2 failure. The list's
// shape column tells which take more or fewer arguments.

#include <string>

#include "ycommand/Export.h"
#include "ycommand/YAPI.h"

#define YCMD_DECLARE_STANDARD(function) \
    int function(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc)
// The operation word ("discover", "clean", "export" ...) comes first.
#define YCMD_DECLARE_WORD(function)                                                                    \
    int function(std::string word, std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, \
                 char** argv, int argc)
// restoreOrFind is true for a restore, false for a find.
#define YCMD_DECLARE_FLAG(function)                                                                      \
    int function(std::string args, bool restoreOrFind, YAPI_OutputMode mode, std::string* out, bool argvMode, \
                 char** argv, int argc)
// appType is the agent type id the command is for.
#define YCMD_DECLARE_AGENT(function)                                                                  \
    int function(std::string args, int appType, YAPI_OutputMode mode, std::string* out, bool argvMode, \
                 char** argv, int argc)
// A calling program's own request: when flags is odd, flags goes into the
// request and requestText, when not null, becomes the request text.
#define YCMD_DECLARE_REQUEST(function)                                                                    \
    int function(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc, \
                 const char* requestText, int flags)
#define YCMD_DECLARE_SHORT(function) int function(std::string args, YAPI_OutputMode mode, std::string* out)
// The quick-run process's executable hands over its whole argument vector.
#define YCMD_DECLARE_PROCESS(function) int function(int argc, char** argv, YAPI_OutputMode mode, std::string* out)

#define YCMD_COMMAND(shape, function) YCMD_API YCMD_DECLARE_##shape(function);
#include "ycommand/CommandList.h"

#undef YCMD_DECLARE_STANDARD
#undef YCMD_DECLARE_WORD
#undef YCMD_DECLARE_FLAG
#undef YCMD_DECLARE_AGENT
#undef YCMD_DECLARE_REQUEST
#undef YCMD_DECLARE_SHORT
#undef YCMD_DECLARE_PROCESS
