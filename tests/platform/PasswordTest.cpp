#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kslib/Password.h"
#include "kslib/Platform.h"
#include "support/Harness.h"

namespace password_test {

using ytest::InstallTest;

class PasswordTest : public InstallTest {
protected:
    std::string keyPath() { return instance + "/Keys/password.key"; }
};

// One password form: how it seals and how it opens.
struct FormCase {
    const char* name;
    std::function<int(const std::string& clear, std::string& stored)> seal;
    std::function<int(const std::string& stored, std::string& clear)> open;
};

std::vector<FormCase> forms() {
    auto openStrong = [](const std::string& stored, std::string& clear) {
        char buffer[128] = "garbage";
        unsigned long size = sizeof buffer;
        int code = KSPassword().decrypt(stored.c_str(), buffer, &size);
        clear = buffer;
        return code;
    };
    return {
        {"script",
         [](const std::string& clear, std::string& stored) {
             char buffer[128] = {};
             int code = YKsAsciiCrypt().Encrypt(clear.c_str(), buffer, sizeof buffer);
             stored = buffer;
             return code;
         },
         [](const std::string& stored, std::string& clear) {
             char buffer[128] = "garbage";
             int code = YKsAsciiCrypt().Decrypt(stored.c_str(), buffer, stored.size());
             clear = buffer;
             return code;
         }},
        {"strong",
         [](const std::string& clear, std::string& stored) {
             char buffer[128] = {};
             unsigned long size = sizeof buffer;
             int code = KSPassword().encryptStrong(clear.c_str(), buffer, &size, nullptr);
             stored = buffer;
             return code;
         },
         openStrong},
        {"pass-phrase",
         [](const std::string& clear, std::string& stored) {
             std::vector<char> buffer(KSPassword::storedSize(clear.size()));
             unsigned long size = buffer.size();
             int code = KSPassword().encrypt(clear.c_str(), buffer.data(), &size);
             stored = buffer.data();
             return code;
         },
         openStrong},
    };
}

TEST_F(PasswordTest, EveryFormOpensToWhatWasSealed) {
    const std::string clears[] = {"", "secret", "with blanks and #[]%s", std::string(52, 'p')};
    for (const auto& form : forms()) {
        for (const auto& clear : clears) {
            SCOPED_TRACE(std::string(form.name) + " of [" + clear + "]");
            std::string stored, opened;
            ASSERT_EQ(form.seal(clear, stored), KSPW_OK);
            EXPECT_LT(stored.size(), 128u);
            EXPECT_EQ(stored.find_first_of(" \t#["), std::string::npos);
            if (!clear.empty()) {
                EXPECT_EQ(stored.find(clear), std::string::npos);
            }
            EXPECT_EQ(form.open(stored, opened), KSPW_OK);
            EXPECT_EQ(opened, clear);
        }
    }
}

TEST_F(PasswordTest, EmptyStoredTextIsTheEmptyPassword) {
    for (const auto& form : forms()) {
        std::string opened = "before";
        EXPECT_EQ(form.open("", opened), KSPW_OK) << form.name;
        EXPECT_EQ(opened, "") << form.name;
    }
}

TEST_F(PasswordTest, SealingTheSameTextTwiceGivesDifferentForms) {
    std::string first, second;
    ASSERT_EQ(forms()[1].seal("secret", first), KSPW_OK);
    ASSERT_EQ(forms()[1].seal("secret", second), KSPW_OK);
    EXPECT_NE(first, second);
}

TEST_F(PasswordTest, AlteredOrForeignFormsAreRefused) {
    std::string strong, script;
    ASSERT_EQ(forms()[1].seal("secret", strong), KSPW_OK);
    ASSERT_EQ(forms()[0].seal("secret", script), KSPW_OK);
    std::string flipped = strong;
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    std::string relabelled = "KP1:" + strong.substr(4);
    std::string shortened = strong.substr(0, 30);

    struct Case {
        const char* name;
        const FormCase& form;
        std::string stored;
        int code;
    };
    auto all = forms();
    const Case cases[] = {
        {"one character changed", all[1], flipped, KSPW_REFUSED},
        {"strong form under the pass-phrase prefix", all[1], relabelled, KSPW_REFUSED},
        {"strong form given as a script password", all[0], strong, KSPW_BAD_FORM},
        {"script form given as a strong password", all[1], script, KSPW_BAD_FORM},
        {"cut short", all[1], shortened, KSPW_BAD_FORM},
        {"clear text", all[1], "secret", KSPW_BAD_FORM},
        {"not base64", all[1], "KS1:" + std::string(60, '*'), KSPW_BAD_FORM},
    };
    for (const auto& c : cases) {
        std::string opened = "before";
        EXPECT_EQ(c.form.open(c.stored, opened), c.code) << c.name;
        EXPECT_EQ(opened, "") << c.name;
    }
}

TEST_F(PasswordTest, KeyFileIsCreatedPrivateOnceAndKept) {
    struct stat before {}, after {}, folder {};
    ASSERT_NE(stat(keyPath().c_str(), &before), 0);
    std::string stored;
    ASSERT_EQ(forms()[1].seal("secret", stored), KSPW_OK);
    ASSERT_EQ(stat(keyPath().c_str(), &before), 0);
    EXPECT_EQ(before.st_mode & 0777, 0600u);
    EXPECT_EQ(before.st_size, 32);
    ASSERT_EQ(stat((instance + "/Keys").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    std::string key = ytest::readFile(keyPath());

    ASSERT_EQ(forms()[2].seal("phrase", stored), KSPW_OK);
    ASSERT_EQ(stat(keyPath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ytest::readFile(keyPath()), key);
}

TEST_F(PasswordTest, SettingNamesTheKeyFile) {
    std::string named = root + "/elsewhere/my.key";
    setSetting("Password", "sKeyFile", named);
    std::string stored;
    ASSERT_EQ(forms()[1].seal("secret", stored), KSPW_OK);
    struct stat st {};
    EXPECT_EQ(stat(named.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(stat(keyPath().c_str(), &st), 0);
}

TEST_F(PasswordTest, AnotherKeyIsRefused) {
    std::string stored, other, opened;
    ASSERT_EQ(forms()[1].seal("secret", stored), KSPW_OK);
    setSetting("Password", "sKeyFile", root + "/other.key");
    EXPECT_EQ(forms()[1].open(stored, opened), KSPW_NO_KEY);
    ASSERT_EQ(forms()[1].seal("other", other), KSPW_OK);
    EXPECT_EQ(forms()[1].open(stored, opened), KSPW_REFUSED);
    EXPECT_EQ(opened, "");
}

TEST_F(PasswordTest, MalformedKeyFileIsRefusedWithItsReason) {
    ASSERT_TRUE(kslib::makePrivateFolder(instance + "/Keys"));
    ytest::writeFile(keyPath(), "too short");
    char stored[128] = "before";
    unsigned long size = sizeof stored;
    std::string reason;
    EXPECT_EQ(KSPassword().encryptStrong("secret", stored, &size, &reason), KSPW_NO_KEY);
    EXPECT_STREQ(stored, "");
    EXPECT_NE(reason.find(keyPath()), std::string::npos) << reason;
    EXPECT_EQ(ytest::readFile(keyPath()), "too short");
}

// A key that others may read could have been copied, one they may write
// replaced: it is not used, and its mode is left for its owner to judge.
TEST_F(PasswordTest, AKeyFileOthersMayReadOrWriteIsNotUsed) {
    std::string stored;
    ASSERT_EQ(forms()[1].seal("secret", stored), KSPW_OK);  // makes the key file
    const struct {
        mode_t mode;
        bool used;
    } cases[] = {{0600, true}, {0400, true}, {0700, true}, {0640, false}, {0610, false},
                 {0604, false}, {0602, false}, {0601, false}, {0660, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode));
        ASSERT_EQ(chmod(keyPath().c_str(), c.mode), 0);
        std::string opened, sealed;
        EXPECT_EQ(forms()[1].open(stored, opened), c.used ? KSPW_OK : KSPW_NO_KEY);
        EXPECT_EQ(opened, c.used ? "secret" : "");
        EXPECT_EQ(forms()[2].seal("phrase", sealed), c.used ? KSPW_OK : KSPW_NO_KEY);
        unsigned char key[kslib::kPasswordKeyBytes];
        std::string reason;
        EXPECT_EQ(kslib::loadKeyFile(keyPath(), key, true, reason), c.used);
        if (!c.used) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(c.mode));
            EXPECT_EQ(reason, "The password key file " + keyPath() + " (mode " + mode +
                                  ") may be read or written by others than its owner: it is not used. Make it the "
                                  "owner's alone (chmod 600), or replace it if others may have read it");
            EXPECT_EQ(kslib::passwordKeyFault(), reason) << "as the sign-in reads the key";
        } else {
            EXPECT_EQ(kslib::passwordKeyFault(), "");
        }
        struct stat st {};
        ASSERT_EQ(stat(keyPath().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode) << "the mode is left as it was";
    }
}

TEST_F(PasswordTest, SmallBufferAsksForTheSizeNeeded) {
    const std::string clear = "secret";
    unsigned long needed = KSPassword::storedSize(clear.size());
    std::vector<char> buffer(needed, 'x');
    unsigned long size = needed - 1;
    EXPECT_EQ(KSPassword().encrypt(clear.c_str(), buffer.data(), &size), KSPW_TOO_SMALL);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(KSPassword().encrypt(clear.c_str(), buffer.data(), &size), KSPW_OK);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(std::strlen(buffer.data()) + 1, needed);

    char clearBuffer[4] = "abc";
    unsigned long clearSize = sizeof clearBuffer;
    EXPECT_EQ(KSPassword().decrypt(buffer.data(), clearBuffer, &clearSize), KSPW_TOO_SMALL);
    EXPECT_EQ(clearSize, clear.size() + 1);
}

TEST_F(PasswordTest, ProcessesCreatingTheKeyTogetherShareOne) {
    constexpr int kProcesses = 6;
    int pipes[kProcesses][2];
    std::vector<pid_t> children;
    for (auto& p : pipes) {
        ASSERT_EQ(pipe(p), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            char stored[128] = {};
            unsigned long size = sizeof stored;
            int code = KSPassword().encryptStrong("shared", stored, &size, nullptr);
            ssize_t ignored = write(p[1], stored, code == KSPW_OK ? std::strlen(stored) : 0);
            (void)ignored;
            _exit(code);
        }
        close(p[1]);
        children.push_back(child);
    }
    for (int i = 0; i < kProcesses; ++i) {
        int status = 0;
        waitpid(children[i], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == KSPW_OK);
        char stored[128] = {};
        ssize_t n = read(pipes[i][0], stored, sizeof stored - 1);
        close(pipes[i][0]);
        ASSERT_GT(n, 0);
        std::string opened;
        EXPECT_EQ(forms()[1].open(stored, opened), KSPW_OK);
        EXPECT_EQ(opened, "shared");
    }
}

TEST_F(PasswordTest, AKeyFileThatIsNoRegularFileIsRefusedAtOnce) {
    ASSERT_TRUE(kslib::makePrivateFolder(instance + "/Keys"));
    ASSERT_EQ(mkfifo(keyPath().c_str(), 0600), 0);
    for (const FormCase& form : forms()) {
        std::string stored = "before", opened = "before";
        EXPECT_EQ(form.seal("secret", stored), KSPW_NO_KEY) << form.name;
        EXPECT_EQ(form.open("KS1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", opened),
                  form.name == std::string("script") ? KSPW_BAD_FORM : KSPW_NO_KEY)
            << form.name;
    }
    struct stat st {};
    EXPECT_EQ(lstat(keyPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left in place";
}

// The forms over a key at hand are the installation's forms: what one seals,
// the other opens, when the key is the installation's key.
TEST_F(PasswordTest, FormsOverAKeyAtHandMatchTheInstallationsForms) {
    std::string stored;
    ASSERT_EQ(forms()[0].seal("warm-up", stored), KSPW_OK);  // makes the key file
    const std::string keyText = ytest::readFile(keyPath());
    ASSERT_EQ(keyText.size(), kslib::kPasswordKeyBytes);
    const auto* key = reinterpret_cast<const unsigned char*>(keyText.data());

    struct Case {
        kslib::StoredForm form;
        size_t installationForm;  // the index of the same form in forms()
    };
    const Case cases[] = {{kslib::StoredForm::Script, 0}, {kslib::StoredForm::Strong, 1},
                          {kslib::StoredForm::Phrase, 2}};
    const std::vector<FormCase> installationForms = forms();
    for (const Case& c : cases) {
        const FormCase& form = installationForms[c.installationForm];
        SCOPED_TRACE(form.name);
        std::vector<char> sealed(KSPassword::storedSize(6));
        unsigned long size = sealed.size();
        ASSERT_EQ(kslib::sealWithKey(c.form, "secret", sealed.data(), &size, key), KSPW_OK);
        std::string opened;
        EXPECT_EQ(form.open(sealed.data(), opened), KSPW_OK);
        EXPECT_EQ(opened, "secret");

        ASSERT_EQ(form.seal("other", stored), KSPW_OK);
        char clear[16] = "garbage";
        unsigned long needed = 0;
        EXPECT_EQ(kslib::openWithKey(c.form, stored, clear, sizeof clear, &needed, key), KSPW_OK);
        EXPECT_STREQ(clear, "other");
        EXPECT_EQ(kslib::openWithKey(c.form, stored, clear, 5, &needed, key), KSPW_TOO_SMALL);
        EXPECT_EQ(needed, 6u);

        unsigned char otherKey[kslib::kPasswordKeyBytes] = {};
        EXPECT_EQ(kslib::openWithKey(c.form, stored, clear, sizeof clear, &needed, otherKey), KSPW_REFUSED);
        EXPECT_STREQ(clear, "");
    }
}

}  // namespace password_test
