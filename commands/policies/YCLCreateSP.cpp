// ycreate sp: creates a storage policy with its primary data path and its
// optional incremental storage policy, deduplication path, stream count,
// silo-to-tape data path and DFM server. Every name is resolved to an id
// before the policy is created.

#include <strings.h>

#include "commands/policies/DataPath.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr size_t kLongestPolicyName = 100;

struct CreateSPArgs {
    std::string policy;          // -sp
    DataPathNames path;          // -m, -l, -d, -srp
    std::string incremental;     // -isp
    std::string dedupPath;       // -ddpath
    int streams = 1;             // -nstr
    std::string siloBackup;      // -siloBackup
    DataPathNames silo;          // -siloDPMediaAgent, -siloDPLib, -siloDPDrivePool, -siloDPScratchPool
    std::string dfmServer;       // -dfmServerName
};

CommandOptions CreateSPOptions(CreateSPArgs& a) {
    return {"Creates a new storage policy",
            OptionList({{Option::Hubserver(), {"sp", a.policy, {"storagepolicy", "Storage policy name to be created"}}},
                        DataPathOptions(a.path),
                        {{"isp", a.incremental, Optional({"incstoragepolicy", "Incremental storage policy name"})},
                         Option::TokenFile(),
                         Option::Token(),
                         {"ddpath", a.dedupPath, Optional({"deduppath", "Deduplication Path"})}},
                        SiloOptions(a.siloBackup, a.silo),
                        {{"dfmServerName", a.dfmServer, Optional({"dfmServerName", "DFM server name"})},
                         Option::Help(),
                         // Sent as typed, yet not in the help.
                         {"nstr", a.streams, kHidden}}})};
}

// The checks before the session: the required names, the policy name's
// length, and every text against the field it is sent in.
Stop CheckOptions(CommandFrame& frame, const CreateSPArgs& a) {
    OutputFormatter& out = frame.out;
    if (a.policy.empty()) return NotSpecified(out, frame.help, "Storage Policy name");
    if (a.policy.size() > kLongestPolicyName) {
        out.DisplayError(kErrTooLong, "Storage policy name cannot be more than %d characters",
                         static_cast<int>(kLongestPolicyName));
        return StopWith(kUsageError);
    }
    if (a.path.mediaAgent.empty()) return NotSpecified(out, frame.help, "Media Agent name");
    if (a.path.library.empty()) return NotSpecified(out, frame.help, "Library name");
    const bool fits = DataPathNamesFit(out, a.path) &&
                      FitsField(out, kDataPathNameField, a.incremental, "Incremental storage policy name") &&
                      FitsField(out, kDataPathNameField, a.dedupPath, "Deduplication Path") &&
                      DataPathNamesFit(out, a.silo, true) &&
                      FitsField(out, kDataPathNameField, a.dfmServer, "DFM server name");
    return fits ? kGoOn : StopWith(kUsageError);
}

// The request as the names were typed; the ids are filled once resolved.
// The texts were checked to fit their fields before the session opened.
bool FillNames(OutputFormatter& out, const CreateSPArgs& a, _YSetStoragePolicyParameters& request) {
    return CopyField(out, request.storagePolicyName, a.policy, "Storage Policy name") &&
           CopyDataPathNames(out, a.path, request) &&
           CopyField(out, request.incrementalStoragePolicyName, a.incremental, "Incremental storage policy name") &&
           CopyField(out, request.deduplicationPath, a.dedupPath, "Deduplication Path") &&
           CopySiloPathNames(out, a.silo, request) &&
           CopyField(out, request.dfmServerName, a.dfmServer, "DFM server name");
}

// No policy of that name in any case yet.
Stop RefuseDuplicate(OutputFormatter& out, const std::string& policy) {
    SdkArray<_YStoragePolicyInfo> policies;
    if (Stop stop = Listed(out, YSDKGetStoragePolicies(&policies.items, &policies.count), policies)) return stop;
    if (FindNamed(policies, policy, Match::First) >= 0) {
        out.DisplayError(kErrInvalidArgument, "Duplicate Storage Policy name %s", policy.c_str());
        return StopWith(kFailure);
    }
    return kGoOn;
}

Stop ResolveIncremental(OutputFormatter& out, const std::string& incremental, int& id) {
    id = 0;
    if (incremental.empty()) return kGoOn;
    SdkArray<_YStoragePolicyInfo> policies;
    if (Stop stop = Listed(out, YSDKGetStoragePolicies(&policies.items, &policies.count), policies)) return stop;
    return FindLastNamed(out, policies, incremental, "Incremental Storage Policy", id);
}

}  // namespace

int yclCreateSP(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("sp", args, mode, out, argvMode, argv, argc);
    CreateSPArgs a;
    if (Stop stop = frame.ReadOptions(CreateSPOptions(a))) return stop.code();
    g_evDebug.debugLvl(10,
                       "Command Line Input:\nMedia Agent Name:[%s]\nMedia Library:[%s]\nStorage Policy Name:[%s]\n"
                       "Drive Pool Name:[%s]\nScratch Pool Name:[%s]\nIncremental storage policy name:[%s]\n HS:[%s]\n"
                       "EnableSILOBackup:[%s]\nSiloDPLibName:[%s]\nSiloDPMAName:[%s]\nSiloDrivePoolName:[%s]\n"
                       "SiloScratchPoolName:[%s]\ndfmServerName:[%s]",
                       a.path.mediaAgent.c_str(), a.path.library.c_str(), a.policy.c_str(), a.path.drivePool.c_str(),
                       a.path.scratchPool.c_str(), a.incremental.c_str(), frame.session.host.c_str(),
                       a.siloBackup.c_str(), a.silo.library.c_str(), a.silo.mediaAgent.c_str(),
                       a.silo.drivePool.c_str(), a.silo.scratchPool.c_str(), a.dfmServer.c_str());
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = CheckOptions(frame, a)) return stop.code();
    const bool silo = strcasecmp(a.siloBackup.c_str(), "y") == 0;
    _YSetStoragePolicyParameters request;
    if (!FillNames(frame.out, a, request)) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = RefuseDuplicate(frame.out, a.policy)) return stop.code();
    DataPathIds path;
    DataPathIds siloPath = kUnresolvedSiloPath;
    if (Stop stop = ResolveMediaAgents(frame.out, a.path, silo ? &a.silo : nullptr, path, siloPath)) return stop.code();
    if (Stop stop = ResolvePrimaryPools(frame.out, frame.help, a.path, DrivePoolMatch::First, path)) return stop.code();
    if (Stop stop = ResolveIncremental(frame.out, a.incremental, request.incrementalStoragePolicyId)) return stop.code();
    if (silo) {
        if (Stop stop = ResolveSiloPath(frame.out, frame.help, a.path, a.silo, siloPath)) return stop.code();
    }

    request.operation = 1;
    request.storagePolicyId = 0;
    SetDataPathIds(request, path);
    request.streams = a.streams;
    SetSiloPathIds(request, silo, siloPath);
    _YSetStoragePolicyInfo info;
    if (YSDKResult code = YSDKSetStoragePolicy_XML(&request, &info)) return SdkFailed(frame.out, code).code();
    frame.out.SPrintf("Created storage policy successfully.\n");
    g_evDebug.debugLvl(1, "Created storage policy[%s] successfully.", a.policy.c_str());
    if (Stop stop = frame.Close()) return stop.code();
    return kSuccess;
}
