// Client encryption: pass-phrases and encryption properties.
//
// A pass-phrase arrives in the sealed form of the password library
// (KSPassword::encrypt) and is kept as it came; the Hubserve opens it only to
// check it, into buffers that are wiped afterwards. An empty text, or one it
// cannot open as a pass-phrase, is refused: a pass-phrase never travels or
// rests in clear. A request without a new pass-phrase creates the client's
// pass-phrase, which must not exist yet; one with a new pass-phrase changes
// it, once the old pass-phrase sent is found to be the client's.
//
// Encryption properties: -1 leaves a setting as it was; any other value must
// be one the Hubserve knows. A pass-phrase sent with them becomes the client's.
// The journal shows of a pass-phrase only whether it came sealed.

#include "ysdk/Encryption.h"

#include <sodium.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "kslib/Password.h"
#include "sdk/YSDK.h"
#include "ysdk/Answer.h"

using namespace ysdk;

namespace {

constexpr const char* kPassPhrasePrefix = "KP1:";

// The clear text of a sealed pass-phrase, wiped when it goes.
class OpenedPhrase {
public:
    OpenedPhrase() = default;
    ~OpenedPhrase() { sodium_memzero(clear_.data(), clear_.size()); }
    OpenedPhrase(const OpenedPhrase&) = delete;
    OpenedPhrase& operator=(const OpenedPhrase&) = delete;

