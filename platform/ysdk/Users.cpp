// The administration section's accounts: users, user groups and the
// passwords Datapods use (ysdk/Users.h).

#include "ysdk/Users.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "kslib/Password.h"
#include "kslib/PlainText.h"
#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/Names.h"
#include "ysdk/RequestText.h"
#include "ysdk/Session.h"

namespace ysdk::users {

namespace {

constexpr int kCreateUser = 1;
constexpr int kChangePassword = 3;
constexpr int kChangeGroups = 171;
constexpr int kLoginEnabled = 1;
constexpr int kLoginDisabled = 2;

constexpr size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(kKeyBytes == kslib::kPasswordKeyBytes);

// A clear text taken from a request, wiped when it goes.
class ClearText {
public:
    explicit ClearText(std::string text) : text_(std::move(text)) {}
    ~ClearText() { sodium_memzero(text_.data(), text_.size()); }
    ClearText(const ClearText&) = delete;
    ClearText& operator=(const ClearText&) = delete;
    const std::string& get() const { return text_; }

private:
    std::string text_;
};

// Whether the store holds a password sealed under its key.
bool holdsSealedPasswords(Store& store, bool* sealed) {
    Statement query(store.handle(),
                    "SELECT EXISTS(SELECT 1 FROM agent_passwords WHERE length(account_password) > 0 OR "
                    "length(catalog_password) > 0 OR length(connect_password) > 0)");
    if (query.step() != Statement::Step::Row) return false;
    *sealed = query.integer(0) != 0;
    return true;
}

// The store's sealing key while it lives, wiped when it goes. A missing key
// is made only while the store holds no password sealed under one: a new key
// would open none of them, so a missing key is then told as lost.
class StoreKey {
public:
    explicit StoreKey(Store& store) {
        const std::string path = storeFolder() + "/" + store.host() + ".key";
        bool sealed = false;
        bool absent = false;
        if (sodium_init() < 0 || !holdsSealedPasswords(store, &sealed)) {
            reason_ = "The Hubserve cannot check its sealing key.";
            return;
        }
        loaded_ = kslib::loadKeyFile(path, key_, !sealed, reason_, &absent);
        if (!loaded_ && absent)
            reason_ = "The sealing key " + path +
                      " is missing, and the Hubserve keeps passwords sealed under it: the key is lost. Put the key "
                      "file back from a backup; a new key would open none of them.";
        else if (!loaded_)
            reason_ += ".";
    }
    ~StoreKey() { sodium_memzero(key_, sizeof key_); }
    StoreKey(const StoreKey&) = delete;
    StoreKey& operator=(const StoreKey&) = delete;
    // 0 when the key was read; else kCode<"SealingKeyUnusable"> with the reason.
    YSDKResult refusal() const { return loaded_ ? 0 : refuseWithText(kCode<"SealingKeyUnusable">, reason_); }
    const unsigned char* bytes() const { return key_; }

private:
    unsigned char key_[kKeyBytes] = {};
    bool loaded_ = false;
    std::string reason_;
};

std::string entityKey(const AgentEntity& entity) {
    return std::to_string(entity.clientId) + "/" + std::to_string(entity.appType) + "/" +
           std::to_string(entity.instanceId) + "/" + std::to_string(entity.backupSetId) + "/" +
           std::to_string(entity.subclientId);
}

// What a sealed value is bound to: its entity and its column.
std::string boundTo(const std::string& entity, std::string_view column) {
    return "agent password " + entity + " " + std::string(column);
}

// The nonce, then the sealed text with its tag.
std::string sealText(const StoreKey& key, const std::string& bound, const std::string& clear) {
    std::string sealed(kNonceBytes + clear.size() + kTagBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out, kNonceBytes);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + kNonceBytes, &length, reinterpret_cast<const unsigned char*>(clear.data()), clear.size(),
        reinterpret_cast<const unsigned char*>(bound.data()), bound.size(), nullptr, out, key.bytes());
    return sealed;
}

bool openSealed(const StoreKey& key, const std::string& bound, std::string_view sealed, std::string* clear) {
    clear->clear();
    if (sealed.size() < kNonceBytes + kTagBytes) return false;
    clear->resize(sealed.size() - kNonceBytes - kTagBytes);
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(clear->data()), &length, nullptr, in + kNonceBytes,
            sealed.size() - kNonceBytes, reinterpret_cast<const unsigned char*>(bound.data()), bound.size(), in,
            key.bytes()) != 0) {
        clear->clear();
        return false;
    }
    return true;
}

