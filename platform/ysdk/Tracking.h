#pragma once
// What the two files of the media tracking section share: the states of a
// Tapetrail action, the write of a call that changes the store, and the test
// whether a Tapetrail policy names a place or holder.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ysdk/Answer.h"
#include "ysdk/Medium.h"

namespace ysdk::tracking {

// The type of a media shelf among the libraries.
using medium::kShelfLibraryType;

// The states of a Tapetrail action, as tapetrail_actions.state keeps them. A
// run of its policy makes an action Pending; its commands move it on.
enum class ActionState {
    Pending,  // its media lie where they lay when the run chose them
    Picked,  // its media taken out, at the transit location when there is one
    Reached,  // its media at the policy's destination
    Returned,  // its media put back where they lay, after they reached it
    Aborted,  // its media put back where they lay, before they reached it
};
inline constexpr ActionState kActionStates[] = {ActionState::Pending, ActionState::Picked, ActionState::Reached,
                                                ActionState::Returned, ActionState::Aborted};
// The state as the store keeps it: "Pending", "Picked" ...
std::string_view actionStateText(ActionState state);
// The state a stored text names; none for a text naming no state.
std::optional<ActionState> actionStateNamed(std::string_view text);
// An open action's media are still on their way: it is pending or picked.
bool isOpen(ActionState state);
// An action can still put its media back where they lay: it is open or reached.
bool mayPutBack(ActionState state);
// Conditions of a query on the state a column holds: the action is open; it
// can still put its media back.
std::string isOpenAction(const std::string& stateColumn);
std::string actionMayPutBack(const std::string& stateColumn);

// A medium on its way in an open action lies where the action expects it,
// and no road but the action's own commands moves it (an export, an import
// bringing it back, another action putting it back): a pending action's
// medium lies where it lay when the run chose it, a picked one's there too
// or exported, at the transit location it was picked to. The SQL condition
// that the medium of the media row `medium` lies where the action of the
// tapetrail_actions row `action` expects it, whose tapetrail_action_media
// row is `remembered`; true for an action that is not open.
std::string liesWhereActionExpects(const std::string& medium, const std::string& action,
                                   const std::string& remembered);
// Why a road may not move the medium: it is on its way in an open action
// other than `besides` (0: none), the text naming the medium, the action and
// its policy and how to let it go; empty when it is in no such action.
// False on a store failure.
bool whyActionHoldsMedium(Store& store, int64_t medium, int64_t besides, std::string* why);
// kCode<"TapetrailActionOpen"> with that text when there is one, else 0.
YSDKResult refuseMovingActionMedium(Store& store, int64_t medium, int64_t besides = 0);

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
// location), naming the policy, what it names the place as and the way on;
// else 0.
YSDKResult namedByPolicy(Store& store, int type, int64_t id);
// The same of a container that a Tapetrail policy puts its media in.
YSDKResult containerNamedByPolicy(Store& store, int64_t id);

}  // namespace ysdk::tracking
