#include "ysdk/TokenFile.h"

#include <sys/stat.h>

#include <string>

#include "support/Harness.h"
#include "ysdk/Errors.h"

namespace token_file_test {

using ytest::InstallTest;

class TokenFileTest : public InstallTest {};

TEST(TokenFileTextTest, TheTokenIsTheContentWithoutBlanksAroundIt) {
    const std::string token = "ytk1:hs1:" + std::string(64, 'a');
    struct Case {
        const char* what;
        std::string content;
        YSDKResult code;
        std::string token;
    };
    const Case cases[] = {
        {"token and line end", token + "\n", 0, token},
        {"blanks and CR LF", " \t" + token + " \r\n", 0, token},
        {"any text", "not a token", 0, "not a token"},
        {"4096 bytes", std::string(4096 - token.size(), ' ') + token, 0, token},
        {"4097 bytes", std::string(4097 - token.size(), ' ') + token, ysdk::kCode<"NotSignedIn">, "stale"},
        {"blanks only", " \r\n\t\n", ysdk::kCode<"NotSignedIn">, "stale"},
        {"empty", "", ysdk::kCode<"NotSignedIn">, "stale"},
    };
    for (const Case& c : cases) {
        std::string read = "stale";
        EXPECT_EQ(ysdk::tokenFromFileText(c.content, &read), c.code) << c.what;
        EXPECT_EQ(read, c.token) << c.what;
    }
}

TEST_F(TokenFileTest, AFifoIsNeitherReadNorReplaced) {
    const std::string fifo = root + "/fifo.token";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string token = "stale";
    EXPECT_EQ(ysdk::readTokenFile(fifo, &token), ysdk::kCode<"NotSignedIn">);
    EXPECT_EQ(ysdk::writeTokenFile(fifo, "ytk1:hs1:" + std::string(64, 'a')), ysdk::kCode<"TokenFileNotWritten">);
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace token_file_test
