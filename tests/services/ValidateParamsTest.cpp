#include "services/ValidateParams.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"

namespace validate_params_test {

// An id a check has not written.
constexpr int kUntouched = -7;

class ValidateParamsTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        _YInitializeParameters connection;
        ASSERT_EQ(YSDKInitialize(&connection), 0);
    }
};

using Check = std::function<bool(OutputFormatter&, int&)>;

struct Outcome {
    bool ok = false;
    int id = kUntouched;
    std::string errors;  // the error lines the check reported
};

Outcome run(const Check& check) {
    Outcome outcome;
    OutputFormatter sink("check", YAPI_API, &outcome.errors);
    outcome.ok = check(sink, outcome.id);
    return outcome;
}

std::string miss(const std::string& message) { return "check: Error 0x303: " + message + "\n"; }

_YGetInstancesParameters instancesOf(int clientId, int appType) {
    _YGetInstancesParameters request;
    request.clientId = clientId;
    request.appType = appType;
    return request;
}

_YGetBackupSetsParameters backupSetsOf(int clientId, int appType, int instanceId) {
    _YGetBackupSetsParameters request;
    request.clientId = clientId;
    request.appType = appType;
    request.instanceId = instanceId;
    return request;
}

_YGetSubclientsParameters subclientsOf(int backupSetId) {
    _YGetSubclientsParameters request;
    request.backupSetId = backupSetId;
    return request;
}

_YGetApplicationTypesParameters agentsOf(const char* client) {
    _YGetApplicationTypesParameters request;
    std::strcpy(request.clientName, client);
    return request;
}

_YGetMasterDrivePoolsParameters poolsOf(int libraryId) {
    _YGetMasterDrivePoolsParameters request;
    request.libraryId = libraryId;
    return request;
}

struct Case {
    const char* what;
    Check check;
    bool ok;
    int id;
    std::string errors;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Outcome outcome = run(c.check);
        EXPECT_EQ(outcome.ok, c.ok) << c.what;
        EXPECT_EQ(outcome.id, c.id) << c.what;
        EXPECT_EQ(outcome.errors, c.errors) << c.what;
    }
}

