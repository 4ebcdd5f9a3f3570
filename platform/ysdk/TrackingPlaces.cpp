// The places and holders of media tracking: export locations, containers,
// media shelves and Iron Mountain IDs, each listed, set (created or changed)
// and deleted.
//
// A name is unique in any case within its kind; a media shelf's name also
// among the libraries, since a shelf is a library of type 8. In a
// modification a field left empty or 0 keeps its value, and a name exactly as
// the element bears it is kept even where another bears it in another case. What is in use is not
// deleted (kCode<"TrackingPlaceInUse">): an export location while a Tapetrail
// policy names it or media lie there (exported there, or boxed there: its
// refusal names the medium), a container while it holds media or a
// Tapetrail policy names it, a media shelf while media lie in it or a
// Tapetrail policy names it, and an export location or a shelf that a
// Tapetrail action would still put its media back to (naming the action). A
// deleted export location leaves the tapes that came back from it without
// it as their last export location. A container's capacity is a limit
// (refuseBeyondCapacity): it is not set below what the container holds. An
// operation a request cannot carry is refused with kCode<"UnknownOperation">.

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "ysdk/MediaControl.h"
#include "ysdk/Names.h"
#include "ysdk/RequestText.h"
#include "ysdk/Tracking.h"

using namespace ysdk;
using namespace ysdk::tracking;