// The id of the user the request names: the user of its id, whose login name
// is the request's without regard to case.
YSDKResult namedUser(Store& store, const _YSetOrvantaUserParameters& request, int64_t* id) {
    Statement query(store.handle(), "SELECT id FROM users WHERE id = ?1 AND " + sameName("users", "name_key", "?2"),
                    {request.userId, FieldText(request.loginName)});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchUser">)) return missing;
    *id = query.integer(0);
    return 0;
}

// Makes the groups the user's, in order; a group named twice joins once.
YSDKResult replaceGroups(Store& store, int64_t userId, const std::vector<int>& groupIds) {
    for (int groupId : groupIds) {
        Statement group(store.handle(), "SELECT 1 FROM user_groups WHERE id = ?1", {groupId});
        if (YSDKResult missing = firstRow(group, kCode<"NoSuchUserGroup">)) return missing;
    }
    if (!Statement(store.handle(), "DELETE FROM user_group_members WHERE user_id = ?1", {userId}).run())
        return kCode<"StoreFailure">;
    for (size_t i = 0; i < groupIds.size(); ++i)
        if (!Statement(store.handle(),
                       "INSERT OR IGNORE INTO user_group_members(user_id, group_id, position) VALUES(?1, ?2, ?3)",
                       {userId, groupIds[i], static_cast<int64_t>(i)})
                 .run())
            return kCode<"StoreFailure">;
    return 0;
}

// kCode<"BadUserText"> when the full name, the e-mail address or a line of
// the description holds a line end or another control character, as no login
// name may.
YSDKResult checkUserTexts(const _YSetOrvantaUserParameters& request) {
    bool plain = !kslib::holdsControlCharacter(FieldText(request.fullName)) &&
                 !kslib::holdsControlCharacter(FieldText(request.email));
    for (const std::string& line : request.descriptionLines) plain = plain && !kslib::holdsControlCharacter(line);
    return plain ? 0 : kCode<"BadUserText">;
}

YSDKResult createUser(Store& store, const _YSetOrvantaUserParameters& request) {
    const std::string name = FieldText(request.loginName);
    if (name.empty() || request.passwordAgingDays < 0 ||
        (request.loginEnabled != kLoginEnabled && request.loginEnabled != kLoginDisabled))
        return kCode<"BadRequest">;
    if (YSDKResult refused = checkLoginName(name)) return refused;
    if (YSDKResult refused = checkUserTexts(request)) return refused;
    std::string hash;
    {
        const ClearText password(FieldText(request.password));
        if (YSDKResult failed = hashPassword(store, password.get(), &hash)) return failed;
    }
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    // Checked inside the write, so that users created at once never differ only in case.
    if (YSDKResult taken = checkNameFree(store, name)) return taken;
    if (!Statement(
             store.handle(),
             "INSERT INTO users(name, name_key, password_hash, full_name, email, description, login_enabled, "
             "password_aging_days) VALUES(?1, folded_name(?1), ?2, ?3, ?4, ?5, ?6, ?7)",
             {name, hash, FieldText(request.fullName), FieldText(request.email), joined(request.descriptionLines, "\n"),
              request.loginEnabled == kLoginEnabled ? 1 : 0, request.passwordAgingDays})
             .run())
        return kCode<"StoreFailure">;
    const int64_t id = sqlite3_last_insert_rowid(store.handle());
    if (YSDKResult refused = replaceGroups(store, id, request.groupIds)) return refused;
    return write.commit() ? 0 : kCode<"StoreFailure">;
}

// A new password (operation 3). The groups the request carries are those the
// caller read before: the user's groups stay as they are stored at the write.
// Every session of the user ends but the one that made the change: whoever
// signed in with the old password is signed out, the user included.
YSDKResult changePassword(Store& store, const _YSetOrvantaUserParameters& request) {
    std::string hash;
    {
        const ClearText password(FieldText(request.password));
        if (YSDKResult failed = hashPassword(store, password.get(), &hash)) return failed;
    }
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    int64_t id = 0;
    if (YSDKResult missing = namedUser(store, request, &id)) return missing;
    if (!Statement(store.handle(), "UPDATE users SET password_hash = ?2 WHERE id = ?1", {id, hash}).run() ||
        !Statement(store.handle(), "UPDATE sessions SET revoked = 1 WHERE user_id = ?1 AND id <> ?2",
                   {id, currentSession()->session.id})
             .run())
        return kCode<"StoreFailure">;
    return write.commit() ? 0 : kCode<"StoreFailure">;
}

