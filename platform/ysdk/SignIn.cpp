#include "ysdk/SignIn.h"

#include <pwd.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "kslib/Platform.h"
#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/Calls.h"
#include "ysdk/Errors.h"
#include "ysdk/TokenFile.h"

namespace ysdk {

namespace {

// SAML secrets are hashed under a domain of their own, so that a SAML secret
// never matches the hash of a session secret.
constexpr TokenKind kSamlToken{"ysaml1:", "saml"};
constexpr const char* kLocalAdmin = "-localadmin";
constexpr const char* kLocalUser = "-localuser";
constexpr int kSingleSignOnKind = 1;
constexpr int kDomainUserKind = 2;
constexpr int kLocalSignInFlag = 0;
// The header line that carries the session's token to a web server of the suite.
constexpr const char* kCurlTokenHeader = "Authtoken: ";

void wipe(std::string& text) {
    if (!text.empty()) sodium_memzero(text.data(), text.size());
    text.clear();
}

std::string singleSignOnKey(const std::string& user) { return "sso_user:" + user; }

// A GUID for a session row, derived from the store's host and the row's id
// (never from its secret).
std::string sessionGuid(const std::string& host, int64_t id) {
    std::string seed = host + "/" + std::to_string(id);
    unsigned char bytes[16];
    crypto_generichash(bytes, sizeof bytes, reinterpret_cast<const unsigned char*>(seed.data()), seed.size(),
                       nullptr, 0);
    char hex[33];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    std::string text = hex;
    return text.substr(0, 8) + "-" + text.substr(8, 4) + "-" + text.substr(12, 4) + "-" + text.substr(16, 4) + "-" +
           text.substr(20);
}

// The store user of a local sign-in, made on first use with a password hash
// that no password matches.
YSDKResult localUser(Store& store, const std::string& name, bool admin, UserRecord* user) {
    if (findUser(store, name, user) == 0) return 0;
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    Statement insert(
        store.handle(),
        "INSERT OR IGNORE INTO users(name, name_key, password_hash, admin) VALUES(?1, folded_name(?1), '', ?2)");
    insert.bind(1, name).bind(2, admin ? 1 : 0);
    if (!insert.run() || !transaction.commit()) return kCode<"StoreFailure">;
    return findUser(store, name, user);
}

// Who is signing in, as the store can check it; kCode<"SignInRefused"> (or
// kCode<"LocalAdminRefused">) when it cannot.
YSDKResult checkSignIn(Store& store, const ProcessSession& open, const _YLoginParameters& request,
                       UserRecord* user) {
    if (!request.credential.empty()) {
        if (!request.getSamlToken) return kCode<"BadRequest">;
        std::string token = makeTokenText(store.host(), request.credential);
        SessionRecord session;
        YSDKResult found = findSession(store, token, &session);
        wipe(token);
        if (found == kCode<"StoreFailure">) return found;
        if (found != 0) return kCode<"SignInRefused">;
        *user = session.user;
        return 0;
    }
    if (request.samlLogin) {
        std::string token = open.samlLoginToken;
        if (token.empty() && readTokenFile(open.samlLoginFile, &token) != 0) return kCode<"SignInRefused">;
        YSDKResult found = findSamlToken(store, token, user);
        wipe(token);
        return found;
    }
    if (request.loginKind == kSingleSignOnKind) {
        std::string account;
        if (!processAccountName(&account) || !singleSignOnAllowed(store, account)) return kCode<"SignInRefused">;
        YSDKResult found = findUser(store, account, user);
        return found == kCode<"NoSuchUser"> ? kCode<"SignInRefused"> : found;
    }
    const std::string name = FieldText(request.userName);
    if (name == kLocalAdmin || name == kLocalUser) {
        if (open.loginFlag != kLocalSignInFlag) return kCode<"SignInRefused">;
        bool admin = name == kLocalAdmin;
        if (admin && processUserId() != 0) return kCode<"LocalAdminRefused">;
        return localUser(store, name, admin, user);
    }
    if (open.loginFlag == kLocalSignInFlag) return kCode<"SignInRefused">;
    if (request.loginKind == kDomainUserKind && name.find('\\') == std::string::npos) return kCode<"SignInRefused">;
    std::string password = FieldText(request.password);
    YSDKResult checked = checkPassword(store, name, password, user);
    wipe(password);
    return checked;
}

// Opens the store of a host for a call made outside the process's session.
YSDKResult openForCall(const std::string& host, const char* call, const Fields& fields,
                       std::unique_ptr<Store>* store) {
    if (YSDKResult refused = Store::open(host, store)) return refused;
    return enterCall(**store, call, fields).code;
}

// Opens the store of the Hubserve the platform is configured with for a call
// made outside the process's session.
YSDKResult openConfigured(const char* call, const Fields& fields, std::unique_ptr<Store>* store) {
    char configured[256] = {};
    if (!KSPlatformInfo::findHubServerHostName(configured, sizeof configured) || !*configured)
        return kCode<"NoHost">;
    return openForCall(configured, call, fields, store);
}

void fillTokenContents(Store& store, const SessionRecord& session, const std::string& secret,
                       _YSDKTokenFileContents* contents) {
    *contents = _YSDKTokenFileContents{};
    copyText(contents->hubserveHost, store.host());
    copyText(contents->userName, session.user.name);
    copyText(contents->credential, secret);
    copyText(contents->hubserveClientName, hubserveClientName(store));
}

// The token a request names: given as text, else in the named file, else the
// instance's default token.
YSDKResult requestedToken(const std::string& tokenFile, const std::string& token, std::string* text) {
    *text = token;
    if (!text->empty()) return 0;
    return readRequestedTokenFile(tokenFile, text);
}

// The session of a token text, looked up in the store of the token's host.
YSDKResult tokenInfo(const char* call, const std::string& token, const std::string& host, const Fields& fields,
                     _YSDKTokenFileContents* contents) {
    TokenParts parts;
    if (!parseTokenText(token, &parts)) return kCode<"NotSignedIn">;
    if (!host.empty() && normalisedHost(host) != parts.host) return kCode<"NotSignedIn">;
    std::unique_ptr<Store> store;
    if (YSDKResult refused = openForCall(parts.host, call, fields, &store)) return refused;
    SessionRecord session;
    YSDKResult found = findSession(*store, token, &session);
    if (found == 0) fillTokenContents(*store, session, parts.secret, contents);
    sodium_memzero(parts.secret.data(), parts.secret.size());
    return found;
}

}  // namespace

uid_t processUserId() { return kslib::processUserId(); }

bool processAccountName(std::string* name) {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(processUserId(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_name || !*found->pw_name)
        return false;
    *name = found->pw_name;
    return true;
}

YSDKResult setSingleSignOn(Store& store, const std::string& user, bool allowed) {
    UserRecord record;
    if (YSDKResult missing = findUser(store, user, &record)) return missing;
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    Statement change(store.handle(), allowed ? "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, '1')"
                                             : "DELETE FROM settings WHERE key = ?1");
    change.bind(1, singleSignOnKey(user));
    return change.run() && transaction.commit() ? 0 : kCode<"StoreFailure">;
}

bool singleSignOnAllowed(Store& store, const std::string& user) {
    Statement query(store.handle(), "SELECT value FROM settings WHERE key = ?1");
    query.bind(1, singleSignOnKey(user));
    return query.step() == Statement::Step::Row && query.text(0) == "1";
}

YSDKResult issueSamlToken(Store& store, const UserRecord& user, int64_t validSeconds, std::string* token,
                          int64_t* id) {
    return issueToken(store, user, validSeconds, kSamlToken, token, id);
}

YSDKResult findSamlToken(Store& store, const std::string& token, UserRecord* user) {
    SessionRecord session;
    if (YSDKResult refused = findToken(store, token, kSamlToken, kCode<"SignInRefused">, &session)) return refused;
    *user = session.user;
    return 0;
}

}  // namespace ysdk

using namespace ysdk;

YSDKResult YSDKLoginApi(const _YLoginParameters* request, _YLoginResp* response) {
    if (!request || !response) return kCode<"BadRequest">;
    ProcessSession* open = currentSession();
    Call call("YSDKLoginApi",
              {{"user", FieldText(request->userName)},
               {"kind", std::to_string(request->loginKind)},
               {"loginFlag", open ? std::to_string(open->loginFlag) : ""},
               {"tokenFileGiven", yesNo(request->tokenFileGiven)},
               {"tokenFile", request->tokenFile},
               {"getToken", yesNo(request->getToken)},
               {"getSamlToken", yesNo(request->getSamlToken)},
               {"validForMinutes", std::to_string(request->validForMinutes)},
               {"samlLogin", yesNo(request->samlLogin)},
               {"credentialGiven", yesNo(!request->credential.empty())},
               {"featureType", std::to_string(request->featureType)}});
    if (call.code() != 0) return call.code();
    Store& store = call.store();

    // Who signs in is checked and the session started (and read back) in one
    // write, so that a password changed meanwhile (which ends every session of
    // its user) ends this one too, after the sign-in.
    UserRecord user;
    std::string token;
    int64_t samlId = 0;
    SessionRecord session;
    const YSDKResult started = inWriteTransaction(store, [&]() -> YSDKResult {
        if (YSDKResult refused = checkSignIn(store, *open, *request, &user)) return refused;
        reachedCheckedWrite(kCheckedCall<"YSDKLoginApi">);
        if (!request->getSamlToken) {
            if (YSDKResult failed = startSession(store, user, kDefaultSessionSeconds, &token)) return failed;
            return findSession(store, token, &session);
        }
        const int64_t valid = request->validForMinutes > 0 ? static_cast<int64_t>(request->validForMinutes) * 60
                                                           : kDefaultSessionSeconds;
        return issueSamlToken(store, user, valid, &token, &samlId);
    });
    if (started != 0) {
        wipe(token);
        return started;
    }
    if (request->getSamlToken) {
        response->userId = static_cast<int>(user.id);
        response->guid = sessionGuid(store.host(), samlId);
        response->token = std::move(token);
        return 0;
    }

    if (request->tokenFileGiven || !request->getToken) {
        std::string path = request->tokenFileGiven ? request->tokenFile : defaultTokenPath();
        if (YSDKResult failed = writeTokenFile(path, token)) {
            // A session whose token could not be kept is not left behind.
            revokeSession(store, token);
            wipe(token);
            return failed;
        }
    }
    markSignedIn(session);
    response->userId = static_cast<int>(user.id);
    response->guid = sessionGuid(store.host(), session.id);
    if (request->getToken)
        response->token = std::move(token);
    else
        wipe(token);
    return 0;
}

YSDKResult YSDKLogout(const _YLogoutParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKLogout", {{"all", yesNo(request->all)},
                             {"tokenFileGiven", yesNo(request->tokenFileGiven)},
                             {"tokenFile", request->tokenFile},
                             {"tokenGiven", yesNo(request->tokenGiven)}});
    if (call.code() != 0) return call.code();
    ProcessSession* open = currentSession();
    Store& store = call.store();
    const YSDKResult revoked = request->all ? revokeUserSessions(store, open->session.user.id)
                                            : revokeSessionId(store, open->session.id);
    if (revoked != 0) return revoked;
    open->signedIn = false;
    return 0;
}

