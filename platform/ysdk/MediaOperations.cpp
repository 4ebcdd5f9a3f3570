// The operations on media: export, marks, export prevention, loading into a
// drive and erasing (YSDKMediaExport), discovery (YSDKDiscoverMedia) and
// verification (YSDKVerifyMedia); and the relabelling that the server script
// SetMediaBarcode asks for.
//
// A media operation request names a library, media of it by id and the
// operation by code:
//
//   5                  export: the media leave the library (and any drive) for the export location named
//                      (in any case or spelling), or, for an empty name, each for the location it was last exported to;
//                      a medium whose export is prevented (without end, or until a time not reached yet) is refused,
//                      and so is one on its way in an open Tapetrail action (tracking::refuseMovingActionMedium)
//   0x42, 0x2b, 0x5b   mark the media bad, full or appendable (their status); a medium marked bad stays
//                      bad: marking it full or appendable is refused, naming it, and no medium changes
//   0x12               erases the one medium named, which no drive may hold nor a job in flight read from
//                      (data::refuseWhileInUse): it holds no job's data,
//                      belongs to no copy and lies spare in the destination scratch pool, which must be a
//                      pool of the library; the data of its jobs leaves its copy where no other medium of
//                      the copy holds it (data::eraseMedium). A medium marked bad is not erased: it stays
//                      bad, in no pool (kCode<"MediumMarkedBad">, naming it)
//   0x72               loads the one medium into the drive of the library; the drive must be enabled, not
//                      cleaning and empty (or hold that medium), and the medium in its library (not in a
//                      container: kCode<"MediumNotInLibrary">) and in no other drive
//   0x8c               export flags with 0x01000000 set prevent the export of the media, until the expiry
//                      time when one is given; flags without it allow their export again
//
// Every operation needs an enabled library that holds every medium named, and
// a medium out of its library (exported: kCode<"MediumExported">; in a
// container: kCode<"MediumNotInLibrary">) takes no operation but marks and
// export prevention. Any other code is refused.
//
// Discovery (0x23) adds each barcode named to the scratch pool named, of the
// library's, as a spare medium of the media type named; a barcode of a new
// medium of the library (imported, not discovered yet) takes that medium into
// the pool, and a barcode any other medium has already (sameName) is
// refused; so is a barcode the one name check refuses (checkNewName). A
// medium discovered is put in the first free slot of the library.
//
// An operation or a verification of a medium whose barcode other media share
// (twins a store made before a barcode named one medium keeps) is refused,
// naming them all.
//
// Verification (0x4a) reads the label (OML) of a medium of an enabled library
// and answers what it found: the label is the medium's own, or it carries the
// unique id of another medium.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "kslib/PlainText.h"
#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobData.h"
#include "ysdk/JobHistory.h"
#include "ysdk/MediaControl.h"
#include "ysdk/Medium.h"
#include "ysdk/Names.h"
#include "ysdk/Refusals.h"
#include "ysdk/RequestText.h"
#include "ysdk/Tracking.h"

using namespace ysdk;
using namespace ysdk::media;

