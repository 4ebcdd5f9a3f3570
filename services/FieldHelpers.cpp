#include "services/FieldHelpers.h"

#include <string.h>  // explicit_bzero

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kslib/PlainText.h"
#include "services/Codes.h"

bool FitsField(OutputFormatter& out, size_t size, const std::string& text, const char* what) {
    if (text.size() < size) return true;
    out.DisplayError(kErrTooLong, "%s cannot be more than %d characters", what, static_cast<int>(size - 1));
    return false;
}

bool FitsNewName(OutputFormatter& out, size_t size, const std::string& name, const char* what) {
    switch (kslib::nameFault(name, size - 1)) {
    case kslib::NameFault::None: return true;
    case kslib::NameFault::ControlCharacter:
        out.DisplayError(kErrInvalidArgument, "%s cannot hold a line end or another control character", what);
        return false;
    case kslib::NameFault::NotUtf8:
        out.DisplayError(kErrInvalidArgument, "%s is not well-formed UTF-8 text", what);
        return false;
    case kslib::NameFault::TooLong: break;
    }
    return FitsField(out, size, name, what);
}

bool CopyField(OutputFormatter& out, char* field, size_t size, const std::string& text, const char* what) {
    if (!FitsField(out, size, text, what)) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

bool ReadWholeNumber(const std::string& text, int64_t& number) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), number);
    return read.ec == std::errc() && read.ptr == text.data() + text.size();
}

bool ReadJobId(OutputFormatter& out, const GivenText& option, int64_t& jobId, JobIdUse use) {
    if (!option.given) return true;
    if (use == JobIdUse::Reads) {
        jobId = std::strtoll(option.value.c_str(), nullptr, 10);
    } else if (!ReadWholeNumber(option.value, jobId)) {
        jobId = 0;
    }
    if (jobId != 0) return true;
    out.DisplayError(kErrInvalidArgument, "Invalid job Id %S", option.value.c_str());
    return false;
}

Property TextProperty(const char* name, const char* text, int type) {
    Property property;
    std::snprintf(property.name, sizeof property.name, "%s", name);
    property.type = type;
    property.value = text;
    return property;
}

void WipeSecret(void* data, size_t size) {
    if (data) explicit_bzero(data, size);
}

void WipeSecret(std::string& text) {
    WipeSecret(text.data(), text.size());
    text.clear();
}
