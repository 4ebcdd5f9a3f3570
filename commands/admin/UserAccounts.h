#pragma once
// What the commands that change a user account share: the request, whose
// password is wiped when it goes; the user a login name picks; and the
// groups the user belongs to, which a request always sends whole.

#include <functional>
#include <string>

#include "services/CommandFrame.h"
#include "services/Resolution.h"

// The operations of YSDKSetOrvantaUser.
constexpr int kCreateUserOperation = 1;
constexpr int kChangePasswordOperation = 3;
constexpr int kChangeGroupsOperation = 171;

struct UserRequest : _YSetOrvantaUserParameters {
    UserRequest() = default;
    UserRequest(const UserRequest&) = delete;
    UserRequest& operator=(const UserRequest&) = delete;
    ~UserRequest() { WipeSecret(password, sizeof password); }
};

// Lists the users and picks the one of the login name: a user of exactly that
// name, else the first or last (`match`) whose name differs only in case;
// several such twins are refused as ambiguous. None: 0x303 "Invalid User
// name <name>". Either stops with 2.
Stop FindUser(OutputFormatter& out, const std::string& name, Match match, SdkArray<_YOrvantaUserInfo>& users,
              const _YOrvantaUserInfo*& user);

// The groups of a user, in the order the Hubserve keeps them, which the
// command sends back. A listing that answers without its entries is refused
// (stops with 2): sent back, it would take every group from the user.
Stop FetchUserGroups(OutputFormatter& out, int userId, SdkArray<_YOrvantaUserGroupInfo>& groups);
#ifdef YCMD_TEST_SEAMS
// Test builds only: called once FetchUserGroups has read a user's groups,
// before the command sends them back, so that a test can change the groups
// in between.
void SetUserGroupsReadObserver(std::function<void()> observer);
#endif

// The request names the user: its id and full name, and the login name as typed.
// A full name that does not fit is refused (0x305, 1).
Stop NameUser(OutputFormatter& out, const _YOrvantaUserInfo& user, const std::string& loginName,
              _YSetOrvantaUserParameters& request);
