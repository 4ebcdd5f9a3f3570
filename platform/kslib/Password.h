#pragma once
// The password forms of the installation: passwords kept in scripts and
// argument files, and pass-phrases handed to the Hubserve, are sealed with
// authenticated encryption under a key of the installation instance.
//
// The key lives in a 0600 file named by the setting "Password"/"sKeyFile"
// (default <instance folder>/Keys/password.key, in a 0700 folder) and is
// generated on first use; a key file others may read or write is not used.
// A stored form is a printable prefix followed by the nonce and the sealed
// text in URL-safe base64, so it holds no blank, never starts with '#' or '['
// and fits on one line of an argument file:
//   "KA1:"  the script form (YKsAsciiCrypt)
//   "KS1:"  the strong form of sign-in files (KSPassword::encryptStrong)
//   "KP1:"  the pass-phrase form (KSPassword::encrypt)
// Each form seals with its own label, so one form is never accepted as another.
// An empty stored text stands for the empty password.

#include <string>
#include <string_view>

// Answers of the password forms.
enum : int {
    KSPW_OK = 0,
    KSPW_TOO_SMALL = 1,  // the output buffer is too small; *size holds the bytes needed
    KSPW_BAD_FORM = 2,   // the stored text is not a form of this library
    KSPW_NO_KEY = 3,     // the installation key could not be read or created
    KSPW_REFUSED = 4,    // the stored text was altered or sealed under another key
};

class YKsAsciiCrypt {
public:
    // Turns the first n characters of a stored script password into clear text.
    // out must hold n + 1 bytes (the clear text is always shorter than its
    // stored form); on failure it holds the empty text.
    int Decrypt(const char* in, char* out, unsigned long n);
    // Writes the script form of clear into out, which holds size bytes.
    int Encrypt(const char* clear, char* out, unsigned long size);
};

class KSPassword {
public:
    // *size is the number of bytes of the output buffer. It is changed only by
    // KSPW_TOO_SMALL, which sets it to the number of bytes needed, so one size
    // value can serve several calls.

    // Opens the strong or the pass-phrase form; on failure clear holds the empty text.
    int decrypt(const char* stored, char* clear, unsigned long* size);
    // Seals a pass-phrase.
    int encrypt(const char* clear, char* stored, unsigned long* size);
    // Seals a password in the strong form; reason, when given, receives why a
    // failing call failed.
    int encryptStrong(const char* clear, char* stored, unsigned long* size, std::string* reason);

    // Bytes a sealed form of a clear text of this length needs, terminator included.
    static unsigned long storedSize(unsigned long clearLength);
};

namespace kslib {

// The bytes of an installation's password key.
constexpr unsigned long kPasswordKeyBytes = 32;

enum class StoredForm { Script, Strong, Phrase };

// The password forms over a key at hand instead of the installation's key
// file, with the answers of the calls above: sealWithKey seals as Encrypt,
// encrypt and encryptStrong do; openWithKey opens the script form as
// Decrypt does, and the strong and the pass-phrase form (either of them,
// whichever of the two is asked for) as decrypt does, into capacity bytes,
// setting *needed on KSPW_TOO_SMALL. key holds kPasswordKeyBytes bytes.
int sealWithKey(StoredForm form, const char* clear, char* stored, unsigned long* size, const unsigned char* key);
int openWithKey(StoredForm form, std::string_view stored, char* clear, unsigned long capacity,
                unsigned long* needed, const unsigned char* key);

// Reads the key file at path into key (kPasswordKeyBytes bytes). A missing
// file is made first when createMissing says so: a fresh random key, 0600, in
// a 0700 folder, never seen half written; when two processes race, both read
// the one key that won. A key file that others than its owner may read or
// write is refused. False with the reason when there is no usable key;
// *absent, when given, tells whether that is because the file does not exist.
bool loadKeyFile(const std::string& path, unsigned char* key, bool createMissing, std::string& reason,
                 bool* absent = nullptr);

// Why the installation's key cannot be read now, as KSPassword::decrypt and
// YKsAsciiCrypt::Decrypt read it (they answer KSPW_NO_KEY then, and make no
// key): the key file and what is wrong with it, its mode when others may
// read or write it; empty when it can be read.
std::string passwordKeyFault();

}  // namespace kslib
