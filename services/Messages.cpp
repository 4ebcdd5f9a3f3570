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

Stop ReadStoredNumber(OutputFormatter& out, const GivenText& option, const char* what, int& number) {
    if (!option.given) return kGoOn;
    const std::string& text = option.value;
    if (text.empty()) return NotSpecified(out, what);
    const size_t sign = text[0] == '+' || text[0] == '-' ? 1 : 0;
    const bool digitsAlone = text.size() > sign && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign),
                                                               text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // from_chars reads a minus sign, not a plus.
    const char* from = text.data() + (text[0] == '+' ? 1 : 0);
    int value = 0;
    if (digitsAlone && std::from_chars(from, text.data() + text.size(), value).ec == std::errc()) {
        number = value;
        return kGoOn;
    }
    out.DisplayError(kErrInvalidArgument, "Invalid %s %s: a whole number is needed", what, text.c_str());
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