namespace {

// The listed type of a requested one; 0 for a type no location has.
int listedType(int requested) {
    switch (requested) {
    case kLocationStationary:
    case kListedStationary: return kListedStationary;
    case kLocationTransit:
    case kListedTransit: return kListedTransit;
    default: return 0;
    }
}

YSDKResult createLocation(Store& store, const _YSetLocationParameters& request) {
    const std::string name = FieldText(request.name);
    const int type = listedType(request.type);
    if (name.empty() || type == 0 || request.type == kListedStationary || request.type == kListedTransit)
        return kCode<"BadRequest">;
    if (YSDKResult refused = checkNewName(name, "locations")) return refused;
    if (YSDKResult taken = requireNameFree(store, "locations", {}, name, kCode<"LocationExists">)) return taken;
    return runStatement(store,
                        "INSERT INTO locations(name, name_key, type, description) VALUES(?1, folded_name(?1), ?2, ?3)",
                        {name, static_cast<int64_t>(type), FieldText(request.description)})
               ? 0
               : kCode<"StoreFailure">;
}

YSDKResult modifyLocation(Store& store, const _YSetLocationParameters& request) {
    const int64_t id = request.id;
    if (YSDKResult missing = rowExists(store, "SELECT 1 FROM locations WHERE id = ?1", {id}, kCode<"NoSuchLocation">))
        return missing;
    const std::string name = FieldText(request.name);
    const int type = listedType(request.type);
    if (request.type != 0 && type == 0) return kCode<"BadRequest">;
    if (!name.empty()) {
        if (YSDKResult refused = checkGivenName(store, "locations", id, name)) return refused;
        if (YSDKResult taken = requireNameFree(store, "locations", {}, name, kCode<"LocationExists">, id))
            return taken;
        if (!renameRow(store, "locations", id, name)) return kCode<"StoreFailure">;
    }
    return runStatement(store,
                        "UPDATE locations SET type = CASE ?2 WHEN 0 THEN type ELSE ?2 END, "
                        "description = CASE ?3 WHEN '' THEN description ELSE ?3 END WHERE id = ?1",
                        {id, static_cast<int64_t>(type), FieldText(request.description)})
               ? 0
               : kCode<"StoreFailure">;
}

YSDKResult createContainer(Store& store, const _YSetContainerParameters& request) {
    const std::string name = FieldText(request.name);
    if (name.empty()) return kCode<"BadRequest">;
    if (YSDKResult refused = checkNewName(name, "containers")) return refused;
    if (YSDKResult taken = requireNameFree(store, "containers", {}, name, kCode<"ContainerExists">)) return taken;
    return runStatement(store,
                        "INSERT INTO containers(name, name_key, capacity, tracking_id, description) "
                        "VALUES(?1, folded_name(?1), ?2, ?3, ?4)",
                        {name, static_cast<int64_t>(request.capacity), FieldText(request.trackingId),
                         FieldText(request.description)})
               ? 0
               : kCode<"StoreFailure">;
}

YSDKResult modifyContainer(Store& store, const _YSetContainerParameters& request) {
    const int64_t id = request.id;
    if (YSDKResult missing =
            rowExists(store, "SELECT 1 FROM containers WHERE id = ?1", {id}, kCode<"NoSuchContainer">))
        return missing;
    const std::string name = FieldText(request.name);
    if (!name.empty()) {
        if (YSDKResult refused = checkGivenName(store, "containers", id, name)) return refused;
        if (YSDKResult taken = requireNameFree(store, "containers", {}, name, kCode<"ContainerExists">, id))
            return taken;
        if (!renameRow(store, "containers", id, name)) return kCode<"StoreFailure">;
    }
    if (!runStatement(store,
                      "UPDATE containers SET capacity = CASE ?2 WHEN 0 THEN capacity ELSE ?2 END, "
                      "tracking_id = CASE ?3 WHEN '' THEN tracking_id ELSE ?3 END, "
                      "description = CASE ?4 WHEN '' THEN description ELSE ?4 END WHERE id = ?1",
                      {id, static_cast<int64_t>(request.capacity), FieldText(request.trackingId),
                       FieldText(request.description)}))
        return kCode<"StoreFailure">;
    return refuseBeyondCapacity(store, id);
}

// A media shelf's name is free when no library or shelf but `id` bears it,
// or when it is exactly the shelf's own name (kept, not taken).
YSDKResult shelfNameFree(Store& store, const std::string& name, int64_t id) {
    if (YSDKResult refused = checkGivenName(store, "libraries", id, name)) return refused;
    return requireNameFree(store, "libraries", {}, name, kCode<"ShelfExists">, id);
}

// A medium at an export location: exported there, or in a container.
const std::string& atExportLocation() {
    static const std::string text = medium::liesAtExportLocation("m");
    return text;
}

// A place that holds a medium is not deleted: the query answers the place's
// name and a medium's barcode, and kCode<"TrackingPlaceInUse"> names both and
// the way on ("The container Box B holds the medium BC0001: take it out ...").
YSDKResult refuseWhileAMediumLies(Store& store, const std::string& sql, int64_t id, const char* place,
                                  const char* wayOn) {
    Statement lying(store.handle(), sql, {id});
    switch (lying.step()) {
    case Statement::Step::Done: return 0;
    case Statement::Step::Row: break;
    case Statement::Step::Error: return kCode<"StoreFailure">;
    }
    return refuseWithText(kCode<"TrackingPlaceInUse">, std::string("The ") + place + " " + lying.text(0) +
                                                           " holds the medium " + lying.text(1) + ": " + wayOn + ".");
}

// A place that a Tapetrail action would still put its media back to (its
// `column` of tapetrail_action_media names it: from_location_id or
// from_library_id) is not deleted: kCode<"TrackingPlaceInUse"> naming the
// action and a medium of it.
YSDKResult refuseRememberedPlace(Store& store, const char* column, int64_t id) {
    // The column is ours, never input.
    Statement remembered(store.handle(),
                         std::string("SELECT a.id, m.barcode FROM tapetrail_action_media am JOIN tapetrail_actions a "
                                     "ON a.id = am.action_id JOIN media m ON m.id = am.media_id WHERE am.") +
                             column + " = ?1 AND " + actionMayPutBack("a.state") + " ORDER BY a.id, m.id LIMIT 1",
                         {id});
    switch (remembered.step()) {
    case Statement::Step::Done: return 0;
    case Statement::Step::Row: break;
    case Statement::Step::Error: return kCode<"StoreFailure">;
    }
    return refuseWithText(kCode<"TrackingPlaceInUse">,
                          "The Tapetrail action " + std::to_string(remembered.integer(0)) + " would put the medium " +
                              remembered.text(1) +
                              " back there: return, roll back or abort the action first (yoperation traction).");
}

// A new media shelf comes with its scratch pool, "Default Scratch", into which
// media are added.
YSDKResult createShelf(Store& store, const std::string& name) {
    if (name.empty()) return kCode<"BadRequest">;
    if (YSDKResult taken = shelfNameFree(store, name, 0)) return taken;
    Statement insert(store.handle(),
                     "INSERT INTO libraries(name, name_key, type) VALUES(?1, folded_name(?1), ?2) RETURNING id",
                     {name, static_cast<int64_t>(kShelfLibraryType)});
    if (insert.step() != Statement::Step::Row) return kCode<"StoreFailure">;
    const int64_t id = insert.integer(0);
    if (!insert.run()) return kCode<"StoreFailure">;
    return runStatement(store,
                        "INSERT INTO scratch_pools(library_id, name, name_key) "
                        "VALUES(?1, 'Default Scratch', folded_name('Default Scratch'))",
                        {id})
               ? 0
               : kCode<"StoreFailure">;
}

// The barcodes of a pattern: its one run of '#' numbered from 1 to count, as
// wide as the run ("SH##" and 3: SH01, SH02, SH03). None for a pattern without
// such a run, a count below 1 or a number wider than the run.
std::vector<std::string> patternBarcodes(const std::string& pattern, int count) {
    const size_t first = pattern.find('#');
    if (first == std::string::npos || count < 1) return {};
    const size_t last = pattern.find_first_not_of('#', first);
    const size_t width = (last == std::string::npos ? pattern.size() : last) - first;
    if (pattern.find('#', first + width) != std::string::npos || std::to_string(count).size() > width) return {};
    std::vector<std::string> barcodes;
    for (int n = 1; n <= count; ++n) {
        std::string number = std::to_string(n);
        number.insert(0, width - number.size(), '0');
        barcodes.push_back(pattern.substr(0, first) + number + pattern.substr(first + width));
    }
    return barcodes;
}

// Media added to a shelf are new media, spare in the shelf's scratch pool,
// lying at the export location when one is given (id 0: none).
YSDKResult addMedia(Store& store, const _YSetMediaShelfParameters& request, int64_t shelf) {
    if (YSDKResult missing =
            rowExists(store, "SELECT 1 FROM scratch_pools WHERE id = ?1 AND library_id = ?2",
                      {static_cast<int64_t>(request.scratchPoolId), shelf}, kCode<"NoSuchScratchPool">))
        return missing;
    const int64_t location = request.location.id;
    if (location != 0)
        if (YSDKResult missing = rowExists(store, "SELECT 1 FROM locations WHERE id = ?1", {location},
                                           kCode<"NoSuchLocation">))
            return missing;
    const std::string pattern = FieldText(request.barcodePattern);
    const std::vector<std::string> barcodes =
        pattern.empty() ? request.barcodes : patternBarcodes(pattern, request.mediaCount);
    if (barcodes.empty()) return kCode<"BadRequest">;
    for (const std::string& barcode : barcodes) {
        if (barcode.empty()) return kCode<"BadRequest">;
        if (YSDKResult refused = media::checkBarcode(barcode)) return refused;
        if (YSDKResult taken = media::refuseKnownBarcode(store, barcode)) return taken;
        if (!runStatement(store,
                          "INSERT INTO media(library_id, scratch_pool_id, barcode, location, status, exported, "
                          "export_location_id) VALUES(?1, ?2, ?3, ?4, ?6, ?5, NULLIF(?5, 0))",
                          {shelf, static_cast<int64_t>(request.scratchPoolId), barcode,
                           FieldText(request.location.name), location,
                           std::string(medium::stateText(medium::State::Spare))}))
            return kCode<"StoreFailure">;
    }
    return 0;
}

YSDKResult modifyShelf(Store& store, const _YSetMediaShelfParameters& request) {
    const int64_t id = request.id;
    if (YSDKResult missing = rowExists(store, "SELECT 1 FROM libraries WHERE id = ?1 AND type = ?2",
                                       {id, static_cast<int64_t>(kShelfLibraryType)}, kCode<"NoSuchShelf">))
        return missing;
    const std::string name = FieldText(request.name);
    if (name.empty()) return kCode<"BadRequest">;
    if (YSDKResult taken = shelfNameFree(store, name, id)) return taken;
    if (!renameRow(store, "libraries", id, name)) return kCode<"StoreFailure">;
    return request.operation == kShelfAddMedia ? addMedia(store, request, id) : 0;
}

YSDKResult createIronMountain(Store& store, const std::string& name) {
    if (name.empty()) return kCode<"BadRequest">;
    if (YSDKResult refused = checkNewName(name, "iron_mountain_ids")) return refused;
    if (YSDKResult taken = requireNameFree(store, "iron_mountain_ids", {}, name, kCode<"IronMountainExists">))
        return taken;
    return runStatement(store, "INSERT INTO iron_mountain_ids(name, name_key) VALUES(?1, folded_name(?1))", {name})
               ? 0
               : kCode<"StoreFailure">;
}

}  // namespace

