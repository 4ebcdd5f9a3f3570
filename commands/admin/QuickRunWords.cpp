// The argument words of the quick-run process. Each word is compared exactly;
// a word that matches nothing is skipped. A range runs from its begin word
// to its end word, or to the last word when the end word is missing; its
// words are not examined further. The requestor's endpoint arrives in words
// that begin "ksshost:", "kssport:", "kssmyplatform:" and "kssremoteplatform:".
// The password words are overwritten with "x" once read.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands/admin/QuickRun.h"
#include "idxbrowse/HostNames.h"
#include "services/CommandFrame.h"

namespace {

// The words after `begin` up to the end word: [first, last) in argv; last is
// the end word's index, or argc when it is missing.
struct Range {
    int first;
    int last;
};

Range RangeAfter(int argc, char** argv, int begin, const char* endWord) {
    int last = begin + 1;
    while (last < argc && std::strcmp(argv[last], endWord) != 0) ++last;
    return {begin + 1, last};
}

// Replaces the text with the range's words joined by single blanks. The
// text's old value is wiped, and the new one is made in one allocation, so
// no copy of a password is left behind. The plain and the wide form of a
// word are the same text on this platform, so a word is taken as it is.
void JoinRange(int argc, char** argv, const Range& range, std::string& text) {
    size_t length = 0;
    for (int i = range.first; i < range.last && i < argc; ++i) length += std::strlen(argv[i]) + 1;
    WipeSecret(text);
    text.reserve(length);
    for (int i = range.first; i < range.last && i < argc; ++i) {
        if (i > range.first) text += ' ';
        text += argv[i];
    }
}

// The value of a word that begins with the prefix, when it does.
bool ValueAfter(const char* word, const char* prefix, const char** value) {
    const size_t length = std::strlen(prefix);
    if (std::strncmp(word, prefix, length) != 0) return false;
    *value = word + length;
    return true;
}

// A number word's value as the C library's atoi reads it (leading digits);
// one that does not fit an int reads as 0.
int NumberOf(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int>(value);
}

// Reads the range that begins at `begin` into the text when any word follows
// the begin word; answers the index of the range's last word.
int ReplaceFromRange(int argc, char** argv, int begin, const char* endWord, std::string& text) {
    if (begin + 1 >= argc) return begin;
    const Range range = RangeAfter(argc, argv, begin, endWord);
    JoinRange(argc, argv, range, text);
    return range.last;
}

}  // namespace

void ReadQuickRunWords(int argc, char** argv, inputParameterForRemoteExecuteProc& request) {
    for (int i = 0; i < argc; ++i) {
        const char* word = argv[i];
        if (!word) continue;
        const char* value = nullptr;
        if (std::strcmp(word, "-auth") == 0) {
            request.authentication = true;
        } else if (std::strcmp(word, "-cmdn") == 0) {
            request.capture = true;
        } else if (std::strcmp(word, "-cl") == 0) {
            request.moduleType = kQuickRunClientModule;
        } else if (std::strcmp(word, "-ma") == 0) {
            request.moduleType = kQuickRunMediaAgentModule;
        } else if (std::strcmp(word, "-hc") == 0) {
            request.moduleType = kQuickRunHubserveModule;
        } else if (std::strcmp(word, "-sib") == 0) {
            const Range range = RangeAfter(argc, argv, i, "-sie");
            for (int k = range.first; k < range.last; ++k) request.scriptInputs.emplace_back(argv[k]);
            i = range.last;
        } else if (std::strcmp(word, "-sn") == 0) {
            i = ReplaceFromRange(argc, argv, i, "-sne", request.scriptName);
        } else if (std::strcmp(word, "-u") == 0) {
            request.authentication = true;
            i = ReplaceFromRange(argc, argv, i, "-ue", request.user);
        } else if (std::strcmp(word, "-p") == 0) {
            const int last = ReplaceFromRange(argc, argv, i, "-pe", request.password);
            // The process table shows the argument vector to every local user.
            for (int k = i + 1; k < last && k < argc; ++k) std::memset(argv[k], 'x', std::strlen(argv[k]));
            i = last;
        } else if (std::strcmp(word, "-spb") == 0) {
            i = ReplaceFromRange(argc, argv, i, "-spe", request.startFolder);
        } else if (std::strcmp(word, "-cn") == 0) {
            if (i + 1 < argc) request.clientName = argv[++i];
        } else if (ValueAfter(word, "ksshost:", &value)) {
            request.requestorHost = DemangleHostName(value);
        } else if (ValueAfter(word, "kssport:", &value)) {
            request.requestorPort = NumberOf(value);
        } else if (ValueAfter(word, "kssmyplatform:", &value)) {
            request.myPlatform = NumberOf(value);
        } else if (ValueAfter(word, "kssremoteplatform:", &value)) {
            request.remotePlatform = NumberOf(value);
        }
    }
    if (!request.user.empty()) request.authentication = true;
}

bool AcceptableScriptName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}
