// yoperation checkready: reports how ready one client is, as its summary, its
// detailed report or both, and answers the verdict: 0 ready, 3 partly ready,
// 4 not ready.

#include <string>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kPartlyReady = 3;
constexpr int kNotReady = 4;

}  // namespace

int yclCheckReadiness(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("checkready", args, mode, out, argvMode, argv, argc);
    std::string clientName;
    bool summary = false;
    bool detail = false;
    if (Stop stop =
            frame.ReadOptions({"Gives report of the readiness of  the client",
                               {Option::Hubserver(),
                                {"c", clientName, kClientHelp},
                                {"sm", summary, Optional({"summary", "Displays summary of check readiness"})},
                                {"dt", detail, Optional({"detail", "Displays detailed report on check readiness"})},
                                Option::TokenFile(),
                                Option::Token(),
                                Option::Help()}}))
        return stop.code();

    OutputFormatter& output = frame.out;
    if (Stop stop = frame.ApplySession(kTokenConflictTk)) return stop.code();
    if (clientName.empty()) {
        output.DisplayError(kErrMissingValue, "Clientname cannot be empty");
        return kUsageError;
    }
    if (Stop stop = frame.Open()) return stop.code();
    EntityList<Clients> clients;
    int index = -1;
    if (Stop stop =
            LookUpEntity<Clients>(output, clients, clientName,
                                  {.match = Match::First, .notFound = "Invalid Client name [%S]"}, index, clientName))
        return stop.code();
    _YCheckReadiness request;
    request.clientId = clients.items[index].id;
    _YCheckReadinessInfo info;
    if (YSDKResult result = YSDKCheckReadiness(&request, &info)) return SdkFailed(output, result).code();

    if (!summary && !detail) summary = true;
    if (summary) output.SPrintfYwstring("Summary:%S", &info.summary);
    if (detail) output.SPrintfYwstring("Detailed Report:%S", &info.detailedReport);
    if (!info.ready) return info.partlyReady ? kPartlyReady : kNotReady;
    if (Stop stop = frame.Close()) return stop.code();
    return kSuccess;
}
