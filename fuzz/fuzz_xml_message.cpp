// Decodes arbitrary text as the jobs reply message. A text the decoder
// refuses leaves the message untouched; a text it accepts serialises to a
// form that decodes again and serialises to the very same form, also after
// its job list is read as a list of jobs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "xmlmsg/JobMessages.h"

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
    using namespace xmlmsg::jobs;
    using OrvantaUtilities::YGetJobsRespMsg;
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const std::string kUntouched = serialised(YGetJobsRespMsg());

    YGetJobsRespMsg message;
    if (XMLDecoder().unSerialize(message, text, nullptr) != 0) {
        require(serialised(message) == kUntouched);
        return 0;
    }
    const std::string first = serialised(message);
    YGetJobsRespMsg again;
    require(XMLDecoder().unSerialize(again, first, nullptr) == 0);
    require(serialised(again) == first);

    // Reading the job list as jobs changes nothing of the form.
    if (message.getlistobject<OrvantaUtilities::YJob>(kJobList.index, kJobList.field, kReplyClass, kJobList.id,
                                                      false))
        require(serialised(message) == first);
    return 0;
}
