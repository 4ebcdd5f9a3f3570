#pragma once
// The C wrappers, declared from the command list (ycommand/CommandList.h): one
// exported function per command, named Cycl followed by the command. Each runs
// its command function on an option text and returns the command's code. A
// bounded wrapper hands the command's output back in the caller's 1024-byte
// buffer, cut after 1023 bytes and always terminated; the wrappers with output
// of any length hand the caller's own output string to the command. A null
// option text counts as empty.
//
// By the list's kind column: CyclFind and CyclRestore share one command and
// differ only in the flag they pass; ycurl prints its response itself, and
// CyclCurl's buffer receives its error lines; CyclQuickRun does nothing here:
// it answers 0 and leaves out untouched; CyclExecute hands requestText to the
// command with a request flag of 0, so the command never takes its request
// from it.

#include <string>

#include "ycommand/Export.h"
#include "ycommand/YAPI.h"

#define YCMD_WRAPPER_BOUNDED(wrapper) YCMD_C_API int wrapper(const char* args, YAPI_OutputMode mode, char* out)
#define YCMD_WRAPPER_UNBOUNDED(wrapper) \
    YCMD_C_API int wrapper(const char* args, YAPI_OutputMode mode, std::string* out)

#define YCMD_WRAPPER_STANDARD(wrapper) YCMD_WRAPPER_BOUNDED(wrapper)
#define YCMD_WRAPPER_WORD(wrapper) YCMD_WRAPPER_BOUNDED(wrapper)
#define YCMD_WRAPPER_RESTORE(wrapper) YCMD_WRAPPER_BOUNDED(wrapper)
#define YCMD_WRAPPER_FIND(wrapper) YCMD_WRAPPER_BOUNDED(wrapper)
#define YCMD_WRAPPER_TRAILING(wrapper) YCMD_WRAPPER_BOUNDED(wrapper)
#define YCMD_WRAPPER_NOTHING(wrapper) YCMD_WRAPPER_BOUNDED(wrapper)
#define YCMD_WRAPPER_SHORT(wrapper) YCMD_WRAPPER_UNBOUNDED(wrapper)
#define YCMD_WRAPPER_REQUEST(wrapper) \
    YCMD_C_API int wrapper(const char* args, YAPI_OutputMode mode, std::string* out, const char* requestText)

#define YCMD_SUBCOMMAND(tool, number, word, wrapper, kind, function) YCMD_WRAPPER_##kind(wrapper);
#include "ycommand/CommandList.h"
