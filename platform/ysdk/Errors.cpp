#include "ysdk/Errors.h"

#include <atomic>

#include "kslib/CodeTexts.h"
#include "sdk/YSDK.h"

namespace ysdk {

namespace {

// A text that a command fills with values holds "%s" where each goes, and a
// text that a command completes with a sentence of its own has no final
// period (0x202 gets ". Try again by providing missing commandline option -hsn").
constexpr kslib::CodeText<YSDKResult> kTexts[] = {
    {0, "The operation completed successfully."},
    {12, "The Hubserve returned no records."},
    {0x202, "The Hubserve cannot be reached"},
    {0x204, "The wait for the job timed out before the job finished."},
    {0x205, "The job to wait for is not known to the job controller."},
    {0x206, "The job finished without completing."},
    {0x207, "The wait for the job was interrupted: the session has ended."},
    {0x301, "The operation is not supported."},
    {0x306, "The operation is not allowed on the default backup set."},
    {0x307, "The client is deconfigured."},
    {0x308, "The Datapod is deconfigured on the client."},
    {0x309, "The operation is not allowed on an on-demand backup set."},
    // Filled with the file's name and the option word "af".
    {0x30a, "Unable to open the file [%s] given with the option -%s."},
    {0x30b, "The source paths file cannot be read."},
    {0x30c, "The operation is not allowed on the default subclient."},
    {0x30f, "The storage policy is not of the kind the operation needs."},
    {0x311, "A whole root cannot be given as subclient content."},
    {0x315, "The date-time is out of range."},
    {0x316, "The date-time does not exist."},
    {0x318, "The filter paths file cannot be read."},
    {0x320, "The subclient content is not in the form the Datapod needs."},
    // Filled with the content entry.
    {0x321, "The subclient content [%s] was not found among the discovered contents."},
    // Filled with the file's name and the option word "af".
    {0x401, "The file [%s] given with the option -%s holds a volume id of 0 or an empty mount path."},
    {kNotSignedIn, "Not signed in to the Hubserve, or the session has ended. Sign in with ylogin."},
    {kBadHostName,
     "The Hubserve host name is not valid: use letters, digits, '.', '-' and '_' only, "
     "at most 255 characters."},
    {kNoHost, "No Hubserve host is given, signed in to or configured."},
    {kNoStore, "The Hubserve of that host is not known or cannot be opened."},
    {kStoreFailure, "The Hubserve failed to carry out the request."},
    {kBadRequest, "The Hubserve cannot carry out a request of this kind."},
    {kNoSuchClientGroup, "The client group does not exist."},
    {kSignInRefused, "Invalid user name or password."},
    {kTokenFileNotWritten, "The token file cannot be written."},
    {kLocalAdminRefused, "Only the administrator of this machine can sign in as the local administrator."},
    {kUserExists, "The user already exists."},
    {kNoSuchUser, "The user does not exist."},
    {kStoreExists, "A Hubserve store for that host already exists."},
    {kFixtureFailed, "The Hubcell fixture cannot be read or loaded."},
    {kNoSuchEntity, "The Hubcell holds no client, instance or subclient of that id or name."},
    {kBackupDisabled, "Backups are disabled for the client."},
    {kNoSuchDataPath, "A media agent, library, drive pool or scratch pool of the data path does not exist."},
    {kNoSuchJob, "The job controller holds no job of that id, or none that the request selects."},
    {kJobStateRefused, "The current state of the job does not allow this operation."},
    {kEntityExists, "An instance or backup set of that name already exists."},
    {kAgentNotInstalled, "The Datapod is not installed on the client."},
    {kNoSuchStoragePolicy, "The Hubcell holds no storage policy, copy or deduplication store of that id."},
    {kNoSuchSnapshot, "The Hubcell holds no snapshot volume of that id."},
    {kSnapshotMounted, "The snapshot volume is mounted already."},
    {kSnapshotNotMounted, "The snapshot volume is not mounted."},
    {kNoProtectedFiles, "None of the paths to restore was found among the protected files."},
    {kNoSuchCopy, "The storage policy or its copy does not exist."},
    {kReportNotWritten, "The report cannot be written at the destination path."},
    {kNameTaken, "A subclient of that name already exists in the backup set."},
    {kNoSuchReplication, "The replication set or pair does not exist."},
    {kNoSuchReplicationPolicy, "The replication policy does not exist."},
    {kReplicationSetExists, "A replication set of that name already exists for the client's Datapod."},
    {kReplicationStateRefused, "The current state of the replication pair does not allow this operation."},
    {kStoragePolicyExists, "A storage policy of that name already exists."},
    {kCopyExists, "A copy of that name already exists in the storage policy."},
    {kSourceCopyRefused, "The source copy is not of the kind of the new copy (snap copy or not)."},
    {kSnapCopyIncomplete,
     "A further snap copy of a storage policy needs a source copy, a provisioning policy and a resource pool."},
    {kDataPathExists, "The copy already writes to that data path."},
    {kIncrementalPolicyInUse,
     "The storage policy is the active incremental storage policy of another storage policy."},
    {kPrimaryCopyRefused, "The primary copy of a storage policy cannot be deleted."},
    {kPrimarySnapCopyRefused,
     "The primary snap copy cannot be deleted while the storage policy has another snap copy."},
    {kPatternTooLong, "A global filter pattern is longer than 1023 characters."},
    {kNoSuchSchedulePolicy, "The schedule policy does not exist."},
    {kNotGenericPolicy, "Only a generic schedule policy can be associated with an entity this way."},
    {kAlreadyAssociated, "The entity is already associated with the schedule policy."},
    {kNotAssociated, "The entity is not associated with the schedule policy."},
    {kClientNotDeconfigured, "The client must be deconfigured before it is deleted."},
    {kAgentNotDeconfigured, "The Datapod must be deconfigured on the client before it is deleted."},
    {kNoSuchMediaAgent, "The Hubcell holds no media agent of that id."},
    {kMediaAgentInUse, "The media agent still serves libraries: only a forced deletion removes it."},
    {kInstanceNotOnSources, "The instance is not on any of the source clients named."},
    {kMoveToSameClient, "The instance is on the destination client already."},
};

constexpr const char* kUnknownText = "The Hubserve answered an error that has no description.";

std::atomic<YSDKResult> lastError{0};
// The refusal of this thread's last call that came with a text of its own.
thread_local YSDKResult refusedCode = 0;
thread_local std::string refusedText;

// The refusal's own text for the code, or null.
const char* refusalText(YSDKResult code) {
    return code != 0 && code == refusedCode ? refusedText.c_str() : nullptr;
}

}  // namespace

const char* errorText(YSDKResult code) { return kslib::textOfCode(kTexts, code, kUnknownText); }

YSDKResult rememberError(YSDKResult code) {
    if (code != 0) lastError = code;
    return code;
}

YSDKResult refuseWithText(YSDKResult code, const std::string& text) {
    refusedCode = code;
    refusedText = text;
    return rememberError(code);
}

void forgetRefusalText() {
    refusedCode = 0;
    refusedText.clear();
}

}  // namespace ysdk

const char* YSDKGetErrorString(const YSDKResult* code) {
    if (!code) return ysdk::errorText(-1);
    const char* own = ysdk::refusalText(*code);
    return own ? own : ysdk::errorText(*code);
}

const char* YSDKGetLastErrorString() {
    const char* own = ysdk::refusalText(ysdk::lastError);
    return own ? own : ysdk::errorText(ysdk::lastError);
}
