// ylist mediaagent: the names of the media agents of the Hubcell, one a line,
// in the Hubserve's order.

#include "commands/medialist/NameListing.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclListMediaAgents(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("mediaagent", args, mode, out, argvMode, argv, argc);
    if (Stop stop = frame.ReadOptions({"Lists down all the media agents configured in the hubcell",
                                       {Option::Hubserver(), Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YMediaAgentInfo> agents;
    if (Stop stop = Listed(frame.out, YSDKGetMediaAgents(&agents.items, &agents.count), agents)) return stop.code();
    return PrintNameList(frame, agents, 20);
}
