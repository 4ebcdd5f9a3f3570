// ymodify globalfilter: replaces the global exclusion filters of one
// operating-system family with the patterns of a file. With append, the
// family's stored patterns follow the file's; exact duplicates go, the first
// of each staying. Overwrite with an empty file removes every filter of the
// family. Every line of the file is a pattern, "#" and "[...]" lines included.

#include <list>
#include <string>
#include <unordered_set>
#include <vector>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/FilterTypes.h"
#include "services/InputFileParser.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "ycommand/Commands.h"

namespace {

struct GlobalFilterArgs {
    std::string hubserve;
    std::string family;
    std::string operation;
    std::string filterFile;

    static const RecordFields<GlobalFilterArgs>& fields();
};

using Args = GlobalFilterArgs;
const RecordFields<Args>& GlobalFilterArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .label = "HSName:[", .field = &Args::hubserve, .kind = FieldKind::Hubserve, .ending = "] "},
        {.option = "t", .label = "type:[", .field = &Args::family,
         .help = {"filter type", "Filter type (Windows|Unix|Netware)"}, .ending = "],"},
        {.option = "o", .label = "operation:[", .field = &Args::operation,
         .help = {"append|overwrite", "Operation to be performed on the globalfilters"}, .ending = "],"},
        {.option = "ff", .label = "inputFileName:[", .field = &Args::filterFile,
         .help = {"filter file", "Reads files/folders/patterns to be excluded from a file"}, .ending = "]"},
    }};
    return fields;
}

// Removes later equal patterns (case-sensitive, whole text), keeping the
// order of the rest; each removal is logged. A hash set of the patterns seen
// keeps it linear: lists of many thousand patterns are common.
void RemoveDuplicates(std::vector<std::string>& patterns) {
    std::unordered_set<std::string> seen;
    seen.reserve(patterns.size());
    std::vector<std::string> kept;
    for (std::string& pattern : patterns) {
        if (!seen.insert(pattern).second) {
            g_evDebug.debugLvl(1, "Duplicate entry in list [%s]", pattern.c_str());
            continue;
        }
        kept.push_back(std::move(pattern));
    }
    patterns = std::move(kept);
}

}  // namespace

int yclModifyGlobalFilters(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                           int argc) {
    CommandFrame frame("globalfilter", args, mode, out, argvMode, argv, argc);
    Args record;
    const CommandOptions options =
        RecordOptions(frame, record, "Modifies globalfilters", {"hs", "o", "t", "ff", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();

    OutputFormatter& output = frame.out;
    if (record.operation.empty()) return NotSpecified(output, frame.help, "Operation").code();
    if (record.operation != "append" && record.operation != "overwrite")
        return RefuseWithUsage(frame, kErrInvalidArgument, "Invalid operation type").code();
    const bool append = record.operation == "append";
    if (record.family.empty()) return NotSpecified(output, frame.help, "Subclient type").code();
    _YSetOSFilterParameters request;
    request.filterType = FilterTypeOf(record.family);
    if (request.filterType == 0) return RefuseWithUsage(frame, kErrInvalidArgument, "Invalid subclient type").code();

    InputFileParser file;
    if (file.Parse(record.filterFile.c_str()) != 0) {
        output.DisplayError(kErrInvalidArgument,
                            "Input filter file, %s, does not exist, please specify a valid file name",
                            record.filterFile.c_str());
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
        // No array is no answer, never "nothing stored": the stored patterns would be lost.
        if (!families.items) return ListWithoutEntries(output).code();
        for (const _YGlobalFilterInfo& stored : families) {
            if (stored.filterType != request.filterType) continue;
            for (const _YFilterInfo& filter : stored.filters) request.patterns.push_back(FieldText(filter.pattern));
        }
    }
    RemoveDuplicates(request.patterns);
    if (YSDKResult code = YSDKSetGlobalFilters(&request)) return SdkFailed(output, code).code();
    output.SPrintf("Updated global filters successfully.\n");
    g_evDebug.debugLvl(1, "Updated global filters successfully.");
    return frame.FinishSession(kSuccess);
}