YSDKResult getYSDKTokenInfoWS(const std::string& token, _YSDKTokenFileContents* contents) {
    if (!contents) return kCode<"BadRequest">;
    return tokenInfo("getYSDKTokenInfoWS", token, "", {}, contents);
}

YSDKResult getYSDKTokenInfoWrapper(_YSDKTokenFileContents* contents, const char* host, const std::string& tokenFile,
                                   const std::string& token, bool* valid) {
    if (!contents) return kCode<"BadRequest">;
    if (valid) *valid = false;
    std::string text;
    if (YSDKResult unread = requestedToken(tokenFile, token, &text)) return unread;
    std::string requested = host ? host : "";
    YSDKResult found = tokenInfo("getYSDKTokenInfoWrapper", text, requested,
                                 {{"host", requested}, {"tokenFile", tokenFile}, {"tokenGiven", yesNo(!token.empty())}},
                                 contents);
    wipe(text);
    if (found == 0 && valid) *valid = true;
    return found;
}

YSDKResult YSDKCurlFrameHeader(std::string* header, const _YInitializeParameters* session, int flag) {
    if (!header || !session) return kCode<"BadRequest">;
    std::string text;
    if (YSDKResult unread = requestedToken(session->tokenFile, session->token, &text)) return unread;
    const std::string host = FieldText(session->hubserveHost);
    _YSDKTokenFileContents contents;
    YSDKResult found = tokenInfo("YSDKCurlFrameHeader", text, host,
                                 {{"host", host},
                                  {"tokenFile", session->tokenFile},
                                  {"tokenGiven", yesNo(!session->token.empty())},
                                  {"flag", std::to_string(flag)}},
                                 &contents);
    sodium_memzero(contents.credential, sizeof contents.credential);
    // Only a live session's token is framed, on a line of its own after the caller's lines.
    if (found == 0) {
        if (!header->empty() && header->back() != '\n') header->push_back('\n');
        header->append(kCurlTokenHeader).append(text);
    }
    wipe(text);
    return found;
}

