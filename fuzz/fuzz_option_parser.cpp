// Drives the option parser over arbitrary option texts, in string mode over
// the text and in argv mode over its blank-separated words, fetching each
// option's value in the form its first letter picks. The first input byte
// picks the argv start word and whether a value is fetched before any option.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "services/CommandLine.h"
#include "ycommand/CmdLineHelpers.h"

namespace {

// Stops the run when an answer breaks what the parser promises.
void require(bool condition) {
    if (!condition) __builtin_trap();
}

enum class Form { None, Text, QuotedText, Integer, List, Flag, Raw };

Form formFor(char letter) {
    static const char kLetters[] = "nsqilfr";
    const char* found = letter ? std::strchr(kLetters, letter) : nullptr;
    size_t index = found ? static_cast<size_t>(found - kLetters) : static_cast<unsigned char>(letter) % 7;
    return static_cast<Form>(index);
}

// option: the word the value belongs to (without its dash), empty for none.
void fetchValue(CommandLineW& parser, Form form, const std::string& option) {
    unsigned long size = 0;
    parser.getSize(size);
    switch (form) {
    case Form::None:
        return;
    case Form::Text:
    case Form::QuotedText: {
        std::string value = "stale";
        bool taken = parser.getArgument(value, form == Form::QuotedText);
        require(taken ? value.size() < size : value.empty());
        // Only a password or token option takes a word that begins with a dash.
        if (taken && parser.isArgvMode())
            require(value.empty() || value[0] != '-' || isMaskedOption(("-" + option).c_str()));
        return;
    }
    case Form::Integer: {
        int value = -1;
        if (!parser.getArgument(value)) require(value == 0);
        return;
    }
    case Form::List: {
        std::list<std::string> values{"keep"};
        bool taken = parser.getArgument(values);
        require(values.front() == "keep");
        if (!taken) require(values.size() == 1);
        for (auto piece = std::next(values.begin()); piece != values.end(); ++piece)
            require(!piece->empty() && piece->find(',') == std::string::npos);
        return;
    }
    case Form::Flag: {
        const bool start = size % 2 == 1;
        bool flag = start;
        if (!parser.getArgument(flag)) require(flag == start);
        return;
    }
    case Form::Raw: {
        if (size == 0) return;
        // Exactly the size asked for, so an overrun shows under AddressSanitizer.
        auto buffer = std::make_unique<char[]>(size);
        bool taken = parser.isArgvMode() ? parser.getArgsValue(buffer.get())
                                         : parser.getArgument(buffer.get(), true);
        if (taken) require(std::strlen(buffer.get()) < size);
        return;
    }
    }
}

void runStringMode(const std::string& text, uint8_t control) {
    CommandLineW parser(text);
    require(parser.commandLine() == text);
    if (control & 0x80) fetchValue(parser, static_cast<Form>(control % 7), "");
    // Each option word and its value move the scan forward, so the loop is bounded.
    size_t steps = 0;
    for (;;) {
        const std::string& option = parser.wordOption();
        if (option.empty()) break;
        require(++steps <= text.size());
        require(option.find_first_of(" \t") == std::string::npos);
        fetchValue(parser, formFor(option[0]), option);
    }
    // An empty word comes from a lone dash or from the end; the end stays empty.
    unsigned long rest = 0;
    parser.getSize(rest);
    if (rest == 0) require(parser.wordOption().empty());
}

void runArgvMode(const std::string& text, uint8_t control) {
    std::vector<std::string> words;
    for (size_t start = 0;;) {
        size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int firstWord = control % 3;
    CommandLineW parser(static_cast<int>(words.size()), firstWord, argv.data());
    require(parser.commandLine().empty());
    if (control & 0x80) fetchValue(parser, static_cast<Form>(control % 7), "");
    for (;;) {
        const std::string& option = parser.getNextOption();
        if (option.empty()) break;
        fetchValue(parser, formFor(option[0]), option);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    runStringMode(text, data[0]);
    runArgvMode(text, data[0]);
    return 0;
}
