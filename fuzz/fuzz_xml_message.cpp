// Decodes arbitrary text as the jobs reply message (see RoundTrip.h for what
// every message target checks); reading its job list as a list of jobs
// changes nothing of its form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "RoundTrip.h"
#include "xmlmsg/JobMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace xmlmsg::jobs;
    OrvantaUtilities::YGetJobsRespMsg message;
    std::string form;
    if (fuzzing::roundTrips(data, size, message, &form) &&
        message.getlistobject<OrvantaUtilities::YJob>(kJobList.index, kJobList.field, kReplyClass, kJobList.id,
                                                      false))
        fuzzing::require(fuzzing::serialised(message) == form);
    return 0;
}
