#pragma once
// Who may make each call of the stand-in Hubserve: one table, one row per
// call of sdk/YSDK.h and per call of another platform library that the
// Hubserve answers (ysdk::Call), and a further row for a request that asks
// more than its call's plain row: the keys of the media contents, the
// password of one's own account.
//
// An administrator may make every call. A signed-in user without the right
// lists and shows anything but secrets, starts backups (the Hubserve's DR
// backup too), restores and finds, steers the jobs of the kinds they may
// start (job control, below), and changes their own password. Every other
// call (creating, changing or deleting configuration, media and library
// control, media tracking, encryption and security, other users, client
// administration, server scripts and generic requests) is refused with
// kCode<"NotAdministrator"> when it starts (ysdk::Call), before anything
// changes. A call or request with no row is refused, whoever makes it. The
// right is read from the store when the call starts, and again inside each
// write the call makes, so a right taken away holds at once, against a call
// already under way too.
//
// Job control steers each job by its kind: whoever may make the call that
// starts jobs of that kind (the table of job kinds, JobKinds.h) may steer
// them; a job of a kind that no call starts, the administrator alone. A user
// without the right therefore steers backups, DR backups and restores (a
// find starts no job), and never an auxiliary copy, data aging, an update, a
// task or an archive job: named by its id, such a job is refused with
// kCode<"NotAdministrator">; a request for all jobs, or a client's or a media
// agent's, covers only the jobs the user may steer and leaves the others as
// they are.

#include <cstdint>
#include <span>
#include <string_view>

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk {

struct SessionRecord;

enum class Right {
    Anyone,         // made without a signed-in session: opening it, signing in, tokens, error texts
    SignedIn,       // any signed-in user
    OwnAccount,     // the account the request names is the user's own; an administrator for any other
    Administrator,  // the administrator right
};

// What a request asks beyond its call's plain row: the row's name under the
// call (empty: the plain row) and, for the own-account right, the id of the
// account the request names.
struct Asking {
    std::string_view what;
    int64_t account = 0;
};

struct CallRight {
    std::string_view call;
    std::string_view asking;  // empty: the call's plain row
    Right right;
};

// The whole table.
std::span<const CallRight> callRights();
// The row of a call and what it asks, or null when it has none.
const CallRight* findCallRight(std::string_view call, std::string_view asking = {});

// Who may steer a job of the operation (compared without regard to case):
// the right of the plain row of the call that starts jobs of its kind
// (JobKinds.h); Right::Administrator for a kind that no call starts and for
// an operation of no kind.
Right steeringRight(std::string_view operation);
// 0 when the user of a signed-in session may steer a job of the operation;
// kCode<"NotAdministrator"> when not; kCode<"NotSignedIn"> when the user is gone.
YSDKResult checkSteering(Store& store, const SessionRecord& session, std::string_view operation);

// 0 when the user of the session (null: the session is not signed in yet)
// may make the call its row (findCallRight) decides with what it asks;
// kCode<"NotAdministrator"> when not or when there is no row;
// kCode<"NotSignedIn"> for a call that needs a signed-in user made before sign-in.
YSDKResult checkRight(Store& store, const SessionRecord* session, const CallRight* row, const Asking& asking);

}  // namespace ysdk