TEST_F(ValidateParamsTest, NamesMatchWholeAndWithRegardToCase) {
    const _YGetMediaLibrariesParameters anyLibrary;
    int libraryType = kUntouched;
    int driveValue = kUntouched;
    int holder = kUntouched;
    expectCases({
        {"media agent", [](auto& s, int& id) { return validateMediaAgentName("ma02", id, s); }, true, 2, ""},
        {"media agent in another case",
         [](auto& s, int& id) { return validateMediaAgentName("MA02", id, s); }, false, kUntouched,
         miss("Invalid Media Agent name MA02")},
        {"media agent prefix", [](auto& s, int& id) { return validateMediaAgentName("ma0", id, s); }, false,
         kUntouched, miss("Invalid Media Agent name ma0")},
        {"library",
         [&](auto& s, int& id) { return validateLibraryName(anyLibrary, "Disk Library", id, libraryType, s); }, true,
         2, ""},
        {"library in another case",
         [&](auto& s, int& id) { return validateLibraryName(anyLibrary, "disk library", id, libraryType, s); }, false,
         kUntouched, miss("Invalid Library name disk library")},
        {"disabled library",
         [&](auto& s, int& id) { return validateLibraryName(anyLibrary, "Old Library", id, libraryType, s); }, false,
         kUntouched, "check: Error 0x31c: The library Old Library is disabled\n"},
        {"disabled library without the check",
         [&](auto& s, int& id) {
             return validateLibraryNameWithoutCheck(anyLibrary, "Old Library", id, libraryType, s);
         },
         true, 3, ""},
        {"master drive pool",
         [](auto& s, int& id) { return validateMasterDrivePoolName(poolsOf(1), "MDP_Tape1", id, s); }, true, 1, ""},
        {"master drive pool of another library",
         [](auto& s, int& id) { return validateMasterDrivePoolName(poolsOf(1), "MDP_Old", id, s); }, false,
         kUntouched, miss("Invalid MasterDrivePool name MDP_Old")},
        {"scratch pool", [](auto& s, int& id) { return validateScratchPoolName(1, "Cleaning Media", id, s); }, true, 2,
         ""},
        {"scratch pool of another library",
         [](auto& s, int& id) { return validateScratchPoolName(3, "Default Scratch", id, s); }, false, kUntouched,
         miss("Invalid ScratchPool name Default Scratch")},
        {"drive", [&](auto& s, int& id) { return validateDriveName("Old Drive 1", id, holder, driveValue, s); }, true,
         3, ""},
        {"drive in another case",
         [&](auto& s, int& id) { return validateDriveName("drive 1", id, holder, driveValue, s); }, false,
         kUntouched, miss("Invalid Drive name drive 1")},
        {"drive of a library",
         [&](auto& s, int& id) { return validateDriveNameForGivenLibrary("Drive 2", id, 1, driveValue, s); }, true, 2,
         ""},
        {"drive of another library",
         [&](auto& s, int& id) { return validateDriveNameForGivenLibrary("Old Drive 1", id, 1, driveValue, s); },
         false, kUntouched, miss("Invalid drive name Old Drive 1 in the given library.")},
        {"client", [](auto& s, int& id) { return validateClientName("winsrv01", id, s); }, true, 2, ""},
        {"client in another case", [](auto& s, int& id) { return validateClientName("WINSRV01", id, s); }, false,
         kUntouched, miss("Invalid Client name WINSRV01")},
        {"client of two spellings", [](auto& s, int& id) { return validateClientName("oldhost", id, s); }, true, 5,
         ""},
        {"instance",
         [](auto& s, int& id) { return validateInstanceName(instancesOf(1, 22), "orcltest", false, id, s); }, true,
         3, ""},
        {"instance in another case",
         [](auto& s, int& id) { return validateInstanceName(instancesOf(1, 22), "ORCLTEST", false, id, s); }, false,
         kUntouched, miss("Invalid Instance name ORCLTEST")},
        {"no instance name takes the first",
         [](auto& s, int& id) { return validateInstanceName(instancesOf(1, 22), "", false, id, s); }, true, 2, ""},
        {"no instance name and no default",
         [](auto& s, int& id) { return validateInstanceName(instancesOf(1, 22), "", true, id, s); }, true,
         kUntouched, ""},
        {"no instance name and no instances",
         [](auto& s, int& id) { return validateInstanceName(instancesOf(1, 81), "", false, id, s); }, true,
         kUntouched, ""},
        {"backup set",
         [](auto& s, int& id) { return validateBackupSetName(backupSetsOf(1, 29, 1), "archive", false, id, s); },
         true, 3, ""},
        {"backup set of the other spelling",
         [](auto& s, int& id) { return validateBackupSetName(backupSetsOf(1, 29, 1), "Archive", true, id, s); },
         true, 2, ""},
        {"backup set in another case",
         [](auto& s, int& id) { return validateBackupSetName(backupSetsOf(1, 29, 1), "ARCHIVE", false, id, s); },
         false, kUntouched, miss("Invalid BackupSet name ARCHIVE")},
        {"no backup set name takes the first",
         [](auto& s, int& id) { return validateBackupSetName(backupSetsOf(1, 29, 1), "", false, id, s); }, true, 1,
         ""},
        {"subclient", [](auto& s, int& id) { return validateSubclientName(subclientsOf(1), "etc", id, s); }, true, 3,
         ""},
        {"subclient in another case",
         [](auto& s, int& id) { return validateSubclientName(subclientsOf(1), "ETC", id, s); }, false, kUntouched,
         miss("Invalid Subclient name ETC")},
        {"a name longer than a record's name field",
         [](auto& s, int& id) { return validateClientName(std::string(1100, 'x'), id, s); }, false, kUntouched,
         miss("Invalid Client name " + std::string(1100, 'x'))},
    });
}

TEST_F(ValidateParamsTest, SecondValuesOfTheRecordComeBackWithTheId) {
    OutputFormatter sink("check", YAPI_API, nullptr);
    const _YGetMediaLibrariesParameters anyLibrary;
    int id = kUntouched, libraryType = kUntouched, libraryId = kUntouched, value = kUntouched;
    ASSERT_TRUE(validateLibraryName(anyLibrary, "Disk Library", id, libraryType, sink));
    EXPECT_EQ(libraryType, 3);
    ASSERT_TRUE(validateDriveName("Old Drive 1", id, libraryId, value, sink));
    EXPECT_EQ(libraryId, 3);
    EXPECT_EQ(value, 20);
    ASSERT_TRUE(validateDriveNameForGivenLibrary("Drive 2", id, 1, value, sink));
    EXPECT_EQ(value, 11);
    ASSERT_TRUE(validateMediaBarcode(libraryId, value, "BC0002", id, sink));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(value, 102);
    EXPECT_EQ(libraryId, 1);
}

