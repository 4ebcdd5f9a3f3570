// What libycommand.so exports, read with nm: the entry points, the C
// wrappers and initializeLog under their plain names; the command functions,
// the session forwards and the tools' helpers as C++ functions; and none of
// the services inside.

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const char* const kEntryPoints[] = {
    "YAPI_Init", "YAPI_Exit", "YAPI_Login", "YAPI_Logout", "YAPI_Curl", "YAPI_List", "YAPI_Info",
    "YAPI_Create", "YAPI_Delete", "YAPI_Modify", "YAPI_Operation", "YAPI_Library", "YAPI_Media", "YAPI_Drive",
};

const char* const kWrappers[] = {
    "CyclAddUserToGroup", "CyclAgeData", "CyclAllowExport", "CyclAuxCopy", "CyclBackup", "CyclCheckReadiness",
    "CyclCreateBackupSet", "CyclCreateContainer", "CyclCreateInstance", "CyclCreateIronMountain",
    "CyclCreateLocation", "CyclCreateMediaShelf", "CyclCreateRepSet", "CyclCreateReplicationPair", "CyclCreateSP",
    "CyclCreateSPCopy", "CyclCreateSubclient", "CyclCreateTapetrailPolicy", "CyclCreateUser", "CyclCurl",
    "CyclDeleteBackupSet", "CyclDeleteClient", "CyclDeleteContainer", "CyclDeleteContents", "CyclDeleteDataAgent",
    "CyclDeleteIronMountain", "CyclDeleteLocation", "CyclDeleteMediaAgent", "CyclDeleteMediaShelf", "CyclDeleteSP",
    "CyclDeleteSPCopy", "CyclDeleteSubclient", "CyclDeleteTapetrailPolicy", "CyclDiscoverMedia", "CyclDockClient",
    "CyclDriveClean", "CyclDriveDisable", "CyclDriveEnable", "CyclDriveReset", "CyclDriveStampMedia",
    "CyclDriveUnload", "CyclDriveVerfiy", "CyclERBackup", "CyclExecute", "CyclExecuteScript", "CyclExportMedia",
    "CyclFind", "CyclGenerateReport", "CyclHubcellCapture", "CyclHubcellMerge", "CyclInfoBackupSets",
    "CyclInfoInstances", "CyclInfoMedia", "CyclInfoSubclients", "CyclJobControl", "CyclJobRetention",
    "CyclLibraryDisable", "CyclLibraryDiscover", "CyclLibraryEnable", "CyclLibraryFullScan", "CyclLibraryImport",
    "CyclLibraryReset", "CyclLibraryScratchPool", "CyclListAlerts", "CyclListBackupSets", "CyclListClientGroups",
    "CyclListClients", "CyclListContainers", "CyclListDataAgents", "CyclListDrivePools", "CyclListDrives",
    "CyclListGlobalFilters", "CyclListIndexFiles", "CyclListInstances", "CyclListIronMountains",
    "CyclListJobHistory", "CyclListJobSummary", "CyclListJobs", "CyclListLastBackupJob", "CyclListLocations",
    "CyclListMDrivePools", "CyclListMedia", "CyclListMediaAgents", "CyclListMediaContents",
    "CyclListMediaLibraries", "CyclListMediaShelves", "CyclListQuickMedia", "CyclListReplicationPairs",
    "CyclListReplicationSets", "CyclListRunIndexTestcases", "CyclListSPCopies", "CyclListSPs",
    "CyclListSchedulePolicies", "CyclListSchedules", "CyclListScratchPools", "CyclListSnaps", "CyclListSubclients",
    "CyclListTRActions", "CyclListTRPs", "CyclListUserGroups", "CyclLoadMedia", "CyclLogin", "CyclLogout",
    "CyclMarkAppendable", "CyclMarkBad", "CyclMarkFull", "CyclMediaOperations", "CyclModifyClientGroup",
    "CyclModifyContainer", "CyclModifyGlobalFilters", "CyclModifyInstance", "CyclModifyLocation",
    "CyclModifyMediaShelf", "CyclModifyOrvantaPassword", "CyclModifyPassword", "CyclModifySPCopy",
    "CyclModifySchedulePolicy", "CyclModifySubclient", "CyclModifyTRPolicy", "CyclMoveEntity", "CyclPreventExport",
    "CyclQuickRun", "CyclRegister", "CyclRemoteExecuteScript", "CyclReplication", "CyclRestore", "CyclSendLogs",
    "CyclSetEncryptionProps", "CyclSetPassPhrase", "CyclSnap", "CyclTRAction", "CyclTapetrail", "CyclVerifyMedia",
    "CyclYendralUpdate",};

