// The one list of the library's commands. Everything that names them is made
// from it: the command function declarations (ycommand/Commands.h), the C
// wrappers (ycommand/Wrappers.h, entry/Wrappers.cpp), the entry points'
// subcommand tables (entry/YAPI.cpp) and the answers of the commands not built
// yet (commands/Pending.cpp).
//
// This file is read several times, so it has no include guard: a reader
// defines YCMD_COMMAND and/or YCMD_SUBCOMMAND, includes the file, and gets one
// expansion per line. A macro it leaves undefined expands to nothing; both
// are undefined again at the end.
//
// YCMD_COMMAND(state, shape, function, name): one line per command function.
//   state     BUILT: the function is defined in its own file under commands/
//             (or entry/); PENDING: commands/Pending.cpp defines it, answering
//             error 0x304 "This command is not available in this build." and 2.
//   shape     the function's arguments:
//             STANDARD (args, mode, out, argvMode, argv, argc)
//             WORD     (word, args, mode, out, argvMode, argv, argc): the
//                      operation word comes first; the function serves one
//                      subcommand per word
//             FLAG     (args, restoreOrFind, mode, out, argvMode, argv, argc):
//                      true runs a restore, false a find
//             AGENT    (args, appType, mode, out, argvMode, argv, argc): the
//                      agent type id chooses what the function does
//             REQUEST  (args, mode, out, argvMode, argv, argc, requestText,
//                      flags): a calling program's own request
//             SHORT    (args, mode, out); always BUILT: it has no pending answer
//             PROCESS  (argc, argv, mode, out): the whole argument vector of
//                      an executable of its own; always BUILT
//   function  the command function.
//   name      the name the pending answer's error line begins with (a WORD or
//             FLAG function's pending answer begins with its word instead).
//
// YCMD_SUBCOMMAND(tool, number, word, wrapper, kind, function): one line per
// C wrapper, in the order of its tool's table, numbered from 0 without a gap.
//   tool      ylist ... ydrive for the tools with subcommands; ylogin, ylogout
//             and ycurl for the tools with one command; none for a wrapper that
//             no entry point reaches.
//   number    the subcommand number the tool's entry point takes.
//   word      the word on the tool's command line; nullptr for none.
//   wrapper   the exported C wrapper.
//   kind      how the wrapper runs its function:
//             STANDARD  1024-byte buffer; the standard arguments
//             UNBOUNDED the caller's output string; the standard arguments
//             WORD      1024-byte buffer; the word of the line first
//             RESTORE   1024-byte buffer; the restore flag true
//             FIND      1024-byte buffer; the restore flag false
//             TRAILING  1024-byte buffer; the standard arguments, then null and 0
//             REQUEST   the caller's output string and the caller's request
//                       text (null from the entry point), with flags 0
//             SHORT     the caller's output string; three arguments only
//             NOTHING   runs nothing: answers 0 and leaves the buffer untouched
//   function  the command function it runs (a NOTHING line names none).
//
// A command that gets built: define the function with its full signature in
// its own file under commands/<area>/, and change PENDING to BUILT on its
// YCMD_COMMAND line. Nothing else changes: its subcommand lines, wrapper and
// numbers stay, and the tools stop marking it as not built. Keep the README's
// list "Commands not built yet" in step (a test compares the two).

#ifndef YCMD_COMMAND
#define YCMD_COMMAND(state, shape, function, name)
#endif
#ifndef YCMD_SUBCOMMAND
#define YCMD_SUBCOMMAND(tool, number, word, wrapper, kind, function)
#endif

// ---- Command functions ----

// Sign-in and sign-out
YCMD_COMMAND(BUILT, STANDARD, yclLogin, "ylogin")
YCMD_COMMAND(BUILT, STANDARD, yclLogout, "ylogout")

