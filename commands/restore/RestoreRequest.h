#pragma once
// The file-system restore and find request of one call.

#include "sdk/RestoreRecords.h"
#include "services/FieldHelpers.h"

// Its password buffers are wiped whatever road the command ends on.
struct RestoreRequest : _YRestoreParameters {
    RestoreRequest() = default;
    RestoreRequest(const RestoreRequest&) = delete;
    RestoreRequest& operator=(const RestoreRequest&) = delete;
    ~RestoreRequest() { WipePasswords(); }
    void WipePasswords() {
        WipeSecret(userPassword, sizeof userPassword);
        WipeSecret(prePostPassword, sizeof prePostPassword);
    }
};
