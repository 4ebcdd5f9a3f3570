// ylist client: every client of the Hubcell with its operating system and
// whether it is active, or the member names of one client group.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclListClients(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("client", args, mode, out, argvMode, argv, argc);
    std::string group;
    if (Stop stop = frame.ReadOptions({"Lists down all the client computers configured in the hubcell",
                                       {Option::Hubserver(),
                                        {"cg", group, Optional({"clientgroup", "ClientGroup name"})},
                                        Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YClientInfo> clients;
    const bool members = !group.empty();
    const YSDKResult result = YSDKGetClients(&clients.items, &clients.count, group, members ? 1 : 0);
    OutputFormatter& table = frame.out;
    int code = kSuccess;
    if (members) {
        if (Stop stop = Listed(table, result, clients)) return stop.code();
        table.SetColumn(0, "NAME", COL_TEXT4, 20, true);
        for (const _YClientInfo& client : clients) table.InsertRow(0, FieldText(client.name).c_str());
    } else if (result != 0) {
        return SdkFailed(table, result).code();
    } else if (!clients.items) {
        // Without a group a null array is this listing's own error, whatever
        // count it claims, so Listed (an empty list, or 0x304) does not fit.
        table.DisplayError(kNoMatch, "There are no clients returned by Server.");
        code = kFailure;
    } else {
        table.SetColumn(0, "NAME", COL_TEXT4, 20, true);
        table.SetColumn(1, "OS", COL_TEXT, 30, true);
        table.SetColumn(2, "ACTIVE", COL_TEXT, 10, true);
        for (int i = 0; i < clients.size(); ++i) {
            const _YClientInfo& client = clients.items[i];
            table.InsertRow(i, FieldText(client.name).c_str(), FieldText(client.operatingSystem).c_str(),
                            client.inactive == 0 ? "Yes" : "No");
        }
    }
    if (code == kSuccess) {
        table.Sort(0);
        table.Print();
    }
    // This listing prints before it closes the session.
    if (Stop stop = frame.Close()) code = stop.code();
    return code;
}
