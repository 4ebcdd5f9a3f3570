// ylist client: every client of the Hubcell with its operating system and
// whether it is active, or the member names of one client group.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistClientInfo = {
    .name = "client",
    .description = "Lists down all the client computers configured in the hubcell",
    .hasOptions = true,
    .count = 5,
    .entries = {kHubserverHelpEntry,
                {"cg", "clientgroup", "ClientGroup name", true, true},
                kTokenFileHelpEntry,
                kTokenHelpEntry,
                kHelpHelpEntry}};

int yclListClients(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    _YInitializeParameters connection;
    OutputFormatter formatter("client", mode, out);
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);
    SessionOptions session;
    std::string group;

    int code = ReadOptions(*parser, formatter, ylistClientInfo, connection, session, {{"cg", group}});
    if (code >= 0) return code;
    if ((code = ApplySessionOptions(formatter, session, connection)) >= 0) return code;

    SdkSession sdk(formatter);
    if (!sdk.Open(connection)) return 2;
    SdkArray<_YClientInfo> clients;
    const bool members = !group.empty();
    if (YSDKResult result = YSDKGetClients(&clients.items, &clients.count, group, members ? 1 : 0))
        return SdkFailed(formatter, result);

    code = 0;
    if (members) {
        formatter.SetColumn(0, "NAME", COL_TEXT4, 20, true);
        for (const _YClientInfo& client : clients) formatter.InsertRow(0, FieldText(client.name).c_str());
    } else if (!clients.items) {
        formatter.DisplayError(12, "There are no clients returned by Server.");
        code = 2;
    } else {
        formatter.SetColumn(0, "NAME", COL_TEXT4, 20, true);
        formatter.SetColumn(1, "OS", COL_TEXT, 30, true);
        formatter.SetColumn(2, "ACTIVE", COL_TEXT, 10, true);
        for (int i = 0; i < clients.size(); ++i) {
            const _YClientInfo& client = clients.items[i];
            formatter.InsertRow(i, FieldText(client.name).c_str(), FieldText(client.operatingSystem).c_str(),
                               client.inactive == 0 ? "Yes" : "No");
        }
    }
    if (code == 0) {
        formatter.Sort(0);
        formatter.Print();
    }
    // This listing prints before it closes the session.
    if (!sdk.Close()) code = 2;
    return code;
}
