// The entry points: one per tool. Each checks the subcommand number against
// the tool's table, runs the subcommand's C wrapper and returns the result
// record; in API mode it hands the command's whole output to the callback.
// The tables are made from the command list (ycommand/CommandList.h), the one
// place where a word meets its number.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"
#include "ycommand/Wrappers.h"
#include "ycommand/YAPI.h"

namespace {

constexpr const char* kDefaultInstance = "Instance001";
constexpr size_t kBufferSize = sizeof(YAPI_Result::message);

using BoundedWrapper = int (*)(const char*, YAPI_OutputMode, char*);
using UnboundedWrapper = int (*)(const char*, YAPI_OutputMode, std::string*);

// The tools of the command list's tool column.
enum class ToolId { ylist, yinfo, ycreate, ydelete, ymodify, yoperation, ylibrary, ymedia, ydrive, ylogin, ylogout,
                    ycurl, none };

// One subcommand: its tool, number, word and command function, and the
// wrapper the entry point runs: a bounded one (1024-byte buffer) or one with
// output of any length (an output string), never both.
struct Row {
    ToolId tool;
    YSubcommand subcommand;
    BoundedWrapper bounded;
    UnboundedWrapper unbounded;
};

constexpr Row bounded(ToolId tool, int number, const char* word, BoundedWrapper wrapper, YCLCommandFunction command) {
    return {tool, {number, word, command}, wrapper, nullptr};
}

constexpr Row unbounded(ToolId tool, int number, const char* word, UnboundedWrapper wrapper,
                        YCLCommandFunction command) {
    return {tool, {number, word, command}, nullptr, wrapper};
}

// The command functions in the standard shape, for a tool that runs them
// with its argument vector: the ones that take more arguments get them here.
#define YCMD_STANDARD_ARGUMENTS \
    std::string args, YAPI_OutputMode mode, std::string *out, bool argvMode, char **argv, int argc
#define YCMD_ROW_STANDARD(tool, number, word, wrapper, function) bounded(tool, number, word, wrapper, function)
#define YCMD_ROW_UNBOUNDED(tool, number, word, wrapper, function) unbounded(tool, number, word, wrapper, function)
#define YCMD_ROW_WORD(tool, number, word, wrapper, function) \
    bounded(tool, number, word, wrapper,                     \
            [](YCMD_STANDARD_ARGUMENTS) { return function(word, std::move(args), mode, out, argvMode, argv, argc); })
#define YCMD_ROW_FLAG(tool, number, word, wrapper, function, flag) \
    bounded(tool, number, word, wrapper,                           \
            [](YCMD_STANDARD_ARGUMENTS) { return function(std::move(args), flag, mode, out, argvMode, argv, argc); })
#define YCMD_ROW_RESTORE(tool, number, word, wrapper, function) \
    YCMD_ROW_FLAG(tool, number, word, wrapper, function, true)
#define YCMD_ROW_FIND(tool, number, word, wrapper, function) \
    YCMD_ROW_FLAG(tool, number, word, wrapper, function, false)
#define YCMD_ROW_TRAILING(tool, number, word, wrapper, function)                                  \
    bounded(tool, number, word, wrapper, [](YCMD_STANDARD_ARGUMENTS) {                            \
        return function(std::move(args), mode, out, argvMode, argv, argc, nullptr, 0);            \
    })
// From an entry point the request text is null.
#define YCMD_ROW_REQUEST(tool, number, word, wrapper, function)                                   \
    unbounded(tool, number, word,                                                                 \
              [](const char* args, YAPI_OutputMode mode, std::string* out) {                      \
                  return wrapper(args, mode, out, nullptr);                                       \
              },                                                                                  \
              [](YCMD_STANDARD_ARGUMENTS) {                                                       \
                  return function(std::move(args), mode, out, argvMode, argv, argc, nullptr, 0);  \
              })
// These have no word, so no tool runs them with an argument vector.
#define YCMD_ROW_SHORT(tool, number, word, wrapper, function) unbounded(tool, number, word, wrapper, nullptr)
#define YCMD_ROW_NOTHING(tool, number, word, wrapper, function) bounded(tool, number, word, wrapper, nullptr)

constexpr Row kRows[] = {
#define YCMD_SUBCOMMAND(tool, number, word, wrapper, kind, function) \
    YCMD_ROW_##kind(ToolId::tool, number, word, wrapper, function),
#include "ycommand/CommandList.h"
};

// The rows of one tool: they stand together in the list.
constexpr std::span<const Row> rowsOf(ToolId tool) {
    size_t first = 0;
    while (first < std::size(kRows) && kRows[first].tool != tool) ++first;
    size_t end = first;
    while (end < std::size(kRows) && kRows[end].tool == tool) ++end;
    return std::span<const Row>(kRows).subspan(first, end - first);
}

// Each tool's rows stand together and each row's number is its index, so a
// number reads as its row; every tool has at least one row.
constexpr bool numberedInOrder(ToolId tool) {
    std::span<const Row> rows = rowsOf(tool);
    size_t count = 0;
    for (const Row& row : kRows)
        if (row.tool == tool) ++count;
    if (rows.empty() || rows.size() != count) return false;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].subcommand.number != static_cast<int>(i)) return false;
    return true;
}
static_assert(numberedInOrder(ToolId::ylist) && numberedInOrder(ToolId::yinfo) &&
              numberedInOrder(ToolId::ycreate) && numberedInOrder(ToolId::ydelete) &&
              numberedInOrder(ToolId::ymodify) && numberedInOrder(ToolId::yoperation) &&
              numberedInOrder(ToolId::ylibrary) && numberedInOrder(ToolId::ymedia) &&
              numberedInOrder(ToolId::ydrive) && numberedInOrder(ToolId::ylogin) &&
              numberedInOrder(ToolId::ylogout) && numberedInOrder(ToolId::ycurl) &&
              numberedInOrder(ToolId::none));
