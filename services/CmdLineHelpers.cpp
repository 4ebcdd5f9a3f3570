#include "ycommand/CmdLineHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <strings.h>

#include "kslib/Platform.h"
#include "kslib/YConvert.h"
#include "services/RecordDump.h"

namespace {

const char* const kPasswordOptions[] = {"-p",  "-p1", "-p2", "-p3", "-ntp",
                                        "-ocp", "-ctp", "-dp", "-ps", "-clp"};

// Options whose value is a session or sign-in token: as secret as a password
// in a log, though isPasswordOption does not count them.
const char* const kTokenOptions[] = {"-tk", "-ysdktoken", "-samlLoginToken"};

bool isTokenOption(const char* word) {
    return std::any_of(std::begin(kTokenOptions), std::end(kTokenOptions),
                       [word](const char* option) { return strcasecmp(word, option) == 0; });
}

std::string joinWords(int argc, char** argv, int first, bool convert) {
    std::string out = " ";
    for (int i = std::max(first, 0); i < argc; ++i) {
        out += convert ? yConvertStr2ywstr(argv[i]) : std::string(argv[i]);
        out += ' ';
    }
    return out;
}

}  // namespace

void GenerateCLString(int argc, char** argv, std::string& out, int first) {
    out = joinWords(argc, argv, first, true);
}

void GenerateCLStringNew(int argc, char** argv, std::string& out, int first) {
    out = joinWords(argc, argv, first, false);
}

bool isNewParse(char** argv, int argc) {
    for (int i = 0; i < argc; ++i) {
        if (argv[i] && argv[i][0] == '\'') return false;
    }
    // A missing setting leaves the value at 0, which selects the new parsing.
    uint64_t oldParsing = 0;
    KSPlatformInfo::getNumber("EventManager", "nCmdOldParsing", &oldParsing);
    return oldParsing == 0;
}

void getCmdLineArgs(char** in, int n, char** out) {
    for (int i = 0; i < n; ++i) {
        if (!in[i]) {
            out[i] = nullptr;
            continue;
        }
        size_t length = std::strlen(in[i]);
        out[i] = new char[length + 1]();
        std::memcpy(out[i], in[i], length);
    }
}

void getCmdLineArgsNew(char** in, int& n, char**& out) {
    out = new char*[n > 0 ? n : 0];
    getCmdLineArgs(in, n, out);
}

void deleteCmdLineArgs(char** words, int n) {
    for (int i = 0; i < n; ++i) {
        delete[] words[i];
        words[i] = nullptr;
    }
}

bool isPasswordOption(const char* word) {
    if (!word) return false;
    for (const char* option : kPasswordOptions) {
        if (strcasecmp(word, option) == 0) return true;
    }
    if (word[0] != '-') return false;
    std::string lower = word;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("password") != std::string::npos;
}

std::string RetCmdLineString(int argc, char** argv) {
    std::string out = "Command Line Parameters: ";
    for (int i = 0; i < argc; ++i) {
        out += argv[i];
        out += ' ';
    }
    return out;
}

std::string RetCmdLineStringExcludingPAssword(int argc, char** argv) {
    std::string out = "Command Line Parameters: ";
    // A word is masked when the word before it takes a secret, even when it is
    // itself such an option: otherwise "-p -p secret" would show the secret.
    bool secretFollows = false;
    for (int i = 0; i < argc; ++i) {
        out += secretFollows ? kMaskedValue : argv[i];
        out += ' ';
        secretFollows = isMaskedOption(argv[i]);
    }
    return out;
}

bool isMaskedOption(const char* word) { return isPasswordOption(word) || isTokenOption(word); }

void WipeSecretArguments(int argc, char** argv) {
    bool secretFollows = false;
    // The word right after a secret option is its value, whatever it begins with.
    bool valueWord = false;
    for (int i = 0; i < argc; ++i) {
        char* word = argv[i];
        if (!word) continue;
        // In string mode a value runs on over the words up to the next option.
        if (word[0] == '-' && !valueWord) {
            secretFollows = isMaskedOption(word);
            valueWord = secretFollows;
            continue;
        }
        if (secretFollows) std::memset(word, 'x', std::strlen(word));
        valueWord = false;
    }
}
