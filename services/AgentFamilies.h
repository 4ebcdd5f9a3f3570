#pragma once
// The families of agent types that the commands treat alike, by the type id of
// the agent-type catalogue (services/AppTypes.h). Each family is one row of
// kAgentFamilies; every command area asks the predicates below, so a type that
// joins a family is added in one place.

#include <span>

enum class AgentFamily { SqlServer, Oracle, Db2, Informix, ExchangeDatabase, Exchange, FileSystem };

struct AgentFamilyRow {
    AgentFamily family;
    std::span<const int> types;
};

// Every family and its member types. Exchange holds the Exchange database types
// and the other Exchange agents; FileSystem holds the file-system and NAS types,
// -1 being the group of file-system types of the catalogue.
extern const AgentFamilyRow kAgentFamilies[7];

// Whether the agent type is a member of the family.
bool InAgentFamily(AgentFamily family, int appType);

inline bool IsSqlServerType(int appType) { return InAgentFamily(AgentFamily::SqlServer, appType); }
// The Oracle types keep a "(command line)" subclient and command-line and log
// storage policies on their instances.
inline bool IsOracleType(int appType) { return InAgentFamily(AgentFamily::Oracle, appType); }
inline bool IsDb2Type(int appType) { return InAgentFamily(AgentFamily::Db2, appType); }
inline bool IsInformixType(int appType) { return InAgentFamily(AgentFamily::Informix, appType); }
inline bool IsExchangeDatabaseType(int appType) { return InAgentFamily(AgentFamily::ExchangeDatabase, appType); }
inline bool IsExchangeType(int appType) { return InAgentFamily(AgentFamily::Exchange, appType); }
inline bool IsFileSystemType(int appType) { return InAgentFamily(AgentFamily::FileSystem, appType); }

// Single agent types that commands name.
constexpr int kNetwareFileSystemType = 12;
constexpr int kVirtualServerType = 106;
