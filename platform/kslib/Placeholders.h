#pragma once
// Filling texts that come from outside (SDK error texts, files, the error
// table) with values, without ever using them as printf formats.

#include <initializer_list>
#include <string>

// The text with its "%s" and "%S" placeholders replaced, in order, by the
// values; "%%" becomes one '%', any other '%' and placeholders beyond the
// values stay as written. Print the result as data: SPrintf("%s", result).
std::string FillPlaceholders(const std::string& text, std::initializer_list<std::string> values);
