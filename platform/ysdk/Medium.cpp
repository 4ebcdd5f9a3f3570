#include "ysdk/Medium.h"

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

std::string holdsItsSlot(std::string_view medium) {
    return liesIn(medium, {Place::InLibrary}) + " AND " + std::string(medium) + ".location <> ''";
}

Place placeNumbered(int64_t number) {
    for (Place place : kPlaces)
        if (static_cast<int64_t>(place) == number) return place;
    return Place::InLibrary;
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
