// Tapetrail policies and actions: creating, changing, running, cloning,
// listing and deleting policies, and the actions a run makes.
//
// A policy's name is unique in any case. What a definition names must
// exist: its libraries, media shelves and export locations (id -1 standing
// for every place of its type among the sources, and a library destination
// of id 0 for any library), its transit location, which must be of the
// transit type, its storage policies and copies (0 for all) and its
// container. A modification replaces the whole definition and keeps the
// policy's rule, whose id it must send; a changed policy needs a destination
// and a source. The stored definition is answered as such a request
// (YSDKGetTapetrailPolicyDefinition), for a modification to start from;
// every place in it is named as its row is named now (a policy keeps its
// places by type and id alone, so that a renamed place is named anew). A
// policy with an open action (pending or picked) is not deleted.
//
// A run picks the media that hold a copy's data (of the policy's copies,
// when it names some), lie in one of its sources and not yet at its
// destination (where a medium lies is medium::Place; one in a container
// counts as at an export location), and are in no open action, in the order of their ids and at
// most the rule's media count of them (0: all). They become one action,
// which remembers where each medium lay. A run that finds no medium, or a
// policy without a destination, makes no action. The action's commands move
// the media: pick (to the transit location, when the policy has one), reach
// (to the destination), return (back where they lay, after a reach), roll
// back (back where they lay, the action open again), abort, suspend and
// resume, container (puts the media named, or all of the action's, in the
// container, which holds no more than its capacity; container 0 takes them
// out of their containers) and delete. A suspended action takes only resume,
// abort and delete. Each medium a command moves settles where it lands
// (medium::settle): one out of its library, or in a container, leaves the
// library's drive; it keeps no scratch pool but one of the library it then
// lies in; one that comes into a library holds a slot of its own there.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kslib/PlainText.h"
#include "sdk/YSDK.h"
#include "ysdk/MediaControl.h"
#include "ysdk/Names.h"
#include "ysdk/RequestText.h"
#include "ysdk/Tracking.h"

using namespace ysdk;
using namespace ysdk::tracking;

