#include "services/Messages.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>

#include "kslib/Files.h"

Stop NotSpecified(OutputFormatter& out, const char* what) {
    out.DisplayError(kErrMissingValue, "%s not specified", what);
    return StopWith(kUsageError);
}

Stop NotSpecified(OutputFormatter& out, YCMDHelp& help, const char* what) {
    Stop stop = NotSpecified(out, what);
    YUsage(help, true, out.mode(), out.output());
    return stop;
}

Stop RefuseWithUsage(CommandFrame& frame, int code, const char* message) {
    frame.out.DisplayError(code, "%s", message);
    frame.Usage();
    return StopWith(kUsageError);
}

Stop InvalidName(OutputFormatter& out, const char* kind, const std::string& name, int code) {
    out.DisplayError(kErrInvalidArgument, "Invalid %s name %s", kind, name.c_str());
    return StopWith(code);
}

Stop AmbiguousName(OutputFormatter& out, const char* kind, const std::string& name) {
    out.DisplayError(kErrInvalidArgument,
                     "%s name %s is ambiguous: none has exactly this name and several differ from it only in case",
                     kind, name.c_str());
    return StopWith(kFailure);
}

Stop InvalidValue(OutputFormatter& out, const char* what, const std::string& value, int code) {
    out.DisplayError(kErrInvalidArgument, "Invalid %s %s", what, value.c_str());
    return StopWith(code);
}

bool ReadWholeNumber(const std::string& text, int& number) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t end = text.find_last_not_of(" \t") + 1;
    // from_chars reads a minus sign, not a plus; a sign alone or a sign
    // before another sign is no number.
    const size_t digits = text[first] == '+' || text[first] == '-' ? first + 1 : first;
    if (digits == end || !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits),
                                      text.begin() + static_cast<std::ptrdiff_t>(end),
                                      [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const char* from = text.data() + (text[first] == '+' ? digits : first);
    int value = 0;
    const auto [stop, failure] = std::from_chars(from, text.data() + end, value);
    if (failure != std::errc() || stop != text.data() + end) return false;
    number = value;
    return true;
}

std::string WholeNumberNeeded(const char* what, const std::string& text) {
    return "Invalid " + std::string(what) + " " + text + ": a whole number is needed";
}

Stop ReadStoredNumber(OutputFormatter& out, const std::string& text, const char* what, int& number) {
    if (text.empty()) return NotSpecified(out, what);
    if (ReadWholeNumber(text, number)) return kGoOn;
    out.DisplayError(kErrInvalidArgument, "%s", WholeNumberNeeded(what, text).c_str());
    return StopWith(kUsageError);
}

Stop UnsupportedAgentType(OutputFormatter& out, const std::string& name) {
    out.DisplayError(kErrInvalidArgument, "Unsupported Datapod Type %s", name.c_str());
    return StopWith(kUsageError);
}

Stop LeftDeconfigured(OutputFormatter& out, const char* what, Stop failed) {
    out.SPrintf("The %s stays deconfigured: it was not deleted.\n", what);
    return failed;
}

void OutputFileNotWritten(OutputFormatter& out, const std::string& file, int code) {
    const std::string text =
        kslib::fileFailureText("\nPlease check the path of the file[" + file + "].Failed to write the output to the file",
                               code);
    out.SPrintfstring("%s", &text);
}

Stop CheckColumnCodes(CommandFrame& frame, std::string& columns, const char* codes, const char* defaults) {
    if (columns.empty()) columns = defaults;
    for (char code : columns) {
        if (!std::strchr(codes, code)) {
            frame.out.DisplayError(kErrInvalidArgument, "Invalid column code '%c'", code);
            frame.Usage();
            return StopWith(kUsageError);
        }
    }
    return kGoOn;
}
