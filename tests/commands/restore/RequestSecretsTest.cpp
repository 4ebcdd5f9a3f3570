// The restore commands wipe every password field of their request once it is
// sent: the request record lives on until the command ends, and no secret may
// outlive the call in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "commands/restore/DBRestoreRequest.h"
#include "commands/restore/RestoreRequest.h"

namespace request_secrets_test {

struct SecretField {
    const char* name;
    char* data;
    size_t size;
};

// Fills each field up to its terminator, as a password read to the last byte would.
void fillSecrets(const std::vector<SecretField>& secrets) {
    for (const SecretField& field : secrets) std::memset(field.data, 'p', field.size - 1);
}

void expectWiped(const std::vector<SecretField>& secrets) {
    for (const SecretField& field : secrets)
        EXPECT_TRUE(std::all_of(field.data, field.data + field.size, [](char c) { return c == '\0'; })) << field.name;
}

TEST(RequestSecretsTest, TheFileSystemRestoreWipesEveryPasswordField) {
    RestoreRequest request;
    const std::vector<SecretField> secrets = {
        {"userPassword", request.userPassword, sizeof request.userPassword},
        {"prePostPassword", request.prePostPassword, sizeof request.prePostPassword},
    };
    fillSecrets(secrets);
    std::strcpy(request.userName, "operator");
    request.WipePasswords();
    expectWiped(secrets);
    EXPECT_STREQ(request.userName, "operator") << "only the secrets are wiped";
}

TEST(RequestSecretsTest, TheDatabaseRestoreWipesEveryPasswordField) {
    DBRestoreRequest request;
    const std::vector<SecretField> secrets = {
        {"prePostPassword", request.prePostPassword, sizeof request.prePostPassword},
        {"oracle.passPhrase", request.oracle.passPhrase, sizeof request.oracle.passPhrase},
        {"oracle.catalogPassword", request.oracle.catalogPassword, sizeof request.oracle.catalogPassword},
        {"oracle.connectString", request.oracle.connectString, sizeof request.oracle.connectString},
    };
    fillSecrets(secrets);
    std::strcpy(request.prePostUser, "operator");
    request.WipeSecrets();
    expectWiped(secrets);
    EXPECT_STREQ(request.prePostUser, "operator") << "only the secrets are wiped";
}

}  // namespace request_secrets_test