// Configuration listing
YCMD_COMMAND(BUILT, STANDARD, yclListClients, "client")
YCMD_COMMAND(BUILT, STANDARD, yclListSPs, "sp")
YCMD_COMMAND(BUILT, STANDARD, yclListSPCopies, "spcopy")
YCMD_COMMAND(BUILT, STANDARD, yclListClientGroups, "clientgroup")
YCMD_COMMAND(BUILT, STANDARD, yclListAlerts, "alert")
YCMD_COMMAND(BUILT, STANDARD, yclListInstances, "instance")
YCMD_COMMAND(BUILT, STANDARD, yclListBackupSets, "backupset")
YCMD_COMMAND(BUILT, STANDARD, yclListSubclients, "subclient")
YCMD_COMMAND(BUILT, STANDARD, yclInfoBackupSets, "backupset")
YCMD_COMMAND(BUILT, STANDARD, yclInfoInstances, "instance")
YCMD_COMMAND(BUILT, STANDARD, yclInfoSubclients, "subclient")
YCMD_COMMAND(BUILT, STANDARD, yclListDataAgents, "dataagent")
YCMD_COMMAND(BUILT, STANDARD, yclListSchedulePolicies, "schedulepolicy")
YCMD_COMMAND(BUILT, STANDARD, yclListGlobalFilters, "globalfilter")
YCMD_COMMAND(BUILT, STANDARD, yclListSnaps, "snap")
YCMD_COMMAND(BUILT, STANDARD, yclListSchedules, "schedule")

// Data protection operations
YCMD_COMMAND(BUILT, STANDARD, yclCreateRepSet, "repset")
YCMD_COMMAND(BUILT, STANDARD, yclListReplicationPairs, "replicationpair")
YCMD_COMMAND(BUILT, STANDARD, yclListReplicationSets, "replicationset")
YCMD_COMMAND(BUILT, STANDARD, yclReplication, "replication")
YCMD_COMMAND(BUILT, STANDARD, yclAgeData, "agedata")
YCMD_COMMAND(BUILT, STANDARD, yclSnap, "snap")
YCMD_COMMAND(BUILT, STANDARD, yclPseudoMount, "snap")
YCMD_COMMAND(BUILT, STANDARD, yclAuxCopy, "auxcopy")
YCMD_COMMAND(BUILT, STANDARD, yclBackup, "backup")
YCMD_COMMAND(BUILT, STANDARD, yclERBackup, "drbackup")
YCMD_COMMAND(BUILT, STANDARD, yclCreateReplicationPair, "replicationpair")

// Restore, find and index browsing
YCMD_COMMAND(BUILT, FLAG, yclRestore, "restore")
YCMD_COMMAND(BUILT, FLAG, Restore, "restore")
YCMD_COMMAND(BUILT, AGENT, DBRestore, "restore")
YCMD_COMMAND(BUILT, STANDARD, yclListIndexFiles, "backupfiles")
YCMD_COMMAND(BUILT, STANDARD, yclListRunIndexTestcases, "submitXML")

// Jobs and reports
YCMD_COMMAND(BUILT, STANDARD, yclJobControl, "jobcontrol")
YCMD_COMMAND(BUILT, STANDARD, yclJobRetention, "jobretention")
YCMD_COMMAND(BUILT, STANDARD, yclListJobHistory, "jobhistory")
YCMD_COMMAND(BUILT, STANDARD, yclListJobs, "job")
YCMD_COMMAND(BUILT, STANDARD, yclListJobSummary, "jobsummary")
YCMD_COMMAND(BUILT, STANDARD, yclListLastBackupJob, "lastjob")
YCMD_COMMAND(BUILT, STANDARD, yclGenerateReport, "report")

// Agent configuration
YCMD_COMMAND(BUILT, STANDARD, yclModifyInstance, "instance")
YCMD_COMMAND(BUILT, STANDARD, yclCreateSubclient, "subclient")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteBackupSet, "backupset")
YCMD_COMMAND(BUILT, STANDARD, yclModifySubclient, "subclient")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteSubclient, "subclient")
YCMD_COMMAND(BUILT, STANDARD, yclCreateBackupSet, "backupset")
YCMD_COMMAND(BUILT, STANDARD, yclCreateInstance, "instance")

