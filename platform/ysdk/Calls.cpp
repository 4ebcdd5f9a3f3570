#include "ysdk/Calls.h"

#include <unistd.h>

#include <utility>

#include "ysdk/Errors.h"
#include "ysdk/Session.h"

namespace ysdk {

namespace {

// Counts the call and answers its number (1 for the first call of that name).
bool countCall(Store& store, const std::string& call, int64_t* number) {
    Statement count(store.handle(),
                    "INSERT INTO call_counts(call, count) VALUES(?1, 1) "
                    "ON CONFLICT(call) DO UPDATE SET count = count + 1 RETURNING count");
    count.bind(1, call);
    if (count.step() != Statement::Step::Row) return false;
    *number = count.integer(0);
    return count.run();
}

// The first fault that applies to this call number; uses it up by one.
bool applyFault(Store& store, const std::string& call, int64_t number, CallStart* start) {
    Statement query(store.handle(),
                    "SELECT id, code, null_array, remaining FROM faults "
                    "WHERE call = ?1 AND from_call <= ?2 AND (remaining IS NULL OR remaining > 0) "
                    "ORDER BY id LIMIT 1");
    query.bind(1, call).bind(2, number);
    Statement::Step step = query.step();
    if (step == Statement::Step::Error) return false;
    if (step == Statement::Step::Done) return true;
    int64_t id = query.integer(0);
    start->code = query.integer(1);
    // null_array: 0 for none, else 1 and the count of entries the null array claims.
    const int64_t nullArray = query.integer(2);
    start->nullArray = nullArray != 0;
    start->claimedEntries = nullArray > 1 ? static_cast<int32_t>(nullArray - 1) : 0;
    if (query.isNull(3)) return true;
    Statement useUp(store.handle(), "UPDATE faults SET remaining = remaining - 1 WHERE id = ?1");
    useUp.bind(1, id);
    return useUp.run();
}

bool journal(Store& store, const std::string& call, const Fields& fields, YSDKResult answer) {
    Statement entry(store.handle(), "INSERT INTO journal(call, pid, answer) VALUES(?1, ?2, ?3)");
    entry.bind(1, call).bind(2, static_cast<int64_t>(getpid())).bind(3, answer);
    if (!entry.run()) return false;
    int64_t id = sqlite3_last_insert_rowid(store.handle());
    int position = 0;
    for (const Field& field : fields) {
        Statement insert(store.handle(),
                         "INSERT INTO journal_fields(entry_id, position, name, value) VALUES(?1, ?2, ?3, ?4)");
        insert.bind(1, id).bind(2, position++).bind(3, field.name).bind(4, field.value);
        if (!insert.run()) return false;
    }
    return true;
}

// What a caller is refused: a signed-in session that is no longer live, or a
// call the rights table does not let the caller make.
YSDKResult callerRefusal(Store& store, const Caller* caller) {
    if (!caller) return 0;
    if (caller->session && !sessionLive(store, caller->session->id)) return kCode<"NotSignedIn">;
    return checkRight(store, caller->session, caller->row, caller->asking);
}

}  // namespace

CallStart enterCall(Store& store, const std::string& call, const Fields& fields, const Caller* caller) {
    // What the call has to write: its count while a fault of its name is set,
    // its journal entry while tracing is on. Without either it writes nothing.
    bool faulted = false;
    bool tracing = false;
    {
        Statement what(store.handle(),
                       "SELECT EXISTS(SELECT 1 FROM faults WHERE call = ?1), "
                       "EXISTS(SELECT 1 FROM settings WHERE key = 'trace' AND value = 'on')",
                       {call});
        if (what.step() != Statement::Step::Row) return CallStart{kCode<"StoreFailure">, false};
        faulted = what.integer(0) != 0;
        tracing = what.integer(1) != 0;
    }
    CallStart start;
    if (!faulted && !tracing) {
        start.code = callerRefusal(store, caller);
        rememberError(start.code);
        return start;
    }
    WriteTransaction transaction(store);
    int64_t number = 0;
    if (!transaction.begun() || (faulted && !countCall(store, call, &number)))
        return CallStart{transaction.failure(), false};
    start.code = callerRefusal(store, caller);
    if (start.code == kCode<"StoreFailure">) return start;
    if (start.code == 0 && faulted && !applyFault(store, call, number, &start))
        return CallStart{kCode<"StoreFailure">, false};
    if ((tracing && !journal(store, call, fields, start.code)) || !transaction.commit())
        return CallStart{kCode<"StoreFailure">, false};
    rememberError(start.code);
    return start;
}

Call::Call(const char* name, Fields fields, const Asking& asking) {
    forgetRefusalText();
    ProcessSession* open = currentSession();
    const CallRight* row = findCallRight(name, asking.what);
    if (!open || (!open->signedIn && (!row || row->right != Right::Anyone))) {
        start_.code = kCode<"NotSignedIn">;
        return;
    }
    store_ = open->store.get();
    if (open->signedIn) session_ = open->session;
    caller_ = Caller{open->signedIn ? &session_ : nullptr, asking, row};
    start_ = enterCall(*store_, name, fields, &caller_);
    if (start_.code != 0 || !caller_.session) return;
    checksWrites_ = true;
    outerCheck_ = store_->replaceWriteCheck([this](Store& store) { return callerRefusal(store, &caller_); });
}

Call::~Call() {
    if (checksWrites_) store_->replaceWriteCheck(std::move(outerCheck_));
}

std::string yesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace ysdk
