#include "support/FreedMemory.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define YTEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YTEST_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef YTEST_ADDRESS_SANITIZER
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

// Runs before the allocator takes the block back, while its bytes are still
// the program's.
void searchFreedBlock(const void* block, size_t size) {
    const size_t length = g_markerLength.load();
    if (length == 0 || !block || g_seen.load()) return;
    const char* bytes = static_cast<const char*>(block);
    if (std::search(bytes, bytes + size, g_marker, g_marker + length) != bytes + size) g_seen = true;
}

#ifdef YTEST_ADDRESS_SANITIZER
// The sanitizer's allocator owns every block, whether freed by free or by
// delete: its free hook sees them all.
void noteAllocation(const volatile void*, size_t) {}

void searchSanitizedBlock(const volatile void* block) {
    if (!block || g_markerLength.load() == 0) return;
    searchFreedBlock(const_cast<const void*>(block), __sanitizer_get_allocated_size(block));
}

bool installHooks() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(noteAllocation, searchSanitizedBlock) != 0;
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
#ifdef YTEST_ADDRESS_SANITIZER
    return installHooks();
#else
    return true;
#endif
}

bool FreedMemoryWatch::seen() const { return g_seen.load(); }

}  // namespace ytest

#ifndef YTEST_ADDRESS_SANITIZER
// Without the sanitizer the test binaries replace the global operator delete:
// every block a std::string, a container or a delete expression gives back
// is searched, then freed as the library's own operator delete would free
// it. The default operator new takes its blocks from malloc; a block freed
// without its size is searched as far as malloc says it reaches. The
// sanitizer build keeps the library's operators, whose blocks its hook sees.
void operator delete(void* block) noexcept {
    if (block) ytest::searchFreedBlock(block, malloc_usable_size(block));
    std::free(block);
}

void operator delete(void* block, std::size_t size) noexcept {
    ytest::searchFreedBlock(block, size);
    std::free(block);
}

void operator delete[](void* block) noexcept { operator delete(block); }

void operator delete[](void* block, std::size_t size) noexcept { operator delete(block, size); }
#endif