TEST_F(ValidateParamsTest, TwoRecordsOfOneNameGiveTheLaterOrTheEarlier) {
    changeHubcell(R"SQL(
        INSERT INTO media_agents(id, name) VALUES (10, 'ma01');
        INSERT INTO libraries(id, name, media_agent_id, type) VALUES (10, 'Tape Library 1', 2, 7);
        INSERT INTO master_drive_pools(id, library_id, name) VALUES (10, 1, 'MDP_Tape1');
        INSERT INTO scratch_pools(id, library_id, name) VALUES (10, 1, 'Default Scratch');
        INSERT INTO drives(id, master_pool_id, name, value) VALUES (10, 10, 'Drive 1', 99);
        INSERT INTO clients(id, name) VALUES (10, 'linux01');
        INSERT INTO instances(id, client_id, type_id, name) VALUES (10, 1, 22, 'ORCL');
        INSERT INTO backup_sets(id, instance_id, name) VALUES (10, 1, 'Archive');
        INSERT INTO subclients(id, backup_set_id, name) VALUES (10, 1, 'home');
    )SQL");
    const _YGetMediaLibrariesParameters anyLibrary;
    int other = kUntouched;
    expectCases({
        {"media agents: the later", [](auto& s, int& id) { return validateMediaAgentName("ma01", id, s); }, true, 10,
         ""},
        {"libraries, a kind that keeps twins: the later, though the check takes the first of other kinds",
         [&](auto& s, int& id) { return validateLibraryName(anyLibrary, "Tape Library 1", id, other, s); }, true, 10,
         ""},
        {"master drive pools: the later",
         [](auto& s, int& id) { return validateMasterDrivePoolName(poolsOf(1), "MDP_Tape1", id, s); }, true, 10, ""},
        {"scratch pools: the later",
         [](auto& s, int& id) { return validateScratchPoolName(1, "Default Scratch", id, s); }, true, 10, ""},
        {"drives: the earlier", [&](auto& s, int& id) { return validateDriveName("Drive 1", id, other, other, s); },
         true, 1, ""},
        {"drives of a library: the earlier",
         [&](auto& s, int& id) { return validateDriveNameForGivenLibrary("Drive 1", id, 1, other, s); }, true, 1, ""},
        {"clients: the later", [](auto& s, int& id) { return validateClientName("linux01", id, s); }, true, 10, ""},
        {"instances: the later",
         [](auto& s, int& id) { return validateInstanceName(instancesOf(1, 22), "ORCL", false, id, s); }, true, 10,
         ""},
        {"backup sets: the later",
         [](auto& s, int& id) { return validateBackupSetName(backupSetsOf(1, 29, 1), "Archive", false, id, s); },
         true, 10, ""},
        {"subclients: the later",
         [](auto& s, int& id) { return validateSubclientName(subclientsOf(1), "home", id, s); }, true, 10, ""},
    });
}

