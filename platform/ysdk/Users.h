#pragma once
// The users of the Hubcell, their user groups and the passwords Datapods use:
// the administration section's account calls (YSDKGetOrvantaUsers,
// YSDKGetOrvantaUserGroups, YSDKSetOrvantaUser, YSDKChangePasswords), and
// what the admin tool and the tests read and change beside them.
//
// Users are the users that sign in (ysdk/Session.h). Creating a user or
// changing a password stores the salted hash that sign-in checks; a user
// whose login is disabled cannot sign in. No user has an empty password, and
// a login name is unique without regard to case and holds no control
// character. A new password ends every session of its user but the one that
// made the change, and leaves the user's groups as they are stored. A request
// that changes a user's groups sends the whole list: it replaces the user's
// groups in its order, unless they changed since this session listed them;
// then what the request changed in that listing is applied to the groups
// stored, so that no change made meanwhile is lost.
// Only an administrator creates users and changes groups or the passwords of
// Datapods; a user who is no administrator may change their own password
// (the rights table, ysdk/Rights.h).
//
// A Datapod's passwords are kept per entity (a client's agent type, and as
// far as the request names them its instance, backup set and subclient),
// sealed under the store's key (a 0600 file beside the store, made on first
// use; never made anew while passwords are sealed under the one missing) with
// the entity and the column they belong to, so that a sealed value opens
// nowhere else. A request replaces an account's settings (user name,
// password and service name) only when it names the account's user.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk::users {

// The entity of a Datapod's passwords; an id of 0 is a level not named.
struct AgentEntity {
    int clientId = 0;
    int appType = 0;
    int instanceId = 0;
    int backupSetId = 0;
    int subclientId = 0;
};

// The passwords kept for an entity, opened; the passwords are wiped when it goes.
struct AgentAccount {
    std::string userName;
    std::string password;
    std::string catalogUser;
    std::string catalogPassword;
    std::string catalogService;
    std::string connectUser;
    std::string connectPassword;
    std::string connectService;

    AgentAccount() = default;
    AgentAccount(const AgentAccount&) = delete;
    AgentAccount& operator=(const AgentAccount&) = delete;
    ~AgentAccount();
};

// What no listing shows of a user.
struct UserDetails {
    std::string fullName;
    std::string email;
    std::list<std::string> description;
    bool loginEnabled = true;
    int passwordAgingDays = 0;
    std::vector<std::string> groups;  // in the user's order
};

// Adds a user group; kCode<"UserGroupExists"> when one has exactly that name.
YSDKResult addUserGroup(Store& store, const std::string& name, int64_t* id = nullptr);
// kCode<"NoSuchUser"> when no user has exactly that name.
YSDKResult readUser(Store& store, const std::string& name, UserDetails* user);
// kCode<"NoSuchEntity"> when no passwords are kept for the entity;
// kCode<"SealingKeyUnusable"> when they cannot be opened.
YSDKResult readAgentAccount(Store& store, const AgentEntity& entity, AgentAccount* account);

// The passwords kept for an instance and all it holds go with the instance
// to another client: each entity names that client, and each password is
// sealed anew for it. Inside the caller's write; kCode<"SealingKeyUnusable">
// when they cannot be opened, kCode<"StoreFailure"> on a store failure.
YSDKResult moveAgentPasswords(Store& store, int64_t instanceId, int clientId);

}  // namespace ysdk::users
