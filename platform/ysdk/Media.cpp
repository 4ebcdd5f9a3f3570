// The media calls: the listings of media agents, libraries, master drive
// pools and their drive pools, scratch pools, drives, media and media
// locations. Libraries, drives and media are one set of tables that the data
// path lookups, these listings and the media commands share.
//
// A pair of a request (id and name) selects by id when the id is not 0, else
// by name without regard to case when the name is not empty, else selects
// everything at that level (pairCondition). Rows come in the order of their
// ids. Every element is filled from its columns by name.

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/MediaControl.h"
#include "ysdk/Medium.h"

using namespace ysdk;

namespace {

std::string byMediaAgentAndLibrary(const Pair& mediaAgent, const Pair& library) {
    return pairCondition("media_agents", "l.media_agent_id", "m.name", 1, mediaAgent) + " AND " +
           pairCondition("libraries", "l.id", "l.name", 3, library);
}

// An element that shows only an id and a name (media agents, pools of every kind).
template <typename Element>
bool fillIdAndName(const Row& row, Element& element) {
    element.id = row.integer("id");
    copyText(element.name, row.text("name"));
    return true;
}

// Master drive pools and scratch pools are listed alike: by media agent and
// library, from the table of their kind.
template <typename Request, typename Pool>
YSDKResult listLibraryPools(const char* name, const char* table, const Request* request, Pool** records,
                            int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair mediaAgent{"mediaAgent", request->mediaAgentId, FieldText(request->mediaAgentName)};
    const Pair library{"library", request->libraryId, FieldText(request->libraryName)};
    return listRows(name, pairFields({mediaAgent, library}),
                    std::string("SELECT p.id, p.name FROM ") + table +
                        " p JOIN libraries l ON l.id = p.library_id "
                        "LEFT JOIN media_agents m ON m.id = l.media_agent_id WHERE " +
                        byMediaAgentAndLibrary(mediaAgent, library) + " ORDER BY p.id",
                    {mediaAgent.id, mediaAgent.name, library.id, library.name}, records, count, fillIdAndName<Pool>);
}

}  // namespace

YSDKResult YSDKGetMediaAgents(_YMediaAgentInfo** records, int32_t* count) {
    return listRows("YSDKGetMediaAgents", {}, "SELECT id, name FROM media_agents ORDER BY id", {}, records, count,
                    fillIdAndName<_YMediaAgentInfo>);
}

YSDKResult YSDKGetMediaLibraries(const _YGetMediaLibrariesParameters* request, _YMediaLibraryInfo** records,
                                 int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair mediaAgent{"mediaAgent", request->mediaAgentId, FieldText(request->mediaAgentName)};
    auto fill = [](const Row& row, _YMediaLibraryInfo& library, Store& store) {
        library.id = row.integer("id");
        copyText(library.name, row.text("name"));
        library.libraryType = row.integer("type");
        library.verifyRestriction = row.integer("verify_restriction");
        library.enabled = row.integer("enabled");
        Statement drives(store.handle(),
                         "SELECT d.id FROM drives d JOIN master_drive_pools p ON p.id = d.master_pool_id "
                         "WHERE p.library_id = ?1 ORDER BY d.id",
                         {library.id});
        return readIds(drives, &library.driveIds);
    };
    return listRows("YSDKGetMediaLibraries", pairFields({mediaAgent}),
                    "SELECT l.id, l.name, l.type, l.verify_restriction, l.enabled FROM libraries l "
                    "LEFT JOIN media_agents m ON m.id = l.media_agent_id WHERE " +
                        pairCondition("media_agents", "l.media_agent_id", "m.name", 1, mediaAgent) + " ORDER BY l.id",
                    {mediaAgent.id, mediaAgent.name}, records, count, fill);
}

YSDKResult YSDKGetMasterDrivePools(const _YGetMasterDrivePoolsParameters* request, _YMasterDrivePoolInfo** records,
                                   int32_t* count) {
    return listLibraryPools("YSDKGetMasterDrivePools", "master_drive_pools", request, records, count);
}

