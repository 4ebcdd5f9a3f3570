// ydelete sp: deletes one storage policy given by name. A policy that serves
// another as its active incremental storage policy is refused; before
// deleting, the operator confirms that archived data will be pruned, unless
// -skc is given.

#include "sdk/YSDK.h"
#include "services/ArchiveConfirmation.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The policy to delete: the one spelled exactly as typed, else the one of the
// name in another case (several are ambiguous). A policy that is another's
// active incremental storage policy is refused at once.
Stop FindPolicy(OutputFormatter& out, EntityList<StoragePolicies>& policies, const std::string& name, int& index) {
    if (Stop stop = LookUpEntity<StoragePolicies>(out, policies, name, {.names = Names::ExactFirst}, index))
        return stop;
    if (policies.items[index].isIncremental == 0) return kGoOn;
    out.DisplayError(kErrActiveIncrementalPolicy,
                     "Cannot delete   %s. This Storage Policy is an active Incremental Storage Policy for "
                     "another Storage Policy",
                     name.c_str());
    return StopWith(kFailure);
}

struct DeleteSPArgs {
    std::string policy;
    bool skipConfirmation = false;

    static const RecordFields<DeleteSPArgs>& fields();
};

using Args = DeleteSPArgs;
const RecordFields<Args>& DeleteSPArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "sp", .label = "[", .field = &Args::policy,
         .help = {"storagepolicy", "Name of the Storage policy to be deleted"}, .ending = "]"},
        {.option = "skc", .field = &Args::skipConfirmation,
         .help = Optional({"skip confirmation", "skips confirmation"})},
    }};
    return fields;
}

// What the help record leaves unsaid: when the question -skc skips is asked.
constexpr const char* kSkipNotes =
    "The command asks for a typed yes or no only when the Hubserve reports that deleting the policy would\n"
    "prune the data of archiver jobs or of reference copy jobs (once for each); otherwise it deletes without\n"
    "a question. -skc deletes without asking the Hubserve and without the question.\n";

}  // namespace

int yclDeleteSP(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("sp", args, mode, out, argvMode, argv, argc);
    ArchiveConfirmation confirmation;
    Args record;
    CommandOptions options =
        RecordOptions(frame, record, "Deletes a Storage policy", {"hs", "sp", "tf", "tk", "skc", "h"});
    options.notes = kSkipNotes;
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    OutputFormatter& output = frame.out;
    if (record.policy.empty()) return NotSpecified(output, frame.help, "Storage Policy name").code();
    // The request carries the name as typed; one that does not fit is refused before the session.
    _YDeleteStoragePolicyParameters request;
    if (!CopyField(output, request.storagePolicyName, record.policy, "Storage Policy name")) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    EntityList<StoragePolicies> policies;
    int index = -1;
    if (Stop stop = FindPolicy(output, policies, record.policy, index)) return stop.code();
    request.storagePolicyId = policies.items[index].id;
    SetEntityField(confirmation.entity, EntityField::Type, kStoragePolicyEntity);
    SetEntityField(confirmation.entity, EntityField::StoragePolicyId, request.storagePolicyId);
    SetEntityField(confirmation.entity, EntityField::StoragePolicyName, record.policy);
    confirmation.AddEntity();

    if (!record.skipConfirmation) {
        switch (ConfirmArchivedDataDeletion(output, confirmation, kArchiverJobs | kReferenceCopyJobs)) {
        case Confirmation::Confirmed: break;
        case Confirmation::Declined: return kDeclined;
        case Confirmation::Failed: return kFailure;
        }
    }
    if (YSDKResult code = YSDKDeleteStoragePolicy_XML(&request)) return SdkFailed(output, code).code();
    output.SPrintf("Deleted storage policy successfully.\n");
    NameDeletedTwin(output, policies, index, "The storage policy deleted is");
    g_evDebug.debugLvl(10, "Deleted storage policy[%s] successfully.", record.policy.c_str());
    return frame.FinishSession(kSuccess);
}
