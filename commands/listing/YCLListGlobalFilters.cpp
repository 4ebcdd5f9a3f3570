// ylist globalfilter: the global filter patterns of one operating-system
// family, as a list without a header.

#include <strings.h>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistGlobalFilterInfo = {
    .name = "globalfilter",
    .description = "Lists configured globalfilters",
    .hasOptions = true,
    .count = 5,
    .entries = {kHubserverHelpEntry,
                {"t", "filter type", "Filter type (Windows|Unix|Netware)", true, false},
                kTokenFileHelpEntry,
                kTokenHelpEntry,
                kHelpHelpEntry}};

namespace {

// The filter type id of a family word; 0, which no family carries, for any other word.
int FilterTypeOf(const std::string& family) {
    static const struct {
        const char* word;
        int filterType;
    } kFamilies[] = {{"Windows", 21}, {"Unix", 20}, {"Netware", 32}};
    for (const auto& known : kFamilies) {
        if (strcasecmp(family.c_str(), known.word) == 0) return known.filterType;
    }
    return 0;
}

}  // namespace

int yclListGlobalFilters(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    _YInitializeParameters connection;
    OutputFormatter formatter("globalfilter", mode, out);
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);
    SessionOptions session;
    std::string family;

    int code = ReadOptions(*parser, formatter, ylistGlobalFilterInfo, connection, session, {{"t", family}});
    if (code >= 0) return code;
    if ((code = ApplySessionOptions(formatter, session, connection)) >= 0) return code;
    if (family.empty()) {
        // This listing answers a missing family with 2, not with the usual 1.
        MissingValue(formatter, "Subclient type not specified", ylistGlobalFilterInfo);
        return 2;
    }
    const int wanted = FilterTypeOf(family);

    SdkSession sdk(formatter);
    if (!sdk.Open(connection)) return 2;
    SdkArray<_YGlobalFilterInfo> families;
    if (YSDKResult result = YSDKGetGlobalFilters(&families.items, &families.count)) return SdkFailed(formatter, result);
    if (!sdk.Close()) return 2;

    formatter.SetColumn(0, "", COL_TEXT4, 20, true);
    // Each matching family's patterns go in at positions 0, 1, ...: should two
    // families carry the wanted type, the later one's come first.
    for (const _YGlobalFilterInfo& record : families) {
        if (record.filterType != wanted) continue;
        for (size_t i = 0; i < record.filters.size(); ++i)
            formatter.InsertRow(static_cast<int>(i), FieldText(record.filters[i].pattern).c_str());
    }
    formatter.Print();
    return 0;
}
