// The freed-memory watch that the wipe tests rely on: on every way a block
// goes back to the heap it sees a secret left in the block, and it sees
// nothing in a block wiped first, so that a wipe test that finds nothing
// proves the wipe.

#include <cstddef>
#include <cstring>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "support/FreedMemory.h"

namespace freed_memory_watch_test {

// Keeps the compiler from dropping writes to a block about to be freed.
void keep(void* block) { asm volatile("" : : "r"(block) : "memory"); }

TEST(FreedMemoryWatchTest, SeesASecretFreedUnwipedOnEveryDeletePathAndNothingOnceWiped) {
    ASSERT_TRUE(ytest::FreedMemoryWatch::watching());
    // Longer than a short string holds in itself, and outliving each watch:
    // its own block is never freed while one looks.
    const std::string secret = "Freed secret " + std::string(48, 's');
    constexpr size_t kSize = 256;
    struct Case {
        const char* what;
        void* (*take)();
        void (*give)(void*);
    } cases[] = {
        {"plain delete", [] { return ::operator new(kSize); }, [](void* block) { ::operator delete(block); }},
        {"sized delete", [] { return ::operator new(kSize); }, [](void* block) { ::operator delete(block, kSize); }},
        {"array delete", [] { return ::operator new[](kSize); }, [](void* block) { ::operator delete[](block); }},
        {"sized array delete", [] { return ::operator new[](kSize); },
         [](void* block) { ::operator delete[](block, kSize); }},
    };
    for (const Case& c : cases) {
        for (const bool wiped : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (wiped ? ", wiped" : ", unwiped"));
            ytest::FreedMemoryWatch watch(secret);
            void* block = c.take();
            std::memset(block, 'x', kSize);
            std::memcpy(static_cast<char*>(block) + kSize - secret.size(), secret.data(), secret.size());
            if (wiped) std::memset(block, 0, kSize);
            keep(block);
            c.give(block);
            EXPECT_EQ(watch.seen(), !wiped);
        }
    }
}

}  // namespace freed_memory_watch_test
