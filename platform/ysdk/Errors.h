#pragma once
// Result codes of the stand-in Hubserve. YSDKGetErrorString answers a fixed
// text for each of them; a code the table does not hold gets a generic text.
// A refusal that names what was wrong (refuseWithText) answers its own text
// instead, until the next call starts.
// The only '%' in the texts is the "%s" of a text that the commands fill with
// values (FillPlaceholders): 0x30a and 0x401 with the argument file's name and
// the option word "af", 0x321 with the content entry. The commands never use
// a text as a printf format.
//
// The stand-in's own codes lie in a range of their own:
//
//   0x40000001 kNotSignedIn         no open session, or a token that is missing,
//                                   unknown, expired or revoked
//   0x40000002 kBadHostName         a host that is not a plain host name
//   0x40000003 kNoHost              no host given, none in the token, none configured
//   0x40000004 kNoStore             no Hubserve store for the host, or it cannot be opened
//   0x40000005 kStoreFailure        the store failed while carrying out the call
//   0x40000006 kBadRequest          a request the call cannot carry out (bad selector ...)
//   0x40000007 kNoSuchClientGroup   a client group named in a request does not exist
//   0x40000008 kSignInRefused       wrong user name or password
//   0x40000009 kTokenFileNotWritten the token file cannot be written
//   0x4000000a kLocalAdminRefused   local administrator sign-in by a process that is not root
//   0x4000000b kUserExists          the user already exists
//   0x4000000c kNoSuchUser          the user does not exist
//   0x4000000d kStoreExists         a store for the host already exists
//   0x4000000e kFixtureFailed       an SQL fixture file cannot be read or fails
//   0x4000000f kNoSuchEntity        no client, instance or subclient has the id or name a request gives
//   0x40000010 kBackupDisabled      backups are disabled for the client a backup request names
//   0x40000011 kNoSuchDataPath      a media agent, library, drive pool or scratch pool named for a
//                                   data path does not exist
//   0x40000012 kNoSuchJob           no job has the id a request gives, or no job matches its selection
//   0x40000013 kJobStateRefused     the state of the job does not allow the operation
//   0x40000014 kEntityExists        an instance or backup set of that name already exists
//   0x40000015 kAgentNotInstalled   the Datapod a request names is not installed on the client
//   0x40000016 kNoSuchStoragePolicy no storage policy, copy of it or deduplication store has the id
//   0x40000017 kNoSuchSnapshot      no snapshot volume has the id
//   0x40000018 kSnapshotMounted     a snapshot volume to mount is mounted already
//   0x40000019 kSnapshotNotMounted  a snapshot volume to unmount is not mounted
//   0x4000001a kNoProtectedFiles    the index of protected files holds none of the paths a restore names
//   0x4000001b kNoSuchCopy          no storage policy copy has the policy and copy names a request gives
//   0x4000001c kReportNotWritten    the report file cannot be written at the destination path
//   0x4000001d kNameTaken           a subclient of that name already exists in the backup set
//   0x4000001f kNoSuchReplication   no replication set or pair has the id or name a request gives
//   0x40000020 kNoSuchReplicationPolicy  no replication policy has the name a request gives
//   0x40000021 kReplicationSetExists     the client's agent already holds a set of that name
//   0x40000022 kReplicationStateRefused  the state of the pair does not allow the operation
//   0x40000050 kStoragePolicyExists a storage policy of that name already exists
//   0x40000051 kCopyExists          a copy of that name already exists in the storage policy
//   0x40000052 kSourceCopyRefused   a source copy of the other kind (snap or not) than the new copy
//   0x40000053 kSnapCopyIncomplete  a further snap copy without its source copy, provisioning policy
//                                   or resource pool
//   0x40000054 kDataPathExists      the copy writes to that data path already
//   0x40000058 kIncrementalPolicyInUse   a storage policy to delete is the active incremental
//                                        storage policy of another policy
//   0x40000059 kPrimaryCopyRefused       the primary copy of a storage policy cannot be deleted
//   0x4000005a kPrimarySnapCopyRefused   the primary snap copy cannot be deleted while the policy
//                                        has another snap copy
//   0x40000070 kPatternTooLong      a global filter pattern longer than a listing can show
//   0x40000071 kNoSuchSchedulePolicy no schedule policy has the id a request gives
//   0x40000072 kNotGenericPolicy    the schedule policy is not a generic one
//   0x40000073 kAlreadyAssociated   the entity is associated with the schedule policy already
//   0x40000074 kNotAssociated       the entity is not associated with the schedule policy
//   0x40000060 kClientNotDeconfigured   a client to delete has not been deconfigured
//   0x40000061 kAgentNotDeconfigured    a Datapod to delete has not been deconfigured on its client
//   0x40000062 kNoSuchMediaAgent        no media agent has the id a request gives
//   0x40000063 kMediaAgentInUse         a media agent to delete still serves libraries and was not forced
//   0x40000064 kInstanceNotOnSources    the instance to move is on none of the source clients named
//   0x40000065 kMoveToSameClient        the instance to move is on the destination client already
//
// YSDKGetLastErrorString answers the text of the last code a call of this
// process answered other than 0 (the text of 0 before any).
//
// The table also answers the codes whose texts the commands show as "the SDK's
// text" for a code of their own (0x202, 0x301, 0x307, 0x308, 0x30a, 0x401 ...).

