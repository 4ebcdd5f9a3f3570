// The alert listing: every configured alert with its category, type and
// creator, in the Hubserve's order.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclListAlerts(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("alert", args, mode, out, argvMode, argv, argc);
    if (Stop stop = frame.ReadOptions({"Lists configured Alerts",
                                       {Option::Hubserver(), Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    _YGetAlertsParameters request;
    SdkArray<_YAlertInfo> alerts;
    if (Stop stop = Listed(frame.out, YSDKGetAlerts(&request, &alerts.items, &alerts.count), alerts)) return stop.code();
    if (Stop stop = frame.Close()) return stop.code();

    OutputFormatter& table = frame.out;
    table.SetColumn(0, "NAME", COL_TEXT4, 20, true);
    table.SetColumn(1, "ALERTCATEGORY", COL_TEXT4, 25, true);
    table.SetColumn(2, "ALERTTYPE", COL_TEXT4, 20, true);
    table.SetColumn(3, "CREATOR", COL_TEXT4, 10, true);
    for (int i = 0; i < alerts.size(); ++i) {
        const _YAlertInfo& alert = alerts.items[i];
        table.InsertRow(i, FieldText(alert.name).c_str(), FieldText(alert.category).c_str(),
                        FieldText(alert.type).c_str(), FieldText(alert.creator).c_str());
    }
    table.Print();
    return kSuccess;
}
