#pragma once
// The drill-down resolution from a client to its agent type, instance, backup
// set and subclients, shared by the listings of instances, backup sets and
// subclients, their property listings, the schedule policy listing and the
// commands that work on one subclient; and the other look-ups by name that
// follow the same rules (client, storage policy, location, alert).
//
// Unlike the name checks, the look-ups here compare names without regard to
// case, and a level's choice keeps the last match. Requests always carry the
// names as typed, never the spelling of the matching record.
//
// Every step answers a Stop; a step that stops has reported its error itself.

#include <list>
#include <string>

#include "sdk/Records.h"
#include "services/CommandFrame.h"
#include "services/Help.h"
#include "services/Messages.h"
#include "services/NameRules.h"
#include "services/OutputFormatter.h"

// The agent type of a typed name from the catalogue; an unknown name is
// reported (0x303 "Unsupported Datapod Type %S") and answers false.
bool KnownAgentType(OutputFormatter& out, const std::string& name, int& agentType);

// The alert id a command sends: a non-zero alertId as given, its name not
// looked at; else the id of the last alert named alertName (none: 0x303
// "Invalid Alert name %S" and 2); else 0.
Stop ResolveAlert(OutputFormatter& out, int alertId, const std::string& alertName, int& resolvedId);

// The rule of the commands that change what a client's agent type holds: a
// deconfigured client is refused with 0x307 and a deconfigured agent type
// with 0x308, each with the SDK's text (stops with 2).
Stop RefuseDeconfigured(OutputFormatter& out, const _YClientInfo& client);
Stop RefuseDeconfigured(OutputFormatter& out, const _YAppTypeInfo& agent);

// The state of one resolution, all of it owned by the command's call.
struct DrillDown {
    // Names as typed; empty when the option was absent.
    std::string clientName;
    std::string agentTypeName;
    std::string instanceName;
    std::string backupSetName;

    Names names = Names::NoCase;  // how client, instance and backup set names are compared
    // Whether the client and its agent type must not be deconfigured
    // (RefuseDeconfigured): ResolveClient refuses a deconfigured client, and
    // FetchInstances a deconfigured agent type before it asks for the
    // instances, so that a command may check the resolved type first.
    bool refuseDeconfigured = false;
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

// Which levels' names of an argument record a resolution looks up. A command
// that creates an instance or a backup set names the new one in the field of
// that level, so it looks up only the levels above.
enum class TypedNames { AgentType, Instance, BackupSet };

// Takes the names a resolution looks up from an argument record: the client
// (sourceClientName, the client that holds the data, where the record has
// one; else clientName), the agent type (appTypeName), and as far as
// `through` says the instance (instanceName) and the backup set
// (backupSetName), where the record has them.
template <typename Record>
void TakeNames(DrillDown& drill, const Record& record, TypedNames through = TypedNames::BackupSet) {
    if constexpr (requires { record.sourceClientName; })
        drill.clientName = record.sourceClientName;
    else
        drill.clientName = record.clientName;
    drill.agentTypeName = record.appTypeName;
    if constexpr (requires { record.instanceName; })
        if (through != TypedNames::AgentType) drill.instanceName = record.instanceName;
    if constexpr (requires { record.backupSetName; })
        if (through == TypedNames::BackupSet) drill.backupSetName = record.backupSetName;
}

// Before the session. Client and agent type name required (0x302 and the usage
// line, 1); the agent type from the catalogue (0x303 "Unsupported Datapod Type", 1).
Stop RequireClientAndAgentType(OutputFormatter& out, YCMDHelp& help, DrillDown& drill);
// The capability answers of the agent type; a type without a capability object
// is refused like an unknown one (1).
Stop AskCapabilities(OutputFormatter& out, DrillDown& drill);
// Copies the typed names into the requests, so that a name that does not fit
// its field is refused (0x305, 1) before any SDK call.
Stop PrepareRequests(OutputFormatter& out, DrillDown& drill);

// In the session; each step runs at most once per DrillDown, whose lists it
// fills. The client list is asked for with the typed client name or
// with an empty text; the last client of that name wins.
Stop ResolveClient(OutputFormatter& out, DrillDown& drill, bool sendTypedName);
// The agent type installed on the client (validateAppType).
Stop ResolveAgentType(OutputFormatter& out, DrillDown& drill);
Stop FetchInstances(OutputFormatter& out, DrillDown& drill);
// An agent type without instances takes the first one when no name was typed;
// otherwise the last of the typed name. Taking nothing is an error when a name
// was typed, or always with requireChoice.
Stop ChooseInstance(OutputFormatter& out, DrillDown& drill, bool requireChoice);
Stop FetchBackupSets(OutputFormatter& out, DrillDown& drill);
// As ChooseInstance, over the backup sets.
Stop ChooseBackupSet(OutputFormatter& out, DrillDown& drill, bool requireChoice);
Stop FetchSubclients(OutputFormatter& out, DrillDown& drill);

// The last list a resolution fetches.
enum class DrillDownLevel { Instances, BackupSets, Subclients };

struct DrillDownPlan {
    DrillDownLevel through = DrillDownLevel::Instances;
    bool sendClientName = false;  // the client list is asked for with the typed name
};

// Client, agent type, instances and, as far as the plan goes, the instance
// choice, backup sets, backup set choice and subclients.
Stop ResolveDrillDown(OutputFormatter& out, DrillDown& drill, const DrillDownPlan& plan);
// Copies the typed names into the requests (PrepareRequests), opens the
// frame's session, resolves as far as the plan goes and closes the session.
Stop ResolveInSession(CommandFrame& frame, DrillDown& drill, const DrillDownPlan& plan);

// The property listings of one instance, backup set or subclient.
// The record shown: the first of the typed name; a miss is reported (0x303
// "Invalid <kind> name <name>") and answers null.
template <typename Record>
const Record* FindShown(OutputFormatter& out, const SdkArray<Record>& records, const std::string& name,
                        const char* kind) {
    const int index = FindNamed(records, name, Match::First);
    if (index >= 0) return &records.items[index];
    (void)InvalidName(out, kind, name);
    return nullptr;
}
// Shows the properties of a record with a name and a description: with -desc
// the whole description alone; otherwise the name, the lines before the
// description, the description cut to 70 characters and the lines after it.
void ShowProperties(OutputFormatter& out, bool wholeDescription, const std::string& name,
                    const std::string& description, const std::list<Property>& before,
                    const std::list<Property>& after);
template <typename Record>
void ShowProperties(OutputFormatter& out, bool wholeDescription, const Record& record,
                    const std::list<Property>& before, const std::list<Property>& after = {}) {
    ShowProperties(out, wholeDescription, FieldText(record.name), FieldText(record.description), before, after);
}
