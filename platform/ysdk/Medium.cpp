#include "ysdk/Medium.h"

#include <charconv>
#include <set>

#include "ysdk/Answer.h"

namespace ysdk::medium {

std::string_view stateText(State state) {
    switch (state) {
    case State::New: return "New";
    case State::Spare: return "Spare";
    case State::Active: return "Active";
    case State::Appendable: return "Appendable";
    case State::Full: return "Full";
    case State::Bad: return "Bad";
    }
    return "";
}

std::string stateSql(State state) {
    std::string sql = "'";
    sql += stateText(state);
    sql += '\'';
    return sql;
}

bool takesData(State state) { return state == State::Active || state == State::Appendable; }

std::string takesDataSql(std::string_view statusColumn) {
    std::string states;
    for (State state : kStates)
        if (takesData(state)) states += (states.empty() ? "" : ", ") + stateSql(state);
    return std::string(statusColumn) + " IN (" + states + ")";
}

std::string placeSql(std::string_view medium) {
    const std::string m(medium);
    return "(CASE WHEN " + m + ".container_id IS NOT NULL THEN " +
           std::to_string(static_cast<int>(Place::InContainer)) + " WHEN " + m + ".exported <> 0 THEN " +
           std::to_string(static_cast<int>(Place::Exported)) + " WHEN (SELECT type FROM libraries WHERE id = " + m +
           ".library_id) = " + std::to_string(kShelfLibraryType) + " THEN " +
           std::to_string(static_cast<int>(Place::OnShelf)) + " ELSE " +
           std::to_string(static_cast<int>(Place::InLibrary)) + " END)";
}

std::string liesIn(std::string_view medium, std::initializer_list<Place> places) {
    std::string numbers;
    for (Place place : places) numbers += (numbers.empty() ? "" : ", ") + std::to_string(static_cast<int>(place));
    return placeSql(medium) + " IN (" + numbers + ")";
}

std::string liesAtExportLocation(std::string_view medium) {
    return liesIn(medium, {Place::Exported, Place::InContainer});
}

namespace {

// Where the listings say a medium of that place lies, for the media row m.
std::string shownAt(Place place, const std::string& m) {
    switch (place) {
    case Place::InLibrary:
        return "COALESCE((SELECT d.name FROM drives d WHERE d.media_id = " + m + ".id ORDER BY d.id LIMIT 1), " + m +
               ".location)";
    case Place::Exported:
        return "COALESCE((SELECT e.name FROM locations e WHERE e.id = " + m + ".export_location_id), " + m +
               ".location)";
    case Place::InContainer: return "(SELECT k.name FROM containers k WHERE k.id = " + m + ".container_id)";
    case Place::OnShelf: return m + ".location";
    }
    return "''";
}

}  // namespace

std::string locationText(std::string_view medium) {
    const std::string m(medium);
    std::string sql = "(CASE " + placeSql(m);
    for (Place place : kPlaces)
        sql += " WHEN " + std::to_string(static_cast<int>(place)) + " THEN " + shownAt(place, m);
    return sql + " END)";
}

bool comeInto(Store& store, int64_t mediumId, int64_t libraryId, const std::string& location) {
    Statement come(store.handle(),
                   "UPDATE media SET library_id = ?2, location = ?3, exported = 0, container_id = NULL WHERE id = ?1",
                   {mediumId, libraryId, location});
    return come.run();
}

std::string holdsItsSlot(std::string_view medium) {
    return liesIn(medium, {Place::InLibrary}) + " AND " + std::string(medium) + ".location <> ''";
}

Place placeNumbered(int64_t number) {
    for (Place place : kPlaces)
        if (static_cast<int64_t>(place) == number) return place;
    return Place::InLibrary;
}

bool freeSlot(Store& store, int64_t libraryId, std::string* location) {
    static constexpr std::string_view kSlot = "Slot ";
    Statement query(store.handle(), "SELECT m.location FROM media m WHERE m.library_id = ?1 AND " + holdsItsSlot("m"),
                    {libraryId});
    std::set<uint64_t> taken;
    const bool read = forEachRow(query, [&taken](const Row& row) {
        const std::string_view text = row.text(0);
        if (!text.starts_with(kSlot)) return;
        const char* end = text.data() + text.size();
        uint64_t slot = 0;
        const auto [stop, error] = std::from_chars(text.data() + kSlot.size(), end, slot);
        if (error == std::errc() && stop == end) taken.insert(slot);
    });
    if (!read) return false;
    uint64_t slot = 1;
    while (taken.count(slot)) ++slot;
    *location = std::string(kSlot) + std::to_string(slot);
    return true;
}

bool settle(Store& store, int64_t mediumId) {
    const std::string inLibrary = liesIn("m", {Place::InLibrary});
    const std::string statements[] = {
        "UPDATE drives SET media_id = NULL WHERE media_id = ?1 AND NOT EXISTS (SELECT 1 FROM media m "
        "JOIN master_drive_pools p ON p.id = drives.master_pool_id WHERE m.id = ?1 AND p.library_id = m.library_id "
        "AND " + inLibrary + ")",
        "UPDATE media SET scratch_pool_id = NULL WHERE id = ?1 AND scratch_pool_id NOT IN "
        "(SELECT id FROM scratch_pools WHERE library_id = media.library_id)",
        "UPDATE media SET status = " + stateSql(State::New) + " WHERE id = ?1 AND status = " + stateSql(State::Spare) +
            " AND scratch_pool_id IS NULL",
    };
    for (const std::string& sql : statements) {
        Statement statement(store.handle(), sql, {mediumId});
        if (!statement.run()) return false;
    }
    Statement slot(store.handle(),
                   "SELECT m.library_id FROM media m WHERE m.id = ?1 AND " + inLibrary +
                       " AND (m.location = '' OR EXISTS (SELECT 1 FROM media o WHERE o.id <> m.id "
                       "AND o.library_id = m.library_id AND o.location = m.location AND " + holdsItsSlot("o") + "))",
                   {mediumId});
    switch (slot.step()) {
    case Statement::Step::Done: return true;
    case Statement::Step::Error: return false;
    case Statement::Step::Row: break;
    }
    std::string location;
    if (!freeSlot(store, slot.integer(0), &location)) return false;
    Statement take(store.handle(), "UPDATE media SET location = ?2 WHERE id = ?1", {mediumId, location});
    return take.run();
}

bool newBecomeSpares(Store& store, int64_t libraryId, int64_t scratchPoolId, const std::string& mediaType,
                     int64_t mediumId) {
    Statement spares(store.handle(),
                     "UPDATE media SET scratch_pool_id = ?1, status = " + stateSql(State::Spare) +
                         ", media_type = CASE WHEN ?3 <> '' THEN ?3 ELSE media_type END "
                         "WHERE library_id = ?2 AND status = " + stateSql(State::New) + " AND (?4 = 0 OR id = ?4)",
                     {scratchPoolId, libraryId, mediaType, mediumId});
    return spares.run();
}

bool addSpare(Store& store, int64_t libraryId, int64_t scratchPoolId, const std::string& barcode,
              const std::string& slot, const std::string& mediaType, const std::string& creationTime) {
    Statement spare(store.handle(),
                    "INSERT INTO media(library_id, scratch_pool_id, barcode, location, status, media_type, "
                    "creation_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                    {libraryId, scratchPoolId, barcode, slot, std::string(stateText(State::Spare)), mediaType,
                     creationTime});
    return spare.run();
}

}  // namespace ysdk::medium
