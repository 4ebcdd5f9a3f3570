#include "ysdk/JobKinds.h"

#include <cctype>

#include "kslib/PlainText.h"

namespace ysdk {

std::span<const JobKind> jobKinds() { return kJobKinds; }

std::string operationsSql(bool (*takes)(const JobKind& kind)) {
    std::string list;
    for (const JobKind& kind : kJobKinds) {
        if (!takes(kind)) continue;
        list += list.empty() ? "'" : ", '";
        for (char c : kind.operation) list += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        list += "'";
    }
    return "(" + list + ")";
}

const JobKind* findJobKind(std::string_view operation) {
    for (const JobKind& kind : kJobKinds)
        if (kslib::sameNameInAnyCase(kind.operation, operation)) return &kind;
    return nullptr;
}

}  // namespace ysdk
