// The stand-in's client encryption: pass-phrases arrive and rest sealed, a
// change needs the client's old pass-phrase, encryption properties take only
// values the Hubserve knows and -1 leaves a setting as it was, and both go
// with their client.

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "kslib/Password.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"

namespace encryption_calls_test {

using ysdk::kCode;
using ysdk::encryption::ClientEncryption;

class EncryptionCallsTest : public ytest::HubserveSessionTest {
protected:
    void SetUp() override {
        HubserveSessionTest::SetUp();
        traceCalls();
    }

    static std::string sealed(const std::string& clear) {
        std::vector<char> stored(KSPassword::storedSize(clear.size()));
        unsigned long size = stored.size();
        EXPECT_EQ(KSPassword().encrypt(clear.c_str(), stored.data(), &size), KSPW_OK);
        return stored.data();
    }

    YSDKResult setPassPhrase(int clientId, const std::string& phrase, const std::string& newPhrase = "") {
        _YCLSetPassPhraseParameters request;
        request.clientId = clientId;
        request.passPhrase = phrase;
        request.newPassPhrase = newPhrase;
        return YSDKSetPassPhrase(&request);
    }

    static ClientEncryption kept(int clientId) {
        ClientEncryption encryption;
        const ysdk::admin::Status status = ysdk::admin::readClientEncryption(kHost, clientId, &encryption);
        EXPECT_TRUE(status.ok()) << status.message;
        return encryption;
    }

    static std::string opened(const std::string& stored) {
        std::vector<char> clear(stored.size() + 1);
        unsigned long size = clear.size();
        EXPECT_EQ(KSPassword().decrypt(stored.c_str(), clear.data(), &size), KSPW_OK);
        return clear.data();
    }
};

TEST_F(EncryptionCallsTest, APassPhraseIsTakenOnlySealed) {
    std::string strong(KSPassword::storedSize(6), '\0');
    unsigned long size = strong.size();
    ASSERT_EQ(KSPassword().encryptStrong("phrase", strong.data(), &size, nullptr), KSPW_OK);
    strong.resize(std::strlen(strong.c_str()));
    std::string altered = sealed("phrase");
    altered.back() = altered.back() == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string phrase;
        const char* journalled;
    };
    const Case cases[] = {
        {"clear text", "phrase", "not sealed"},
        {"empty", "", "empty"},
        {"the sealed empty text", sealed(""), "not sealed"},
        {"the strong sign-in form", strong, "not sealed"},
        {"an altered sealed form", altered, "not sealed"},
    };
    for (const Case& c : cases) {
        clearJournal();
        EXPECT_EQ(setPassPhrase(1, c.phrase), kCode<"PassPhraseNotSealed">) << c.what;
        EXPECT_EQ(journal("YSDKSetPassPhrase").at(0).field("passPhrase"), c.journalled) << c.what;
        _YCLSetEncryptionPropsParameters properties;
        properties.properties.clientId = 1;
        properties.passPhrase = c.phrase;
        EXPECT_EQ(YSDKSetClientEncryptionProps(&properties), c.phrase.empty() ? 0 : kCode<"PassPhraseNotSealed">)
            << c.what;
    }
    EXPECT_EQ(kept(1).sealedPassPhrase, "");
    // A new pass-phrase in clear is refused as well, and the old one stays.
    ASSERT_EQ(setPassPhrase(1, sealed("phrase")), 0);
    EXPECT_EQ(setPassPhrase(1, sealed("phrase"), "new phrase"), kCode<"PassPhraseNotSealed">);
    EXPECT_EQ(opened(kept(1).sealedPassPhrase), "phrase");
}

