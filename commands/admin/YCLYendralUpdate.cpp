// yoperation automaticupdate: has the Hubserve start an automatic update job,
// or with -upgrade an upgrade job, on one client or media agent, with a
// reboot when asked, and prints the new job's id. Without -hs the platform's
// Hubserve host is used.
//
// The target is the client of the name, else the media agent; a record of
// exactly the typed name wins, else the last one in another case. A name in
// neither list stands for the Hubserve itself (client id 2) only when it is
// the Hubserve client name this machine is configured with, and the session
// token is valid: a mistyped name never updates or reboots another machine.

#include <string>

#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/JobOutput.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The client id that stands for the Hubserve itself.
constexpr int kHubserveClientId = 2;
// Positions in the request's option text.
constexpr size_t kUpgradePosition = 17;
constexpr size_t kOptionsEnd = 19;

// Whether the name stands for the Hubserve: it is the configured Hubserve
// client name, and the session's token information is valid.
bool NamesTheHubserve(CommandFrame& frame, const std::string& name) {
    char configured[1024] = {};
    if (!KSPlatformInfo::findHubServerClientName(configured, sizeof configured) || name != configured) return false;
    _YSDKTokenFileContents contents;
    bool valid = false;
    const YSDKResult result = getYSDKTokenInfoWrapper(&contents, frame.connection.hubserveHost,
                                                      frame.connection.tokenFile, frame.connection.token, &valid);
    WipeSecret(contents.credential, sizeof contents.credential);
    return result == 0 && valid;
}

// The id of the client, the media agent or the Hubserve the name stands for.
Stop FindTarget(CommandFrame& frame, const std::string& name, int& id) {
    OutputFormatter& out = frame.out;
    EntityList<Clients> clients;
    if (Stop stop = FetchEntities<Clients>(out, clients)) return stop;
    int index = FindNamed(clients, name, Match::Last, Names::ExactFirst);
    if (index == kAmbiguousName) return NameNotFound(out, index, "Client", name);
    if (index >= 0) {
        id = clients.items[index].id;
        return kGoOn;
    }
    EntityList<MediaAgents> mediaAgents;
    if (Stop stop = FetchEntities<MediaAgents>(out, mediaAgents)) return stop;
    index = FindNamed(mediaAgents, name, Match::Last, Names::ExactFirst);
    if (index == kAmbiguousName) return NameNotFound(out, index, "Client", name);
    if (index >= 0) {
        id = mediaAgents.items[index].id;
        return kGoOn;
    }
    if (!NamesTheHubserve(frame, name)) return InvalidName(out, "Client", name);
    id = kHubserveClientId;
    return kGoOn;
}

}  // namespace

int yclYendralUpdate(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("automaticupdate", args, mode, out, argvMode, argv, argc);
    std::string clientName;
    bool upgrade = false;
    bool reboot = false;
    if (Stop stop = frame.ReadOptions({"Runs Automatic Update/Upgrade operation on a given client",
                                       {Option::Hubserver(),
                                        {"c", clientName, kClientHelp},
                                        {"upgrade", upgrade, Optional({nullptr, "Option to upgrade the client"})},
                                        {"reboot", reboot, Optional({nullptr, "Option to reboot the client"})},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        Option::Help()}}))
        return stop.code();

    OutputFormatter& output = frame.out;
    g_evDebug.debugLvl(10, "Command Line Input:Client Name:[%s]", clientName.c_str());
    if (frame.session.host.empty())
        if (Stop stop = UseConfiguredHubserve(frame)) return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (clientName.empty()) return NotSpecified(output, frame.help, "Client name").code();
    _YYendralUpdateParameters request;
    if (!CopyField(output, request.clientName, clientName, "Client name")) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = FindTarget(frame, clientName, request.clientId)) return stop.code();
    if (upgrade) request.options[kUpgradePosition] = '1';
    request.options[kOptionsEnd] = '\0';
    if (upgrade) g_evDebug.debugLvl(10, "upgrade job[%s]", request.options);
    request.reboot = reboot;
    _YYendralUpdateInfo info;
    if (YSDKResult result = YSDKYendralUpdate(&request, &info)) return SdkFailed(output, result).code();
    return frame.FinishSession(PrintJobId(output, info.jobId));
}
