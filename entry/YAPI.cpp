// The entry points: one per tool. Each checks the subcommand number against
// the tool's table, runs the subcommand's C wrapper and returns the result
// record; in API mode it hands the command's whole output to the callback.
// The tables below are the one place where a word meets its number.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"
#include "ycommand/Wrappers.h"
#include "ycommand/YAPI.h"

namespace {

constexpr const char* kDefaultInstance = "Instance001";
constexpr size_t kBufferSize = sizeof(YAPI_Result::message);

using BoundedWrapper = int (*)(const char*, YAPI_OutputMode, char*);
using UnboundedWrapper = int (*)(const char*, YAPI_OutputMode, std::string*);
using WordCommand = int (*)(std::string, std::string, YAPI_OutputMode, std::string*, bool, char**, int);

// One subcommand: its number, word and command function, and the wrapper the
// entry point runs: a bounded one (1024-byte buffer) or one with output of any
// length (an output string), never both.
struct Row {
    YSubcommand subcommand;
    BoundedWrapper bounded;
    UnboundedWrapper unbounded;
};

constexpr Row bounded(int number, const char* word, BoundedWrapper wrapper, YCLCommandFunction command) {
    return {{number, word, command}, wrapper, nullptr};
}

constexpr Row unbounded(int number, const char* word, UnboundedWrapper wrapper, YCLCommandFunction command) {
    return {{number, word, command}, nullptr, wrapper};
}

// The command functions that take more than the standard arguments, in the
// standard shape, for a tool that runs them with its argument vector.
template <const char* Word, WordCommand Command>
int withWord(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return Command(Word, std::move(args), mode, out, argvMode, argv, argc);
}

template <bool RestoreOrFind>
int restoreOrFind(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclRestore(std::move(args), RestoreOrFind, mode, out, argvMode, argv, argc);
}

int execute(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclExecute(std::move(args), mode, out, argvMode, argv, argc, nullptr, 0);
}

// CyclExecute's request text is always null from an entry point.
int executeWithoutRequest(const char* args, YAPI_OutputMode mode, std::string* out) {
    return CyclExecute(args, mode, out, nullptr);
}

// The operation words of the commands that serve several subcommands.
constexpr char kClean[] = "clean";
constexpr char kDisable[] = "disable";
constexpr char kDiscover[] = "discover";
constexpr char kEnable[] = "enable";
constexpr char kExport[] = "export";
constexpr char kFullScan[] = "fullscan";
constexpr char kImport[] = "import";
constexpr char kMarkAppend[] = "markappend";
constexpr char kMarkBad[] = "markbad";
constexpr char kMarkFull[] = "markfull";
constexpr char kReset[] = "reset";
constexpr char kScratchPool[] = "scratchpool";
constexpr char kStampMedia[] = "stampmedia";
constexpr char kUnload[] = "unload";
constexpr char kVerify[] = "verify";

constexpr Row kList[] = {
    unbounded(0, "client", CyclListClients, yclListClients),
    bounded(1, "dataagent", CyclListDataAgents, yclListDataAgents),
    bounded(2, "instance", CyclListInstances, yclListInstances),
    bounded(3, "backupset", CyclListBackupSets, yclListBackupSets),
    bounded(4, "subclient", CyclListSubclients, yclListSubclients),
    bounded(5, "sp", CyclListSPs, yclListSPs),
    bounded(6, "spcopy", CyclListSPCopies, yclListSPCopies),
    bounded(7, "mediaagent", CyclListMediaAgents, yclListMediaAgents),
    bounded(8, "library", CyclListMediaLibraries, yclListMediaLibraries),
    bounded(9, "masterdrivepool", CyclListMDrivePools, yclListMDrivePools),
    bounded(10, "job", CyclListJobs, yclListJobs),
    bounded(11, "location", CyclListLocations, yclListLocations),
    bounded(12, "trp", CyclListTRPs, yclListTRPs),
    bounded(13, "drivepool", CyclListDrivePools, yclListDrivePools),
    bounded(14, "media", CyclListMedia, yclListMedia),
    bounded(15, "jobsummary", CyclListJobSummary, yclListJobSummary),
    bounded(16, "quickmedia", CyclListQuickMedia, yclListQuickMedia),
    bounded(17, "scratchpool", CyclListScratchPools, yclListScratchPools),
    bounded(18, "drive", CyclListDrives, yclListDrives),
    bounded(19, "jobhistory", CyclListJobHistory, yclListJobHistory),
    bounded(20, "lastjob", CyclListLastBackupJob, yclListLastBackupJob),
    bounded(21, "clientgroup", CyclListClientGroups, yclListClientGroups),
    bounded(22, "globalfilter", CyclListGlobalFilters, yclListGlobalFilters),
    bounded(23, "schedulepolicy", CyclListSchedulePolicies, yclListSchedulePolicies),
    bounded(24, "schedule", CyclListSchedules, yclListSchedules),
    bounded(25, "replicationset", CyclListReplicationSets, yclListReplicationSets),
    bounded(26, "replicationpair", CyclListReplicationPairs, yclListReplicationPairs),
    bounded(27, "usergroup", CyclListUserGroups, yclListUserGroups),
    bounded(28, "snap", CyclListSnaps, yclListSnaps),
    bounded(29, "container", CyclListContainers, yclListContainers),
    bounded(30, "shelf", CyclListMediaShelves, yclListMediaShelves),
    bounded(31, "iron", CyclListIronMountains, yclListIronMountains),
    bounded(32, "traction", CyclListTRActions, yclListTRActions),
    bounded(33, "backupfiles", CyclListIndexFiles, yclListIndexFiles),
    bounded(34, "mediacontents", CyclListMediaContents, yclListMediaContents),
    bounded(35, "submitXML", CyclListRunIndexTestcases, yclListRunIndexTestcases),
};

constexpr Row kInfo[] = {
    bounded(0, "backupset", CyclInfoBackupSets, yclInfoBackupSets),
    bounded(1, "instance", CyclInfoInstances, yclInfoInstances),
    bounded(2, "media", CyclInfoMedia, yclInfoMedia),
    bounded(3, "subclient", CyclInfoSubclients, yclInfoSubclients),
};

constexpr Row kCreate[] = {
    bounded(0, "backupset", CyclCreateBackupSet, yclCreateBackupSet),
    bounded(1, "instance", CyclCreateInstance, yclCreateInstance),
    bounded(2, "repset", CyclCreateRepSet, yclCreateRepSet),
    bounded(3, "sp", CyclCreateSP, yclCreateSP),
    bounded(4, "spcopy", CyclCreateSPCopy, yclCreateSPCopy),
    bounded(5, "subclient", CyclCreateSubclient, yclCreateSubclient),
    bounded(6, "user", CyclCreateUser, yclCreateUser),
    bounded(7, "replicationpair", CyclCreateReplicationPair, yclCreateReplicationPair),
    bounded(8, "location", CyclCreateLocation, yclCreateLocation),
    bounded(9, "container", CyclCreateContainer, yclCreateContainer),
    bounded(10, "shelf", CyclCreateMediaShelf, yclCreateMediaShelf),
    bounded(11, "iron", CyclCreateIronMountain, yclCreateIronMountain),
    bounded(12, "trp", CyclCreateTapetrailPolicy, yclCreateTapetrailPolicy),
};

constexpr Row kDelete[] = {
    bounded(0, "backupset", CyclDeleteBackupSet, yclDeleteBackupSet),
    bounded(1, "client", CyclDeleteClient, yclDeleteClient),
    bounded(2, "dataagent", CyclDeleteDataAgent, yclDeleteDataAgent),
    bounded(3, "mediaagent", CyclDeleteMediaAgent, yclDeleteMediaAgent),
    bounded(4, "sp", CyclDeleteSP, yclDeleteSP),
    bounded(5, "spcopy", CyclDeleteSPCopy, yclDeleteSPCopy),
    bounded(6, "subclient", CyclDeleteSubclient, yclDeleteSubclient),
    bounded(7, "location", CyclDeleteLocation, yclDeleteLocation),
    bounded(8, "container", CyclDeleteContainer, yclDeleteContainer),
    bounded(9, "shelf", CyclDeleteMediaShelf, yclDeleteMediaShelf),
    bounded(10, "iron", CyclDeleteIronMountain, yclDeleteIronMountain),
    bounded(11, "trp", CyclDeleteTapetrailPolicy, yclDeleteTapetrailPolicy),
};

constexpr Row kModify[] = {
    bounded(0, "clientgroup", CyclModifyClientGroup, yclModifyClientGroup),
    bounded(1, "orvantapassword", CyclModifyOrvantaPassword, yclModifyOrvantaPassword),
    bounded(2, "globalfilter", CyclModifyGlobalFilters, yclModifyGlobalFilters),
    bounded(3, "instance", CyclModifyInstance, yclModifyInstance),
    bounded(4, "password", CyclModifyPassword, yclModifyPassword),
    bounded(5, "schedulepolicy", CyclModifySchedulePolicy, yclModifySchedulePolicy),
    bounded(6, "subclient", CyclModifySubclient, yclModifySubclient),
    bounded(7, "spcopy", CyclModifySPCopy, yclModifySPCopy),
    bounded(8, "container", CyclModifyContainer, yclModifyContainer),
    bounded(9, "trp", CyclModifyTRPolicy, yclModifyTRPolicy),
    bounded(10, "location", CyclModifyLocation, yclModifyLocation),
    bounded(11, "shelf", CyclModifyMediaShelf, yclModifyMediaShelf),
};

// Numbers 23 and 28 have no word: no tool reaches them, only a calling program.
constexpr Row kOperation[] = {
    bounded(0, "adduser", CyclAddUserToGroup, yclAddUserToGroup),
    bounded(1, "agedata", CyclAgeData, yclAgeData),
    bounded(2, "auxcopy", CyclAuxCopy, yclAuxCopy),
    bounded(3, "backup", CyclBackup, yclBackup),
    bounded(4, "capture", CyclHubcellCapture, yclHubcellCapture),
    bounded(5, "dock", CyclDockClient, yclDockClient),
    bounded(6, "drbackup", CyclERBackup, yclERBackup),
    unbounded(7, "execscript", CyclExecuteScript, yclExecuteScript),
    bounded(8, "find", CyclFind, restoreOrFind<false>),
    bounded(9, "report", CyclGenerateReport, yclGenerateReport),
    bounded(10, "jobcontrol", CyclJobControl, yclJobControl),
    bounded(11, "jobretention", CyclJobRetention, yclJobRetention),
    bounded(12, "merge", CyclHubcellMerge, yclHubcellMerge),
    bounded(13, "move", CyclMoveEntity, yclMoveEntity),
    bounded(14, "automaticupdate", CyclYendralUpdate, yclYendralUpdate),
    bounded(15, "register", CyclRegister, yclRegister),
    bounded(16, "replication", CyclReplication, yclReplication),
    bounded(17, "restore", CyclRestore, restoreOrFind<true>),
    bounded(18, "snap", CyclSnap, yclSnap),
    bounded(19, "tapetrail", CyclTapetrail, yclTapetrail),
    bounded(20, "media", CyclMediaOperations, yclMediaOperations),
    unbounded(21, "execute", executeWithoutRequest, execute),
    bounded(22, "checkready", CyclCheckReadiness, yclCheckReadiness),
    unbounded(23, nullptr, CyclRemoteExecuteScript, nullptr),
    bounded(24, "sendlogs", CyclSendLogs, yclSendLogs),
    bounded(25, "setpassphrase", CyclSetPassPhrase, yclSetPassPhrase),
    bounded(26, "setencryptionprops", CyclSetEncryptionProps, yclSetEncryptionProps),
    bounded(27, "traction", CyclTRAction, yclTRAction),
    bounded(28, nullptr, CyclQuickRun, nullptr),
};

constexpr Row kLibrary[] = {
    bounded(0, kDisable, CyclLibraryDisable, withWord<kDisable, yclLibraryEnableDisable>),
    bounded(1, kDiscover, CyclLibraryDiscover, withWord<kDiscover, yclLibraryControl>),
    bounded(2, kEnable, CyclLibraryEnable, withWord<kEnable, yclLibraryEnableDisable>),
    bounded(3, kFullScan, CyclLibraryFullScan, withWord<kFullScan, yclLibraryControl>),
    bounded(4, kImport, CyclLibraryImport, withWord<kImport, yclLibraryControl>),
    bounded(5, kReset, CyclLibraryReset, withWord<kReset, yclLibraryControl>),
    bounded(6, kScratchPool, CyclLibraryScratchPool, withWord<kScratchPool, yclLibraryControl>),
};

constexpr Row kMedia[] = {
    bounded(0, "allowexport", CyclAllowExport, yclAllowExport),
    bounded(1, "deletecontents", CyclDeleteContents, yclDeleteContents),
    bounded(2, "discover", CyclDiscoverMedia, yclDiscoverMedia),
    bounded(3, kExport, CyclExportMedia, withWord<kExport, yclMediaControl>),
    bounded(4, "load", CyclLoadMedia, yclLoadMedia),
    bounded(5, kMarkAppend, CyclMarkAppendable, withWord<kMarkAppend, yclMediaControl>),
    bounded(6, kMarkBad, CyclMarkBad, withWord<kMarkBad, yclMediaControl>),
    bounded(7, kMarkFull, CyclMarkFull, withWord<kMarkFull, yclMediaControl>),
    bounded(8, "preventexport", CyclPreventExport, yclPreventExport),
    bounded(9, "verify", CyclVerifyMedia, yclVerifyMedia),
};

constexpr Row kDrive[] = {
    bounded(0, kClean, CyclDriveClean, withWord<kClean, yclDriveControl>),
    bounded(1, kDisable, CyclDriveDisable, withWord<kDisable, yclDriveEnableDisable>),
    bounded(2, kEnable, CyclDriveEnable, withWord<kEnable, yclDriveEnableDisable>),
    bounded(3, kReset, CyclDriveReset, withWord<kReset, yclDriveControl>),
    bounded(4, kStampMedia, CyclDriveStampMedia, withWord<kStampMedia, yclDriveControl>),
    bounded(5, kUnload, CyclDriveUnload, withWord<kUnload, yclDriveControl>),
    bounded(6, kVerify, CyclDriveVerfiy, withWord<kVerify, yclDriveControl>),
};

// Each row's number is its index, so a number reads as its row.
template <size_t N>
constexpr bool numberedInOrder(const Row (&rows)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (rows[i].subcommand.number != static_cast<int>(i)) return false;
    return true;
}
static_assert(numberedInOrder(kList) && numberedInOrder(kInfo) && numberedInOrder(kCreate) &&
              numberedInOrder(kDelete) && numberedInOrder(kModify) && numberedInOrder(kOperation) &&
              numberedInOrder(kLibrary) && numberedInOrder(kMedia) && numberedInOrder(kDrive));

struct Tool {
    const char* name;
    std::span<const Row> rows;
    YAPISubcommandEntry entry;
};

const Tool kTools[] = {
    {"ylist", kList, YAPI_List},
    {"yinfo", kInfo, YAPI_Info},
    {"ycreate", kCreate, YAPI_Create},
    {"ydelete", kDelete, YAPI_Delete},
    {"ymodify", kModify, YAPI_Modify},
    {"yoperation", kOperation, YAPI_Operation},
    {"ylibrary", kLibrary, YAPI_Library},
    {"ymedia", kMedia, YAPI_Media},
    {"ydrive", kDrive, YAPI_Drive},
};
enum ToolIndex { kListTool, kInfoTool, kCreateTool, kDeleteTool, kModifyTool, kOperationTool, kLibraryTool,
                 kMediaTool, kDriveTool };

const Tool* findTool(const char* name) {
    if (!name) return nullptr;
    for (const Tool& tool : kTools)
        if (std::strcmp(tool.name, name) == 0) return &tool;
    return nullptr;
}

// The tools without subcommands run one wrapper each.
constexpr Row kLogin = bounded(0, nullptr, CyclLogin, yclLogin);
constexpr Row kLogout = bounded(0, nullptr, CyclLogout, yclLogout);
constexpr Row kCurl = bounded(0, nullptr, CyclCurl, nullptr);

// Copies at most 1023 bytes of the text into the message, which stays terminated.
void setMessage(YAPI_Result& result, const char* text, size_t length) {
    length = std::min(length, kBufferSize - 1);
    std::memcpy(result.message, text, length);
    result.message[length] = '\0';
}

void setMessage(YAPI_Result& result, const char* text) { setMessage(result, text, std::strlen(text)); }

// One request. tool is null for the tools without subcommands, which run
// `single`; otherwise the number selects the row of the tool's table.
YAPI_Result request(const Tool* tool, int subcommand, const Row* single, const char* args,
                    const YAPI_Output* output, uint64_t userData) {
    YAPI_Result result{};
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
    if (!buffer) {
        result.status = 2;
        setMessage(result, "Error: Failure in allocation of memory.");
        return result;
    }
    buffer[0] = '\0';

    // The option parser finds an option only where a dash follows a blank.
    std::string text = args ? args : "";
    if (text.empty() || text[0] != ' ') text.insert(0, 1, ' ');

    const Row* row = single;
    if (tool) {
        uint32_t number = static_cast<uint32_t>(subcommand);
        if (number >= tool->rows.size()) {
            const std::string invalidNumber = std::string("Not a valid ") + tool->name + " subcommand type";
            setMessage(result, invalidNumber.c_str());
            std::fputs(invalidNumber.c_str(), stdout);
            std::fflush(stdout);
            result.status = 1;
            return result;
        }
        row = &tool->rows[number];
    }

    if (!output) {
        result.status = 2;
        setMessage(result, "Error: Output Object is not initialized.");
        return result;
    }

    YAPI_OutputMode mode = static_cast<YAPI_OutputMode>(output->mode);
    std::string unboundedText;
    const char* outputText = buffer.get();
    size_t outputLength = 0;
    if (row->unbounded) {
        result.status = row->unbounded(text.c_str(), mode, &unboundedText);
        outputText = unboundedText.data();
        outputLength = unboundedText.size();
    } else {
        result.status = row->bounded(text.c_str(), mode, buffer.get());
        outputLength = std::strlen(buffer.get());
    }

    if (result.status != 0) setMessage(result, outputText, outputLength);
    // A calling program that asks for API mode without a callback gets no call.
    if (output->mode == YAPI_API && output->callback)
        output->callback(outputText, static_cast<int>(std::min<size_t>(outputLength, INT_MAX)), userData);
    return result;
}

}  // namespace

