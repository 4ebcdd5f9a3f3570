#pragma once
// The pieces of the debug-log dumps of argument records (their c_str()): one
// field as its label, its value and a closing text, lists, and the mask that
// stands for a secret.

#include <list>
#include <string>

// What a dump or a logged command line shows in place of a secret (a connect
// string, a password, a token).
constexpr const char* kMaskedValue = "*****";

// label, value and ending: DumpLine("Client Name:[", name) is "Client Name:[<name>]\n".
std::string DumpLine(const char* label, const std::string& value, const char* ending = "]\n");
// The same with the number in decimal.
std::string DumpLine(const char* label, int value, const char* ending = "]\n");
// A list as a dump shows it: each element followed by the separator, one blank unless told.
std::string DumpList(const std::list<std::string>& values, const char* separator = " ");
