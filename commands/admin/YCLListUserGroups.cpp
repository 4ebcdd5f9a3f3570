// ylist usergroup: lists the names of every user group of the Hubcell, in
// the order the Hubserve keeps them, one a line without a header.

#include <string>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclListUserGroups(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("usergroup", args, mode, out, argvMode, argv, argc);
    if (Stop stop = frame.ReadOptions({"Lists down all the user groups configured in the hubcell",
                                       {Option::Hubserver(), Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    const _YGetOrvantaUserGroupsParameters everyGroup;
    SdkArray<_YOrvantaUserGroupInfo> groups;
    if (Stop stop = Listed(frame.out, YSDKGetOrvantaUserGroups(&everyGroup, &groups.items, &groups.count), groups))
        return stop.code();
    if (Stop stop = frame.Close()) return stop.code();
    PrintNames(frame.out, groups);
    return kSuccess;
}
