// ylist clientgroup: the names of every client group of the Hubcell, in the
// Hubserve's order.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclListClientGroups(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("clientgroup", args, mode, out, argvMode, argv, argc);
    if (Stop stop = frame.ReadOptions(
            {"Lists down all the client computer groups configured in the hubcell",
             {Option::Hubserver(), Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YClientGroupInfo> groups;
    if (Stop stop = Listed(frame.out, YSDKGetClientGroups(&groups.items, &groups.count), groups)) return stop.code();
    if (Stop stop = frame.Close()) return stop.code();
    PrintNames(frame.out, groups);
    return kSuccess;
}