static_assert(rowsOf(ToolId::ylogin).size() == 1 && rowsOf(ToolId::ylogout).size() == 1 &&
              rowsOf(ToolId::ycurl).size() == 1, "a tool without subcommands runs one wrapper");

struct Tool {
    const char* name;
    std::span<const Row> rows;
    YAPISubcommandEntry entry;
};

#define YCMD_TOOL(tool, entry) {#tool, rowsOf(ToolId::tool), entry}
constexpr Tool kTools[] = {
    YCMD_TOOL(ylist, YAPI_List),         YCMD_TOOL(yinfo, YAPI_Info),       YCMD_TOOL(ycreate, YAPI_Create),
    YCMD_TOOL(ydelete, YAPI_Delete),     YCMD_TOOL(ymodify, YAPI_Modify),   YCMD_TOOL(yoperation, YAPI_Operation),
    YCMD_TOOL(ylibrary, YAPI_Library),   YCMD_TOOL(ymedia, YAPI_Media),     YCMD_TOOL(ydrive, YAPI_Drive),
};
enum ToolIndex { kListTool, kInfoTool, kCreateTool, kDeleteTool, kModifyTool, kOperationTool, kLibraryTool,
                 kMediaTool, kDriveTool };

const Tool* findTool(const char* name) {
    if (!name) return nullptr;
    for (const Tool& tool : kTools)
        if (std::strcmp(tool.name, name) == 0) return &tool;
    return nullptr;
}

// The tools without subcommands run one wrapper each.
constexpr const Row* kLogin = rowsOf(ToolId::ylogin).data();
constexpr const Row* kLogout = rowsOf(ToolId::ylogout).data();
constexpr const Row* kCurl = rowsOf(ToolId::ycurl).data();

// Copies at most 1023 bytes of the text into the message, which stays terminated.
void setMessage(YAPI_Result& result, const char* text, size_t length) {
    length = std::min(length, kBufferSize - 1);
    std::memcpy(result.message, text, length);
    result.message[length] = '\0';
}

