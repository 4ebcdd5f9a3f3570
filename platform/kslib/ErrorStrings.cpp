#include "kslib/ErrorStrings.h"

#include "kslib/CodeTexts.h"
#include "kslib/Placeholders.h"

namespace {

constexpr kslib::CodeText<int> kErrorTexts[] = {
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

const char* GetErrorString(int code) { return kslib::textOfCode(kErrorTexts, code, kUnknownError); }

std::string GetFormattedErrorString(const std::string& text, std::initializer_list<std::string> values) {
    return FillPlaceholders(text, values);
}