// ---------------------------------------------------------------------------
// Export locations

YSDKResult YSDKSetLocation(const _YSetLocationParameters* request, _YSetLocationInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Fields fields{{"operation", std::to_string(request->operation)}};
    addPair(fields, "location", request->id, FieldText(request->name));
    fields.push_back({"type", std::to_string(request->type)});
    fields.push_back({"description", FieldText(request->description)});
    Call call("YSDKSetLocation", std::move(fields));
    if (!call.code() && !info) return kCode<"BadRequest">;
    return writeCall(call, [&](Store& store) {
        switch (request->operation) {
        case kTrackingCreate: return createLocation(store, *request);
        case kTrackingModify: return modifyLocation(store, *request);
        default: return kCode<"UnknownOperation">;
        }
    });
}

YSDKResult YSDKDeleteLocation(const _YDeleteLocationParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKDeleteLocation", pairFields({{"location", request->id, FieldText(request->name)}}));
    const int64_t id = request->id;
    return writeCall(call, [&](Store& store) -> YSDKResult {
        if (YSDKResult missing =
                rowExists(store, "SELECT 1 FROM locations WHERE id = ?1", {id}, kCode<"NoSuchLocation">))
            return missing;
        if (YSDKResult used = namedByPolicy(store, kTapetrailLocation, id)) return used;
        if (YSDKResult lies = refuseWhileAMediumLies(
                store,
                "SELECT e.name, m.barcode FROM media m JOIN locations e ON e.id = m.export_location_id "
                "WHERE m.export_location_id = ?1 AND " +
                    atExportLocation() + " ORDER BY m.id LIMIT 1",
                id, "export location", "bring it back first (ylibrary import)"))
            return lies;
        if (YSDKResult remembered = refuseRememberedPlace(store, "from_location_id", id)) return remembered;
        // A tape that came back from it keeps no mark of it as its last export location.
        return runStatement(store, "UPDATE media SET export_location_id = NULL WHERE export_location_id = ?1", {id}) &&
                       runStatement(store, "DELETE FROM locations WHERE id = ?1", {id})
                   ? 0
                   : kCode<"StoreFailure">;
    });
}

