#include "services/OutputFormatter.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "kslib/PlainText.h"
#include "ycommand/CmdLineHelpers.h"

YEvDebug g_evDebug;

namespace {

// The size of the next block of a table's cells or texts: a short table's
// first block is small (its pages are touched at every start of a tool, and
// a large request of the heap makes it tidy its free lists); then each block
// doubles the last, up to `most`, and holds at least what is `needed`.
size_t nextBlockSize(size_t last, size_t first, size_t most, size_t needed) {
    return std::max(last == 0 ? first : std::min(2 * last, most), needed);
}

// Limits of the output layer that callers rely on.
constexpr size_t kApiTextLimit = 1023;      // one SPrintf text in API mode
constexpr size_t kErrorMessageLimit = 2044; // one error message before its newline

constexpr int kApiMode = 1;
constexpr int kConsoleMode = 0;

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Message formats write "%S" for a text argument and "%-*S" for a padded one.
std::string rewriteTextConversions(const char* format) {
    std::string rewritten = format ? format : "";
    replaceAll(rewritten, "%S", "%s");
    replaceAll(rewritten, "%-*S", "%-*s");
    return rewritten;
}

// Formats into a buffer measured first, so no text is ever cut or overrun here.
std::string formatText(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string formatOne(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatText(format, args);
    va_end(args);
    return text;
}

void writeTo(FILE* stream, std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

// Whether what the output layer last wrote on standard output ended within a
// line: a tool ends that line (EndConsoleLine).
bool consoleLineOpen = false;

// Standard output in console mode: on a terminal, a stored or typed text's
// control characters (an escape sequence that would retitle or clear the
// screen of whoever reads it) and bytes that are no UTF-8 are shown escaped,
// line ends and tabs aside; elsewhere (a pipe, a file) every byte goes as it is.
void writeOut(std::string_view text) {
    if (text.empty()) return;
    kslib::writeShown(stdout, text);
    consoleLineOpen = text.back() != '\n';
}

// The value, then blanks up to the width; the value takes `shown` columns
// (its display width: "Café" takes four, whatever its bytes).
void appendPadded(std::string& text, std::string_view value, size_t shown, size_t width) {
    text.append(value);
    if (shown < width) text.append(width - shown, ' ');
}

void appendPadded(std::string& text, std::string_view value, size_t width) {
    appendPadded(text, value, kslib::displayWidth(value), width);
}

const char* cellText(const RowElement& cell, int type) {
    const char* text = type == COL_TEXT4 ? cell.text4 : cell.text2;
    return text ? text : "";
}

// A number in decimal, written into the buffer given.
std::string_view decimal(char (&buffer)[24], int64_t number) {
    return {buffer, static_cast<size_t>(std::to_chars(buffer, buffer + sizeof buffer, number).ptr - buffer)};
}

// What a cell prints as before padding, in the buffer given where it is a
// number; a cell of an unknown type prints empty.
std::string_view cellValue(char (&buffer)[24], const RowElement& cell, int type) {
    switch (type) {
    case COL_INT: return decimal(buffer, cell.intValue);
    case COL_INT64: return decimal(buffer, cell.int64Value);
    case COL_TEXT:
    case COL_TEXT4: return cellText(cell, type);
    default: return {};
    }
}

// ASCII letters folded, every other byte compared as it is.
int foldCase(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int compareFolded(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int x = foldCase(static_cast<unsigned char>(*a)), y = foldCase(static_cast<unsigned char>(*b));
        if (x != y || x == 0) return x - y;
    }
}

// Hands over a whole table or property list: on standard output in every mode
// but API mode, in the debug log, and in API mode to the caller's output string.
void deliver(int mode, std::string* out, const std::string& text) {
    if (mode != kApiMode) writeOut(text);
    g_evDebug.debugLvl(10, "OUTPUT:\n%s", text.c_str());
    if (mode == kApiMode && out) out->append(text);
}

template <typename Row>
const RowElement& cellAt(const Row& row, int column) {
    static const RowElement missing{};
    return column >= 0 && static_cast<size_t>(column) < row.count ? row.cells[column] : missing;
}

}  // namespace

OutputFormatter::OutputFormatter(const char* name, YAPI_OutputMode mode, std::string* out)
    : name_(name ? name : ""), mode_(static_cast<int>(mode)), out_(out) {}

OutputFormatter::~OutputFormatter() { clearRows(); }

OutputFormatter& OutputFormatter::operator=(const OutputFormatter& other) {
    if (this != &other) {
        name_ = other.name_;
        mode_ = other.mode_;
        out_ = other.out_;
    }
    return *this;
}

bool OutputFormatter::sortByColumn::operator()(const RowElement& x, const RowElement& y) const {
    switch (type) {
    case COL_INT: return x.intValue < y.intValue;
    case COL_INT64: return x.int64Value < y.int64Value;
    case COL_TEXT:
    case COL_TEXT4: return compareFolded(cellText(x, type), cellText(y, type)) < 0;
    default: return false;
    }
}

void OutputFormatter::SetColumn(int index, const char* name, int type, int width, bool visible) {
    _Column column{name ? name : "", type, width, visible};
    // A position outside the columns appends.
    if (index < 0 || static_cast<size_t>(index) > columns_.size()) index = static_cast<int>(columns_.size());
    columns_.insert(columns_.begin() + index, std::move(column));
}

int OutputFormatter::GetColumnSize() const { return static_cast<int>(columns_.size()); }

void OutputFormatter::setMode(YAPI_OutputMode mode) { mode_ = static_cast<int>(mode); }

void OutputFormatter::clearColumns() { columns_.clear(); }

char* OutputFormatter::keepCellText(const char* text, size_t length) {
    if (cellTexts_.empty() || cellTextSize_ - cellTextUsed_ < length + 1) {
        cellTextSize_ = nextBlockSize(cellTextSize_, kFirstCellTextBlock, kCellTextBlock, length + 1);
        cellTexts_.push_back(std::make_unique_for_overwrite<char[]>(cellTextSize_));
        cellTextUsed_ = 0;
    }
    char* kept = cellTexts_.back().get() + cellTextUsed_;
    std::memcpy(kept, text, length + 1);
    cellTextUsed_ += length + 1;
    return kept;
}

void OutputFormatter::fillCell(RowElement& cell, const _Column& column, const CellValue* value) {
    char digits[24];
    switch (column.type) {
    case COL_INT:
        if (const int32_t* number = value ? std::get_if<int32_t>(value) : nullptr) cell.intValue = *number;
        cell.width = static_cast<uint32_t>(decimal(digits, cell.intValue).size());
        break;
    case COL_INT64:
        if (const int64_t* number = value ? std::get_if<int64_t>(value) : nullptr) cell.int64Value = *number;
        cell.width = static_cast<uint32_t>(decimal(digits, cell.int64Value).size());
        break;
    case COL_TEXT:
    case COL_TEXT4:
        if (const char* const* text = value ? std::get_if<const char*>(value) : nullptr; text && *text) {
            size_t length = std::strlen(*text);
            (column.type == COL_TEXT ? cell.text2 : cell.text4) = keepCellText(*text, length);
            cell.width = static_cast<uint32_t>(std::min<size_t>(kslib::displayWidth({*text, length}), UINT32_MAX));
        }
        break;
    default:
        break;
    }
}

RowElement* OutputFormatter::newCells(size_t count) {
    if (cellBlocks_.empty() || cellsSize_ - cellsUsed_ < count) {
        cellsSize_ = nextBlockSize(cellsSize_, kFirstCellBlock, kCellBlock, count);
        cellBlocks_.push_back(std::make_unique<RowElement[]>(cellsSize_));
        cellsUsed_ = 0;
    }
    RowElement* cells = cellBlocks_.back().get() + cellsUsed_;
    cellsUsed_ += count;
    return cells;
}

void OutputFormatter::InsertRow(int index, ...) {
    RowElement* cells = newCells(columns_.size());
    va_list args;
    va_start(args, index);
    for (size_t i = 0; i < columns_.size(); ++i) {
        const _Column& column = columns_[i];
        CellValue value;
        switch (column.type) {
        case COL_INT: value.emplace<int32_t>(va_arg(args, int)); break;
        case COL_INT64: value.emplace<int64_t>(va_arg(args, int64_t)); break;
        case COL_TEXT:
        case COL_TEXT4: value.emplace<const char*>(va_arg(args, const char*)); break;
        default:  // a column of an unknown type takes no value and prints empty
            value.emplace<const char*>(nullptr);
            break;
        }
        fillCell(cells[i], column, &value);
    }
    va_end(args);
    insertRow(index, cells);
}

void OutputFormatter::InsertCells(int index, const std::vector<CellValue>& values) {
    RowElement* cells = newCells(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i) fillCell(cells[i], columns_[i], i < values.size() ? &values[i] : nullptr);
    insertRow(index, cells);
}

void OutputFormatter::insertRow(int index, RowElement* cells) {
    // A position beyond the rows appends.
    if (index < 0 || static_cast<size_t>(index) > rows_.size()) index = static_cast<int>(rows_.size());
    rows_.insert(rows_.begin() + index, Row{cells, columns_.size()});
}

void OutputFormatter::clearRows() {
    rows_.clear();
    cellBlocks_.clear();
    cellsUsed_ = cellsSize_ = 0;
    cellTexts_.clear();
    cellTextUsed_ = cellTextSize_ = 0;
}

void OutputFormatter::Sort(int column) {
    if (column < 0 || static_cast<size_t>(column) >= columns_.size()) return;
    const int type = columns_[static_cast<size_t>(column)].type;
    const sortByColumn before{column, type};
    // Sort the row numbers by keys laid out side by side, then move each row
    // once. Texts are folded once into one buffer, so that a comparison is a
    // plain byte comparison of neighbouring memory.
    struct Key {
        size_t row;
        size_t folded;  // offset of the folded text in `texts`
    };
    std::vector<Key> keys(rows_.size());
    std::string texts;
    const bool textColumn = type == COL_TEXT || type == COL_TEXT4;
    for (size_t row = 0; row < rows_.size(); ++row) {
        keys[row] = {row, texts.size()};
        if (!textColumn) continue;
        for (const char* c = cellText(cellAt(rows_[row], column), type); *c; ++c)
            texts += static_cast<char>(foldCase(static_cast<unsigned char>(*c)));
        texts += '\0';
    }
    auto keyBefore = [&](const Key& a, const Key& b) {
        if (textColumn)
            return std::strcmp(texts.c_str() + a.folded, texts.c_str() + b.folded) < 0;
        return before(cellAt(rows_[a.row], column), cellAt(rows_[b.row], column));
    };
    std::stable_sort(keys.begin(), keys.end(), keyBefore);
    std::deque<Row> sorted;
    for (const Key& key : keys) sorted.push_back(rows_[key.row]);
    rows_.swap(sorted);
}

void OutputFormatter::Print() {
    std::string table;
    if (!rows_.empty()) {
        for (size_t c = 0; c < columns_.size(); ++c) {
            size_t widest = kslib::displayWidth(columns_[c].name);
            for (const auto& row : rows_)
                widest = std::max<size_t>(widest, cellAt(row, static_cast<int>(c)).width);
            columns_[c].width = static_cast<int>(std::min<size_t>(widest + 4, INT_MAX));
        }

        // Every visible cell prints padded to its column's width, which the
        // widest cell leaves room for: the table's size is known.
        size_t line = 1;
        for (const _Column& column : columns_)
            if (column.visible) line += static_cast<size_t>(column.width);
        table.reserve(line * (rows_.size() + 2));
        std::string underline;
        for (const _Column& column : columns_) {
            if (!column.visible || column.name.empty()) continue;
            appendPadded(table, column.name, static_cast<size_t>(column.width));
            appendPadded(underline, std::string(kslib::displayWidth(column.name), '-'), static_cast<size_t>(column.width));
        }
        if (!underline.empty()) table += "\n" + underline + "\n";

        char digits[24];
        for (const auto& row : rows_) {
            for (size_t c = 0; c < columns_.size(); ++c) {
                const _Column& column = columns_[c];
                if (!column.visible) continue;
                const RowElement& cell = cellAt(row, static_cast<int>(c));
                appendPadded(table, cellValue(digits, cell, column.type), cell.width, static_cast<size_t>(column.width));
            }
            table += '\n';
        }
    }
    deliver(mode_, out_, table);
}

void OutputFormatter::DisplayProperties(std::list<Property> properties) {
    size_t width = 0;
    for (const Property& property : properties)
        width = std::max(width, kslib::displayWidth({property.name, strnlen(property.name, sizeof property.name)}));

    std::string text;
    for (const Property& property : properties) {
        appendPadded(text, std::string_view(property.name, strnlen(property.name, sizeof property.name)), width);
        text += "\t:\t";
        if (property.value) {
            switch (property.type) {
            case COL_INT: text += std::to_string(*static_cast<const int*>(property.value)); break;
            case COL_INT64: text += std::to_string(*static_cast<const int64_t*>(property.value)); break;
            case COL_TEXT:
            case COL_TEXT4: text += static_cast<const char*>(property.value); break;
            default: break;  // a property of an unknown type shows no value
            }
        }
        text += '\n';
    }
    deliver(mode_, out_, text);
}

void OutputFormatter::Printf(const char* format, ...) {
    if (!format) return;
    std::string rewritten = rewriteTextConversions(format);
    va_list args;
    va_start(args, format);
    std::string text = formatText(rewritten.c_str(), args);
    va_end(args);
    writeOut(text);
}

void OutputFormatter::SPrintf(const char* format, ...) {
    if (!format || (mode_ != kConsoleMode && mode_ != kApiMode)) return;
    std::string rewritten = rewriteTextConversions(format);
    va_list args;
    va_start(args, format);
    std::string text = formatText(rewritten.c_str(), args);
    va_end(args);
    if (mode_ == kConsoleMode) {
        writeOut(text);
    } else if (out_) {
        out_->append(text, 0, kApiTextLimit);
    }
}

bool OutputFormatter::SPrintfstring(const char* format, const std::string* value) {
    if (!format || !value || value->empty()) return false;
    std::string text;
    try {
        text = formatOne(rewriteTextConversions(format).c_str(), value->c_str());
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (mode_ == kConsoleMode) {
        writeOut(text);
    } else if (mode_ == kApiMode && out_) {
        out_->append(text);
    }
    return true;
}

bool OutputFormatter::SPrintfYwstring(const char* format, const ywstring* value) {
    if (!format || !value) return false;
    const std::string converted = yConvertywStr2Str(*value);
    return SPrintfstring(format, &converted);
}

bool OutputFormatter::OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void OutputFormatter::DisplayWarning(const std::string& message) {
    const std::string line = name_ + ": Warning: " + kslib::escapeControls(message) + "\n";
    if (mode_ != kApiMode) writeTo(stderr, line);
    if (out_) out_->append(line);
    g_evDebug.debugLvl(0, "Command [%s] warned: %s", name_.c_str(), message.c_str());
}

void OutputFormatter::DisplayError(int code, const char* format, ...) {
    const bool console = mode_ != kApiMode;
    char header[64];
    std::snprintf(header, sizeof header, ": Error 0x%x: ", static_cast<unsigned>(code));
    const std::string heading = name_ + header;
    if (console) writeTo(stderr, heading);

    std::string rewritten = rewriteTextConversions(format);
    if (out_) out_->append(heading);

    va_list args;
    va_start(args, format);
    // A message quotes what was typed or stored: its control characters are
    // shown escaped wherever it goes, a terminal, a caller's string or a log.
    std::string message = kslib::escapeControls(formatText(rewritten.c_str(), args));
    va_end(args);
    if (message.size() > kErrorMessageLimit) message.resize(kErrorMessageLimit);
    message += '\n';

    if (console) writeTo(stderr, message);
    g_evDebug.debugLvl(0, "Command [%s] failed with Error code [0x%x] Error string [%s]", name_.c_str(),
                       static_cast<unsigned>(code), message.c_str());
    if (out_) out_->append(message);
}

void EndConsoleLine() {
    if (!consoleLineOpen) return;
    writeOut("\n");
    std::fflush(stdout);
}
