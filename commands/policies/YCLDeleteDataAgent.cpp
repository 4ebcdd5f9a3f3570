// ydelete dataagent: deconfigures one Datapod of a client and then deletes it,
// or with -deconfigure only deconfigures it. The operator confirms on the
// console first, unless -y is given.

#include <string>

#include "kslib/Console.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kDeconfigure = 4;
constexpr int kDelete = 2;
// The agent type name is looked up from a buffer of this size, terminator included.
constexpr size_t kAgentTypeBuffer = 1024;

// The y/n question; a "no", or a console that cannot be read, aborts with 0.
Stop Confirm(OutputFormatter& out, bool deconfigureOnly, const std::string& agentTypeName) {
    YKsConsole console(true);
    const char* question = deconfigureOnly
                               ? "This command deconfigures the Datapod, do you want to continue (y/n) ? [n]"
                               : "This command deconfigures and deletes the Datapod, do you want to continue (y/n) ? [n]";
    if (console.ReadYesNo(question, YKsConsole::kNo) == YKsConsole::kNo) {
        out.SPrintf("Operation aborted.\n");
        g_evDebug.debugLvl(1, "Operation aborted.");
        return StopWith(kSuccess);
    }
    g_evDebug.debugLvl(10, "Operation on Datapod[%s] Confirmed.", agentTypeName.c_str());
    return kGoOn;
}

Stop Configure(OutputFormatter& out, _YConfigureClientParameters& request, int operation, int stepFlag) {
    request.operation = operation;
    request.stepFlag = stepFlag;
    if (YSDKResult result = YSDKConfigureClient(&request)) return SdkFailed(out, result);
    return kGoOn;
}

}  // namespace

int yclDeleteDataAgent(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                       int argc) {
    // Errors carry the word "client"; the help and usage name the command itself.
    CommandFrame frame("client", args, mode, out, argvMode, argv, argc);
    frame.help.name = "dataagent";
    std::string clientName;
    std::string agentTypeName;
    bool withoutQuestion = false;
    bool deconfigureOnly = false;
    if (Stop stop = frame.ReadOptions(
            {"Deconfigures and Deletes an Datapod in a given client",
             {Option::Hubserver(),
              {"c", clientName, kClientHelp},
              {"a", agentTypeName, {"Datapod", "Datapod name "}},
              {"deconfigure", deconfigureOnly, Optional({nullptr, "Only deconfigures an Datapod"})},
              {"y", withoutQuestion, Optional({nullptr, "Delete without confirmation"})},
              Option::TokenFile(),
              Option::Token(),
              Option::Help()}}))
        return stop.code();

    OutputFormatter& output = frame.out;
    g_evDebug.debugLvl(10, "Command Line Input:HS Name:[%s],Client Name:[%s],Datapod Name:[%s],Operation :[%s]",
                       frame.session.host.c_str(), clientName.c_str(), agentTypeName.c_str(),
                       deconfigureOnly ? "Deconfigure Only" : "Deconfigure and Delete");
    if (!withoutQuestion) {
        if (Stop stop = Confirm(output, deconfigureOnly, agentTypeName)) return stop.code();
    }
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (clientName.empty()) return NotSpecified(output, frame.help, "Client name").code();
    if (agentTypeName.empty()) return NotSpecified(output, frame.help, "Datapod").code();
    // The agent types are asked for with the client's name as typed.
    _YGetApplicationTypesParameters agentRequest;
    if (!CopyField(output, agentRequest.clientName, clientName, "Client name") ||
        !FitsField(output, kAgentTypeBuffer, agentTypeName, "Datapod"))
        return kUsageError;
    int agentType = 0;
    if (!KnownAgentType(output, agentTypeName, agentType)) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YClientInfo> clients;
    if (Stop stop = Listed(output, YSDKGetClients(&clients.items, &clients.count, "", 0), clients)) return stop.code();
    // The last client of the name in any case, unless one is spelled exactly so.
    const int index = FindNamed(clients, clientName, Match::Last, Names::ExactFirst);
    if (index < 0) return InvalidName(output, "Client", clientName).code();
    const _YClientInfo& client = clients.items[index];
    if (client.inactive == 1 && deconfigureOnly) {
        output.SPrintf("Client already de-configured\n");
        return kSuccess;
    }
    agentRequest.clientId = client.id;
    _YAppTypeInfo agent;
    if (!validateAppType(agentRequest, agentType, output, agent)) return kFailure;
    if (agent.inactive == 1 && deconfigureOnly) {
        output.SPrintf("Agent already de-configured\n");
        return kSuccess;
    }

    _YConfigureClientParameters request;
    request.clientId = client.id;
    request.appType = agentType;
    if (agent.inactive == 0) {
        if (Stop stop = Configure(output, request, kDeconfigure, 1)) return stop.code();
    }
    if (deconfigureOnly) {
        output.SPrintf("Deconfigured the Datapod successfully.\n");
        g_evDebug.debugLvl(1, "Deconfigured the Datapod successfully.\n");
    } else {
        if (Stop stop = Configure(output, request, kDelete, 0)) return stop.code();
        output.SPrintf("Deleted the Datapod successfully.\n");
        g_evDebug.debugLvl(10, "Deleted the Datapod successfully.\n");
    }
    if (Stop stop = frame.Close()) return stop.code();
    return kSuccess;
}