// ---------------------------------------------------------------------------
// Containers

YSDKResult YSDKGetContainers(_YContainerInfo** records, int32_t* count) {
    return listRows("YSDKGetContainers", {}, "SELECT id, name FROM containers ORDER BY id", {}, records, count,
                    [](const Row& row, _YContainerInfo& container) {
                        container.id = row.integer("id");
                        copyText(container.name, row.text("name"));
                        return true;
                    });
}

YSDKResult YSDKSetContainer(const _YSetContainerParameters* request, _YSetContainerInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Fields fields{{"operation", std::to_string(request->operation)}};
    addPair(fields, "container", request->id, FieldText(request->name));
    fields.push_back({"capacity", std::to_string(request->capacity)});
    fields.push_back({"trackingId", FieldText(request->trackingId)});
    fields.push_back({"description", FieldText(request->description)});
    Call call("YSDKSetContainer", std::move(fields));
    if (!call.code() && !info) return kCode<"BadRequest">;
    return writeCall(call, [&](Store& store) {
        switch (request->operation) {
        case kTrackingCreate: return createContainer(store, *request);
        case kTrackingModify: return modifyContainer(store, *request);
        default: return kCode<"UnknownOperation">;
        }
    });
}

YSDKResult YSDKDeleteContainer(const _YDeleteContainerParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKDeleteContainer", pairFields({{"container", request->id, FieldText(request->name)}}));
    const int64_t id = request->id;
    return writeCall(call, [&](Store& store) -> YSDKResult {
        if (YSDKResult missing =
                rowExists(store, "SELECT 1 FROM containers WHERE id = ?1", {id}, kCode<"NoSuchContainer">))
            return missing;
        if (YSDKResult holds = refuseWhileAMediumLies(
                store,
                "SELECT k.name, m.barcode FROM media m JOIN containers k ON k.id = m.container_id "
                "WHERE m.container_id = ?1 ORDER BY m.id LIMIT 1",
                id, "container",
                "take it out first (yoperation traction -cmd container, without -container, takes an action's media "
                "out), or bring it back into its library (ylibrary import)"))
            return holds;
        if (YSDKResult used = containerNamedByPolicy(store, id)) return used;
        return runStatement(store, "DELETE FROM containers WHERE id = ?1", {id}) ? 0 : kCode<"StoreFailure">;
    });
}

// ---------------------------------------------------------------------------
// Media shelves

