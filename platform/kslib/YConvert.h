#pragma once
// Text conversion between the plain form and the suite's wide-string form.
// On this platform both are UTF-8 in a std::string, so the conversion copies.

#include <string>

using ywstring = std::string;

void yConvertStr2ywstr(const std::string& in, ywstring& out);
ywstring yConvertStr2ywstr(const std::string& in);
void yConvertywStr2Str(const ywstring& in, std::string& out);
std::string yConvertywStr2Str(const ywstring& in);
