#pragma once
// Watches the heap blocks the process frees for a marker: the test that a
// secret is overwritten before its memory goes. In the sanitizer build it
// uses the free hook of AddressSanitizer's allocator, which sees blocks freed
// with free as well as with delete; in every other build the test binaries
// replace the global operator delete, which sees the blocks of std::string,
// the containers and delete expressions.

#include <string>

namespace ytest {

// While it lives, every heap block freed by any thread (with delete; in the
// sanitizer build with free too) is searched for the marker before its
// memory is released. One watch at a time.
class FreedMemoryWatch {
public:
    // The marker holds 1 to 1024 bytes.
    explicit FreedMemoryWatch(const std::string& marker);
    ~FreedMemoryWatch();
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

    // Whether freed memory is watched: false only when the sanitizer's hook
    // could not be installed.
    static bool watching();
    // Whether a block freed since the watch began held the marker.
    bool seen() const;
};

}  // namespace ytest
