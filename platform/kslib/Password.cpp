#include "kslib/Password.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "kslib/Files.h"
#include "kslib/Platform.h"

namespace {

constexpr size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
static_assert(kKeyBytes == kslib::kPasswordKeyBytes);
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kPrefixLength = 4;
constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

struct Form {
    const char* prefix;  // kPrefixLength characters
    const char* label;   // sealed with the text, so that forms cannot be swapped
};
constexpr Form kScriptForm{"KA1:", "ycommand script password"};
constexpr Form kStrongForm{"KS1:", "ycommand strong password"};
constexpr Form kPhraseForm{"KP1:", "ycommand pass-phrase"};

// Bytes that hold a key or a clear text; wiped when released.
class SecretBytes {
public:
    explicit SecretBytes(size_t count) : bytes_(count) {}
    ~SecretBytes() { sodium_memzero(bytes_.data(), bytes_.size()); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    unsigned char* data() { return bytes_.data(); }

private:
    std::vector<unsigned char> bytes_;
};

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// The key file of the instance with the focus.
std::string passwordKeyPath() {
    std::string path;
    if (KSPlatformInfo::getString("Password", "sKeyFile", &path) == 0 && !path.empty()) return path;
    return kslib::instanceFolder() + "/Keys/password.key";
}

enum class KeyFile { Read, Absent, Unusable };

KeyFile readKey(const std::string& path, unsigned char* key, std::string& reason) {
    // Without O_NONBLOCK a FIFO in its place would hold the process for ever.
    kslib::Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.get() < 0) {
        if (errno == ENOENT) return KeyFile::Absent;
        reason = systemError("Cannot open the password key file", path);
        return KeyFile::Unusable;
    }
    struct stat st {};
    if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(kKeyBytes)) {
        reason = "The password key file " + path + " does not hold a key of " + std::to_string(kKeyBytes) + " bytes";
        return KeyFile::Unusable;
    }
    // A key others could read may have been copied, and one they could write
    // replaced: it is not used, and not quietly tightened either, so that its
    // owner learns of it and decides whether to make a new one.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        reason = "The password key file " + path + " (mode " + mode +
                 ") may be read or written by others than its owner: it is not used. Make it the owner's alone "
                 "(chmod 600), or replace it if others may have read it";
        return KeyFile::Unusable;
    }
    size_t done = 0;
    while (done < kKeyBytes) {
        ssize_t n = read(file.get(), key + done, kKeyBytes - done);
        if (n <= 0) {
            reason = systemError("Cannot read the password key file", path);
            return KeyFile::Unusable;
        }
        done += static_cast<size_t>(n);
    }
    return KeyFile::Read;
}

// Writes a fresh key into a private temporary file and links it into place,
// so that no process ever reads a half-written key. When another process won
// the race, its key stays and is the one read afterwards.
bool createKey(const std::string& path, std::string& reason) {
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (!kslib::makePrivateFolder(folder)) {
        reason = systemError("Cannot create the folder", folder);
        return false;
    }
    std::string pattern = folder + "/.password.key.XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    kslib::Descriptor file(mkstemp(temporary.data()));
    if (file.get() < 0) {
        reason = systemError("Cannot create a key file in", folder);
        return false;
    }
    SecretBytes key(kKeyBytes);
    randombytes_buf(key.data(), kKeyBytes);
    bool written = fchmod(file.get(), 0600) == 0 &&
                   writeAll(file.get(), reinterpret_cast<const char*>(key.data()), kKeyBytes) == 0 &&
                   fsync(file.get()) == 0;
    int linked = written ? link(temporary.data(), path.c_str()) : -1;
    int linkError = errno;
    unlink(temporary.data());
    if (!written || (linked != 0 && linkError != EEXIST)) {
        errno = linkError;
        reason = systemError("Cannot create the password key file", path);
        return false;
    }
    return true;
}

bool loadKey(unsigned char* key, bool createMissing, std::string& reason) {
    return kslib::loadKeyFile(passwordKeyPath(), key, createMissing, reason);
}

void clearOutput(char* text, unsigned long size) {
    if (text && size > 0) text[0] = '\0';
}

// Fills the key; false with the reason when there is none.
using KeySource = std::function<bool(unsigned char* key, std::string& reason)>;

int seal(const Form& form, const char* clear, char* stored, unsigned long* size, std::string& reason,
         const KeySource& keySource) {
    if (!clear || !stored || !size) {
        reason = "A password form was asked for without its buffers";
        return KSPW_BAD_FORM;
    }
    if (sodium_init() < 0) {
        reason = "The cryptography library could not be initialised";
        return KSPW_NO_KEY;
    }
    size_t clearLength = std::strlen(clear);
    unsigned long needed = KSPassword::storedSize(clearLength);
    if (*size < needed) {
        clearOutput(stored, *size);
        *size = needed;
        reason = "The buffer for the sealed password is too small";
        return KSPW_TOO_SMALL;
    }
    SecretBytes key(kKeyBytes);
    if (!keySource(key.data(), reason)) {
        clearOutput(stored, *size);
        return KSPW_NO_KEY;
    }
    std::vector<unsigned char> sealed(kNonceBytes + clearLength + kTagBytes);
    randombytes_buf(sealed.data(), kNonceBytes);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        sealed.data() + kNonceBytes, nullptr, reinterpret_cast<const unsigned char*>(clear), clearLength,
        reinterpret_cast<const unsigned char*>(form.label), std::strlen(form.label), nullptr, sealed.data(),
        key.data());
    std::memcpy(stored, form.prefix, kPrefixLength);
    sodium_bin2base64(stored + kPrefixLength, *size - kPrefixLength, sealed.data(), sealed.size(), kBase64);
    return KSPW_OK;
}

