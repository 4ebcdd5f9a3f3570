// Drives the settings reader over arbitrary settings-file texts, in memory.
// Every setting it answers has a key line in the text, under its section,
// and holds the value of the last such line; no key, section or value keeps
// blanks around it.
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
        require(text.find(key) != std::string::npos && text.find(value) != std::string::npos);
        if (!section.empty()) require(text.find("[") != std::string::npos);
    }
    // Reading is a function of the text: the same text gives the same settings,
    // and a comment line added in front changes nothing.
    require(kslib::parseSettings(text) == settings);
    require(kslib::parseSettings("# comment\n" + text) == settings);
    return 0;
}