namespace {

constexpr int kExport = 5;
constexpr int kMarkBad = 0x42;
constexpr int kMarkFull = 0x2b;
constexpr int kMarkAppendable = 0x5b;
constexpr int kEraseContents = 0x12;
constexpr int kLoad = 0x72;
constexpr int kExportPrevention = 0x8c;
constexpr int kDiscover = 0x23;
constexpr int kVerify = 0x4a;
constexpr int kPreventExportFlag = 0x01000000;

std::string number(int64_t value) { return std::to_string(value); }

std::string hexNumber(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
    return text;
}

// Now as the media records show their times: month/day/year hour:minute:second.
std::string nowText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[64] = {};
    if (localtime_r(&now, &local))
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                      local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

struct Medium {
    int64_t id = 0;
    std::string barcode;
    ysdk::medium::Place place = ysdk::medium::Place::InLibrary;
    std::string container;  // the container it lies in, if any
    int64_t lastLocationId = 0;  // 0: never exported
    bool exportPrevented = false;
    std::string preventedUntil;  // empty: without end
    std::string uniqueId;
    std::string labelUniqueId;  // empty: the label is the medium's own
};

// The medium of that id in the library: kCode<"NoSuchMedium"> when the library has none.
YSDKResult findMedium(Store& store, int64_t mediumId, int libraryId, Medium* medium) {
    Statement query(store.handle(),
                    "SELECT m.barcode, " + ysdk::medium::placeSql("m") +
                        " AS place, COALESCE((SELECT k.name FROM containers k WHERE k.id = m.container_id), '') "
                        "AS container, COALESCE(m.export_location_id, 0) AS last_location, m.export_prevented, "
                        "m.export_prevented_until, m.unique_id, m.label_unique_id FROM media m "
                        "WHERE m.id = ?1 AND m.library_id = ?2",
                    {mediumId, libraryId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchMedium">)) return missing;
    const Row row(query);
    medium->id = mediumId;
    medium->barcode = row.text("barcode");
    medium->place = ysdk::medium::placeNumbered(row.integer64("place"));
    medium->container = row.text("container");
    medium->lastLocationId = row.integer64("last_location");
    medium->exportPrevented = row.integer("export_prevented") != 0;
    medium->preventedUntil = row.text("export_prevented_until");
    medium->uniqueId = row.text("unique_id");
    medium->labelUniqueId = row.text("label_unique_id");
    return 0;
}

// An operation that needs the medium in its library is refused for one that
// has left it: exported, or in a container. One on a media shelf lies in the
// shelf the request names as its library.
YSDKResult refuseOutOfLibrary(const Medium& medium) {
    switch (medium.place) {
    case ysdk::medium::Place::InLibrary:
    case ysdk::medium::Place::OnShelf: return 0;
    case ysdk::medium::Place::Exported:
        return refuseWithText(kCode<"MediumExported">,
                              "The medium " + medium.barcode + " has been exported: it is no longer in its library.");
    case ysdk::medium::Place::InContainer:
        return refuseWithText(kCode<"MediumNotInLibrary">,
                              "The medium " + medium.barcode + " is in the container " + medium.container +
                                  ": it is not in its library. Bring it back first (ylibrary import).");
    }
    return 0;
}

// Whether a prevention of the medium's export holds now.
bool exportPreventedNow(const Medium& medium) {
    if (!medium.exportPrevented) return false;
    int64_t until = 0;
    if (medium.preventedUntil.empty() || !history::readLocalTime(medium.preventedUntil, &until)) return true;
    return static_cast<int64_t>(std::time(nullptr)) < until;
}

// The export location of that name, in any case or spelling (findNamed).
YSDKResult findLocation(Store& store, const std::string& name, int64_t* locationId) {
    const YSDKResult found = findNamed(store, "locations", {}, 0, name, kCode<"NoSuchLocation">, locationId);
    if (found == kCode<"NoSuchLocation">)
        return refuseWithText(found, "The Hubcell holds no export location named " + name + ".");
    return found;
}

YSDKResult exportMedia(Store& store, const _YMediaExportParams& request, const std::vector<Medium>& media) {
    int64_t namedLocation = 0;
    if (!request.exportLocation.empty())
        if (YSDKResult missing = findLocation(store, request.exportLocation, &namedLocation)) return missing;
    const std::string now = nowText();
    for (const Medium& medium : media) {
        if (YSDKResult away = refuseOutOfLibrary(medium)) return away;
        if (YSDKResult held = ysdk::tracking::refuseMovingActionMedium(store, medium.id)) return held;
        if (exportPreventedNow(medium))
            return refuseWithText(kCode<"ExportPrevented">, "Export of the medium " + medium.barcode +
                                                                " is prevented: allow it first (ymedia allowexport).");
        const int64_t location = namedLocation ? namedLocation : medium.lastLocationId;
        if (location == 0)
            return refuseWithText(kCode<"NoLastLocation">, "The medium " + medium.barcode +
                                                               " has no last export location: name the export "
                                                               "location.");
        if (!runStatement(store,
                          "UPDATE media SET exported = 1, export_location_id = ?2, last_export_time = ?3 WHERE id = ?1",
                          {medium.id, location, now}) ||
            !runStatement(store, "UPDATE drives SET media_id = NULL WHERE media_id = ?1", {medium.id}))
            return kCode<"StoreFailure">;
    }
    return 0;
}

// Marks the media. A medium marked bad stays bad: no road clears the mark,
// so marking it full or appendable is refused, naming it, before any medium
// changes; a spare marked bad leaves its scratch pool, so that no job takes it.
YSDKResult markMedia(Store& store, const std::vector<Medium>& media, ysdk::medium::State state) {
    using ysdk::medium::State;
    const std::string bad(ysdk::medium::stateText(State::Bad));
    if (state != State::Bad) {
        for (const Medium& medium : media) {
            Statement status(store.handle(), "SELECT status FROM media WHERE id = ?1", {medium.id});
            if (status.step() != Statement::Step::Row) return kCode<"StoreFailure">;
            if (status.text(0) == bad)
                return refuseWithText(kCode<"MediumMarkedBad">,
                                      "The medium " + medium.barcode + " is marked bad: it is not marked " +
                                          (state == State::Full ? "full" : "appendable") + ".");
        }
    }
    for (const Medium& medium : media)
        if (!runStatement(
                store,
                "UPDATE media SET status = ?2, scratch_pool_id = CASE WHEN ?2 = ?3 AND copy_id IS NULL THEN NULL "
                "ELSE scratch_pool_id END WHERE id = ?1",
                {medium.id, std::string(ysdk::medium::stateText(state)), bad}))
            return kCode<"StoreFailure">;
    return 0;
}

YSDKResult eraseContents(Store& store, const _YMediaExportParams& request, const Medium& medium) {
    if (YSDKResult away = refuseOutOfLibrary(medium)) return away;
    // A medium marked bad stays bad, in no scratch pool: erased, it would not
    // be reused from the pool the request names.
    Statement status(store.handle(), "SELECT status FROM media WHERE id = ?1", {medium.id});
    if (YSDKResult failed = firstRow(status, kCode<"StoreFailure">)) return failed;
    if (status.text(0) == ysdk::medium::stateText(ysdk::medium::State::Bad))
        return refuseWithText(kCode<"MediumMarkedBad">,
                              "The medium " + medium.barcode +
                                  " is marked bad: its contents are not erased, and it is not moved to a scratch "
                                  "pool. A bad medium stays bad, in no pool.");
    std::optional<std::string> drive;
    if (YSDKResult failed = driveHolding(store, medium.id, &drive)) return failed;
    if (drive)
        return refuseWithText(kCode<"MediumLoaded">, "The medium " + medium.barcode + " is loaded in the drive " +
                                                         *drive + ": unload that drive first (ydrive unload).");
    if (YSDKResult missing = findPool(store, request.destinationScratchPoolId, request.libraryId)) return missing;
    if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::MediumErase, medium.id})) return refused;
    return done(data::eraseMedium(store, medium.id, request.destinationScratchPoolId));
}

