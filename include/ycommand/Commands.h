#pragma once
// The command functions of libycommand. Each takes the option text of one
// command, the output mode, the caller's output string (may be null), the
// argv-mode flag with the argument vector and its count, and answers the
// command's code: 0 success (help included), 1 usage or input error, 2 failure.

#include <string>

#include "ycommand/Export.h"
#include "ycommand/YAPI.h"

#define YCL_COMMAND(name) \
    YCMD_API int name(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc)

// Sign-in and sign-out
YCL_COMMAND(yclLogin);
YCL_COMMAND(yclLogout);

// Configuration listing
YCL_COMMAND(yclListClients);
YCL_COMMAND(yclListSPs);
YCL_COMMAND(yclListSPCopies);
YCL_COMMAND(yclListClientGroups);
YCL_COMMAND(yclListAlerts);
YCL_COMMAND(yclListInstances);
YCL_COMMAND(yclListBackupSets);
YCL_COMMAND(yclListSubclients);
YCL_COMMAND(yclInfoBackupSets);
YCL_COMMAND(yclInfoInstances);
YCL_COMMAND(yclInfoSubclients);
YCL_COMMAND(yclListDataAgents);
YCL_COMMAND(yclListSchedulePolicies);
YCL_COMMAND(yclListGlobalFilters);
YCL_COMMAND(yclListSnaps);
YCL_COMMAND(yclListSchedules);

// The commands of the other tools. Most take the standard arguments; a few
// serve several subcommands and take the operation word first, and a few take
// one or two arguments more, as their declarations show.

// Data protection operations
YCL_COMMAND(yclCreateRepSet);
YCL_COMMAND(yclListReplicationPairs);
YCL_COMMAND(yclListReplicationSets);
YCL_COMMAND(yclReplication);
YCL_COMMAND(yclAgeData);
YCL_COMMAND(yclSnap);
YCL_COMMAND(yclAuxCopy);
YCL_COMMAND(yclBackup);
YCL_COMMAND(yclERBackup);
YCL_COMMAND(yclCreateReplicationPair);

// Restore, find and index browsing. restoreOrFind is true for a restore,
// false for a find.
YCMD_API int yclRestore(std::string args, bool restoreOrFind, YAPI_OutputMode mode, std::string* out,
                        bool argvMode, char** argv, int argc);
// The body of restore and find for file systems and the agents that restore like them.
YCMD_API int Restore(std::string args, bool restoreOrFind, YAPI_OutputMode mode, std::string* out, bool argvMode,
                     char** argv, int argc);
YCL_COMMAND(yclListIndexFiles);
YCL_COMMAND(yclListRunIndexTestcases);

// Jobs and reports
YCL_COMMAND(yclJobControl);
YCL_COMMAND(yclJobRetention);
YCL_COMMAND(yclListJobHistory);
YCL_COMMAND(yclListJobs);
YCL_COMMAND(yclListJobSummary);
YCL_COMMAND(yclListLastBackupJob);
YCL_COMMAND(yclGenerateReport);

// Agent configuration
YCL_COMMAND(yclModifyInstance);
YCL_COMMAND(yclCreateSubclient);
YCL_COMMAND(yclDeleteBackupSet);
YCL_COMMAND(yclModifySubclient);
YCL_COMMAND(yclDeleteSubclient);
YCL_COMMAND(yclCreateBackupSet);
YCL_COMMAND(yclCreateInstance);

// Storage policies and client administration
YCL_COMMAND(yclModifyGlobalFilters);
YCL_COMMAND(yclCreateSPCopy);
YCL_COMMAND(yclCreateSP);
YCL_COMMAND(yclModifySchedulePolicy);
YCL_COMMAND(yclDeleteClient);
YCL_COMMAND(yclMoveEntity);
YCL_COMMAND(yclDeleteDataAgent);
YCL_COMMAND(yclDeleteMediaAgent);
YCL_COMMAND(yclDeleteSPCopy);
YCL_COMMAND(yclDeleteSP);
YCL_COMMAND(yclModifyClientGroup);
YCL_COMMAND(yclModifySPCopy);

