#pragma once
// How a call answers from the store. A listing call hands back its array: the
// rows of a query become exactly as many elements of an array made with
// new[], which the caller releases with delete[]. No rows give an empty
// array; an injected fault may ask for a null array instead.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "sdk/FieldText.h"
#include "ysdk/Calls.h"
#include "ysdk/Errors.h"
#include "ysdk/Store.h"

namespace ysdk {

// One row of a query, every column kept as integer and as text.
class Row {
public:
    int integer(int column) const { return static_cast<int>(integers_[column]); }
    int64_t integer64(int column) const { return integers_[column]; }
    const std::string& text(int column) const { return texts_[column]; }

private:
    friend bool readRows(Statement& query, std::vector<Row>* rows);
    std::vector<int64_t> integers_;
    std::vector<std::string> texts_;
};

// Steps a query to its end; false on a store failure.
bool readRows(Statement& query, std::vector<Row>* rows);
// The first column of every row of a query, in order; false on a store failure.
bool readIds(Statement& query, std::vector<int>* ids);
bool readTexts(Statement& query, std::vector<std::string>* texts);

// Copies a text into a fixed field, cut to fit with its terminator.
template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
    size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// An id and name pair of a request, as the journal shows it: <what>.id and
// <what>.name.
struct Pair {
    std::string what;
    int id = 0;
    std::string name;
};
void addPair(Fields& fields, const std::string& what, int id, const std::string& name);
Fields pairFields(std::initializer_list<Pair> pairs);

// The condition a request's pair selects rows by: the id bound to ?first
// when it is not 0, else the name bound to ?first+1 without regard to case
// when it is not empty, else every row.
std::string pairCondition(const char* idColumn, const char* nameColumn, int first);

// Answers the rows of a query as an array of Element, each filled by
// fill(row, element), or by fill(row, element, store) where an element needs
// further queries; fill answers false on a store failure.
template <typename Element, typename Fill>
YSDKResult answerRows(Call& call, Statement& query, Element** records, int32_t* count, Fill fill) {
    if (call.nullArray()) {
        *records = nullptr;
        *count = 0;
        return 0;
    }
    std::vector<Row> rows;
    if (!readRows(query, &rows) || rows.size() > INT32_MAX) return kStoreFailure;
    std::unique_ptr<Element[]> array(new Element[rows.size()]);
    for (size_t i = 0; i < rows.size(); ++i) {
        bool filled;
        if constexpr (std::is_invocable_v<Fill, const Row&, Element&, Store&>)
            filled = fill(rows[i], array[i], call.store());
        else
            filled = fill(rows[i], array[i]);
        if (!filled) return kStoreFailure;
    }
    *records = array.release();
    *count = static_cast<int32_t>(rows.size());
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
    if (!records || !count) return kBadRequest;
    return answerQuery(call, sql, values, records, count, fill);
}

}  // namespace ysdk
