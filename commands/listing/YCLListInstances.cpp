// ylist instance: the instances of an agent type on a client.

#include "services/CommandFrame.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

int yclListInstances(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("instance", args, mode, out, argvMode, argv, argc);
    DrillDown drill;
    if (Stop stop = frame.ReadOptions({"Lists down all the instances under the given client and Datapod",
                                       {Option::Hubserver(), {"c", drill.clientName, kClientHelp},
                                        {"a", drill.agentTypeName, kAgentTypeHelp}, Option::TokenFile(),
                                        Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = RequireClientAndAgentType(frame.out, frame.help, drill)) return stop.code();
    if (Stop stop = ResolveInSession(frame, drill, {DrillDownLevel::Instances, false})) return stop.code();

    PrintNames(frame.out, drill.instances);
    return kSuccess;
}
