// yoperation dock: confirms the registration of a client that is already
// registered, as a roaming client when -roaming is exactly "yes". The client
// of exactly the typed name wins, else the last one in another case; a
// deconfigured client is refused.

#include <string>

#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

int yclDockClient(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("dock", args, mode, out, argvMode, argv, argc);
    std::string clientName;
    std::string roaming;
    if (Stop stop = frame.ReadOptions({"Confirms registration of a client that is already registered.",
                                       {Option::Hubserver(),
                                        {"c", clientName, {"Client name", "Name of the registered client to confirm"}},
                                        {"roaming", roaming, Optional({"yes/no", "Flag to indicate roaming client"})},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        Option::Help()}}))
        return stop.code();

    OutputFormatter& output = frame.out;
    g_evDebug.debugLvl(10, "Command Line Input: Client Name : [%s]", clientName.c_str());
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (clientName.empty()) {
        output.SPrintf("Error: Failed to read client name\n");
        g_evDebug.debugLvl(0, "Error: Failed to read client name from console\n");
        return kUsageError;
    }
    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YClientInfo> clients;
    int index = -1;
    if (Stop stop = LookUpEntity<Clients>(output, clients, clientName, {.names = Names::ExactFirst}, index))
        return stop.code();
    if (Stop stop = RefuseDeconfigured(output, clients.items[index])) return stop.code();
    if (YSDKResult result = YSDKDockClient(clients.items[index].id, roaming == "yes" ? 1 : 0))
        return SdkFailed(output, result).code();
    output.SPrintf("Confirmed client registration successfully.\n");
    g_evDebug.debugLvl(10, "Confirmed client registration successfully.\n");
    return frame.FinishSession(kSuccess);
}
