// Drives the token-file reader over arbitrary file contents, in memory: the
// content is taken as the token file's, and the token it yields is handed to
// the token-text parser as a session would hand it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ysdk/Errors.h"
#include "ysdk/TokenFile.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    std::string token = "stale";
    const YSDKResult code = ysdk::tokenFromFileText(content, &token);
    if (code != 0) {
        require(code == ysdk::kCode<"NotSignedIn"> && token == "stale");
        return 0;
    }
    // The token is the content without the blanks and line ends around it.
    require(size <= 4096 && !token.empty() && !isBlank(token.front()) && !isBlank(token.back()));
    const size_t at = content.find(token);
    require(at != std::string::npos);
    for (size_t i = 0; i < at; ++i) require(isBlank(content[i]));
    for (size_t i = at + token.size(); i < content.size(); ++i) require(isBlank(content[i]));

    ysdk::TokenParts parts;
    if (ysdk::parseTokenText(token, &parts)) require(token.rfind(ysdk::kSessionTokenPrefix, 0) == 0);
    return 0;
}
