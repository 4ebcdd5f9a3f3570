#include "ysdk/Session.h"

#include <sodium.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <map>

#include "kslib/PlainText.h"
#include "kslib/Platform.h"
#include "sdk/YSDK.h"
#include "ysdk/Calls.h"
#include "ysdk/Errors.h"
#include "ysdk/Names.h"
#include "ysdk/TokenFile.h"

namespace ysdk {

namespace {

constexpr size_t kSecretBytes = 32;

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

int64_t now() { return static_cast<int64_t>(std::time(nullptr)); }

struct HashCost {
    unsigned long long operations;
    size_t memory;
};

// The cost of a new password hash: libsodium's interactive cost, unless the
// store's setting "password_cost" is "test" (which only the test fixture
// sets, for stores that live for one test): then its least.
HashCost passwordCost(Store& store) {
    Statement setting(store.handle(), "SELECT value FROM settings WHERE key = 'password_cost'");
    if (setting.step() == Statement::Step::Row && setting.text(0) == "test")
        return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

// The hash a session row keeps of its secret.
struct SecretHash {
    unsigned char bytes[crypto_generichash_BYTES];
};

bool hashSecretBytes(const unsigned char (&secret)[kSecretBytes], const std::string& domain, SecretHash* hash) {
    crypto_generichash_state hashing;
    return crypto_generichash_init(&hashing, nullptr, 0, sizeof hash->bytes) == 0 &&
           crypto_generichash_update(&hashing, reinterpret_cast<const unsigned char*>(domain.data()),
                                     domain.size()) == 0 &&
           crypto_generichash_update(&hashing, secret, sizeof secret) == 0 &&
           crypto_generichash_final(&hashing, hash->bytes, sizeof hash->bytes) == 0;
}

// The hash of a secret given in hex; false when the text is not the hex of a secret.
bool hashSecret(const std::string& secretHex, const std::string& domain, SecretHash* hash) {
    unsigned char secret[kSecretBytes];
    size_t length = 0;
    bool hashed = sodium_hex2bin(secret, sizeof secret, secretHex.c_str(), secretHex.size(), nullptr, &length,
                                 nullptr) == 0 &&
                  length == sizeof secret && hashSecretBytes(secret, domain, hash);
    sodium_memzero(secret, sizeof secret);
    return hashed;
}

YSDKResult insertSessionRow(Store& store, const UserRecord& user, int64_t validSeconds, const SecretHash& hash,
                            int64_t* id) {
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    const int64_t created = now();
    // A validity too long to add to the time never ends.
    const int64_t expires = validSeconds > INT64_MAX - created ? INT64_MAX : created + validSeconds;
    Statement insert(store.handle(),
                     "INSERT INTO sessions(user_id, token_hash, created_at, expires_at) VALUES(?1, ?2, ?3, ?4)");
    insert.bind(1, user.id).bindBlob(2, hash.bytes, sizeof hash.bytes).bind(3, created).bind(4, expires);
    if (!insert.run()) return kCode<"StoreFailure">;
    const int64_t row = sqlite3_last_insert_rowid(store.handle());
    if (!transaction.commit()) return kCode<"StoreFailure">;
    if (id) *id = row;
    return 0;
}

// Runs an update that revokes the sessions it selects by ?1.
YSDKResult revokeWhere(Store& store, const char* update, int64_t id) {
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    Statement revoke(store.handle(), update);
    revoke.bind(1, id);
    return revoke.run() && transaction.commit() ? 0 : kCode<"StoreFailure">;
}

// The process's session and the idle stores of the connection pools.
struct ProcessState {
    std::unique_ptr<ProcessSession> session;
    bool pooling = false;
    pid_t poolOwner = 0;
    std::map<std::string, std::unique_ptr<Store>> idle;
};

ProcessState& state() {
    // Never destroyed, so that exit() in a forked child never closes a store
    // that its parent still uses.
    static ProcessState* processState = new ProcessState();
    return *processState;
}

// A store opened by another process (inherited through fork) must not be used
// or closed here: closing it would disturb the other process's locks.
void abandonInherited() {
    ProcessState& s = state();
    pid_t self = getpid();
    if (s.session && s.session->owner != self) {
        (void)s.session->store.release();
        s.session.reset();
    }
    if (s.poolOwner != self) {
        for (auto& [host, store] : s.idle) (void)store.release();
        s.idle.clear();
        s.poolOwner = self;
    }
}

YSDKResult acquireStore(const std::string& host, std::unique_ptr<Store>* store) {
    ProcessState& s = state();
    auto idle = s.idle.find(normalisedHost(host));
    if (idle != s.idle.end()) {
        *store = std::move(idle->second);
        s.idle.erase(idle);
        return 0;
    }
    return Store::open(host, store);
}

void releaseStore(std::unique_ptr<Store> store) {
    ProcessState& s = state();
    if (store && s.pooling) {
        std::string host = store->host();
        s.idle[host] = std::move(store);
    }
}

void closeSession() {
    ProcessState& s = state();
    if (!s.session) return;
    releaseStore(std::move(s.session->store));
    s.session.reset();
}

// The host a session request names, when it names one that fits its field.
YSDKResult requestHost(const _YInitializeParameters& request, std::string* host) {
    size_t length = strnlen(request.hubserveHost, sizeof request.hubserveHost);
    if (length == sizeof request.hubserveHost) return kCode<"BadHostName">;
    *host = std::string(request.hubserveHost, length);
    return 0;
}

std::string configuredHost() {
    char host[256] = {};
    return KSPlatformInfo::findHubServerHostName(host, sizeof host) ? host : "";
}

YSDKResult openProcessSession(const std::string& host, YSDKResult noHost, std::unique_ptr<Store>* store) {
    // A call that opens the session starts here: an earlier call's refusal text is not its own.
    forgetRefusalText();
    abandonInherited();
    closeSession();
    if (host.empty()) return noHost;
    if (!isPlainHostName(host)) return kCode<"BadHostName">;
    return acquireStore(host, store);
}

// The journal fields of every call that opens the process's session.
Fields openingFields(const std::string& requestedHost, const _YInitializeParameters& request) {
    return {{"host", requestedHost},
            {"tokenFile", request.tokenFile},
            {"tokenGiven", yesNo(!request.token.empty())}};
}

// Journals a call that opens the process's session; a call that answers a
// code at once hands its store back.
YSDKResult enterOpeningCall(std::unique_ptr<Store>& store, const char* call, const Fields& fields) {
    const YSDKResult code = enterCall(*store, call, fields).code;
    if (code != 0) releaseStore(std::move(store));
    return code;
}

// Makes the store the process's session.
ProcessSession& installSession(std::unique_ptr<Store> store) {
    auto open = std::make_unique<ProcessSession>();
    open->store = std::move(store);
    open->owner = getpid();
    state().session = std::move(open);
    return *state().session;
}

}  // namespace

YSDKResult hashPassword(Store& store, const std::string& password, std::string* hash) {
    if (password.empty()) return kCode<"EmptyPassword">;
    if (!sodiumReady()) return kCode<"StoreFailure">;
    char text[crypto_pwhash_STRBYTES];
    const HashCost cost = passwordCost(store);
    if (crypto_pwhash_str(text, password.data(), password.size(), cost.operations, cost.memory) != 0)
        return kCode<"StoreFailure">;
    *hash = text;
    return 0;
}

YSDKResult checkLoginName(const std::string& name) {
    const YSDKResult refused = checkNewName(name, "users");
    return refused == kCode<"BadName"> ? kCode<"BadLoginName"> : refused;
}

YSDKResult checkNameFree(Store& store, const std::string& name) {
    return requireNameFree(store, "users", {}, name, kCode<"UserExists">);
}

YSDKResult addUser(Store& store, const std::string& name, const std::string& password, bool admin) {
    if (YSDKResult refused = checkLoginName(name)) return refused;
    std::string hash;
    if (YSDKResult failed = hashPassword(store, password, &hash)) return failed;
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    if (YSDKResult taken = checkNameFree(store, name)) return taken;
    Statement insert(store.handle(),
                     "INSERT INTO users(name, name_key, password_hash, admin) VALUES(?1, folded_name(?1), ?2, ?3)");
    insert.bind(1, name).bind(2, hash).bind(3, admin ? 1 : 0);
    return insert.run() && transaction.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult findUser(Store& store, const std::string& name, UserRecord* user, AmongTwins among) {
    int64_t id = 0;
    if (YSDKResult missing = findNamed(store, "users", {}, 0, name, kCode<"NoSuchUser">, &id, among)) return missing;
    Statement query(store.handle(), "SELECT id, name, admin FROM users WHERE id = ?1", {id});
    if (YSDKResult failed = firstRow(query, kCode<"StoreFailure">)) return failed;
    *user = UserRecord{query.integer(0), query.text(1), query.integer(2) != 0};
    return 0;
}

YSDKResult checkPassword(Store& store, const std::string& name, const std::string& password, UserRecord* user) {
    // No user has an empty password; a row of an older store that holds the
    // hash of one opens nothing.
    if (password.empty()) return kCode<"SignInRefused">;
    if (!sodiumReady()) return kCode<"StoreFailure">;
    // The user the name reaches (findNamed's one order), whose login must be enabled.
    int64_t id = 0;
    if (YSDKResult missing = findNamed(store, "users", {}, 0, name, kCode<"SignInRefused">, &id)) return missing;
    Statement query(store.handle(), "SELECT id, name, admin, password_hash FROM users WHERE id = ?1 AND login_enabled = 1",
                    {id});
    if (YSDKResult missing = firstRow(query, kCode<"SignInRefused">)) return missing;
    std::string hash = query.text(3);
    if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) return kCode<"SignInRefused">;
    *user = UserRecord{query.integer(0), query.text(1), query.integer(2) != 0};
    return 0;
}

YSDKResult issueToken(Store& store, const UserRecord& user, int64_t validSeconds, const TokenKind& kind,
                      std::string* token, int64_t* id) {
    if (!sodiumReady()) return kCode<"StoreFailure">;
    unsigned char secret[kSecretBytes];
    randombytes_buf(secret, sizeof secret);
    SecretHash hash;
    const YSDKResult inserted = hashSecretBytes(secret, kind.domain, &hash)
                                    ? insertSessionRow(store, user, validSeconds, hash, id)
                                    : kCode<"StoreFailure">;
    if (inserted == 0) {
        char hex[kSecretBytes * 2 + 1];
        sodium_bin2hex(hex, sizeof hex, secret, sizeof secret);
        *token = makeTokenText(store.host(), hex, kind.prefix);
        sodium_memzero(hex, sizeof hex);
    }
    sodium_memzero(secret, sizeof secret);
    return inserted;
}

YSDKResult findToken(Store& store, const std::string& token, const TokenKind& kind, YSDKResult refused,
                     SessionRecord* session) {
    TokenParts parts;
    SecretHash hash;
    const bool valid = parseTokenText(token, &parts, kind.prefix) && parts.host == store.host() &&
                       hashSecret(parts.secret, kind.domain, &hash);
    sodium_memzero(parts.secret.data(), parts.secret.size());
    if (!valid) return refused;
    Statement query(store.handle(),
                    "SELECT s.id, s.expires_at, u.id, u.name, u.admin FROM sessions s JOIN users u ON u.id = s.user_id "
                    "WHERE s.token_hash = ?1");
    query.bindBlob(1, hash.bytes, sizeof hash.bytes);
    if (YSDKResult missing = firstRow(query, refused)) return missing;
    if (!sessionLive(store, query.integer(0))) return refused;
    *session = SessionRecord{query.integer(0), UserRecord{query.integer(2), query.text(3), query.integer(4) != 0},
                             query.integer(1)};
    return 0;
}

YSDKResult startSession(Store& store, const UserRecord& user, int64_t validSeconds, std::string* token) {
    return issueToken(store, user, validSeconds, kSessionToken, token, nullptr);
}

YSDKResult findSession(Store& store, const std::string& token, SessionRecord* session) {
    return findToken(store, token, kSessionToken, kCode<"NotSignedIn">, session);
}

bool sessionLive(Store& store, int64_t sessionId) {
    Statement query(store.handle(),
                    "SELECT 1 FROM sessions s JOIN users u ON u.id = s.user_id "
                    "WHERE s.id = ?1 AND s.revoked = 0 AND s.expires_at > ?2 AND u.login_enabled = 1");
    query.bind(1, sessionId).bind(2, now());
    return query.step() == Statement::Step::Row;
}

YSDKResult revokeSession(Store& store, const std::string& token) {
    SessionRecord session;
    if (YSDKResult refused = findSession(store, token, &session)) return refused;
    return revokeSessionId(store, session.id);
}

YSDKResult revokeSessionId(Store& store, int64_t sessionId) {
    return revokeWhere(store, "UPDATE sessions SET revoked = 1 WHERE id = ?1", sessionId);
}

YSDKResult revokeUserSessions(Store& store, int64_t userId) {
    return revokeWhere(store, "UPDATE sessions SET revoked = 1 WHERE user_id = ?1", userId);
}

std::string hubserveClientName(Store& store) {
    Statement query(store.handle(), "SELECT value FROM settings WHERE key = 'client_name'");
    return query.step() == Statement::Step::Row ? query.text(0) : store.host();
}

ProcessSession* currentSession() {
    abandonInherited();
    return state().session.get();
}

void markSignedIn(const SessionRecord& session) {
    if (ProcessSession* open = currentSession()) {
        open->signedIn = true;
        open->session = session;
    }
}

}  // namespace ysdk

using namespace ysdk;

YSDKResult YSDKInitialize(_YInitializeParameters* request) {
    if (!request) return kCode<"NotSignedIn">;
    // The token: given as text, else in the named file, else the instance's default token.
    std::string token;
    YSDKResult tokenRead = 0;
    if (!request->token.empty())
        token = request->token;
    else
        tokenRead = readRequestedTokenFile(request->tokenFile, &token);
    // Opening the session forgets refusal texts: the one that names an unread
    // token file is given again when the call answers it.
    const std::string unreadText = tokenRead != 0 ? YSDKGetErrorString(&tokenRead) : "";
    TokenParts parts;
    bool wellFormed = tokenRead == 0 && parseTokenText(token, &parts);

    // The host: the request's, else the token's, else the configured one.
    std::string host;
    if (YSDKResult refused = requestHost(*request, &host)) return refused;
    std::string requested = host;
    if (host.empty() && wellFormed) host = parts.host;
    if (host.empty()) host = configuredHost();

    // Without a host there is no token either: the process is not signed in.
    std::unique_ptr<Store> store;
    if (YSDKResult refused = openProcessSession(host, kCode<"NotSignedIn">, &store))
        return refused == tokenRead ? refuseWithText(tokenRead, unreadText) : refused;
    if (YSDKResult refused = enterOpeningCall(store, "YSDKInitialize", openingFields(requested, *request)))
        return refused;
    SessionRecord session;
    YSDKResult found = tokenRead != 0 ? refuseWithText(tokenRead, unreadText) : findSession(*store, token, &session);
    if (found != 0) {
        releaseStore(std::move(store));
        return found;
    }
    ProcessSession& open = installSession(std::move(store));
    open.signedIn = true;
    open.session = session;
    return 0;
}

YSDKResult YSDKInitializeWithLoginFlag(_YInitializeParameters* request, int one, int flag, int zero) {
    if (!request) return kCode<"NoHost">;
    std::string host;
    if (YSDKResult refused = requestHost(*request, &host)) return refused;
    std::string requested = host;
    if (host.empty()) host = configuredHost();
    std::unique_ptr<Store> store;
    if (YSDKResult refused = openProcessSession(host, kCode<"NoHost">, &store))
        return refused == kCode<"NoHost"> ? refuseWithText(refused, kNoHostGivenText) : refused;
    Fields fields = openingFields(requested, *request);
    fields.insert(fields.end(), {{"clientName", request->hubserveClientName},
                                 {"one", std::to_string(one)},
                                 {"flag", std::to_string(flag)},
                                 {"zero", std::to_string(zero)}});
    if (YSDKResult refused = enterOpeningCall(store, "YSDKInitializeWithLoginFlag", fields)) return refused;
    ProcessSession& open = installSession(std::move(store));
    open.signedIn = false;
    open.loginFlag = flag;
    open.samlLoginToken = request->token;
    open.samlLoginFile = request->tokenFile;
    return 0;
}

YSDKResult YSDKDeInitialize() {
    ProcessSession* open = currentSession();
    if (!open) return 0;  // closing a closed session is harmless
    CallStart start = enterCall(*open->store, "YSDKDeInitialize", {});
    closeSession();
    return start.code;
}

YSDKResult YSDKInitializeConnectionPools() {
    abandonInherited();
    state().pooling = true;
    return 0;
}

YSDKResult YSDKCleanUpConnectionPools() {
    abandonInherited();
    ProcessState& s = state();
    s.pooling = false;
    s.idle.clear();
    return 0;
}
