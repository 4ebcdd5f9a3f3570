#pragma once
// Session tokens as text and in files.
//
// A token is "ytk1:<host>:<secret>": the Hubserve host it belongs to (lower
// case), so that a token alone says which store to open, and 64 hexadecimal
// digits of a random secret. The store keeps only a hash of the secret.
//
// A token file holds the token text and a line end. Token files are written
// with mode 0600 (a missing folder is made 0700) through a temporary file that
// is renamed over the old one, so a rewrite never widens the mode and a
// reader never sees half a token. The default token of an installation
// instance is <instance folder>/Tokens/default.token.

#include <string>

#include "sdk/YSDKResult.h"

namespace ysdk {

struct TokenParts {
    std::string host;    // lower case
    std::string secret;  // 64 lower-case hexadecimal digits
};

// The prefix of session tokens; SAML tokens (ysdk/SignIn.h) have the same
// shape under a prefix of their own.
constexpr const char* kSessionTokenPrefix = "ytk1:";

std::string makeTokenText(const std::string& host, const std::string& secret,
                          const char* prefix = kSessionTokenPrefix);
// True when the text (blanks and line ends around it ignored) is a token of
// that prefix.
bool parseTokenText(const std::string& text, TokenParts* parts, const char* prefix = kSessionTokenPrefix);

// The default token file of the instance with the focus.
std::string defaultTokenPath();

// Reads the token text of a file; kCode<"NotSignedIn"> when the file is missing,
// unreadable, not a regular file, larger than a token can be or without a
// token. The reason, when asked for, then says which ("No such file or
// directory", "not a regular file" ...).
YSDKResult readTokenFile(const std::string& path, std::string* token, std::string* reason = nullptr);
// The token of the token file a caller named, else of the instance's default
// one. A named file that cannot be read is refused with a text that names it
// and the reason (refuseWithText); a default one that cannot be read means
// only that the process is not signed in.
YSDKResult readRequestedTokenFile(const std::string& named, std::string* token);
// The token text of a token file's content: the content without blanks and
// line ends around it; kCode<"NotSignedIn"> (token unchanged) when that is empty or
// the content is larger than a token file can be.
YSDKResult tokenFromFileText(const std::string& content, std::string* token);
// Writes or replaces a token file; kCode<"TokenFileNotWritten"> on failure.
YSDKResult writeTokenFile(const std::string& path, const std::string& token);
// Removes a token file; true when it is gone afterwards.
bool removeTokenFile(const std::string& path);

}  // namespace ysdk
