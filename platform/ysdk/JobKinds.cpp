#include "ysdk/JobKinds.h"

#include "kslib/PlainText.h"

namespace ysdk {

std::span<const JobKind> jobKinds() { return kJobKinds; }

const JobKind* findJobKind(std::string_view operation) {
    for (const JobKind& kind : kJobKinds)
        if (kslib::sameNameInAnyCase(kind.operation, operation)) return &kind;
    return nullptr;
}

}  // namespace ysdk
