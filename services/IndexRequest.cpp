#include "services/IndexRequest.h"

#include <fcntl.h>

#include <cstring>

int32_t LowSigned32(int64_t value) {
    const int64_t low = static_cast<int64_t>(static_cast<uint64_t>(value) & 0xffffffffu);
    return static_cast<int32_t>(low >= 0x80000000LL ? low - 0x100000000LL : low);
}

int OpenDestination(const std::string& path) { return kslib::openOutputFile(path, 0666, O_RDWR); }

std::string ErrorText(int code) { return kslib::fileErrorText(code); }

SessionToken::~SessionToken() {
    WipeSecret(record.credential, sizeof record.credential);
    WipeSecret(credential, sizeof credential);
    WipeSecret(token);
}

Stop BuildToken(OutputFormatter& out, SessionToken& session) {
    std::snprintf(session.user, sizeof session.user, "%s", FieldText(session.record.userName).c_str());
    std::string credential = FieldText(session.record.credential);
    std::snprintf(session.credential, sizeof session.credential, "%s", credential.c_str());
    WipeSecret(credential);
    const YSDKResult built = YSDKConstructTokenWrapper(&session.record, session.record.hubserveClientName,
                                                       session.user, session.credential, &session.token);
    return built == 0 ? kGoOn : SdkFailed(out, built);
}