TEST_F(EncryptionCallsTest, AChangeNeedsTheClientsOldPassPhrase) {
    EXPECT_EQ(setPassPhrase(99, sealed("phrase")), kCode<"NoSuchEntity">);
    YSDKResult none = setPassPhrase(2, sealed("old"), sealed("new"));
    EXPECT_EQ(none, kCode<"NoPassPhrase">);
    EXPECT_EQ(YSDKGetErrorString(&none), std::string("Client winsrv01 has no pass-phrase yet: create one first."));
    ASSERT_EQ(setPassPhrase(2, sealed("old")), 0);
    EXPECT_EQ(setPassPhrase(2, sealed("other")), kCode<"PassPhraseExists">);
    for (const char* wrong : {"ol", "old ", "OLD"})
        EXPECT_EQ(setPassPhrase(2, sealed(wrong), sealed("new")), kCode<"PassPhraseMismatch">) << wrong;
    EXPECT_EQ(opened(kept(2).sealedPassPhrase), "old");
    ASSERT_EQ(setPassPhrase(2, sealed("old"), sealed("new")), 0);
    EXPECT_EQ(opened(kept(2).sealedPassPhrase), "new");
    EXPECT_EQ(kept(1).sealedPassPhrase, "");

    // Under a new installation key the kept form cannot be opened any more.
    ASSERT_EQ(unlink((instance + "/Keys/password.key").c_str()), 0);
    EXPECT_EQ(setPassPhrase(2, sealed("new"), sealed("newer")), kCode<"StoredPassPhraseUnreadable">);
}

TEST_F(EncryptionCallsTest, PropertiesTakeKnownValuesAndMinusOneLeavesASetting) {
    auto set = [](int client, std::vector<int> values) {
        _YCLSetEncryptionPropsParameters request;
        _YClientEncryptionProps& p = request.properties;
        p.clientId = client;
        p.encryptData = values[0];
        p.cipher = values[1];
        p.keyLength = values[2];
        p.restoreAccess = values[3];
        p.directMediaAccess = values[4];
        p.syntheticFull = values[5];
        return YSDKSetClientEncryptionProps(&request);
    };
    const std::vector<int> refused[] = {
        {2, -1, -1, -1, -1, -1}, {1, 1, -1, -1, -1, -1},  {1, 7, -1, -1, -1, -1}, {1, 9, -1, -1, -1, -1},
        {1, -1, 192, -1, -1, -1}, {1, -1, -1, 2, -1, -1}, {1, -1, -1, -1, 1, -1}, {1, -1, -1, -1, -1, 2},
        {1, -1, 0, -1, -1, -1},
    };
    for (const auto& values : refused) EXPECT_EQ(set(1, values), kCode<"BadEncryptionProperty">) << values[1];
    EXPECT_EQ(kept(1).encryptData, -1);

    ASSERT_EQ(set(1, {1, 8, 256, 1, 2, 0}), 0);
    ASSERT_EQ(set(1, {0, -1, 128, -1, 0, -1}), 0);
    const ClientEncryption after = kept(1);
    EXPECT_EQ(std::vector<int>({after.encryptData, after.cipher, after.keyLength, after.restoreAccess,
                                after.directMediaAccess, after.syntheticFull}),
              std::vector<int>({0, 8, 128, 1, 0, 0}));
    EXPECT_EQ(kept(2).cipher, -1);
    EXPECT_EQ(set(99, {1, -1, -1, -1, -1, -1}), kCode<"NoSuchEntity">);

    // A sealed pass-phrase sent with them becomes the client's.
    _YCLSetEncryptionPropsParameters withPhrase;
    withPhrase.properties.clientId = 3;
    withPhrase.passPhrase = sealed("props phrase");
    ASSERT_EQ(YSDKSetClientEncryptionProps(&withPhrase), 0);
    EXPECT_EQ(opened(kept(3).sealedPassPhrase), "props phrase");
}

TEST_F(EncryptionCallsTest, EncryptionGoesWithItsClient) {
    changeHubcell("INSERT INTO clients(id, name) VALUES(40, 'spare40');");
    ASSERT_EQ(setPassPhrase(40, sealed("phrase")), 0);
    _YCLSetEncryptionPropsParameters request;
    request.properties.clientId = 40;
    request.properties.cipher = 3;
    ASSERT_EQ(YSDKSetClientEncryptionProps(&request), 0);
    changeHubcell("DELETE FROM clients WHERE id = 40;");
    ClientEncryption gone;
    EXPECT_EQ(ysdk::admin::readClientEncryption(kHost, 40, &gone).code, kCode<"NoSuchEntity">);
    // A client that takes the id again starts without them.
    changeHubcell("INSERT INTO clients(id, name) VALUES(40, 'spare40');");
    const ClientEncryption fresh = kept(40);
    EXPECT_EQ(fresh.cipher, -1);
    EXPECT_EQ(fresh.sealedPassPhrase, "");
}

}  // namespace encryption_calls_test