namespace {

std::string hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

// A place as the journal shows it: type:id:name.
std::string placeText(const _YLocationInfo& place) {
    return hex(place.type) + ":" + std::to_string(place.id) + ":" + FieldText(place.name);
}

Fields policyFields(const _YSetTapetrailPolicyParameters& request) {
    Fields fields{{"operation", std::to_string(request.operation)}};
    addPair(fields, "policy", request.policyId, FieldText(request.name));
    fields.push_back({"flags", hex(request.flags)});
    fields.push_back({"description", FieldText(request.description)});
    fields.push_back({"copies", joined(request.copies, "|", [](const _YTRSPCopyInfo& copy) {
                          return std::to_string(copy.storagePolicyId) + ":" + FieldText(copy.storagePolicyName) +
                                 "/" + std::to_string(copy.copyId) + ":" + FieldText(copy.copyName);
                      })});
    fields.push_back({"sources", joined(request.sources, "|", placeText)});
    fields.push_back({"destination", placeText(request.destination)});
    fields.push_back({"transit", placeText(request.transit)});
    fields.push_back({"rule", joined(request.rule.values, "|")});
    fields.push_back({"quitTime", std::to_string(request.quitTime)});
    fields.push_back({"delayTime", std::to_string(request.delayTime)});
    addPair(fields, "container", request.containerId, FieldText(request.containerName));
    fields.push_back({"container.capacity", std::to_string(request.containerCapacity)});
    return fields;
}

// A place of a definition exists: a library (not a shelf), a media shelf or an
// export location of that id; `every` allows -1 for every place of the type,
// `any` a library id of 0 for any library.
YSDKResult checkPlace(Store& store, const _YLocationInfo& place, bool every, bool any) {
    const int64_t id = place.id;
    if (every && id == -1) return 0;
    switch (place.type) {
    case kTapetrailLibrary:
        if (any && id == 0) return 0;
        return rowExists(store, "SELECT 1 FROM libraries WHERE id = ?1 AND type <> ?2",
                         {id, static_cast<int64_t>(kShelfLibraryType)}, kCode<"NoSuchLibrary">);
    case kTapetrailShelf:
        return rowExists(store, "SELECT 1 FROM libraries WHERE id = ?1 AND type = ?2",
                         {id, static_cast<int64_t>(kShelfLibraryType)}, kCode<"NoSuchShelf">);
    case kTapetrailLocation:
        return rowExists(store, "SELECT 1 FROM locations WHERE id = ?1", {id}, kCode<"NoSuchLocation">);
    default: return kCode<"BadRequest">;
    }
}

YSDKResult checkDefinition(Store& store, const _YSetTapetrailPolicyParameters& request) {
    if (FieldText(request.name).empty()) return kCode<"BadRequest">;
    for (const _YLocationInfo& source : request.sources)
        if (YSDKResult missing = checkPlace(store, source, true, false)) return missing;
    if (request.destination.type != 0)
        if (YSDKResult missing = checkPlace(store, request.destination, false, true)) return missing;
    if (request.transit.id != 0) {
        Statement transit(store.handle(), "SELECT type FROM locations WHERE id = ?1",
                          {static_cast<int64_t>(request.transit.id)});
        if (YSDKResult missing = firstRow(transit, kCode<"NoSuchLocation">)) return missing;
        if ((transit.integer(0) & 8) == 0) return kCode<"LocationNotTransit">;
    }
    for (const _YTRSPCopyInfo& copy : request.copies) {
        const int64_t policy = copy.storagePolicyId;
        const int64_t copyId = copy.copyId;
        if (policy == 0 && copyId == 0) continue;
        if (YSDKResult missing = rowExists(store, "SELECT 1 FROM storage_policies WHERE id = ?1", {policy},
                                           kCode<"NoSuchStoragePolicy">))
            return missing;
        if (copyId != 0)
            if (YSDKResult missing =
                    rowExists(store, "SELECT 1 FROM storage_policy_copies WHERE id = ?1 AND policy_id = ?2",
                              {copyId, policy}, kCode<"NoSuchCopy">))
                return missing;
    }
    if (request.containerId != 0)
        return rowExists(store, "SELECT 1 FROM containers WHERE id = ?1",
                         {static_cast<int64_t>(request.containerId)}, kCode<"NoSuchContainer">);
    return 0;
}

// Any policy but `id` that bears the name in any case, unless the name is
// exactly the one policy `id` bears (kept, not taken).
YSDKResult policyNameFree(Store& store, const std::string& name, int64_t id) {
    if (YSDKResult refused = checkGivenName(store, "tapetrail_policies", id, name)) return refused;
    return requireNameFree(store, "tapetrail_policies", {}, name, kCode<"TapetrailPolicyExists">, id);
}

// Writes the definition of a policy whose row and rule exist: its rule
// values, its fields, its sources and its copies.
YSDKResult writeDefinition(Store& store, int64_t policy, int64_t rule, const _YSetTapetrailPolicyParameters& request) {
    const int* values = request.rule.values;
    bool written =
        runStatement(store, "UPDATE tapetrail_rules SET options = ?2, media_count = ?3, due_back = ?4 WHERE id = ?1",
                     {rule, static_cast<int64_t>(values[kRuleOptions]), static_cast<int64_t>(values[kRuleMediaCount]),
                      static_cast<int64_t>(values[kRuleDueBack])}) &&
        renameRow(store, "tapetrail_policies", policy, FieldText(request.name)) &&
        runStatement(store,
                     "UPDATE tapetrail_policies SET description = ?2, flags = ?3, destination_type = ?4, "
                     "destination_id = ?5, transit_location_id = NULLIF(?6, 0), "
                     "container_id = NULLIF(?7, 0), container_capacity = ?8, container_pattern = ?9, "
                     "quit_time = ?10, delay_time = ?11 WHERE id = ?1",
                     {policy, FieldText(request.description),
                      static_cast<int64_t>(request.flags), static_cast<int64_t>(request.destination.type),
                      static_cast<int64_t>(request.destination.id),
                      static_cast<int64_t>(request.transit.id), static_cast<int64_t>(request.containerId),
                      static_cast<int64_t>(request.containerCapacity),
                      request.containerId != 0 ? std::string() : FieldText(request.containerName),
                      static_cast<int64_t>(request.quitTime), static_cast<int64_t>(request.delayTime)}) &&
        runStatement(store, "DELETE FROM tapetrail_sources WHERE policy_id = ?1", {policy}) &&
        runStatement(store, "DELETE FROM tapetrail_copies WHERE policy_id = ?1", {policy});
    for (size_t i = 0; written && i < request.sources.size(); ++i)
        written = runStatement(store,
                               "INSERT INTO tapetrail_sources(policy_id, position, type, place_id) VALUES(?1, ?2, ?3, ?4)",
                               {policy, static_cast<int64_t>(i), static_cast<int64_t>(request.sources[i].type),
                                static_cast<int64_t>(request.sources[i].id)});
    for (size_t i = 0; written && i < request.copies.size(); ++i)
        written = runStatement(
            store,
            "INSERT INTO tapetrail_copies(policy_id, position, storage_policy_id, copy_id) VALUES(?1, ?2, ?3, ?4)",
            {policy, static_cast<int64_t>(i), static_cast<int64_t>(request.copies[i].storagePolicyId),
             static_cast<int64_t>(request.copies[i].copyId)});
    return written ? 0 : kCode<"StoreFailure">;
}

// The id of the row the statement inserts (RETURNING id); 0 on a store failure.
int64_t insertedId(Store& store, const char* sql, std::initializer_list<Value> values) {
    Statement insert(store.handle(), sql, values);
    if (insert.step() != Statement::Step::Row) return 0;
    const int64_t id = insert.integer(0);
    return insert.run() ? id : 0;
}

YSDKResult createPolicy(Store& store, const _YSetTapetrailPolicyParameters& request) {
    if (YSDKResult taken = policyNameFree(store, FieldText(request.name), 0)) return taken;
    const int64_t rule = insertedId(store, "INSERT INTO tapetrail_rules DEFAULT VALUES RETURNING id", {});
    const int64_t policy =
        rule ? insertedId(store, "INSERT INTO tapetrail_policies(name, rule_id) VALUES('', ?1) RETURNING id", {rule})
             : 0;
    return policy ? writeDefinition(store, policy, rule, request) : kCode<"StoreFailure">;
}

YSDKResult modifyPolicy(Store& store, const _YSetTapetrailPolicyParameters& request) {
    const int64_t policy = request.policyId;
    Statement found(store.handle(), "SELECT rule_id FROM tapetrail_policies WHERE id = ?1", {policy});
    if (YSDKResult missing = firstRow(found, kCode<"NoSuchTapetrailPolicy">)) return missing;
    const int64_t rule = found.integer(0);
    if (request.rule.values[0] != rule) return kCode<"BadRequest">;
    if (request.destination.type == 0 || request.sources.empty()) return kCode<"TapetrailPolicyIncomplete">;
    if (YSDKResult taken = policyNameFree(store, FieldText(request.name), policy)) return taken;
    return writeDefinition(store, policy, rule, request);
}

// The stored definition of a policy as the request that would write it: every
// place, copy and container with its id and the name of its row (-1 and 0
// as "all", a library destination of id 0 as "any").
YSDKResult readDefinition(Store& store, int64_t policy, _YSetTapetrailPolicyParameters* definition) {
    Statement fields(store.handle(),
                     "SELECT p.name, p.description, p.flags, p.rule_id, r.options, r.media_count, r.due_back, "
                     "p.destination_type, p.destination_id, "
                     "CASE WHEN p.destination_type = 0 THEN '' WHEN p.destination_id = 0 THEN 'any' "
                     "ELSE COALESCE(dl.name, dp.name, '') END AS destination_name, "
                     "COALESCE(p.transit_location_id, 0) AS transit_id, COALESCE(t.name, '') AS transit_name, "
                     "COALESCE(p.container_id, 0) AS container_id, COALESCE(c.name, p.container_pattern) AS container, "
                     "p.container_capacity, p.quit_time, p.delay_time FROM tapetrail_policies p "
                     "JOIN tapetrail_rules r ON r.id = p.rule_id LEFT JOIN locations t ON t.id = p.transit_location_id "
                     "LEFT JOIN locations dl ON p.destination_type = 2 AND dl.id = p.destination_id "
                     "LEFT JOIN libraries dp ON p.destination_type <> 2 AND dp.id = p.destination_id "
                     "LEFT JOIN containers c ON c.id = p.container_id WHERE p.id = ?1",
                     {policy});
    if (YSDKResult missing = firstRow(fields, kCode<"NoSuchTapetrailPolicy">)) return missing;
    const Row row(fields);
    _YSetTapetrailPolicyParameters& d = *definition;
    d.policyId = static_cast<int>(policy);
    copyText(d.name, row.text("name"));
    copyText(d.description, row.text("description"));
    d.flags = row.integer("flags");
    d.rule.values[0] = row.integer("rule_id");
    d.rule.values[kRuleOptions] = row.integer("options");
    d.rule.values[kRuleMediaCount] = row.integer("media_count");
    d.rule.values[kRuleDueBack] = row.integer("due_back");
    d.destination.type = row.integer("destination_type");
    d.destination.id = row.integer("destination_id");
    copyText(d.destination.name, row.text("destination_name"));
    d.transit.id = row.integer("transit_id");
    copyText(d.transit.name, row.text("transit_name"));
    d.containerId = row.integer("container_id");
    copyText(d.containerName, row.text("container"));
    d.containerCapacity = row.integer("container_capacity");
    d.quitTime = row.integer("quit_time");
    d.delayTime = row.integer("delay_time");
    d.operation = kTrackingModify;

    Statement sources(store.handle(),
                      "SELECT s.type, s.place_id, CASE WHEN s.place_id = -1 THEN 'all' "
                      "ELSE COALESCE(l.name, b.name, '') END AS name FROM tapetrail_sources s "
                      "LEFT JOIN locations l ON s.type = 2 AND l.id = s.place_id "
                      "LEFT JOIN libraries b ON s.type <> 2 AND b.id = s.place_id "
                      "WHERE s.policy_id = ?1 ORDER BY s.position",
                      {policy});
    d.sources.clear();
    const bool sourcesRead = forEachRow(sources, [&](const Row& source) {
        _YLocationInfo& place = d.sources.emplace_back();
        place.type = source.integer("type");
        place.id = source.integer("place_id");
        copyText(place.name, source.text("name"));
    });
    Statement copies(store.handle(),
                     "SELECT c.storage_policy_id, c.copy_id, COALESCE(p.name, 'all') AS policy_name, "
                     "COALESCE(k.name, 'all') AS copy_name FROM tapetrail_copies c "
                     "LEFT JOIN storage_policies p ON p.id = c.storage_policy_id "
                     "LEFT JOIN storage_policy_copies k ON k.id = c.copy_id WHERE c.policy_id = ?1 ORDER BY c.position",
                     {policy});
    d.copies.clear();
    const bool copiesRead = forEachRow(copies, [&](const Row& copy) {
        _YTRSPCopyInfo& entry = d.copies.emplace_back();
        entry.storagePolicyId = copy.integer("storage_policy_id");
        entry.copyId = copy.integer("copy_id");
        copyText(entry.storagePolicyName, copy.text("policy_name"));
        copyText(entry.copyName, copy.text("copy_name"));
    });
    return sourcesRead && copiesRead ? 0 : kCode<"StoreFailure">;
}

YSDKResult clonePolicy(Store& store, int64_t policy, const std::string& name) {
    if (name.empty()) return kCode<"BadRequest">;
    if (YSDKResult taken = policyNameFree(store, name, 0)) return taken;
    const int64_t rule = insertedId(store,
                                    "INSERT INTO tapetrail_rules(options, media_count, due_back) "
                                    "SELECT r.options, r.media_count, r.due_back FROM tapetrail_rules r "
                                    "JOIN tapetrail_policies p ON p.rule_id = r.id WHERE p.id = ?1 RETURNING id",
                                    {policy});
    const int64_t clone =
        rule ? insertedId(store,
                          "INSERT INTO tapetrail_policies(name, name_key, description, flags, rule_id, "
                          "destination_type, destination_id, transit_location_id, container_id, "
                          "container_capacity, container_pattern, quit_time, delay_time) "
                          "SELECT ?2, folded_name(?2), description, flags, ?3, destination_type, destination_id, "
                          "transit_location_id, container_id, container_capacity, "
                          "container_pattern, quit_time, delay_time FROM tapetrail_policies WHERE id = ?1 RETURNING id",
                          {policy, name, rule})
             : 0;
    const bool written =
        clone &&
        runStatement(store,
                     "INSERT INTO tapetrail_sources(policy_id, position, type, place_id) "
                     "SELECT ?2, position, type, place_id FROM tapetrail_sources WHERE policy_id = ?1",
                     {policy, clone}) &&
        runStatement(store,
                     "INSERT INTO tapetrail_copies(policy_id, position, storage_policy_id, copy_id) "
                     "SELECT ?2, position, storage_policy_id, copy_id FROM tapetrail_copies WHERE policy_id = ?1",
                     {policy, clone});
    return written ? 0 : kCode<"StoreFailure">;
}

// Where a medium lies, as the places of a policy name it (medium::Place): a
// library, a media shelf, or an export location, where a medium in a
// container counts as away from its library.
const std::string& inLibrary() {
    static const std::string text = medium::liesIn("m", {medium::Place::InLibrary});
    return text;
}
const std::string& onShelf() {
    static const std::string text = medium::liesIn("m", {medium::Place::OnShelf});
    return text;
}
const std::string& atLocation() {
    static const std::string text = medium::liesAtExportLocation("m");
    return text;
}
const std::string& inLibraryOrShelf() {
    static const std::string text = medium::liesIn("m", {medium::Place::InLibrary, medium::Place::OnShelf});
    return text;
}

// The media a run of the policy moves (see the top of this file), as rows of
// media id, library id, exported flag and export location id.
const std::string& mediaToMove() {
    static const std::string text =
        "SELECT m.id, m.library_id, m.exported, m.export_location_id FROM media m "
        "JOIN tapetrail_policies p ON p.id = ?1 "
        "WHERE m.copy_id IS NOT NULL "
        "AND EXISTS (SELECT 1 FROM tapetrail_sources s WHERE s.policy_id = p.id AND ("
        "(s.type = " +
        std::to_string(kTapetrailLibrary) + " AND " + inLibrary() +
        " AND s.place_id IN (-1, m.library_id)) OR "
        "(s.type = " +
        std::to_string(kTapetrailShelf) + " AND " + onShelf() +
        " AND s.place_id IN (-1, m.library_id)) OR "
        "(s.type = " +
        std::to_string(kTapetrailLocation) + " AND " + atLocation() +
        " AND s.place_id IN (-1, m.export_location_id)))) "
        "AND (NOT EXISTS (SELECT 1 FROM tapetrail_copies c WHERE c.policy_id = p.id) "
        "OR EXISTS (SELECT 1 FROM tapetrail_copies c JOIN storage_policy_copies k ON k.id = m.copy_id "
        "WHERE c.policy_id = p.id AND c.storage_policy_id IN (0, k.policy_id) AND c.copy_id IN (0, k.id))) "
        "AND NOT EXISTS (SELECT 1 FROM tapetrail_action_media am JOIN tapetrail_actions a ON a.id = am.action_id "
        "WHERE am.media_id = m.id AND " +
        isOpenAction("a.state") +
        ") "
        "AND NOT ((p.destination_type = " +
        std::to_string(kTapetrailLocation) + " AND " + atLocation() +
        " AND m.export_location_id = p.destination_id) OR (p.destination_type IN (" +
        std::to_string(kTapetrailLibrary) + ", " + std::to_string(kTapetrailShelf) + ") AND " + inLibraryOrShelf() +
        " AND p.destination_id IN (0, m.library_id))) "
        "ORDER BY m.id LIMIT (SELECT CASE WHEN r.media_count > 0 THEN r.media_count ELSE -1 END "
        "FROM tapetrail_rules r JOIN tapetrail_policies p ON p.rule_id = r.id WHERE p.id = ?1)";
    return text;
}

// A policy keeps an action that may still put its media back (pending,
// picked or reached): deleting the policy would take the action, and with it
// the record of where each of its media lay, so that a tape would come back
// only through an import. The refusal names the action and how to end it.
YSDKResult refuseWithOpenAction(Store& store, int64_t policy) {
    Statement held(store.handle(),
                   "SELECT a.id, a.state, p.name FROM tapetrail_actions a "
                   "JOIN tapetrail_policies p ON p.id = a.policy_id WHERE a.policy_id = ?1 AND " +
                       actionMayPutBack("a.state") + " ORDER BY a.id",
                   {policy});
    switch (held.step()) {
    case Statement::Step::Done: return 0;
    case Statement::Step::Error: return kCode<"StoreFailure">;
    case Statement::Step::Row: break;
    }
    const std::string action = std::to_string(held.integer(0));
    const std::string state = held.text(1);
    const std::string holder = "The Tapetrail policy " + held.text(2) + " has ";
    const std::optional<ActionState> named = actionStateNamed(state);
    if (named && isOpen(*named))
        return refuseWithText(kCode<"TapetrailActionOpen">,
                              holder + "the open action " + action + " (" + state +
                                  "): reach or abort it first (yoperation traction -tra " + action +
                                  " -cmd reach, or -cmd abort).");
    return refuseWithText(kCode<"TapetrailActionOpen">,
                          holder + "the action " + action +
                              ", whose media reached its destination: return them (yoperation traction -tra " +
                              action + " -cmd return), or delete the action to leave them there (-cmd delete), first.");
}

YSDKResult runPolicy(Store& store, int64_t policy) {
    Statement destination(store.handle(), "SELECT destination_type FROM tapetrail_policies WHERE id = ?1", {policy});
    if (YSDKResult missing = firstRow(destination, kCode<"NoSuchTapetrailPolicy">)) return missing;
    if (destination.integer(0) == 0) return 0;
    Statement media(store.handle(), mediaToMove(), {policy});
    switch (media.step()) {
    case Statement::Step::Done: return 0;
    case Statement::Step::Error: return kCode<"StoreFailure">;
    case Statement::Step::Row: break;
    }
    media.reset();
    const int64_t action =
        insertedId(store, "INSERT INTO tapetrail_actions(policy_id) VALUES(?1) RETURNING id", {policy});
    if (!action) return kCode<"StoreFailure">;
    const std::string insert = std::string(
                                   "INSERT INTO tapetrail_action_media(action_id, media_id, from_library_id, "
                                   "from_exported, from_location_id) SELECT ?2, * FROM (") +
                               mediaToMove() + ")";
    return runStatement(store, insert.c_str(), {policy, action}) ? 0 : kCode<"StoreFailure">;
}

// ---------------------------------------------------------------------------
// Actions

bool knownCommand(int operation) {
    for (int known : {kTRActionReach, kTRActionPick, kTRActionReturn, kTRActionAbort, kTRActionRollback,
                      kTRActionContainer, kTRActionDelete, kTRActionSuspend, kTRActionResume})
        if (operation == known) return true;
    return false;
}

struct Action {
    int64_t id = 0;
    std::optional<ActionState> state;  // none for a text naming no state: every move refused
    bool suspended = false;
};

// The media an action command acts on: those named, or every medium of the action.
bool mediaActedOn(Store& store, int64_t action, const std::vector<int>& named, std::vector<int64_t>* media) {
    media->assign(named.begin(), named.end());
    if (!media->empty()) return true;
    Statement held(store.handle(), "SELECT media_id FROM tapetrail_action_media WHERE action_id = ?1 ORDER BY media_id",
                   {action});
    return forEachRow(held, [media](const Row& row) { media->push_back(row.integer64(0)); });
}

// Each medium of the action settles where the command put it
// (medium::settle): one that left its library leaves the library's drive,
// as an export takes it out, and a scratch pool of another library than the
// one it lies in now, as an import into another library does; one that came
// into a library holds a slot of its own there.
bool leaveTheLibrariesLeft(Store& store, int64_t action) {
    std::vector<int64_t> media;
    if (!mediaActedOn(store, action, {}, &media)) return false;
    for (int64_t medium : media)
        if (!medium::settle(store, medium)) return false;
    return true;
}

// Puts the action's media back where they lay when the run chose them.
bool backWhereTheyLay(Store& store, int64_t action) {
    return runStatement(store,
                        "UPDATE media SET library_id = am.from_library_id, exported = am.from_exported, "
                        "export_location_id = am.from_location_id FROM tapetrail_action_media am "
                        "WHERE am.media_id = media.id AND am.action_id = ?1",
                        {action}) &&
           leaveTheLibrariesLeft(store, action);
}

// Moves the action's media to the policy's destination, or for a pick to its
// transit location when it has one.
bool moveMedia(Store& store, int64_t action, bool toTransit) {
    const char* sql = toTransit
                          ? "UPDATE media SET exported = 1, export_location_id = p.transit_location_id "
                            "FROM tapetrail_action_media am JOIN tapetrail_actions a ON a.id = am.action_id "
                            "JOIN tapetrail_policies p ON p.id = a.policy_id "
                            "WHERE am.media_id = media.id AND am.action_id = ?1 AND p.transit_location_id IS NOT NULL"
                          : "UPDATE media SET exported = (p.destination_type = 2), "
                            "export_location_id = CASE p.destination_type WHEN 2 THEN p.destination_id END, "
                            "library_id = CASE WHEN p.destination_type <> 2 AND p.destination_id <> 0 "
                            "THEN p.destination_id ELSE media.library_id END "
                            "FROM tapetrail_action_media am JOIN tapetrail_actions a ON a.id = am.action_id "
                            "JOIN tapetrail_policies p ON p.id = a.policy_id "
                            "WHERE am.media_id = media.id AND am.action_id = ?1";
    return runStatement(store, sql, {action}) && leaveTheLibrariesLeft(store, action);
}

bool setState(Store& store, int64_t action, ActionState state) {
    return runStatement(store, "UPDATE tapetrail_actions SET state = ?2, suspended = 0 WHERE id = ?1",
                        {action, std::string(actionStateText(state))});
}

// Puts the media (every medium of the action when none is named) into the
// container, or out of their containers for container 0. A container of a
// capacity holds no more media than its capacity (kCode<"ContainerFull">,
// naming it); a medium put in a container leaves its drive and its slot.
YSDKResult placeInContainer(Store& store, int64_t action, const std::vector<int>& named, int64_t container) {
    std::vector<int64_t> media;
    if (!mediaActedOn(store, action, named, &media)) return kCode<"StoreFailure">;
    for (int64_t medium : media)
        if (!runStatement(store, "UPDATE media SET container_id = NULLIF(?2, 0) WHERE id = ?1", {medium, container}))
            return kCode<"StoreFailure">;
    if (container != 0)
        if (YSDKResult full = refuseBeyondCapacity(store, container)) return full;
    for (int64_t medium : media)
        if (!medium::settle(store, medium)) return kCode<"StoreFailure">;
    return 0;
}

YSDKResult actionCommand(Store& store, const _YSetTRActionParameters& request) {
    Statement found(store.handle(), "SELECT id, state, suspended FROM tapetrail_actions WHERE id = ?1",
                    {static_cast<int64_t>(request.actionId)});
    if (YSDKResult missing = firstRow(found, kCode<"NoSuchTRAction">)) return missing;
    const Action action{found.integer(0), actionStateNamed(found.text(1)), found.integer(2) != 0};
    for (int medium : request.mediaIds) {
        if (YSDKResult missing =
                rowExists(store, "SELECT 1 FROM tapetrail_action_media WHERE action_id = ?1 AND media_id = ?2",
                          {action.id, static_cast<int64_t>(medium)}, kCode<"MediaNotInAction">))
            return missing;
    }
    // The media it acts on, those named or else all the action holds: none may share its barcode.
    std::vector<int64_t> acted;
    if (!mediaActedOn(store, action.id, request.mediaIds, &acted)) return kCode<"StoreFailure">;
    for (int64_t medium : acted)
        if (YSDKResult twins = media::refuseBarcodeTwins(store, medium)) return twins;
    // A command that moves the action's media moves none that another open action expects where it lies.
    const int operation = request.operation;
    if (operation == kTRActionPick || operation == kTRActionReach || operation == kTRActionReturn ||
        operation == kTRActionRollback || operation == kTRActionAbort) {
        std::vector<int64_t> moved;
        if (!mediaActedOn(store, action.id, {}, &moved)) return kCode<"StoreFailure">;
        for (int64_t medium : moved)
            if (YSDKResult held = refuseMovingActionMedium(store, medium, action.id)) return held;
    }
    const bool open = action.state && isOpen(*action.state);
    if (action.suspended && operation != kTRActionResume && operation != kTRActionAbort &&
        operation != kTRActionDelete && knownCommand(operation))
        return kCode<"TRActionStateRefused">;
    bool done = false;
    switch (operation) {
    case kTRActionPick:
        if (action.state != ActionState::Pending) return kCode<"TRActionStateRefused">;
        done = moveMedia(store, action.id, true) && setState(store, action.id, ActionState::Picked);
        break;
    case kTRActionReach:
        if (!open) return kCode<"TRActionStateRefused">;
        done = moveMedia(store, action.id, false) && setState(store, action.id, ActionState::Reached);
        break;
    case kTRActionReturn:
        if (action.state != ActionState::Reached) return kCode<"TRActionStateRefused">;
        done = backWhereTheyLay(store, action.id) && setState(store, action.id, ActionState::Returned);
        break;
    case kTRActionRollback:
        if (action.state != ActionState::Picked && action.state != ActionState::Reached)
            return kCode<"TRActionStateRefused">;
        done = backWhereTheyLay(store, action.id) && setState(store, action.id, ActionState::Pending);
        break;
    case kTRActionAbort:
        if (!open) return kCode<"TRActionStateRefused">;
        done = backWhereTheyLay(store, action.id) && setState(store, action.id, ActionState::Aborted);
        break;
    case kTRActionSuspend:
        if (!open) return kCode<"TRActionStateRefused">;
        done = runStatement(store, "UPDATE tapetrail_actions SET suspended = 1 WHERE id = ?1", {action.id});
        break;
    case kTRActionResume:
        if (!action.suspended) return kCode<"TRActionStateRefused">;
        done = runStatement(store, "UPDATE tapetrail_actions SET suspended = 0 WHERE id = ?1", {action.id});
        break;
    case kTRActionContainer: {
        if (!open && action.state != ActionState::Reached) return kCode<"TRActionStateRefused">;
        const int64_t container = request.containerId;
        if (container != 0)
            if (YSDKResult missing = rowExists(store, "SELECT 1 FROM containers WHERE id = ?1", {container},
                                               kCode<"NoSuchContainer">))
                return missing;
        if (YSDKResult refused = placeInContainer(store, action.id, request.mediaIds, container)) return refused;
        done = true;
        break;
    }
    case kTRActionDelete: done = runStatement(store, "DELETE FROM tapetrail_actions WHERE id = ?1", {action.id}); break;
    default: return kCode<"UnknownOperation">;
    }
    return done ? 0 : kCode<"StoreFailure">;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers of the section

std::string_view ysdk::tracking::actionStateText(ActionState state) {
    switch (state) {
    case ActionState::Pending: return "Pending";
    case ActionState::Picked: return "Picked";
    case ActionState::Reached: return "Reached";
    case ActionState::Returned: return "Returned";
    case ActionState::Aborted: return "Aborted";
    }
    return "";
}

std::optional<ActionState> ysdk::tracking::actionStateNamed(std::string_view text) {
    for (ActionState state : kActionStates)
        if (text == actionStateText(state)) return state;
    return std::nullopt;
}

bool ysdk::tracking::isOpen(ActionState state) { return state == ActionState::Pending || state == ActionState::Picked; }

bool ysdk::tracking::mayPutBack(ActionState state) { return isOpen(state) || state == ActionState::Reached; }

namespace {

std::string statesWhere(const std::string& stateColumn, bool (*holds)(ActionState)) {
    std::string states;
    for (ActionState state : kActionStates)
        if (holds(state)) (states += states.empty() ? "'" : ", '").append(actionStateText(state)) += "'";
    return stateColumn + " IN (" + states + ")";
}

}  // namespace

std::string ysdk::tracking::isOpenAction(const std::string& stateColumn) { return statesWhere(stateColumn, isOpen); }

std::string ysdk::tracking::actionMayPutBack(const std::string& stateColumn) {
    return statesWhere(stateColumn, mayPutBack);
}

std::string ysdk::tracking::liesWhereActionExpects(const std::string& medium, const std::string& action,
                                                   const std::string& remembered) {
    const std::string whereItLay = "(" + medium + ".library_id = " + remembered + ".from_library_id AND " + medium +
                                   ".exported = " + remembered + ".from_exported AND " + medium +
                                   ".export_location_id IS " + remembered + ".from_location_id)";
    return "(CASE " + action + ".state WHEN '" + std::string(actionStateText(ActionState::Pending)) + "' THEN " +
           whereItLay + " WHEN '" + std::string(actionStateText(ActionState::Picked)) + "' THEN " + whereItLay +
           " OR (" + medium + ".exported <> 0 AND " + medium + ".export_location_id IS NOT NULL) ELSE 1 END)";
}

bool ysdk::tracking::whyActionHoldsMedium(Store& store, int64_t medium, int64_t besides, std::string* why) {
    why->clear();
    Statement open(store.handle(),
                   "SELECT m.barcode, a.id, p.name FROM tapetrail_action_media am JOIN tapetrail_actions a "
                   "ON a.id = am.action_id JOIN tapetrail_policies p ON p.id = a.policy_id JOIN media m "
                   "ON m.id = am.media_id WHERE am.media_id = ?1 AND a.id <> ?2 AND " +
                       isOpenAction("a.state") + " ORDER BY a.id LIMIT 1",
                   {medium, besides});
    switch (open.step()) {
    case Statement::Step::Done: return true;
    case Statement::Step::Error: return false;
    case Statement::Step::Row: break;
    }
    *why = "The medium " + kslib::escapeControls(open.text(0)) + " is on its way in the open Tapetrail action " +
           std::to_string(open.integer(1)) + " of the policy " + kslib::escapeControls(open.text(2)) +
           ": reach or abort the action first (yoperation traction).";
    return true;
}

YSDKResult ysdk::tracking::refuseMovingActionMedium(Store& store, int64_t medium, int64_t besides) {
    std::string why;
    if (!whyActionHoldsMedium(store, medium, besides, &why)) return kCode<"StoreFailure">;
    return why.empty() ? 0 : refuseWithText(kCode<"TapetrailActionOpen">, why);
}

YSDKResult ysdk::tracking::rowExists(Store& store, const char* sql, std::initializer_list<Value> values,
                                     YSDKResult none) {
    Statement query(store.handle(), sql, values);
    return firstRow(query, none);
}

YSDKResult ysdk::tracking::noRow(Store& store, const char* sql, std::initializer_list<Value> values,
                                 YSDKResult found) {
    Statement query(store.handle(), sql, values);
    switch (query.step()) {
    case Statement::Step::Row: return found;
    case Statement::Step::Done: return 0;
    case Statement::Step::Error: break;
    }
    return kCode<"StoreFailure">;
}

YSDKResult ysdk::tracking::refuseBeyondCapacity(Store& store, int64_t container) {
    Statement held(store.handle(),
                   "SELECT k.name, k.capacity, (SELECT count(*) FROM media m WHERE m.container_id = k.id) "
                   "FROM containers k WHERE k.id = ?1",
                   {container});
    if (YSDKResult missing = firstRow(held, kCode<"NoSuchContainer">)) return missing;
    const int64_t capacity = held.integer(1), media = held.integer(2);
    if (capacity <= 0 || media <= capacity) return 0;
    return refuseWithText(kCode<"ContainerFull">, "The container " + held.text(0) + " would hold " +
                                                      std::to_string(media) + " media with a capacity of " +
                                                      std::to_string(capacity) +
                                                      ": take media out of it, or give it a larger capacity.");
}

namespace {

// kCode<"TrackingPlaceInUse"> naming the first policy the query answers (its
// name, and what it names the place as) and the way on; 0 when it answers none.
YSDKResult refuseNamedByPolicy(Statement& naming, const char* place) {
    switch (naming.step()) {
    case Statement::Step::Done: return 0;
    case Statement::Step::Error: return kCode<"StoreFailure">;
    case Statement::Step::Row: break;
    }
    return refuseWithText(kCode<"TrackingPlaceInUse">,
                          "The Tapetrail policy " + naming.text(0) + " names the " + place + " " + naming.text(1) +
                              ": change the policy or delete it first (ymodify trp, ydelete trp).");
}

}  // namespace

YSDKResult ysdk::tracking::namedByPolicy(Store& store, int type, int64_t id) {
    Statement naming(store.handle(),
                     "SELECT p.name, 'as a source' FROM tapetrail_sources s JOIN tapetrail_policies p "
                     "ON p.id = s.policy_id WHERE s.type = ?1 AND s.place_id = ?2 "
                     "UNION ALL SELECT name, 'as its destination' FROM tapetrail_policies "
                     "WHERE destination_type = ?1 AND destination_id = ?2 "
                     "UNION ALL SELECT name, 'as its transit location' FROM tapetrail_policies "
                     "WHERE ?1 = ?3 AND transit_location_id = ?2",
                     {static_cast<int64_t>(type), id, static_cast<int64_t>(kTapetrailLocation)});
    return refuseNamedByPolicy(naming, type == kTapetrailLocation ? "export location"
                                       : type == kTapetrailShelf  ? "media shelf"
                                                                  : "library");
}

YSDKResult ysdk::tracking::containerNamedByPolicy(Store& store, int64_t id) {
    Statement naming(store.handle(),
                     "SELECT name, 'as the one its media go in' FROM tapetrail_policies WHERE container_id = ?1",
                     {id});
    return refuseNamedByPolicy(naming, "container");
}

// ---------------------------------------------------------------------------
// Policies

YSDKResult YSDKGetTapetrailPolicies(_YTapetrailPolicyInfo** records, int32_t* count) {
    return listRows("YSDKGetTapetrailPolicies", {}, "SELECT id, name, rule_id FROM tapetrail_policies ORDER BY id",
                    {}, records, count, [](const Row& row, _YTapetrailPolicyInfo& policy) {
                        policy.id = row.integer("id");
                        copyText(policy.name, row.text("name"));
                        policy.ruleId = row.integer("rule_id");
                        return true;
                    });
}

YSDKResult YSDKSetTapetrailPolicy(const _YSetTapetrailPolicyParameters* request, _YSetTapetrailPolicyInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKSetTapetrailPolicy", policyFields(*request));
    if (!call.code() && !info) return kCode<"BadRequest">;
    return writeCall(call, [&](Store& store) -> YSDKResult {
        if (request->operation != kTrackingCreate && request->operation != kTrackingModify)
            return kCode<"UnknownOperation">;
        if (YSDKResult refused = checkDefinition(store, *request)) return refused;
        return request->operation == kTrackingCreate ? createPolicy(store, *request) : modifyPolicy(store, *request);
    });
}

YSDKResult YSDKGetTapetrailPolicyDefinition(int policyId, _YSetTapetrailPolicyParameters* definition) {
    Call call("YSDKGetTapetrailPolicyDefinition", {{"policy.id", std::to_string(policyId)}});
    if (call.code()) return call.code();
    if (!definition) return kCode<"BadRequest">;
    ReadTransaction reading(call.store());
    return readDefinition(call.store(), policyId, definition);
}

YSDKResult YSDKTapetrail(const _YTapetrailParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Fields fields{{"operation", hex(request->operation)}};
    addPair(fields, "policy", request->policyId, FieldText(request->policyName));
    Call call("YSDKTapetrail", std::move(fields));
    const int64_t policy = request->policyId;
    return writeCall(call, [&](Store& store) -> YSDKResult {
        if (request->operation != kTapetrailRun && request->operation != kTapetrailClone)
            return kCode<"UnknownOperation">;
        if (YSDKResult missing = rowExists(store, "SELECT 1 FROM tapetrail_policies WHERE id = ?1", {policy},
                                           kCode<"NoSuchTapetrailPolicy">))
            return missing;
        return request->operation == kTapetrailRun ? runPolicy(store, policy)
                                                   : clonePolicy(store, policy, FieldText(request->policyName));
    });
}

YSDKResult YSDKDeleteTapetrailPolicy(const _YDeleteTapetrailPolicyParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKDeleteTapetrailPolicy", pairFields({{"policy", request->id, FieldText(request->name)}}));
    const int64_t policy = request->id;
    return writeCall(call, [&](Store& store) -> YSDKResult {
        if (YSDKResult missing = rowExists(store, "SELECT 1 FROM tapetrail_policies WHERE id = ?1", {policy},
                                           kCode<"NoSuchTapetrailPolicy">))
            return missing;
        if (YSDKResult open = refuseWithOpenAction(store, policy)) return open;
        return runStatement(store, "DELETE FROM tapetrail_policies WHERE id = ?1", {policy}) ? 0
                                                                                             : kCode<"StoreFailure">;
    });
}

// ---------------------------------------------------------------------------
// Actions

YSDKResult YSDKGetTRActions(_YTRActionInfo** records, int32_t* count) {
    return listRows("YSDKGetTRActions", {},
                    "SELECT a.id, p.name FROM tapetrail_actions a JOIN tapetrail_policies p ON p.id = a.policy_id "
                    "ORDER BY a.id",
                    {}, records, count, [](const Row& row, _YTRActionInfo& action) {
                        action.id = row.integer("id");
                        copyText(action.policyName, row.text("name"));
                        return true;
                    });
}

YSDKResult YSDKSetTRAction(const _YSetTRActionParameters* request, _YSetTRActionInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Fields fields{{"action.id", std::to_string(request->actionId)},
                  {"media", joined(request->mediaIds, "|")},
                  {"container.id", std::to_string(request->containerId)},
                  {"operation", hex(request->operation)}};
    Call call("YSDKSetTRAction", std::move(fields));
    if (!call.code() && !info) return kCode<"BadRequest">;
    return writeCall(call, [&](Store& store) { return actionCommand(store, *request); });
}
