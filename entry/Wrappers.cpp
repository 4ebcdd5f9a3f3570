// The C wrappers: each runs one command function in string mode on the option
// text and hands its output and code back to the caller.

#include "ycommand/Wrappers.h"

#include <algorithm>
#include <cstring>

#include "entry/Convert.h"
#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"

ywstring yConvertUTF8ToyString(const char* text) {
    ywstring converted;
    yConvertStr2ywstr(std::string(text ? text : ""), converted);
    return converted;
}

namespace {

constexpr size_t kBufferSize = 1024;

using WordCommand = int (*)(std::string, std::string, YAPI_OutputMode, std::string*, bool, char**, int);

// At most 1023 bytes of the text and a terminator, so out always holds a
// terminated text. A caller without a buffer gets nothing copied.
void copyOutput(const std::string& text, char* out) {
    if (!out) return;
    size_t length = std::min(text.size(), kBufferSize - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// Hands a command's result back: its output copied into the caller's buffer,
// and its code.
int handBack(int code, const std::string& output, char* out) {
    copyOutput(output, out);
    return code;
}

int runCommand(YCLCommandFunction command, const char* args, YAPI_OutputMode mode, char* out) {
    std::string output;
    return handBack(command(yConvertUTF8ToyString(args), mode, &output, false, nullptr, 0), output, out);
}

int runWithWord(WordCommand command, const char* word, const char* args, YAPI_OutputMode mode, char* out) {
    std::string output;
    return handBack(command(word, yConvertUTF8ToyString(args), mode, &output, false, nullptr, 0), output, out);
}

int runRestore(bool restoreOrFind, const char* args, YAPI_OutputMode mode, char* out) {
    std::string output;
    return handBack(yclRestore(yConvertUTF8ToyString(args), restoreOrFind, mode, &output, false, nullptr, 0), output,
                    out);
}

}  // namespace

YCL_WRAPPER(CyclAddUserToGroup) { return runCommand(yclAddUserToGroup, args, mode, out); }
YCL_WRAPPER(CyclAgeData) { return runCommand(yclAgeData, args, mode, out); }
YCL_WRAPPER(CyclAllowExport) { return runCommand(yclAllowExport, args, mode, out); }
YCL_WRAPPER(CyclAuxCopy) { return runCommand(yclAuxCopy, args, mode, out); }
YCL_WRAPPER(CyclBackup) { return runCommand(yclBackup, args, mode, out); }
YCL_WRAPPER(CyclCheckReadiness) { return runCommand(yclCheckReadiness, args, mode, out); }
YCL_WRAPPER(CyclCreateBackupSet) { return runCommand(yclCreateBackupSet, args, mode, out); }
YCL_WRAPPER(CyclCreateContainer) { return runCommand(yclCreateContainer, args, mode, out); }
YCL_WRAPPER(CyclCreateInstance) { return runCommand(yclCreateInstance, args, mode, out); }
YCL_WRAPPER(CyclCreateIronMountain) { return runCommand(yclCreateIronMountain, args, mode, out); }
YCL_WRAPPER(CyclCreateLocation) { return runCommand(yclCreateLocation, args, mode, out); }
YCL_WRAPPER(CyclCreateMediaShelf) { return runCommand(yclCreateMediaShelf, args, mode, out); }
YCL_WRAPPER(CyclCreateRepSet) { return runCommand(yclCreateRepSet, args, mode, out); }
YCL_WRAPPER(CyclCreateReplicationPair) { return runCommand(yclCreateReplicationPair, args, mode, out); }
YCL_WRAPPER(CyclCreateSP) { return runCommand(yclCreateSP, args, mode, out); }
YCL_WRAPPER(CyclCreateSPCopy) { return runCommand(yclCreateSPCopy, args, mode, out); }
YCL_WRAPPER(CyclCreateSubclient) { return runCommand(yclCreateSubclient, args, mode, out); }
YCL_WRAPPER(CyclCreateTapetrailPolicy) { return runCommand(yclCreateTapetrailPolicy, args, mode, out); }
YCL_WRAPPER(CyclCreateUser) { return runCommand(yclCreateUser, args, mode, out); }
YCL_WRAPPER(CyclDeleteBackupSet) { return runCommand(yclDeleteBackupSet, args, mode, out); }
YCL_WRAPPER(CyclDeleteClient) { return runCommand(yclDeleteClient, args, mode, out); }
YCL_WRAPPER(CyclDeleteContainer) { return runCommand(yclDeleteContainer, args, mode, out); }
YCL_WRAPPER(CyclDeleteContents) { return runCommand(yclDeleteContents, args, mode, out); }
YCL_WRAPPER(CyclDeleteDataAgent) { return runCommand(yclDeleteDataAgent, args, mode, out); }
YCL_WRAPPER(CyclDeleteIronMountain) { return runCommand(yclDeleteIronMountain, args, mode, out); }
YCL_WRAPPER(CyclDeleteLocation) { return runCommand(yclDeleteLocation, args, mode, out); }
YCL_WRAPPER(CyclDeleteMediaAgent) { return runCommand(yclDeleteMediaAgent, args, mode, out); }
YCL_WRAPPER(CyclDeleteMediaShelf) { return runCommand(yclDeleteMediaShelf, args, mode, out); }
YCL_WRAPPER(CyclDeleteSP) { return runCommand(yclDeleteSP, args, mode, out); }
YCL_WRAPPER(CyclDeleteSPCopy) { return runCommand(yclDeleteSPCopy, args, mode, out); }
YCL_WRAPPER(CyclDeleteSubclient) { return runCommand(yclDeleteSubclient, args, mode, out); }
YCL_WRAPPER(CyclDeleteTapetrailPolicy) { return runCommand(yclDeleteTapetrailPolicy, args, mode, out); }
YCL_WRAPPER(CyclDiscoverMedia) { return runCommand(yclDiscoverMedia, args, mode, out); }
YCL_WRAPPER(CyclDockClient) { return runCommand(yclDockClient, args, mode, out); }
YCL_WRAPPER(CyclDriveClean) { return runWithWord(yclDriveControl, "clean", args, mode, out); }
YCL_WRAPPER(CyclDriveDisable) { return runWithWord(yclDriveEnableDisable, "disable", args, mode, out); }
YCL_WRAPPER(CyclDriveEnable) { return runWithWord(yclDriveEnableDisable, "enable", args, mode, out); }
YCL_WRAPPER(CyclDriveReset) { return runWithWord(yclDriveControl, "reset", args, mode, out); }
YCL_WRAPPER(CyclDriveStampMedia) { return runWithWord(yclDriveControl, "stampmedia", args, mode, out); }
YCL_WRAPPER(CyclDriveUnload) { return runWithWord(yclDriveControl, "unload", args, mode, out); }
YCL_WRAPPER(CyclDriveVerfiy) { return runWithWord(yclDriveControl, "verify", args, mode, out); }
YCL_WRAPPER(CyclERBackup) { return runCommand(yclERBackup, args, mode, out); }
YCL_WRAPPER(CyclExportMedia) { return runWithWord(yclMediaControl, "export", args, mode, out); }
YCL_WRAPPER(CyclGenerateReport) { return runCommand(yclGenerateReport, args, mode, out); }
YCL_WRAPPER(CyclHubcellCapture) { return runCommand(yclHubcellCapture, args, mode, out); }
YCL_WRAPPER(CyclHubcellMerge) { return runCommand(yclHubcellMerge, args, mode, out); }
YCL_WRAPPER(CyclInfoBackupSets) { return runCommand(yclInfoBackupSets, args, mode, out); }
YCL_WRAPPER(CyclInfoInstances) { return runCommand(yclInfoInstances, args, mode, out); }
YCL_WRAPPER(CyclInfoMedia) { return runCommand(yclInfoMedia, args, mode, out); }
YCL_WRAPPER(CyclInfoSubclients) { return runCommand(yclInfoSubclients, args, mode, out); }
YCL_WRAPPER(CyclJobControl) { return runCommand(yclJobControl, args, mode, out); }
YCL_WRAPPER(CyclJobRetention) { return runCommand(yclJobRetention, args, mode, out); }
YCL_WRAPPER(CyclLibraryDisable) { return runWithWord(yclLibraryEnableDisable, "disable", args, mode, out); }
YCL_WRAPPER(CyclLibraryDiscover) { return runWithWord(yclLibraryControl, "discover", args, mode, out); }
YCL_WRAPPER(CyclLibraryEnable) { return runWithWord(yclLibraryEnableDisable, "enable", args, mode, out); }
YCL_WRAPPER(CyclLibraryFullScan) { return runWithWord(yclLibraryControl, "fullscan", args, mode, out); }
YCL_WRAPPER(CyclLibraryImport) { return runWithWord(yclLibraryControl, "import", args, mode, out); }
YCL_WRAPPER(CyclLibraryReset) { return runWithWord(yclLibraryControl, "reset", args, mode, out); }
YCL_WRAPPER(CyclLibraryScratchPool) { return runWithWord(yclLibraryControl, "scratchpool", args, mode, out); }
YCL_WRAPPER(CyclListAlerts) { return runCommand(yclListAlerts, args, mode, out); }
YCL_WRAPPER(CyclListBackupSets) { return runCommand(yclListBackupSets, args, mode, out); }
YCL_WRAPPER(CyclListClientGroups) { return runCommand(yclListClientGroups, args, mode, out); }
YCL_WRAPPER(CyclListContainers) { return runCommand(yclListContainers, args, mode, out); }
YCL_WRAPPER(CyclListDataAgents) { return runCommand(yclListDataAgents, args, mode, out); }
YCL_WRAPPER(CyclListDrivePools) { return runCommand(yclListDrivePools, args, mode, out); }
YCL_WRAPPER(CyclListDrives) { return runCommand(yclListDrives, args, mode, out); }
YCL_WRAPPER(CyclListGlobalFilters) { return runCommand(yclListGlobalFilters, args, mode, out); }
YCL_WRAPPER(CyclListIndexFiles) { return runCommand(yclListIndexFiles, args, mode, out); }
YCL_WRAPPER(CyclListInstances) { return runCommand(yclListInstances, args, mode, out); }
YCL_WRAPPER(CyclListIronMountains) { return runCommand(yclListIronMountains, args, mode, out); }
YCL_WRAPPER(CyclListJobHistory) { return runCommand(yclListJobHistory, args, mode, out); }
YCL_WRAPPER(CyclListJobSummary) { return runCommand(yclListJobSummary, args, mode, out); }
YCL_WRAPPER(CyclListJobs) { return runCommand(yclListJobs, args, mode, out); }
YCL_WRAPPER(CyclListLastBackupJob) { return runCommand(yclListLastBackupJob, args, mode, out); }
YCL_WRAPPER(CyclListLocations) { return runCommand(yclListLocations, args, mode, out); }
YCL_WRAPPER(CyclListMDrivePools) { return runCommand(yclListMDrivePools, args, mode, out); }
YCL_WRAPPER(CyclListMedia) { return runCommand(yclListMedia, args, mode, out); }
YCL_WRAPPER(CyclListMediaAgents) { return runCommand(yclListMediaAgents, args, mode, out); }
YCL_WRAPPER(CyclListMediaContents) { return runCommand(yclListMediaContents, args, mode, out); }
YCL_WRAPPER(CyclListMediaLibraries) { return runCommand(yclListMediaLibraries, args, mode, out); }
YCL_WRAPPER(CyclListMediaShelves) { return runCommand(yclListMediaShelves, args, mode, out); }
YCL_WRAPPER(CyclListQuickMedia) { return runCommand(yclListQuickMedia, args, mode, out); }
YCL_WRAPPER(CyclListReplicationPairs) { return runCommand(yclListReplicationPairs, args, mode, out); }
YCL_WRAPPER(CyclListReplicationSets) { return runCommand(yclListReplicationSets, args, mode, out); }
YCL_WRAPPER(CyclListRunIndexTestcases) { return runCommand(yclListRunIndexTestcases, args, mode, out); }
YCL_WRAPPER(CyclListSPCopies) { return runCommand(yclListSPCopies, args, mode, out); }
YCL_WRAPPER(CyclListSPs) { return runCommand(yclListSPs, args, mode, out); }
YCL_WRAPPER(CyclListSchedulePolicies) { return runCommand(yclListSchedulePolicies, args, mode, out); }
YCL_WRAPPER(CyclListSchedules) { return runCommand(yclListSchedules, args, mode, out); }
YCL_WRAPPER(CyclListScratchPools) { return runCommand(yclListScratchPools, args, mode, out); }
YCL_WRAPPER(CyclListSnaps) { return runCommand(yclListSnaps, args, mode, out); }
YCL_WRAPPER(CyclListSubclients) { return runCommand(yclListSubclients, args, mode, out); }
YCL_WRAPPER(CyclListTRActions) { return runCommand(yclListTRActions, args, mode, out); }
YCL_WRAPPER(CyclListTRPs) { return runCommand(yclListTRPs, args, mode, out); }
YCL_WRAPPER(CyclListUserGroups) { return runCommand(yclListUserGroups, args, mode, out); }
YCL_WRAPPER(CyclLoadMedia) { return runCommand(yclLoadMedia, args, mode, out); }
YCL_WRAPPER(CyclLogin) { return runCommand(yclLogin, args, mode, out); }
YCL_WRAPPER(CyclLogout) { return runCommand(yclLogout, args, mode, out); }
YCL_WRAPPER(CyclMarkAppendable) { return runWithWord(yclMediaControl, "markappend", args, mode, out); }
YCL_WRAPPER(CyclMarkBad) { return runWithWord(yclMediaControl, "markbad", args, mode, out); }
YCL_WRAPPER(CyclMarkFull) { return runWithWord(yclMediaControl, "markfull", args, mode, out); }
YCL_WRAPPER(CyclMediaOperations) { return runCommand(yclMediaOperations, args, mode, out); }
YCL_WRAPPER(CyclModifyClientGroup) { return runCommand(yclModifyClientGroup, args, mode, out); }
YCL_WRAPPER(CyclModifyContainer) { return runCommand(yclModifyContainer, args, mode, out); }
YCL_WRAPPER(CyclModifyGlobalFilters) { return runCommand(yclModifyGlobalFilters, args, mode, out); }
YCL_WRAPPER(CyclModifyInstance) { return runCommand(yclModifyInstance, args, mode, out); }
YCL_WRAPPER(CyclModifyLocation) { return runCommand(yclModifyLocation, args, mode, out); }
YCL_WRAPPER(CyclModifyMediaShelf) { return runCommand(yclModifyMediaShelf, args, mode, out); }
YCL_WRAPPER(CyclModifyOrvantaPassword) { return runCommand(yclModifyOrvantaPassword, args, mode, out); }
YCL_WRAPPER(CyclModifyPassword) { return runCommand(yclModifyPassword, args, mode, out); }
YCL_WRAPPER(CyclModifySPCopy) { return runCommand(yclModifySPCopy, args, mode, out); }
YCL_WRAPPER(CyclModifySchedulePolicy) { return runCommand(yclModifySchedulePolicy, args, mode, out); }
YCL_WRAPPER(CyclModifySubclient) { return runCommand(yclModifySubclient, args, mode, out); }
YCL_WRAPPER(CyclModifyTRPolicy) { return runCommand(yclModifyTRPolicy, args, mode, out); }
YCL_WRAPPER(CyclMoveEntity) { return runCommand(yclMoveEntity, args, mode, out); }
YCL_WRAPPER(CyclPreventExport) { return runCommand(yclPreventExport, args, mode, out); }
YCL_WRAPPER(CyclRegister) { return runCommand(yclRegister, args, mode, out); }
YCL_WRAPPER(CyclReplication) { return runCommand(yclReplication, args, mode, out); }
YCL_WRAPPER(CyclSendLogs) { return runCommand(yclSendLogs, args, mode, out); }
YCL_WRAPPER(CyclSetEncryptionProps) { return runCommand(yclSetEncryptionProps, args, mode, out); }
YCL_WRAPPER(CyclSetPassPhrase) { return runCommand(yclSetPassPhrase, args, mode, out); }
YCL_WRAPPER(CyclSnap) { return runCommand(yclSnap, args, mode, out); }
YCL_WRAPPER(CyclTRAction) { return runCommand(yclTRAction, args, mode, out); }
YCL_WRAPPER(CyclTapetrail) { return runCommand(yclTapetrail, args, mode, out); }
YCL_WRAPPER(CyclVerifyMedia) { return runCommand(yclVerifyMedia, args, mode, out); }
YCL_WRAPPER(CyclYendralUpdate) { return runCommand(yclYendralUpdate, args, mode, out); }

YCL_WRAPPER(CyclFind) { return runRestore(false, args, mode, out); }
YCL_WRAPPER(CyclRestore) { return runRestore(true, args, mode, out); }

YCL_WRAPPER(CyclCurl) {
    std::string output;
    return handBack(yclCurl(yConvertUTF8ToyString(args), mode, &output, false, nullptr, 0, nullptr, 0), output, out);
}

YCL_WRAPPER(CyclQuickRun) {
    (void)args, (void)mode, (void)out;
    return 0;
}

int CyclListClients(const char* args, YAPI_OutputMode mode, std::string* out) {
    return yclListClients(yConvertUTF8ToyString(args), mode, out, false, nullptr, 0);
}

int CyclExecuteScript(const char* args, YAPI_OutputMode mode, std::string* out) {
    return yclExecuteScript(yConvertUTF8ToyString(args), mode, out, false, nullptr, 0);
}

int CyclRemoteExecuteScript(const char* args, YAPI_OutputMode mode, std::string* out) {
    return yclRemoteExecuteScript(yConvertUTF8ToyString(args), mode, out);
}

int CyclExecute(const char* args, YAPI_OutputMode mode, std::string* out, const char* requestText) {
    return yclExecute(yConvertUTF8ToyString(args), mode, out, false, nullptr, 0, requestText, 0);
}
