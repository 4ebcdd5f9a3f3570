// Decodes arbitrary text as a task request (generic or element form). A
// text the decoder refuses leaves the request untouched; a text it accepts
// serialises to a form that decodes again and serialises to the very same form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "xmlmsg/TaskMessages.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

std::string serialised(const HNMessageBase& message) {
    std::string text;
    message.serialize(text, false);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const std::string kUntouched = serialised(TMMsg::CreateTaskReq());

    TMMsg::CreateTaskReq request;
    if (request.unserialize(text) != 0) {
        require(serialised(request) == kUntouched);
        return 0;
    }
    const std::string first = serialised(request);
    TMMsg::CreateTaskReq again;
    require(again.unserialize(first) == 0);
    require(serialised(again) == first);
    return 0;
}