YSDKResult YSDKGetScratchPools(const _YGetScratchPoolsParameters* request, _YScratchPoolInfo** records,
                               int32_t* count) {
    return listLibraryPools("YSDKGetScratchPools", "scratch_pools", request, records, count);
}

// The drive pools of the master drive pools the request selects: of its
// library (by id, else by name in any case, else every library) and of its
// master drive pool (by id, else every one).
YSDKResult YSDKGetDrivePools(const _YGetDrivePoolsParameters* request, _YDrivePoolInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair library{"library", request->libraryId, FieldText(request->libraryName)};
    Fields fields = pairFields({{"mediaAgent", request->mediaAgentId, FieldText(request->mediaAgentName)}, library});
    addPair(fields, "masterDrivePool", request->masterDrivePoolId, FieldText(request->masterDrivePoolName));
    return listRows(
        "YSDKGetDrivePools", std::move(fields),
        "SELECT d.id, d.name FROM drive_pools d JOIN master_drive_pools m ON m.id = d.master_pool_id "
        "JOIN libraries l ON l.id = m.library_id WHERE " +
            pairCondition("libraries", "l.id", "l.name", 1, library) + " AND (?3 = 0 OR m.id = ?3) ORDER BY d.id",
        {library.id, library.name, request->masterDrivePoolId}, records, count, fillIdAndName<_YDrivePoolInfo>);
}

YSDKResult YSDKGetDrives(const _YGetDrivesParameters* request, _YDriveInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair mediaAgent{"mediaAgent", request->mediaAgentId, FieldText(request->mediaAgentName)};
    const Pair library{"library", request->libraryId, FieldText(request->libraryName)};
    Fields fields = pairFields({mediaAgent, library});
    fields.push_back({"masterDrivePool.id", std::to_string(request->masterDrivePoolId)});
    auto fill = [](const Row& row, _YDriveInfo& drive) {
        drive.id = row.integer("id");
        copyText(drive.name, row.text("name"));
        drive.driveValue = row.integer("value");
        return true;
    };
    return listRows("YSDKGetDrives", std::move(fields),
                    "SELECT d.id, d.name, d.value FROM drives d JOIN master_drive_pools p ON p.id = d.master_pool_id "
                    "JOIN libraries l ON l.id = p.library_id LEFT JOIN media_agents m ON m.id = l.media_agent_id "
                    "WHERE " +
                        byMediaAgentAndLibrary(mediaAgent, library) + " AND (?5 = 0 OR p.id = ?5) ORDER BY d.id",
                    {mediaAgent.id, mediaAgent.name, library.id, library.name, request->masterDrivePoolId}, records,
                    count, fill);
}

