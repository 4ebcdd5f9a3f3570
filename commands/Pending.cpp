// The commands this build does not have yet: those marked PENDING in the
// command list (ycommand/CommandList.h). Each answers with error 0x304 and
// code 2, so that a caller can never mistake it for a success. A command
// that gets built is marked BUILT there and loses its answer here.

#include "services/Codes.h"
#include "services/OutputFormatter.h"
#include "ycommand/Commands.h"

namespace {

int notAvailable(const std::string& word, YAPI_OutputMode mode, std::string* out) {
    OutputFormatter formatter(word.c_str(), mode, out);
    formatter.DisplayError(kErrRefused, "This command is not available in this build.");
    return kFailure;
}

}  // namespace

// The error line begins with the command's name; a command that serves
// several subcommands begins it with the word of the one that was asked for.
#define YCMD_PENDING_STANDARD(function, name)                                          \
    int function(std::string, YAPI_OutputMode mode, std::string* out, bool, char**, int) { \
        return notAvailable(name, mode, out);                                          \
    }
#define YCMD_PENDING_WORD(function, name)                                                                \
    int function(std::string word, std::string, YAPI_OutputMode mode, std::string* out, bool, char**, int) { \
        return notAvailable(word, mode, out);                                                            \
    }
#define YCMD_PENDING_FLAG(function, name)                                                                         \
    int function(std::string, bool restoreOrFind, YAPI_OutputMode mode, std::string* out, bool, char**, int) { \
        return notAvailable(restoreOrFind ? "restore" : "find", mode, out);                                   \
    }
#define YCMD_PENDING_AGENT(function, name)                                                               \
    int function(std::string, int, YAPI_OutputMode mode, std::string* out, bool, char**, int) { \
        return notAvailable(name, mode, out);                                                     \
    }
#define YCMD_PENDING_REQUEST(function, name)                                                             \
    int function(std::string, YAPI_OutputMode mode, std::string* out, bool, char**, int, const char*, int) { \
        return notAvailable(name, mode, out);                                                            \
    }

#define YCMD_ANSWER_BUILT(shape, function, name)
#define YCMD_ANSWER_PENDING(shape, function, name) YCMD_PENDING_##shape(function, name)
#define YCMD_COMMAND(state, shape, function, name) YCMD_ANSWER_##state(shape, function, name)
#include "ycommand/CommandList.h"
