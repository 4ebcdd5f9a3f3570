#include "services/InputFileParser.h"

#include <dlfcn.h>
#include <string.h>  // explicit_bzero

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "kslib/ErrorStrings.h"
#include "kslib/Files.h"
#include "kslib/Placeholders.h"
#include "kslib/Platform.h"
#include "services/Lookups.h"

namespace {

constexpr int kCodeNoValue = 0x302;
constexpr int kCodeInvalidValue = 0x303;
constexpr int kCodeTooLong = 0x305;
constexpr int kCodeCannotOpen = 0x30a;
constexpr char kAlphabetSection[] = "ArgumentFile";
constexpr char kAlphabetKey[] = "sAlphabetFile";

bool equalsIgnoringCase(const std::string& text, const char* word) {
    size_t length = std::strlen(word);
    if (text.size() != length) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}

// Hands each '\n'-separated line of the text to visit (a last line without
// its line end too) until visit answers false; answers whether all were seen.
template <typename Visit>
bool forEachLine(std::string_view text, Visit visit) {
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!visit(line)) return false;
    }
    return true;
}

// The file this code was loaded from: the library, or the program that holds
// the code itself (a name the loader gives without a folder means the
// program); empty when neither is known.
std::filesystem::path LoadedFrom() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LoadedFrom), &info) != 0 && info.dli_fname && info.dli_fname[0] == '/')
        return info.dli_fname;
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

// The alphabets that ship with the library: share/ycommand/ beside the folder
// the library lies in, as a build tree (lib/, bin/, share/) and an
// installation under one prefix both lay them out. Empty when the library's
// folder is unknown: a path from the working folder would be no one's choice.
std::string ShippedAlphabetsPath() {
    const std::filesystem::path loaded = LoadedFrom();
    if (!loaded.is_absolute()) return "";
    return (loaded.parent_path().parent_path() / "share" / "ycommand" / "argfile-alphabets").string();
}

// A trimmed line "[key]", which opens a key ("[]" the empty key).
bool IsKeyLine(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// atoi without its undefined overflow: values beyond int saturate.
int toInteger(const std::string& text) {
    long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

}  // namespace

std::string_view InputFileParser::Trim(std::string_view line) {
    size_t first = 0;
    while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first]))) ++first;
    size_t last = line.size();
    while (last > first && std::isspace(static_cast<unsigned char>(line[last - 1]))) --last;
    return line.substr(first, last - first);
}

int InputFileParser::IndexOf(char c, const char* text, int n) {
    for (int i = 0; i < n; ++i)
        if (text[i] == c) return i;
    return -1;
}

void InputFileParser::InitSeed() {
    if (alphabetsRead_) return;
    std::string path;
    // Without the setting, the alphabets shipped with the library serve.
    const bool configured = KSPlatformInfo::getString(kAlphabetSection, kAlphabetKey, &path) == 0 && !path.empty();
    if (!configured) path = ShippedAlphabetsPath();
    std::string text;
    if (path.empty() || getData(path, text) != 0) {
        alphabetsRead_ = true;
        alphabetError_ = "The password alphabets file [" + path + "] cannot be opened";
        if (!configured)
            alphabetError_ += ", and the setting " + std::string(kAlphabetSection) + "/" + kAlphabetKey + " names no other";
        return;
    }
    UseAlphabets(text, path);
}

bool InputFileParser::UseAlphabets(const std::string& text, const std::string& name) {
    alphabetsRead_ = true;
    int loaded = 0;
    int lineNumber = 0;
    bool usable = forEachLine(text, [&](std::string_view whole) {
        ++lineNumber;
        const std::string_view line = Trim(whole);
        if (line.empty() || line[0] == '#') return true;
        bool seen[UCHAR_MAX + 1] = {};
        bool valid = line.size() == kAlphabetLength;
        for (size_t i = 0; valid && i < line.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(line[i]);
            valid = c > ' ' && c <= '~' && !seen[c];
            seen[c] = true;
        }
        if (!valid || loaded == kAlphabets) {
            alphabetError_ = "The password alphabets file [" + name + "] is malformed at line " +
                             std::to_string(lineNumber) + ": it must hold exactly 16 lines of 92 distinct " +
                             "characters from '!' to '~'";
            return false;
        }
        std::memcpy(alphabets_[loaded++], line.data(), kAlphabetLength);
        return true;
    });
    if (!usable) return false;
    if (loaded != kAlphabets) {
        alphabetError_ = "The password alphabets file [" + name + "] holds " + std::to_string(loaded) +
                         " alphabets instead of 16";
        return false;
    }
    alphabetError_.clear();
    return true;
}

void InputFileParser::Decrypt(const char* in, char* out, unsigned long n) const {
    std::memset(out, 0, kPasswordBuffer);
    for (unsigned long i = 0; i < n; ++i) {
        int position = IndexOf(in[i], alphabets_[i % kAlphabets], kAlphabetLength);
        out[i] = static_cast<char>(position < 0 ? 31 : 32 + position);
    }
}

void InputFileParser::SetLastError(int code) { lastError_ = FillPlaceholders(GetErrorString(code), {}); }

std::string InputFileParser::FileName() const { return fileName_.empty() ? "" : " [" + fileName_ + "]"; }

int InputFileParser::NoValue(const std::string& key) {
    lastError_ = "The argument file" + FileName() + " holds no value for the key [" + key + "].";
    return kCodeNoValue;
}

const std::list<std::string>* InputFileParser::Find(const std::string& key) const {
    asked_.insert(key);
    auto found = values_.find(key);
    if (found == values_.end() || found->second.empty()) return nullptr;
    return &found->second;
}