TEST_F(ValidateParamsTest, ChecksSendWhatTheyAreGivenOrBuildTheirOwnRequests) {
    traceCalls();
    OutputFormatter sink("check", YAPI_API, nullptr);
    int id = kUntouched, other = kUntouched;

    EXPECT_TRUE(validateMediaAgentName("", id, sink));
    EXPECT_TRUE(journal().empty()) << "an empty media agent name asks the Hubserve nothing";

    EXPECT_TRUE(validateClientName("winsrv01", id, sink));
    ysdk::admin::JournalEntry clients = journal("YSDKGetClients").at(0);
    EXPECT_EQ(clients.field("group"), "winsrv01");
    EXPECT_EQ(clients.field("groupFlag"), "0");

    _YGetMediaLibrariesParameters oneAgent;
    oneAgent.mediaAgentId = 2;
    std::strcpy(oneAgent.mediaAgentName, "ma02");
    EXPECT_TRUE(validateLibraryName(oneAgent, "Tape Library 1", id, other, sink)) << "the request is not sent";
    ysdk::admin::JournalEntry libraries = journal("YSDKGetMediaLibraries").at(0);
    EXPECT_EQ(libraries.field("mediaAgent.id"), "0");
    EXPECT_EQ(libraries.field("mediaAgent.name"), "");

    EXPECT_TRUE(validateScratchPoolName(3, "Old Scratch", id, sink));
    EXPECT_EQ(journal("YSDKGetScratchPools").at(0).field("library.id"), "3");

    // A drive that no library holds: every library and every pool is asked.
    clearJournal();
    EXPECT_FALSE(validateDriveName("Drive 9", id, other, other, sink));
    std::vector<std::string> asked;
    for (const auto& entry : journal())
        asked.push_back(entry.call + " " + entry.field("library.id") + " " + entry.field("masterDrivePool.id"));
    EXPECT_EQ(asked, (std::vector<std::string>{"YSDKGetMediaLibraries  ", "YSDKGetMasterDrivePools 1 ",
                                               "YSDKGetDrives 1 1", "YSDKGetMasterDrivePools 2 ",
                                               "YSDKGetMasterDrivePools 3 ", "YSDKGetDrives 3 2"}));

    clearJournal();
    EXPECT_FALSE(validateMediaBarcode(id, other, "BC9002", id, sink));
    std::vector<std::string> media;
    for (const auto& entry : journal("YSDKGetMedia"))
        media.push_back(entry.field("selector") + " " + entry.field("library.id"));
    EXPECT_EQ(media, (std::vector<std::string>{"2 1", "2 2", "2 3"}));
}

TEST_F(ValidateParamsTest, BarcodesMustAllLieInOneEnabledLibrary) {
    struct BarcodeCase {
        const char* what;
        std::list<std::string> barcodes;
        bool ok;
        std::vector<int> ids;
        int libraryId, verifyRestriction;
        std::string errors;
    } cases[] = {
        {"media of one library, in barcode order", {"BC0002", "BC0001"}, true, {2, 1}, 1, 0, ""},
        {"one medium twice", {"BC0001", "BC0001"}, true, {1, 1}, 1, 0, ""},
        {"no barcode", {}, true, {}, kUntouched, kUntouched, ""},
        {"media of two libraries", {"BC0001", "BC9001"}, false, {1}, 1, 0,
         miss("Invalid media barcode specified: BC9001 is not in the library of BC0001")},
        {"an unknown barcode before a known one", {"NOPE01", "BC0001"}, false, {1}, 1, 0,
         miss("Invalid media barcode specified: NOPE01 is not in the library of BC0001")},
        {"a medium of a disabled library", {"BC9001"}, false, {}, kUntouched, kUntouched,
         "check: Error 0x31c: The barcode BC9001 belongs to a disabled Library Old Library\n"},
        {"a barcode in another case", {"bc0001"}, false, {}, kUntouched, kUntouched,
         miss("Invalid media barcode specified: bc0001")},
    };
    for (const BarcodeCase& c : cases) {
        std::string errors;
        OutputFormatter sink("check", YAPI_API, &errors);
        int libraryId = kUntouched, verifyRestriction = kUntouched;
        std::vector<int> ids;
        EXPECT_EQ(validateBarcodes(libraryId, c.barcodes, ids, sink, verifyRestriction), c.ok) << c.what;
        EXPECT_EQ(ids, c.ids) << c.what;
        EXPECT_EQ(libraryId, c.libraryId) << c.what;
        EXPECT_EQ(verifyRestriction, c.verifyRestriction) << c.what;
        EXPECT_EQ(errors, c.errors) << c.what;
    }

    // A library whose verification is restricted hands its restriction back.
    changeHubcell("UPDATE libraries SET verify_restriction = 1 WHERE id = 1;");
    OutputFormatter quiet("check", YAPI_API, nullptr);
    int libraryId = kUntouched, verifyRestriction = kUntouched;
    std::vector<int> ids;
    EXPECT_TRUE(validateBarcodes(libraryId, {"BC0001"}, ids, quiet, verifyRestriction));
    EXPECT_EQ(verifyRestriction, 1);

    // Without any library a barcode is never found.
    answerNullArray("YSDKGetMediaLibraries");
    std::string errors;
    OutputFormatter sink("check", YAPI_API, &errors);
    ids.clear();
    EXPECT_FALSE(validateBarcodes(libraryId, {"BC0001"}, ids, sink, verifyRestriction));
    EXPECT_EQ(errors, miss("Invalid media barcode specified: BC0001"));
}

