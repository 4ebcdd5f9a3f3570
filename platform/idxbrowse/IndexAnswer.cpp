#include "idxbrowse/IndexAnswer.h"

#include <algorithm>
#include <climits>
#include <map>

#include "kslib/Platform.h"
#include "xmlmsg/GenericEntity.h"
#include "ysdk/Answer.h"
#include "ysdk/Errors.h"
#include "ysdk/JobData.h"
#include "ysdk/Paths.h"
#include "ysdk/ProtectedFiles.h"
#include "ysdk/RequestText.h"

using namespace xmlmsg::browse;

namespace idxbrowse {

namespace {

struct Entry {
    std::string path;
    int64_t size = 0;
    int64_t version = 0;
    int64_t backupTime = 0;
    ysdk::paths::Family family = ysdk::paths::Family::Posix;
};

int64_t requestNumber(const HNMessageBase& request, const xmlmsg::FieldAddress& at) {
    return request.getint64(at.field, kRequestClass, at.id);
}

std::string entityText(const HNMessageBase* entity, const xmlmsg::FieldAddress& at) {
    return entity ? entity->getstring(at.field, KsEntities::kGenericEntityClass, at.id) : std::string();
}

int64_t optionOf(const HNMessageBase& request, const xmlmsg::FieldAddress& at) {
    const HNMessageBase* options = const_cast<HNMessageBase&>(request).getObjectAccessor(
        true, false, kRequestOptions.index, kRequestOptions.field, kRequestClass, kRequestOptions.id,
        kRequestOptionsType, kRequestOptionsSubtype);
    return options ? options->getint64(at.field, kRequestOptionsClass, at.id) : 0;
}

std::vector<std::string> pathsOf(const HNMessageBase& request) {
    std::vector<std::string> paths;
    const std::vector<HNMessageBase>* list = const_cast<HNMessageBase&>(request).getlistobject<HNMessageBase>(
        kRequestPaths.index, kRequestPaths.field, kRequestClass, kRequestPaths.id, false);
    if (list)
        for (const HNMessageBase& path : *list) paths.push_back(path.getstring(kPathText.field, kPathClass, kPathText.id));
    return paths;
}

// What a browse lists for a protected path: the path itself (`itself`), and
// the folders on the way to it that the request's folders, browsed alone,
// hold directly ("D:\Shares" for "D:\Shares\Finance" in a browse of "D:\").
struct Listed {
    bool itself = false;
    std::vector<std::string> toward;
};

Listed listedOf(const std::vector<std::string>& paths, bool patterns, bool recurse, ysdk::paths::Family family,
                const std::string& path) {
    Listed listed;
    if (paths.empty()) listed.itself = true;
    for (const std::string& asked : paths) {
        if (patterns) {
            listed.itself = listed.itself || ysdk::paths::patternSelects(family, asked, path, recurse);
            continue;
        }
        const ysdk::paths::Place place = ysdk::paths::placeOf(family, path, asked);
        if (place == ysdk::paths::Place::Same || place == ysdk::paths::Place::Within ||
            (recurse && place == ysdk::paths::Place::Deeper)) {
            listed.itself = true;
        } else if (place == ysdk::paths::Place::Deeper) {
            listed.toward.push_back(*ysdk::paths::folderToward(family, path, asked));
        }
    }
    return listed;
}

databrowse::BrowseResponse responseOf(const std::vector<Entry>& entries, size_t first, size_t last) {
    databrowse::BrowseResponse response;
    response.setint64(kResponseResult.index, kResponseResult.field, kAnswered, kResponseClass, kResponseResult.id);
    HNMessageBase* browseResult =
        response.getObjectAccessor(true, true, kResponseBrowseResult.index, kResponseBrowseResult.field,
                                   kResponseClass, kResponseBrowseResult.id, kResultType, kResultSubtype);
    if (first == last) return response;
    std::vector<databrowse::BrowseData>* files = browseResult->getlistobject<databrowse::BrowseData>(
        kResultFiles.index, kResultFiles.field, kResultClass, kResultFiles.id, true);
    for (size_t i = first; i < last; ++i) {
        databrowse::BrowseData& file = files->emplace_back();
        file.setstring(kDataPath.index, kDataPath.field, entries[i].path, kDataClass, kDataPath.id);
        file.setint64(kDataSize.index, kDataSize.field, entries[i].size, kDataClass, kDataSize.id);
        file.setint64(kDataBackupTime.index, kDataBackupTime.field, entries[i].backupTime, kDataClass,
                      kDataBackupTime.id);
        file.setint64(kDataVersion.index, kDataVersion.field, entries[i].version, kDataClass, kDataVersion.id);
    }
    return response;
}

// The families in which the request's paths are read: of each agent of the
// client it may name (the one it names, else every one), and of each entry.
YSDKResult checkAgentFamilies(ysdk::Store& store, int64_t clientId, const std::string& agentName,
                              ysdk::paths::AskedPaths& asked) {
    ysdk::Statement agents(store.handle(),
                           "SELECT DISTINCT type_id FROM agents WHERE client_id = ?1 AND (?2 = '' OR "
                           "folded_name(name) = folded_name(?2))",
                           {clientId, agentName});
    const bool read = ysdk::forEachRow(
        agents, [&](const ysdk::Row& row) { ysdk::paths::passesIn(asked, ysdk::paths::familyOf(row.integer64(0))); });
    return read ? 0 : ysdk::kCode<"StoreFailure">;
}

}  // namespace

// The layer's accessors create on demand and so are not const; with create
// false they change nothing.
const HNMessageBase* entityOf(const HNMessageBase& request) {
    return const_cast<HNMessageBase&>(request).getObjectAccessor(
        true, false, kRequestEntity.index, kRequestEntity.field, kRequestClass, kRequestEntity.id,
        KsEntities::kGenericEntityType, KsEntities::kGenericEntitySubtype);
}

size_t filesOf(const HNMessageBase& response) {
    HNMessageBase* result = const_cast<HNMessageBase&>(response).getObjectAccessor(
        true, false, kResponseBrowseResult.index, kResponseBrowseResult.field, kResponseClass,
        kResponseBrowseResult.id, kResultType, kResultSubtype);
    const auto* listed = result ? result->getlistobject<databrowse::BrowseData>(
                                      kResultFiles.index, kResultFiles.field, kResultClass, kResultFiles.id, false)
                                : nullptr;
    return listed ? listed->size() : 0;
}

databrowse::BrowseResponse refusalResponse(int64_t result, const std::string& reason) {
    databrowse::BrowseResponse response;
    response.setint64(kResponseResult.index, kResponseResult.field, result, kResponseClass, kResponseResult.id);
    response.setstring(kResponseReason.index, kResponseReason.field, reason, kResponseClass, kResponseReason.id);
    return response;
}

std::string setting(ysdk::Store& store, const std::string& key, const std::string& fallback) {
    ysdk::Statement query(store.handle(), "SELECT value FROM settings WHERE key = ?1", {key});
    return query.step() == ysdk::Statement::Step::Row ? query.text(0) : fallback;
}

YSDKResult clientOf(ysdk::Store& store, const HNMessageBase& request, int64_t* clientId) {
    *clientId = 0;
    // No such client is no failure here: the caller answers kUnknownEntity.
    const std::string name = entityText(entityOf(request), KsEntities::kEntityClientName);
    const YSDKResult found = ysdk::findNamed(store, "clients", {}, 0, name, ysdk::kCode<"NoSuchEntity">, clientId);
    return found == ysdk::kCode<"NoSuchEntity"> ? 0 : found;
}

YSDKResult answer(ysdk::Store& store, const HNMessageBase& request, const UserAccess& access, size_t perResponse,
                  std::vector<databrowse::BrowseResponse>* responses) {
    int64_t clientId = 0;
    if (YSDKResult failed = clientOf(store, request, &clientId)) return failed;
    if (clientId == 0) {
        responses->push_back(refusalResponse(kUnknownEntity, "The index holds no client of that name."));
        return 0;
    }
    const HNMessageBase* entity = entityOf(request);
    const std::string agentName = entityText(entity, KsEntities::kEntityAppName);
    const std::vector<std::string> paths = pathsOf(request);
    ysdk::paths::AskedPaths asked{paths, {}, {}};
    if (YSDKResult failed = checkAgentFamilies(store, clientId, agentName, asked)) return failed;
    const int64_t from = requestNumber(request, kRequestFromTime);
    const int64_t to = requestNumber(request, kRequestToTime);
    ysdk::Statement query(
        store.handle(),
        "SELECT f.path, f.size, f.version, f.backup_time, COALESCE(" + ysdk::index::entryAgentType("f.backup_set_id") +
            ", (SELECT a.type_id FROM agents a WHERE a.client_id = ?1 AND " + ysdk::sameName("agents", "a.name", "?3") +
            " ORDER BY a.id LIMIT 1)) FROM protected_files f WHERE f.client_id = ?1 AND (?2 = '' OR f.backup_set_id IN "
            "(SELECT b.id FROM backup_sets b JOIN instances i ON i.id = b.instance_id "
            "JOIN agents a ON a.client_id = i.client_id AND a.type_id = i.type_id WHERE i.client_id = ?1 "
            "AND " +
            ysdk::sameName("backup_sets", "b.name_key", "?2") + " AND (?3 = '' OR " +
            ysdk::sameName("agents", "a.name", "?3") + "))) AND (?4 = '' OR f.subclient_id IN (SELECT s.id FROM " +
            "subclients s WHERE s.backup_set_id = f.backup_set_id AND " +
            ysdk::sameName("subclients", "s.name_key", "?4") + ")) AND f.backup_time BETWEEN ?5 AND ?6 AND " +
            ysdk::data::offeredEntry("f.job_id") + " ORDER BY f.path, f.version, f.id",
        {clientId, entityText(entity, KsEntities::kEntityBackupSetName), agentName,
         entityText(entity, KsEntities::kEntitySubclientName), from, to > 0 ? to : INT64_MAX});
    const bool patterns = optionOf(request, kPathsArePatterns) == 1;
    const bool recurse = optionOf(request, kRecurse) == 1;
    std::vector<Entry> entries;
    // The folders on the way to entries, each once with the latest backup time below it.
    std::map<std::pair<ysdk::paths::Family, std::u32string>, Entry> toward;
    const bool read = ysdk::forEachRow(query, [&](const ysdk::Row& row) {
        const ysdk::paths::Family family = ysdk::paths::familyOf(row.integer64(4));
        if (!ysdk::paths::passesIn(asked, family)) return;
        Entry entry{std::string(row.text(0)), row.integer64(1), row.integer64(2), row.integer64(3), family};
        if (access.apply && !ysdk::paths::atOrBelow(family, entry.path, access.folder)) return;
        const Listed listed = listedOf(paths, patterns, recurse, family, entry.path);
        for (const std::string& folder : listed.toward) {
            Entry& kept = toward[{family, ysdk::paths::comparisonKey(family, folder)}];
            if (kept.path.empty()) kept = Entry{folder, 0, 0, 0, family};
            kept.backupTime = std::max(kept.backupTime, entry.backupTime);
        }
        if (listed.itself) entries.push_back(std::move(entry));
    });
    if (!read) return ysdk::kCode<"StoreFailure">;
    if (asked.refusal) {
        responses->push_back(refusalResponse(kPathRefused, *asked.refusal));
        return 0;
    }
    if (requestNumber(request, kRequestMode) != kAllVersionsMode) {
        // Rows come by path and version: the last row of a path is its latest version.
        std::vector<Entry> latest;
        for (Entry& entry : entries) {
            if (!latest.empty() && latest.back().path == entry.path) latest.pop_back();
            latest.push_back(std::move(entry));
        }
        entries = std::move(latest);
    }
    // A folder listed as an entry of its own is not listed again as one on the way.
    for (const Entry& entry : entries) toward.erase({entry.family, ysdk::paths::comparisonKey(entry.family, entry.path)});
    for (auto& [key, folder] : toward) entries.push_back(std::move(folder));
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    const int64_t skip = std::max<int64_t>(requestNumber(request, kRequestSkipNode), 0);
    const size_t first = std::min(entries.size(), static_cast<size_t>(skip));
    const int64_t pageSize = requestNumber(request, kRequestPageSize);
    size_t page = std::max<size_t>(perResponse, 1);
    if (pageSize > 0 && static_cast<uint64_t>(pageSize) < page) page = static_cast<size_t>(pageSize);
    if (first == entries.size()) responses->push_back(responseOf(entries, first, first));
    for (size_t at = first; at < entries.size(); at += page)
        responses->push_back(responseOf(entries, at, std::min(entries.size(), at + page)));
    return 0;
}

ysdk::Fields requestFields(const HNMessageBase& request) {
    const HNMessageBase* entity = entityOf(request);
    return {{"kind", std::to_string(requestNumber(request, kRequestKind))},
            {"client", entityText(entity, KsEntities::kEntityClientName)},
            {"backupSet", entityText(entity, KsEntities::kEntityBackupSetName)},
            {"paths", ysdk::joined(pathsOf(request), " ")},
            {"mode", std::to_string(requestNumber(request, kRequestMode))},
            {"recurse", std::to_string(optionOf(request, kRecurse))},
            {"pathsArePatterns", std::to_string(optionOf(request, kPathsArePatterns))},
            {"tokenGiven", ysdk::yesNo(request.isSet(kRequestToken.index, kRequestClass, kRequestToken.id))},
            {"tokenEmpty", ysdk::yesNo(request.getstring(kRequestToken.field, kRequestClass, kRequestToken.id).empty())}};
}

YSDKResult openStore(const std::string& host, std::unique_ptr<ysdk::Store>* store) {
    std::string reached = host;
    if (reached.empty()) {
        char configured[256] = {};
        if (!KSPlatformInfo::findHubServerHostName(configured, sizeof configured)) return ysdk::kCode<"NoHost">;
        reached = configured;
    }
    return ysdk::Store::open(reached, store);
}

}  // namespace idxbrowse