namespace {

// The media rows as the media records show them: the names of the medium's
// copy and policy, and where it lies (medium::locationText).
const std::string& mediaRows() {
    static const std::string text =
        "SELECT m.id, m.barcode, COALESCE(p.name, '') AS storage_policy, COALESCE(c.name, '') AS copy, " +
        medium::locationText("m") +
        " AS location, l.name AS library, m.status, m.media_value, m.check_value, "
        "m.description, m.retain_until, m.library_id, m.last_export_time, m.creation_time, "
        "COALESCE(s.name, '') AS scratch_pool, m.media_type, m.total_data_gb, m.last_backup_time, m.last_restore_time "
        "FROM media m JOIN libraries l ON l.id = m.library_id "
        "LEFT JOIN scratch_pools s ON s.id = m.scratch_pool_id "
        "LEFT JOIN storage_policy_copies c ON c.id = m.copy_id LEFT JOIN storage_policies p ON p.id = c.policy_id "
        "WHERE ";
    return text;
}

bool fillMedium(const Row& row, _YMediaInfo& medium) {
    medium.id = row.integer("id");
    copyText(medium.barcode, row.text("barcode"));
    copyText(medium.storagePolicy, row.text("storage_policy"));
    copyText(medium.copy, row.text("copy"));
    copyText(medium.location, row.text("location"));
    copyText(medium.library, row.text("library"));
    copyText(medium.status, row.text("status"));
    medium.mediaValue = row.integer("media_value");
    medium.barcodeCheckValue = row.integer("check_value");
    copyText(medium.description, row.text("description"));
    copyText(medium.retainUntilDate, row.text("retain_until"));
    medium.libraryId = row.integer("library_id");
    copyText(medium.lastExportTime, row.text("last_export_time"));
    copyText(medium.creationTime, row.text("creation_time"));
    copyText(medium.scratchPool, row.text("scratch_pool"));
    copyText(medium.mediaType, row.text("media_type"));
    copyText(medium.totalDataGB, row.text("total_data_gb"));
    copyText(medium.lastBackupTime, row.text("last_backup_time"));
    copyText(medium.lastRestoreTime, row.text("last_restore_time"));
    return true;
}

// The condition of a query and the values it binds, in order, built one
// clause at a time. A clause takes its value through a plain "?", which
// SQLite numbers after the parameters before it.
class Selection {
public:
    // The rows whose pair of columns the request's pair names (pairCondition).
    void pair(const char* table, const char* idColumn, const char* nameColumn, const Pair& pair) {
        where(pairCondition(table, idColumn, nameColumn, static_cast<int>(values_.size()) + 1, pair));
        values_.emplace_back(std::in_place_type<int64_t>, pair.id);
        values_.emplace_back(std::in_place_type<std::string>, pair.name);
    }
    void where(const std::string& clause) {
        if (!where_.empty()) where_ += " AND ";
        where_ += clause;
    }
    void where(const std::string& clause, Value value) {
        where(clause);
        values_.push_back(std::move(value));
    }
    // 0 when SELECT 1 FROM <from> WHERE <the condition> has a row, `none` when it has none.
    YSDKResult exists(Store& store, const std::string& from, YSDKResult none) const {
        Statement query(store.handle(), ("SELECT 1 FROM " + from + " WHERE " + where_).c_str());
        bindTo(query);
        return firstRow(query, none);
    }
    void bindTo(Statement& query) const {
        for (size_t i = 0; i < values_.size(); ++i) query.bind(static_cast<int>(i) + 1, values_[i]);
    }
    const std::string& where() const { return where_; }

private:
    std::string where_;
    std::vector<Value> values_;
};

bool names(const Pair& pair) { return pair.id != 0 || !pair.name.empty(); }

// The media a request's selector asks for, after the object it names is
// found: 1 those holding a job's data (of the policy and copy, when named),
// 2 of a library, 3 of a scratch pool of a library, 5 of a storage policy
// copy, 7 at an export location, 8 every medium at an export location
// (medium::liesAtExportLocation: exported, or in a container), 9 those of a
// barcode (any case, blanks around it ignored, as labels are read padded).
// An object that is not named or not found is refused.
YSDKResult selectMedia(Store& store, const _YGetMediaParameters& request, Selection* selection) {
    const Pair policy{"storagePolicy", request.storagePolicyId, FieldText(request.storagePolicyName)};
    const Pair copy{"copy", request.copyId, FieldText(request.copyName)};
    const Pair library{"library", request.libraryId, FieldText(request.libraryName)};
    const Pair scratchPool{"scratchPool", request.scratchPoolId, FieldText(request.scratchPoolName)};
    switch (request.selector) {
    case 1: {
        Selection job;
        job.where("id = ?", request.jobId);
        if (YSDKResult missing = job.exists(store, "jobs", kCode<"NoSuchJob">)) return missing;
        selection->where("m.id IN (SELECT media_id FROM media_jobs WHERE job_id = ?)", request.jobId);
        selection->pair("storage_policies", "p.id", "p.name", policy);
        selection->pair("storage_policy_copies", "c.id", "c.name", copy);
        return 0;
    }
    case 2:
    case 3: {
        if (!names(library)) return kCode<"NoSuchLibrary">;
        Selection found;
        found.pair("libraries", "l.id", "l.name", library);
        if (YSDKResult missing = found.exists(store, "libraries l", kCode<"NoSuchLibrary">)) return missing;
        selection->pair("libraries", "l.id", "l.name", library);
        if (request.selector == 2) return 0;
        if (!names(scratchPool)) return kCode<"NoSuchScratchPool">;
        found.pair("scratch_pools", "s.id", "s.name", scratchPool);
        if (YSDKResult missing = found.exists(store, "scratch_pools s JOIN libraries l ON l.id = s.library_id",
                                              kCode<"NoSuchScratchPool">))
            return missing;
        selection->pair("scratch_pools", "s.id", "s.name", scratchPool);
        return 0;
    }
    case 5: {
        if (!names(copy)) return kCode<"NoSuchCopy">;
        Selection found;
        found.pair("storage_policies", "p.id", "p.name", policy);
        found.pair("storage_policy_copies", "c.id", "c.name", copy);
        if (YSDKResult missing = found.exists(
                store, "storage_policy_copies c JOIN storage_policies p ON p.id = c.policy_id", kCode<"NoSuchCopy">))
            return missing;
        selection->pair("storage_policies", "p.id", "p.name", policy);
        selection->pair("storage_policy_copies", "c.id", "c.name", copy);
        return 0;
    }
    case 7: {
        const int64_t location = request.exportLocationId;
        Selection found;
        found.where("id = ?", location);
        if (YSDKResult missing = found.exists(store, "locations", kCode<"NoSuchLocation">)) return missing;
        selection->where(medium::liesAtExportLocation("m") + " AND m.export_location_id = ?", location);
        return 0;
    }
    case 8: selection->where(medium::liesAtExportLocation("m")); return 0;
    case 9: selection->where(sameName("media", "m.barcode", "?"), FieldText(request.barcode)); return 0;
    default:
        return kCode<"BadRequest">;
    }
}

}  // namespace

