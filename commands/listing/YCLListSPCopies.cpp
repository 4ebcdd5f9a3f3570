// ylist spcopy: the names of the copies of one storage policy, in the
// Hubserve's order. The policy is found by its name without regard to case.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

static YCMDHelp ylistCopyInfo = {
    .name = "spcopy",
    .description = "Lists all the copies, primary and secondary, under the given storage policy",
    .hasOptions = true,
    .count = 5,
    .entries = {kHubserverHelpEntry,
                {"sp", "storagepolicy", "Storage policy name", true, false},
                kTokenFileHelpEntry,
                kTokenHelpEntry,
                kHelpHelpEntry}};

int yclListSPCopies(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
        int argc) {
    _YInitializeParameters connection;
    OutputFormatter formatter("spcopy", mode, out);
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc);
    SessionOptions session;
    std::string policyName;
    _YGetStoragePolicycopiesParameters request;

    int code = ReadOptions(*parser, formatter, ylistCopyInfo, connection, session, {{"sp", policyName}});
    if (code >= 0) return code;
    if ((code = ApplySessionOptions(formatter, session, connection)) >= 0) return code;
    if (policyName.empty()) return MissingValue(formatter, "Storage Policy name not specified", ylistCopyInfo);
    // The request carries the name as typed.
    if (!CopyField(formatter, request.storagePolicyName, policyName, "Storage Policy name")) return 1;

    SdkSession sdk(formatter);
    if (!sdk.Open(connection)) return 2;
    SdkArray<_YStoragePolicyInfo> policies;
    if (YSDKResult result = YSDKGetStoragePolicies(&policies.items, &policies.count))
        return SdkFailed(formatter, result);
    // The last policy of that name in the Hubserve's order wins.
    if ((code = FindLastNamed(formatter, policies, policyName, "Invalid Storage Policy name %S",
                              request.storagePolicyId)) >= 0)
        return code;

    SdkArray<_YStoragePolicyCopyInfo> copies;
    if (YSDKResult result = YSDKGetStoragePolicyCopies(&request, &copies.items, &copies.count))
        return SdkFailed(formatter, result);
    if (!sdk.Close()) return 2;
    PrintNames(formatter, copies);
    return 0;
}
