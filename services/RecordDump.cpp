#include "services/RecordDump.h"

std::string DumpLine(const char* label, const std::string& value, const char* ending) {
    return label + value + ending;
}

std::string DumpLine(const char* label, int value, const char* ending) {
    return DumpLine(label, std::to_string(value), ending);
}

std::string DumpList(const std::list<std::string>& values, const char* separator) {
    std::string text;
    for (const std::string& value : values) text += value + separator;
    return text;
}
