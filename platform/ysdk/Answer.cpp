#include "ysdk/Answer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace ysdk {

namespace {

// Populating pages for writing in one call: Linux 5.14 and later.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

constexpr size_t kHugePage = size_t{2} << 20;
// Smaller blocks are zeroed by hand: most of their pages are in use already.
constexpr size_t kPopulatedBlock = size_t{256} << 10;

}  // namespace

void zeroBlock(void* block, size_t size) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t end = (start + size) & ~(page - 1);
    void* pages = reinterpret_cast<void*>(first);
    const size_t length = end > first ? end - first : 0;
    // Whole pages handed back read as zero when next touched: the kernel
    // zeroes them once, as it zeroes a fresh block's, instead of by hand.
    if (size < kPopulatedBlock || length == 0 || madvise(pages, length, MADV_DONTNEED) != 0) {
        std::memset(block, 0, size);
        return;
    }
    std::memset(block, 0, first - start);
    std::memset(reinterpret_cast<void*>(end), 0, start + size - end);
    if (length >= kHugePage) madvise(pages, length, MADV_HUGEPAGE);
    madvise(pages, length, MADV_POPULATE_WRITE);
}

void addPair(Fields& fields, const std::string& what, int id, const std::string& name) {
    fields.push_back({what + ".id", std::to_string(id)});
    fields.push_back({what + ".name", name});
}

Fields pairFields(std::initializer_list<Pair> pairs) {
    Fields fields;
    for (const Pair& pair : pairs) addPair(fields, pair.what, pair.id, pair.name);
    return fields;
}

}  // namespace ysdk

void* operator new[](std::size_t size, ysdk::AnswerArray) {
    void* block = ::operator new[](size);
    ysdk::zeroBlock(block, size);
    return block;
}

void operator delete[](void* block, ysdk::AnswerArray) noexcept { ::operator delete[](block); }