    // Opens a pass-phrase form; false for an empty text, another form, or one
    // sealed under another key or altered.
    bool open(const std::string& sealed) {
        if (sealed.rfind(kPassPhrasePrefix, 0) != 0) return false;
        clear_.assign(sealed.size() + 1, '\0');  // the clear text is shorter than its sealed form
        unsigned long size = clear_.size();
        opened_ = KSPassword().decrypt(sealed.c_str(), clear_.data(), &size) == KSPW_OK && clear_[0] != '\0';
        return opened_;
    }
    bool opened() const { return opened_; }
    bool sameAs(const OpenedPhrase& other) const {
        const size_t length = std::strlen(clear_.data());
        return opened_ && other.opened_ && length == std::strlen(other.clear_.data()) &&
               sodium_memcmp(clear_.data(), other.clear_.data(), length) == 0;
    }

private:
    std::vector<char> clear_;
    bool opened_ = false;
};

// How the journal shows a pass-phrase text.
std::string formOf(const std::string& text, const OpenedPhrase& phrase) {
    if (text.empty()) return "empty";
    return phrase.opened() ? "sealed" : "not sealed";
}

YSDKResult clientName(Store& store, int clientId, std::string* name) {
    Statement query(store.handle(), "SELECT name FROM clients WHERE id = ?1", {clientId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    *name = query.text(0);
    return 0;
}

YSDKResult keepPassPhrase(Store& store, int clientId, const std::string& sealed) {
    return Statement(store.handle(),
                     "INSERT INTO client_pass_phrases(client_id, sealed) VALUES(?1, ?2) "
                     "ON CONFLICT(client_id) DO UPDATE SET sealed = excluded.sealed",
                     {clientId, sealed})
                   .run()
               ? 0
               : kCode<"StoreFailure">;
}

// Checks the old pass-phrase against the client's and keeps the new one.
YSDKResult changePassPhrase(Store& store, int clientId, const std::string& client, const OpenedPhrase& old,
                            const std::string& sealedNew) {
    Statement stored(store.handle(), "SELECT sealed FROM client_pass_phrases WHERE client_id = ?1", {clientId});
    const Statement::Step step = stored.step();
    if (step == Statement::Step::Error) return kCode<"StoreFailure">;
    if (step == Statement::Step::Done)
        return refuseWithText(kCode<"NoPassPhrase">, "Client " + client + " has no pass-phrase yet: create one first.");
    OpenedPhrase current;
    if (!current.open(stored.text(0)))
        return refuseWithText(kCode<"StoredPassPhraseUnreadable">,
                              "The pass-phrase of client " + client +
                                  " was sealed under another key: it cannot be compared or changed here.");
    if (!current.sameAs(old))
        return refuseWithText(kCode<"PassPhraseMismatch">,
                              "The old pass-phrase given is not the pass-phrase of client " + client + ".");
    return keepPassPhrase(store, clientId, sealedNew);
}

struct Setting {
    const char* name;
    int value;
    std::initializer_list<int> known;
};

// Every setting given (not -1) must hold a value the Hubserve knows.
YSDKResult checkSettings(const _YClientEncryptionProps& properties) {
    const Setting settings[] = {
        {"encrypt data", properties.encryptData, {0, 1}},
        {"cipher", properties.cipher, {2, 3, 4, 5, 6, 8}},
        {"key length", properties.keyLength, {128, 256}},
        {"restore access", properties.restoreAccess, {0, 1}},
        {"direct media access", properties.directMediaAccess, {0, 2}},
        {"synthetic full", properties.syntheticFull, {0, 1}},
    };
    for (const Setting& setting : settings) {
        if (setting.value == encryption::kNotSet) continue;
        bool known = false;
        for (int value : setting.known) known = known || value == setting.value;
        if (!known)
            return refuseWithText(kCode<"BadEncryptionProperty">, std::string("The encryption property ") +
                                                                      setting.name + " cannot be " +
                                                                      std::to_string(setting.value) + ".");
    }
    return 0;
}

}  // namespace

namespace ysdk::encryption {

YSDKResult readClientEncryption(Store& store, int64_t clientId, ClientEncryption* encryption) {
    ReadTransaction reading(store);
    Statement query(store.handle(),
                    "SELECT COALESCE(e.encrypt_data, -1) AS encrypt_data, COALESCE(e.cipher, -1) AS cipher, "
                    "COALESCE(e.key_length, -1) AS key_length, COALESCE(e.restore_access, -1) AS restore_access, "
                    "COALESCE(e.direct_media_access, -1) AS direct_media_access, "
                    "COALESCE(e.synthetic_full, -1) AS synthetic_full, COALESCE(p.sealed, '') AS sealed "
                    "FROM clients c LEFT JOIN client_encryption e ON e.client_id = c.id "
                    "LEFT JOIN client_pass_phrases p ON p.client_id = c.id WHERE c.id = ?1",
                    {clientId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    const Row row(query);
    *encryption = ClientEncryption{row.integer("encrypt_data"),        row.integer("cipher"),
                                   row.integer("key_length"),          row.integer("restore_access"),
                                   row.integer("direct_media_access"), row.integer("synthetic_full"),
                                   std::string(row.text("sealed"))};
    return 0;
}

}  // namespace ysdk::encryption

YSDKResult YSDKSetPassPhrase(const _YCLSetPassPhraseParameters* request) {
    if (!request) return kCode<"BadRequest">;
    const bool creating = request->newPassPhrase.empty();
    OpenedPhrase old;
    OpenedPhrase fresh;
    old.open(request->passPhrase);
    if (!creating) fresh.open(request->newPassPhrase);
    Call call("YSDKSetPassPhrase", {{"client.id", std::to_string(request->clientId)},
                                    {"passPhrase", formOf(request->passPhrase, old)},
                                    {"newPassPhrase", formOf(request->newPassPhrase, fresh)}});
    if (call.code()) return call.code();
    if (!old.opened() || (!creating && !fresh.opened())) return kCode<"PassPhraseNotSealed">;
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    std::string client;
    if (YSDKResult missing = clientName(store, request->clientId, &client)) return missing;
    YSDKResult result = 0;
    if (creating) {
        Statement existing(store.handle(), "SELECT 1 FROM client_pass_phrases WHERE client_id = ?1",
                           {request->clientId});
        const Statement::Step step = existing.step();
        if (step == Statement::Step::Error) return kCode<"StoreFailure">;
        if (step == Statement::Step::Row)
            return refuseWithText(kCode<"PassPhraseExists">, "Client " + client +
                                                                 " has a pass-phrase already: change it with the "
                                                                 "modify operation.");
        result = keepPassPhrase(store, request->clientId, request->passPhrase);
    } else {
        result = changePassPhrase(store, request->clientId, client, old, request->newPassPhrase);
    }
    if (result) return result;
    return write.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult YSDKSetClientEncryptionProps(const _YCLSetEncryptionPropsParameters* request) {
    if (!request) return kCode<"BadRequest">;
    const _YClientEncryptionProps& properties = request->properties;
    OpenedPhrase phrase;
    const bool phraseGiven = !request->passPhrase.empty();
    if (phraseGiven) phrase.open(request->passPhrase);
    Call call("YSDKSetClientEncryptionProps", {{"client.id", std::to_string(properties.clientId)},
                                               {"encryptData", std::to_string(properties.encryptData)},
                                               {"cipher", std::to_string(properties.cipher)},
                                               {"keyLength", std::to_string(properties.keyLength)},
                                               {"restoreAccess", std::to_string(properties.restoreAccess)},
                                               {"directMediaAccess", std::to_string(properties.directMediaAccess)},
                                               {"syntheticFull", std::to_string(properties.syntheticFull)},
                                               {"passPhrase", formOf(request->passPhrase, phrase)}});
    if (call.code()) return call.code();
    if (YSDKResult refused = checkSettings(properties)) return refused;
    if (phraseGiven && !phrase.opened()) return kCode<"PassPhraseNotSealed">;
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    std::string client;
    if (YSDKResult missing = clientName(store, properties.clientId, &client)) return missing;
    if (!Statement(store.handle(),
                   "INSERT INTO client_encryption(client_id, encrypt_data, cipher, key_length, restore_access, "
                   "direct_media_access, synthetic_full) VALUES(?1, NULLIF(?2, -1), NULLIF(?3, -1), NULLIF(?4, -1), "
                   "NULLIF(?5, -1), NULLIF(?6, -1), NULLIF(?7, -1)) ON CONFLICT(client_id) DO UPDATE SET "
                   "encrypt_data = COALESCE(excluded.encrypt_data, encrypt_data), "
                   "cipher = COALESCE(excluded.cipher, cipher), "
                   "key_length = COALESCE(excluded.key_length, key_length), "
                   "restore_access = COALESCE(excluded.restore_access, restore_access), "
                   "direct_media_access = COALESCE(excluded.direct_media_access, direct_media_access), "
                   "synthetic_full = COALESCE(excluded.synthetic_full, synthetic_full)",
                   {properties.clientId, properties.encryptData, properties.cipher, properties.keyLength,
                    properties.restoreAccess, properties.directMediaAccess, properties.syntheticFull})
             .run())
        return kCode<"StoreFailure">;
    if (phraseGiven)
        if (YSDKResult failed = keepPassPhrase(store, properties.clientId, request->passPhrase)) return failed;
    return write.commit() ? 0 : kCode<"StoreFailure">;
}
