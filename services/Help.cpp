#include "services/Help.h"

#include <algorithm>
#include <cstring>

#include "services/OutputFormatter.h"

namespace {

constexpr const char* kHintLine =
    "(Use -h option to get more information about this command and its supported options)\n";
constexpr const char* kToolUsageTail = " command <command-options-arguments>";

int printedCount(int32_t count, int limit) { return std::clamp<int32_t>(count, 0, limit); }

// One entry of a usage line: " [-word argument]".
void printUsageEntry(OutputFormatter& sink, const YCMDHelpEntry& entry) {
    sink.SPrintf(" ");
    if (entry.optional) sink.SPrintf("[");
    if (entry.dash) sink.SPrintf("-");
    if (entry.option) sink.SPrintf("%S", entry.option);
    if (entry.argumentName) sink.SPrintf(" %s", entry.argumentName);
    if (entry.optional) sink.SPrintf("]");
}

size_t longestWord(const YCMDHelpEntry* entries, int count) {
    size_t longest = 0;
    for (int i = 0; i < count; ++i)
        if (entries[i].option) longest = std::max(longest, std::strlen(entries[i].option));
    return longest;
}

// One line of a help page; the descriptions of all lines start in one column.
void printHelpEntry(OutputFormatter& sink, const YCMDHelpEntry& entry, size_t longest, const char* format) {
    sink.SPrintf(" ");
    if (entry.dash) sink.SPrintf("-");
    if (entry.option && entry.description) {
        int width = static_cast<int>(longest) + (entry.dash ? 3 : 4);
        sink.SPrintf(format, width, entry.option, entry.description);
    }
}

const char* recordName(const char* name) { return name ? name : ""; }

// The head of a help page: the description, the usage line, then the
// command's options heading or the tool's commands heading.
template <typename PrintUsage>
void printHelpHead(OutputFormatter& sink, const char* description, bool hasOptions, PrintUsage printUsage) {
    if (description) sink.SPrintf("%s\n\n", description);
    printUsage();
    sink.SPrintf(hasOptions ? "\nOptions:\n" : "\nSupported commands:\n");
}

}  // namespace

int scomp(const void* a, const void* b) {
    const auto* left = static_cast<const YCMDHelpEntry*>(a);
    const auto* right = static_cast<const YCMDHelpEntry*>(b);
    if (left->dash) return 1;
    if (right->dash) return -1;
    return std::strcmp(left->option ? left->option : "", right->option ? right->option : "");
}

void YUsage(YCMDHelp& help, bool hint, YAPI_OutputMode mode, std::string* out) {
    OutputFormatter sink(recordName(help.name), mode, out);
    sink.SPrintf("Usage: %S", recordName(help.name));
    if (help.hasOptions) {
        for (int i = 0; i < printedCount(help.count, kHelpEntries); ++i) printUsageEntry(sink, help.entries[i]);
    } else {
        sink.SPrintf(kToolUsageTail);
    }
    sink.SPrintf("\n");
    if (hint) sink.SPrintf(kHintLine);
}

void YHelp(YCMDHelp& help, YAPI_OutputMode mode, std::string* out) {
    OutputFormatter sink(recordName(help.name), mode, out);
    const int count = printedCount(help.count, kHelpEntries);
    // scomp orders the entries with a dash as equals, so a stable sort keeps
    // them, and every later print, in one order.
    if (!help.hasOptions)
        std::stable_sort(help.entries, help.entries + count,
                         [](const YCMDHelpEntry& a, const YCMDHelpEntry& b) { return scomp(&a, &b) < 0; });
    printHelpHead(sink, help.description, help.hasOptions, [&] { YUsage(help, false, mode, out); });
    const size_t longest = longestWord(help.entries, count);
    for (int i = 0; i < count; ++i) printHelpEntry(sink, help.entries[i], longest, "%-*S%s\n");
}

void YDetailUsage(const YCMDDetailHelp& help, bool hint, YAPI_OutputMode mode, std::string* out) {
    OutputFormatter sink(recordName(help.name), mode, out);
    sink.SPrintf("Usage: %S", recordName(help.name));
    if (help.hasOptions) {
        for (int g = 0; g < printedCount(help.groupCount, kHelpGroups); ++g) {
            const YCMDHelpGroup& group = help.groups[g];
            sink.SPrintf("\n");
            for (int i = 0; i < printedCount(group.count, kHelpEntries); ++i) printUsageEntry(sink, group.entries[i]);
        }
    } else {
        sink.SPrintf(kToolUsageTail);
    }
    sink.SPrintf("\n");
    if (hint) sink.SPrintf(kHintLine);
}

void YDetailHelp(const YCMDDetailHelp& help, YAPI_OutputMode mode, std::string* out) {
    OutputFormatter sink(recordName(help.name), mode, out);
    const int groups = printedCount(help.groupCount, kHelpGroups);
    printHelpHead(sink, help.description, help.hasOptions, [&] { YDetailUsage(help, false, mode, out); });
    size_t longest = 0;
    for (int g = 0; g < groups; ++g)
        longest = std::max(longest, longestWord(help.groups[g].entries, printedCount(help.groups[g].count, kHelpEntries)));
    for (int g = 0; g < groups; ++g) {
        const YCMDHelpGroup& group = help.groups[g];
        for (int i = 0; i < printedCount(group.count, kHelpEntries); ++i)
            printHelpEntry(sink, group.entries[i], longest, "%-*S %s\n");
    }
}

void YHelp(YCMDXMLHelp& help) {
    if (!help.description.empty()) OutputFormatter::Printf("%s\n\n", help.description.c_str());
    size_t longest = 0;
    for (const YXMLOption& option : help.options) longest = std::max(longest, option.name.size());
    const int width = static_cast<int>(longest) + 3;
    for (const YXMLOption& option : help.options)
        OutputFormatter::Printf(" -%-*s%s\n", width, option.name.c_str(), option.description.c_str());
}