const char* const kCommands[] = {
    "yclAddUserToGroup", "yclAgeData", "yclAllowExport", "yclAuxCopy", "yclBackup", "yclCheckReadiness",
    "yclCreateBackupSet", "yclCreateContainer", "yclCreateInstance", "yclCreateIronMountain", "yclCreateLocation",
    "yclCreateMediaShelf", "yclCreateRepSet", "yclCreateReplicationPair", "yclCreateSP", "yclCreateSPCopy",
    "yclCreateSubclient", "yclCreateTapetrailPolicy", "yclCreateUser", "yclCurl", "yclDeleteBackupSet",
    "yclDeleteClient", "yclDeleteContainer", "yclDeleteContents", "yclDeleteDataAgent", "yclDeleteIronMountain",
    "yclDeleteLocation", "yclDeleteMediaAgent", "yclDeleteMediaShelf", "yclDeleteSP", "yclDeleteSPCopy",
    "yclDeleteSubclient", "yclDeleteTapetrailPolicy", "yclDiscoverMedia", "yclDockClient", "yclDriveControl",
    "yclDriveEnableDisable", "yclERBackup", "yclExecute", "yclExecuteScript", "yclGenerateReport",
    "yclHubcellCapture", "yclHubcellMerge", "yclInfoBackupSets", "yclInfoInstances", "yclInfoMedia",
    "yclInfoSubclients", "yclJobControl", "yclJobRetention", "yclLibraryControl", "yclLibraryEnableDisable",
    "yclListAlerts", "yclListBackupSets", "yclListClientGroups", "yclListClients", "yclListContainers",
    "yclListDataAgents", "yclListDrivePools", "yclListDrives", "yclListGlobalFilters", "yclListIndexFiles",
    "yclListInstances", "yclListIronMountains", "yclListJobHistory", "yclListJobSummary", "yclListJobs",
    "yclListLastBackupJob", "yclListLocations", "yclListMDrivePools", "yclListMedia", "yclListMediaAgents",
    "yclListMediaContents", "yclListMediaLibraries", "yclListMediaShelves", "yclListQuickMedia",
    "yclListReplicationPairs", "yclListReplicationSets", "yclListRunIndexTestcases", "yclListSPCopies",
    "yclListSPs", "yclListSchedulePolicies", "yclListSchedules", "yclListScratchPools", "yclListSnaps",
    "yclListSubclients", "yclListTRActions", "yclListTRPs", "yclListUserGroups", "yclLoadMedia", "yclLogin",
    "yclLogout", "yclMediaControl", "yclMediaOperations", "yclModifyClientGroup", "yclModifyContainer",
    "yclModifyGlobalFilters", "yclModifyInstance", "yclModifyLocation", "yclModifyMediaShelf",
    "yclModifyOrvantaPassword", "yclModifyPassword", "yclModifySPCopy", "yclModifySchedulePolicy",
    "yclModifySubclient", "yclModifyTRPolicy", "yclMoveEntity", "yclPreventExport", "yclRegister",
    "yclRemoteExecuteScript", "yclReplication", "yclRestore", "yclSendLogs", "yclSetEncryptionProps",
    "yclSetPassPhrase", "yclSnap", "yclTRAction", "yclTapetrail", "yclVerifyMedia", "yclYendralUpdate",};

