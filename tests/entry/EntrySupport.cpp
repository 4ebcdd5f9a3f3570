#include "entry/EntrySupport.h"

namespace ytest {

namespace {

std::vector<Callback>* g_calls = nullptr;

void record(const char* text, int length, uint64_t userData) {
    if (g_calls) g_calls->push_back({std::string(text, static_cast<size_t>(length)), length, userData});
}

}  // namespace

Request runEntry(EntryFunction entry, int subcommand, const char* args, int mode, uint64_t userData) {
    Request request;
    g_calls = &request.calls;
    const YAPI_Output output{mode, record};
    Captured io = capture([&] { request.result = entry(subcommand, args, &output, userData); });
    g_calls = nullptr;
    request.out = io.out;
    request.err = io.err;
    return request;
}

bool fromCommand(const std::string& text, const std::string& word) {
    return text.rfind(word + ": ", 0) == 0 || text.find("Usage: " + word + " ") != std::string::npos ||
           text.find("Usage: " + word + "\n") != std::string::npos;
}

}  // namespace ytest
