// Drives the decoders of the sealed password forms (the script form and the
// sign-in forms) over arbitrary stored texts, with a key at hand instead of
// the installation's key file. The first input byte picks the forms and the
// size of the clear-text buffer. A stored text is opened only when it is
// empty or was sealed under the key; every failure leaves the empty text. The
// rest of the input is also sealed as a clear text and must open to itself,
// and not at all once one of its characters is changed.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "kslib/Password.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

const unsigned char* key() {
    static unsigned char bytes[kslib::kPasswordKeyBytes];
    static const bool made = [] {
        require(sodium_init() >= 0);
        for (unsigned long i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
        return true;
    }();
    require(made);
    return bytes;
}

kslib::StoredForm formOf(uint8_t control) {
    switch (control % 3) {
    case 0:
        return kslib::StoredForm::Script;
    case 1:
        return kslib::StoredForm::Strong;
    default:
        return kslib::StoredForm::Phrase;
    }
}

void openArbitrary(kslib::StoredForm form, std::string_view stored, unsigned long capacity) {
    // Exactly the capacity, so that a write beyond it shows under AddressSanitizer.
    auto clear = std::make_unique<char[]>(capacity == 0 ? 1 : capacity);
    std::memset(clear.get(), 'z', capacity == 0 ? 1 : capacity);
    unsigned long needed = 0;
    const int code = kslib::openWithKey(form, stored, clear.get(), capacity, &needed, key());
    switch (code) {
    case KSPW_OK:
        require(std::memchr(clear.get(), '\0', capacity) != nullptr);
        // Nothing but the empty text opens without being sealed under the key.
        require(stored.empty() && clear[0] == '\0');
        return;
    case KSPW_TOO_SMALL:
        require(needed > capacity);
        return;
    case KSPW_BAD_FORM:
    case KSPW_REFUSED:
        require(capacity > 0 && clear[0] == '\0');
        return;
    default:
        require(false);
    }
}

void sealAndOpen(kslib::StoredForm form, const std::string& clear) {
    // The sealed forms hold C strings: the clear text ends at its first NUL.
    const std::string text = clear.substr(0, clear.find('\0'));
    unsigned long size = KSPassword::storedSize(text.size());
    std::string stored(size, '\0');
    unsigned long tooSmall = size - 1;
    require(kslib::sealWithKey(form, text.c_str(), stored.data(), &tooSmall, key()) == KSPW_TOO_SMALL);
    require(tooSmall == size);
    require(kslib::sealWithKey(form, text.c_str(), stored.data(), &size, key()) == KSPW_OK);
    stored.resize(std::strlen(stored.c_str()));
    require(stored.find_first_of(" \t\r\n") == std::string::npos && stored[0] != '#' && stored[0] != '[');

    std::string opened(text.size() + 1, 'z');
    unsigned long needed = 0;
    require(kslib::openWithKey(form, stored, opened.data(), opened.size(), &needed, key()) == KSPW_OK);
    require(std::strcmp(opened.c_str(), text.c_str()) == 0 && opened[text.size()] == '\0');
    if (text.size() > 0)
        require(kslib::openWithKey(form, stored, opened.data(), text.size(), &needed, key()) == KSPW_TOO_SMALL &&
                needed == text.size() + 1);

    // One changed character of the sealed text (after the form's prefix) is refused.
    std::string altered = stored;
    // The last character is left alone: its unused bits may not count.
    const size_t at = 4 + text.size() % (altered.size() - 5);
    altered[at] = altered[at] == 'A' ? 'B' : 'A';
    const int code = kslib::openWithKey(form, altered, opened.data(), opened.size(), &needed, key());
    require(code == KSPW_REFUSED && opened[0] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t control = data[0];
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const kslib::StoredForm form = formOf(control);
    // Capacities from none to more than the text can ever need.
    const unsigned pick = control >> 2;
    openArbitrary(form, rest, pick % 4 == 0 ? rest.size() + 1 : (pick - 1) * 3u);
    if (control & 0x80) sealAndOpen(form, rest);
    return 0;
}