YSDKResult YSDKConstructTokenWrapper(const _YSDKTokenFileContents* contents, const char* tokenText,
                                     const char* userName, const char* credential, std::string* token) {
    if (!contents || !credential || !token) return kCode<"BadRequest">;
    std::string host = FieldText(contents->hubserveHost);
    // An empty token record (no session asked for) builds an empty token.
    if (host.empty() && !*credential) {
        token->clear();
        return 0;
    }
    std::string built = makeTokenText(host, credential);
    TokenParts parts;
    if (!isPlainHostName(host) || !parseTokenText(built, &parts)) {
        wipe(built);
        return kCode<"NotSignedIn">;
    }
    sodium_memzero(parts.secret.data(), parts.secret.size());
    std::unique_ptr<Store> store;
    YSDKResult refused = openForCall(host, "YSDKConstructTokenWrapper",
                                     {{"host", host},
                                      {"user", userName ? userName : ""},
                                      {"clientName", tokenText ? tokenText : ""}},
                                     &store);
    SessionRecord session;
    if (refused == 0) refused = findSession(*store, built, &session);
    // The token is built only for a live session of the user named.
    if (refused == 0 && userName && *userName && session.user.name != userName) refused = kCode<"NotSignedIn">;
    if (refused != 0) {
        wipe(built);
        return refused;
    }
    *token = std::move(built);
    return 0;
}

