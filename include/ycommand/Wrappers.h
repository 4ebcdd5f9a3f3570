#pragma once
// The C wrappers: one exported function per command, named Cycl followed by
// the command. Each runs its command function on an option text and returns
// the command's code. A bounded wrapper hands the command's output back in the
// caller's 1024-byte buffer, cut after 1023 bytes and always terminated; the
// wrappers with output of any length hand the caller's own output string to
// the command. A null option text counts as empty.

#include <string>

#include "ycommand/Export.h"
#include "ycommand/YAPI.h"

#define YCL_WRAPPER(name) YCMD_C_API int name(const char* args, YAPI_OutputMode mode, char* out)

YCL_WRAPPER(CyclAddUserToGroup);
YCL_WRAPPER(CyclAgeData);
YCL_WRAPPER(CyclAllowExport);
YCL_WRAPPER(CyclAuxCopy);
YCL_WRAPPER(CyclBackup);
YCL_WRAPPER(CyclCheckReadiness);
YCL_WRAPPER(CyclCreateBackupSet);
YCL_WRAPPER(CyclCreateContainer);
YCL_WRAPPER(CyclCreateInstance);
YCL_WRAPPER(CyclCreateIronMountain);
YCL_WRAPPER(CyclCreateLocation);
YCL_WRAPPER(CyclCreateMediaShelf);
YCL_WRAPPER(CyclCreateRepSet);
YCL_WRAPPER(CyclCreateReplicationPair);
YCL_WRAPPER(CyclCreateSP);
YCL_WRAPPER(CyclCreateSPCopy);
YCL_WRAPPER(CyclCreateSubclient);
YCL_WRAPPER(CyclCreateTapetrailPolicy);
YCL_WRAPPER(CyclCreateUser);
YCL_WRAPPER(CyclDeleteBackupSet);
YCL_WRAPPER(CyclDeleteClient);
YCL_WRAPPER(CyclDeleteContainer);
YCL_WRAPPER(CyclDeleteContents);
YCL_WRAPPER(CyclDeleteDataAgent);
YCL_WRAPPER(CyclDeleteIronMountain);
YCL_WRAPPER(CyclDeleteLocation);
YCL_WRAPPER(CyclDeleteMediaAgent);
YCL_WRAPPER(CyclDeleteMediaShelf);
YCL_WRAPPER(CyclDeleteSP);
YCL_WRAPPER(CyclDeleteSPCopy);
YCL_WRAPPER(CyclDeleteSubclient);
YCL_WRAPPER(CyclDeleteTapetrailPolicy);
YCL_WRAPPER(CyclDiscoverMedia);
YCL_WRAPPER(CyclDockClient);
YCL_WRAPPER(CyclDriveClean);
YCL_WRAPPER(CyclDriveDisable);
YCL_WRAPPER(CyclDriveEnable);
YCL_WRAPPER(CyclDriveReset);
YCL_WRAPPER(CyclDriveStampMedia);
YCL_WRAPPER(CyclDriveUnload);
YCL_WRAPPER(CyclDriveVerfiy);
YCL_WRAPPER(CyclERBackup);
YCL_WRAPPER(CyclExportMedia);
YCL_WRAPPER(CyclGenerateReport);
YCL_WRAPPER(CyclHubcellCapture);
YCL_WRAPPER(CyclHubcellMerge);
YCL_WRAPPER(CyclInfoBackupSets);
YCL_WRAPPER(CyclInfoInstances);
YCL_WRAPPER(CyclInfoMedia);
YCL_WRAPPER(CyclInfoSubclients);
YCL_WRAPPER(CyclJobControl);
YCL_WRAPPER(CyclJobRetention);
YCL_WRAPPER(CyclLibraryDisable);
YCL_WRAPPER(CyclLibraryDiscover);
YCL_WRAPPER(CyclLibraryEnable);
YCL_WRAPPER(CyclLibraryFullScan);
YCL_WRAPPER(CyclLibraryImport);
YCL_WRAPPER(CyclLibraryReset);
YCL_WRAPPER(CyclLibraryScratchPool);
YCL_WRAPPER(CyclListAlerts);
YCL_WRAPPER(CyclListBackupSets);
YCL_WRAPPER(CyclListClientGroups);
YCL_WRAPPER(CyclListContainers);
YCL_WRAPPER(CyclListDataAgents);
YCL_WRAPPER(CyclListDrivePools);
YCL_WRAPPER(CyclListDrives);
YCL_WRAPPER(CyclListGlobalFilters);
YCL_WRAPPER(CyclListIndexFiles);
YCL_WRAPPER(CyclListInstances);
YCL_WRAPPER(CyclListIronMountains);
YCL_WRAPPER(CyclListJobHistory);
YCL_WRAPPER(CyclListJobSummary);
YCL_WRAPPER(CyclListJobs);
YCL_WRAPPER(CyclListLastBackupJob);
YCL_WRAPPER(CyclListLocations);
YCL_WRAPPER(CyclListMDrivePools);
YCL_WRAPPER(CyclListMedia);
YCL_WRAPPER(CyclListMediaAgents);
YCL_WRAPPER(CyclListMediaContents);
YCL_WRAPPER(CyclListMediaLibraries);
YCL_WRAPPER(CyclListMediaShelves);
YCL_WRAPPER(CyclListQuickMedia);
YCL_WRAPPER(CyclListReplicationPairs);
YCL_WRAPPER(CyclListReplicationSets);
YCL_WRAPPER(CyclListRunIndexTestcases);
YCL_WRAPPER(CyclListSPCopies);
YCL_WRAPPER(CyclListSPs);
YCL_WRAPPER(CyclListSchedulePolicies);
YCL_WRAPPER(CyclListSchedules);
YCL_WRAPPER(CyclListScratchPools);
YCL_WRAPPER(CyclListSnaps);
YCL_WRAPPER(CyclListSubclients);
YCL_WRAPPER(CyclListTRActions);
YCL_WRAPPER(CyclListTRPs);
YCL_WRAPPER(CyclListUserGroups);
YCL_WRAPPER(CyclLoadMedia);
YCL_WRAPPER(CyclLogin);
YCL_WRAPPER(CyclLogout);
YCL_WRAPPER(CyclMarkAppendable);
YCL_WRAPPER(CyclMarkBad);
YCL_WRAPPER(CyclMarkFull);
YCL_WRAPPER(CyclMediaOperations);
YCL_WRAPPER(CyclModifyClientGroup);
YCL_WRAPPER(CyclModifyContainer);
YCL_WRAPPER(CyclModifyGlobalFilters);
YCL_WRAPPER(CyclModifyInstance);
YCL_WRAPPER(CyclModifyLocation);
YCL_WRAPPER(CyclModifyMediaShelf);
YCL_WRAPPER(CyclModifyOrvantaPassword);
YCL_WRAPPER(CyclModifyPassword);
YCL_WRAPPER(CyclModifySPCopy);
YCL_WRAPPER(CyclModifySchedulePolicy);
YCL_WRAPPER(CyclModifySubclient);
YCL_WRAPPER(CyclModifyTRPolicy);
YCL_WRAPPER(CyclMoveEntity);
YCL_WRAPPER(CyclPreventExport);
YCL_WRAPPER(CyclRegister);
YCL_WRAPPER(CyclReplication);
YCL_WRAPPER(CyclSendLogs);
YCL_WRAPPER(CyclSetEncryptionProps);
YCL_WRAPPER(CyclSetPassPhrase);
YCL_WRAPPER(CyclSnap);
YCL_WRAPPER(CyclTRAction);
YCL_WRAPPER(CyclTapetrail);
YCL_WRAPPER(CyclVerifyMedia);
YCL_WRAPPER(CyclYendralUpdate);

// Find and restore share one command; these differ only in the flag they pass.
YCL_WRAPPER(CyclFind);
YCL_WRAPPER(CyclRestore);
// ycurl prints its response itself; the buffer receives its error lines.
YCL_WRAPPER(CyclCurl);
// The quick run does nothing here: it answers 0 and leaves out untouched.
YCL_WRAPPER(CyclQuickRun);

// Output of any length: the command writes into the caller's output string.
YCMD_C_API int CyclListClients(const char* args, YAPI_OutputMode mode, std::string* out);
YCMD_C_API int CyclExecuteScript(const char* args, YAPI_OutputMode mode, std::string* out);
YCMD_C_API int CyclRemoteExecuteScript(const char* args, YAPI_OutputMode mode, std::string* out);
// requestText is handed to the command with a request flag of 0, so the
// command never takes its request from it.
YCMD_C_API int CyclExecute(const char* args, YAPI_OutputMode mode, std::string* out, const char* requestText);
