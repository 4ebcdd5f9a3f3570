#include "ysdk/Answer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cassert>
#include <cstdint>

namespace ysdk {

namespace {

// Populating pages for writing in one call: Linux 5.14 and later.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

constexpr size_t kHugePage = size_t{2} << 20;
// Smaller blocks are left to the allocator: most of their pages are in use already.
constexpr size_t kPopulatedBlock = size_t{256} << 10;

}  // namespace

void populateBlock(void* block, size_t size) {
    if (size < kPopulatedBlock) return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t end = (start + size) & ~(page - 1);
    if (end <= first) return;
    void* pages = reinterpret_cast<void*>(first);
    const size_t length = end - first;
    if (length >= kHugePage) madvise(pages, length, MADV_HUGEPAGE);
    madvise(pages, length, MADV_POPULATE_WRITE);
}

int Row::column(std::string_view name) const {
    const int index = query_.columnIndex(name);
    assert(index >= 0 && "the query has no column of that name");
    return index;
}

int64_t Row::integer64(std::string_view name) const {
    const int index = column(name);
    return index < 0 ? 0 : query_.integer(index);
}

std::string_view Row::text(std::string_view name) const {
    const int index = column(name);
    return index < 0 ? std::string_view() : query_.textView(index);
}

bool countRows(Statement& query, size_t* rows) {
    size_t counted = 0;
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) ++counted;
    if (step != Statement::Step::Done) return false;
    query.reset();
    *rows = counted;
    return true;
}

bool readIds(Statement& query, std::vector<int>* ids) {
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) ids->push_back(static_cast<int>(query.integer(0)));
    return step == Statement::Step::Done;
}

bool readTexts(Statement& query, std::vector<std::string>* texts) {
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) texts->emplace_back(query.textView(0));
    return step == Statement::Step::Done;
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

std::string policyNamed(const std::string& nameExpression) {
    // The one twin order (twinOrder, ysdk/Names.h): the twin spelled so,
    // else the last. Two lookups rather than one ordered by exactness: a
    // subquery's ORDER BY cannot name a column of the query around it.
    return "COALESCE((SELECT max(named_policy.id) FROM storage_policies named_policy WHERE named_policy.name = " +
           nameExpression + "), (SELECT max(named_policy.id) FROM storage_policies named_policy WHERE " +
           sameName("storage_policies", "named_policy.name_key", nameExpression) + "))";
}

std::string pairCondition(const char* table, const char* idColumn, const char* nameColumn, int first,
                          const Pair& pair) {
    std::string id = "?", name = "?";
    id += std::to_string(first);
    name += std::to_string(first + 1);
    // Each form names both parameters, so that both stay bound in every form.
    std::string condition = "(";
    if (pair.id != 0)
        condition.append(idColumn).append(" = ").append(id).append(" AND ").append(name).append(" IS NOT NULL)");
    else if (!pair.name.empty())
        condition.append(sameName(table, nameColumn, name)).append(" AND ").append(id).append(" = 0)");
    else
        condition.append(id).append(" = 0 AND ").append(name).append(" = '')");
    return condition;
}

}  // namespace ysdk

void* operator new[](std::size_t size, ysdk::AnswerArray) {
    void* block = ::operator new[](size);
    ysdk::populateBlock(block, size);
    return block;
}

void operator delete[](void* block, ysdk::AnswerArray) noexcept { ::operator delete[](block); }
