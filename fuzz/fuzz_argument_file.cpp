// Drives the argument-file reader over arbitrary file contents, in memory:
// the input is read as a file's text, and every key the file names is asked
// for in every form. The reader's answers are checked against what it promises.
#include <cstddef>
#include <cstdint>
#include <list>
#include <set>
#include <string>

#include "services/InputFileParser.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// Sixteen turned copies of the 92 characters from '!' to '~' without '#' and '[',
// as an alphabets file holds them.
const std::string& alphabets() {
    static const std::string text = [] {
        std::string characters, lines;
        for (char c = '!'; c <= '~'; ++c)
            if (c != '#' && c != '[') characters += c;
        for (size_t k = 0; k < 16; ++k) lines += characters.substr(k) + characters.substr(0, k) + "\n";
        return lines;
    }();
    return text;
}

bool isTrimmed(const std::string& line) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    return !line.empty() && !blank(line.front()) && !blank(line.back()) && line.find('\n') == std::string::npos;
}

void askForKey(InputFileParser& reader, const std::string& key, const std::set<std::string>& lineSet) {
    std::list<std::string> values{"stale"};
    int code = reader.GetValues(key, values);
    require(code == 0 || code == 0x302);
    if (code == 0x302) {
        require(values.size() == 1 && values.front() == "stale");
    } else {
        require(!values.empty());
        for (const auto& value : values) require(lineSet.count(value) == 1 && value[0] != '#');
    }
    const bool hasValue = code == 0;
    require(!(key.empty() && hasValue));  // values under the empty key are ignored

    std::string text = "stale";
    require(reader.GetValue(key, text) == (hasValue ? 0 : 0x302));
    require(hasValue ? text == values.front() : text == "stale");

    int number = -7;
    require(reader.GetValue(key, number) == (hasValue ? 0 : 0x302));
    if (!hasValue) require(number == -7);

    bool flag = true;
    code = reader.GetValue(key, flag);
    require(flag || (hasValue && code == 0));
    require(code == 0 || (hasValue && code == 0x303));

    std::string time = "stale";
    code = reader.GetTime(key, time);
    require(code == 0 || code == 789 || code == 790);
    require(hasValue ? time == values.front() : time == "stale" && code == 0);

    std::string password = "stale";
    code = reader.GetPassword(key, password);
    if (code == 0) {
        require(hasValue && password.size() == values.front().size() && password.size() < 128);
        for (char c : password) require(c >= ' ' && c <= 123);
    } else {
        require(password == "stale");
        // 0x303: a character no alphabet holds would turn into no printable one.
        const bool overlong = hasValue && values.front().size() >= 128;
        require(hasValue ? code == (overlong ? 0x305 : 0x303) : code == 0x302);
    }
    std::string lastError;
    reader.GetLastError(lastError);
    require(!lastError.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputFileParser reader;
    require(reader.UseAlphabets(alphabets(), "alphabets"));
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A text with a NUL byte is refused whole and keeps nothing.
    const bool hasNul = text.find('\0') != std::string::npos;
    require(reader.ParseText(text) == (hasNul ? 0x303 : 0));

    std::list<std::string> lines{"first"};
    require(reader.GetAllLines(lines) == 0);
    require(lines.front() == "first");
    lines.pop_front();
    require(!hasNul || lines.empty());
    std::set<std::string> lineSet(lines.begin(), lines.end());
    // Every getter is asked for a few keys the file names (the first ones, which
    // a long input cannot make quadratic) besides three fixed ones.
    std::set<std::string> keys{"", "user", "password"};
    constexpr size_t kKeysAsked = 8;
    for (const auto& line : lines) {
        require(isTrimmed(line));
        if (keys.size() < 3 + kKeysAsked && line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            keys.insert(line.substr(1, line.size() - 2));
            require(reader.IsOptionSupplied(line.substr(1, line.size() - 2)));
        }
    }
    for (const auto& key : keys) askForKey(reader, key, lineSet);
    return 0;
}