YSDKResult loadMedium(Store& store, const _YMediaExportParams& request, const Medium& medium) {
    if (YSDKResult away = refuseOutOfLibrary(medium)) return away;
    Statement agent(store.handle(), "SELECT 1 FROM media_agents WHERE id = ?1", {request.mediaAgentId});
    if (YSDKResult missing = firstRow(agent, kCode<"NoSuchMediaAgent">)) return missing;
    DriveState drive;
    if (YSDKResult missing = findDrive(store, request.driveId, request.libraryId, &drive)) return missing;
    if (!drive.enabled) return kCode<"DriveNotEnabled">;
    if (drive.cleaning) return kCode<"DriveCleaning">;
    if (drive.mediumId == medium.id) return 0;
    if (drive.mediumId != 0) return kCode<"DriveOccupied">;
    std::optional<std::string> elsewhere;
    if (YSDKResult failed = driveHolding(store, medium.id, &elsewhere)) return failed;
    if (elsewhere)
        return refuseWithText(kCode<"MediumInDrive">, "The medium " + medium.barcode +
                                                          " is loaded in another drive: unload that drive first "
                                                          "(ydrive unload).");
    return done(runStatement(store, "UPDATE drives SET media_id = ?2 WHERE id = ?1", {request.driveId, medium.id}));
}

