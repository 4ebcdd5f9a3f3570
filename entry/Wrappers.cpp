// The C wrappers: each runs one command function in string mode on the option
// text and hands its output and code back to the caller. They are made from
// the command list, one per YCMD_SUBCOMMAND line, by the line's kind.

#include "ycommand/Wrappers.h"

#include <algorithm>
#include <cstring>

#include "entry/Convert.h"
#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"

ywstring yConvertUTF8ToyString(const char* text) {
    ywstring converted;
    yConvertStr2ywstr(std::string(text ? text : ""), converted);
    return converted;
}

namespace {

constexpr size_t kBufferSize = 1024;

using WordCommand = int (*)(std::string, std::string, YAPI_OutputMode, std::string*, bool, char**, int);
using FlagCommand = int (*)(std::string, bool, YAPI_OutputMode, std::string*, bool, char**, int);
using RequestCommand = int (*)(std::string, YAPI_OutputMode, std::string*, bool, char**, int, const char*, int);

// At most 1023 bytes of the text and a terminator, so out always holds a
// terminated text. A caller without a buffer gets nothing copied.
void copyOutput(const std::string& text, char* out) {
    if (!out) return;
    size_t length = std::min(text.size(), kBufferSize - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// Hands a command's result back: its output copied into the caller's buffer,
// and its code.
int handBack(int code, const std::string& output, char* out) {
    copyOutput(output, out);
    return code;
}

int runCommand(YCLCommandFunction command, const char* args, YAPI_OutputMode mode, char* out) {
    std::string output;
    return handBack(command(yConvertUTF8ToyString(args), mode, &output, false, nullptr, 0), output, out);
}

int runWithWord(WordCommand command, const char* word, const char* args, YAPI_OutputMode mode, char* out) {
    std::string output;
    return handBack(command(word, yConvertUTF8ToyString(args), mode, &output, false, nullptr, 0), output, out);
}

int runWithFlag(FlagCommand command, bool restoreOrFind, const char* args, YAPI_OutputMode mode, char* out) {
    std::string output;
    return handBack(command(yConvertUTF8ToyString(args), restoreOrFind, mode, &output, false, nullptr, 0), output,
                    out);
}

// The command's request text and flags are null and 0: it reads neither.
int runWithTrailing(RequestCommand command, const char* args, YAPI_OutputMode mode, char* out) {
    std::string output;
    return handBack(command(yConvertUTF8ToyString(args), mode, &output, false, nullptr, 0, nullptr, 0), output, out);
}

}  // namespace

#define YCMD_RUN_STANDARD(word, function) return runCommand(function, args, mode, out);
#define YCMD_RUN_WORD(word, function) return runWithWord(function, word, args, mode, out);
#define YCMD_RUN_RESTORE(word, function) return runWithFlag(function, true, args, mode, out);
#define YCMD_RUN_FIND(word, function) return runWithFlag(function, false, args, mode, out);
#define YCMD_RUN_TRAILING(word, function) return runWithTrailing(function, args, mode, out);
#define YCMD_RUN_UNBOUNDED(word, function) \
    return function(yConvertUTF8ToyString(args), mode, out, false, nullptr, 0);
#define YCMD_RUN_SHORT(word, function) return function(yConvertUTF8ToyString(args), mode, out);
#define YCMD_RUN_REQUEST(word, function) \
    return function(yConvertUTF8ToyString(args), mode, out, false, nullptr, 0, requestText, 0);
#define YCMD_RUN_NOTHING(word, function) \
    (void)args, (void)mode, (void)out;    \
    return 0;

#define YCMD_SUBCOMMAND(tool, number, word, wrapper, kind, function) \
    YCMD_WRAPPER_##kind(wrapper) { YCMD_RUN_##kind(word, function) }
#include "ycommand/CommandList.h"
