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
//
// Rights: a call made in the process's session starts with the check of the
// rights table (ysdk/Rights.h); a refused call answers its code at once and
// changes nothing (a refusal is journalled while tracing is on). The same
// check runs again inside every write transaction the call begins (the
// store's write check, see WriteTransaction), so that a session ended or a
// right taken away while the call worked (hashing a password, reading what
// it changes) stops its write: nothing changes, and the call answers
// kCode<"NotSignedIn"> or kCode<"NotAdministrator">.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/Rights.h"
#include "ysdk/Session.h"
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
    int32_t claimedEntries = 0;  // the count of entries that null array claims
};

// Who makes a call in the process's session: its signed-in session (null
// before sign-in), what the request asks and the row of the rights table
// that decides it (null: none).
struct Caller {
    const SessionRecord* session = nullptr;
    Asking asking;
    const CallRight* row = nullptr;
};

// Journals, counts and checks faults. With a caller, a signed-in session must
// still be live, else the call answers kCode<"NotSignedIn">, and the rights
// table must let the caller make the call, else it answers the refusal.
CallStart enterCall(Store& store, const std::string& call, const Fields& fields, const Caller* caller = nullptr);

// The start of a call made in the process's session. Only a call that its row
// lets anyone make (signing in) may be made before the session is signed in.
// While it lives, a call made in a signed-in session is the store's write
// check: the session it started in must still be live and hold its right.
class Call {
public:
    Call(const char* name, Fields fields, const Asking& asking = {});
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // Non-zero: answer this code at once.
    YSDKResult code() const { return start_.code; }
    bool nullArray() const { return start_.nullArray; }
    // The count of entries a null array claims (0 for an honest empty answer).
    int32_t claimedEntries() const { return start_.claimedEntries; }
    // The session's store; valid only when code() is 0.
    Store& store() { return *store_; }

private:
    CallStart start_;
    Store* store_ = nullptr;
    SessionRecord session_;  // the signed-in session the call started in
    Caller caller_;
    bool checksWrites_ = false;
    WriteCheck outerCheck_;  // the check of a call this one was made inside
};

// Field texts.
std::string yesNo(bool value);

}  // namespace ysdk
