#pragma once
// Result codes of the stand-in Hubserve. YSDKGetErrorString answers a fixed
// text for each of them; a code no list holds gets a generic text.
// A refusal that names what was wrong (refuseWithText) answers its own text
// instead, until the next call starts.
// The only '%' in the texts is the "%s" of an SDK code's text that the
// commands fill with values (FillPlaceholders). The commands never use a
// text as a printf format.
//
// The stand-in's own codes are the one list kStandInCodes below: a row is a
// code's value, its name and its text. Code writes a code by its name,
// kCode<"NoSuchJob">; a name the list lacks does not compile. To add a code,
// add one row in its area's block at the next free value; the checks below
// the list refuse a value used twice, a name used twice and a value outside
// every block.
//
// The SDK's own codes that the stand-in answers (0x306, 0x307 ...) are named
// in sdk/ResultCodes.h, which the library reads too; their texts are in
// Errors.cpp.
//
// YSDKGetLastErrorString answers the text of the last code a call of this
// process answered other than 0 (the text of 0 before any).

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "sdk/YSDKResult.h"

namespace ysdk {

struct StandInCode {
    YSDKResult value;
    std::string_view name;
    const char* text;
};

struct CodeBlock {
    YSDKResult first;
    YSDKResult last;
};

// The blocks of the stand-in's range, one per area. A block with no row yet
// is reserved for its area.
inline constexpr CodeBlock kCodeBlocks[] = {
    {0x40000001, 0x4000003f},  // general: sessions, the store, configuration, jobs, protection, replication
    {0x40000040, 0x40000043},  // index tests: answered only through the fault table, so no row (generic text)
    {0x40000050, 0x4000005f},  // storage policies
    {0x40000060, 0x4000006f},  // client retirement
    {0x40000070, 0x4000007f},  // client administration
    {0x40000080, 0x4000008f},  // refusals of the default path: in use, a running job
    {0x40000090, 0x400000af},  // media: listing and control
    {0x400000b0, 0x400000bf},  // media tracking
    {0x400000c0, 0x400000df},  // administration, scripting, users
};

inline constexpr StandInCode kStandInCodes[] = {
    // general: sessions, the store, configuration, jobs, protection, replication
    {0x40000001, "NotSignedIn", "Not signed in to the Hubserve, or the session has ended. Sign in with ylogin."},
    {0x40000002, "BadHostName",
     "The Hubserve host name is not valid: use letters, digits, '.', '-' and '_' only, at most 255 characters."},
    {0x40000003, "NoHost", "No Hubserve host is given, signed in to or configured."},
    {0x40000004, "NoStore", "The Hubserve of that host is not known or cannot be opened."},
    {0x40000005, "StoreFailure", "The Hubserve failed to carry out the request."},
    {0x40000006, "BadRequest", "The Hubserve cannot carry out a request of this kind."},
    {0x40000007, "NoSuchClientGroup", "The client group does not exist."},
    {0x40000008, "SignInRefused", "Invalid user name or password."},
    {0x40000009, "TokenFileNotWritten", "The token file cannot be written."},
    {0x4000000a, "LocalAdminRefused", "Only the administrator of this machine can sign in as the local administrator."},
    {0x4000000b, "UserExists", "A user of that name, in any letter case, already exists."},
    {0x4000000c, "NoSuchUser", "The user does not exist."},
    {0x4000000d, "StoreExists", "A Hubserve store for that host already exists."},
    {0x4000000e, "FixtureFailed", "The Hubcell fixture cannot be read or loaded."},
    {0x4000000f, "NoSuchEntity", "The Hubcell holds no client, instance or subclient of that id or name."},
    {0x40000010, "BackupDisabled", "Backups are disabled for the client."},
    {0x40000011, "NoSuchDataPath",
     "A media agent, library, drive pool or scratch pool of the data path does not exist."},
    {0x40000012, "NoSuchJob", "The job controller holds no job of that id, or none that the request selects."},
    {0x40000013, "JobStateRefused", "The current state of the job does not allow this operation."},
    {0x40000014, "EntityExists", "An instance or backup set of that name already exists."},
    {0x40000015, "AgentNotInstalled", "The Datapod is not installed on the client."},
    {0x40000016, "NoSuchStoragePolicy", "The Hubcell holds no storage policy, copy or deduplication store of that id."},
    {0x40000017, "NoSuchSnapshot", "The Hubcell holds no snapshot volume of that id."},
    {0x40000018, "SnapshotMounted", "The snapshot volume is mounted already."},
    {0x40000019, "SnapshotNotMounted", "The snapshot volume is not mounted."},
    {0x4000001a, "NoProtectedFiles", "None of the paths to restore was found among the protected files."},
    {0x4000001b, "NoSuchCopy", "The storage policy or its copy does not exist."},
    {0x4000001c, "ReportNotWritten", "The report cannot be written at the destination path."},
    {0x4000001d, "NameTaken", "A subclient of that name already exists in the backup set."},
    {0x4000001f, "NoSuchReplication", "The replication set or pair does not exist."},
    {0x40000020, "NoSuchReplicationPolicy", "The replication policy does not exist."},
    {0x40000021, "ReplicationSetExists", "A replication set of that name already exists for the client's Datapod."},
    {0x40000022, "ReplicationStateRefused", "The current state of the replication pair does not allow this operation."},
    {0x40000023, "StartAfterEnd", "The start time is after the end time: give a start at or before the end."},
    {0x40000024, "BadName", "A name or barcode cannot hold a line end, a tab or another control character."},
    {0x40000025, "NameNotUtf8",
     "A name or barcode must be well-formed UTF-8 text: no cut or overlong character, no surrogate, nothing above "
     "U+10FFFF."},
    {0x40000026, "NameTooLong", "The name or barcode is longer than the Hubserve keeps for its kind."},
    {0x40000027, "DotSegmentPath", "A path holds a \".\" or \"..\" segment: give the path without them."},
    {0x40000028, "AmbiguousName",
     "The name is ambiguous: no row is spelled exactly so, and several differ from it only in case or spelling."},
    {0x40000029, "StoreBusy",
     "Another process has held the Hubserve's store longer than a request waits, and the store is busy: try again."},
    // storage policies
    {0x40000050, "StoragePolicyExists", "A storage policy of that name already exists."},
    {0x40000051, "CopyExists", "A copy of that name already exists in the storage policy."},
    {0x40000052, "SourceCopyRefused", "The source copy is not of the kind of the new copy (snap copy or not)."},
    {0x40000053, "SnapCopyIncomplete",
     "A further snap copy of a storage policy needs a source copy, a provisioning policy and a resource pool."},
    {0x40000054, "DataPathExists", "The copy already writes to that data path."},
    {0x40000055, "NoDrStoragePolicy",
     "No DR storage policy is set, so a DR backup has no copy to write to: set one (ysdkadmin drpolicy)."},
    {0x40000056, "AuxCopyToItsSource",
     "An aux copy cannot write to the copy it copies from, the storage policy's primary copy: name a secondary copy."},
    {0x40000058, "IncrementalPolicyInUse",
     "The storage policy is the active incremental storage policy of another storage policy."},
    {0x40000059, "PrimaryCopyRefused", "The primary copy of a storage policy cannot be deleted."},
    {0x4000005a, "PrimarySnapCopyRefused",
     "The primary snap copy cannot be deleted while the storage policy has another snap copy."},
    // client retirement
    {0x40000060, "ClientNotDeconfigured", "The client must be deconfigured before it is deleted."},
    {0x40000061, "AgentNotDeconfigured", "The Datapod must be deconfigured on the client before it is deleted."},
    {0x40000062, "NoSuchMediaAgent", "The Hubcell holds no media agent of that id."},
    {0x40000063, "MediaAgentInUse",
     "The media agent still serves libraries: only a forced deletion removes it (ydelete mediaagent -forceDelete), "
     "leaving its libraries without a media agent."},
    {0x40000064, "InstanceNotOnSources", "The instance is not on any of the source clients named."},
    {0x40000065, "MoveToSameClient", "The instance is on the destination client already."},
    // client administration
    {0x40000070, "PatternTooLong", "A global filter pattern is longer than 1023 characters."},
    {0x40000071, "NoSuchSchedulePolicy", "The schedule policy does not exist."},
    {0x40000072, "NotGenericPolicy", "Only a generic schedule policy can be associated with an entity this way."},
    {0x40000073, "AlreadyAssociated", "The entity is already associated with the schedule policy."},
    {0x40000074, "NotAssociated", "The entity is not associated with the schedule policy."},
    // refusals of the default path: in use, a running job
    {0x40000080, "EntityInUse", "The entity is still used by others: change them first."},
    {0x40000081, "EntityHasActiveJob", "The entity has an active job: let it finish or kill it first."},
    {0x40000082, "JobAlreadyRunning", "A job of that kind is already running: the Hubserve runs one at a time."},
    {0x40000083, "NoDataToPrune", "A job to prune has no data on the copies selected."},
    {0x40000084, "JobNotOnCopy",
     "The copy holds no data of the job: retain the job on a copy that holds it (ysdkadmin copies lists them)."},
    {0x40000085, "PinFollowsRetention",
     "A job is pinned while it is retained on a copy, and only then: retain or release it with yoperation "
     "jobretention."},
    {0x40000088, "TapetrailPolicyIncomplete",
     "A changed Tapetrail policy needs a destination and at least one source."},
    {0x40000089, "TapetrailActionOpen",
     "The Tapetrail policy has an action that may still put its media back: reach, abort or return the action "
     "first (yoperation traction)."},
    {0x4000008a, "UpdateJobRunning", "An update job of the client is running already: wait for it to end."},
    {0x4000008b, "ScriptNeedsClient", "The script reports on a client: name the client of the request."},
    // media: listing
    {0x40000090, "NoSuchLibrary", "The Hubcell holds no library of that id or name."},
    {0x40000091, "NoSuchScratchPool", "The library holds no scratch pool of that id or name."},
    {0x40000092, "NoSuchLocation", "The Hubcell holds no export location of that id."},
    // media: operations on media
    {0x40000093, "NoSuchMedium", "The library holds no medium of that id."},
    {0x40000094, "MediumExported", "The medium has been exported: it is no longer in its library."},
    {0x40000095, "ExportPrevented", "Export of the medium is prevented: allow it first (ymedia allowexport)."},
    {0x40000096, "NoLastLocation", "The medium has no last export location: name the export location."},
    {0x40000097, "UnknownMediaOperation", "The Hubserve knows no media operation of that code."},
    // media: library and drive control
    {0x40000098, "UnknownControlOperation", "The Hubserve knows no library or drive operation of that code."},
    {0x40000099, "LibraryNotEnabled", "The library is disabled: enable it first (ylibrary enable)."},
    {0x4000009a, "ScratchPoolExists", "The library already has a scratch pool of that name."},
    {0x4000009b, "ScratchPoolInUse", "The scratch pool still holds media: move them to another pool first."},
    {0x4000009c, "NoSuchDrive", "The library holds no drive of that id."},
    {0x4000009d, "DriveNotEnabled", "The drive is disabled: enable it first (ydrive enable)."},
    {0x4000009e, "DriveEmpty", "The drive holds no medium."},
    {0x4000009f, "DriveCleaning", "The drive is being cleaned: reset it to end the cleaning (ydrive reset)."},
    // media: operations on media (continued)
    {0x400000a0, "DriveOccupied", "The drive holds another medium: unload it first (ydrive unload)."},
    {0x400000a1, "MediumInDrive", "The medium is loaded in another drive: unload that drive first (ydrive unload)."},
    {0x400000a2, "UniqueIdMismatch", "No medium of the old barcode has that unique id."},
    {0x400000a3, "MediumLoaded", "The medium is loaded in a drive: unload that drive first (ydrive unload)."},
    // media: where a job's data is written and read
    {0x400000a4, "NoMediumToWrite",
     "Waiting for a medium: the copy has no medium that takes data and no spare medium in its scratch pool. Add a "
     "spare medium to the pool, or make a medium of the copy appendable."},
    {0x400000a5, "NoDriveToWrite",
     "Waiting for a drive: the library the copy writes to has no drive enabled. Enable a drive of the library "
     "(ydrive enable)."},
    {0x400000a6, "WriteLibraryDisabled",
     "Waiting for a library: the library the copy writes to is disabled. Enable the library (ylibrary enable)."},
    {0x400000a7, "DataOutOfLibrary",
     "Waiting for a medium: the data the job reads lies only on media outside their library, or in a disabled "
     "library. Bring a medium back into its library, or enable the library."},
    // media: contents
    {0x400000a8, "NoMediumOfBarcode", "The Hubcell holds no medium of that barcode."},
    // media: one medium per barcode
    {0x400000a9, "BarcodeTwins",
     "Two media have the barcode named: the Hubserve acts on neither. Give one of them another barcode first."},
    {0x400000aa, "TapeLeftInPort",
     "A tape in the import/export port stays in the port: a medium the Hubcell holds has its barcode (or had it "
     "when an import refused the tape), or its barcode is one no medium may have."},
    // media: where a job's data is written (continued), marks
    {0x400000ab, "WriteMediumOnShelf",
     "Waiting for a medium: the medium the copy writes to lies on a media shelf. Bring it back into its library "
     "(ylibrary import)."},
    {0x400000ac, "MediumMarkedBad", "The medium is marked bad: a bad medium is not marked full or appendable."},
    // media: where media lie
    {0x400000ad, "MediumNotInLibrary",
     "The medium is not in its library: it lies in a container or on a media shelf. Bring it back first (ylibrary "
     "import)."},
    {0x400000ae, "ContainerFull",
     "The container holds as many media as its capacity: take media out of it, or give it a larger capacity."},
    // media tracking
    {0x400000b0, "TapetrailPolicyExists", "A Tapetrail policy of that name already exists."},
    {0x400000b1, "NoSuchTapetrailPolicy", "The Hubcell holds no Tapetrail policy of that id."},
    {0x400000b2, "LocationNotTransit", "The transit location of a Tapetrail policy must be a transit export location."},
    {0x400000b3, "NoSuchTRAction", "The Hubcell holds no Tapetrail action of that id."},
    {0x400000b4, "TRActionStateRefused", "The current state of the Tapetrail action does not allow this command."},
    {0x400000b5, "MediaNotInAction", "A medium named is not one of the media of the Tapetrail action."},
    {0x400000b6, "LocationExists", "An export location of that name already exists."},
    {0x400000b7, "ContainerExists", "A container of that name already exists."},
    {0x400000b8, "NoSuchContainer", "The Hubcell holds no container of that id."},
    {0x400000b9, "ShelfExists", "A media shelf or library of that name already exists."},
    {0x400000ba, "NoSuchShelf", "The Hubcell holds no media shelf of that id."},
    {0x400000bb, "IronMountainExists", "That Iron Mountain ID already exists."},
    {0x400000bc, "NoSuchIronMountain", "The Hubcell holds no Iron Mountain ID of that id."},
    {0x400000bd, "TrackingPlaceInUse",
     "Media still lie there, or a Tapetrail policy still names it: move the media and change the policies first."},
    {0x400000be, "BarcodeExists", "A medium of that barcode already exists."},
    {0x400000bf, "UnknownOperation", "The request names an operation the Hubserve does not know."},
    // administration, scripting, users: generic requests
    {0x400000c0, "UnknownRequest", "The Hubserve does not know the request."},
    {0x400000c1, "RequestNotReadable",
     "The request is not XML that the Hubserve can read, or not the message it names."},
    {0x400000c2, "RequestFileUnreadable", "The binary request file cannot be read."},
    {0x400000c3, "ResponseFileNotWritten", "The response cannot be written to the output file."},
    // administration: scripts
    {0x400000c4, "NoSuchScript", "The Hubserve holds no script of that name in that database."},
    {0x400000c5, "ScriptModeRefused",
     "The script does not answer that request: it has no help, no parameter list or no SQL script file."},
    {0x400000c6, "ScriptInputsRefused",
     "The inputs do not match the script's parameters: their number, or plain and password inputs in their places."},
    {0x400000c7, "ScriptFormatRefused", "The Hubserve cannot write a script's output in that format."},
    // administration: rights, users, user groups and agent passwords
    {0x400000c8, "NotAdministrator",
     "Only an administrator of the Hubserve can do this. Without the administrator right a user lists and shows, "
     "starts and steers backups, restores and finds, and changes their own password."},
    {0x400000c9, "NoSuchUserGroup", "The Hubcell holds no user group of that id."},
    {0x400000ca, "UserGroupExists", "A user group of that name already exists."},
    {0x400000cb, "SealingKeyUnusable",
     "The Hubserve cannot seal or open the passwords it keeps: its key cannot be read or made."},
    {0x400000cc, "BadUserText",
     "A user's full name, e-mail address and description cannot hold a line end or another control character."},
    {0x400000ce, "EmptyPassword", "A user's password cannot be empty: give a password of one character or more."},
    {0x400000cf, "BadLoginName", "A login name cannot hold a line end or another control character."},
    // client services: registration, docking, automatic update, log collection
    {0x400000d0, "NoRegistrationTarget", "Neither a client host name nor an installation file is given."},
    {0x400000d1, "BadClientHostName",
     "The client host name is not valid: use letters, digits, '.', '-' and '_' only, at most 255 characters."},
    {0x400000d2, "InstallationFileUnread",
     "The installation file cannot be read, or it holds no Installation element with a client host name."},
    {0x400000d3, "ClientExists", "A client of that name is registered already."},
    {0x400000d4, "AlreadyDocked", "The registration of the client is confirmed already."},
    {0x400000d5, "NoLogDestination", "The destination path of the logs is not an existing folder given in full."},
    {0x400000d6, "LogsNotWritten", "The logs of the job cannot be written at the destination path."},
    // client encryption: pass-phrases and encryption properties
    {0x400000d8, "PassPhraseNotSealed", "The pass-phrase is empty or not in the sealed form the Hubserve can open."},
    {0x400000d9, "PassPhraseExists", "The client has a pass-phrase already: change it with the modify operation."},
    {0x400000da, "NoPassPhrase", "The client has no pass-phrase yet: create one first."},
    {0x400000db, "PassPhraseMismatch", "The old pass-phrase given is not the client's pass-phrase."},
    {0x400000dc, "StoredPassPhraseUnreadable",
     "The client's pass-phrase was sealed under another key: it cannot be compared or changed here."},
    {0x400000dd, "BadEncryptionProperty", "An encryption property holds a value the Hubserve does not know."},
};

// NoHost's text where the host is read only from -hs or the platform's
// settings, never from a signed-in session (a sign-in, a password change
// without -hs).
inline constexpr const char* kNoHostGivenText =
    "No Hubserve host is given with -hs or configured for this installation. Give the host with -hs, or configure "
    "it as host in the [Hubserve] section of the instance's settings.ini.";

namespace codes {

consteval bool inABlock(YSDKResult value) {
    for (const CodeBlock& block : kCodeBlocks)
        if (value >= block.first && value <= block.last) return true;
    return false;
}

consteval bool listIsSound() {
    for (size_t i = 0; i < std::size(kStandInCodes); ++i) {
        if (!inABlock(kStandInCodes[i].value) || kStandInCodes[i].name.empty()) return false;
        for (size_t j = i + 1; j < std::size(kStandInCodes); ++j)
            if (kStandInCodes[i].value == kStandInCodes[j].value || kStandInCodes[i].name == kStandInCodes[j].name)
                return false;
    }
    return true;
}
static_assert(listIsSound(), "a stand-in code outside its blocks, or a value or name used twice");

// A string literal as a template argument.
template <size_t N>
struct Name {
    char chars[N];
    consteval Name(const char (&literal)[N]) {
        for (size_t i = 0; i < N; ++i) chars[i] = literal[i];
    }
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

// constexpr, not consteval: clang 14 refuses a consteval call in a variable
// template's initializer. kCode is constexpr all the same, so a name without
// a code still does not compile.
constexpr YSDKResult valueNamed(std::string_view name) {
    for (const StandInCode& code : kStandInCodes)
        if (code.name == name) return code.value;
    throw "no stand-in code has that name";
}

}  // namespace codes

// The value of the stand-in code of that name.
template <codes::Name Name>
inline constexpr YSDKResult kCode = codes::valueNamed(Name.view());

// The text of a code: one of the lists', or the generic text.
const char* errorText(YSDKResult code);
// Keeps a call's answer other than 0 as the process's last error; answers it.
YSDKResult rememberError(YSDKResult code);
// The same for a refusal with a text of its own that names what was wrong
// (the client, the path): YSDKGetErrorString answers that text for the code
// in this thread until the next call starts (forgetRefusalText).
YSDKResult refuseWithText(YSDKResult code, const std::string& text);
// Gives the code that text in this thread until the next call starts, as
// refuseWithText does, for a caller that answers the code itself later (a
// failed statement of the store, whose caller answers StoreFailure).
void explainCode(YSDKResult code, const std::string& text);
void forgetRefusalText();
// Whether the code has a text of its own in this thread now (refuseWithText,
// explainCode): a failed statement of the store has one when the store's
// files refused it (a read-only file or file system, a full disk).
bool isExplained(YSDKResult code);
// Refuses with the code's own text completed by the file that could not be
// written and the system's reason for `reason`, an errno code
// ("The report cannot be written at the destination path (out/r.html: No
// such file or directory).").
YSDKResult refuseForFile(YSDKResult code, const std::string& file, int reason);

}  // namespace ysdk
