#pragma once
// Option flag strings: fixed character arrays pre-filled with '0'. A command
// sets position N to '1' to switch option N on. A terminated string keeps a
// NUL in its last byte; an unterminated one is '0' throughout.

#include <cstddef>
#include <cstring>

template <std::size_t N>
inline void fillOptionFlags(char (&flags)[N], bool terminated) {
    std::memset(flags, '0', N);
    if (terminated) flags[N - 1] = '\0';
}
