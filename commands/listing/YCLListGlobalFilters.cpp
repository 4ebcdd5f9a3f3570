// ylist globalfilter: the global filter patterns of one operating-system
// family, as a list without a header.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/FilterTypes.h"
#include "services/Messages.h"
#include "ycommand/Commands.h"

int yclListGlobalFilters(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("globalfilter", args, mode, out, argvMode, argv, argc);
    std::string family;
    if (Stop stop = frame.ReadOptions({"Lists configured globalfilters",
                                       {Option::Hubserver(),
                                        {"t", family, {"filter type", "Filter type (Windows|Unix|Netware)"}},
                                        Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    // This listing answers a missing family with 2, not with the usual 1.
    if (family.empty()) return (void)NotSpecified(frame.out, frame.help, "Subclient type"), kFailure;
    const int wanted = FilterTypeOf(family);

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YGlobalFilterInfo> families;
    if (Stop stop = Listed(frame.out, YSDKGetGlobalFilters(&families.items, &families.count), families))
        return stop.code();
    if (Stop stop = frame.Close()) return stop.code();

    OutputFormatter& formatter = frame.out;
    formatter.SetColumn(0, "", COL_TEXT4, 20, true);
    // Each matching family's patterns go in at positions 0, 1, ...: should two
    // families carry the wanted type, the later one's come first.
    for (const _YGlobalFilterInfo& record : families) {
        if (record.filterType != wanted) continue;
        for (size_t i = 0; i < record.filters.size(); ++i)
            formatter.InsertRow(static_cast<int>(i), FieldText(record.filters[i].pattern).c_str());
    }
    formatter.Print();
    return kSuccess;
}
