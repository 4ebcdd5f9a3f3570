// The commands this build does not have yet. Each answers with error 0x304
// and code 2, so that a caller can never mistake it for a success. A command
// that gets built loses its line here.

#include "services/OutputFormatter.h"
#include "ycommand/Commands.h"

namespace {

int notAvailable(const std::string& word, YAPI_OutputMode mode, std::string* out) {
    OutputFormatter formatter(word.c_str(), mode, out);
    formatter.DisplayError(0x304, "This command is not available in this build.");
    return 2;
}

}  // namespace

// The standard command functions, with the word their error line begins with.
#define PENDING(name, word) \
    int name(std::string, YAPI_OutputMode mode, std::string* out, bool, char**, int) { \
        return notAvailable(word, mode, out);                                          \
    }
// The command functions that take their operation word first.
#define PENDING_WORD(name)                                                                           \
    int name(std::string word, std::string, YAPI_OutputMode mode, std::string* out, bool, char**, int) { \
        return notAvailable(word, mode, out);                                                        \
    }

// Data protection operations
PENDING(yclCreateRepSet, "repset")
PENDING(yclListReplicationPairs, "replicationpair")
PENDING(yclListReplicationSets, "replicationset")
PENDING(yclReplication, "replication")
PENDING(yclAgeData, "agedata")
PENDING(yclSnap, "snap")
PENDING(yclAuxCopy, "auxcopy")
PENDING(yclERBackup, "drbackup")
PENDING(yclCreateReplicationPair, "replicationpair")

// Restore, find and index browsing
int yclRestore(std::string, bool restoreOrFind, YAPI_OutputMode mode, std::string* out, bool, char**, int) {
    return notAvailable(restoreOrFind ? "restore" : "find", mode, out);
}
PENDING(yclListIndexFiles, "backupfiles")
PENDING(yclListRunIndexTestcases, "submitXML")

// Jobs and reports
PENDING(yclJobRetention, "jobretention")
PENDING(yclListJobHistory, "jobhistory")
PENDING(yclListJobSummary, "jobsummary")
PENDING(yclListLastBackupJob, "lastjob")
PENDING(yclGenerateReport, "report")

// Agent configuration
PENDING(yclModifyInstance, "instance")
PENDING(yclDeleteBackupSet, "backupset")
PENDING(yclCreateBackupSet, "backupset")
PENDING(yclCreateInstance, "instance")

// Storage policies and client administration
PENDING(yclModifyGlobalFilters, "globalfilter")
PENDING(yclCreateSPCopy, "spcopy")
PENDING(yclCreateSP, "sp")
PENDING(yclModifySchedulePolicy, "schedulepolicy")
PENDING(yclDeleteClient, "client")
PENDING(yclMoveEntity, "move")
PENDING(yclDeleteDataAgent, "dataagent")
PENDING(yclDeleteMediaAgent, "mediaagent")
PENDING(yclDeleteSPCopy, "spcopy")
PENDING(yclDeleteSP, "sp")
PENDING(yclModifyClientGroup, "clientgroup")
PENDING(yclModifySPCopy, "spcopy")

// Media listing
PENDING(yclListMediaAgents, "mediaagent")
PENDING(yclListMedia, "media")
PENDING(yclListMediaLibraries, "library")
PENDING(yclInfoMedia, "media")
PENDING(yclListQuickMedia, "quickmedia")
PENDING(yclListScratchPools, "scratchpool")
PENDING(yclListDrivePools, "drivepool")
PENDING(yclListDrives, "drive")
PENDING(yclListMDrivePools, "masterdrivepool")
PENDING(yclListMediaContents, "mediacontents")

// Library, drive and media control
PENDING_WORD(yclLibraryControl)
PENDING_WORD(yclLibraryEnableDisable)
PENDING(yclDeleteContents, "deletecontents")
PENDING(yclPreventExport, "preventexport")
PENDING(yclLoadMedia, "load")
PENDING(yclDiscoverMedia, "discover")
PENDING(yclAllowExport, "allowexport")
PENDING_WORD(yclDriveControl)
PENDING_WORD(yclDriveEnableDisable)
PENDING(yclVerifyMedia, "verify")
PENDING_WORD(yclMediaControl)
PENDING(yclMediaOperations, "media")

// Media tracking
PENDING(yclListTRPs, "trp")
PENDING(yclTapetrail, "tapetrail")
PENDING(yclListLocations, "location")
PENDING(yclDeleteIronMountain, "iron")
PENDING(yclListContainers, "container")
PENDING(yclCreateTapetrailPolicy, "trp")
PENDING(yclCreateIronMountain, "iron")
PENDING(yclListTRActions, "traction")
PENDING(yclListIronMountains, "iron")
PENDING(yclCreateMediaShelf, "shelf")
PENDING(yclDeleteContainer, "container")
PENDING(yclListMediaShelves, "shelf")
PENDING(yclDeleteMediaShelf, "shelf")
PENDING(yclCreateLocation, "location")
PENDING(yclDeleteTapetrailPolicy, "trp")
PENDING(yclCreateContainer, "container")
PENDING(yclDeleteLocation, "location")
PENDING(yclTRAction, "traction")
PENDING(yclModifyContainer, "container")
PENDING(yclModifyLocation, "location")
PENDING(yclModifyMediaShelf, "shelf")
PENDING(yclModifyTRPolicy, "trp")

// Administration, security and scripting
PENDING(yclCheckReadiness, "checkready")
PENDING(yclModifyOrvantaPassword, "orvantapassword")
PENDING(yclModifyPassword, "password")
PENDING(yclCreateUser, "user")
int yclExecute(std::string, YAPI_OutputMode mode, std::string* out, bool, char**, int, const char*, int) {
    return notAvailable("execute", mode, out);
}
PENDING(yclYendralUpdate, "automaticupdate")
PENDING(yclListUserGroups, "usergroup")
PENDING(yclRegister, "register")
PENDING(yclDockClient, "dock")
PENDING(yclAddUserToGroup, "adduser")
PENDING(yclExecuteScript, "execscript")
PENDING(yclSendLogs, "sendlogs")
PENDING(yclSetPassPhrase, "setpassphrase")
PENDING(yclSetEncryptionProps, "setencryptionprops")
int yclCurl(std::string, YAPI_OutputMode mode, std::string* out, bool, char**, int, const char*, int) {
    return notAvailable("Curl", mode, out);
}