// Storage policies and client administration
YCMD_COMMAND(BUILT, STANDARD, yclModifyGlobalFilters, "globalfilter")
YCMD_COMMAND(BUILT, STANDARD, yclCreateSPCopy, "spcopy")
YCMD_COMMAND(BUILT, STANDARD, yclCreateSP, "sp")
YCMD_COMMAND(BUILT, STANDARD, yclModifySchedulePolicy, "schedulepolicy")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteClient, "client")
YCMD_COMMAND(BUILT, STANDARD, yclMoveEntity, "move")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteDataAgent, "dataagent")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteMediaAgent, "mediaagent")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteSPCopy, "spcopy")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteSP, "sp")
YCMD_COMMAND(BUILT, STANDARD, yclModifyClientGroup, "clientgroup")
YCMD_COMMAND(BUILT, STANDARD, yclModifySPCopy, "spcopy")

// Media listing
YCMD_COMMAND(PENDING, STANDARD, yclListMediaAgents, "mediaagent")
YCMD_COMMAND(BUILT, STANDARD, yclListMedia, "media")
YCMD_COMMAND(BUILT, STANDARD, yclListMediaLibraries, "library")
YCMD_COMMAND(BUILT, STANDARD, yclInfoMedia, "media")
YCMD_COMMAND(PENDING, STANDARD, yclListQuickMedia, "quickmedia")
YCMD_COMMAND(PENDING, STANDARD, yclListScratchPools, "scratchpool")
YCMD_COMMAND(PENDING, STANDARD, yclListDrivePools, "drivepool")
YCMD_COMMAND(PENDING, STANDARD, yclListDrives, "drive")
YCMD_COMMAND(PENDING, STANDARD, yclListMDrivePools, "masterdrivepool")
YCMD_COMMAND(PENDING, STANDARD, yclListMediaContents, "mediacontents")

// Library, drive and media control
YCMD_COMMAND(BUILT, WORD, yclLibraryControl, "library")
YCMD_COMMAND(BUILT, WORD, yclLibraryEnableDisable, "library")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteContents, "deletecontents")
YCMD_COMMAND(BUILT, STANDARD, yclPreventExport, "preventexport")
YCMD_COMMAND(BUILT, STANDARD, yclLoadMedia, "load")
YCMD_COMMAND(BUILT, STANDARD, yclDiscoverMedia, "discover")
YCMD_COMMAND(BUILT, STANDARD, yclAllowExport, "allowexport")
YCMD_COMMAND(BUILT, WORD, yclDriveControl, "drive")
YCMD_COMMAND(BUILT, WORD, yclDriveEnableDisable, "drive")
YCMD_COMMAND(BUILT, STANDARD, yclVerifyMedia, "verify")
YCMD_COMMAND(BUILT, WORD, yclMediaControl, "media")
YCMD_COMMAND(BUILT, STANDARD, yclMediaOperations, "media")

// Media tracking
YCMD_COMMAND(BUILT, STANDARD, yclListTRPs, "trp")
YCMD_COMMAND(BUILT, STANDARD, yclTapetrail, "tapetrail")
YCMD_COMMAND(BUILT, STANDARD, yclListLocations, "location")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteIronMountain, "iron")
YCMD_COMMAND(BUILT, STANDARD, yclListContainers, "container")
YCMD_COMMAND(BUILT, STANDARD, yclCreateTapetrailPolicy, "trp")
YCMD_COMMAND(BUILT, STANDARD, yclCreateIronMountain, "iron")
YCMD_COMMAND(BUILT, STANDARD, yclListTRActions, "traction")
YCMD_COMMAND(BUILT, STANDARD, yclListIronMountains, "iron")
YCMD_COMMAND(BUILT, STANDARD, yclCreateMediaShelf, "shelf")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteContainer, "container")
YCMD_COMMAND(BUILT, STANDARD, yclListMediaShelves, "shelf")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteMediaShelf, "shelf")
YCMD_COMMAND(BUILT, STANDARD, yclCreateLocation, "location")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteTapetrailPolicy, "trp")
YCMD_COMMAND(BUILT, STANDARD, yclCreateContainer, "container")
YCMD_COMMAND(BUILT, STANDARD, yclDeleteLocation, "location")
YCMD_COMMAND(BUILT, STANDARD, yclTRAction, "traction")
YCMD_COMMAND(BUILT, STANDARD, yclModifyContainer, "container")
YCMD_COMMAND(BUILT, STANDARD, yclModifyLocation, "location")
YCMD_COMMAND(BUILT, STANDARD, yclModifyMediaShelf, "shelf")
YCMD_COMMAND(BUILT, STANDARD, yclModifyTRPolicy, "trp")