int InputFileParser::Parse(const char* fileName) {
    std::string name = fileName ? fileName : "";
    std::string text;
    // Only a regular file is read: a FIFO or device is refused without waiting on it.
    if (name.empty() || getData(name, text) != 0) {
        lastError_ = GetFormattedErrorString(GetErrorString(kCodeCannotOpen), {name, "af"});
        return kCodeCannotOpen;
    }
    fileName_ = name;
    return ParseText(text);
}

int InputFileParser::ParseText(const std::string& text) {
    // Checked before anything is kept, so that a refused file yields no value.
    int lineNumber = 0;
    const bool textOnly = forEachLine(text, [&](std::string_view line) {
        ++lineNumber;
        return line.find('\0') == std::string_view::npos;
    });
    if (!textOnly) {
        lastError_ = "Line " + std::to_string(lineNumber) + " of the argument file" + FileName() + " holds a NUL byte.";
        return kCodeInvalidValue;
    }
    std::string currentKey, blockFirstValue;
    size_t blockSize = 0;
    forEachLine(text, [&](std::string_view whole) {
        const std::string line(Trim(whole));
        if (line.empty()) return true;
        lines_.push_back(line);
        if (line[0] == '#') return true;
        if (IsKeyLine(line)) {
            currentKey = line.substr(1, line.size() - 2);
            blockSize = 0;
            return true;
        }
        if (currentKey.empty()) return true;
        // The first block of a key becomes its entry; a later block of the same
        // key takes the entry over from its own second value on.
        ++blockSize;
        if (blockSize == 1) {
            blockFirstValue = line;
            values_.try_emplace(currentKey, std::list<std::string>{line});
        } else if (blockSize == 2) {
            values_[currentKey] = {blockFirstValue, line};
        } else {
            values_[currentKey].push_back(line);
        }
        return true;
    });
    return 0;
}

int InputFileParser::GetValue(std::string key, std::string& value) {
    const auto* block = Find(key);
    if (!block) return NoValue(key);
    value = block->front();
    SetLastError(0);
    return 0;
}

int InputFileParser::GetValue(std::string key, int& value) {
    const auto* block = Find(key);
    if (!block) return NoValue(key);
    value = toInteger(block->front());
    SetLastError(0);
    return 0;
}

int InputFileParser::GetValue(std::string key, bool& flag) {
    const auto* block = Find(key);
    if (!block) {
        SetLastError(0);
        return 0;
    }
    const std::string& text = block->front();
    if (equalsIgnoringCase(text, "y") || equalsIgnoringCase(text, "yes") || text == "1") {
        flag = true;
    } else if (equalsIgnoringCase(text, "n") || equalsIgnoringCase(text, "no") || text == "0") {
        flag = false;
    } else {
        lastError_ = FillPlaceholders("Invalid value for option -%S", {key});
        return kCodeInvalidValue;
    }
    SetLastError(0);
    return 0;
}

int InputFileParser::GetTime(std::string key, std::string& value) {
    const auto* block = Find(key);
    int code = 0;
    if (block) {
        value = block->front();
        code = VerifyTimeFormat(value);
    }
    SetLastError(code);
    return code;
}

int InputFileParser::GetPassword(std::string key, std::string& value) {
    const auto* block = Find(key);
    if (!block) return NoValue(key);
    InitSeed();
    if (!alphabetError_.empty()) {
        lastError_ = alphabetError_;
        return kCodeInvalidValue;
    }
    const std::string& stored = block->front();
    // The clear text and its terminator must fit the password buffer.
    if (stored.size() >= kPasswordBuffer) {
        lastError_ = "The password of the key [" + key + "] in the argument file" + FileName() +
                     " is longer than " + std::to_string(kPasswordBuffer - 1) + " characters.";
        return kCodeTooLong;
    }
    char clear[kPasswordBuffer];
    Decrypt(stored.data(), clear, stored.size());
    // A character that its alphabet lacks turns into no printable one: the
    // value is not in the substitution form, and would become another password.
    const bool printable = std::all_of(clear, clear + stored.size(), [](char c) { return c >= ' '; });
    if (printable) value.assign(clear, std::strlen(clear));
    explicit_bzero(clear, sizeof clear);
    if (!printable) {
        lastError_ = "The password of the key [" + key + "] in the argument file" + FileName() +
                     " is not in the substitution form of the argument files.";
        return kCodeInvalidValue;
    }
    SetLastError(0);
    return 0;
}

int InputFileParser::GetValues(std::string key, std::list<std::string>& values) {
    const auto* block = Find(key);
    if (!block) return NoValue(key);
    values = *block;
    SetLastError(0);
    return 0;
}

int InputFileParser::GetAllLines(std::list<std::string>& lines) const {
    lines.insert(lines.end(), lines_.begin(), lines_.end());
    return 0;
}

bool InputFileParser::IsOptionSupplied(std::string key) const {
    asked_.insert(key);
    const std::string keyLine = "[" + key + "]";
    for (const auto& line : lines_)
        if (line == keyLine) return true;
    return false;
}

std::vector<std::string> InputFileParser::Keys() const {
    std::vector<std::string> keys;
    for (const auto& line : lines_) {
        if (!IsKeyLine(line)) continue;
        std::string key = line.substr(1, line.size() - 2);
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<std::string> InputFileParser::KeysNotAsked() const {
    std::vector<std::string> keys = Keys();
    std::erase_if(keys, [this](const std::string& key) { return asked_.count(key) != 0; });
    return keys;
}

void InputFileParser::GetLastError(std::string& text) const { text = lastError_; }
