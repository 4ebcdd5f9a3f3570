// ycreate sp: creates a storage policy with its primary data path and its
// optional incremental storage policy, deduplication path, stream count,
// silo-to-tape data path and DFM server. Every name is resolved to an id
// before the policy is created.

#include <strings.h>

#include "commands/policies/DataPath.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr size_t kLongestPolicyName = 100;

struct CreateSPArgs {
    std::string hubserve;
    std::string policy;
    DataPathNames path;
    std::string incremental;
    std::string dedupPath;
    int streams = 1;
    std::string siloBackup;
    DataPathNames silo;
    std::string dfmServer;

    static const RecordFields<CreateSPArgs>& fields();
};

using Args = CreateSPArgs;
using PathRows = DataPathRows<Args>;
const RecordFields<Args>& CreateSPArgs::fields() {
    static const RecordFields<Args> fields{{
        PathRows::MediaAgent(),
        PathRows::Library(),
        {.option = "sp", .label = "\nStorage Policy Name:[", .field = &Args::policy,
         .help = {"storagepolicy", "Storage policy name to be created"}, .ending = "]"},
        PathRows::DrivePool(),
        PathRows::ScratchPool(),
        {.option = "isp", .label = "\nIncremental storage policy name:[", .field = &Args::incremental,
         .help = Optional({"incstoragepolicy", "Incremental storage policy name"}), .ending = "]"},
        {.option = "hs", .label = "\n HS:[", .field = &Args::hubserve, .kind = FieldKind::Hubserve, .ending = "]"},
        PathRows::SiloBackup(),
        PathRows::SiloLibrary(),
        PathRows::SiloMediaAgent(),
        PathRows::SiloDrivePool(),
        PathRows::SiloScratchPool(),
        {.option = "dfmServerName", .label = "\ndfmServerName:[", .field = &Args::dfmServer,
         .help = Optional({"dfmServerName", "DFM server name"}), .ending = "]"},
        {.option = "ddpath", .field = &Args::dedupPath, .help = Optional({"deduppath", "Deduplication Path"})},
        // Sent as typed, yet not in the help; without a value it sends 0.
        {.option = "nstr", .field = &Args::streams, .kind = FieldKind::StoredNumber, .what = "Number of streams"},
    }};
    return fields;
}

// The checks before the session: the required names, the policy name's
// length, and every text against the field it is sent in.
Stop CheckOptions(CommandFrame& frame, const Args& a) {
    OutputFormatter& out = frame.out;
    if (a.policy.empty()) return NotSpecified(out, frame.help, "Storage Policy name");
    if (a.policy.size() > kLongestPolicyName) {
        out.DisplayError(kErrTooLong, "Storage policy name cannot be more than %d characters",
                         static_cast<int>(kLongestPolicyName));
        return StopWith(kUsageError);
    }
    if (!FitsNewName(out, kLongestPolicyName + 1, a.policy, "Storage policy name")) return StopWith(kUsageError);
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
bool FillNames(OutputFormatter& out, const Args& a, _YSetStoragePolicyParameters& request) {
    return CopyField(out, request.storagePolicyName, a.policy, "Storage Policy name") &&
           CopyDataPathNames(out, a.path, request) &&
           CopyField(out, request.incrementalStoragePolicyName, a.incremental, "Incremental storage policy name") &&
           CopyField(out, request.deduplicationPath, a.dedupPath, "Deduplication Path") &&
           CopySiloPathNames(out, a.silo, request) &&
           CopyField(out, request.dfmServerName, a.dfmServer, "DFM server name");
}

// No policy of that name in any case yet.
Stop RefuseDuplicate(OutputFormatter& out, const std::string& policy) {
    EntityList<StoragePolicies> policies;
    if (Stop stop = FetchEntities<StoragePolicies>(out, policies)) return stop;
    if (FindNamed(policies, policy, Match::First) >= 0) {
        out.DisplayError(kErrInvalidArgument, "Duplicate Storage Policy name %s", policy.c_str());
        return StopWith(kFailure);
    }
    return kGoOn;
}

Stop ResolveIncremental(OutputFormatter& out, const std::string& incremental, int& id) {
    id = 0;
    if (incremental.empty()) return kGoOn;
    return LookUpId<StoragePolicies>(out, incremental, {.word = "Incremental Storage Policy"}, id);
}

}  // namespace

int yclCreateSP(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("sp", args, mode, out, argvMode, argv, argc);
    Args a;
    const CommandOptions options =
        RecordOptions(frame, a, "Creates a new storage policy",
                      {"hs", "sp", "m", "l", "d", "srp", "isp", "tf", "tk", "ddpath", "siloBackup", "siloDPLib",
                       "siloDPMediaAgent", "siloDPDrivePool", "siloDPScratchPool", "dfmServerName", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, a)) return stop.code();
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
    return frame.FinishSession(kSuccess);
}