YSDKResult YSDKGetMedia(const _YGetMediaParameters* request, _YMediaInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    Fields fields{{"selector", std::to_string(request->selector)}, {"job.id", std::to_string(request->jobId)}};
    addPair(fields, "storagePolicy", request->storagePolicyId, FieldText(request->storagePolicyName));
    addPair(fields, "copy", request->copyId, FieldText(request->copyName));
    addPair(fields, "library", request->libraryId, FieldText(request->libraryName));
    addPair(fields, "scratchPool", request->scratchPoolId, FieldText(request->scratchPoolName));
    fields.push_back({"location.id", std::to_string(request->exportLocationId)});
    fields.push_back({"barcode", FieldText(request->barcode)});
    Call call("YSDKGetMedia", std::move(fields));
    if (call.code()) return call.code();
    if (!records || !count) return kCode<"BadRequest">;
    // The object named and its media, as one read sees them.
    ReadTransaction reading(call.store());
    Selection selection;
    if (YSDKResult refused = selectMedia(call.store(), *request, &selection)) return refused;
    Statement query(call.store().handle(), (mediaRows() + selection.where() + " ORDER BY m.id").c_str());
    selection.bindTo(query);
    return answerRows(call, query, records, count, fillMedium);
}

YSDKResult YSDKGetLocations(_YLocationInfo** records, int32_t* count) {
    return listRows("YSDKGetLocations", {}, "SELECT id, name, type FROM locations ORDER BY id", {}, records, count,
                    [](const Row& row, _YLocationInfo& location) {
                        location.id = row.integer("id");
                        copyText(location.name, row.text("name"));
                        location.type = row.integer("type");
                        return true;
                    });
}
