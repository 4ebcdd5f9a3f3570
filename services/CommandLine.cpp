#include "services/CommandLine.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "ycommand/CmdLineHelpers.h"

CommandLineW::CommandLineW(const std::string& text) { setCommandLine(text); }

// The option text can hold passwords: its copies are cleared before release.
CommandLineW::~CommandLineW() {
    if (copy_) explicit_bzero(copy_.get(), commandLine_.size() + 1);
    if (!commandLine_.empty()) explicit_bzero(commandLine_.data(), commandLine_.size());
}

CommandLineW::CommandLineW(int argc, int firstWord, char** argv)
    : argc_(argc), argv_(argv), argvMode_(true), index_(firstWord) {}

void CommandLineW::setCommandLine(const std::string& text) {
    commandLine_ = text;
    copy_ = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy_.get(), text.c_str(), text.size() + 1);
    scan_ = copy_.get();
    // The entry points put one blank in front of the text; it is not part of it.
    if (*scan_ == ' ') ++scan_;
    end_ = copy_.get() + text.size() + 1;
    option_.clear();
}

const std::string& CommandLineW::wordOption() {
    // In argv mode there is no text to scan: the words are the options.
    if (argvMode_) return getNextOption();
    noteNextWord();
    // The first character of the text has no blank before it, so it never
    // starts an option: it counts as its own predecessor.
    char previous = scan_ == copy_.get() ? *scan_ : scan_[-1];
    while (scan_ < end_) {
        if (*scan_ == '-' && previous == ' ') {
            ++scan_;
            setOption();
            return option_;
        }
        previous = *scan_++;
    }
    option_.clear();
    return option_;
}

void CommandLineW::setOption() {
    char* stop = scan_;
    while (stop < end_ && *stop != '\0' && *stop != ' ' && *stop != '\t') ++stop;
    option_.assign(scan_, stop);
    scan_ = (stop < end_ && *stop != '\0') ? stop + 1 : end_;
}

const std::string& CommandLineW::getNextOption() {
    noteNextWord();
    option_.clear();
    dashed_ = false;
    if (argvMode_ && index_ < argc_ && argv_[index_]) {
        const char* word = argv_[index_];
        dashed_ = word[0] == '-';
        option_ = dashed_ ? word + 1 : word;
    }
    ++index_;
    return option_;
}

bool CommandLineW::getArgument(char* buffer, bool keepQuotes) {
    if (argvMode_ || scan_ >= end_) return false;
    char* from = scan_;
    char* to = buffer;
    char* stop;
    if (*from == '"' || *from == '\'') {
        char quote = *from;
        char* close = std::strchr(from + 1, quote);
        if (!close) return false;
        if (keepQuotes) *to++ = quote;
        size_t length = static_cast<size_t>(close - (from + 1));
        std::memcpy(to, from + 1, length);
        to += length;
        if (keepQuotes) *to++ = quote;
        stop = close;
    } else {
        // The value of a secret option may begin with a dash: that dash starts no option.
        char previous = from == copy_.get() || secretValue() ? *from : from[-1];
        stop = from;
        while (*stop != '\0' && !(*stop == '-' && previous == ' ')) previous = *stop++;
        size_t length = static_cast<size_t>(stop - from);
        std::memcpy(to, from, length);
        to += length;
    }
    // One trailing blank separates the value from the next option.
    if (to > buffer && to[-1] == ' ') --to;
    *to = '\0';
    // The next search starts on the character before the one that ended the
    // value (never before the text itself, for an empty text).
    scan_ = stop > copy_.get() ? stop - 1 : stop;
    noteValueTaken();
    return true;
}

bool CommandLineW::getArgsValue(char* buffer) {
    if (!argvMode_ || index_ >= argc_ || !argv_[index_] || (argv_[index_][0] == '-' && !secretValue())) return false;
    std::strcpy(buffer, argv_[index_]);
    ++index_;
    noteValueTaken();
    return true;
}

bool CommandLineW::secretValue() const { return isMaskedOption(("-" + option_).c_str()); }

void CommandLineW::noteValueTaken() {
    if (secretValue()) secretTaken_ = option_;
    valueTaken_ = option_;
}

void CommandLineW::noteNextWord() {
    secretBefore_ = std::move(secretTaken_);
    secretTaken_.clear();
    valueBefore_ = std::move(valueTaken_);
    valueTaken_.clear();
}

void CommandLineW::getSize(unsigned long& size) {
    if (argvMode_) {
        size = (index_ < argc_ && argv_[index_]) ? std::strlen(argv_[index_]) + 1 : 0;
        return;
    }
    size = scan_ < end_ ? static_cast<unsigned long>(end_ - scan_) + 1 : 0;
}

namespace {

// A value's working copy; values can be passwords, so it is cleared on release.
struct ValueBuffer {
    std::vector<char> bytes;
    ~ValueBuffer() {
        if (!bytes.empty()) explicit_bzero(bytes.data(), bytes.size());
    }
    char* data() { return bytes.data(); }
};

// Fetches the current value into a buffer of the size it needs.
bool fetch(CommandLineW& parser, ValueBuffer& buffer, bool keepQuotes) {
    unsigned long size = 0;
    parser.getSize(size);
    if (size == 0) return false;
    buffer.bytes.assign(size, '\0');
    return parser.isArgvMode() ? parser.getArgsValue(buffer.data())
                               : parser.getArgument(buffer.data(), keepQuotes);
}

}  // namespace

bool CommandLineW::getArgument(std::string& value, bool keepQuotes) {
    ValueBuffer buffer;
    if (!fetch(*this, buffer, keepQuotes)) {
        value.clear();
        return false;
    }
    value = buffer.data();
    return true;
}

bool CommandLineW::getArgument(int& value) {
    ValueBuffer buffer;
    if (!fetch(*this, buffer, false)) {
        value = 0;
        return false;
    }
    // Read as atoi reads (blanks, a sign, digits), but a number outside the
    // int range saturates instead of being undefined.
    long number = std::strtol(buffer.data(), nullptr, 10);
    value = static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
    return true;
}

bool CommandLineW::getArgument(int64_t& value) {
    ValueBuffer buffer;
    if (!fetch(*this, buffer, false)) {
        value = 0;
        return false;
    }
    // strtoll saturates a number beyond 64 bits.
    value = std::strtoll(buffer.data(), nullptr, 10);
    return true;
}

bool CommandLineW::getArgument(std::list<std::string>& values) {
    ValueBuffer buffer;
    if (!fetch(*this, buffer, false)) return false;
    std::string text = buffer.data();
    for (size_t start = 0; start <= text.size();) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) values.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return true;
}

bool CommandLineW::getArgument(bool& flag) {
    ValueBuffer buffer;
    if (!fetch(*this, buffer, false)) return false;
    const char* text = buffer.data();
    if (!strcasecmp(text, "y") || !strcasecmp(text, "yes") || !strcmp(text, "1")) {
        flag = true;
        return true;
    }
    if (!strcasecmp(text, "n") || !strcasecmp(text, "no") || !strcmp(text, "0")) {
        flag = false;
        return true;
    }
    return false;
}
