// ydelete dataagent: deconfigures one Datapod of a client and then deletes it,
// or with -deconfigure only deconfigures it. The operator confirms on the
// console first, unless -y is given.

#include <string>

#include "kslib/Console.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kDeconfigure = 4;
constexpr int kDelete = 2;
// The agent type name is looked up from a buffer of this size, terminator included.
constexpr size_t kAgentTypeBuffer = 1024;

struct DeleteAgentArgs {
    std::string hubserve;
    std::string clientName;
    std::string agentTypeName;
    bool deconfigureOnly = false;
    bool withoutQuestion = false;

    static const RecordFields<DeleteAgentArgs>& fields();
};

using Args = DeleteAgentArgs;

std::string OperationShown(const Args& args) {
    return args.deconfigureOnly ? "Deconfigure Only" : "Deconfigure and Delete";
}

const RecordFields<Args>& DeleteAgentArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .label = "HS Name:[", .field = &Args::hubserve, .kind = FieldKind::Hubserve, .ending = "],"},
        {.option = "c", .label = "Client Name:[", .field = &Args::clientName, .help = kClientHelp, .ending = "],"},
        {.option = "a", .label = "Datapod Name:[", .field = &Args::agentTypeName, .help = {"Datapod", "Datapod name "},
         .ending = "],"},
        {.option = "deconfigure", .label = "Operation :[", .field = &Args::deconfigureOnly,
         .help = Optional({nullptr, "Only deconfigures an Datapod"}), .ending = "]", .show = OperationShown},
        {.option = "y", .field = &Args::withoutQuestion, .help = Optional({nullptr, "Delete without confirmation"})},
    }};
    return fields;
}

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
    Args record;
    const CommandOptions options =
        RecordOptions(frame, record, "Deconfigures and Deletes an Datapod in a given client",
                      {"hs", "c", "a", "deconfigure", "y", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();

    OutputFormatter& output = frame.out;
    AfterOptions(frame, record);
    if (!record.withoutQuestion) {
        if (Stop stop = Confirm(output, record.deconfigureOnly, record.agentTypeName)) return stop.code();
    }
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (record.clientName.empty()) return NotSpecified(output, frame.help, "Client name").code();
    if (record.agentTypeName.empty()) return NotSpecified(output, frame.help, "Datapod").code();
    // The agent types are asked for with the client's name as typed.
    _YGetApplicationTypesParameters agentRequest;
    if (!CopyField(output, agentRequest.clientName, record.clientName, "Client name") ||
        !FitsField(output, kAgentTypeBuffer, record.agentTypeName, "Datapod"))
        return kUsageError;
    int agentType = 0;
    if (!KnownAgentType(output, record.agentTypeName, agentType)) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    EntityList<Clients> clients;
    int index = -1;
    // The last client of the name in any case, unless one is spelled exactly so.
    if (Stop stop = LookUpEntity<Clients>(output, clients, record.clientName, {.names = Names::ExactFirst}, index))
        return stop.code();
    const _YClientInfo& client = clients.items[index];
    if (client.inactive == 1 && record.deconfigureOnly) {
        output.SPrintf("Client already de-configured\n");
        return kSuccess;
    }
    agentRequest.clientId = client.id;
    _YAppTypeInfo agent;
    if (!validateAppType(agentRequest, agentType, output, agent)) return kFailure;
    if (agent.inactive == 1 && record.deconfigureOnly) {
        output.SPrintf("Agent already de-configured\n");
        return kSuccess;
    }

    _YConfigureClientParameters request;
    request.clientId = client.id;
    request.appType = agentType;
    if (agent.inactive == 0) {
        if (Stop stop = Configure(output, request, kDeconfigure, 1)) return stop.code();
    }
    if (record.deconfigureOnly) {
        output.SPrintf("Deconfigured the Datapod successfully.\n");
        g_evDebug.debugLvl(1, "Deconfigured the Datapod successfully.\n");
    } else {
        if (Stop stop = Configure(output, request, kDelete, 0))
            return LeftDeconfigured(output, "Datapod", stop).code();
        output.SPrintf("Deleted the Datapod successfully.\n");
        NameDeletedTwin(output, clients, index, "The client whose Datapod was deleted is");
        g_evDebug.debugLvl(10, "Deleted the Datapod successfully.\n");
    }
    return frame.FinishSession(kSuccess);
}
