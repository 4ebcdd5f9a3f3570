#include "kslib/ErrorStrings.h"

namespace {

struct ErrorText {
    int code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {0x0, "The operation completed successfully."},
    {0x1, "The operation failed."},
    {0x134, "The base folder of the installation is not configured."},
    {0x302, "A required value is missing."},
    {0x303, "A value is not valid."},
    {0x305, "A value is longer than allowed."},
    {0x30a, "Unable to open the file [%s] given with the option -%s."},
    {0x30b, "Unable to open the source paths file [%s]."},
    {0x315, "A field of the date and time is out of range. Use mm/dd/yyyy hh:mm:ss or yyyy/mm/dd hh:mm:ss."},
    {0x316, "The date and time does not exist."},
    {0x318, "Unable to open the filter paths file [%s]."},
    {0x70c, "Unable to write the file."},
};

constexpr const char* kUnknownError = "Unknown error.";

}  // namespace

const char* GetErrorString(int code) {
    for (const auto& entry : kErrorTexts)
        if (entry.code == code) return entry.text;
    return kUnknownError;
}

std::string GetFormattedErrorString(const std::string& text, std::initializer_list<std::string> values) {
    std::string result;
    auto next = values.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        char after = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '%' && (after == 's' || after == 'S') && next != values.end()) {
            result += *next++;
            ++i;
        } else if (text[i] == '%' && after == '%') {
            result += '%';  // "%%" was written for printf: one percent sign, no placeholder
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}