// Administration, security and scripting
YCMD_COMMAND(BUILT, STANDARD, yclCheckReadiness, "checkready")
YCMD_COMMAND(BUILT, STANDARD, yclModifyOrvantaPassword, "orvantapassword")
YCMD_COMMAND(BUILT, STANDARD, yclModifyPassword, "password")
YCMD_COMMAND(BUILT, STANDARD, yclCreateUser, "user")
YCMD_COMMAND(BUILT, REQUEST, yclExecute, "execute")
YCMD_COMMAND(BUILT, STANDARD, yclYendralUpdate, "automaticupdate")
YCMD_COMMAND(BUILT, STANDARD, yclListUserGroups, "usergroup")
YCMD_COMMAND(BUILT, STANDARD, yclRegister, "register")
YCMD_COMMAND(BUILT, STANDARD, yclDockClient, "dock")
YCMD_COMMAND(BUILT, STANDARD, yclAddUserToGroup, "adduser")
YCMD_COMMAND(BUILT, STANDARD, yclHubcellCapture, "capture")
YCMD_COMMAND(BUILT, STANDARD, yclExecuteScript, "execscript")
YCMD_COMMAND(BUILT, SHORT, yclRemoteExecuteScript, "remoteexecscript")
YCMD_COMMAND(BUILT, STANDARD, yclHubcellMerge, "merge")
YCMD_COMMAND(BUILT, STANDARD, yclSendLogs, "sendlogs")
YCMD_COMMAND(BUILT, STANDARD, yclSetPassPhrase, "setpassphrase")
YCMD_COMMAND(BUILT, STANDARD, yclSetEncryptionProps, "setencryptionprops")
YCMD_COMMAND(BUILT, REQUEST, yclCurl, "Curl")
YCMD_COMMAND(BUILT, PROCESS, yclQuickRun, "quickrun")

// ---- Subcommands and their C wrappers ----

