#pragma once
// How the stand-in Hubserve checks each kind of sign-in (YSDKLoginApi):
//
//   password        the user's stored password hash (checkPassword)
//   domain user     as a password, for a stored user whose name holds the
//                   domain part ("DOMAIN\user"); the kind needs the backslash
//   single sign-on  the account this process runs as is a user of the store
//                   whose single sign-on flag is set (setSingleSignOn)
//   local admin     "-localadmin" in a session opened with the local sign-in
//                   flag (0), and only when the process's real user id is 0;
//                   the name alone is never enough
//   local user      "-localuser" in such a session; the store files are
//                   private to their owner, so only the owner (or root)
//                   reaches this far
//   SAML token      a token that this stand-in issued for -getSamlToken, live
//                   (not expired or revoked), given as text or in a file
//   SDK token       the credential of a live session token (-ysdktoken), only
//                   to ask for a SAML token
//
// The local administrator and local user are store users of those names,
// made on first use with no usable password. A SAML token is
// "ysaml1:<host>:<secret>"; the store keeps it beside the sessions, hashed
// apart from session secrets, so that it never opens a session by itself.

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "sdk/YSDKResult.h"
#include "ysdk/Session.h"
#include "ysdk/Store.h"

namespace ysdk {

// The real user id of the process (kslib::processUserId).
uid_t processUserId();
// The account name of processUserId(); false when it has none.
bool processAccountName(std::string* name);

// Allows or forbids single sign-on for a user of the store (kCode<"NoSuchUser">).
YSDKResult setSingleSignOn(Store& store, const std::string& user, bool allowed);
bool singleSignOnAllowed(Store& store, const std::string& user);

// Issues a SAML token for a user, valid for the given seconds; id, when
// given, receives the id of the row that keeps it.
YSDKResult issueSamlToken(Store& store, const UserRecord& user, int64_t validSeconds, std::string* token,
                          int64_t* id = nullptr);
// The user of a live SAML token of this store; kCode<"SignInRefused"> otherwise.
YSDKResult findSamlToken(Store& store, const std::string& token, UserRecord* user);

}  // namespace ysdk
