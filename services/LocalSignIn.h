#pragma once
// The local sign-ins of a machine: the local administrator ("-localadmin")
// and the local user ("-localuser"). The user name of a session's token
// record names them with or without the leading dash.

#include <string>

// Whether the user name is a local sign-in: after one leading "-" is removed,
// exactly "localadmin" or "localuser" (so "--localuser" and "LocalAdmin" are not).
bool IsLocalSignIn(const std::string& userName);