YCMD_SUBCOMMAND(ylist, 0, "client", CyclListClients, UNBOUNDED, yclListClients)
YCMD_SUBCOMMAND(ylist, 1, "dataagent", CyclListDataAgents, STANDARD, yclListDataAgents)
YCMD_SUBCOMMAND(ylist, 2, "instance", CyclListInstances, STANDARD, yclListInstances)
YCMD_SUBCOMMAND(ylist, 3, "backupset", CyclListBackupSets, STANDARD, yclListBackupSets)
YCMD_SUBCOMMAND(ylist, 4, "subclient", CyclListSubclients, STANDARD, yclListSubclients)
YCMD_SUBCOMMAND(ylist, 5, "sp", CyclListSPs, STANDARD, yclListSPs)
YCMD_SUBCOMMAND(ylist, 6, "spcopy", CyclListSPCopies, STANDARD, yclListSPCopies)
YCMD_SUBCOMMAND(ylist, 7, "mediaagent", CyclListMediaAgents, STANDARD, yclListMediaAgents)
YCMD_SUBCOMMAND(ylist, 8, "library", CyclListMediaLibraries, STANDARD, yclListMediaLibraries)
YCMD_SUBCOMMAND(ylist, 9, "masterdrivepool", CyclListMDrivePools, STANDARD, yclListMDrivePools)
YCMD_SUBCOMMAND(ylist, 10, "job", CyclListJobs, STANDARD, yclListJobs)
YCMD_SUBCOMMAND(ylist, 11, "location", CyclListLocations, STANDARD, yclListLocations)
YCMD_SUBCOMMAND(ylist, 12, "trp", CyclListTRPs, STANDARD, yclListTRPs)
YCMD_SUBCOMMAND(ylist, 13, "drivepool", CyclListDrivePools, STANDARD, yclListDrivePools)
YCMD_SUBCOMMAND(ylist, 14, "media", CyclListMedia, STANDARD, yclListMedia)
YCMD_SUBCOMMAND(ylist, 15, "jobsummary", CyclListJobSummary, STANDARD, yclListJobSummary)
YCMD_SUBCOMMAND(ylist, 16, "quickmedia", CyclListQuickMedia, STANDARD, yclListQuickMedia)
YCMD_SUBCOMMAND(ylist, 17, "scratchpool", CyclListScratchPools, STANDARD, yclListScratchPools)
YCMD_SUBCOMMAND(ylist, 18, "drive", CyclListDrives, STANDARD, yclListDrives)
YCMD_SUBCOMMAND(ylist, 19, "jobhistory", CyclListJobHistory, STANDARD, yclListJobHistory)
YCMD_SUBCOMMAND(ylist, 20, "lastjob", CyclListLastBackupJob, STANDARD, yclListLastBackupJob)
YCMD_SUBCOMMAND(ylist, 21, "clientgroup", CyclListClientGroups, STANDARD, yclListClientGroups)
YCMD_SUBCOMMAND(ylist, 22, "globalfilter", CyclListGlobalFilters, STANDARD, yclListGlobalFilters)
YCMD_SUBCOMMAND(ylist, 23, "schedulepolicy", CyclListSchedulePolicies, STANDARD, yclListSchedulePolicies)
YCMD_SUBCOMMAND(ylist, 24, "schedule", CyclListSchedules, STANDARD, yclListSchedules)
YCMD_SUBCOMMAND(ylist, 25, "replicationset", CyclListReplicationSets, STANDARD, yclListReplicationSets)
YCMD_SUBCOMMAND(ylist, 26, "replicationpair", CyclListReplicationPairs, STANDARD, yclListReplicationPairs)
YCMD_SUBCOMMAND(ylist, 27, "usergroup", CyclListUserGroups, STANDARD, yclListUserGroups)
YCMD_SUBCOMMAND(ylist, 28, "snap", CyclListSnaps, STANDARD, yclListSnaps)
YCMD_SUBCOMMAND(ylist, 29, "container", CyclListContainers, STANDARD, yclListContainers)
YCMD_SUBCOMMAND(ylist, 30, "shelf", CyclListMediaShelves, STANDARD, yclListMediaShelves)
YCMD_SUBCOMMAND(ylist, 31, "iron", CyclListIronMountains, STANDARD, yclListIronMountains)
YCMD_SUBCOMMAND(ylist, 32, "traction", CyclListTRActions, STANDARD, yclListTRActions)
YCMD_SUBCOMMAND(ylist, 33, "backupfiles", CyclListIndexFiles, STANDARD, yclListIndexFiles)
YCMD_SUBCOMMAND(ylist, 34, "mediacontents", CyclListMediaContents, STANDARD, yclListMediaContents)
YCMD_SUBCOMMAND(ylist, 35, "submitXML", CyclListRunIndexTestcases, STANDARD, yclListRunIndexTestcases)

YCMD_SUBCOMMAND(yinfo, 0, "backupset", CyclInfoBackupSets, STANDARD, yclInfoBackupSets)
YCMD_SUBCOMMAND(yinfo, 1, "instance", CyclInfoInstances, STANDARD, yclInfoInstances)
YCMD_SUBCOMMAND(yinfo, 2, "media", CyclInfoMedia, STANDARD, yclInfoMedia)
YCMD_SUBCOMMAND(yinfo, 3, "subclient", CyclInfoSubclients, STANDARD, yclInfoSubclients)

