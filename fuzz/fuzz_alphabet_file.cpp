// Drives the loader of the password alphabets over arbitrary alphabet-file
// texts, in memory. The loader takes the text only when it holds exactly
// sixteen lines of 92 distinct characters from '!' to '~' (comments and blank
// lines aside); then a password scrambled with those lines opens to its clear
// text. Otherwise every password asked for is refused with the reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/InputFileParser.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The lines the loader counts as alphabets: trimmed, neither empty nor comments.
std::vector<std::string> alphabetLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t first = start, last = end;
        start = end + 1;
        while (first < last && isBlank(text[first])) ++first;
        while (last > first && isBlank(text[last - 1])) --last;
        if (first < last && text[first] != '#') lines.push_back(text.substr(first, last - first));
    }
    return lines;
}

bool isAlphabet(const std::string& line) {
    bool seen[256] = {};
    if (line.size() != 92) return false;
    for (char c : line) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte > '~' || seen[byte]) return false;
        seen[byte] = true;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = alphabetLines(text);
    bool expected = lines.size() == 16;
    for (const std::string& line : lines) expected = expected && isAlphabet(line);

    InputFileParser reader;
    const bool usable = reader.UseAlphabets(text, "fuzz.alphabets");
    require(usable == expected);
    if (!usable) {
        require(reader.ParseText("[password]\nabc\n") == 0);
        std::string clear = "stale";
        require(reader.GetPassword("password", clear) == 0x303 && clear == "stale");
        std::string reason;
        reader.GetLastError(reason);
        require(reason.find("[fuzz.alphabets]") != std::string::npos);
        return 0;
    }
    // Every character from ' ' to '{' in turn; the scrambled text is a value
    // line only when it does not start as a comment or a key line does.
    std::string clear, scrambled;
    for (size_t i = 0; i < 92; ++i) {
        clear += static_cast<char>(32 + (i * 5 + size) % 92);
        scrambled += lines[i % 16][static_cast<size_t>(clear[i] - 32)];
    }
    if (scrambled[0] == '#' || scrambled[0] == '[') return 0;
    require(reader.ParseText("[password]\n" + scrambled + "\n") == 0);
    std::string opened;
    require(reader.GetPassword("password", opened) == 0);
    require(opened == clear);
    return 0;
}
