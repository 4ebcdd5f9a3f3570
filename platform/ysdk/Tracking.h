#pragma once
// What the two files of the media tracking section share: the write of a call
// that changes the store, and the test whether a Tapetrail policy names a
// place or holder.

#include <cstdint>
#include <string>
#include <vector>

#include "ysdk/Answer.h"
#include "ysdk/Medium.h"

namespace ysdk::tracking {

// The type of a media shelf among the libraries.
using medium::kShelfLibraryType;

// Runs body(store) in one write transaction of the call's store, which is
// committed when the body answers 0; answers the body's code otherwise.
template <typename Body>
YSDKResult writeCall(Call& call, Body body) {
    if (call.code()) return call.code();
    WriteTransaction transaction(call.store());
    if (!transaction.begun()) return transaction.failure();
    if (YSDKResult result = body(call.store())) return result;
    return transaction.commit() ? 0 : kCode<"StoreFailure">;
}

// 0 when the query has a row, `none` when it has none.
YSDKResult rowExists(Store& store, const char* sql, std::initializer_list<Value> values, YSDKResult none);
// `found` when the query has a row, 0 when it has none.
YSDKResult noRow(Store& store, const char* sql, std::initializer_list<Value> values, YSDKResult found);

// A container's capacity is a limit: one of capacity N holds N media at most
// (a capacity of 0, none given, sets none). kCode<"ContainerFull"> naming the
// container, its media and its capacity when it holds more; else 0.
YSDKResult refuseBeyondCapacity(Store& store, int64_t container);

// kCode<"TrackingPlaceInUse"> when a Tapetrail policy names the place of that
// type and id as a source or destination (or, for a location, as its transit
// location); else 0.
YSDKResult namedByPolicy(Store& store, int type, int64_t id);

}  // namespace ysdk::tracking
