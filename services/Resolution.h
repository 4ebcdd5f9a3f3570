#pragma once
// The drill-down resolution from a client to its agent type, instance, backup
// set and subclients, shared by the listings of instances, backup sets and
// subclients, their property listings, the schedule policy listing and the
// commands that work on one subclient.
//
// Unlike the name checks, the look-ups here compare client, instance and
// backup set names without regard to case, and a level's choice keeps the last
// match. Requests always carry the names as typed, never the spelling of the
// matching record.
//
// Every step answers -1 to go on, or the code the command ends with; it has
// reported its error itself.

#include <string>

#include "sdk/Records.h"
#include "services/CommandFrame.h"
#include "services/Help.h"
#include "services/OutputFormatter.h"

enum class Match { First, Last };

// Whole-text comparison of a record's fixed name field without regard to case.
bool SameNameNoCase(const char* field, size_t size, const std::string& name);
template <size_t N>
bool SameNameNoCase(const char (&field)[N], const std::string& name) {
    return SameNameNoCase(field, N, name);
}

// Index of the first or the last record named `name` without regard to case; -1 for none.
template <typename Record>
int FindNamed(const SdkArray<Record>& records, const std::string& name, Match match) {
    int found = -1;
    for (int i = 0; i < records.size(); ++i) {
        if (!SameNameNoCase(records.items[i].name, name)) continue;
        found = i;
        if (match == Match::First) break;
    }
    return found;
}

// The Oracle agent types, which keep a "(command line)" subclient and
// command-line and log storage policies on their instances.
bool IsOracleType(int agentType);

// The state of one resolution, all of it owned by the command's call.
struct DrillDown {
    // Names as typed; empty when the option was absent.
    std::string clientName;
    std::string agentTypeName;
    std::string instanceName;
    std::string backupSetName;

    int agentType = -1;          // from the catalogue, then as validateAppType leaves it
    bool hasInstances = false;   // capability answers, asked before the session opens
    bool hasBackupSets = false;
    int clientId = 0;            // ids stay 0 for a level neither named nor defaulted
    int instanceId = 0;
    int backupSetId = 0;

    _YAppTypeInfo agentInfo;     // the installed agent type record
    _YGetApplicationTypesParameters agentRequest;
    _YGetInstancesParameters instanceRequest;
    _YGetBackupSetsParameters backupSetRequest;
    _YGetSubclientsParameters subclientRequest;

    // The lists fetched, each held until the command returns, and the index of
    // the record each level chose (-1 for none).
    SdkArray<_YClientInfo> clients;
    SdkArray<_YInstanceInfo> instances;
    SdkArray<_YBackupSetInfo> backupSets;
    SdkArray<_YSubclientInfo> subclients;
    int clientIndex = -1;
    int instanceIndex = -1;
    int backupSetIndex = -1;
};

// Before the session. Client and agent type name required (0x302 and the usage
// line, 1); the agent type from the catalogue (0x303 "Unsupported Datapod Type", 1).
int RequireClientAndAgentType(OutputFormatter& out, YCMDHelp& help, DrillDown& drill);
// The capability answers of the agent type; a type without a capability object
// is refused like an unknown one (1).
int AskCapabilities(OutputFormatter& out, DrillDown& drill);
// Copies the typed names into the requests, so that a name that does not fit
// its field is refused (0x305, 1) before any SDK call.
int PrepareRequests(OutputFormatter& out, DrillDown& drill);

// In the session; each step runs at most once per DrillDown, whose lists it
// fills. The client list is asked for with the typed client name or
// with an empty text; the last client of that name wins.
int ResolveClient(OutputFormatter& out, DrillDown& drill, bool sendTypedName);
// The agent type installed on the client (validateAppType).
int ResolveAgentType(OutputFormatter& out, DrillDown& drill);
int FetchInstances(OutputFormatter& out, DrillDown& drill);
// An agent type without instances takes the first one when no name was typed;
// otherwise the last of the typed name. Taking nothing is an error when a name
// was typed, or always with requireChoice.
int ChooseInstance(OutputFormatter& out, DrillDown& drill, bool requireChoice);
int FetchBackupSets(OutputFormatter& out, DrillDown& drill);
// As ChooseInstance, over the backup sets.
int ChooseBackupSet(OutputFormatter& out, DrillDown& drill, bool requireChoice);
int FetchSubclients(OutputFormatter& out, DrillDown& drill);

// The last list a resolution fetches.
enum class DrillDownLevel { Instances, BackupSets, Subclients };

struct DrillDownPlan {
    DrillDownLevel through = DrillDownLevel::Instances;
    bool sendClientName = false;  // the client list is asked for with the typed name
};

// Client, agent type, instances and, as far as the plan goes, the instance
// choice, backup sets, backup set choice and subclients.
int ResolveDrillDown(OutputFormatter& out, DrillDown& drill, const DrillDownPlan& plan);
