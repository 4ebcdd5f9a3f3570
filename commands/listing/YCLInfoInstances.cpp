// yinfo instance: the properties of one instance.

#include <list>

#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

int yclInfoInstances(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("instance", args, mode, out, argvMode, argv, argc);
    DrillDown drill;
    bool wholeDescription = false;
    // The help does not show -desc, which the command takes.
    if (Stop stop = frame.ReadOptions({"Displays information about a given instance under the given client and Datapod",
                                       {Option::Hubserver(), {"c", drill.clientName, kClientHelp},
                                        {"a", drill.agentTypeName, kAgentTypeHelp},
                                        {"i", drill.instanceName, kInstanceHelp}, Option::TokenFile(),
                                        Option::Token(), Option::Help(), {"desc", wholeDescription, kHidden}}}))
        return stop.code();
    g_evDebug.debugLvl(10, "Command Line Input:\nHS Name:[%s]\nClient Name:[%s]\nDatapod:[%s]\nInstance Name:[%s]",
                       frame.session.host.c_str(), drill.clientName.c_str(), drill.agentTypeName.c_str(),
                       drill.instanceName.c_str());
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = RequireClientAndAgentType(frame.out, frame.help, drill)) return stop.code();
    if (drill.instanceName.empty()) return NotSpecified(frame.out, frame.help, "Instance").code();
    if (Stop stop = ResolveInSession(frame, drill, {DrillDownLevel::Instances, false})) return stop.code();

    const _YInstanceInfo* instance = FindShown(frame.out, drill.instances, drill.instanceName, "Instance");
    if (!instance) return kFailure;
    const std::string commandLinePolicy = FieldText(instance->commandLineStoragePolicy);
    const std::string logPolicy = FieldText(instance->logStoragePolicy);
    std::list<Property> oracleLines;
    if (IsOracleType(drill.agentType))
        oracleLines = {TextProperty("Commandline storage policy", commandLinePolicy.c_str()),
                       TextProperty("Log storage policy", logPolicy.c_str())};
    ShowProperties(frame.out, wholeDescription, *instance, {}, oracleLines);
    return kSuccess;
}