void setMessage(YAPI_Result& result, const char* text) { setMessage(result, text, std::strlen(text)); }

// One request. tool is null for the tools without subcommands, which run
// `single`; otherwise the number selects the row of the tool's table.
YAPI_Result request(const Tool* tool, int subcommand, const Row* single, const char* args,
                    const YAPI_Output* output, uint64_t userData) {
    YAPI_Result result{};
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
    if (!buffer) {
        result.status = 2;
        setMessage(result, "Error: Failure in allocation of memory.");
        return result;
    }
    buffer[0] = '\0';

    // The option parser finds an option only where a dash follows a blank.
    std::string text = args ? args : "";
    if (text.empty() || text[0] != ' ') text.insert(0, 1, ' ');

    const Row* row = single;
    if (tool) {
        uint32_t number = static_cast<uint32_t>(subcommand);
        if (number >= tool->rows.size()) {
            const std::string invalidNumber = std::string("Not a valid ") + tool->name + " subcommand type";
            setMessage(result, invalidNumber.c_str());
            std::fputs(invalidNumber.c_str(), stdout);
            std::fflush(stdout);
            result.status = 1;
            return result;
        }
        row = &tool->rows[number];
    }

    if (!output) {
        result.status = 2;
        setMessage(result, "Error: Output Object is not initialized.");
        return result;
    }

    YAPI_OutputMode mode = static_cast<YAPI_OutputMode>(output->mode);
    std::string unboundedText;
    const char* outputText = buffer.get();
    size_t outputLength = 0;
    if (row->unbounded) {
        result.status = row->unbounded(text.c_str(), mode, &unboundedText);
        outputText = unboundedText.data();
        outputLength = unboundedText.size();
    } else {
        result.status = row->bounded(text.c_str(), mode, buffer.get());
        outputLength = std::strlen(buffer.get());
    }

    if (result.status != 0) setMessage(result, outputText, outputLength);
    // A calling program that asks for API mode without a callback gets no call.
    if (output->mode == YAPI_API && output->callback)
        output->callback(outputText, static_cast<int>(std::min<size_t>(outputLength, INT_MAX)), userData);
    return result;
}

}  // namespace

YAPI_Result YAPI_Init(YAPI_InitParams params) {
    const char* instance = params.instanceName;
    initializeLog(instance && *instance ? instance : kDefaultInstance);
    return YAPI_Result{};
}

YAPI_Result YAPI_Exit(void) { return YAPI_Result{}; }

YAPI_Result YAPI_Login(const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(nullptr, 0, kLogin, args, output, userData);
}

YAPI_Result YAPI_Logout(const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(nullptr, 0, kLogout, args, output, userData);
}

YAPI_Result YAPI_Curl(const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(nullptr, 0, kCurl, args, output, userData);
}

YAPI_Result YAPI_List(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kListTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Info(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kInfoTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Create(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kCreateTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Delete(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kDeleteTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Modify(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kModifyTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Operation(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kOperationTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Library(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kLibraryTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Media(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kMediaTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Drive(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kDriveTool], subcommand, nullptr, args, output, userData);
}

YAPISubcommandEntry FindToolEntryPoint(const char* tool) {
    const Tool* found = findTool(tool);
    return found ? found->entry : nullptr;
}

const YSubcommand* FindSubcommand(const char* tool, const char* word) {
    const Tool* found = findTool(tool);
    if (!found || !word) return nullptr;
    for (const Row& row : found->rows)
        if (row.subcommand.word && std::strcmp(row.subcommand.word, word) == 0) return &row.subcommand;
    return nullptr;
}

std::vector<std::string> SubcommandWords(const char* tool) {
    std::vector<std::string> words;
    if (const Tool* found = findTool(tool))
        for (const Row& row : found->rows)
            if (row.subcommand.word) words.emplace_back(row.subcommand.word);
    return words;
}
