#include "services/FieldHelpers.h"

#include <string.h>  // explicit_bzero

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

bool ReadJobId(OutputFormatter& out, const GivenText& option, int64_t& jobId) {
    if (!option.given || (jobId = std::strtoll(option.value.c_str(), nullptr, 10)) != 0) return true;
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