YAPI_Result YAPI_Init(YAPI_InitParams params) {
    const char* instance = params.instanceName;
    initializeLog(instance && *instance ? instance : kDefaultInstance);
    return YAPI_Result{};
}

YAPI_Result YAPI_Exit(void) { return YAPI_Result{}; }

YAPI_Result YAPI_Login(const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(nullptr, 0, &kLogin, args, output, userData);
}

YAPI_Result YAPI_Logout(const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(nullptr, 0, &kLogout, args, output, userData);
}

YAPI_Result YAPI_Curl(const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(nullptr, 0, &kCurl, args, output, userData);
}

YAPI_Result YAPI_List(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kListTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Info(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kInfoTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Create(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kCreateTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Delete(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kDeleteTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Modify(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kModifyTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Operation(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kOperationTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Library(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kLibraryTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Media(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kMediaTool], subcommand, nullptr, args, output, userData);
}

YAPI_Result YAPI_Drive(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData) {
    return request(&kTools[kDriveTool], subcommand, nullptr, args, output, userData);
}

YAPISubcommandEntry FindToolEntryPoint(const char* tool) {
    const Tool* found = findTool(tool);
    return found ? found->entry : nullptr;
}

const YSubcommand* FindSubcommand(const char* tool, const char* word) {
    const Tool* found = findTool(tool);
    if (!found || !word) return nullptr;
    for (const Row& row : found->rows)
        if (row.subcommand.word && std::strcmp(row.subcommand.word, word) == 0) return &row.subcommand;
    return nullptr;
}

std::vector<std::string> SubcommandWords(const char* tool) {
    std::vector<std::string> words;
    if (const Tool* found = findTool(tool))
        for (const Row& row : found->rows)
            if (row.subcommand.word) words.emplace_back(row.subcommand.word);
    return words;
}