YSDKResult setExportPrevention(Store& store, const _YMediaExportParams& request, const std::vector<Medium>& media) {
    const bool prevent = (request.exportFlags & kPreventExportFlag) != 0;
    const std::string until = prevent ? request.expiryTime.dateTime : "";
    int64_t unused = 0;
    if (!until.empty() && !history::readLocalTime(until, &unused)) return kCode<"BadRequest">;
    for (const Medium& medium : media)
        if (!runStatement(store, "UPDATE media SET export_prevented = ?2, export_prevented_until = ?3 WHERE id = ?1",
                          {medium.id, prevent, until}))
            return kCode<"StoreFailure">;
    return 0;
}

// The operations that take exactly one medium.
bool oneMedium(int operation) { return operation == kEraseContents || operation == kLoad; }

YSDKResult operate(Store& store, const _YMediaExportParams& request) {
    switch (request.operation) {
    case kExport:
    case kMarkBad:
    case kMarkFull:
    case kMarkAppendable:
    case kEraseContents:
    case kLoad:
    case kExportPrevention: break;
    default: return kCode<"UnknownMediaOperation">;
    }
    if (request.mediaIds.empty() || (oneMedium(request.operation) && request.mediaIds.size() != 1))
        return kCode<"BadRequest">;
    if (YSDKResult refused = enabledLibrary(store, request.libraryId)) return refused;
    std::vector<Medium> media(request.mediaIds.size());
    for (size_t i = 0; i < media.size(); ++i) {
        if (YSDKResult missing = findMedium(store, request.mediaIds[i], request.libraryId, &media[i])) return missing;
        if (YSDKResult twins = refuseBarcodeTwins(store, media[i].id)) return twins;
    }
    switch (request.operation) {
    case kExport: return exportMedia(store, request, media);
    case kMarkBad: return markMedia(store, media, ysdk::medium::State::Bad);
    case kMarkFull: return markMedia(store, media, ysdk::medium::State::Full);
    case kMarkAppendable: return markMedia(store, media, ysdk::medium::State::Appendable);
    case kEraseContents: return eraseContents(store, request, media.front());
    case kLoad: return loadMedium(store, request, media.front());
    default: return setExportPrevention(store, request, media);
    }
}

Fields exportFields(const _YMediaExportParams& request) {
    return {{"reserved1", number(request.reserved1)},
            {"mediaAgent.id", number(request.mediaAgentId)},
            {"library.id", number(request.libraryId)},
            {"libraryType", number(request.libraryType)},
            {"media.ids", joined(request.mediaIds)},
            {"verify", number(request.verify)},
            {"exportLocation", request.exportLocation},
            {"portRanges", request.portRanges},
            {"reserved2", number(request.reserved2)},
            {"reservedText1", request.reservedText1},
            {"reserved3", joined(request.reserved3)},
            {"reservedText2", request.reservedText2},
            {"reserved4", joined(request.reserved4)},
            {"reservedText3", request.reservedText3},
            {"reserved5", joined(request.reserved5)},
            {"reservedText4", request.reservedText4},
            {"operation", number(request.operation)},
            {"mediaSide", request.mediaSide},
            {"driveValue", number(request.driveValue)},
            {"drive.id", number(request.driveId)},
            {"mediaAgent.name", request.mediaAgentName},
            {"destinationScratchPool.id", number(request.destinationScratchPoolId)},
            {"exportFlags", hexNumber(request.exportFlags)},
            {"expiryTime", request.expiryTime.dateTime}};
}