TEST_F(ValidateParamsTest, OneBarcodeIsLookedUpInEveryLibrary) {
    int libraryId = kUntouched, checkValue = kUntouched;
    expectCases({
        {"a medium", [&](auto& s, int& id) { return validateMediaBarcode(libraryId, checkValue, "BC0001", id, s); },
         true, 1, ""},
        {"a medium of a disabled library",
         [&](auto& s, int& id) { return validateMediaBarcode(libraryId, checkValue, "BC9001", id, s); }, false,
         kUntouched, "check: Error 0x31c: The barcode BC9001 belongs to a disabled Library Old Library\n"},
        {"no such medium",
         [&](auto& s, int& id) { return validateMediaBarcode(libraryId, checkValue, "bc0001", id, s); }, false,
         kUntouched, miss("Invalid barcode name bc0001")},
    });
}

TEST_F(ValidateParamsTest, AgentTypesAreLookedUpAmongThoseInstalledOnTheClient) {
    struct AgentCase {
        const char* what;
        const char* client;
        int type;
        bool ok;
        int typeAfter;
        std::string installedName;
        std::string errors;
    } cases[] = {
        {"a plain type", "linux01", 22, true, 22, "Oracle", ""},
        {"the generic file-system type takes the first member installed", "mixed13", -1, true, 33,
         "Windows File System", ""},
        {"the generic file-system type on another client", "linux01", -1, true, 29, "Linux File System", ""},
        {"an inactive agent passes", "winsrv01", 81, true, 81, "SQL Server", ""},
        {"a type not installed", "linux01", 81, false, 81, "", miss("Datapod Y_MSSQL is not installed on the client")},
        {"no file-system agent", "nobody", -1, false, -1, "",
         miss("Datapod Y_FILESYSTEM is not installed on the client")},
        {"a negative type without a group", "linux01", -5, false, -5, "",
         miss("Datapod Y_UNSUPPORTED is not installed on the client")},
    };
    for (const AgentCase& c : cases) {
        std::string errors;
        OutputFormatter sink("check", YAPI_API, &errors);
        int type = c.type;
        _YAppTypeInfo info;
        EXPECT_EQ(validateAppType(agentsOf(c.client), type, sink, info), c.ok) << c.what;
        EXPECT_EQ(type, c.typeAfter) << c.what;
        EXPECT_EQ(std::string(info.name), c.installedName) << c.what;
        EXPECT_EQ(errors, c.errors) << c.what;
    }

    struct ReportCase {
        const char* client;
        uint64_t mask;
        bool ok;
        std::string errors;
    } reports[] = {
        {"linux01", 0x10000, true, ""},
        {"winsrv01", 0x10000, false,
         miss("Datapod Y_ORACLE is either not installed on the client or not supported for Reporting")},
        {"linux01", 0x3, false,
         miss("Datapod Y_UNSUPPORTED is either not installed on the client or not supported for Reporting")},
    };
    for (const ReportCase& c : reports) {
        std::string errors;
        OutputFormatter sink("check", YAPI_API, &errors);
        EXPECT_EQ(validateAppTypeForReports(agentsOf(c.client), c.mask, sink), c.ok) << c.client << " " << c.mask;
        EXPECT_EQ(errors, c.errors) << c.client << " " << c.mask;
    }
}

