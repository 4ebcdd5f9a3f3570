#pragma once
// The management SDK's functions, as the library calls them. Every call
// answers a YSDKResult (0 on success); YSDKGetErrorString gives the text of a
// code. Requests travel by address; a call with one result takes the result
// record's address second. Listing calls take (request, &array, &count) and
// hand back an array made with new[] that the caller releases with delete[];
// on a non-zero result neither pointer nor count is used.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sdk/Records.h"
#include "sdk/ResultCodes.h"
#include "sdk/YSDKResult.h"

// An entity message of the XML message layer.
namespace KsEntities {
class GenericEntity;
}

// Session
YSDKResult YSDKInitialize(_YInitializeParameters* request);
YSDKResult YSDKInitializeWithLoginFlag(_YInitializeParameters* request, int one, int flag, int zero);
YSDKResult YSDKDeInitialize();
YSDKResult YSDKInitializeConnectionPools();
YSDKResult YSDKCleanUpConnectionPools();

// Error texts: of a result code, and of the SDK's last error
const char* YSDKGetErrorString(const YSDKResult* code);
const char* YSDKGetLastErrorString();

// Installation instance: its name (at most size bytes with the NUL), and the focus
YSDKResult YSDKGetVMName(char* name, std::size_t size);
YSDKResult YSDKAPISetFocus();

// Sign-in and tokens
YSDKResult YSDKLoginApi(const _YLoginParameters* request, _YLoginResp* response);
YSDKResult YSDKLogout(const _YLogoutParameters* request);
YSDKResult getYSDKTokenInfoWS(const std::string& token, _YSDKTokenFileContents* contents);
YSDKResult getYSDKTokenInfoWrapper(_YSDKTokenFileContents* contents, const char* host,
                                   const std::string& tokenFile, const std::string& token, bool* valid);
YSDKResult YSDKConstructTokenWrapper(const _YSDKTokenFileContents* contents, const char* tokenText,
                                     const char* userName, const char* credential, std::string* token);
YSDKResult YSDKCurlFrameHeader(std::string* header, const _YInitializeParameters* session, int flag);
YSDKResult isDockedOnHs(const char* host, bool* docked);
// Whether the user signs in with the password at the Hubserve this machine is
// configured with (no session is opened) and holds the administrator right
// there: 0, or a refusal.
YSDKResult YSDKVerifyUser(const std::string& user, const std::string& password);

