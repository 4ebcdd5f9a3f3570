#pragma once
// What yoperation setpassphrase holds while it runs: the typed phrases and
// the request that carries their sealed forms; all of them are wiped when the
// call ends, on every road.

#include "kslib/Console.h"
#include "sdk/YSDK.h"
#include "services/FieldHelpers.h"

struct PassPhraseCall {
    // Create: the pass-phrase and its confirmation. Modify: the old
    // pass-phrase, the new one and the new one again.
    char first[YKsConsole::kPasswordBuffer] = {};
    char second[YKsConsole::kPasswordBuffer] = {};
    char third[YKsConsole::kPasswordBuffer] = {};
    _YCLSetPassPhraseParameters request;

    PassPhraseCall() = default;
    PassPhraseCall(const PassPhraseCall&) = delete;
    PassPhraseCall& operator=(const PassPhraseCall&) = delete;
    ~PassPhraseCall() {
        WipeSecret(first, sizeof first);
        WipeSecret(second, sizeof second);
        WipeSecret(third, sizeof third);
        WipeSecret(request.passPhrase);
        WipeSecret(request.newPassPhrase);
    }
};
