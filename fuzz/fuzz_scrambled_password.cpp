// Drives the decoder of the scrambled passwords of argument files over
// arbitrary stored values, in memory, with a fixed set of alphabets. A value
// opens to a clear text of its own length with characters from 31 to 123,
// 31 standing for a character that no alphabet holds. The input's bytes are
// also taken as a clear text, scrambled, and must open to themselves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/InputFileParser.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// Sixteen turned copies of the 92 characters from '!' to '~' without '#' and '['.
const std::vector<std::string>& alphabetLines() {
    static const std::vector<std::string> lines = [] {
        std::string characters;
        for (char c = '!'; c <= '~'; ++c)
            if (c != '#' && c != '[') characters += c;
        std::vector<std::string> made;
        for (size_t k = 0; k < 16; ++k) made.push_back(characters.substr(k) + characters.substr(0, k));
        return made;
    }();
    return lines;
}

const std::string& alphabetText() {
    static const std::string text = [] {
        std::string joined = "# sixteen alphabets\n";
        for (const std::string& line : alphabetLines()) joined += line + "\n";
        return joined;
    }();
    return text;
}

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string stored = input.substr(0, input.find('\n'));

    // A clear text of characters from ' ' to '{' scrambled as the writer of
    // argument files scrambles it (at most 127 of them).
    std::string text;
    for (size_t i = 0; i < size && text.size() < 127; ++i) text += static_cast<char>(32 + data[i] % 92);
    std::string scrambled;
    for (size_t i = 0; i < text.size(); ++i)
        scrambled += alphabetLines()[i % 16][static_cast<size_t>(text[i] - 32)];

    // One reader holds both: a stored value that is itself a key line only
    // opens a block of its own before the second key.
    InputFileParser reader;
    require(reader.UseAlphabets(alphabetText(), "alphabets"));
    require(reader.ParseText("[password]\n" + stored + "\n[scrambled]\n" + scrambled + "\n") == 0);

    std::string clear = "stale";
    const int code = reader.GetPassword("password", clear);
    size_t first = 0, last = stored.size();
    while (first < last && isBlank(stored[first])) ++first;
    while (last > first && isBlank(stored[last - 1])) --last;
    const std::string value = stored.substr(first, last - first);
    if (code == 0x302) {
        // No value line: nothing, a comment or a key line.
        require(clear == "stale");
        require(value.empty() || value[0] == '#' || (value.size() >= 2 && value[0] == '[' && value.back() == ']'));
    } else if (code == 0x305) {
        require(clear == "stale" && value.size() >= 128);
    } else {
        require(code == 0 && clear.size() == value.size() && value.size() < 128);
        for (size_t i = 0; i < clear.size(); ++i) {
            const char c = clear[i];
            require(c >= 31 && c <= 123);
            if (c != 31) require(alphabetLines()[i % 16][static_cast<size_t>(c - 32)] == value[i]);
        }
    }

    // The scrambled clear text opens to itself.
    std::string opened;
    if (text.empty()) {
        require(reader.GetPassword("scrambled", opened) == 0x302);
    } else {
        require(reader.GetPassword("scrambled", opened) == 0);
        require(opened == text);
    }
    return 0;
}
