#include "services/Messages.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "kslib/Files.h"
#include "services/FieldHelpers.h"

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

bool ReadWholeInt(const std::string& text, int& number) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t end = text.find_last_not_of(" \t") + 1;
    const bool negative = text[first] == '-';
    const size_t digits = negative || text[first] == '+' ? first + 1 : first;
    int64_t magnitude = 0;
    if (!ReadWholeNumber(text.substr(digits, end - digits), magnitude)) return false;
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX) return false;
    number = static_cast<int>(value);
    return true;
}

std::string WholeNumberNeeded(const char* what, const std::string& text) {
    return "Invalid " + std::string(what) + " " + text + ": a whole number is needed";
}

Stop ReadStoredNumber(OutputFormatter& out, const std::string& text, const char* what, int& number) {
    if (text.empty()) return NotSpecified(out, what);
    if (ReadWholeInt(text, number)) return kGoOn;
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
