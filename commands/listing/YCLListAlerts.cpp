// The alert listing: every configured alert with its category, type and
// creator, in the Hubserve's order.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistAlertInfo = {
    .name = "alert",
    .description = "Lists configured Alerts",
    .hasOptions = true,
    .count = 4,
    .entries = {kHubserverHelpEntry, kTokenFileHelpEntry, kTokenHelpEntry, kHelpHelpEntry}};

int yclListAlerts(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    _YInitializeParameters connection;
    OutputFormatter formatter("alert", mode, out);
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);
    SessionOptions session;
    _YGetAlertsParameters request;

    int code = ReadOptions(*parser, formatter, ylistAlertInfo, connection, session, nullptr);
    if (code >= 0) return code;
    if ((code = ApplySessionOptions(formatter, session, connection)) >= 0) return code;

    SdkSession sdk(formatter);
    if (!sdk.Open(connection)) return 2;
    SdkArray<_YAlertInfo> alerts;
    if (YSDKResult result = YSDKGetAlerts(&request, &alerts.items, &alerts.count)) return SdkFailed(formatter, result);
    if (!sdk.Close()) return 2;

    formatter.SetColumn(0, "NAME", COL_TEXT4, 20, true);
    formatter.SetColumn(1, "ALERTCATEGORY", COL_TEXT4, 25, true);
    formatter.SetColumn(2, "ALERTTYPE", COL_TEXT4, 20, true);
    formatter.SetColumn(3, "CREATOR", COL_TEXT4, 10, true);
    for (int i = 0; i < alerts.size(); ++i) {
        const _YAlertInfo& alert = alerts.items[i];
        formatter.InsertRow(i, FieldText(alert.name).c_str(), FieldText(alert.category).c_str(),
                            FieldText(alert.type).c_str(), FieldText(alert.creator).c_str());
    }
    formatter.Print();
    return 0;
}
