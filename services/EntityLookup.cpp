#include "services/EntityLookup.h"

Stop EntityNotFound(OutputFormatter& out, int index, const char* word, const NameRule& rule, const std::string& name) {
    if (index == kAmbiguousName || !rule.notFound) return NameNotFound(out, index, word, name, rule.code);
    out.DisplayError(kErrInvalidArgument, rule.notFound, name.c_str());
    return StopWith(rule.code);
}