YSDKResult YSDKGetMediaShelves(_YMediaShelfInfo** records, int32_t* count) {
    return listRows("YSDKGetMediaShelves", {}, "SELECT id, name FROM libraries WHERE type = ?1 ORDER BY id",
                    {static_cast<int64_t>(kShelfLibraryType)}, records, count,
                    [](const Row& row, _YMediaShelfInfo& shelf) {
                        shelf.id = row.integer("id");
                        copyText(shelf.name, row.text("name"));
                        return true;
                    });
}

YSDKResult YSDKSetMediaShelf(const _YSetMediaShelfParameters* request, _YSetMediaShelfInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Fields fields{{"operation", std::to_string(request->operation)}};
    addPair(fields, "shelf", request->id, FieldText(request->name));
    fields.push_back({"scratchPool.id", std::to_string(request->scratchPoolId)});
    addPair(fields, "location", request->location.id, FieldText(request->location.name));
    fields.push_back({"location.type", std::to_string(request->location.type)});
    fields.push_back({"barcodes", joined(request->barcodes, "|")});
    fields.push_back({"pattern", FieldText(request->barcodePattern)});
    fields.push_back({"mediaCount", std::to_string(request->mediaCount)});
    Call call("YSDKSetMediaShelf", std::move(fields));
    if (!call.code() && !info) return kCode<"BadRequest">;
    return writeCall(call, [&](Store& store) {
        switch (request->operation) {
        case kShelfCreate: return createShelf(store, FieldText(request->name));
        case kShelfRename:
        case kShelfAddMedia: return modifyShelf(store, *request);
        default: return kCode<"UnknownOperation">;
        }
    });
}

YSDKResult YSDKDeleteMediaShelf(const _YDeleteMediaShelfParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKDeleteMediaShelf", pairFields({{"shelf", request->id, FieldText(request->name)}}));
    const int64_t id = request->id;
    return writeCall(call, [&](Store& store) -> YSDKResult {
        if (YSDKResult missing = rowExists(store, "SELECT 1 FROM libraries WHERE id = ?1 AND type = ?2",
                                           {id, static_cast<int64_t>(kShelfLibraryType)}, kCode<"NoSuchShelf">))
            return missing;
        if (YSDKResult used = namedByPolicy(store, kTapetrailShelf, id)) return used;
        if (YSDKResult used =
                noRow(store, "SELECT 1 FROM media WHERE library_id = ?1", {id}, kCode<"TrackingPlaceInUse">))
            return used;
        if (YSDKResult remembered = refuseRememberedPlace(store, "from_library_id", id)) return remembered;
        // Its scratch pools go with it (the schema's cascades).
        return runStatement(store, "DELETE FROM libraries WHERE id = ?1", {id}) ? 0 : kCode<"StoreFailure">;
    });
}

// ---------------------------------------------------------------------------
// Iron Mountain IDs

YSDKResult YSDKGetIronMountains(_YIronMountainInfo** records, int32_t* count) {
    return listRows("YSDKGetIronMountains", {}, "SELECT id, name FROM iron_mountain_ids ORDER BY id", {}, records,
                    count, [](const Row& row, _YIronMountainInfo& iron) {
                        iron.id = row.integer("id");
                        copyText(iron.name, row.text("name"));
                        return true;
                    });
}

YSDKResult YSDKSetIronMountain(const _YSetIronMountainParameters* request, _YSetIronMountainInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Fields fields{{"operation", std::to_string(request->operation)}};
    addPair(fields, "ironMountain", request->id, FieldText(request->name));
    Call call("YSDKSetIronMountain", std::move(fields));
    if (!call.code() && !info) return kCode<"BadRequest">;
    return writeCall(call, [&](Store& store) {
        return request->operation == kIronMountainCreate ? createIronMountain(store, FieldText(request->name))
                                                         : kCode<"UnknownOperation">;
    });
}

YSDKResult YSDKDeleteIronMountain(const _YDeleteIronMountainParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKDeleteIronMountain", pairFields({{"ironMountain", request->id, FieldText(request->name)}}));
    const int64_t id = request->id;
    return writeCall(call, [&](Store& store) -> YSDKResult {
        if (YSDKResult missing = rowExists(store, "SELECT 1 FROM iron_mountain_ids WHERE id = ?1", {id},
                                           kCode<"NoSuchIronMountain">))
            return missing;
        return runStatement(store, "DELETE FROM iron_mountain_ids WHERE id = ?1", {id}) ? 0
                                                                                       : kCode<"StoreFailure">;
    });
}
