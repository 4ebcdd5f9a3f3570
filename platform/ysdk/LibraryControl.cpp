// Library and drive control: the media shelves a library name may stand for,
// and the requests that scan, reset, import into, discover in, enable and
// disable a library, manage its scratch pools, and act on one of its drives.
//
// A library request names the library by id and its operation by code:
//
//   60000 / 60001   enables / disables the library (a disabled library takes no other request); a library
//                   that an active job's copy writes through, by no other data path, is not disabled
//                   (data::refuseWhileInUse)
//   0x47            full scan: the library is marked scanned
//   0x0c            reset: the library is marked reset and its drives stop cleaning
//   0x28            import: the media waiting in its import/export ports enter its slots as new media,
//                   a medium out of its library (exported, in a container, on a media shelf) as itself, come back
//                   (settled there, medium::settle: a spare from another library is new there, for discovery),
//                   but for one on its way in an open Tapetrail action, which stays in its port;
//                   a tape whose barcode a medium in a library has already stays in its port, refused
//                   for as long as it is there (nothing but a Hubcell fixture takes a tape out), as does
//                   a tape whose barcode no medium may have (checkNewName), and the call, its other
//                   tapes imported, answers TapeLeftInPort naming each
//   0x04            discovery: its new media become spare media of the scratch pool named by id,
//                   of the media type named (when one is)
//   0x10            creates the scratch pool the description names (a name in any case taken already is refused)
//   0x0f / 0x02     modifies / deletes the scratch pool named by id; a pool that holds media, or that the data
//                   path of a storage policy or a copy names, is not deleted
//
// A drive request names the library, the drive (which must lie in that
// library) and the operation:
//
//   60000 / 60001   enables / disables the drive, whatever the state of its library
//   0x0c            reset: ends a cleaning
//   0x26            clean: the drive is cleaning until it is reset
//   0x2a            unload: the drive gives up its medium
//   0x74            stamp: the medium in the drive takes the media identifier as its barcode, unless
//                   another medium has it or the one name check refuses it
//   0x4a            verify: the medium in the drive is read (the request changes nothing)
//
// The other drive operations need an enabled drive of an enabled library, one
// that is not cleaning, and (unload, stamp, verify) a medium in the drive.
// Any other code, 0 among them, is refused.

#include "kslib/PlainText.h"
#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobData.h"
#include "ysdk/MediaControl.h"
#include "ysdk/Names.h"
#include "ysdk/Refusals.h"
#include "ysdk/Medium.h"
#include "ysdk/Tracking.h"

using namespace ysdk;
using namespace ysdk::media;