YSDKResult discover(Store& store, const _YDiscoverMediaParameters& request) {
    if (request.operation != kDiscover) return kCode<"UnknownMediaOperation">;
    if (request.barcodes.empty()) return kCode<"BadRequest">;
    if (YSDKResult refused = enabledLibrary(store, request.libraryId)) return refused;
    if (YSDKResult missing = findPool(store, request.scratchPoolId, request.libraryId)) return missing;
    const std::string mediaType = FieldText(request.mediaType);
    const std::string now = nowText();
    for (const std::string& barcode : request.barcodes) {
        if (barcode.empty()) return kCode<"BadRequest">;
        if (YSDKResult refused = checkBarcode(barcode)) return refused;
        Statement newMedium(store.handle(),
                            "SELECT id FROM media WHERE " + sameName("media", "barcode", "?1") +
                                " AND library_id = ?2 AND status = " + ysdk::medium::stateSql(ysdk::medium::State::New) +
                                " ORDER BY id LIMIT 1",
                            {barcode, request.libraryId});
        const Statement::Step found = newMedium.step();
        if (found == Statement::Step::Error) return kCode<"StoreFailure">;
        const bool imported = found == Statement::Step::Row;
        if (!imported)
            if (YSDKResult known = refuseKnownBarcode(store, barcode)) return known;
        std::string slot;
        if (!imported)
            if (!ysdk::medium::freeSlot(store, request.libraryId, &slot)) return kCode<"StoreFailure">;
        const bool ran = imported ? ysdk::medium::newBecomeSpares(store, request.libraryId, request.scratchPoolId,
                                                                  mediaType, newMedium.integer(0))
                                  : ysdk::medium::addSpare(store, request.libraryId, request.scratchPoolId, barcode,
                                                           slot, mediaType, now);
        if (!ran) return kCode<"StoreFailure">;
    }
    return 0;
}

// What reading the medium's label found.
std::string verification(const Medium& medium) {
    const std::string found = "Media verification of " + medium.barcode + " complete. ";
    if (medium.labelUniqueId.empty() || medium.labelUniqueId == medium.uniqueId)
        return found + "The OML found on the media is its own.";
    return found + "OML found on the media is that of another media with Unique Id [" + medium.labelUniqueId + "].";
}

}  // namespace

YSDKResult YSDKMediaExport(const _YMediaExportParams* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKMediaExport", exportFields(*request));
    if (call.code()) return call.code();
    return inWriteTransaction(call.store(), [&] { return operate(call.store(), *request); });
}

YSDKResult YSDKDiscoverMedia(const _YDiscoverMediaParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKDiscoverMedia", {{"operation", number(request->operation)},
                                    {"reserved", number(request->reserved)},
                                    {"library.id", number(request->libraryId)},
                                    {"libraryType", number(request->libraryType)},
                                    {"scratchPool.id", number(request->scratchPoolId)},
                                    {"mediaType", FieldText(request->mediaType)},
                                    {"barcodes", joined(request->barcodes, "|")}});
    if (call.code()) return call.code();
    return inWriteTransaction(call.store(), [&] { return discover(call.store(), *request); });
}

YSDKResult YSDKVerifyMedia(const _YVerifyMediaParams* request, std::string* result) {
    if (!request || !result) return kCode<"BadRequest">;
    Call call("YSDKVerifyMedia", {{"reserved1", number(request->reserved1)},
                                  {"reserved2", number(request->reserved2)},
                                  {"library.id", number(request->libraryId)},
                                  {"media.id", number(request->mediaId)},
                                  {"mediaValue", number(request->mediaValue)},
                                  {"reserved3", number(request->reserved3)},
                                  {"location", request->location},
                                  {"reserved4", number(request->reserved4)},
                                  {"operation", number(request->operation)}});
    if (call.code()) return call.code();
    if (request->operation != kVerify) return kCode<"UnknownMediaOperation">;
    Store& store = call.store();
    ReadTransaction reading(store);
    if (YSDKResult refused = enabledLibrary(store, request->libraryId)) return refused;
    Medium medium;
    if (YSDKResult missing = findMedium(store, request->mediaId, request->libraryId, &medium)) return missing;
    if (YSDKResult twins = refuseBarcodeTwins(store, medium.id)) return twins;
    if (YSDKResult away = refuseOutOfLibrary(medium)) return away;
    *result = verification(medium);
    return 0;
}