TEST_F(ValidateParamsTest, AFailingListingCallIsReportedWithTheHubservesText) {
    const _YGetMediaLibrariesParameters anyLibrary;
    int other = kUntouched, libraryId = kUntouched;
    std::vector<int> ids;
    _YAppTypeInfo info;
    struct FailCase {
        const char* call;
        int64_t fromCall;  // the failing call's turn
        Check check;
    } cases[] = {
        {"YSDKGetMediaAgents", 1, [](auto& s, int& id) { return validateMediaAgentName("ma01", id, s); }},
        {"YSDKGetMediaLibraries", 1,
         [&](auto& s, int& id) { return validateLibraryName(anyLibrary, "Disk Library", id, other, s); }},
        {"YSDKGetMasterDrivePools", 1,
         [](auto& s, int& id) { return validateMasterDrivePoolName(poolsOf(1), "MDP_Tape1", id, s); }},
        {"YSDKGetScratchPools", 1, [](auto& s, int& id) { return validateScratchPoolName(1, "Old Scratch", id, s); }},
        {"YSDKGetMasterDrivePools", 2,
         [&](auto& s, int& id) { return validateDriveName("Old Drive 1", id, other, other, s); }},
        {"YSDKGetDrives", 1,
         [&](auto& s, int& id) { return validateDriveNameForGivenLibrary("Drive 2", id, 1, other, s); }},
        {"YSDKGetMedia", 2,
         [&](auto& s, int&) { return validateBarcodes(libraryId, {"BC9001"}, ids, s, other); }},
        {"YSDKGetMedia", 3,
         [&](auto& s, int& id) { return validateMediaBarcode(libraryId, other, "BC9001", id, s); }},
        {"YSDKGetClients", 1, [](auto& s, int& id) { return validateClientName("linux01", id, s); }},
        {"YSDKGetInstances", 1,
         [](auto& s, int& id) { return validateInstanceName(instancesOf(1, 22), "ORCL", false, id, s); }},
        {"YSDKGetBackupSets", 1,
         [](auto& s, int& id) { return validateBackupSetName(backupSetsOf(1, 29, 1), "", false, id, s); }},
        {"YSDKGetSubclients", 1,
         [](auto& s, int& id) { return validateSubclientName(subclientsOf(1), "etc", id, s); }},
        {"YSDKGetApplicationTypes", 1,
         [&](auto& s, int&) {
             int type = 22;
             return validateAppType(agentsOf("linux01"), type, s, info);
         }},
        {"YSDKGetApplicationTypes", 1,
         [](auto& s, int&) { return validateAppTypeForReports(agentsOf("linux01"), 0x10000, s); }},
    };
    const YSDKResult code = 0x202;
    const std::string error = std::string("check: Error 0x202: ") + YSDKGetErrorString(&code) + "\n";
    for (const FailCase& c : cases) {
        clearFaults();
        failCall(c.call, code, 1, c.fromCall);
        Outcome outcome = run(c.check);
        EXPECT_FALSE(outcome.ok) << c.call;
        EXPECT_EQ(outcome.id, kUntouched) << c.call;
        EXPECT_EQ(outcome.errors, error) << c.call;
    }
}

// A name as an SQL text literal (the tests' names hold no quote).
std::string q(const std::string& name) { return "'" + name + "'"; }