YSDKResult isDockedOnHs(const char* host, bool* docked) {
    if (!host || !docked) return kCode<"BadRequest">;
    *docked = false;
    std::string name = host;
    if (!isPlainHostName(name)) return kCode<"BadHostName">;
    std::unique_ptr<Store> store;
    if (YSDKResult refused = openForCall(name, "isDockedOnHs", {{"host", name}}, &store)) return refused;
    // This machine is docked on the Hubserve that its settings name.
    char configured[256] = {};
    *docked = KSPlatformInfo::findHubServerHostName(configured, sizeof configured) &&
              normalisedHost(configured) == store->host();
    return 0;
}

YSDKResult YSDKAPISetFocus() {
    KSPlatformInfo::setFocus(KSPI_Focus::getFocus());
    std::unique_ptr<Store> store;
    const YSDKResult opened = openConfigured("YSDKAPISetFocus", {{"instance", KSPI_Focus::getFocus()}}, &store);
    // Called for a command given no -hs, which reads the configured host alone.
    return opened == kCode<"NoHost"> ? refuseWithText(opened, kNoHostGivenText) : opened;
}

YSDKResult YSDKVerifyUser(const std::string& user, const std::string& password) {
    std::unique_ptr<Store> store;
    if (YSDKResult refused = openConfigured("YSDKVerifyUser", {{"user", user}}, &store)) return refused;
    if (user.empty() || password.empty()) return kCode<"SignInRefused">;
    UserRecord found;
    if (YSDKResult refused = checkPassword(*store, user, password, &found)) return refused;
    // The administrator right is the one the user's own account calls check.
    return found.admin ? 0
                       : refuseWithText(kCode<"NotAdministrator">,
                                        "Only a user with the administrator right may run programs on this machine.");
}

YSDKResult YSDKGetVMName(char* name, std::size_t size) {
    std::string instance = KSPI_Focus::getFocus();
    if (!name || instance.size() >= size) return kCode<"BadRequest">;
    std::memcpy(name, instance.c_str(), instance.size() + 1);
    return 0;
}
