#include "commands/agents/SubclientContent.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "sdk/YSDK.h"
#include "services/Lookups.h"
#include "services/Resolution.h"

namespace {

template <size_t N>
bool Among(const int (&ids)[N], int appType) {
    return std::find(std::begin(ids), std::end(ids), appType) != std::end(ids);
}

constexpr int kModifyAccepted[] = {-1, 1,  2,  4,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                   23, 29, 33, 34, 35, 36, 38, 42, 43, 44, 45, 46, 53, 54, 55, 56, 57, 58,
                                   63, 64, 66, 67, 68, 70, 74, 78, 80, 81, 82, 83, 86, 88, 89, 106};
static_assert(std::size(kModifyAccepted) == 52);

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Whether text starts with prefix, compared over the prefix's length in any case.
bool StartsNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// The entry as the Exchange agents compare it: every "<-->" as the single byte 0x12.
std::string WithSeparatorByte(std::string entry) {
    for (size_t at = entry.find("<-->"); at != std::string::npos; at = entry.find("<-->", at + 1))
        entry.replace(at, 4, 1, '\x12');
    return entry;
}

}  // namespace

bool ModifyAcceptsType(int appType) { return Among(kModifyAccepted, appType); }
bool CreateAcceptsType(int appType) {
    return ModifyAcceptsType(appType) || appType == kImageLevelType || appType == kSrmType;
}

Option ContentOption(CommandFrame& frame, std::list<std::string>& content) {
    const auto addEntry = [&frame, &content] {
        std::string entry;
        frame.parser->getArgument(entry, false);
        if (!entry.empty()) content.push_back(entry);
        return kGoOn;
    };
    return {"f", addEntry, {"content", "File/Directory Path to be included as content in the new Subclient"}};
}

Option WildcardOption(CommandFrame& frame, bool& wildcard) {
    const auto readFlag = [&frame, &wildcard] {
        if (frame.parser->getArgument(wildcard)) return kGoOn;
        frame.out.DisplayError(kErrInvalidArgument, "Invalid value for option -%s", "wc");
        frame.Usage();
        return StopWith(kUsageError);
    };
    return {"wc", readFlag, Optional({"y|n", "Does File/Directory Paths have wildcards (y|n)"})};
}

Stop CheckContent(OutputFormatter& out, std::list<std::string>& content, int appType, bool appendMarker) {
    if (IsSqlServerType(appType)) return kGoOn;
    if (const int code = ValidateSubclientContent(content, appType)) {
        ReportSdkError(out, code);
        return StopWith(kUsageError);
    }
    if (appendMarker) FixWildCardContent(content);
    return kGoOn;
}

Stop ResolveSqlDatabases(OutputFormatter& out, const std::list<std::string>& entries, int clientId, int appType,
                         int instanceId, std::vector<_YSQLDBInfo>& databases) {
    _YGetSQLDataBasesParams request;
    request.clientId = clientId;
    request.appType = appType;
    request.instanceId = instanceId;
    SdkArray<_YSQLDBInfo> listed;
    if (Stop stop = Listed(out, YSDKGetSQLDataBases(&request, &listed.items, &listed.count), listed)) return stop;
    for (const std::string& entry : entries) {
        const int index = FindNamed(listed, entry, Match::First);
        if (index < 0) return InvalidName(out, "SQL Database", entry);
        databases.push_back(listed.items[index]);
    }
    return kGoOn;
}

Stop DiscoverContent(OutputFormatter& out, int clientId, int appType, int instanceId, int backupSetId,
                     SdkArray<_YDiscoverContentInfo>& discovered) {
    _YDiscoverContentParams request;
    request.clientId = clientId;
    request.appType = appType;
    request.instanceId = instanceId;
    request.backupSetId = backupSetId;
    return Listed(out, YSDKDiscoverContent(&request, &discovered.items, &discovered.count), discovered);
}

Stop MatchDiscovered(OutputFormatter& out, const std::list<std::string>& entries,
                     const SdkArray<_YDiscoverContentInfo>& discovered, int appType,
                     std::vector<std::string>& matches) {
    if (ContentDuplicateCheck(entries, discovered.items, discovered.size(), appType, matches, "subclient", out.mode(),
                              out.output()) != 0)
        return StopWith(kUsageError);
    return kGoOn;
}

std::list<std::string> ComposeModifyContent(int appType, bool overwrite, const std::list<std::string>& entries,
                                            const _YSubclientInfo& existing, _YSetSubclientParameters& request) {
    std::list<std::string> unmatched;
    const bool exchange = IsExchangeType(appType);
    if (!overwrite && !entries.empty() && !exchange) {
        if (IsSqlServerType(appType)) {
            for (const _YSQLDBInfo& database : existing.sqlDatabases) {
                _YSQLDBInfo& kept = request.sqlDatabases.emplace_back();
                kept.id = database.id;
                std::memcpy(kept.name, database.name, sizeof kept.name);
            }
        } else {
            request.content.assign(entries.begin(), entries.end());
            request.content.insert(request.content.end(), existing.content.begin(), existing.content.end());
        }
        return unmatched;
    }
    if (overwrite && IsExchangeDatabaseType(appType)) {
        if (!entries.empty()) request.removals = existing.content;
        for (const std::string& entry : entries) {
            bool matched = false;
            for (const std::string& kept : existing.content) {
                if (!StartsNoCase(kept, entry)) continue;
                request.content.push_back(kept);
                matched = true;
            }
            if (!matched) unmatched.push_back(entry);
        }
        for (const std::string& kept : request.content) {
            auto removal = std::find_if(request.removals.begin(), request.removals.end(),
                                        [&](const std::string& r) { return SameNoCase(r, kept); });
            if (removal != request.removals.end()) request.removals.erase(removal);
        }
        return unmatched;
    }
    if (overwrite && exchange) {
        // Without new entries nothing is removed: a change of the storage policy alone keeps the content.
        if (!entries.empty())
            for (const std::string& old : existing.content) {
                const bool named = std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
                    return SameNoCase(WithSeparatorByte(entry), old);
                });
                if (!named) request.removals.push_back(old);
            }
        request.content.assign(entries.begin(), entries.end());
        return unmatched;
    }
    if (!IsExchangeDatabaseType(appType) && !IsSqlServerType(appType))
        request.content.assign(entries.begin(), entries.end());
    return unmatched;
}
