// ylist sp: the names of every storage policy of the Hubcell, in the
// Hubserve's order.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistStoragePolicyInfo = {
    .name = "sp",
    .description = "Lists down all (types of) storage policies available in the hubcell",
    .hasOptions = true,
    .count = 4,
    .entries = {kHubserverHelpEntry, kTokenFileHelpEntry, kTokenHelpEntry, kHelpHelpEntry}};

int yclListSPs(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    _YInitializeParameters connection;
    OutputFormatter formatter("sp", mode, out);
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);
    SessionOptions session;

    int code = ReadOptions(*parser, formatter, ylistStoragePolicyInfo, connection, session, nullptr);
    if (code >= 0) return code;
    if ((code = ApplySessionOptions(formatter, session, connection)) >= 0) return code;

    SdkSession sdk(formatter);
    if (!sdk.Open(connection)) return 2;
    SdkArray<_YStoragePolicyInfo> policies;
    if (YSDKResult result = YSDKGetStoragePolicies(&policies.items, &policies.count))
        return SdkFailed(formatter, result);
    if (!sdk.Close()) return 2;
    PrintNames(formatter, policies);
    return 0;
}
