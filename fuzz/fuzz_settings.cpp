// Drives the settings reader over arbitrary settings-file texts, in memory.
// Every setting it answers has a section, a key and a value without blanks
// around them and without line ends, and a comment line in front of the text
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kslib/Platform.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool isTrimmed(const std::string& text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    return text.empty() || (!blank(text.front()) && !blank(text.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const kslib::Settings settings = kslib::parseSettings(text);
    require(settings.size() <= text.size());
    for (const auto& [name, value] : settings) {
        const size_t split = name.find('\n');
        require(split != std::string::npos);
        const std::string section = name.substr(0, split);
        const std::string key = name.substr(split + 1);
        require(key.find('\n') == std::string::npos);
        require(isTrimmed(section) && isTrimmed(key) && isTrimmed(value));
        require(name == kslib::settingKey(section, key));
        require(value.find('\n') == std::string::npos);
        if (!section.empty()) require(text.find('[') != std::string::npos);
    }
    // A comment line added in front changes nothing.
    require(kslib::parseSettings("# comment\n" + text) == settings);
    return 0;
}