namespace ysdk::media {

YSDKResult done(bool ran) { return ran ? 0 : kCode<"StoreFailure">; }

YSDKResult libraryEnabled(Store& store, int libraryId, bool* enabled) {
    Statement query(store.handle(), "SELECT enabled FROM libraries WHERE id = ?1", {libraryId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchLibrary">)) return missing;
    *enabled = query.integer(0) != 0;
    return 0;
}

YSDKResult enabledLibrary(Store& store, int libraryId) {
    bool enabled = false;
    if (YSDKResult missing = libraryEnabled(store, libraryId, &enabled)) return missing;
    return enabled ? 0 : kCode<"LibraryNotEnabled">;
}

YSDKResult findPool(Store& store, int poolId, int libraryId) {
    int64_t found = 0;
    return findNamed(store, "scratch_pools", {libraryId}, poolId, "", kCode<"NoSuchScratchPool">, &found);
}

YSDKResult findDrive(Store& store, int driveId, int libraryId, DriveState* drive) {
    Statement query(store.handle(),
                    "SELECT d.enabled, d.state, COALESCE(d.media_id, 0) AS medium FROM drives d "
                    "JOIN master_drive_pools p ON p.id = d.master_pool_id WHERE d.id = ?1 AND p.library_id = ?2",
                    {driveId, libraryId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchDrive">)) return missing;
    const Row row(query);
    drive->enabled = row.integer("enabled") != 0;
    drive->cleaning = row.text("state") == "Cleaning";
    drive->mediumId = row.integer64("medium");
    return 0;
}

YSDKResult driveHolding(Store& store, int64_t mediumId, std::optional<std::string>* driveName) {
    Statement query(store.handle(), "SELECT name FROM drives WHERE media_id = ?1 ORDER BY id LIMIT 1", {mediumId});
    switch (query.step()) {
    case Statement::Step::Row: *driveName = query.text(0); return 0;
    case Statement::Step::Done: driveName->reset(); return 0;
    default: return kCode<"StoreFailure">;
    }
}


}  // namespace ysdk::media

namespace {

constexpr int kEnable = 60000;
constexpr int kDisable = 60001;
constexpr int kFullScan = 0x47;
constexpr int kReset = 0x0c;
constexpr int kImport = 0x28;
constexpr int kDiscover = 0x04;
constexpr int kCreatePool = 0x10;
constexpr int kModifyPool = 0x0f;
constexpr int kDeletePool = 0x02;
constexpr int kClean = 0x26;
constexpr int kUnload = 0x2a;
constexpr int kStamp = 0x74;
constexpr int kVerify = 0x4a;

std::string number(int value) { return std::to_string(value); }

// `refusal` when the query has a row, 0 when it has none.
YSDKResult refuseAtARow(Statement& query, YSDKResult refusal) {
    switch (query.step()) {
    case Statement::Step::Row: return refusal;
    case Statement::Step::Done: return 0;
    default: return kCode<"StoreFailure">;
    }
}

YSDKResult createPool(Store& store, const _YLibraryControlParams& request) {
    const _YSpareGroupInfo& pool = request.scratchPool;
    const std::string name = FieldText(pool.name);
    if (name.empty() || pool.typeFlags == 0) return kCode<"BadRequest">;
    if (YSDKResult refused = checkNewName(name, "scratch_pools")) return refused;
    if (YSDKResult taken =
            requireNameFree(store, "scratch_pools", {request.libraryId}, name, kCode<"ScratchPoolExists">))
        return taken;
    return done(
        runStatement(store,
                     "INSERT INTO scratch_pools(library_id, name, name_key, type_flags, low_watermark, high_watermark, "
                     "default_media_type) VALUES (?1, ?2, folded_name(?2), ?3, ?4, ?5, ?6)",
                     {request.libraryId, name, pool.typeFlags, pool.lowWatermark, pool.highWatermark,
                      FieldText(pool.defaultMediaType)}));
}

YSDKResult modifyPool(Store& store, const _YLibraryControlParams& request) {
    const _YSpareGroupInfo& pool = request.scratchPool;
    if (YSDKResult missing = findPool(store, request.scratchPoolId, request.libraryId)) return missing;
    return done(runStatement(store,
                             "UPDATE scratch_pools SET type_flags = ?2, low_watermark = ?3, high_watermark = ?4, "
                             "default_media_type = ?5 WHERE id = ?1",
                             {request.scratchPoolId, pool.typeFlags, pool.lowWatermark, pool.highWatermark,
                              FieldText(pool.defaultMediaType)}));
}

YSDKResult deletePool(Store& store, const _YLibraryControlParams& request) {
    if (YSDKResult missing = findPool(store, request.scratchPoolId, request.libraryId)) return missing;
    Statement media(store.handle(), "SELECT 1 FROM media WHERE scratch_pool_id = ?1", {request.scratchPoolId});
    if (YSDKResult refused = refuseAtARow(media, kCode<"ScratchPoolInUse">)) return refused;
    // The copies that would be left writing to a pool that is gone, and their
    // tapes released to none.
    Statement pool(store.handle(), "SELECT name FROM scratch_pools WHERE id = ?1", {request.scratchPoolId});
    if (YSDKResult failed = firstRow(pool, kCode<"StoreFailure">)) return failed;
    Statement dataPaths(store.handle(),
                        "SELECT 'the data path of the copy ' || c.name || ' of storage policy ' || p.name "
                        "FROM storage_policy_copies c JOIN storage_policies p ON p.id = c.policy_id WHERE "
                        "EXISTS (SELECT 1 FROM copy_data_paths d WHERE d.copy_id = c.id AND d.scratch_pool_id = ?1) "
                        "OR EXISTS (SELECT 1 FROM storage_policy_copy_settings k WHERE k.copy_id = c.id "
                        "AND k.silo_backup <> 0 AND k.silo_scratch_pool_id = ?1) "
                        "OR (c.is_primary <> 0 AND EXISTS (SELECT 1 FROM storage_policy_settings s "
                        "WHERE s.policy_id = p.id AND (s.scratch_pool_id = ?1 OR (s.silo_backup <> 0 "
                        "AND s.silo_scratch_pool_id = ?1)))) ORDER BY p.id, c.id",
                        {request.scratchPoolId});
    if (YSDKResult refused = refuseInUse("scratch pool " + pool.text(0), {&dataPaths})) return refused;
    return done(runStatement(store, "DELETE FROM scratch_pools WHERE id = ?1", {request.scratchPoolId}));
}

YSDKResult discover(Store& store, const _YLibraryControlParams& request) {
    if (YSDKResult missing = findPool(store, request.scratchPoolId, request.libraryId)) return missing;
    return done(medium::newBecomeSpares(store, request.libraryId, request.scratchPoolId, FieldText(request.mediaType),
                                        0));
}

// What an import did: how many tapes entered, and why each one that stayed
// in its port stayed.
struct Imported {
    size_t entered = 0;
    std::vector<std::string> left;
};

// Which medium a tape in a port is: the one medium its barcode names, when
// that medium lies out of its library (exported, in a container or on a
// media shelf: medium::Place) and so comes back; 0 when the barcode names no
// medium (a new one); -1 when it names a medium in a library, or several.
// False on a store failure.
bool returningMedium(Store& store, const std::string& barcode, int64_t* medium) {
    Statement media(store.handle(),
                    "SELECT m.id, NOT " + ysdk::medium::liesIn("m", {ysdk::medium::Place::InLibrary}) + " AS away FROM media m WHERE " +
                        sameName("media", "m.barcode", "?1") + " ORDER BY m.id LIMIT 2",
                    {barcode});
    std::vector<std::pair<int64_t, bool>> found;
    if (!forEachRow(media, [&found](const Row& row) { found.emplace_back(row.integer64(0), row.integer(1) != 0); }))
        return false;
    *medium = found.empty() ? 0 : found.size() == 1 && found.front().second ? found.front().first : -1;
    return true;
}

// Why a tape stays in its port, when it does: a barcode no medium may have;
// a barcode a medium in a library has (the tape is marked refused); or a
// mark from an import that refused it before, which holds until the tape is
// taken out of the port, so that a twin is never taken for its medium coming
// back. Empty for a tape that enters, its medium (0 for a new one) in
// `medium`. False on a store failure.
bool whyTapeStays(Store& store, int64_t port, const std::string& barcode, bool refusedBefore, int64_t* medium,
                  std::string* reason) {
    const std::string tape = "The tape " + kslib::escapeControls(barcode) + " stays in the import/export port: ";
    if (const YSDKResult broken = checkNewName(barcode, "media")) {
        *reason = tape + errorText(broken);
        return true;
    }
    if (!returningMedium(store, barcode, medium)) return false;
    if (*medium > 0) {
        std::string held;
        if (!tracking::whyActionHoldsMedium(store, *medium, 0, &held)) return false;
        if (!held.empty()) {
            *reason = tape + held;
            return true;
        }
    }
    if (*medium >= 0 && !refusedBefore) return true;
    std::vector<std::string> known;
    if (!mediaOfBarcode(store, barcode, &known)) return false;
    if (*medium >= 0) {
        *reason = tape + "an import refused it as a twin of " +
                  (known.empty() ? "a medium" : "the medium " + known.front()) +
                  ", and it stays refused until it is taken out of the port.";
        return true;
    }
    if (known.empty()) return false;
    *reason = tape + "the medium " + known.front() +
              " has its barcode, and it stays refused until it is taken out of the port.";
    return runStatement(store, "UPDATE port_media SET refused_twin = 1 WHERE id = ?1", {port});
}

// Each tape waiting in a port enters the first free slot, in the order they
// came: as a new medium, or as the medium of its barcode that comes back from
// out of every library. A tape whose barcode a medium in a library has
// already (or several have) stays in the port, refused for as long as it is
// there; so does one whose barcode no medium may have.
YSDKResult import(Store& store, int libraryId, Imported* imported) {
    Statement waiting(store.handle(),
                      "SELECT id, barcode, refused_twin FROM port_media WHERE library_id = ?1 ORDER BY id",
                      {libraryId});
    struct Tape {
        int64_t port;
        std::string barcode;
        bool refusedBefore;
    };
    std::vector<Tape> ports;
    if (!forEachRow(waiting, [&ports](const Row& row) {
            ports.push_back(Tape{row.integer64(0), std::string(row.text(1)), row.integer(2) != 0});
        }))
        return kCode<"StoreFailure">;
    for (const Tape& tape : ports) {
        int64_t medium = 0;
        std::string reason;
        if (!whyTapeStays(store, tape.port, tape.barcode, tape.refusedBefore, &medium, &reason))
            return kCode<"StoreFailure">;
        if (!reason.empty()) {
            imported->left.push_back(reason);
            continue;
        }
        ++imported->entered;
        std::string slot;
        if (!ysdk::medium::freeSlot(store, libraryId, &slot)) return kCode<"StoreFailure">;
        const bool entered =
            medium == 0
                ? runStatement(store,
                               "INSERT INTO media(library_id, barcode, location, status, media_type) "
                               "SELECT library_id, barcode, ?2, ?3, media_type FROM port_media WHERE id = ?1",
                               {tape.port, slot, std::string(ysdk::medium::stateText(ysdk::medium::State::New))})
                : ysdk::medium::comeInto(store, medium, libraryId, slot) && ysdk::medium::settle(store, medium);
        if (!entered || !runStatement(store, "DELETE FROM port_media WHERE id = ?1", {tape.port}))
            return kCode<"StoreFailure">;
    }
    return 0;
}

YSDKResult controlLibrary(Store& store, const _YLibraryControlParams& request, Imported* imported) {
    const int id = request.libraryId;
    switch (request.operation) {
    case kEnable:
    case kDisable:
    case kFullScan:
    case kReset:
    case kImport:
    case kDiscover:
    case kCreatePool:
    case kModifyPool:
    case kDeletePool: break;
    default: return kCode<"UnknownControlOperation">;
    }
    bool enabled = false;
    if (YSDKResult missing = libraryEnabled(store, id, &enabled)) return missing;
    if (request.operation == kDisable)
        if (YSDKResult refused = data::refuseWhileInUse(store, {data::Removal::LibraryDisabling, id})) return refused;
    if (request.operation == kEnable || request.operation == kDisable)
        return done(
            runStatement(store, "UPDATE libraries SET enabled = ?2 WHERE id = ?1", {id, request.operation == kEnable}));
    if (!enabled) return kCode<"LibraryNotEnabled">;
    switch (request.operation) {
    case kFullScan: return done(runStatement(store, "UPDATE libraries SET state = 'Scanned' WHERE id = ?1", {id}));
    case kReset:
        return done(runStatement(store, "UPDATE libraries SET state = 'Reset' WHERE id = ?1", {id}) &&
                    runStatement(store,
                                 "UPDATE drives SET state = '' WHERE master_pool_id IN "
                                 "(SELECT id FROM master_drive_pools WHERE library_id = ?1)",
                                 {id}));
    case kImport: return import(store, id, imported);
    case kDiscover: return discover(store, request);
    case kCreatePool: return createPool(store, request);
    case kModifyPool: return modifyPool(store, request);
    default: return deletePool(store, request);
    }
}

YSDKResult controlDrive(Store& store, const _YDriveControlParams& request) {
    const int id = request.driveId;
    switch (request.operation) {
    case kEnable:
    case kDisable:
    case kReset:
    case kClean:
    case kUnload:
    case kStamp:
    case kVerify: break;
    default: return kCode<"UnknownControlOperation">;
    }
    bool libraryOn = false;
    if (YSDKResult missing = libraryEnabled(store, request.libraryId, &libraryOn)) return missing;
    DriveState drive;
    if (YSDKResult missing = findDrive(store, id, request.libraryId, &drive)) return missing;
    if (request.operation == kEnable || request.operation == kDisable)
        return done(
            runStatement(store, "UPDATE drives SET enabled = ?2 WHERE id = ?1", {id, request.operation == kEnable}));
    if (!libraryOn) return kCode<"LibraryNotEnabled">;
    if (!drive.enabled) return kCode<"DriveNotEnabled">;
    if (request.operation == kReset)
        return done(runStatement(store, "UPDATE drives SET state = '' WHERE id = ?1", {id}));
    if (drive.cleaning) return kCode<"DriveCleaning">;
    if (request.operation == kClean)
        return done(runStatement(store, "UPDATE drives SET state = 'Cleaning' WHERE id = ?1", {id}));
    if (drive.mediumId == 0) return kCode<"DriveEmpty">;
    switch (request.operation) {
    case kUnload: return done(runStatement(store, "UPDATE drives SET media_id = NULL WHERE id = ?1", {id}));
    case kStamp: {
        if (request.mediaIdentifier.empty()) return kCode<"BadRequest">;
        if (YSDKResult refused = checkBarcode(request.mediaIdentifier)) return refused;
        Statement own(store.handle(), "SELECT 1 FROM media WHERE id = ?1 AND " + sameName("media", "barcode", "?2"),
                      {drive.mediumId, request.mediaIdentifier});
        const Statement::Step ownBarcode = own.step();
        if (ownBarcode == Statement::Step::Error) return kCode<"StoreFailure">;
        if (ownBarcode == Statement::Step::Done)
            if (YSDKResult known = refuseKnownBarcode(store, request.mediaIdentifier)) return known;
        // Under its new barcode the medium is a twin of none.
        return done(runStatement(store, "UPDATE media SET barcode = ?2, kept_barcode_twin = 0 WHERE id = ?1",
                                 {drive.mediumId, request.mediaIdentifier}));
    }
    default: return 0;  // verify reads the medium and changes nothing
    }
}

}  // namespace

YSDKResult YSDKLibraryControl(const _YLibraryControlParams* request) {
    if (!request) return kCode<"BadRequest">;
    const _YSpareGroupInfo& pool = request->scratchPool;
    Call call("YSDKLibraryControl", {{"reserved1", number(request->reserved1)},
                                     {"reserved2", number(request->reserved2)},
                                     {"library.id", number(request->libraryId)},
                                     {"libraryType", number(request->libraryType)},
                                     {"operation", number(request->operation)},
                                     {"existingScratchPool", number(request->existingScratchPool)},
                                     {"scratchPool.id", number(request->scratchPoolId)},
                                     {"mediaType", FieldText(request->mediaType)},
                                     {"pool.id", number(pool.scratchPoolId)},
                                     {"pool.library", number(pool.libraryId)},
                                     {"pool.typeFlags", number(pool.typeFlags)},
                                     {"pool.lowWatermark", number(pool.lowWatermark)},
                                     {"pool.highWatermark", number(pool.highWatermark)},
                                     {"pool.reserved", number(pool.reserved)},
                                     {"pool.defaultMediaType", FieldText(pool.defaultMediaType)},
                                     {"pool.name", FieldText(pool.name)},
                                     {"portRanges", request->portRanges},
                                     {"slotRanges", request->slotRanges}});
    if (call.code()) return call.code();
    WriteTransaction transaction(call.store());
    if (!transaction.begun()) return transaction.failure();
    Imported imported;
    if (YSDKResult refused = controlLibrary(call.store(), *request, &imported)) return refused;
    if (!transaction.commit()) return kCode<"StoreFailure">;
    if (imported.left.empty()) return 0;
    // The other tapes are in; the operator learns which stayed, and why.
    std::string text;
    for (size_t i = 0; i < imported.left.size() && i < kNamedFew; ++i) {
        if (i) text += ' ';
        text += imported.left[i];
    }
    if (imported.left.size() > kNamedFew)
        text.append(" ").append(std::to_string(imported.left.size() - kNamedFew)).append(" more tapes stay there too.");
    if (imported.entered > 0) text += " The other tapes were imported.";
    return refuseWithText(kCode<"TapeLeftInPort">, text);
}

YSDKResult YSDKDriveControl(const _YDriveControlParams* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKDriveControl", {{"reserved1", number(request->reserved1)},
                                   {"reserved2", number(request->reserved2)},
                                   {"library.id", number(request->libraryId)},
                                   {"libraryType", number(request->libraryType)},
                                   {"drive.id", number(request->driveId)},
                                   {"operation", number(request->operation)},
                                   {"mediaIdentifier", request->mediaIdentifier}});
    if (call.code()) return call.code();
    WriteTransaction transaction(call.store());
    if (!transaction.begun()) return transaction.failure();
    if (YSDKResult refused = controlDrive(call.store(), *request)) return refused;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}