YCMD_SUBCOMMAND(ycreate, 0, "backupset", CyclCreateBackupSet, STANDARD, yclCreateBackupSet)
YCMD_SUBCOMMAND(ycreate, 1, "instance", CyclCreateInstance, STANDARD, yclCreateInstance)
YCMD_SUBCOMMAND(ycreate, 2, "repset", CyclCreateRepSet, STANDARD, yclCreateRepSet)
YCMD_SUBCOMMAND(ycreate, 3, "sp", CyclCreateSP, STANDARD, yclCreateSP)
YCMD_SUBCOMMAND(ycreate, 4, "spcopy", CyclCreateSPCopy, STANDARD, yclCreateSPCopy)
YCMD_SUBCOMMAND(ycreate, 5, "subclient", CyclCreateSubclient, STANDARD, yclCreateSubclient)
YCMD_SUBCOMMAND(ycreate, 6, "user", CyclCreateUser, STANDARD, yclCreateUser)
YCMD_SUBCOMMAND(ycreate, 7, "replicationpair", CyclCreateReplicationPair, STANDARD, yclCreateReplicationPair)
YCMD_SUBCOMMAND(ycreate, 8, "location", CyclCreateLocation, STANDARD, yclCreateLocation)
YCMD_SUBCOMMAND(ycreate, 9, "container", CyclCreateContainer, STANDARD, yclCreateContainer)
YCMD_SUBCOMMAND(ycreate, 10, "shelf", CyclCreateMediaShelf, STANDARD, yclCreateMediaShelf)
YCMD_SUBCOMMAND(ycreate, 11, "iron", CyclCreateIronMountain, STANDARD, yclCreateIronMountain)
YCMD_SUBCOMMAND(ycreate, 12, "trp", CyclCreateTapetrailPolicy, STANDARD, yclCreateTapetrailPolicy)

YCMD_SUBCOMMAND(ydelete, 0, "backupset", CyclDeleteBackupSet, STANDARD, yclDeleteBackupSet)
YCMD_SUBCOMMAND(ydelete, 1, "client", CyclDeleteClient, STANDARD, yclDeleteClient)
YCMD_SUBCOMMAND(ydelete, 2, "dataagent", CyclDeleteDataAgent, STANDARD, yclDeleteDataAgent)
YCMD_SUBCOMMAND(ydelete, 3, "mediaagent", CyclDeleteMediaAgent, STANDARD, yclDeleteMediaAgent)
YCMD_SUBCOMMAND(ydelete, 4, "sp", CyclDeleteSP, STANDARD, yclDeleteSP)
YCMD_SUBCOMMAND(ydelete, 5, "spcopy", CyclDeleteSPCopy, STANDARD, yclDeleteSPCopy)
YCMD_SUBCOMMAND(ydelete, 6, "subclient", CyclDeleteSubclient, STANDARD, yclDeleteSubclient)
YCMD_SUBCOMMAND(ydelete, 7, "location", CyclDeleteLocation, STANDARD, yclDeleteLocation)
YCMD_SUBCOMMAND(ydelete, 8, "container", CyclDeleteContainer, STANDARD, yclDeleteContainer)
YCMD_SUBCOMMAND(ydelete, 9, "shelf", CyclDeleteMediaShelf, STANDARD, yclDeleteMediaShelf)
YCMD_SUBCOMMAND(ydelete, 10, "iron", CyclDeleteIronMountain, STANDARD, yclDeleteIronMountain)
YCMD_SUBCOMMAND(ydelete, 11, "trp", CyclDeleteTapetrailPolicy, STANDARD, yclDeleteTapetrailPolicy)

YCMD_SUBCOMMAND(ymodify, 0, "clientgroup", CyclModifyClientGroup, STANDARD, yclModifyClientGroup)
YCMD_SUBCOMMAND(ymodify, 1, "orvantapassword", CyclModifyOrvantaPassword, STANDARD, yclModifyOrvantaPassword)
YCMD_SUBCOMMAND(ymodify, 2, "globalfilter", CyclModifyGlobalFilters, STANDARD, yclModifyGlobalFilters)
YCMD_SUBCOMMAND(ymodify, 3, "instance", CyclModifyInstance, STANDARD, yclModifyInstance)
YCMD_SUBCOMMAND(ymodify, 4, "password", CyclModifyPassword, STANDARD, yclModifyPassword)
YCMD_SUBCOMMAND(ymodify, 5, "schedulepolicy", CyclModifySchedulePolicy, STANDARD, yclModifySchedulePolicy)
YCMD_SUBCOMMAND(ymodify, 6, "subclient", CyclModifySubclient, STANDARD, yclModifySubclient)
YCMD_SUBCOMMAND(ymodify, 7, "spcopy", CyclModifySPCopy, STANDARD, yclModifySPCopy)
YCMD_SUBCOMMAND(ymodify, 8, "container", CyclModifyContainer, STANDARD, yclModifyContainer)
YCMD_SUBCOMMAND(ymodify, 9, "trp", CyclModifyTRPolicy, STANDARD, yclModifyTRPolicy)
YCMD_SUBCOMMAND(ymodify, 10, "location", CyclModifyLocation, STANDARD, yclModifyLocation)
YCMD_SUBCOMMAND(ymodify, 11, "shelf", CyclModifyMediaShelf, STANDARD, yclModifyMediaShelf)

