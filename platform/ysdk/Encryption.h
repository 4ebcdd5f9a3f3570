#pragma once
// Client encryption as the stand-in Hubserve keeps it: each client's
// pass-phrase, in the sealed form it arrived in, and its encryption
// properties. No listing shows them; the admin tool and the tests read them
// here.

#include <cstdint>
#include <string>

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk::encryption {

// A setting that was never given.
constexpr int kNotSet = -1;

struct ClientEncryption {
    int encryptData = kNotSet;
    int cipher = kNotSet;
    int keyLength = kNotSet;
    int restoreAccess = kNotSet;
    int directMediaAccess = kNotSet;
    int syntheticFull = kNotSet;
    std::string sealedPassPhrase;  // empty when the client has none
};

// The encryption of a client; kCode<"NoSuchEntity"> when no client has the id.
YSDKResult readClientEncryption(Store& store, int64_t clientId, ClientEncryption* encryption);

}  // namespace ysdk::encryption
