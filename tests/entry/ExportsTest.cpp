// What libycommand.so exports, read with nm: the entry points, the C
// wrappers and initializeLog under their plain names; the command functions,
// the session forwards and the tools' helpers as C++ functions; and none of
// the services inside.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Harness.h"

namespace exports_test {

const char* const kEntryPoints[] = {
    "YAPI_Init", "YAPI_Exit", "YAPI_Login", "YAPI_Logout", "YAPI_Curl", "YAPI_List", "YAPI_Info",
    "YAPI_Create", "YAPI_Delete", "YAPI_Modify", "YAPI_Operation", "YAPI_Library", "YAPI_Media", "YAPI_Drive",
};

// The names, after "Cycl" and "ycl", of the C wrappers and the command functions
// that go by the same name.
const std::vector<std::string> kWrappedCommands = {
    "AddUserToGroup", "AgeData", "AllowExport", "AuxCopy", "Backup", "CheckReadiness", "CreateBackupSet",
    "CreateContainer", "CreateInstance", "CreateIronMountain", "CreateLocation", "CreateMediaShelf", "CreateRepSet",
    "CreateReplicationPair", "CreateSP", "CreateSPCopy", "CreateSubclient", "CreateTapetrailPolicy", "CreateUser",
    "Curl", "DeleteBackupSet", "DeleteClient", "DeleteContainer", "DeleteContents", "DeleteDataAgent",
    "DeleteIronMountain", "DeleteLocation", "DeleteMediaAgent", "DeleteMediaShelf", "DeleteSP", "DeleteSPCopy",
    "DeleteSubclient", "DeleteTapetrailPolicy", "DiscoverMedia", "DockClient", "ERBackup", "Execute", "ExecuteScript",
    "GenerateReport", "HubcellCapture", "HubcellMerge", "InfoBackupSets", "InfoInstances", "InfoMedia",
    "InfoSubclients", "JobControl", "JobRetention", "ListAlerts", "ListBackupSets", "ListClientGroups", "ListClients",
    "ListContainers", "ListDataAgents", "ListDrivePools", "ListDrives", "ListGlobalFilters", "ListIndexFiles",
    "ListInstances", "ListIronMountains", "ListJobHistory", "ListJobSummary", "ListJobs", "ListLastBackupJob",
    "ListLocations", "ListMDrivePools", "ListMedia", "ListMediaAgents", "ListMediaContents", "ListMediaLibraries",
    "ListMediaShelves", "ListQuickMedia", "ListReplicationPairs", "ListReplicationSets", "ListRunIndexTestcases",
    "ListSPCopies", "ListSPs", "ListSchedulePolicies", "ListSchedules", "ListScratchPools", "ListSnaps",
    "ListSubclients", "ListTRActions", "ListTRPs", "ListUserGroups", "LoadMedia", "Login", "Logout", "MediaOperations",
    "ModifyClientGroup", "ModifyContainer", "ModifyGlobalFilters", "ModifyInstance", "ModifyLocation",
    "ModifyMediaShelf", "ModifyOrvantaPassword", "ModifyPassword", "ModifySPCopy", "ModifySchedulePolicy",
    "ModifySubclient", "ModifyTRPolicy", "MoveEntity", "PreventExport", "QuickRun", "Register", "RemoteExecuteScript",
    "Replication", "Restore", "SendLogs", "SetEncryptionProps", "SetPassPhrase", "Snap", "TRAction", "Tapetrail",
    "VerifyMedia", "YendralUpdate",
};

// C wrappers without a command function of their own name.
const std::vector<std::string> kOtherWrappers = {
    "DriveClean", "DriveDisable", "DriveEnable", "DriveReset", "DriveStampMedia", "DriveUnload", "DriveVerfiy",
    "ExportMedia", "Find", "LibraryDisable", "LibraryDiscover", "LibraryEnable", "LibraryFullScan", "LibraryImport",
    "LibraryReset", "LibraryScratchPool", "MarkAppendable", "MarkBad", "MarkFull",
};

// Command functions without a C wrapper of their own name.
const std::vector<std::string> kOtherCommands = {
    "DriveControl", "DriveEnableDisable", "LibraryControl", "LibraryEnableDisable", "MediaControl",
};

// The names of one family: a prefix before each shared name and each of the family's own.
std::vector<std::string> named(const std::string& prefix, const std::vector<std::string>& own) {
    std::vector<std::string> names;
    for (const std::vector<std::string>* list : {&kWrappedCommands, &own})
        for (const std::string& name : *list) names.push_back(prefix + name);
    return names;
}

// The restore bodies, their argument-file readers and the option-name
// converters, which a tool may call directly.
const std::vector<std::string> kRestoreFunctions = {
    "Restore", "DBRestore", "ProcessInputFile", "GenerateRestoreOptions", "GenerateDBRestoreOptions",
    "GenerateOracleTableRestoreOptions",
};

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
    const std::string command = std::string("nm -D --defined-only ") + (demangle ? "-C " : "") + ytest::binFolder() +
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
    for (const std::string& name : named("Cycl", kOtherWrappers)) EXPECT_TRUE(names.count(name)) << name;
    EXPECT_TRUE(names.count("initializeLog"));
}

TEST(ExportsTest, CommandFunctionsAndForwardsAreCppFunctions) {
    const std::set<std::string> names = functionNames(exported(false));
    ASSERT_FALSE(names.empty()) << "nm found no symbols in libycommand.so";
    std::vector<std::string> functions = named("ycl", kOtherCommands);
    functions.insert(functions.end(), kRestoreFunctions.begin(), kRestoreFunctions.end());
    for (const std::string& command : functions) {
        const std::string prefix = "_Z" + std::to_string(command.size()) + command;
        auto found = names.lower_bound(prefix);
        EXPECT_TRUE(found != names.end() && found->rfind(prefix, 0) == 0) << command;
        EXPECT_FALSE(names.count(command)) << command << " has a plain name";
    }
    for (const char* symbol : kCppFunctions) EXPECT_TRUE(names.count(symbol)) << symbol;
    for (const char* plain : {"deInitialize", "InitializeConnectionPool", "CleanupConnectionPool"})
        EXPECT_FALSE(names.count(plain)) << plain;
}

TEST(ExportsTest, TheIndexCommandsExportTheirInterruptObjectAndEvent) {
    const std::vector<Symbol> symbols = exported(false);
    ASSERT_FALSE(symbols.empty()) << "nm found no symbols in libycommand.so";
    for (const char* object : {"InterruptCallback", "m_ksEvent"}) {
        auto found = std::find_if(symbols.begin(), symbols.end(),
                                  [object](const Symbol& symbol) { return symbol.name == object; });
        ASSERT_NE(found, symbols.end()) << object;
        EXPECT_TRUE(found->type == 'B' || found->type == 'D') << object << " is an object: " << found->type;
    }
}

TEST(ExportsTest, ServicesStayHidden) {
    const std::vector<Symbol> symbols = exported(true);
    ASSERT_FALSE(symbols.empty()) << "nm found no symbols in libycommand.so";
    for (const Symbol& symbol : symbols)
        for (const char* hidden : kHidden)
            EXPECT_NE(symbol.name.rfind(hidden, 0), 0u) << symbol.name;
}

}  // namespace exports_test
