#include "kslib/Placeholders.h"

std::string FillPlaceholders(const std::string& text, std::initializer_list<std::string> values) {
    std::string result;
    result.reserve(text.size());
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