#include <cstdint>
#include <string>

#include "sdk/YSDKResult.h"

namespace ysdk {

constexpr YSDKResult kNotSignedIn = 0x40000001;
constexpr YSDKResult kBadHostName = 0x40000002;
constexpr YSDKResult kNoHost = 0x40000003;
constexpr YSDKResult kNoStore = 0x40000004;
constexpr YSDKResult kStoreFailure = 0x40000005;
constexpr YSDKResult kBadRequest = 0x40000006;
constexpr YSDKResult kNoSuchClientGroup = 0x40000007;
constexpr YSDKResult kSignInRefused = 0x40000008;
constexpr YSDKResult kTokenFileNotWritten = 0x40000009;
constexpr YSDKResult kLocalAdminRefused = 0x4000000a;
constexpr YSDKResult kUserExists = 0x4000000b;
constexpr YSDKResult kNoSuchUser = 0x4000000c;
constexpr YSDKResult kStoreExists = 0x4000000d;
constexpr YSDKResult kFixtureFailed = 0x4000000e;
constexpr YSDKResult kNoSuchEntity = 0x4000000f;
constexpr YSDKResult kBackupDisabled = 0x40000010;
constexpr YSDKResult kNoSuchDataPath = 0x40000011;
constexpr YSDKResult kNoSuchJob = 0x40000012;
constexpr YSDKResult kJobStateRefused = 0x40000013;
constexpr YSDKResult kEntityExists = 0x40000014;
constexpr YSDKResult kAgentNotInstalled = 0x40000015;
constexpr YSDKResult kNoSuchStoragePolicy = 0x40000016;
constexpr YSDKResult kNoSuchSnapshot = 0x40000017;
constexpr YSDKResult kSnapshotMounted = 0x40000018;
constexpr YSDKResult kSnapshotNotMounted = 0x40000019;
constexpr YSDKResult kNoProtectedFiles = 0x4000001a;
constexpr YSDKResult kNoSuchCopy = 0x4000001b;
constexpr YSDKResult kReportNotWritten = 0x4000001c;
constexpr YSDKResult kNameTaken = 0x4000001d;
constexpr YSDKResult kNoSuchReplication = 0x4000001f;
constexpr YSDKResult kNoSuchReplicationPolicy = 0x40000020;
constexpr YSDKResult kReplicationSetExists = 0x40000021;
constexpr YSDKResult kReplicationStateRefused = 0x40000022;
constexpr YSDKResult kStoragePolicyExists = 0x40000050;
constexpr YSDKResult kCopyExists = 0x40000051;
constexpr YSDKResult kSourceCopyRefused = 0x40000052;
constexpr YSDKResult kSnapCopyIncomplete = 0x40000053;
constexpr YSDKResult kDataPathExists = 0x40000054;
constexpr YSDKResult kIncrementalPolicyInUse = 0x40000058;
constexpr YSDKResult kPrimaryCopyRefused = 0x40000059;
constexpr YSDKResult kPrimarySnapCopyRefused = 0x4000005a;
constexpr YSDKResult kPatternTooLong = 0x40000070;
constexpr YSDKResult kNoSuchSchedulePolicy = 0x40000071;
constexpr YSDKResult kNotGenericPolicy = 0x40000072;
constexpr YSDKResult kAlreadyAssociated = 0x40000073;
constexpr YSDKResult kNotAssociated = 0x40000074;
constexpr YSDKResult kClientNotDeconfigured = 0x40000060;
constexpr YSDKResult kAgentNotDeconfigured = 0x40000061;
constexpr YSDKResult kNoSuchMediaAgent = 0x40000062;
constexpr YSDKResult kMediaAgentInUse = 0x40000063;
constexpr YSDKResult kInstanceNotOnSources = 0x40000064;
constexpr YSDKResult kMoveToSameClient = 0x40000065;

// The text of a code: one of the table's, or the generic text.
const char* errorText(YSDKResult code);
// Keeps a call's answer other than 0 as the process's last error; answers it.
YSDKResult rememberError(YSDKResult code);
// The same for a refusal with a text of its own that names what was wrong
// (the client, the path): YSDKGetErrorString answers that text for the code
// in this thread until the next call starts (forgetRefusalText).
YSDKResult refuseWithText(YSDKResult code, const std::string& text);
void forgetRefusalText();

}  // namespace ysdk
