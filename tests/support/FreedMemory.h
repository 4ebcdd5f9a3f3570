#pragma once
// Watches the heap blocks the process frees for a marker: the test that a
// secret is overwritten before its memory goes. It uses the free hook of
// AddressSanitizer's allocator, so it watches only in the sanitizer build
// (the test build); elsewhere watching() is false and a test skips.

#include <string>

namespace ytest {

// While it lives, every heap block freed (by any thread, with free or
// delete) is searched for the marker before its memory is released. One
// watch at a time.
class FreedMemoryWatch {
public:
    // The marker holds 1 to 1024 bytes.
    explicit FreedMemoryWatch(const std::string& marker);
    ~FreedMemoryWatch();
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

    // Whether the build can watch freed memory.
    static bool watching();
    // Whether a block freed since the watch began held the marker.
    bool seen() const;
};

}  // namespace ytest
