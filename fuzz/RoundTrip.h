#pragma once
// What every message target checks: a text the decoder refuses leaves the
// message untouched; a text it accepts serialises to a form that decodes again
// and serialises to the very same form.

#include <cstddef>
#include <cstdint>
#include <string>

#include "xmlmsg/HNMessageBase.h"

namespace fuzzing {

inline void require(bool condition) {
    if (!condition) __builtin_trap();
}

inline std::string serialised(const HNMessageBase& message) {
    std::string text;
    message.serialize(text, false);
    return text;
}

// Decodes the input into message; answers whether it was accepted (then
// after holds its serialised form).
template <typename Message>
bool roundTrips(const uint8_t* data, size_t size, Message& message, std::string* after) {
    static const std::string kUntouched = serialised(Message());
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (XMLDecoder().unSerialize(message, text, nullptr) != 0) {
        require(serialised(message) == kUntouched);
        return false;
    }
    *after = serialised(message);
    Message again;
    require(XMLDecoder().unSerialize(again, *after, nullptr) == 0);
    require(serialised(again) == *after);
    return true;
}

}  // namespace fuzzing
