#include "ysdk/TokenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "kslib/Files.h"
#include "kslib/Platform.h"
#include "ysdk/Errors.h"
#include "ysdk/Store.h"

namespace ysdk {

namespace {

constexpr size_t kSecretLength = 64;
constexpr off_t kLargestTokenFile = 4096;

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool isLowerHex(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string makeTokenText(const std::string& host, const std::string& secret, const char* prefix) {
    return prefix + normalisedHost(host) + ":" + secret;
}

bool parseTokenText(const std::string& text, TokenParts* parts, const char* tokenPrefix) {
    std::string token = trimmed(text);
    const std::string prefix = tokenPrefix;
    if (token.compare(0, prefix.size(), prefix) != 0) return false;
    size_t colon = token.rfind(':');
    if (colon < prefix.size()) return false;
    std::string host = token.substr(prefix.size(), colon - prefix.size());
    std::string secret = token.substr(colon + 1);
    if (!isPlainHostName(host) || secret.size() != kSecretLength || !isLowerHex(secret)) return false;
    parts->host = normalisedHost(host);
    parts->secret = secret;
    return true;
}

std::string defaultTokenPath() { return kslib::instanceFolder() + "/Tokens/default.token"; }

YSDKResult readTokenFile(const std::string& path, std::string* token, std::string* reason) {
    const auto unread = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return kCode<"NotSignedIn">;
    };
    // Without O_NONBLOCK a FIFO named as the token file would hold the command for ever.
    kslib::Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return unread(kslib::fileErrorText(errno));
    struct stat st {};
    if (fstat(file.get(), &st) != 0) return unread(kslib::fileErrorText(errno));
    if (!S_ISREG(st.st_mode)) return unread("not a regular file");
    if (st.st_size > kLargestTokenFile) return unread("larger than a token file can be");
    std::vector<char> buffer(static_cast<size_t>(kLargestTokenFile) + 1);
    size_t total = 0;
    for (ssize_t n;
         total < buffer.size() && (n = read(file.get(), buffer.data() + total, buffer.size() - total)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unread(kslib::fileErrorText(errno));
        total += static_cast<size_t>(n);
    }
    if (total > static_cast<size_t>(kLargestTokenFile)) return unread("larger than a token file can be");
    if (tokenFromFileText(std::string(buffer.data(), total), token) != 0) return unread("it holds no token");
    return 0;
}

YSDKResult readRequestedTokenFile(const std::string& named, std::string* token) {
    if (named.empty()) return readTokenFile(defaultTokenPath(), token);
    std::string reason;
    const YSDKResult unread = readTokenFile(named, token, &reason);
    if (unread == 0) return 0;
    return refuseWithText(unread, "Not signed in to the Hubserve: the token file " + named + " cannot be read (" +
                                      reason + "). Sign in with ylogin, or name a token file it wrote.");
}

YSDKResult tokenFromFileText(const std::string& content, std::string* token) {
    if (content.size() > static_cast<size_t>(kLargestTokenFile)) return kCode<"NotSignedIn">;
    std::string text = trimmed(content);
    if (text.empty()) return kCode<"NotSignedIn">;
    *token = std::move(text);
    return 0;
}

YSDKResult writeTokenFile(const std::string& path, const std::string& token) {
    // The folder of a token file is made private when it does not exist yet.
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 && !kslib::makePrivateFolder(folder))
        return refuseForFile(kCode<"TokenFileNotWritten">, folder, errno);
    if (kslib::writePrivateFile(path, token + "\n") != kslib::PrivateWrite::Written)
        return refuseForFile(kCode<"TokenFileNotWritten">, path, errno);
    return 0;
}

bool removeTokenFile(const std::string& path) {
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace ysdk