// The groups a change of groups leaves: the requested list when the user's
// groups are still those this session listed for it last (or it listed
// none); otherwise what the request changed in that listing, applied to the
// groups stored now, so that a change made meanwhile by another session
// stays.
std::vector<int> groupsAfterChange(const std::vector<int>& stored, const std::vector<int>* listed,
                                   const std::vector<int>& requested) {
    if (!listed || *listed == stored) return requested;
    const auto holds = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<int> groups;
    for (int id : stored)
        if (!holds(*listed, id) || holds(requested, id)) groups.push_back(id);
    for (int id : requested)
        if (!holds(*listed, id) && !holds(groups, id)) groups.push_back(id);
    return groups;
}

// New groups (operation 171): the whole list, applied to the groups stored at the write.
YSDKResult changeGroups(Store& store, const _YSetOrvantaUserParameters& request) {
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    int64_t id = 0;
    if (YSDKResult missing = namedUser(store, request, &id)) return missing;
    Statement members(store.handle(), "SELECT group_id FROM user_group_members WHERE user_id = ?1 ORDER BY position",
                      {id});
    std::vector<int> stored;
    if (!readIds(members, &stored)) return kCode<"StoreFailure">;
    const auto& listings = currentSession()->listedUserGroups;
    const auto listed = listings.find(id);
    const std::vector<int> groups =
        groupsAfterChange(stored, listed == listings.end() ? nullptr : &listed->second, request.groupIds);
    if (YSDKResult refused = replaceGroups(store, id, groups)) return refused;
    return write.commit() ? 0 : kCode<"StoreFailure">;
}

// kCode<"NoSuchEntity"> or kCode<"AgentNotInstalled"> unless every level the
// request names belongs to the levels above it.
YSDKResult checkEntity(Store& store, const AgentEntity& entity) {
    Statement client(store.handle(), "SELECT 1 FROM clients WHERE id = ?1", {entity.clientId});
    if (YSDKResult missing = firstRow(client, kCode<"NoSuchEntity">)) return missing;
    Statement agent(store.handle(), "SELECT 1 FROM agents WHERE client_id = ?1 AND type_id = ?2",
                    {entity.clientId, entity.appType});
    if (YSDKResult missing = firstRow(agent, kCode<"AgentNotInstalled">)) return missing;
    if (entity.instanceId != 0) {
        Statement instance(store.handle(), "SELECT 1 FROM instances WHERE id = ?1 AND client_id = ?2 AND type_id = ?3",
                           {entity.instanceId, entity.clientId, entity.appType});
        if (YSDKResult missing = firstRow(instance, kCode<"NoSuchEntity">)) return missing;
    }
    if (entity.backupSetId != 0) {
        Statement set(store.handle(),
                      "SELECT 1 FROM backup_sets b JOIN instances i ON i.id = b.instance_id WHERE b.id = ?1 AND "
                      "i.client_id = ?2 AND i.type_id = ?3 AND (?4 = 0 OR i.id = ?4)",
                      {entity.backupSetId, entity.clientId, entity.appType, entity.instanceId});
        if (YSDKResult missing = firstRow(set, kCode<"NoSuchEntity">)) return missing;
    }
    if (entity.subclientId != 0) {
        Statement subclient(store.handle(),
                            "SELECT 1 FROM subclients s JOIN backup_sets b ON b.id = s.backup_set_id JOIN instances i "
                            "ON i.id = b.instance_id WHERE s.id = ?1 AND i.client_id = ?2 AND i.type_id = ?3 AND "
                            "(?4 = 0 OR i.id = ?4) AND (?5 = 0 OR b.id = ?5)",
                            {entity.subclientId, entity.clientId, entity.appType, entity.instanceId,
                             entity.backupSetId});
        if (YSDKResult missing = firstRow(subclient, kCode<"NoSuchEntity">)) return missing;
    }
    return 0;
}

// One account of a Datapod's passwords: the statement that stores it (the
// entity ?1, the user ?2, the sealed password ?3 and, where the account has
// one, the service name ?4), the password's column, and the request's texts.
struct AccountUpdate {
    const char* sql;
    const char* passwordColumn;
    std::string user;
    const char (*password)[1024];
    const char* service;  // null: the account has no service name
};