// C++ functions for the calling program and the tools, by their exact symbols.
const char* const kCppFunctions[] = {
    "_Z12deInitializev", "_Z24InitializeConnectionPoolv", "_Z21CleanupConnectionPoolv",
    "_Z14FindSubcommandPKcS0_", "_Z18FindToolEntryPointPKc", "_Z15SubcommandWordsB5cxx11PKc",
};

// Beginnings of the demangled names of the services, which stay inside.
const char* const kHidden[] = {
    "OutputFormatter::", "CommandLineW::", "InputFileParser::", "SdkSession::", "YHelp(", "YUsage(",
    "YDetailHelp(", "YDetailUsage(", "ReadOptions(", "RejectOption(", "MissingValue(", "ApplySessionOptions(",
    "CopyField(", "MakeParser(", "NextOption(", "ShownCode(", "ReportSdkError(", "yConvertUTF8ToyString(",
    "g_evDebug", "YSDK", "KSPlatformInfo::", "YEvDebug::",
};

struct Symbol {
    char type;
    std::string name;
};

// The defined dynamic symbols of the library, demangled or not.
std::vector<Symbol> exported(bool demangle) {
    const std::string command = std::string("nm -D --defined-only ") + (demangle ? "-C " : "") + YCMD_BIN_DIR +
                                "/../lib/libycommand.so 2>/dev/null";
    std::vector<Symbol> symbols;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return symbols;
    std::string text;
    char block[4096];
    for (size_t n; (n = fread(block, 1, sizeof block, pipe.get())) > 0;) text.append(block, n);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // "<address> <type> <name>"; the name may hold blanks when demangled.
        size_t first = line.find(' ');
        if (first == std::string::npos || first + 3 > line.size()) continue;
        symbols.push_back({line[first + 1], line.substr(first + 3)});
    }
    return symbols;
}

std::set<std::string> functionNames(const std::vector<Symbol>& symbols) {
    std::set<std::string> names;
    for (const Symbol& symbol : symbols)
        if (symbol.type == 'T') names.insert(symbol.name);
    return names;
}

TEST(ExportsTest, EntryPointsWrappersAndLogStartUpHavePlainNames) {
    const std::set<std::string> names = functionNames(exported(false));
    ASSERT_FALSE(names.empty()) << "nm found no symbols in libycommand.so";
    for (const char* name : kEntryPoints) EXPECT_TRUE(names.count(name)) << name;
    for (const char* name : kWrappers) EXPECT_TRUE(names.count(name)) << name;
    EXPECT_TRUE(names.count("initializeLog"));
}

TEST(ExportsTest, CommandFunctionsAndForwardsAreCppFunctions) {
    const std::set<std::string> names = functionNames(exported(false));
    ASSERT_FALSE(names.empty()) << "nm found no symbols in libycommand.so";
    for (const char* command : kCommands) {
        const std::string prefix = "_Z" + std::to_string(std::string(command).size()) + command;
        auto found = names.lower_bound(prefix);
        EXPECT_TRUE(found != names.end() && found->rfind(prefix, 0) == 0) << command;
        EXPECT_FALSE(names.count(command)) << command << " has a plain name";
    }
    for (const char* symbol : kCppFunctions) EXPECT_TRUE(names.count(symbol)) << symbol;
    for (const char* plain : {"deInitialize", "InitializeConnectionPool", "CleanupConnectionPool"})
        EXPECT_FALSE(names.count(plain)) << plain;
}

TEST(ExportsTest, ServicesStayHidden) {
    const std::vector<Symbol> symbols = exported(true);
    ASSERT_FALSE(symbols.empty()) << "nm found no symbols in libycommand.so";
    for (const Symbol& symbol : symbols)
        for (const char* hidden : kHidden)
            EXPECT_NE(symbol.name.rfind(hidden, 0), 0u) << symbol.name;
}

}  // namespace
