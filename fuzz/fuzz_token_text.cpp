// Drives the token-text parser over arbitrary texts under the session and the
// SAML prefix. An accepted text names a plain host and a secret of 64
// lower-case hexadecimal digits, and the token made again from its parts is
// accepted with the very same parts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ysdk/Store.h"
#include "ysdk/TokenFile.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool isLowerHex(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void parseUnder(const std::string& text, const char* prefix) {
    ysdk::TokenParts parts{"stale", "stale"};
    if (!ysdk::parseTokenText(text, &parts, prefix)) {
        require(parts.host == "stale" && parts.secret == "stale");
        return;
    }
    require(ysdk::isPlainHostName(parts.host) && parts.host == ysdk::normalisedHost(parts.host));
    require(parts.secret.size() == 64 && isLowerHex(parts.secret));
    require(text.find(prefix) != std::string::npos);

    const std::string again = ysdk::makeTokenText(parts.host, parts.secret, prefix);
    ysdk::TokenParts reparsed;
    require(ysdk::parseTokenText(again, &reparsed, prefix));
    require(reparsed.host == parts.host && reparsed.secret == parts.secret);
    // With its line end, as a token file holds it.
    require(ysdk::parseTokenText(again + "\n", &reparsed, prefix));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    parseUnder(text, ysdk::kSessionTokenPrefix);
    parseUnder(text, "ysaml1:");
    return 0;
}
