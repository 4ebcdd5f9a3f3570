#pragma once
// What library and drive control (LibraryControl.cpp) and the operations on
// media (MediaOperations.cpp) share: statements run inside the call's write
// transaction, and the state of a library, of its scratch pools and of its
// drives. The server script that gives a medium a new barcode (Scripts.cpp)
// calls the relabelling here.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "ysdk/Answer.h"

namespace ysdk::media {

// 0 for a statement that ran, kCode<"StoreFailure"> for one that did not.
YSDKResult done(bool ran);

// Whether the library is enabled; kCode<"NoSuchLibrary"> when there is no such library.
YSDKResult libraryEnabled(Store& store, int libraryId, bool* enabled);
// 0 when the library is there and enabled; kCode<"NoSuchLibrary"> or kCode<"LibraryNotEnabled">.
YSDKResult enabledLibrary(Store& store, int libraryId);

// The scratch pool of that id in the library: kCode<"NoSuchScratchPool"> when there is none.
YSDKResult findPool(Store& store, int poolId, int libraryId);

struct DriveState {
    bool enabled = false;
    bool cleaning = false;
    int64_t mediumId = 0;  // 0: the drive is empty
};
// The drive of that id in the library: kCode<"NoSuchDrive"> when the library has none.
YSDKResult findDrive(Store& store, int driveId, int libraryId, DriveState* drive);

// The name of the drive that holds the medium, none when no drive does.
// Answers 0, or kCode<"StoreFailure">.
YSDKResult driveHolding(Store& store, int64_t mediumId, std::optional<std::string>* driveName);


// A barcode names one medium (ysdk/Names.h: sameName, the barcode rule).
// The media that have a barcode, each as a refusal names it (its barcode,
// where it lies and its library: "OFF005 (Slot 5, Office Tape Library)"), by
// id; false on a store failure.
bool mediaOfBarcode(Store& store, const std::string& barcode, std::vector<std::string>* media);
// 0 when a medium may be given the barcode by the one check of names
// (checkNewName); else the check's code, with a text naming the barcode.
YSDKResult checkBarcode(const std::string& barcode);
// 0 when no medium has the barcode; kCode<"BarcodeExists"> naming it when one has.
YSDKResult refuseKnownBarcode(Store& store, const std::string& barcode);
// 0 when the medium's barcode names it alone; kCode<"BarcodeTwins"> naming
// every medium of its barcode when others have it too (a store made before
// a barcode named one medium keeps such twins), so that no operation acts on
// one of them for another.
YSDKResult refuseBarcodeTwins(Store& store, int64_t mediumId);

// The Hubserve's action of the script SetMediaBarcode, in a write transaction
// of its own: the medium known by the old barcode whose unique id is given
// takes the barcode its label was found under. A medium that holds that
// barcode already and no data (the entry the library made for the label it
// read) makes way: the medium leaves every drive and slot it held and takes
// the entry's place, in its library, slot and drive (medium::settle). When a
// medium holding data so comes into another library, `moved` says so, naming
// both; else it is empty. Refusals: kCode<"UniqueIdMismatch">,
// kCode<"BarcodeExists"> (the other medium holds data, belongs to a Tapetrail
// action that may still move it or put it back, or lies out of its library,
// where no library read a label: it is another tape, and stays), each with a
// text that names the barcode; kCode<"TapetrailActionOpen"> where the medium
// would make way for it while on its way in an open Tapetrail action
// (tracking::refuseMovingActionMedium).
YSDKResult relabelMedium(Store& store, const std::string& barcode, const std::string& oldBarcode,
                         const std::string& uniqueId, std::string* moved);

}  // namespace ysdk::media