int unseal(std::initializer_list<const Form*> forms, std::string_view stored, char* clear,
           unsigned long capacity, unsigned long* needed, const KeySource& keySource) {
    if (capacity == 0) {
        *needed = 1;
        return KSPW_TOO_SMALL;
    }
    clear[0] = '\0';
    if (stored.empty()) return KSPW_OK;
    const Form* form = nullptr;
    for (const Form* candidate : forms)
        if (stored.substr(0, kPrefixLength) == candidate->prefix) form = candidate;
    if (!form || sodium_init() < 0) return KSPW_BAD_FORM;
    std::string_view text = stored.substr(kPrefixLength);
    std::vector<unsigned char> sealed(text.size() * 3 / 4 + 1);
    size_t sealedLength = 0;
    const char* end = nullptr;
    if (sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr, &sealedLength, &end,
                          kBase64) != 0 ||
        end != text.data() + text.size() || sealedLength < kNonceBytes + kTagBytes)
        return KSPW_BAD_FORM;
    size_t clearLength = sealedLength - kNonceBytes - kTagBytes;
    if (clearLength + 1 > capacity) {
        *needed = clearLength + 1;
        return KSPW_TOO_SMALL;
    }
    SecretBytes key(kKeyBytes);
    std::string reason;
    if (!keySource(key.data(), reason)) return KSPW_NO_KEY;
    SecretBytes opened(clearLength + 1);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            opened.data(), nullptr, nullptr, sealed.data() + kNonceBytes, sealedLength - kNonceBytes,
            reinterpret_cast<const unsigned char*>(form->label), std::strlen(form->label), sealed.data(),
            key.data()) != 0)
        return KSPW_REFUSED;
    std::memcpy(clear, opened.data(), clearLength);
    clear[clearLength] = '\0';
    return KSPW_OK;
}

// Sealing makes the installation's key when it has none; opening never does,
// since no text can have been sealed under a key that did not exist.
const KeySource kKeyMadeOnFirstUse = [](unsigned char* key, std::string& reason) {
    return loadKey(key, true, reason);
};
const KeySource kExistingKey = [](unsigned char* key, std::string& reason) { return loadKey(key, false, reason); };

// A key at hand, for the decoders without the installation.
KeySource givenKey(const unsigned char* given) {
    return [given](unsigned char* key, std::string&) {
        std::memcpy(key, given, kKeyBytes);
        return true;
    };
}

const Form& formOf(kslib::StoredForm form) {
    switch (form) {
    case kslib::StoredForm::Script:
        return kScriptForm;
    case kslib::StoredForm::Strong:
        return kStrongForm;
    case kslib::StoredForm::Phrase:
        break;
    }
    return kPhraseForm;
}

}  // namespace

namespace kslib {

int sealWithKey(StoredForm form, const char* clear, char* stored, unsigned long* size, const unsigned char* key) {
    std::string reason;
    return seal(formOf(form), clear, stored, size, reason, givenKey(key));
}

int openWithKey(StoredForm form, std::string_view stored, char* clear, unsigned long capacity,
                unsigned long* needed, const unsigned char* key) {
    // The sign-in forms are opened together, as KSPassword::decrypt opens them.
    if (form == StoredForm::Script)
        return unseal({&kScriptForm}, stored, clear, capacity, needed, givenKey(key));
    return unseal({&kStrongForm, &kPhraseForm}, stored, clear, capacity, needed, givenKey(key));
}

bool loadKeyFile(const std::string& path, unsigned char* key, bool createMissing, std::string& reason, bool* absent) {
    KeyFile state = readKey(path, key, reason);
    if (state == KeyFile::Absent && createMissing) {
        if (!createKey(path, reason)) return false;
        state = readKey(path, key, reason);
    }
    if (state == KeyFile::Absent) reason = "The password key file " + path + " does not exist";
    if (absent) *absent = state == KeyFile::Absent;
    return state == KeyFile::Read;
}

std::string passwordKeyFault() {
    SecretBytes key(kKeyBytes);
    std::string reason;
    return loadKey(key.data(), false, reason) ? "" : reason;
}

}  // namespace kslib

int YKsAsciiCrypt::Decrypt(const char* in, char* out, unsigned long n) {
    if (!out) return KSPW_BAD_FORM;
    if (!in) {
        out[0] = '\0';
        return KSPW_BAD_FORM;
    }
    unsigned long needed = 0;
    return unseal({&kScriptForm}, std::string_view(in, strnlen(in, n)), out, n + 1, &needed, kExistingKey);
}

int YKsAsciiCrypt::Encrypt(const char* clear, char* out, unsigned long size) {
    std::string reason;
    return seal(kScriptForm, clear, out, &size, reason, kKeyMadeOnFirstUse);
}

int KSPassword::decrypt(const char* stored, char* clear, unsigned long* size) {
    if (!clear || !size) return KSPW_BAD_FORM;
    if (!stored) {
        clearOutput(clear, *size);
        return KSPW_BAD_FORM;
    }
    return unseal({&kStrongForm, &kPhraseForm}, stored, clear, *size, size, kExistingKey);
}

int KSPassword::encrypt(const char* clear, char* stored, unsigned long* size) {
    std::string reason;
    return seal(kPhraseForm, clear, stored, size, reason, kKeyMadeOnFirstUse);
}

int KSPassword::encryptStrong(const char* clear, char* stored, unsigned long* size, std::string* reason) {
    std::string why;
    int code = seal(kStrongForm, clear, stored, size, why, kKeyMadeOnFirstUse);
    if (code != KSPW_OK && reason) *reason = why;
    return code;
}

unsigned long KSPassword::storedSize(unsigned long clearLength) {
    return kPrefixLength + sodium_base64_ENCODED_LEN(kNonceBytes + clearLength + kTagBytes, kBase64);
}
