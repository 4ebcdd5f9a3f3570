// ylist clientgroup: the names of every client group of the Hubcell, in the
// Hubserve's order.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistClientGroupInfo = {
    .name = "clientgroup",
    .description = "Lists down all the client computer groups configured in the hubcell",
    .hasOptions = true,
    .count = 4,
    .entries = {kHubserverHelpEntry, kTokenFileHelpEntry, kTokenHelpEntry, kHelpHelpEntry}};

int yclListClientGroups(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    _YInitializeParameters connection;
    OutputFormatter formatter("clientgroup", mode, out);
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);
    SessionOptions session;

    int code = ReadOptions(*parser, formatter, ylistClientGroupInfo, connection, session, nullptr);
    if (code >= 0) return code;
    if ((code = ApplySessionOptions(formatter, session, connection)) >= 0) return code;

    SdkSession sdk(formatter);
    if (!sdk.Open(connection)) return 2;
    SdkArray<_YClientGroupInfo> groups;
    if (YSDKResult result = YSDKGetClientGroups(&groups.items, &groups.count)) return SdkFailed(formatter, result);
    if (!sdk.Close()) return 2;
    PrintNames(formatter, groups);
    return 0;
}
