#pragma once
// A medium: the states the store keeps it in and where it lies, each one
// rule that writing and reading a job's data (JobData.cpp), import and export
// (LibraryControl.cpp, MediaOperations.cpp) and media tracking (Tracking.cpp)
// use; and the one road by which a discovered medium becomes a spare.
//
// A new state or place is one row here; MediumTest fails while it has no row
// in its tables.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "ysdk/Store.h"

namespace ysdk::medium {

// The states of a medium, as media.status keeps them.
enum class State {
    New,         // imported into a library, not discovered yet
    Spare,       // in a scratch pool, holding no data; a copy that writes may take it
    Active,      // holds a copy's data and takes more
    Appendable,  // marked appendable: takes more data for its copy
    Full,        // marked full: takes no more data
    Bad,         // marked bad: takes no data, and stays bad whatever leaves it
};
inline constexpr State kStates[] = {State::New,        State::Spare, State::Active,
                                    State::Appendable, State::Full,  State::Bad};
// The state as the store keeps it: "New", "Spare" ...
std::string_view stateText(State state);
// The state as an SQL literal ('Spare'), for statements that name a state.
std::string stateSql(State state);
// Whether a medium in the state takes more data for its copy.
bool takesData(State state);
// The SQL condition that the status column names a state that takes data.
std::string takesDataSql(std::string_view statusColumn);

// The type of a media shelf among the libraries.
constexpr int kShelfLibraryType = 8;

// Where a medium lies. A medium in a container lies there wherever the
// container is; else an exported medium at its export location; else on a
// media shelf, or in its library.
enum class Place {
    InLibrary,    // in a slot or a drive of its library
    Exported,     // at an export location
    InContainer,  // in a container
    OnShelf,      // on a media shelf (a library of kShelfLibraryType)
};
inline constexpr Place kPlaces[] = {Place::InLibrary, Place::Exported, Place::InContainer, Place::OnShelf};
// The SQL expression of where the media row of that alias lies: the number
// of its Place (placeNumbered reads it back).
std::string placeSql(std::string_view medium);
// The SQL condition that the media row of that alias lies in one of the places.
std::string liesIn(std::string_view medium, std::initializer_list<Place> places);
// The Place of a number placeSql answered.
Place placeNumbered(int64_t number);

// The SQL condition that the media row of that alias holds its slot of its
// library (its location, "Slot 3"): it lies in its library, in the slot or in
// a drive, which keeps the slot for its return. One exported, in a container
// or on a media shelf has left its slot. A slot holds one medium.
std::string holdsItsSlot(std::string_view medium);

// A discovered medium becomes a spare: the new medium of that id (every new
// medium of the library for 0) joins the scratch pool, as a medium of the
// media type given (keeping its own for an empty one). False on a store failure.
bool newBecomeSpares(Store& store, int64_t libraryId, int64_t scratchPoolId, const std::string& mediaType,
                     int64_t mediumId);
// A medium discovered by a barcode no medium has enters the first free slot
// of the library as a spare of the scratch pool. False on a store failure.
bool addSpare(Store& store, int64_t libraryId, int64_t scratchPoolId, const std::string& barcode,
              const std::string& slot, const std::string& mediaType, const std::string& creationTime);

}  // namespace ysdk::medium