// Media listing
YCL_COMMAND(yclListMediaAgents);
YCL_COMMAND(yclListMedia);
YCL_COMMAND(yclListMediaLibraries);
YCL_COMMAND(yclInfoMedia);
YCL_COMMAND(yclListQuickMedia);
YCL_COMMAND(yclListScratchPools);
YCL_COMMAND(yclListDrivePools);
YCL_COMMAND(yclListDrives);
YCL_COMMAND(yclListMDrivePools);
YCL_COMMAND(yclListMediaContents);

// Library, drive and media control. The commands with an operation word serve
// one subcommand per word ("discover", "clean", "export" ...).
#define YCL_WORD_COMMAND(name)                                                                        \
    YCMD_API int name(std::string word, std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, \
                      char** argv, int argc)
YCL_WORD_COMMAND(yclLibraryControl);
YCL_WORD_COMMAND(yclLibraryEnableDisable);
YCL_COMMAND(yclDeleteContents);
YCL_COMMAND(yclPreventExport);
YCL_COMMAND(yclLoadMedia);
YCL_COMMAND(yclDiscoverMedia);
YCL_COMMAND(yclAllowExport);
YCL_WORD_COMMAND(yclDriveControl);
YCL_WORD_COMMAND(yclDriveEnableDisable);
YCL_COMMAND(yclVerifyMedia);
YCL_WORD_COMMAND(yclMediaControl);
YCL_COMMAND(yclMediaOperations);

// Media tracking
YCL_COMMAND(yclListTRPs);
YCL_COMMAND(yclTapetrail);
YCL_COMMAND(yclListLocations);
YCL_COMMAND(yclDeleteIronMountain);
YCL_COMMAND(yclListContainers);
YCL_COMMAND(yclCreateTapetrailPolicy);
YCL_COMMAND(yclCreateIronMountain);
YCL_COMMAND(yclListTRActions);
YCL_COMMAND(yclListIronMountains);
YCL_COMMAND(yclCreateMediaShelf);
YCL_COMMAND(yclDeleteContainer);
YCL_COMMAND(yclListMediaShelves);
YCL_COMMAND(yclDeleteMediaShelf);
YCL_COMMAND(yclCreateLocation);
YCL_COMMAND(yclDeleteTapetrailPolicy);
YCL_COMMAND(yclCreateContainer);
YCL_COMMAND(yclDeleteLocation);
YCL_COMMAND(yclTRAction);
YCL_COMMAND(yclModifyContainer);
YCL_COMMAND(yclModifyLocation);
YCL_COMMAND(yclModifyMediaShelf);
YCL_COMMAND(yclModifyTRPolicy);

// Administration, security and scripting
YCL_COMMAND(yclCheckReadiness);
YCL_COMMAND(yclModifyOrvantaPassword);
YCL_COMMAND(yclModifyPassword);
YCL_COMMAND(yclCreateUser);
// A calling program's own request: when flags is odd, flags goes into the
// request and requestText, when not null, becomes the request text.
YCMD_API int yclExecute(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                        int argc, const char* requestText, int flags);
YCL_COMMAND(yclYendralUpdate);
YCL_COMMAND(yclListUserGroups);
YCL_COMMAND(yclRegister);
YCL_COMMAND(yclDockClient);
YCL_COMMAND(yclAddUserToGroup);
YCL_COMMAND(yclHubcellCapture);
YCL_COMMAND(yclExecuteScript);
// Takes the option text, the mode and the output string only.
YCMD_API int yclRemoteExecuteScript(std::string args, YAPI_OutputMode mode, std::string* out);
YCL_COMMAND(yclHubcellMerge);
YCL_COMMAND(yclSendLogs);
YCL_COMMAND(yclSetPassPhrase);
YCL_COMMAND(yclSetEncryptionProps);
// The two last arguments are the same as yclExecute's and are not read.
YCMD_API int yclCurl(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc,
                     const char* requestText, int flags);