YSDKResult storeAccount(Store& store, const StoreKey& key, const std::string& entity, const AccountUpdate& account) {
    if (account.user.empty()) return 0;
    const ClearText clear(FieldText(*account.password));
    const std::string sealed = sealText(key, boundTo(entity, account.passwordColumn), clear.get());
    Statement update(store.handle(), account.sql);
    update.bind(1, entity).bind(2, account.user).bindBlob(3, sealed.data(), sealed.size());
    if (account.service) update.bind(4, account.service);
    return update.run() ? 0 : kCode<"StoreFailure">;
}

}  // namespace

AgentAccount::~AgentAccount() {
    for (std::string* secret : {&password, &catalogPassword, &connectPassword})
        sodium_memzero(secret->data(), secret->size());
}

YSDKResult addUserGroup(Store& store, const std::string& name, int64_t* id) {
    if (name.empty()) return kCode<"BadRequest">;
    if (YSDKResult refused = checkNewName(name, "user_groups")) return refused;
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    if (YSDKResult taken = requireNameFree(store, "user_groups", {}, name, kCode<"UserGroupExists">)) return taken;
    if (!Statement(store.handle(), "INSERT INTO user_groups(name, name_key) VALUES(?1, folded_name(?1))", {name}).run())
        return kCode<"StoreFailure">;
    if (id) *id = sqlite3_last_insert_rowid(store.handle());
    return write.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult readUser(Store& store, const std::string& name, UserDetails* user) {
    ReadTransaction reading(store);
    int64_t id = 0;
    if (YSDKResult missing = findNamed(store, "users", {}, 0, name, kCode<"NoSuchUser">, &id)) return missing;
    Statement query(store.handle(),
                    "SELECT id, full_name, email, description, login_enabled, password_aging_days FROM users "
                    "WHERE id = ?1",
                    {id});
    if (YSDKResult failed = firstRow(query, kCode<"StoreFailure">)) return failed;
    const Row row(query);
    *user = UserDetails{std::string(row.text("full_name")), std::string(row.text("email")), {},
                        row.integer("login_enabled") != 0, row.integer("password_aging_days"), {}};
    const std::string description(row.text("description"));
    for (size_t start = 0; !description.empty() && start <= description.size();) {
        const size_t end = std::min(description.find('\n', start), description.size());
        user->description.push_back(description.substr(start, end - start));
        start = end + 1;
    }
    Statement groups(store.handle(),
                     "SELECT g.name FROM user_group_members m JOIN user_groups g ON g.id = m.group_id "
                     "WHERE m.user_id = ?1 ORDER BY m.position",
                     {query.integer(0)});
    return readTexts(groups, &user->groups) ? 0 : kCode<"StoreFailure">;
}

YSDKResult readAgentAccount(Store& store, const AgentEntity& entity, AgentAccount* account) {
    const std::string key = entityKey(entity);
    Statement query(store.handle(),
                    "SELECT account_user, account_password, catalog_user, catalog_password, catalog_service, "
                    "connect_user, connect_password, connect_service FROM agent_passwords WHERE entity = ?1",
                    {key});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    const StoreKey sealing(store);
    if (YSDKResult unusable = sealing.refusal()) return unusable;
    const Row row(query);
    account->userName = row.text("account_user");
    account->catalogUser = row.text("catalog_user");
    account->catalogService = row.text("catalog_service");
    account->connectUser = row.text("connect_user");
    account->connectService = row.text("connect_service");
    const struct {
        const char* column;
        std::string* clear;
    } passwords[] = {{"account_password", &account->password},
                     {"catalog_password", &account->catalogPassword},
                     {"connect_password", &account->connectPassword}};
    for (const auto& password : passwords)
        if (!row.text(password.column).empty() &&
            !openSealed(sealing, boundTo(key, password.column), row.text(password.column), password.clear))
            return kCode<"SealingKeyUnusable">;
    return 0;
}

YSDKResult moveAgentPasswords(Store& store, int64_t instanceId, int clientId) {
    struct Kept {
        int64_t id;
        std::string entity;
        AgentEntity moved;
    };
    Statement kept(store.handle(),
                   "SELECT id, entity, app_type, COALESCE(instance_id, 0), COALESCE(backup_set_id, 0), "
                   "COALESCE(subclient_id, 0) FROM agent_passwords WHERE instance_id = ?1 "
                   "OR backup_set_id IN (SELECT id FROM backup_sets WHERE instance_id = ?1) "
                   "OR subclient_id IN (SELECT s.id FROM subclients s JOIN backup_sets b ON b.id = s.backup_set_id "
                   "WHERE b.instance_id = ?1) ORDER BY id",
                   {instanceId});
    std::vector<Kept> rows;
    if (!forEachRow(kept, [&](const Row& row) {
            rows.push_back({row.integer64(0), std::string(row.text(1)),
                            {clientId, row.integer(2), row.integer(3), row.integer(4), row.integer(5)}});
        }))
        return kCode<"StoreFailure">;
    if (rows.empty()) return 0;
    const StoreKey key(store);
    for (const Kept& row : rows) {
        const std::string entity = entityKey(row.moved);
        for (const char* column : {"account_password", "catalog_password", "connect_password"}) {
            // The table's columns are ours, never input.
            Statement sealed(store.handle(), std::string("SELECT ") + column + " FROM agent_passwords WHERE id = ?1",
                             {row.id});
            if (sealed.step() != Statement::Step::Row) return kCode<"StoreFailure">;
            const std::string old(sealed.text(0));
            if (old.empty()) continue;
            if (YSDKResult unusable = key.refusal()) return unusable;
            std::string clear;
            const bool open = openSealed(key, boundTo(row.entity, column), old, &clear);
            const std::string resealed = open ? sealText(key, boundTo(entity, column), clear) : "";
            sodium_memzero(clear.data(), clear.size());
            if (!open) return kCode<"SealingKeyUnusable">;
            const std::string sql = std::string("UPDATE agent_passwords SET ") + column + " = ?2 WHERE id = ?1";
            Statement update(store.handle(), sql.c_str());
            update.bind(1, row.id).bindBlob(2, resealed.data(), resealed.size());
            if (!update.run()) return kCode<"StoreFailure">;
        }
        Statement move(store.handle(), "UPDATE agent_passwords SET entity = ?2, client_id = ?3 WHERE id = ?1",
                       {row.id, entity, clientId});
        if (!move.run()) return kCode<"StoreFailure">;
    }
    return 0;
}

}  // namespace ysdk::users