// Listing calls
YSDKResult YSDKGetClients(_YClientInfo** records, int32_t* count, std::string group, int groupFlag);
YSDKResult YSDKGetApplicationTypes(const _YGetApplicationTypesParameters* request, _YAppTypeInfo** records, int32_t* count);
YSDKResult YSDKGetInstances(const _YGetInstancesParameters* request, _YInstanceInfo** records, int32_t* count);
YSDKResult YSDKGetBackupSets(const _YGetBackupSetsParameters* request, _YBackupSetInfo** records, int32_t* count);
YSDKResult YSDKGetSubclients(const _YGetSubclientsParameters* request, _YSubclientInfo** records, int32_t* count);
YSDKResult YSDKGetSQLDataBases(const _YGetSQLDataBasesParams* request, _YSQLDBInfo** records, int32_t* count);
YSDKResult YSDKGetStoragePolicies(_YStoragePolicyInfo** records, int32_t* count);
YSDKResult YSDKGetStoragePolicyCopies(const _YGetStoragePolicycopiesParameters* request, _YStoragePolicyCopyInfo** records, int32_t* count);
YSDKResult YSDKGetClientGroups(_YClientGroupInfo** records, int32_t* count);
YSDKResult YSDKGetSchedulePolicies(const _YGetSchedulePoliciesParameters* request, _YSchedulePolicyInfo** records, int32_t* count);
YSDKResult YSDKGetSchedules(const _YGetSchedulesParameters* request, _YScheduleInfo** records, int32_t* count);
YSDKResult YSDKGetAlerts(const _YGetAlertsParameters* request, _YAlertInfo** records, int32_t* count);
YSDKResult YSDKGetGlobalFilters(_YGlobalFilterInfo** records, int32_t* count);
YSDKResult YSDKGetSnaps(const _YGetSnapsParameters* request, _YSnapInfo** records, int32_t* count);
YSDKResult YSDKGetReplicationSets(const _YGetReplicationSetsParameters* request, _YReplicationSetInfo** records, int32_t* count);
YSDKResult YSDKGetReplicationPairs(const _YGetReplicationPairsParameters* request, _YReplicationPairInfo** records, int32_t* count);
YSDKResult YSDKGetMediaAgents(_YMediaAgentInfo** records, int32_t* count);
YSDKResult YSDKGetMediaLibraries(const _YGetMediaLibrariesParameters* request, _YMediaLibraryInfo** records, int32_t* count);
YSDKResult YSDKGetMasterDrivePools(const _YGetMasterDrivePoolsParameters* request, _YMasterDrivePoolInfo** records, int32_t* count);
YSDKResult YSDKGetScratchPools(const _YGetScratchPoolsParameters* request, _YScratchPoolInfo** records, int32_t* count);
YSDKResult YSDKGetDrives(const _YGetDrivesParameters* request, _YDriveInfo** records, int32_t* count);
YSDKResult YSDKGetDrivePools(const _YGetDrivePoolsParameters* request, _YDrivePoolInfo** records, int32_t* count);
YSDKResult YSDKGetMedia(const _YGetMediaParameters* request, _YMediaInfo** records, int32_t* count);
YSDKResult YSDKGetQuickMedia(const _YQuickGetMediaParameters* request, _YQuickMediaInfo** records, int32_t* count);
YSDKResult YSDKGetLocations(_YLocationInfo** records, int32_t* count);
YSDKResult YSDKGetContainers(_YContainerInfo** records, int32_t* count);
YSDKResult YSDKGetMediaShelves(_YMediaShelfInfo** records, int32_t* count);
YSDKResult YSDKGetIronMountains(_YIronMountainInfo** records, int32_t* count);
YSDKResult YSDKGetTapetrailPolicies(_YTapetrailPolicyInfo** records, int32_t* count);
YSDKResult YSDKGetTRActions(_YTRActionInfo** records, int32_t* count);
YSDKResult YSDKGetOrvantaUsers(_YOrvantaUserInfo** records, int32_t* count);
YSDKResult YSDKGetOrvantaUserGroups(const _YGetOrvantaUserGroupsParameters* request, _YOrvantaUserGroupInfo** records, int32_t* count);
YSDKResult YSDKGetJobHistory(const _YGetJobHistoryParameters* request, _YJobHistoryInfo** records, int32_t* count);

// Look-ups with an out record
YSDKResult YSDKGetEntityInfo(int id, int entityKind, _YEntityInfo* info);
YSDKResult YSDKGetSystemDatabases(const _YGetSystemDatabasesParameters* request, _YGetSystemDatabasesInfo* result);
YSDKResult YSDKGetDataPath(const _YGetDataPathParameters* request, _YDataPathInfo* result);
YSDKResult YSDKProcessApplicationID(int64_t applicationId, _YApplicationIDInfo* result);

// Instances, backup sets and subclients
YSDKResult YSDKSetInstances(const _YSetInstanceParameters* request, _YSetInstanceInfo* info);
YSDKResult YSDKSetBackupSets(const _YSetBackupSetParameters* request, _YSetBackupSetInfo* info);
YSDKResult YSDKModifyBackupSets(const _YModifyBackupSetParameters* request);
YSDKResult YSDKDeleteBackupSet(const _YDeleteBackupSetParameters* request);
YSDKResult YSDKSetSubclients(const _YSetSubclientParameters* request, _YSetSubclientInfo* info);
YSDKResult YSDKDeleteSubclient(const _YDeleteSubclientParameters* request);
YSDKResult YSDKDiscoverContent(const _YDiscoverContentParams* request, _YDiscoverContentInfo** records, int32_t* count);
YSDKResult YSDKManualDiscoveryRequest(const _YManualDiscoverRequestParameters* request, _YManualDiscoverResult* result);
YSDKResult YSDKGetVSBackupsetProperty(const _YGetVSBackupsetPropertyParams* request, std::string* property);
YSDKResult YSDKSetVSSubclientContent(const _YSetVSSubclientContentParameters* request);
YSDKResult YSDKTqblConfigure(const _YTqblConfigureParams* request);