// Numbers 23 and 28 have no word: no tool reaches them, only a calling program.
YCMD_SUBCOMMAND(yoperation, 0, "adduser", CyclAddUserToGroup, STANDARD, yclAddUserToGroup)
YCMD_SUBCOMMAND(yoperation, 1, "agedata", CyclAgeData, STANDARD, yclAgeData)
YCMD_SUBCOMMAND(yoperation, 2, "auxcopy", CyclAuxCopy, STANDARD, yclAuxCopy)
YCMD_SUBCOMMAND(yoperation, 3, "backup", CyclBackup, STANDARD, yclBackup)
YCMD_SUBCOMMAND(yoperation, 4, "capture", CyclHubcellCapture, STANDARD, yclHubcellCapture)
YCMD_SUBCOMMAND(yoperation, 5, "dock", CyclDockClient, STANDARD, yclDockClient)
YCMD_SUBCOMMAND(yoperation, 6, "drbackup", CyclERBackup, STANDARD, yclERBackup)
YCMD_SUBCOMMAND(yoperation, 7, "execscript", CyclExecuteScript, UNBOUNDED, yclExecuteScript)
YCMD_SUBCOMMAND(yoperation, 8, "find", CyclFind, FIND, yclRestore)
YCMD_SUBCOMMAND(yoperation, 9, "report", CyclGenerateReport, STANDARD, yclGenerateReport)
YCMD_SUBCOMMAND(yoperation, 10, "jobcontrol", CyclJobControl, STANDARD, yclJobControl)
YCMD_SUBCOMMAND(yoperation, 11, "jobretention", CyclJobRetention, STANDARD, yclJobRetention)
YCMD_SUBCOMMAND(yoperation, 12, "merge", CyclHubcellMerge, STANDARD, yclHubcellMerge)
YCMD_SUBCOMMAND(yoperation, 13, "move", CyclMoveEntity, STANDARD, yclMoveEntity)
YCMD_SUBCOMMAND(yoperation, 14, "automaticupdate", CyclYendralUpdate, STANDARD, yclYendralUpdate)
YCMD_SUBCOMMAND(yoperation, 15, "register", CyclRegister, STANDARD, yclRegister)
YCMD_SUBCOMMAND(yoperation, 16, "replication", CyclReplication, STANDARD, yclReplication)
YCMD_SUBCOMMAND(yoperation, 17, "restore", CyclRestore, RESTORE, yclRestore)
YCMD_SUBCOMMAND(yoperation, 18, "snap", CyclSnap, STANDARD, yclSnap)
YCMD_SUBCOMMAND(yoperation, 19, "tapetrail", CyclTapetrail, STANDARD, yclTapetrail)
YCMD_SUBCOMMAND(yoperation, 20, "media", CyclMediaOperations, STANDARD, yclMediaOperations)
YCMD_SUBCOMMAND(yoperation, 21, "execute", CyclExecute, REQUEST, yclExecute)
YCMD_SUBCOMMAND(yoperation, 22, "checkready", CyclCheckReadiness, STANDARD, yclCheckReadiness)
YCMD_SUBCOMMAND(yoperation, 23, nullptr, CyclRemoteExecuteScript, SHORT, yclRemoteExecuteScript)
YCMD_SUBCOMMAND(yoperation, 24, "sendlogs", CyclSendLogs, STANDARD, yclSendLogs)
YCMD_SUBCOMMAND(yoperation, 25, "setpassphrase", CyclSetPassPhrase, STANDARD, yclSetPassPhrase)
YCMD_SUBCOMMAND(yoperation, 26, "setencryptionprops", CyclSetEncryptionProps, STANDARD, yclSetEncryptionProps)
YCMD_SUBCOMMAND(yoperation, 27, "traction", CyclTRAction, STANDARD, yclTRAction)
YCMD_SUBCOMMAND(yoperation, 28, nullptr, CyclQuickRun, NOTHING, none)

