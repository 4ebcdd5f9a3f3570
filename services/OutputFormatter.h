#pragma once
// The output sink of one command call: fixed-width tables, property lists,
// free text and error lines, printed on the console or collected in the
// caller's output string according to the output mode.
//
// Whatever a text quotes (a typed name, a stored one) cannot act on the
// terminal of whoever reads it: error and warning texts show their control
// characters escaped everywhere, and what goes to standard output shows them
// escaped on a terminal (line ends and tabs aside), byte for byte elsewhere.

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "kslib/YConvert.h"
#include "kslib/YEvDebug.h"
#include "ycommand/OutputMode.h"

// Cell types of a column.
enum : int { COL_INT = 1, COL_TEXT = 2, COL_INT64 = 3, COL_TEXT4 = 4 };

struct _Column {
    std::string name;  // header text; empty for none
    int type = COL_TEXT;
    int width = 0;     // overwritten by Print with the computed width
    bool visible = true;
};

// One table cell; only the field matching its column's type is meaningful.
struct RowElement {
    int32_t intValue = 0;
    char* text2 = nullptr;  // a copy the formatter keeps until its rows are cleared
    char* text4 = nullptr;  // a copy the formatter keeps until its rows are cleared
    int64_t int64Value = 0;
    uint32_t width = 0;     // columns the value takes where it is shown (kslib::displayWidth)
};

// One line of a property list; the value is not owned and must outlive
// DisplayProperties: type 1 an int*, type 3 an int64_t*, types 2 and 4 the text.
struct Property {
    char name[1024] = {};
    int type = COL_TEXT;
    const void* value = nullptr;
};

// The output layer's own log, shared by every formatter of the process.
extern YEvDebug g_evDebug;

class OutputFormatter {
public:
    OutputFormatter(const char* name, YAPI_OutputMode mode, std::string* out);
    ~OutputFormatter();
    OutputFormatter(const OutputFormatter&) = delete;
    // Takes over name, mode and output string only; columns and rows stay.
    OutputFormatter& operator=(const OutputFormatter& other);

    struct sortByColumn {
        int column;
        int type;
        // Whether cell a of the column sorts before cell b.
        bool operator()(const RowElement& a, const RowElement& b) const;
    };

    void SetColumn(int index, const char* name, int type, int width, bool visible);
    int GetColumnSize() const;
    void setMode(YAPI_OutputMode mode);
    void clearColumns();
    // One value per column in column order: int, int64_t or const char*.
    void InsertRow(int index, ...);
    // The same for a row whose columns are known only at run time: a value of
    // another type than its column's, or a missing one, prints as 0 or empty.
    using CellValue = std::variant<int32_t, int64_t, const char*>;
    void InsertCells(int index, const std::vector<CellValue>& values);
    void clearRows();
    void Sort(int column);
    void Print();
    void DisplayProperties(std::list<Property> properties);

    // Formats with "%S"/"%-*S" rewritten and prints on standard output in every mode.
    static void Printf(const char* format, ...);
    // Whether standard output is a terminal.
    static bool OutputIsTerminal();
    void SPrintf(const char* format, ...);
    bool SPrintfstring(const char* format, const std::string* value);
    bool SPrintfYwstring(const char* format, const ywstring* value);
    void DisplayError(int code, const char* format, ...);
    // "<name>: Warning: <message>": on standard error in console mode, in the
    // output string in API mode (where the error lines go too), and in the log.
    void DisplayWarning(const std::string& message);

    const std::string& name() const { return name_; }
    YAPI_OutputMode mode() const { return static_cast<YAPI_OutputMode>(mode_); }
    std::string* output() const { return out_; }

private:
    // Fills a cell of the column from its value: a value of another type than
    // the column's, or none, prints as 0 or empty.
    void fillCell(RowElement& cell, const _Column& column, const CellValue* value);
    // A copy of a cell's text, kept with the other cells' texts in blocks that
    // go when the rows do: a table of many rows makes a few allocations, not
    // one a cell.
    char* keepCellText(const char* text, size_t length);
    // Room for a row of `count` cells, made empty, in the last block of cells.
    RowElement* newCells(size_t count);
    // Puts a filled row at the position (a position beyond the rows appends).
    void insertRow(int index, RowElement* cells);

    // A row: its cells, kept in blocks with the other rows' cells, one for
    // each column there was when the row was inserted.
    struct Row {
        RowElement* cells;
        size_t count;
    };

    std::string name_;
    // Held as the plain number: callers may pass modes other than 0 and 1,
    // which the enumeration itself cannot hold.
    int mode_;
    std::string* out_;
    std::vector<_Column> columns_;
    // Listings that insert every row at the front stay linear; sorting moves
    // the small row records, not their cells.
    std::deque<Row> rows_;
    static constexpr size_t kFirstCellBlock = 64;   // cells the first block holds
    static constexpr size_t kCellBlock = 8 * 1024;  // cells a block holds at most
    std::vector<std::unique_ptr<RowElement[]>> cellBlocks_;
    size_t cellsUsed_ = 0;  // cells of the last block in use
    size_t cellsSize_ = 0;  // cells of the last block
    static constexpr size_t kFirstCellTextBlock = 2 * 1024;
    static constexpr size_t kCellTextBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> cellTexts_;
    size_t cellTextUsed_ = 0;  // bytes of the last block in use
    size_t cellTextSize_ = 0;  // bytes of the last block
};
