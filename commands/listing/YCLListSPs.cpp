// ylist sp: the names of every storage policy of the Hubcell, in the
// Hubserve's order.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclListSPs(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("sp", args, mode, out, argvMode, argv, argc);
    if (Stop stop = frame.ReadOptions(
            {"Lists down all (types of) storage policies available in the hubcell",
             {Option::Hubserver(), Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YStoragePolicyInfo> policies;
    if (Stop stop = Listed(frame.out, YSDKGetStoragePolicies(&policies.items, &policies.count), policies))
        return stop.code();
    if (Stop stop = frame.Close()) return stop.code();
    PrintNames(frame.out, policies);
    return kSuccess;
}