using namespace ysdk;
using namespace ysdk::users;

YSDKResult YSDKGetOrvantaUsers(_YOrvantaUserInfo** records, int32_t* count) {
    return listRows("YSDKGetOrvantaUsers", {}, "SELECT id, full_name, name FROM users ORDER BY id", {}, records, count,
                    [](const Row& row, _YOrvantaUserInfo& user) {
                        user.id = row.integer(0);
                        copyText(user.fullName, row.text(1));
                        copyText(user.loginName, row.text(2));
                        return true;
                    });
}

YSDKResult YSDKGetOrvantaUserGroups(const _YGetOrvantaUserGroupsParameters* request, _YOrvantaUserGroupInfo** records,
                                    int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKGetOrvantaUserGroups", {{"user.id", std::to_string(request->userId)}});
    if (call.code()) return call.code();
    if (!records || !count) return kCode<"BadRequest">;
    const auto fill = [](const Row& row, _YOrvantaUserGroupInfo& group) {
        group.id = row.integer(0);
        copyText(group.name, row.text(1));
        return true;
    };
    if (request->userId == 0)
        return answerQuery(call, "SELECT id, name FROM user_groups ORDER BY id", {}, records, count, fill);
    Statement user(call.store().handle(), "SELECT 1 FROM users WHERE id = ?1", {request->userId});
    if (YSDKResult missing = firstRow(user, kCode<"NoSuchUser">)) return missing;
    auto& listings = currentSession()->listedUserGroups;
    listings.erase(request->userId);
    const YSDKResult answered =
        answerQuery(call,
                    "SELECT g.id, g.name FROM user_group_members m JOIN user_groups g ON g.id = m.group_id "
                    "WHERE m.user_id = ?1 ORDER BY m.position",
                    {request->userId}, records, count, fill);
    // What a later change of the user's groups was made from, when the whole list went out.
    if (answered == 0 && *records) {
        std::vector<int>& listed = listings[request->userId];
        for (int32_t i = 0; i < *count; ++i) listed.push_back((*records)[i].id);
    }
    return answered;
}

