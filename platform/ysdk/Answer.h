#pragma once
// How a listing call hands back its array: the rows of a query become
// exactly as many elements of an array made with new[], which the caller
// releases with delete[]. No rows give an empty array; an injected fault may
// ask for a null array instead.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
    friend bool readRows(Statement& query, int columns, std::vector<Row>* rows);
    std::vector<int64_t> integers_;
    std::vector<std::string> texts_;
};

// Steps a query to its end; false on a store failure.
bool readRows(Statement& query, int columns, std::vector<Row>* rows);

// Copies a text into a fixed field, cut to fit with its terminator.
template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
    size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// The text of a fixed request field, which may lack its terminator.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The journal fields of an id and name pair.
void addPair(Fields& fields, const std::string& what, int id, const std::string& name);

// Answers the rows of a query as an array of Element, each filled by
// fill(row, element), which answers false on a store failure.
template <typename Element, typename Fill>
YSDKResult answerRows(const Call& call, Statement& query, int columns, Element** records, int32_t* count,
                      Fill fill) {
    if (call.nullArray()) {
        *records = nullptr;
        *count = 0;
        return 0;
    }
    std::vector<Row> rows;
    if (!readRows(query, columns, &rows) || rows.size() > INT32_MAX) return kStoreFailure;
    std::unique_ptr<Element[]> array(new Element[rows.size()]);
    for (size_t i = 0; i < rows.size(); ++i)
        if (!fill(rows[i], array[i])) return kStoreFailure;
    *records = array.release();
    *count = static_cast<int32_t>(rows.size());
    return 0;
}

}  // namespace ysdk
