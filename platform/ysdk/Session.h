#pragma once
// Users, sessions and the process's SDK session.
//
// Users are stored with a salted password hash (crypto_pwhash_str) and an
// administrator flag. A session has a random secret that only its token
// carries; the store keeps a hash of it (crypto_generichash), its expiry and
// whether it was revoked.
//
// The SDK session belongs to the process: YSDKInitialize opens it (replacing
// one still open), YSDKDeInitialize closes it, and every call in between uses
// it. The library is single-threaded; one command at a time uses the session.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/Names.h"
#include "ysdk/Store.h"
#include "ysdk/TokenFile.h"

namespace ysdk {

// How long a session lasts unless its opener says otherwise.
constexpr int64_t kDefaultSessionSeconds = 24 * 60 * 60;

struct UserRecord {
    int64_t id = 0;
    std::string name;
    bool admin = false;
};

struct SessionRecord {
    int64_t id = 0;
    UserRecord user;
    int64_t expiresAt = 0;  // seconds since the epoch
};

// The salted hash a user row keeps of a password (crypto_pwhash_str), made
// outside any transaction (it takes a while); kCode<"EmptyPassword"> for an
// empty password, which no user may have; kCode<"StoreFailure"> when it
// cannot be made.
YSDKResult hashPassword(Store& store, const std::string& password, std::string* hash);
// kCode<"BadLoginName"> for a login name holding a line end or another
// control character; 0 otherwise.
YSDKResult checkLoginName(const std::string& name);
// Inside a write: kCode<"UserExists"> when a user's name equals the name
// without regard to case, in any alphabet (kslib::foldedName);
// kCode<"StoreFailure"> on a store failure.
YSDKResult checkNameFree(Store& store, const std::string& name);
// kCode<"UserExists"> when the name is taken in any case, kCode<"EmptyPassword">,
// kCode<"BadLoginName">; kCode<"StoreFailure"> on a store failure.
YSDKResult addUser(Store& store, const std::string& name, const std::string& password, bool admin);
// The user of that name, as every look-up by name takes it (findNamed):
// kCode<"NoSuchUser"> when there is none; among twins none of which is
// spelled so, the last, or with AmongTwins::Refuse kCode<"AmbiguousName">.
YSDKResult findUser(Store& store, const std::string& name, UserRecord* user, AmongTwins among = AmongTwins::TakeLast);
// kCode<"SignInRefused"> for an unknown user, a wrong or empty password or a
// user whose login is disabled (none of them told apart).
YSDKResult checkPassword(Store& store, const std::string& name, const std::string& password, UserRecord* user);

// A kind of token kept in the sessions table: the prefix of its text, and the
// domain text that is hashed before its secret, so that a secret of one kind
// (session token, SAML token) never matches the hash of another kind.
struct TokenKind {
    const char* prefix;
    const char* domain;
};
constexpr TokenKind kSessionToken{kSessionTokenPrefix, ""};

// Adds a session row for a user with a new random secret; hands back the
// token text of that kind and, when asked, the row's id. A validity of 0 or
// less makes a session that has already expired.
YSDKResult issueToken(Store& store, const UserRecord& user, int64_t validSeconds, const TokenKind& kind,
                      std::string* token, int64_t* id);
// The live session of a token of that kind of this store (sessionLive);
// `refused` for a token that is malformed, of another host, unknown or of a
// session that is not live.
YSDKResult findToken(Store& store, const std::string& token, const TokenKind& kind, YSDKResult refused,
                     SessionRecord* session);

// Opens a session for a user; hands back its token text. A validity of 0 or
// less makes a session that has already expired.
YSDKResult startSession(Store& store, const UserRecord& user, int64_t validSeconds, std::string* token);
// The live session of a token of this store; kCode<"NotSignedIn"> for a token that is
// malformed, of another host, unknown or of a session that is not live.
YSDKResult findSession(Store& store, const std::string& token, SessionRecord* session);
// Whether a session is live: neither revoked nor expired, and its user still
// there with the login enabled. The one rule of every road: opening a
// session with a token, each call's start and each write it makes, a wait.
// A disabled login or a deleted user thus ends the user's sessions at once,
// as a revocation does.
bool sessionLive(Store& store, int64_t sessionId);
// Revokes the session of a token (kCode<"NotSignedIn"> when it is not live), the
// session of a row id, or every session of a user.
YSDKResult revokeSession(Store& store, const std::string& token);
YSDKResult revokeSessionId(Store& store, int64_t sessionId);
YSDKResult revokeUserSessions(Store& store, int64_t userId);

// The Hubserve client name a store answers for its sessions (its host unless
// set otherwise in its settings).
std::string hubserveClientName(Store& store);
// The client id that stands for the Hubserve itself (an update of the Hubserve).
constexpr int kHubserveClientId = 2;

// The process's session.
struct ProcessSession {
    std::unique_ptr<Store> store;
    pid_t owner = 0;       // a session inherited through fork is abandoned, never used
    bool signedIn = false; // false for the sign-in session before the user has signed in
    int loginFlag = 1;     // the flag of YSDKInitializeWithLoginFlag (0: local sign-in)
    SessionRecord session; // the signed-in session
    // What a SAML sign-in presents: the token given as text, else the file
    // that holds it (from the request of YSDKInitializeWithLoginFlag).
    std::string samlLoginToken;
    std::string samlLoginFile;
    // The group ids of each user as this session last listed them, in order:
    // what a later change of that user's groups was made from.
    std::map<int64_t, std::vector<int>> listedUserGroups;
};

// The open session of this process, or null.
ProcessSession* currentSession();
// Marks the open session as signed in (the sign-in call does this).
void markSignedIn(const SessionRecord& session);

}  // namespace ysdk
