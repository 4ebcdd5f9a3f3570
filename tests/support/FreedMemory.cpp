#include "support/FreedMemory.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                              void (*freeHook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* block);
}
#endif

namespace ytest {

namespace {

// The marker lives in a fixed buffer, so that a hook running in another
// thread never reads memory a watch released; a length of 0 watches nothing.
constexpr size_t kLongestMarker = 1024;
char g_marker[kLongestMarker];
std::atomic<size_t> g_markerLength{0};
std::atomic<bool> g_seen{false};

#ifdef __SANITIZE_ADDRESS__
void noteAllocation(const volatile void*, size_t) {}

// Runs before the allocator takes the block back, while its bytes are still
// the program's.
void searchFreedBlock(const volatile void* block) {
    const size_t length = g_markerLength.load();
    if (length == 0 || !block || g_seen.load()) return;
    const size_t size = __sanitizer_get_allocated_size(block);
    const char* bytes = const_cast<const char*>(static_cast<const volatile char*>(block));
    if (std::search(bytes, bytes + size, g_marker, g_marker + length) != bytes + size) g_seen = true;
}

bool installHooks() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(noteAllocation, searchFreedBlock) != 0;
    return installed;
}
#endif

}  // namespace

FreedMemoryWatch::FreedMemoryWatch(const std::string& marker) {
    g_markerLength = 0;
    g_seen = false;
    if (marker.empty() || marker.size() > kLongestMarker) {
        ADD_FAILURE() << "a marker holds 1 to " << kLongestMarker << " bytes";
        return;
    }
    std::copy(marker.begin(), marker.end(), g_marker);
    if (watching()) g_markerLength = marker.size();
}

FreedMemoryWatch::~FreedMemoryWatch() { g_markerLength = 0; }

bool FreedMemoryWatch::watching() {
#ifdef __SANITIZE_ADDRESS__
    return installHooks();
#else
    return false;
#endif
}

bool FreedMemoryWatch::seen() const { return g_seen.load(); }

}  // namespace ytest
