// ymodify globalfilter: replaces the global exclusion filters of one
// operating-system family with the patterns of a file. With append, the
// family's stored patterns follow the file's; exact duplicates go, the first
// of each staying. Overwrite with an empty file removes every filter of the
// family. Every line of the file is a pattern, "#" and "[...]" lines included.

#include <list>
#include <string>
#include <vector>

#include "commands/policies/FilterTypes.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/Messages.h"
#include "ycommand/Commands.h"

namespace {

Stop RefuseWithUsage(CommandFrame& frame, int code, const char* message) {
    frame.out.DisplayError(code, "%s", message);
    frame.Usage();
    return StopWith(kUsageError);
}

// Removes later equal patterns (case-sensitive, whole text), keeping the
// order of the rest; each removal is logged.
void RemoveDuplicates(std::vector<std::string>& patterns) {
    std::vector<std::string> kept;
    for (const std::string& pattern : patterns) {
        bool seen = false;
        for (const std::string& earlier : kept) {
            if (earlier == pattern) {
                seen = true;
                break;
            }
        }
        if (seen) {
            g_evDebug.debugLvl(1, "Duplicate entry in list [%s]", pattern.c_str());
            continue;
        }
        kept.push_back(pattern);
    }
    patterns = std::move(kept);
}

}  // namespace

int yclModifyGlobalFilters(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                           int argc) {
    CommandFrame frame("globalfilter", args, mode, out, argvMode, argv, argc);
    std::string family, operation, fileName;
    if (Stop stop = frame.ReadOptions(
            {"Modifies globalfilters",
             {Option::Hubserver(),
              {"o", operation, {"append|overwrite", "Operation to be performed on the globalfilters"}},
              {"t", family, {"filter type", "Filter type (Windows|Unix|Netware)"}},
              {"ff", fileName, {"filter file", "Reads files/folders/patterns to be excluded from a file"}},
              Option::TokenFile(),
              Option::Token(),
              Option::Help()}}))
        return stop.code();
    g_evDebug.debugLvl(10, "Command Line Input:HSName:[%s] type:[%s],operation:[%s],inputFileName:[%s]",
                       frame.session.host.c_str(), family.c_str(), operation.c_str(), fileName.c_str());
    if (Stop stop = frame.ApplySession()) return stop.code();

    OutputFormatter& output = frame.out;
    if (operation.empty()) return NotSpecified(output, frame.help, "Operation").code();
    if (operation != "append" && operation != "overwrite")
        return RefuseWithUsage(frame, kErrInvalidArgument, "Invalid operation type").code();
    const bool append = operation == "append";
    if (family.empty()) return NotSpecified(output, frame.help, "Subclient type").code();
    _YSetOSFilterParameters request;
    request.filterType = FilterTypeOf(family);
    if (request.filterType == 0) return RefuseWithUsage(frame, kErrInvalidArgument, "Invalid subclient type").code();

    InputFileParser file;
    if (file.Parse(fileName.c_str()) != 0) {
        output.DisplayError(kErrInvalidArgument,
                            "Input filter file, %s, does not exist, please specify a valid file name",
                            fileName.c_str());
        return kUsageError;
    }
    // The reader keeps every non-empty line, trimmed, in file order. A stored
    // pattern is read back through a fixed field, so one that would not fit
    // it is refused here rather than cut on a later append.
    std::list<std::string> lines;
    file.GetAllLines(lines);
    for (const std::string& line : lines)
        if (!FitsField(output, sizeof(_YFilterInfo::pattern), line, "Filter pattern")) return kUsageError;
    request.patterns.assign(lines.begin(), lines.end());

    if (Stop stop = frame.Open()) return stop.code();
    if (append) {
        SdkArray<_YGlobalFilterInfo> families;
        if (Stop stop = Listed(output, YSDKGetGlobalFilters(&families.items, &families.count), families))
            return stop.code();
        for (const _YGlobalFilterInfo& stored : families) {
            if (stored.filterType != request.filterType) continue;
            for (const _YFilterInfo& filter : stored.filters) request.patterns.push_back(FieldText(filter.pattern));
        }
    }
    RemoveDuplicates(request.patterns);
    if (YSDKResult code = YSDKSetGlobalFilters(&request)) return SdkFailed(output, code).code();
    output.SPrintf("Updated global filters successfully.\n");
    g_evDebug.debugLvl(1, "Updated global filters successfully.");
    if (Stop stop = frame.Close()) return stop.code();
    return kSuccess;
}
