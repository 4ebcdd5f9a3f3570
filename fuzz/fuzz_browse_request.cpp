// Decodes arbitrary text as a browse request (generic or element form); see
// RoundTrip.h for what it checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "RoundTrip.h"
#include "xmlmsg/BrowseMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    databrowse::BrowseRequest request;
    std::string form;
    fuzzing::roundTrips(data, size, request, &form);
    return 0;
}
