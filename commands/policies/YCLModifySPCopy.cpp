// ymodify spcopy: changes an existing copy of a storage policy. Its one
// operation, "add_datapath", adds a data path (media agent, library, drive
// pool, scratch pool) to the copy; the names are resolved to ids first.

#include "commands/policies/DataPath.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The operation word, compared with regard to case.
constexpr const char* kAddDataPath = "add_datapath";
constexpr int kAddDataPathOperation = 168;

struct ModifyCopyArgs {
    std::string hubserve;
    std::string policy;
    std::string copy;
    std::string operation;
    DataPathNames path;
    std::string incremental;  // only logged
    std::string dedupPath;    // not used
    int streams = 1;          // not used

    static const RecordFields<ModifyCopyArgs>& fields();
};

using Args = ModifyCopyArgs;
using PathRows = DataPathRows<Args>;
const RecordFields<Args>& ModifyCopyArgs::fields() {
    static const RecordFields<Args> fields{{
        PathRows::MediaAgent(),
        PathRows::Library(),
        {.option = "sp", .label = "\nStorage Policy Name:[", .field = &Args::policy,
         .help = {"storagepolicy", "Storage policy name"}, .ending = "]"},
        {.option = "spc", .label = "\nCopy Name:[", .field = &Args::copy,
         .help = {"copy", "Secondary copy name to be modified"}, .ending = "]"},
        {.option = "o", .label = "\nOperation:[", .field = &Args::operation,
         .help = {"operation", "The operation to perform"}, .ending = "]"},
        PathRows::DrivePool(),
        PathRows::ScratchPool(),
        {.option = "isp", .label = "\nIncremental storage policy name:[", .field = &Args::incremental, .ending = "]"},
        {.option = "hs", .label = "\n HS:[", .field = &Args::hubserve, .kind = FieldKind::Hubserve, .ending = "]"},
        {.option = "ddpath", .field = &Args::dedupPath},
        {.option = "nstr", .field = &Args::streams},
    }};
    return fields;
}

// What the help record leaves unsaid: the one word of -o, and the options it hides.
constexpr const char* kOperationNotes =
    "-o takes one word, add_datapath, in this case alone: it adds the data path of -m and -l, with the drive\n"
    "pool -d and the scratch pool -srp (which a magnetic library does without), to the copy. -isp, -ddpath and\n"
    "-nstr are taken and change nothing.\n";

// The checks before the session: the required names, those of the
// operation, and every text against the field it is sent in.
Stop CheckOptions(CommandFrame& frame, const Args& a) {
    OutputFormatter& out = frame.out;
    if (a.policy.empty()) return NotSpecified(out, frame.help, "Storage Policy name");
    if (a.copy.empty()) return NotSpecified(out, frame.help, "Storage Policy Copy name");
    if (a.operation.empty()) {
        out.DisplayError(kErrMissingValue, "Operation is not specified");
        frame.Usage();
        return StopWith(kUsageError);
    }
    if (a.operation == kAddDataPath) {
        if (a.path.mediaAgent.empty()) return NotSpecified(out, frame.help, "Media Agent name");
        if (a.path.library.empty()) return NotSpecified(out, frame.help, "Library name");
    }
    return kGoOn;
}

// The request as the names were typed; the ids are filled once resolved.
bool FillNames(OutputFormatter& out, const Args& a, _YSetStoragePolicyCopyParameters& request) {
    return CopyField(out, request.storagePolicyName, a.policy, "Storage Policy name") &&
           CopyField(out, request.copyName, a.copy, "Storage Policy Copy name") &&
           CopyDataPathNames(out, a.path, request);
}

// The last policy and the last copy of the typed names, in any case.
Stop FindPolicyAndCopy(OutputFormatter& out, const Args& a, _YSetStoragePolicyCopyParameters& request) {
    if (Stop stop = LookUpId<StoragePolicies>(out, a.policy, {.notFound = "Storage Policy name %s is not found"},
                                              request.storagePolicyId))
        return stop;
    _YGetStoragePolicycopiesParameters copiesRequest;
    copiesRequest.storagePolicyId = request.storagePolicyId;
    std::memcpy(copiesRequest.storagePolicyName, request.storagePolicyName, sizeof copiesRequest.storagePolicyName);
    return LookUpId<StoragePolicyCopies>(out, a.copy, {}, request.copyId, copiesRequest);
}

}  // namespace

int yclModifySPCopy(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("sp", args, mode, out, argvMode, argv, argc);
    // Errors carry the word "sp"; the help and usage name the command itself.
    frame.help.name = "spcopy";
    Args a;
    CommandOptions options = RecordOptions(frame, a, "Modifies a existing storage policy copy",
                                           {"hs", "sp", "spc", "o", "m", "l", "d", "srp", "tf", "tk", "h"});
    options.notes = kOperationNotes;
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, a)) return stop.code();
    if (Stop stop = CheckOptions(frame, a)) return stop.code();
    _YSetStoragePolicyCopyParameters request;
    if (!FillNames(frame.out, a, request)) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = FindPolicyAndCopy(frame.out, a, request)) return stop.code();
    // Another operation word is refused only once the policy and copy were found.
    if (a.operation != kAddDataPath) return InvalidValue(frame.out, "operation", a.operation, kFailure).code();
    DataPathIds path;
    DataPathIds noSilo = kUnresolvedSiloPath;
    if (Stop stop = ResolveMediaAgents(frame.out, a.path, nullptr, path, noSilo)) return stop.code();
    if (Stop stop = ResolvePrimaryPools(frame.out, frame.help, a.path, DrivePoolMatch::First, path)) return stop.code();

    request.operation = kAddDataPathOperation;
    SetDataPathIds(request, path);
    _YSetStoragePolicyCopyInfo info;
    if (YSDKResult code = YSDKAddDataPath_XML(&request, &info)) return SdkFailed(frame.out, code).code();
    frame.out.SPrintf("Modified storage policy copy successfully.\n");
    g_evDebug.debugLvl(1, "Modified storage policy [%s] and copy [%s] successfully.", a.policy.c_str(),
                       a.copy.c_str());
    return frame.FinishSession(kSuccess);
}
