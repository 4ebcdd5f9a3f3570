#pragma once
// A fixed table of texts by code, as the error texts of the utility library
// and of the stand-in Hubserve are kept.

#include <cstddef>

namespace kslib {

template <typename Code>
struct CodeText {
    Code code;
    const char* text;
};

// The text of the first entry for the code, else the text for an unknown code.
template <typename Code, size_t N>
const char* textOfCode(const CodeText<Code> (&table)[N], Code code, const char* unknown) {
    for (const CodeText<Code>& entry : table)
        if (entry.code == code) return entry.text;
    return unknown;
}

}  // namespace kslib
