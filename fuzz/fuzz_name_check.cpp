// Drives the one check of a name to be stored, the escaping of control
// characters and the one key of names over arbitrary bytes. The check finds a
// control character exactly when the text holds one (C0, DEL, C1); the
// stand-in's check of every kind agrees with it; an escaped text holds none
// and is well-formed UTF-8, and is the text itself when the text held none
// and was well-formed; a name that passes is
// well-formed and within its length, and its key passes too, is its own key
// and names the same name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kslib/PlainText.h"
#include "ysdk/Errors.h"
#include "ysdk/Names.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// The stand-in's code for each fault of the one check.
YSDKResult codeOf(kslib::NameFault fault) {
    switch (fault) {
    case kslib::NameFault::None: return 0;
    case kslib::NameFault::ControlCharacter: return ysdk::kCode<"BadName">;
    case kslib::NameFault::NotUtf8: return ysdk::kCode<"NameNotUtf8">;
    case kslib::NameFault::TooLong: return ysdk::kCode<"NameTooLong">;
    }
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool controls = kslib::holdsControlCharacter(text);

    const std::string escaped = kslib::escapeControls(text);
    require(!kslib::holdsControlCharacter(escaped) && kslib::isWellFormedUtf8(escaped));
    require(controls || !kslib::isWellFormedUtf8(text) || escaped == text);

    for (const ysdk::NamedKind& kind : ysdk::namedKinds()) {
        const kslib::NameFault fault = kslib::nameFault(text, kind.longestName);
        require((fault == kslib::NameFault::ControlCharacter) == controls);
        require(ysdk::checkNewName(text, kind.table) == codeOf(fault));
        if (fault != kslib::NameFault::None) continue;
        require(kslib::isWellFormedUtf8(text) && text.size() <= kind.longestName);
        const std::string key = kslib::foldedName(text);
        require(kslib::nameFault(key, key.size()) == kslib::NameFault::None);
        require(kslib::foldedName(key) == key);
        require(kslib::sameNameInAnyCase(text, key));
    }
    return 0;
}
