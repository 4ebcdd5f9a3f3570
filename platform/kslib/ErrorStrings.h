#pragma once
// The utility library's error texts. A text may hold "%s" (or "%S") where a
// caller fills in a value with GetFormattedErrorString; the texts are never
// meant to be used as printf formats.

#include <initializer_list>
#include <string>

// The text of an error number; a generic text without any '%' for a number
// the table does not hold. The text is static and must not be released.
const char* GetErrorString(int code);

// The text with its placeholders filled as FillPlaceholders fills them
// (kslib/Placeholders.h).
std::string GetFormattedErrorString(const std::string& text, std::initializer_list<std::string> values);
