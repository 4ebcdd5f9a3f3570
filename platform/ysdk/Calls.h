#pragma once
// The start of every call: the call is journalled with the request fields
// that matter while tracing is on for the store, counted while a fault of its
// name is set, and answered by an injected fault when one applies, all in one
// write transaction of the store. With tracing off and no fault set a call
// only reads.
//
// Faults: a row of the faults table makes call F answer code C, or answer
// "null" (a listing call success with a null array; a DR backup or data aging
// call success with no job, id -1), from the K-th call of F on (K = 1 unless
// given), for the next N calls or without end. Journal: one entry per call with its name, the
// process id, the code it answered at its start and its fields in order.
// Tracing is the store setting "trace" ("on" or "off"; off unless set).
// Neither a password nor a token ever reaches the journal.

#include <string>
#include <utility>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk {

struct Field {
    std::string name;
    std::string value;
};
using Fields = std::vector<Field>;

struct CallStart {
    YSDKResult code = 0;     // non-zero: the call answers this code at once
    bool nullArray = false;  // the call answers success with a null array (or no job)
};

// Journals, counts and checks faults. With a session id, the session must
// still be live, else the call answers kCode<"NotSignedIn">.
CallStart enterCall(Store& store, const std::string& call, const Fields& fields, int64_t sessionId = 0);

// The start of a call made in the process's session.
class Call {
public:
    enum class Needs { SignedIn, OpenSession };
    Call(const char* name, Fields fields, Needs needs = Needs::SignedIn);

    // Non-zero: answer this code at once.
    YSDKResult code() const { return start_.code; }
    bool nullArray() const { return start_.nullArray; }
    // The session's store; valid only when code() is 0.
    Store& store() { return *store_; }

private:
    CallStart start_;
    Store* store_ = nullptr;
};

// Field texts.
std::string yesNo(bool value);

}  // namespace ysdk