// Every name check of kNameCheckRules, each spelling of a name against the
// records it may find: a check that compares exactly finds only the name as
// spelled; the media shelves find it in any case of any alphabet and in any
// spelling of its key; among two records of the name a kind that keeps twins
// takes the one spelled as typed, else the last, and any other kind the
// rule's first or last. The rules are those the checks are documented with; a
// check of the list without its row here fails.
TEST_F(ValidateParamsTest, EveryNameCheckComparesAndChoosesByItsRule) {
    struct Road {
        Match match;
        Names names;
        bool keepsTwins;  // kKeepsTwins of the records the check looks through
        const char* table;
        std::string (*row)(int id, const std::string& name);
        std::function<bool(OutputFormatter&, const std::string&, int&)> check;
    };
    const std::map<NameCheck, Road> roads = {
        {NameCheck::MediaAgent,
         {Match::Last, Names::Exact, kKeepsTwins<_YMediaAgentInfo>, "media_agents",
          [](int id, const std::string& name) {
              return "INSERT INTO media_agents(id, name) VALUES (" + std::to_string(id) + ", " + q(name) + ");";
          },
          [](OutputFormatter& s, const std::string& name, int& id) { return validateMediaAgentName(name, id, s); }}},
        {NameCheck::Library,
         {Match::First, Names::Exact, kKeepsTwins<_YMediaLibraryInfo>, "libraries",
          [](int id, const std::string& name) {
              return "INSERT INTO libraries(id, name, media_agent_id, type, enabled) VALUES (" + std::to_string(id) +
                     ", " + q(name) + ", 2, 1, 1);";
          },
          [](OutputFormatter& s, const std::string& name, int& id) {
              int type = 0;
              return validateLibraryName({}, name, id, type, s);
          }}},
        {NameCheck::MediaShelf,
         {Match::First, Names::NoCase, kKeepsTwins<_YMediaShelfInfo>, "libraries",
          [](int id, const std::string& name) {
              return "INSERT INTO libraries(id, name, type) VALUES (" + std::to_string(id) + ", " + q(name) + ", 8);";
          },
          [](OutputFormatter& s, const std::string& name, int& id) {
              int type = 0;
              return validateLibraryOrShelfName(name, id, type, s) && type == kMediaShelfLibraryType;
          }}},
        {NameCheck::MasterDrivePool,
         {Match::Last, Names::Exact, kKeepsTwins<_YMasterDrivePoolInfo>, "master_drive_pools",
          [](int id, const std::string& name) {
              return "INSERT INTO master_drive_pools(id, library_id, name) VALUES (" + std::to_string(id) + ", 900, " +
                     q(name) + ");";
          },
          [](OutputFormatter& s, const std::string& name, int& id) {
              return validateMasterDrivePoolName(poolsOf(900), name, id, s);
          }}},
        {NameCheck::ScratchPool,
         {Match::Last, Names::Exact, kKeepsTwins<_YScratchPoolInfo>, "scratch_pools",
          [](int id, const std::string& name) {
              return "INSERT INTO scratch_pools(id, library_id, name) VALUES (" + std::to_string(id) + ", 900, " +
                     q(name) + ");";
          },
          [](OutputFormatter& s, const std::string& name, int& id) {
              return validateScratchPoolName(900, name, id, s);
          }}},
        {NameCheck::Drive,
         {Match::First, Names::Exact, kKeepsTwins<_YDriveInfo>, "drives",
          [](int id, const std::string& name) {
              return "INSERT INTO drives(id, master_pool_id, name, value) VALUES (" + std::to_string(id) + ", 900, " +
                     q(name) + ", 0);";
          },
          [](OutputFormatter& s, const std::string& name, int& id) {
              int value = 0;
              return validateDriveNameForGivenLibrary(name, id, 900, value, s);
          }}},
        {NameCheck::Barcode,
         {Match::First, Names::Exact, kKeepsTwins<_YMediaInfo>, "media",
          [](int id, const std::string& name) {
              // A second medium of a barcode can only be one a store kept from before.
              return "INSERT INTO media(id, library_id, barcode, kept_barcode_twin) VALUES (" + std::to_string(id) +
                     ", 900, " + q(name) + ", " + (id > 901 ? "1" : "0") + ");";
          },
          [](OutputFormatter& s, const std::string& name, int& id) {
              int library = 0, value = 0;
              return validateMediaBarcode(library, value, name, id, s);
          }}},
        {NameCheck::Client,
         {Match::Last, Names::Exact, kKeepsTwins<_YClientInfo>, "clients",
          [](int id, const std::string& name) {
              return "INSERT INTO clients(id, name) VALUES (" + std::to_string(id) + ", " + q(name) + ");";
          },
          [](OutputFormatter& s, const std::string& name, int& id) { return validateClientName(name, id, s); }}},
        {NameCheck::Instance,
         {Match::Last, Names::Exact, kKeepsTwins<_YInstanceInfo>, "instances",
          [](int id, const std::string& name) {
              return "INSERT INTO instances(id, client_id, type_id, name) VALUES (" + std::to_string(id) +
                     ", 900, 22, " + q(name) + ");";
          },
          [](OutputFormatter& s, const std::string& name, int& id) {
              return validateInstanceName(instancesOf(900, 22), name, true, id, s);
          }}},
        {NameCheck::BackupSet,
         {Match::Last, Names::Exact, kKeepsTwins<_YBackupSetInfo>, "backup_sets",
          [](int id, const std::string& name) {
              return "INSERT INTO backup_sets(id, instance_id, name) VALUES (" + std::to_string(id) + ", 900, " +
                     q(name) + ");";
          },
          [](OutputFormatter& s, const std::string& name, int& id) {
              return validateBackupSetName(backupSetsOf(900, 22, 900), name, true, id, s);
          }}},
        {NameCheck::Subclient,
         {Match::Last, Names::Exact, kKeepsTwins<_YSubclientInfo>, "subclients",
          [](int id, const std::string& name) {
              return "INSERT INTO subclients(id, backup_set_id, name) VALUES (" + std::to_string(id) + ", 900, " +
                     q(name) + ");";
          },
          [](OutputFormatter& s, const std::string& name, int& id) {
              return validateSubclientName(subclientsOf(900), name, id, s);
          }}},
    };
    // Where the records of each check lie: a client with its Oracle instance
    // and backup set, a library with its master drive pool.
    changeHubcell(R"SQL(
        INSERT INTO clients(id, name) VALUES (900, 'parent client');
        INSERT INTO agents(id, client_id, type_id, name) VALUES (900, 900, 22, 'Oracle');
        INSERT INTO instances(id, client_id, type_id, name) VALUES (900, 900, 22, 'parent instance');
        INSERT INTO backup_sets(id, instance_id, name) VALUES (900, 900, 'parent set');
        INSERT INTO libraries(id, name, media_agent_id, type, enabled) VALUES (900, 'parent library', 2, 1, 1);
        INSERT INTO master_drive_pools(id, library_id, name) VALUES (900, 900, 'parent pool');
    )SQL");

    const struct Spelling {
        const char* what;
        std::vector<std::string> records;  // ids 901, 902 ...
        std::string typed;
        bool anyCase;  // found only when the check compares without regard to case
    } spellings[] = {
        {"exact", {"\u00c9tag\u00e8re 7"}, "\u00c9tag\u00e8re 7", false},
        {"ASCII case", {"Tape Twin"}, "TAPE tWIN", true},
        {"the case of another alphabet", {"\u00c9tag\u00e8re"}, "\u00c9TAG\u00c8RE", true},
        {"composed and decomposed", {"Caf\u00e9"}, "Cafe\u0301", true},
        {"twins in case", {"DUP", "dUP"}, "Dup", true},
        {"twins of one spelling", {"Dup", "Dup"}, "Dup", false},
        {"twins in case, the first spelled as typed", {"Dup", "DUP"}, "Dup", false},
    };
    for (const NameCheckRule& rule : kNameCheckRules) {
        const auto road = roads.find(rule.check);
        ASSERT_NE(road, roads.end()) << "a name check without its row: " << static_cast<int>(rule.check);
        const Road& r = road->second;
        EXPECT_EQ(rule.match, r.match) << static_cast<int>(rule.check);
        EXPECT_EQ(rule.names, r.names) << static_cast<int>(rule.check);
        for (const Spelling& spelling : spellings) {
            const std::string what = std::string(r.table) + ", " + spelling.what;
            // The spelling's records take the place of the one's before.
            std::string rows = std::string("DELETE FROM ") + r.table + " WHERE id > 900;";
            for (size_t i = 0; i < spelling.records.size(); ++i)
                rows += r.row(901 + static_cast<int>(i), spelling.records[i]);
            changeHubcell(rows);
            const bool found = r.names == Names::NoCase || !spelling.anyCase;
            // The records the check chooses among: those spelled as typed
            // where it compares exactly, or where one is and the kind keeps
            // twins; else every record of the spelling.
            std::vector<int> spelledSo, every;
            for (size_t i = 0; i < spelling.records.size(); ++i) {
                const int id = 901 + static_cast<int>(i);
                every.push_back(id);
                if (spelling.records[i] == spelling.typed) spelledSo.push_back(id);
            }
            const bool exactly = r.names == Names::Exact || (r.keepsTwins && !spelledSo.empty());
            const std::vector<int>& among = exactly ? spelledSo : every;
            const Match taken = r.keepsTwins ? Match::Last : r.match;
            const int expected = !found || among.empty() ? kUntouched
                                 : taken == Match::First ? among.front()
                                                         : among.back();
            Outcome outcome;
            OutputFormatter sink("check", YAPI_API, &outcome.errors);
            outcome.ok = r.check(sink, spelling.typed, outcome.id);
            EXPECT_EQ(outcome.ok, found) << what;
            EXPECT_EQ(outcome.id, expected) << what;
            EXPECT_EQ(outcome.errors.find("Error 0x303") != std::string::npos, !found)
                << what << ": " << outcome.errors;
        }
    }
    EXPECT_EQ(roads.size(), std::size(kNameCheckRules));
}

}  // namespace validate_params_test