YCMD_SUBCOMMAND(ylibrary, 0, "disable", CyclLibraryDisable, WORD, yclLibraryEnableDisable)
YCMD_SUBCOMMAND(ylibrary, 1, "discover", CyclLibraryDiscover, WORD, yclLibraryControl)
YCMD_SUBCOMMAND(ylibrary, 2, "enable", CyclLibraryEnable, WORD, yclLibraryEnableDisable)
YCMD_SUBCOMMAND(ylibrary, 3, "fullscan", CyclLibraryFullScan, WORD, yclLibraryControl)
YCMD_SUBCOMMAND(ylibrary, 4, "import", CyclLibraryImport, WORD, yclLibraryControl)
YCMD_SUBCOMMAND(ylibrary, 5, "reset", CyclLibraryReset, WORD, yclLibraryControl)
YCMD_SUBCOMMAND(ylibrary, 6, "scratchpool", CyclLibraryScratchPool, WORD, yclLibraryControl)

YCMD_SUBCOMMAND(ymedia, 0, "allowexport", CyclAllowExport, STANDARD, yclAllowExport)
YCMD_SUBCOMMAND(ymedia, 1, "deletecontents", CyclDeleteContents, STANDARD, yclDeleteContents)
YCMD_SUBCOMMAND(ymedia, 2, "discover", CyclDiscoverMedia, STANDARD, yclDiscoverMedia)
YCMD_SUBCOMMAND(ymedia, 3, "export", CyclExportMedia, WORD, yclMediaControl)
YCMD_SUBCOMMAND(ymedia, 4, "load", CyclLoadMedia, STANDARD, yclLoadMedia)
YCMD_SUBCOMMAND(ymedia, 5, "markappend", CyclMarkAppendable, WORD, yclMediaControl)
YCMD_SUBCOMMAND(ymedia, 6, "markbad", CyclMarkBad, WORD, yclMediaControl)
YCMD_SUBCOMMAND(ymedia, 7, "markfull", CyclMarkFull, WORD, yclMediaControl)
YCMD_SUBCOMMAND(ymedia, 8, "preventexport", CyclPreventExport, STANDARD, yclPreventExport)
YCMD_SUBCOMMAND(ymedia, 9, "verify", CyclVerifyMedia, STANDARD, yclVerifyMedia)

// CyclDriveVerfiy is the wrapper's exported name.
YCMD_SUBCOMMAND(ydrive, 0, "clean", CyclDriveClean, WORD, yclDriveControl)
YCMD_SUBCOMMAND(ydrive, 1, "disable", CyclDriveDisable, WORD, yclDriveEnableDisable)
YCMD_SUBCOMMAND(ydrive, 2, "enable", CyclDriveEnable, WORD, yclDriveEnableDisable)
YCMD_SUBCOMMAND(ydrive, 3, "reset", CyclDriveReset, WORD, yclDriveControl)
YCMD_SUBCOMMAND(ydrive, 4, "stampmedia", CyclDriveStampMedia, WORD, yclDriveControl)
YCMD_SUBCOMMAND(ydrive, 5, "unload", CyclDriveUnload, WORD, yclDriveControl)
YCMD_SUBCOMMAND(ydrive, 6, "verify", CyclDriveVerfiy, WORD, yclDriveControl)

YCMD_SUBCOMMAND(ylogin, 0, nullptr, CyclLogin, STANDARD, yclLogin)
YCMD_SUBCOMMAND(ylogout, 0, nullptr, CyclLogout, STANDARD, yclLogout)
YCMD_SUBCOMMAND(ycurl, 0, nullptr, CyclCurl, TRAILING, yclCurl)

// Reached only by calling the wrapper.
YCMD_SUBCOMMAND(none, 0, nullptr, CyclListAlerts, STANDARD, yclListAlerts)

#undef YCMD_COMMAND
#undef YCMD_SUBCOMMAND