namespace ysdk::media {

namespace {

// Each medium a query of media m (with its library l) selects, described:
// its barcode, where it lies (medium::locationText) and its library.
const std::string& describedMedia() {
    static const std::string text = "SELECT m.barcode || ' (' || " + ysdk::medium::locationText("m") +
                                    " || ', ' || l.name || ')' FROM media m JOIN libraries l ON l.id = m.library_id "
                                    "WHERE ";
    return text;
}

}  // namespace

bool mediaOfBarcode(Store& store, const std::string& barcode, std::vector<std::string>* media) {
    Statement query(store.handle(), describedMedia() + sameName("media", "m.barcode", "?1") + " ORDER BY m.id",
                    {barcode});
    return readTexts(query, media);
}

YSDKResult checkBarcode(const std::string& barcode) {
    const YSDKResult refused = checkNewName(barcode, "media");
    if (refused == 0) return 0;
    return refuseWithText(
        refused, "The barcode " + kslib::escapeControls(barcode) + " cannot be a medium's. " + errorText(refused));
}

YSDKResult refuseKnownBarcode(Store& store, const std::string& barcode) {
    Statement known(store.handle(), "SELECT 1 FROM media WHERE " + sameName("media", "barcode", "?1"), {barcode});
    switch (known.step()) {
    case Statement::Step::Row:
        return refuseWithText(kCode<"BarcodeExists">, "A medium of barcode " + barcode + " already exists.");
    case Statement::Step::Done: return 0;
    case Statement::Step::Error: break;
    }
    return kCode<"StoreFailure">;
}

YSDKResult refuseBarcodeTwins(Store& store, int64_t mediumId) {
    Statement barcode(store.handle(), "SELECT barcode FROM media WHERE id = ?1", {mediumId});
    if (YSDKResult missing = firstRow(barcode, kCode<"NoSuchMedium">)) return missing;
    std::vector<std::string> twins;
    if (!mediaOfBarcode(store, barcode.text(0), &twins)) return kCode<"StoreFailure">;
    if (twins.size() < 2) return 0;
    const size_t total = twins.size();
    twins.resize(std::min(total, kNamedFew));
    return refuseWithText(kCode<"BarcodeTwins">, "The barcode " + barcode.text(0) + " names " + std::to_string(total) +
                                                     " media: " + namedFew(twins, total) +
                                                     ". The Hubserve acts on none of them: give all but one "
                                                     "another barcode first.");
}

YSDKResult relabelMedium(Store& store, const std::string& barcode, const std::string& oldBarcode,
                         const std::string& uniqueId, std::string* moved) {
    moved->clear();
    if (YSDKResult refused = checkBarcode(barcode)) return refused;
    return inWriteTransaction(store, [&]() -> YSDKResult {
        Statement named(store.handle(),
                        "SELECT m.id, l.name AS library, m.copy_id IS NOT NULL OR EXISTS (SELECT 1 FROM media_jobs j "
                        "WHERE j.media_id = m.id) AS holds_data FROM media m JOIN libraries l ON l.id = m.library_id "
                        "WHERE " + sameName("media", "m.barcode", "?1") +
                            " AND m.unique_id = ?2 AND m.unique_id <> '' ORDER BY m.id LIMIT 1",
                        {oldBarcode, uniqueId});
        switch (named.step()) {
        case Statement::Step::Row: break;
        case Statement::Step::Done:
            return refuseWithText(kCode<"UniqueIdMismatch">,
                                  "No medium of barcode " + oldBarcode + " has the unique id " + uniqueId + ".");
        default: return kCode<"StoreFailure">;
        }
        const Row medium(named);
        const int64_t mediumId = medium.integer64("id");
        const std::string mediumLibrary(medium.text("library"));
        const bool mediumHoldsData = medium.integer("holds_data") != 0;
        Statement label(
            store.handle(),
            "SELECT m.id, m.library_id, l.name AS library, m.location, m.copy_id IS NOT NULL OR "
            "EXISTS (SELECT 1 FROM media_jobs j WHERE j.media_id = m.id) AS holds_data, " +
                ysdk::medium::liesIn("m", {ysdk::medium::Place::InLibrary}) + " AS in_library, " +
                ysdk::medium::locationText("m") +
                " AS lies_at, (SELECT COALESCE(min(a.id), 0) FROM tapetrail_action_media am JOIN tapetrail_actions a "
                "ON a.id = am.action_id WHERE am.media_id = m.id AND " +
                tracking::actionMayPutBack("a.state") +
                ") AS action FROM media m JOIN libraries l ON l.id = m.library_id WHERE " +
                sameName("media", "m.barcode", "?1") + " AND m.id <> ?2 ORDER BY m.id LIMIT 1",
            {barcode, mediumId});
        switch (label.step()) {
        case Statement::Step::Row: {
            const Row row(label);
            const std::string entryLibrary(row.text("library"));
            const std::string cannotMakeWay = ": it cannot make way for the medium of barcode " + oldBarcode + ".";
            if (row.integer("holds_data") != 0)
                return refuseWithText(kCode<"BarcodeExists">,
                                      "The medium of barcode " + barcode + " holds data" + cannotMakeWay);
            // A medium a Tapetrail action moves, or one away from its library,
            // is another tape than the one whose label was read: it stays.
            if (row.integer64("action") != 0)
                return refuseWithText(kCode<"BarcodeExists">,
                                      "The medium of barcode " + barcode + " belongs to the Tapetrail action " +
                                          std::to_string(row.integer64("action")) + cannotMakeWay);
            if (row.integer("in_library") == 0)
                return refuseWithText(kCode<"BarcodeExists">, "The medium of barcode " + barcode + " lies at " +
                                                                  std::string(row.text("lies_at")) +
                                                                  ", out of its library" + cannotMakeWay);
            // The tape lies where its label was read: it leaves any drive
            // and slot it held, takes the entry's drive and slot, and the
            // entry goes; not while an open action expects it where it lay.
            if (YSDKResult held = ysdk::tracking::refuseMovingActionMedium(store, mediumId)) return held;
            const int64_t entry = row.integer64("id");
            const int64_t entryLibraryId = row.integer64("library_id");
            const std::string entrySlot(row.text("location"));
            if (!runStatement(store, "UPDATE drives SET media_id = NULL WHERE media_id = ?1", {mediumId}) ||
                !runStatement(store, "UPDATE drives SET media_id = ?2 WHERE media_id = ?1", {entry, mediumId}) ||
                !ysdk::medium::comeInto(store, mediumId, entryLibraryId, entrySlot) ||
                !runStatement(store, "DELETE FROM media WHERE id = ?1", {entry}) ||
                !ysdk::medium::settle(store, mediumId))
                return kCode<"StoreFailure">;
            if (mediumHoldsData && mediumLibrary != entryLibrary)
                *moved = "The medium " + barcode + " holds data: it moved from the library " + mediumLibrary +
                         " into the library " + entryLibrary + ", where its label was read.";
            break;
        }
        case Statement::Step::Done: break;
        default: return kCode<"StoreFailure">;
        }
        // Under its new barcode the medium is a twin of none.
        return done(runStatement(
            store, "UPDATE media SET barcode = ?2, label_unique_id = '', kept_barcode_twin = 0 WHERE id = ?1",
            {mediumId, barcode}));
    });
}

}  // namespace ysdk::media
