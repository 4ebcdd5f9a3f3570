#pragma once
// Steps the two index commands share: the destination file they write, and
// the token text of the signed-in user that a browse request carries.

#include <string>

#include "kslib/Files.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"

// The low 32 bits of a value read as a signed number, by arithmetic.
int32_t LowSigned32(int64_t value);

// Opens (creates or empties) a destination file for reading and writing, with
// mode 0666 less the umask; -1 with errno set when it cannot. Only a regular
// file or a new one is taken (kslib::openOutputFile), so it is never waited on.
int OpenDestination(const std::string& path);
// The text of an errno code of the file helpers ("not a regular file" for EINVAL).
std::string ErrorText(int code);

// The token record of the session and what is built from it: the user name
// and credential copied from it (the credential wiped when this goes away) and
// the token text for the request.
struct SessionToken {
    _YSDKTokenFileContents record;
    char user[2048] = {};
    char credential[2048] = {};
    std::string token;

    SessionToken() = default;
    ~SessionToken();
    SessionToken(const SessionToken&) = delete;
    SessionToken& operator=(const SessionToken&) = delete;
};

// Copies the record's user name and credential, and builds the token text
// with YSDKConstructTokenWrapper; an SDK failure is reported and stops with 2.
Stop BuildToken(OutputFormatter& out, SessionToken& session);
