#pragma once
// How a call answers from the store. A listing call hands back its array: the
// rows of a query become exactly as many elements of an array made with an
// array new-expression, which the caller releases with delete[]. No rows give
// an empty array; an injected fault may ask for a null array instead.
//
// An array costs what its records need: the query is stepped once to count
// its rows, the array is made once with its pages asked for in one go (not
// faulted in one page at a time), and each element, constructed in place, is
// filled straight from the statement on the second pass. Both passes run in
// one read transaction, so they see the same rows.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sdk/FieldText.h"
#include "ysdk/Calls.h"
#include "ysdk/Errors.h"
#include "ysdk/Names.h"
#include "ysdk/Store.h"

namespace ysdk {

// Selects the allocation of an answer's array (see operator new[] below).
struct AnswerArray {};
inline constexpr AnswerArray kAnswerArray{};

// Zeroes a block. A large one's whole pages are handed back to the kernel,
// which gives them again zeroed, in one go, populated for writing (huge
// pages where the block is large enough: advice, which a kernel may ignore).
void zeroBlock(void* block, size_t size);

}  // namespace ysdk

// The allocation of `new (ysdk::kAnswerArray) T[n]`: memory from the usual
// ::operator new[], so that the caller's delete[] releases it, zeroed and
// populated before the elements are constructed in it (a job's texts are
// left to it; see _YJobInfo).
void* operator new[](std::size_t size, ysdk::AnswerArray);
void operator delete[](void* block, ysdk::AnswerArray) noexcept;

namespace ysdk {

// Copies a text into a fixed field, cut to fit with its terminator.
template <size_t N>
void copyText(char (&field)[N], std::string_view text) {
    size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// The journal's fields of a request's pair (Pair, ysdk/Names.h): <what>.id
// and <what>.name.
void addPair(Fields& fields, const std::string& what, int id, const std::string& name);
Fields pairFields(std::initializer_list<Pair> pairs);

// Answers the rows of a query as an array of Element, each filled by
// fill(row, element), or by fill(row, element, store) where an element needs
// further queries; fill answers false on a store failure.
template <typename Element, typename Fill>
YSDKResult answerRows(Call& call, Statement& query, Element** records, int32_t* count, Fill fill) {
    if (call.nullArray()) {
        *records = nullptr;
        *count = call.claimedEntries();
        return 0;
    }
    ReadTransaction reading(call.store());
    size_t rows = 0;
    if (!countRows(query, &rows) || rows > INT32_MAX) return kCode<"StoreFailure">;
    std::unique_ptr<Element[]> array(new (kAnswerArray) Element[rows]);
    size_t filled = 0;
    Statement::Step step = Statement::Step::Done;
    while (filled < rows && (step = query.step()) == Statement::Step::Row) {
        const Row row(query);
        bool done;
        if constexpr (std::is_invocable_v<Fill, const Row&, Element&, Store&>)
            done = fill(row, array[filled], call.store());
        else
            done = fill(row, array[filled]);
        if (!done) return kCode<"StoreFailure">;
        ++filled;
    }
    if (step == Statement::Step::Error || filled != rows) return kCode<"StoreFailure">;
    *records = array.release();
    *count = static_cast<int32_t>(rows);
    return 0;
}

// Runs the query with the values bound in order and answers its rows.
template <typename Element, typename Fill>
YSDKResult answerQuery(Call& call, const std::string& sql, std::initializer_list<Value> values, Element** records,
                       int32_t* count, Fill fill) {
    Statement query(call.store().handle(), sql, values);
    return answerRows(call, query, records, count, fill);
}

// The whole of a plain listing call: the call is journalled with its fields
// and opened; then the addresses of the answer are checked and the query's
// rows answered.
template <typename Element, typename Fill>
YSDKResult listRows(const char* name, Fields fields, const std::string& sql, std::initializer_list<Value> values,
                    Element** records, int32_t* count, Fill fill) {
    Call call(name, std::move(fields));
    if (call.code()) return call.code();
    if (!records || !count) return kCode<"BadRequest">;
    return answerQuery(call, sql, values, records, count, fill);
}

}  // namespace ysdk