YSDKResult YSDKSetOrvantaUser(const _YSetOrvantaUserParameters* request) {
    if (!request) return kCode<"BadRequest">;
    // A password change may be the user's own; any other change needs the administrator right.
    const Asking asking = request->operation == kChangePassword ? Asking{"password", request->userId} : Asking{};
    Call call("YSDKSetOrvantaUser", {{"operation", std::to_string(request->operation)},
                                     {"user.id", std::to_string(request->userId)},
                                     {"loginName", FieldText(request->loginName)},
                                     {"fullName", FieldText(request->fullName)},
                                     {"email", FieldText(request->email)},
                                     {"description", joined(request->descriptionLines, "\n")},
                                     {"loginEnabled", std::to_string(request->loginEnabled)},
                                     {"passwordAgingDays", std::to_string(request->passwordAgingDays)},
                                     {"groupIds", joined(request->groupIds)}},
              asking);
    if (call.code()) return call.code();
    Store& store = call.store();
    switch (request->operation) {
    case kCreateUser:
        return createUser(store, *request);
    case kChangePassword:
        return changePassword(store, *request);
    case kChangeGroups:
        return changeGroups(store, *request);
    default:
        return kCode<"UnknownOperation">;
    }
}

YSDKResult YSDKChangePasswords(const _YChangePasswordsParameters* request) {
    if (!request) return kCode<"BadRequest">;
    const AgentEntity entity{request->clientId, request->appType, request->instanceId, request->backupSetId,
                             request->subclientId};
    Fields fields = pairFields({{"client", request->clientId, FieldText(request->clientName)},
                                {"appType", request->appType, FieldText(request->appName)},
                                {"instance", request->instanceId, FieldText(request->instanceName)},
                                {"backupSet", request->backupSetId, FieldText(request->backupSetName)},
                                {"subclient", request->subclientId, FieldText(request->subclientName)}});
    fields.insert(fields.end(), {{"userName", FieldText(request->userName)},
                                 {"catalogConnectUser", FieldText(request->catalogConnectUser)},
                                 {"catalogServiceName", FieldText(request->catalogServiceName)},
                                 {"connectUser", FieldText(request->connectUser)},
                                 {"connectServiceName", FieldText(request->connectServiceName)}});
    Call call("YSDKChangePasswords", std::move(fields));
    if (call.code()) return call.code();
    Store& store = call.store();
    const std::string catalogService = FieldText(request->catalogServiceName);
    const std::string connectService = FieldText(request->connectServiceName);
    const AccountUpdate accounts[] = {
        {"UPDATE agent_passwords SET account_user = ?2, account_password = ?3 WHERE entity = ?1", "account_password",
         FieldText(request->userName), &request->password, nullptr},
        {"UPDATE agent_passwords SET catalog_user = ?2, catalog_password = ?3, catalog_service = ?4 WHERE entity = ?1",
         "catalog_password", FieldText(request->catalogConnectUser), &request->catalogConnectPassword,
         catalogService.c_str()},
        {"UPDATE agent_passwords SET connect_user = ?2, connect_password = ?3, connect_service = ?4 WHERE entity = ?1",
         "connect_password", FieldText(request->connectUser), &request->connectPassword, connectService.c_str()},
    };
    bool named = false;
    for (const AccountUpdate& account : accounts) named = named || !account.user.empty();
    if (!named) return kCode<"BadRequest">;
    const StoreKey key(store);
    if (YSDKResult unusable = key.refusal()) return unusable;

    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    if (YSDKResult missing = checkEntity(store, entity)) return missing;
    const std::string entityText = entityKey(entity);
    if (!Statement(store.handle(),
                   "INSERT INTO agent_passwords(entity, client_id, app_type, instance_id, backup_set_id, subclient_id) "
                   "VALUES(?1, ?2, ?3, NULLIF(?4, 0), NULLIF(?5, 0), NULLIF(?6, 0)) ON CONFLICT(entity) DO NOTHING",
                   {entityText, entity.clientId, entity.appType, entity.instanceId, entity.backupSetId,
                    entity.subclientId})
             .run())
        return kCode<"StoreFailure">;
    for (const AccountUpdate& account : accounts)
        if (YSDKResult failed = storeAccount(store, key, entityText, account)) return failed;
    return write.commit() ? 0 : kCode<"StoreFailure">;
}