// Storage policies, schedule policies, global filters
YSDKResult YSDKSetStoragePolicy_XML(const _YSetStoragePolicyParameters* request, _YSetStoragePolicyInfo* info);
YSDKResult YSDKSetStoragePolicyCopies_XML(const _YSetStoragePolicyCopyParameters* request, _YSetStoragePolicyCopyInfo* info);
YSDKResult YSDKAddDataPath_XML(const _YSetStoragePolicyCopyParameters* request, _YSetStoragePolicyCopyInfo* info);
YSDKResult YSDKDeleteStoragePolicy_XML(const _YDeleteStoragePolicyParameters* request);
YSDKResult YSDKDeleteStoragePolicyCopy_XML(const _YDeleteStoragePolicyCopyParameters* request);
YSDKResult YSDKSetSchedulePolicy(const _YSetSchedulePolicyParameters* request);
YSDKResult YSDKSetGlobalFilters(const _YSetOSFilterParameters* request);

// Clients and client groups; bit 0 of the result word: archiver jobs would
// be pruned, bit 1: reference copy jobs would be
YSDKResult YSDKArchiveDataExistanceCheck(std::vector<KsEntities::GenericEntity> entities, uint32_t* result);
YSDKResult YSDKConfigureClient(const _YConfigureClientParameters* request);
YSDKResult YSDKConfigureClients(const std::vector<_YConfigureClientParameters>* requests);
YSDKResult YSDKClientGroupControl(const _YClientGroupControlParams* request);
YSDKResult YSDKMoveEntity(const _YMoveEntityParameters* request);

// Backup, auxiliary copy, data aging and pruning
YSDKResult YSDKValidateBackup(const _YBackupParameters* request);
YSDKResult YSDKBackup(const _YBackupParameters* request, YBackupInfo* info);
YSDKResult YSDKERBackup(const _YERBackupParameters* request, _YERBackupInfo* info);
YSDKResult YSDKAuxCopy(const _YAuxCopyParameters* request, int64_t* jobId);
YSDKResult YSDKAgeData(const _YAgeDataParameters* request, _YAgeDataInfo* info);
YSDKResult YSDKPruneDataByJobId(const _YPruneDataByJobIdParameters* request, std::string* outcome);
YSDKResult YSDKPruneDataByStoreId(const _YPruneDataBySIDBStoreIdParameters* request, std::string* outcome);

// Snapshots and replication
YSDKResult YSDKSnap(const _YCLSnapParams* request);
YSDKResult YSDKCreateRepSet(const _YCLCreateRepsetParameters* request);
YSDKResult YSDKCreateRepSetNew(const _YCLCreateRepsetNewParameters* request);
YSDKResult YSDKCreateReplicationPair(const _YCLCreateReplicationPairParameters* request);
YSDKResult YSDKReplication(const _YReplicationParameters* request);

// Restore and find; a search writes its results to the open file when there is one
YSDKResult YSDKValidateRestore(const _YRestoreParameters* request);
YSDKResult YSDKRestore(const _YRestoreParameters* request, YRestoreInfo* info);
YSDKResult YSDKSearch(const _YRestoreParameters* request, YRestoreInfo* info, std::FILE* output);
YSDKResult YSDKDBRestore(const _YDBRestoreParameters* request, YRestoreInfo* info);

