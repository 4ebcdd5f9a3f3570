#pragma once
// The text of a fixed character field of an SDK record.

#include <cstddef>
#include <cstring>
#include <string>

// The field may fill its whole size without a terminator; it is never read
// beyond that size.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
