#include "services/NameRules.h"

#include <cstring>

#include "kslib/PlainText.h"

bool SameNameNoCase(const char* field, size_t size, const std::string& name) {
    return kslib::sameNameInAnyCase({field, strnlen(field, size)}, name.c_str());
}

bool SameNameExactly(const char* field, size_t size, const std::string& name) {
    const size_t length = strnlen(field, size);
    return length == std::strlen(name.c_str()) && std::strncmp(field, name.c_str(), length) == 0;
}

Stop NameNotFound(OutputFormatter& out, int index, const char* kind, const std::string& name, int code) {
    return index == kAmbiguousName ? AmbiguousName(out, kind, name) : InvalidName(out, kind, name, code);
}