// Jobs; with xml set the SDK fills it with its XML reply (0xc: no job found)
YSDKResult YSDKGetJobs(const _YGetJobsParameters* request, _YGetJobsInfo* result, std::string* xml);
// On success `result`, when given, names the jobs of the selection the caller may not steer.
YSDKResult YSDKJobControl(const _YJobControlParameters* request, _YJobControlInfo* result = nullptr);
YSDKResult YSDKJobRetention(const _YJobRetentionParameters* request);
// Writes the report at the request's destination path; without one the
// Hubserve chooses the file and gives its path back in that field.
YSDKResult YSDKGetJobSummaryReport(_YJobSummaryReportParameters* request);

// Libraries, drives and media
YSDKResult YSDKLibraryControl(const _YLibraryControlParams* request);
YSDKResult YSDKDriveControl(const _YDriveControlParams* request);
YSDKResult YSDKMediaExport(const _YMediaExportParams* request);
YSDKResult YSDKDiscoverMedia(const _YDiscoverMediaParameters* request);
YSDKResult YSDKVerifyMedia(const _YVerifyMediaParams* request, std::string* result);
YSDKResult YSDKGetMediaContents(const _YCLGetMediaContentsParams* request, _YCLGetMediaContentsResp* response);

// Media tracking
YSDKResult YSDKTapetrail(const _YTapetrailParameters* request);
YSDKResult YSDKSetTapetrailPolicy(const _YSetTapetrailPolicyParameters* request, _YSetTapetrailPolicyInfo* info);
// The stored definition of the policy of that id, as the request that would
// write it (operation 3): its rule id first in the rule, and every place,
// copy and container with its id and name (-1 or 0 and "all" for every one).
YSDKResult YSDKGetTapetrailPolicyDefinition(int policyId, _YSetTapetrailPolicyParameters* definition);
YSDKResult YSDKDeleteTapetrailPolicy(const _YDeleteTapetrailPolicyParameters* request);
YSDKResult YSDKSetTRAction(const _YSetTRActionParameters* request, _YSetTRActionInfo* info);
YSDKResult YSDKSetLocation(const _YSetLocationParameters* request, _YSetLocationInfo* info);
YSDKResult YSDKDeleteLocation(const _YDeleteLocationParameters* request);
YSDKResult YSDKSetContainer(const _YSetContainerParameters* request, _YSetContainerInfo* info);
YSDKResult YSDKDeleteContainer(const _YDeleteContainerParameters* request);
YSDKResult YSDKSetMediaShelf(const _YSetMediaShelfParameters* request, _YSetMediaShelfInfo* info);
YSDKResult YSDKDeleteMediaShelf(const _YDeleteMediaShelfParameters* request);
YSDKResult YSDKSetIronMountain(const _YSetIronMountainParameters* request, _YSetIronMountainInfo* info);
YSDKResult YSDKDeleteIronMountain(const _YDeleteIronMountainParameters* request);

// Administration, security and scripting
YSDKResult YSDKCheckReadiness(const _YCheckReadiness* request, _YCheckReadinessInfo* info);
YSDKResult YSDKSetOrvantaUser(const _YSetOrvantaUserParameters* request);
YSDKResult YSDKChangePasswords(const _YChangePasswordsParameters* request);
YSDKResult YSDKQExecute(const _YExecuteParams* request, _YExecuteInfo* info);
YSDKResult YSDKGetHelp(const _YHelpParams* request, _YHelpInfo* info);
YSDKResult YSDKExecuteScript(const _YExecuteScriptParams* request, _YExecuteScriptInfo* info);
YSDKResult YSDKYendralUpdate(const _YYendralUpdateParameters* request, _YYendralUpdateInfo* info);
YSDKResult YSDKRegister(const _YRegisterParameters* request);
YSDKResult YSDKDockClient(int clientId, int roaming);
YSDKResult YSDKSendLogs(const _YSendLogs* request);
YSDKResult YSDKSetPassPhrase(const _YCLSetPassPhraseParameters* request);
YSDKResult YSDKSetClientEncryptionProps(const _YCLSetEncryptionPropsParameters* request);
