// ydelete spcopy: deletes one copy of a storage policy, both given by name.
// The primary copy is refused, and so is the primary snap copy while another
// snap copy of the policy exists. The operator always confirms that archived
// data will be pruned: there is no option to skip the question.

#include <algorithm>

#include "sdk/YSDK.h"
#include "services/ArchiveConfirmation.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The id of the last policy of the typed name: exactly as typed when a policy
// has exactly that name, else in any case.
Stop FindPolicy(OutputFormatter& out, const std::string& name, int& policyId) {
    return LookUpId<StoragePolicies>(out, name, {.names = Names::ExactFirst}, policyId);
}

Stop Refuse(OutputFormatter& out, const char* message) {
    out.DisplayError(kErrInvalidArgument, "%s", message);
    return StopWith(kFailure);
}

// The copy to delete, by the rule of the policy's name, and whether it may be
// deleted: never the primary copy, and the primary snap copy only while the
// policy has no other snap copy.
Stop FindCopy(OutputFormatter& out, _YGetStoragePolicycopiesParameters& listRequest, const std::string& name,
              EntityList<StoragePolicyCopies>& copies, int& index) {
    if (Stop stop =
            LookUpEntity<StoragePolicyCopies>(out, copies, name, {.names = Names::ExactFirst}, index, listRequest))
        return stop;
    const _YStoragePolicyCopyInfo* chosen = &copies.items[index];
    const bool secondarySnapExists = std::any_of(copies.begin(), copies.end(), [](const _YStoragePolicyCopyInfo& copy) {
        return copy.isPrimary == 0 && copy.isSnap != 0;
    });
    if (chosen->isPrimary != 0 && chosen->isSnap == 0) return Refuse(out, "Primary copy cannot be deleted");
    if (chosen->isPrimary != 0 && secondarySnapExists)
        return Refuse(out, "Primary snap copy cannot be deleted when secondary snap copy eixsts");
    return kGoOn;
}

struct DeleteCopyArgs {
    std::string hubserve;
    std::string policy;
    std::string copy;

    static const RecordFields<DeleteCopyArgs>& fields();
};

using Args = DeleteCopyArgs;
const RecordFields<Args>& DeleteCopyArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .label = "HS Name[", .field = &Args::hubserve, .kind = FieldKind::Hubserve, .ending = "],"},
        {.option = "sp", .label = "Storage Policy Name:[", .field = &Args::policy,
         .help = {"storagepolicy", "Storage policy name"}, .ending = "],"},
        {.option = "spc", .label = "Storage Policy Copy Name:[", .field = &Args::copy,
         .help = {"copy", "Name of the Storage policy copy to be deleted"}, .ending = "]"},
    }};
    return fields;
}

}  // namespace

int yclDeleteSPCopy(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                    int argc) {
    CommandFrame frame("spcopy", args, mode, out, argvMode, argv, argc);
    ArchiveConfirmation confirmation;
    Args record;
    const CommandOptions options =
        RecordOptions(frame, record, "Deletes a Storage policy copy", {"hs", "sp", "spc", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    OutputFormatter& output = frame.out;
    if (record.policy.empty()) return NotSpecified(output, frame.help, "Storage Policy name").code();
    if (record.copy.empty()) return NotSpecified(output, frame.help, "Storage Policy copy name").code();
    // The requests carry the names as typed; one that does not fit is refused before the session.
    _YGetStoragePolicycopiesParameters listRequest;
    _YDeleteStoragePolicyCopyParameters request;
    if (!CopyField(output, listRequest.storagePolicyName, record.policy, "Storage Policy name") ||
        !CopyField(output, request.storagePolicyName, record.policy, "Storage Policy name") ||
        !CopyField(output, request.copyName, record.copy, "Storage Policy copy name"))
        return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = FindPolicy(output, record.policy, listRequest.storagePolicyId)) return stop.code();
    request.storagePolicyId = listRequest.storagePolicyId;
    EntityList<StoragePolicyCopies> copies;
    int index = -1;
    if (Stop stop = FindCopy(output, listRequest, record.copy, copies, index)) return stop.code();
    request.copyId = copies.items[index].id;

    KsEntities::GenericEntity& entity = confirmation.entity;
    SetEntityField(entity, EntityField::Type, kCopyEntity);
    SetEntityField(entity, EntityField::StoragePolicyId, request.storagePolicyId);
    SetEntityField(entity, EntityField::StoragePolicyName, record.policy);
    SetEntityField(entity, EntityField::CopyId, request.copyId);
    SetEntityField(entity, EntityField::CopyName, record.copy);
    confirmation.AddEntity();
    switch (ConfirmArchivedDataDeletion(output, confirmation, kArchiverJobs | kReferenceCopyJobs)) {
    case Confirmation::Confirmed: break;
    case Confirmation::Declined: return kDeclined;
    case Confirmation::Failed: return kFailure;
    }
    if (YSDKResult code = YSDKDeleteStoragePolicyCopy_XML(&request)) return SdkFailed(output, code).code();
    output.SPrintf("Deleted storage policy copy successfully.\n");
    NameDeletedTwin(output, copies, index, "The storage policy copy deleted is");
    g_evDebug.debugLvl(1, "Deleted storage policy copy[%s] successfully", record.copy.c_str());
    return frame.FinishSession(kSuccess);
}
