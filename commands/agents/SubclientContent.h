#pragma once
// The content of a subclient by agent family, shared by ycreate subclient and
// ymodify subclient: which types form which family, the checks before the
// session opens, the wildcard marker, the resolution of SQL Server database
// names and of Exchange database names against the discovered contents, and
// how a modify merges new content with the subclient's or replaces it.

#include <list>
#include <string>
#include <vector>

#include "sdk/Records.h"
#include "services/AgentFamilies.h"
#include "services/CommandFrame.h"
#include "services/FieldHelpers.h"

// Copies the names of the levels above a subclient (client, agent type,
// instance, backup set) into its set request, so that one that does not fit
// is refused (0x305) before the session opens.
template <typename Args>
bool CopyLevelNames(OutputFormatter& out, const Args& args, _YSetSubclientParameters& request) {
    return CopyField(out, request.clientName, args.clientName, "Client name") &&
           CopyField(out, request.appName, args.appTypeName, "Datapod") &&
           CopyField(out, request.instanceName, args.instanceName, "Instance name") &&
           CopyField(out, request.backupSetName, args.backupSetName, "Backupset name");
}

// The -f option: each value is one more content entry; an empty value adds none.
Option ContentOption(CommandFrame& frame, std::list<std::string>& content);
// The -wc option: a flag word (y|n); any other value is 0x303 "Invalid value
// for option -wc" with the usage line, stopping with 1.
Option WildcardOption(CommandFrame& frame, bool& wildcard);

// Single agent types the subclient commands name (the families are services/AgentFamilies.h).
constexpr int kImageLevelType = 75;
constexpr int kSrmType = 600;

// The agent types ycreate subclient accepts, and those ymodify subclient
// accepts with content (the same without image level and SRM).
bool CreateAcceptsType(int appType);
bool ModifyAcceptsType(int appType);

// The check of the entries before the session: none for the SQL Server
// family; otherwise 800 or 0x311 with the SDK's text, stopping with 1. With
// the wildcard marker asked for (never for SQL Server) every entry gets it.
Stop CheckContent(OutputFormatter& out, std::list<std::string>& content, int appType, bool appendMarker);

// The instance's databases that the entries name, in entry order, each the
// first of its name in any case; a miss is 0x303 "Invalid SQL Database name
// %S" and stops with 2.
Stop ResolveSqlDatabases(OutputFormatter& out, const std::list<std::string>& entries, int clientId, int appType,
                         int instanceId, std::vector<_YSQLDBInfo>& databases);

// The names discovered for a backup set of an Exchange database type.
Stop DiscoverContent(OutputFormatter& out, int clientId, int appType, int instanceId, int backupSetId,
                     SdkArray<_YDiscoverContentInfo>& discovered);

// Appends the discovered names the entries start (any case) to matches; an
// entry that starts none is reported with the discovered names and stops
// with 1. Does nothing for other types.
Stop MatchDiscovered(OutputFormatter& out, const std::list<std::string>& entries,
                     const SdkArray<_YDiscoverContentInfo>& discovered, int appType,
                     std::vector<std::string>& matches);

// The content of a modify request from the new entries and the subclient's
// own, by the overwrite flag and the family: a merge sends the new entries
// and then the existing ones (SQL Server: the existing databases first); an
// Exchange overwrite sends what to keep or add and the removal list; any
// other case sends the new entries alone. An Exchange database type's new
// content found on the merge road is in the request already. Answers the new
// Exchange database entries that matched no existing entry, which are still
// to be resolved against the discovered names.
std::list<std::string> ComposeModifyContent(int appType, bool overwrite, const std::list<std::string>& entries,
                                            const _YSubclientInfo& existing, _YSetSubclientParameters& request);
