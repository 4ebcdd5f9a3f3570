// The stand-in's media tracking calls refuse what the Hubserve refuses,
// whatever a command checked before: names taken, places that do not exist,
// operations they do not know, what is in use; a modification keeps what it
// leaves empty or 0; a run picks the media its policy moves.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Tracking.h"

namespace tracking_calls_test {

using ysdk::kCode;
using ysdk::tracking::ActionState;

template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
}

class TrackingCallsTest : public ytest::HubserveSessionTest {
protected:
    TrackingCallsTest() : HubserveSessionTest({"tracking.sql"}) {}

    template <typename Element>
    static std::vector<std::string> names(YSDKResult (*list)(Element**, int32_t*)) {
        Element* items = nullptr;
        int32_t count = 0;
        EXPECT_EQ(list(&items, &count), 0);
        std::vector<std::string> found;
        for (int32_t i = 0; i < count; ++i) found.emplace_back(items[i].name);
        delete[] items;
        return found;
    }
    template <typename Element>
    static std::vector<int> ids(YSDKResult (*list)(Element**, int32_t*)) {
        Element* items = nullptr;
        int32_t count = 0;
        EXPECT_EQ(list(&items, &count), 0);
        std::vector<int> found;
        for (int32_t i = 0; i < count; ++i) found.push_back(items[i].id);
        delete[] items;
        return found;
    }

    static YSDKResult setLocation(int operation, int id, const char* name, int type, const char* description = "") {
        _YSetLocationParameters request;
        request.operation = operation;
        request.id = id;
        Put(request.name, name);
        request.type = type;
        Put(request.description, description);
        _YSetLocationInfo info;
        return YSDKSetLocation(&request, &info);
    }
    static YSDKResult setContainer(int operation, int id, const char* name, int capacity) {
        _YSetContainerParameters request;
        request.operation = operation;
        request.id = id;
        Put(request.name, name);
        request.capacity = capacity;
        _YSetContainerInfo info;
        return YSDKSetContainer(&request, &info);
    }
    // Nightly Vault's definition: Tape Library 1 to Offsite Vault, SP_Daily's Primary copy.
    static _YSetTapetrailPolicyParameters policy(const char* name) {
        _YSetTapetrailPolicyParameters request;
        request.operation = 1;
        Put(request.name, name);
        request.sources.push_back({1, "Tape Library 1", 0x11});
        request.destination = {1, "Offsite Vault", 2};
        request.copies.push_back({1, 1, "SP_Daily", "Primary"});
        return request;
    }
    static YSDKResult setPolicy(const _YSetTapetrailPolicyParameters& request) {
        _YSetTapetrailPolicyInfo info;
        return YSDKSetTapetrailPolicy(&request, &info);
    }
    static YSDKResult tapetrail(int policyId, int operation, const char* name = "") {
        _YTapetrailParameters request;
        request.policyId = policyId;
        request.operation = operation;
        Put(request.policyName, name);
        return YSDKTapetrail(&request);
    }
    // The barcodes of the media that lie at Offsite Vault, in the order of the listing.
    static std::vector<std::string> atOffsiteVault() {
        _YGetMediaParameters request;
        request.selector = 7;
        request.exportLocationId = 1;
        _YMediaInfo* media = nullptr;
        int32_t count = 0;
        EXPECT_EQ(YSDKGetMedia(&request, &media, &count), 0);
        std::vector<std::string> barcodes;
        for (int32_t i = 0; i < count; ++i) barcodes.emplace_back(media[i].barcode);
        delete[] media;
        return barcodes;
    }
    static YSDKResult action(int actionId, int operation) {
        _YSetTRActionParameters request;
        request.actionId = actionId;
        request.operation = operation;
        _YSetTRActionInfo info;
        return YSDKSetTRAction(&request, &info);
    }
};

TEST_F(TrackingCallsTest, OperationsARequestCannotCarryAreRefused) {
    _YSetMediaShelfParameters shelf;
    Put(shelf.name, "Shelf X");
    _YSetMediaShelfInfo shelfInfo;
    _YSetIronMountainParameters iron;
    Put(iron.name, "IM-9");
    _YSetIronMountainInfo ironInfo;
    _YSetTapetrailPolicyParameters unknownPolicy = policy("P");
    unknownPolicy.operation = 2;
    const YSDKResult unknown = kCode<"UnknownOperation">;
    EXPECT_EQ(setLocation(0, 0, "Somewhere", 4), unknown);
    EXPECT_EQ(setContainer(0, 0, "Bin", 1), unknown);
    EXPECT_EQ(YSDKSetMediaShelf(&shelf, &shelfInfo), unknown);
    EXPECT_EQ(YSDKSetIronMountain(&iron, &ironInfo), unknown);
    EXPECT_EQ(setPolicy(unknownPolicy), unknown);
    EXPECT_EQ(tapetrail(1, 0), unknown);
    ASSERT_EQ(tapetrail(1, 0x62), 0);
    EXPECT_EQ(action(1, 0), unknown);
    EXPECT_EQ(action(1, 0x5f), unknown);
    // A location is created stationary (4) or transit (8) only.
    EXPECT_EQ(setLocation(1, 0, "Somewhere", 6), kCode<"BadRequest">);
    EXPECT_EQ(names(YSDKGetLocations), (std::vector<std::string>{"Offsite Vault", "Courier Van", "offsite vault"}));
}

TEST_F(TrackingCallsTest, AModificationKeepsWhatItLeavesEmptyOrZero) {
    ASSERT_EQ(setLocation(3, 2, "", 0, "By road"), 0);
    ASSERT_EQ(setLocation(3, 2, "Lorry", 0, ""), 0);
    ASSERT_EQ(setLocation(3, 3, "", 8, ""), 0);
    _YLocationInfo* locations = nullptr;
    int32_t count = 0;
    ASSERT_EQ(YSDKGetLocations(&locations, &count), 0);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(locations[1].name, "Lorry");
    EXPECT_EQ(locations[1].type, 10);
    EXPECT_STREQ(locations[2].name, "offsite vault");
    EXPECT_EQ(locations[2].type, 10);
    delete[] locations;
    EXPECT_EQ(setLocation(3, 2, "OFFSITE VAULT", 0), kCode<"LocationExists">);
    EXPECT_EQ(setLocation(3, 2, "", 5), kCode<"BadRequest">);
    EXPECT_EQ(setLocation(3, 99, "Cellar", 0), kCode<"NoSuchLocation">);

    ASSERT_EQ(setContainer(3, 1, "", 0), 0);
    ASSERT_EQ(setContainer(3, 1, "Box One", 0), 0);
    EXPECT_EQ(setContainer(3, 1, "crate", 0), kCode<"ContainerExists">);
    EXPECT_EQ(setContainer(3, 9, "Bin", 0), kCode<"NoSuchContainer">);
    EXPECT_EQ(names(YSDKGetContainers), (std::vector<std::string>{"Box One", "Crate", "CRATE"}));
}

TEST_F(TrackingCallsTest, IdsOfDeletedPlacesAreNotGivenAgain) {
    ASSERT_EQ(setLocation(1, 0, "Cellar", 4), 0);
    _YDeleteLocationParameters location;
    location.id = 4;
    ASSERT_EQ(YSDKDeleteLocation(&location), 0);
    ASSERT_EQ(setLocation(1, 0, "Attic", 8), 0);
    EXPECT_EQ(ids(YSDKGetLocations), (std::vector<int>{1, 2, 3, 5}));

    // A shelf is a library: its name is free among the libraries too.
    _YSetMediaShelfParameters shelf;
    shelf.operation = 0x10;
    Put(shelf.name, "Shelf Z");
    _YSetMediaShelfInfo info;
    ASSERT_EQ(YSDKSetMediaShelf(&shelf, &info), 0);
    EXPECT_EQ(YSDKSetMediaShelf(&shelf, &info), kCode<"ShelfExists">);
    Put(shelf.name, "TAPE LIBRARY 1");
    EXPECT_EQ(YSDKSetMediaShelf(&shelf, &info), kCode<"ShelfExists">);
    _YDeleteMediaShelfParameters gone;
    gone.id = 62;
    ASSERT_EQ(YSDKDeleteMediaShelf(&gone), 0);
    Put(shelf.name, "Shelf Y");
    ASSERT_EQ(YSDKSetMediaShelf(&shelf, &info), 0);
    EXPECT_EQ(ids(YSDKGetMediaShelves), (std::vector<int>{60, 61, 63}));
    EXPECT_EQ(YSDKDeleteMediaShelf(&gone), kCode<"NoSuchShelf">);
    gone.id = 1;  // a library, not a shelf
    EXPECT_EQ(YSDKDeleteMediaShelf(&gone), kCode<"NoSuchShelf">);
}

TEST_F(TrackingCallsTest, ADefinitionNamesOnlyWhatExists) {
    struct Case {
        const char* what;
        void (*change)(_YSetTapetrailPolicyParameters&);
        YSDKResult answer;
    };
    const Case cases[] = {
        {"a name taken in another case", [](auto& r) { Put(r.name, "weekly"); }, kCode<"TapetrailPolicyExists">},
        {"no name", [](auto& r) { r.name[0] = '\0'; }, kCode<"BadRequest">},
        {"a library source that does not exist", [](auto& r) { r.sources[0].id = 99; }, kCode<"NoSuchLibrary">},
        {"a shelf as a library source", [](auto& r) { r.sources[0].id = 60; }, kCode<"NoSuchLibrary">},
        {"a library as a shelf source", [](auto& r) { r.sources[0].type = 0x21; }, kCode<"NoSuchShelf">},
        {"a source location that does not exist", [](auto& r) { r.sources.push_back({9, "", 2}); },
         kCode<"NoSuchLocation">},
        {"a source of no known type", [](auto& r) { r.sources[0].type = 100; }, kCode<"BadRequest">},
        {"every place as the destination", [](auto& r) { r.destination.id = -1; }, kCode<"NoSuchLocation">},
        {"a stationary transit location", [](auto& r) { r.transit.id = 3; }, kCode<"LocationNotTransit">},
        {"a transit location that does not exist", [](auto& r) { r.transit.id = 8; }, kCode<"NoSuchLocation">},
        {"a storage policy that does not exist", [](auto& r) { r.copies[0].storagePolicyId = 9; },
         kCode<"NoSuchStoragePolicy">},
        {"a copy of another policy", [](auto& r) { r.copies[0].copyId = 3; }, kCode<"NoSuchCopy">},
        {"a container that does not exist", [](auto& r) { r.containerId = 9; }, kCode<"NoSuchContainer">},
    };
    for (const Case& c : cases) {
        _YSetTapetrailPolicyParameters request = policy("New");
        c.change(request);
        EXPECT_EQ(setPolicy(request), c.answer) << c.what;
    }
    _YSetTapetrailPolicyParameters all = policy("Everything");
    all.sources = {{-1, "all", 0x11}, {-1, "all", 0x21}, {-1, "all", 2}};
    all.destination = {0, "any", 0x11};
    all.transit = {2, "Courier Van", 0};
    all.copies = {{0, 0, "all", ""}};
    all.containerId = 1;
    EXPECT_EQ(setPolicy(all), 0);

    _YSetTapetrailPolicyParameters change = policy("Nightly Vault");
    change.operation = 3;
    change.policyId = 1;
    EXPECT_EQ(setPolicy(change), kCode<"BadRequest">) << "without its rule id";
    change.rule.values[0] = 11;
    EXPECT_EQ(setPolicy(change), 0);
    change.policyId = 99;
    EXPECT_EQ(setPolicy(change), kCode<"NoSuchTapetrailPolicy">);
    EXPECT_EQ(names(YSDKGetTapetrailPolicies),
              (std::vector<std::string>{"Nightly Vault", "Weekly", "WEEKLY", "Everything"}));
}

// The stored definition comes back as the request that writes it again, with
// the names of its places, copies and container; a changed policy keeps a
// destination and a source.
TEST_F(TrackingCallsTest, TheStoredDefinitionIsTheRequestThatWritesIt) {
    _YSetTapetrailPolicyParameters written = policy("Everything");
    Put(written.description, "All of it");
    written.flags = 0x37;
    written.sources = {{-1, "ALL", 0x11}, {60, "shelf a", 0x21}, {2, "courier van", 2}};
    written.destination = {0, "any", 0x11};
    written.transit = {2, "Courier Van", 0};
    written.copies = {{1, 0, "SP_Daily", "ALL"}, {2, 3, "sp_weekly", "primary"}, {0, 0, "all", ""}};
    written.rule.values[2] = 0x60010;
    written.rule.values[5] = 4;
    written.rule.values[12] = -1;
    written.quitTime = 45;
    written.delayTime = 30;
    written.containerId = 1;
    ASSERT_EQ(setPolicy(written), 0);

    _YSetTapetrailPolicyParameters stored;
    ASSERT_EQ(YSDKGetTapetrailPolicyDefinition(4, &stored), 0);
    EXPECT_EQ(stored.policyId, 4);
    EXPECT_EQ(stored.operation, 3);
    EXPECT_STREQ(stored.name, "Everything");
    EXPECT_STREQ(stored.description, "All of it");
    EXPECT_EQ(stored.flags, 0x37);
    const auto place = [](const _YLocationInfo& p) {
        return std::to_string(p.type) + ":" + std::to_string(p.id) + ":" + p.name;
    };
    std::vector<std::string> sources;
    for (const _YLocationInfo& source : stored.sources) sources.push_back(place(source));
    EXPECT_EQ(sources, (std::vector<std::string>{"17:-1:all", "33:60:Shelf A", "2:2:Courier Van"}));
    EXPECT_EQ(place(stored.destination), "17:0:any");
    EXPECT_EQ(place(stored.transit), "0:2:Courier Van");
    std::vector<std::string> copies;
    for (const _YTRSPCopyInfo& copy : stored.copies)
        copies.push_back(std::to_string(copy.storagePolicyId) + ":" + copy.storagePolicyName + "/" +
                         std::to_string(copy.copyId) + ":" + copy.copyName);
    EXPECT_EQ(copies, (std::vector<std::string>{"1:SP_Daily/0:all", "2:SP_Weekly/3:Primary", "0:all/0:all"}));
    const std::vector<int> rule(std::begin(stored.rule.values), std::end(stored.rule.values));
    EXPECT_EQ(rule, (std::vector<int>{stored.rule.values[0], 0, 0x60010, 0, 0, 4, 0, 0, 0, 0, 0, 0, -1, 0, 0}));
    EXPECT_NE(stored.rule.values[0], 0);
    EXPECT_EQ(stored.quitTime, 45);
    EXPECT_EQ(stored.delayTime, 30);
    EXPECT_EQ(stored.containerId, 1);
    EXPECT_STREQ(stored.containerName, "Box 1");

    // Written again as it came, it stays as it was.
    ASSERT_EQ(setPolicy(stored), 0);
    _YSetTapetrailPolicyParameters again;
    ASSERT_EQ(YSDKGetTapetrailPolicyDefinition(4, &again), 0);
    EXPECT_EQ(std::memcmp(&again.rule, &stored.rule, sizeof again.rule), 0);
    EXPECT_EQ(again.sources.size(), 3u);
    EXPECT_EQ(again.copies.size(), 3u);

    _YSetTapetrailPolicyParameters noSource = stored;
    noSource.sources.clear();
    EXPECT_EQ(setPolicy(noSource), kCode<"TapetrailPolicyIncomplete">);
    _YSetTapetrailPolicyParameters noDestination = stored;
    noDestination.destination = {};
    EXPECT_EQ(setPolicy(noDestination), kCode<"TapetrailPolicyIncomplete">);
    EXPECT_EQ(YSDKGetTapetrailPolicyDefinition(99, &again), kCode<"NoSuchTapetrailPolicy">);
    EXPECT_EQ(YSDKGetTapetrailPolicyDefinition(4, nullptr), kCode<"BadRequest">);
}

// A definition names its destination as the row it names is named now,
// whatever name the request that wrote it carried: a renamed place is named
// anew, and the place that takes its old name is no policy's destination.
TEST_F(TrackingCallsTest, TheDestinationIsNamedAsItsPlaceIsNamedNow) {
    const auto destination = [](int policyId) {
        _YSetTapetrailPolicyParameters stored;
        EXPECT_EQ(YSDKGetTapetrailPolicyDefinition(policyId, &stored), 0);
        return std::to_string(stored.destination.type) + ":" + std::to_string(stored.destination.id) + ":" +
               stored.destination.name;
    };
    _YSetTapetrailPolicyParameters toShelf = policy("To The Shelf");
    toShelf.destination = {60, "shelf a", 0x21};
    ASSERT_EQ(setPolicy(policy("To The Vault")), 0);
    ASSERT_EQ(setPolicy(toShelf), 0);
    EXPECT_EQ(destination(4), "2:1:Offsite Vault");
    EXPECT_EQ(destination(5), "33:60:Shelf A");

    // Renamed, Offsite Vault leaves its old name to its twin offsite vault (3).
    ASSERT_EQ(setLocation(3, 1, "Old Vault", 0), 0);
    _YSetMediaShelfParameters shelf;
    shelf.operation = 0xf;
    shelf.id = 60;
    Put(shelf.name, "Shelf Z");
    _YSetMediaShelfInfo shelfInfo;
    ASSERT_EQ(YSDKSetMediaShelf(&shelf, &shelfInfo), 0);
    EXPECT_EQ(destination(4), "2:1:Old Vault");
    EXPECT_EQ(destination(5), "33:60:Shelf Z");

    // Written back as it came, the definition keeps the place it named.
    _YSetTapetrailPolicyParameters stored;
    ASSERT_EQ(YSDKGetTapetrailPolicyDefinition(4, &stored), 0);
    ASSERT_EQ(setPolicy(stored), 0);
    EXPECT_EQ(destination(4), "2:1:Old Vault");
    // A policy without a destination names none.
    EXPECT_EQ(destination(2), "0:0:");
}

TEST_F(TrackingCallsTest, ARunMovesTheMediaItsPolicyChooses) {
    // BC0001 and MD01..MD03 hold SP_Daily's Primary copy in Tape Library 1;
    // MD04 its Offsite copy; MD05 lies exported at Offsite Vault already.
    // Each holds a part of job 60.
    changeHubcell(
        "INSERT INTO media(id, library_id, barcode, copy_id, exported, export_location_id) VALUES "
        "(11, 1, 'MD01', 1, 0, NULL), (12, 1, 'MD02', 1, 0, NULL), (13, 1, 'MD03', 1, 0, NULL), "
        "(14, 1, 'MD04', 2, 0, NULL), (15, 1, 'MD05', 1, 1, 1);"
        "INSERT INTO job_copies(job_id, copy_id) VALUES (60, 2);"
        "INSERT INTO media_jobs(media_id, job_id) VALUES (11, 60), (12, 60), (13, 60), (14, 60), (15, 60);"
        "UPDATE tapetrail_rules SET media_count = 3 WHERE id = 11;");
    ASSERT_EQ(tapetrail(1, 0x62), 0);
    ASSERT_EQ(tapetrail(1, 0x62), 0);
    ASSERT_EQ(tapetrail(1, 0x62), 0);  // nothing is left to move: no action
    std::vector<ysdk::admin::JournalEntry> none;
    EXPECT_EQ(ids(YSDKGetTRActions), (std::vector<int>{1, 2}));
    // The first action holds three media, the second the fourth: the actions
    // reach with them, and a medium not theirs is refused.
    _YSetTRActionParameters request;
    request.actionId = 2;
    request.operation = 0x78;
    request.mediaIds = {11};
    _YSetTRActionInfo info;
    EXPECT_EQ(YSDKSetTRAction(&request, &info), kCode<"MediaNotInAction">);
    request.mediaIds = {13};
    EXPECT_EQ(YSDKSetTRAction(&request, &info), 0);
    EXPECT_EQ(action(1, 0x5e), kCode<"TRActionStateRefused">) << "no return before a reach";
    EXPECT_EQ(action(1, 0x5c), 0);
    EXPECT_EQ(action(1, 0x5c), kCode<"TRActionStateRefused">) << "not twice";
    EXPECT_EQ(action(9, 0x5c), kCode<"NoSuchTRAction">);
    EXPECT_EQ(atOffsiteVault(), (std::vector<std::string>{"BC0001", "MD01", "MD02", "MD05"}));

    // A clone takes the definition under its new name: its run moves MD06,
    // which came after; a policy without a destination moves nothing.
    changeHubcell("INSERT INTO media(id, library_id, barcode, copy_id) VALUES (16, 1, 'MD06', 1);"
                  "INSERT INTO media_jobs(media_id, job_id) VALUES (16, 60);");
    EXPECT_EQ(tapetrail(1, 0x73, "NIGHTLY vault"), kCode<"TapetrailPolicyExists">);
    ASSERT_EQ(tapetrail(1, 0x73, "Nightly Copy"), 0);
    ASSERT_EQ(tapetrail(4, 0x62), 0);
    ASSERT_EQ(tapetrail(2, 0x62), 0);
    EXPECT_EQ(ids(YSDKGetTRActions), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tapetrail(9, 0x62), kCode<"NoSuchTapetrailPolicy">);
}

// An action does nothing while a medium it holds shares its barcode with
// another medium (a store from before kept such twins): named or among all
// the action's media, the medium is refused, naming both, and none moves.
TEST_F(TrackingCallsTest, AnActionOnAMediumWhoseBarcodeNamesTwoMediaIsRefused) {
    ASSERT_EQ(tapetrail(1, 0x62), 0);
    ASSERT_EQ(ids(YSDKGetTRActions), std::vector<int>{1});
    ASSERT_EQ(hubcellNumber("SELECT count(*) FROM tapetrail_action_media WHERE action_id = 1 AND media_id = 1"), 1);
    changeHubcell("INSERT INTO media(id, library_id, barcode, location, status, kept_barcode_twin) "
                  "VALUES (21, 1, 'bc0001', 'Slot 30', 'Full', 1);");
    const std::vector<std::string> before = atOffsiteVault();
    for (const std::vector<int>& named : {std::vector<int>{1}, std::vector<int>{}}) {
        for (int operation : {0x5d, 0x5c, 0x78}) {
            _YSetTRActionParameters request;
            request.actionId = 1;
            request.operation = operation;
            request.mediaIds = named;
            request.containerId = 1;
            _YSetTRActionInfo info;
            EXPECT_EQ(YSDKSetTRAction(&request, &info), kCode<"BarcodeTwins">) << operation << " " << named.size();
            EXPECT_STREQ(YSDKGetLastErrorString(),
                         "The barcode BC0001 names 2 media: BC0001 (Slot 1, Tape Library 1) and bc0001 (Slot 30, "
                         "Tape Library 1). The Hubserve acts on none of them: give all but one another barcode "
                         "first.");
        }
    }
    EXPECT_EQ(atOffsiteVault(), before);
    EXPECT_EQ(hubcellText("SELECT state FROM tapetrail_actions WHERE id = 1"), "Pending");
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media WHERE container_id IS NOT NULL"), 0);
}

// A medium on its way in an open action lies where the action expects it:
// no road but the action's own commands moves it. An export of it is
// refused, an import leaves it in its port, and another action that would
// put it back is refused, each naming the medium and the action; once the
// action is no longer open, each goes on.
TEST_F(TrackingCallsTest, AMediumOnItsWayInAnOpenActionMovesWithItsActionAlone) {
    const std::string held = "The medium BC0001 is on its way in the open Tapetrail action 1 of the policy Nightly "
                             "Vault: reach or abort the action first (yoperation traction).";
    const auto where = [this] {
        return hubcellText("SELECT library_id || ':' || exported || ':' || COALESCE(export_location_id, '-') FROM "
                           "media WHERE id = 1");
    };
    ASSERT_EQ(tapetrail(1, 0x62), 0);
    ASSERT_EQ(hubcellNumber("SELECT count(*) FROM tapetrail_action_media WHERE action_id = 1 AND media_id = 1"), 1);
    _YMediaExportParams exporting;
    exporting.libraryId = 1;
    exporting.mediaIds = {1};
    exporting.operation = 5;
    exporting.exportLocation = "Courier Van";
    EXPECT_EQ(YSDKMediaExport(&exporting), kCode<"TapetrailActionOpen">);
    EXPECT_STREQ(YSDKGetLastErrorString(), held.c_str());
    EXPECT_EQ(where(), "1:0:-");

    // Picked to the transit location, it does not come back by an import.
    changeHubcell("UPDATE tapetrail_policies SET transit_location_id = 2 WHERE id = 1;"
                  "INSERT INTO port_media(library_id, barcode, media_type) VALUES (1, 'BC0001', 'LTO-8');");
    ASSERT_EQ(action(1, 0x5d), 0);
    ASSERT_EQ(where(), "1:1:2");
    _YLibraryControlParams import;
    import.libraryId = 1;
    import.operation = 0x28;
    EXPECT_EQ(YSDKLibraryControl(&import), kCode<"TapeLeftInPort">);
    EXPECT_STREQ(YSDKGetLastErrorString(), ("The tape BC0001 stays in the import/export port: " + held).c_str());
    EXPECT_EQ(where(), "1:1:2");

    // Reached, it is on its way in the action of another policy, whose source
    // is Offsite Vault: the first action does not put it back.
    ASSERT_EQ(action(1, 0x5c), 0);
    ASSERT_EQ(where(), "1:1:1");
    _YSetTapetrailPolicyParameters back = policy("Back Home");
    back.sources = {{1, "Offsite Vault", 2}};
    back.destination = {0, "any", 0x11};
    ASSERT_EQ(setPolicy(back), 0);
    ASSERT_EQ(tapetrail(4, 0x62), 0);
    ASSERT_EQ(hubcellNumber("SELECT count(*) FROM tapetrail_action_media WHERE action_id = 2 AND media_id = 1"), 1);
    for (int command : {0x5e, 0x61}) {
        EXPECT_EQ(action(1, command), kCode<"TapetrailActionOpen">) << command;
        EXPECT_STREQ(YSDKGetLastErrorString(),
                     "The medium BC0001 is on its way in the open Tapetrail action 2 of the policy Back Home: reach or "
                     "abort the action first (yoperation traction).");
        EXPECT_EQ(where(), "1:1:1");
        EXPECT_EQ(hubcellText("SELECT state FROM tapetrail_actions WHERE id = 1"), "Reached");
    }
    ASSERT_EQ(action(2, 0x60), 0);
    EXPECT_EQ(action(1, 0x5e), 0);
    EXPECT_EQ(where(), "1:0:-");
}

// The rule's media count: at most that many of the media the run may move,
// those of the lowest ids first; 0 moves them all.
TEST_F(TrackingCallsTest, ARunMovesAtMostTheRulesMediaCount) {
    // BC0001, MD01 and MD02 hold SP_Daily's Primary copy, and parts of its job 60, in Tape Library 1.
    changeHubcell("INSERT INTO media(id, library_id, barcode, copy_id) VALUES (11, 1, 'MD01', 1), (12, 1, 'MD02', 1);"
                  "INSERT INTO media_jobs(media_id, job_id) VALUES (11, 60), (12, 60);");
    struct Case {
        int count;
        std::vector<std::string> moved;
    } cases[] = {
        {0, {"BC0001", "MD01", "MD02"}},
        {1, {"BC0001"}},
        {2, {"BC0001", "MD01"}},
        {3, {"BC0001", "MD01", "MD02"}},
        {4, {"BC0001", "MD01", "MD02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        changeHubcell("UPDATE tapetrail_rules SET media_count = " + std::to_string(c.count) + " WHERE id = 11;");
        ASSERT_EQ(tapetrail(1, 0x62), 0);
        const int made = ids(YSDKGetTRActions).back();
        ASSERT_EQ(action(made, 0x5c), 0);
        EXPECT_EQ(atOffsiteVault(), c.moved);
        // Back where they lay, for the next run.
        ASSERT_EQ(action(made, 0x5e), 0);
        EXPECT_TRUE(atOffsiteVault().empty());
    }
}

// Each refusal names what holds the place: the policy that names it (and as
// what), or the tape that lies there, and the way on.
TEST_F(TrackingCallsTest, WhatIsInUseIsNotDeleted) {
    const auto refusedNaming = [](YSDKResult answer, const std::string& text) {
        EXPECT_EQ(answer, kCode<"TrackingPlaceInUse">);
        EXPECT_EQ(std::string(YSDKGetLastErrorString()), text);
    };
    _YDeleteLocationParameters location;
    location.id = 1;  // Nightly Vault's destination
    refusedNaming(YSDKDeleteLocation(&location),
                  "The Tapetrail policy Nightly Vault names the export location as its destination: change the "
                  "policy or delete it first (ymodify trp, ydelete trp).");
    changeHubcell("UPDATE media SET exported = 1, export_location_id = 2 WHERE id = 1;"
                  "UPDATE media SET container_id = 2 WHERE id = 2;");
    location.id = 2;  // BC0001 lies there
    EXPECT_EQ(YSDKDeleteLocation(&location), kCode<"TrackingPlaceInUse">);
    _YDeleteContainerParameters container;
    container.id = 2;  // holds BC0002
    refusedNaming(YSDKDeleteContainer(&container),
                  "The container Crate holds the medium BC0002: take it out first (yoperation traction -cmd "
                  "container, without -container, takes an action's media out), or bring it back into its library "
                  "(ylibrary import).");
    _YSetTapetrailPolicyParameters boxed = policy("Boxed");
    boxed.containerId = 3;
    boxed.sources = {{60, "Shelf A", 0x21}};
    boxed.transit = {2, "Courier Van", 2};
    ASSERT_EQ(setPolicy(boxed), 0);
    container.id = 3;  // Boxed names it
    refusedNaming(YSDKDeleteContainer(&container),
                  "The Tapetrail policy Boxed names the container as the one its media go in: change the policy or "
                  "delete it first (ymodify trp, ydelete trp).");
    _YDeleteMediaShelfParameters shelf;
    shelf.id = 60;  // Boxed's source
    refusedNaming(YSDKDeleteMediaShelf(&shelf),
                  "The Tapetrail policy Boxed names the media shelf as a source: change the policy or delete it "
                  "first (ymodify trp, ydelete trp).");
    location.id = 2;  // Boxed's transit location
    refusedNaming(YSDKDeleteLocation(&location),
                  "The Tapetrail policy Boxed names the export location as its transit location: change the policy "
                  "or delete it first (ymodify trp, ydelete trp).");
    _YDeleteTapetrailPolicyParameters gone;
    gone.id = 4;
    ASSERT_EQ(YSDKDeleteTapetrailPolicy(&gone), 0);
    EXPECT_EQ(YSDKDeleteTapetrailPolicy(&gone), kCode<"NoSuchTapetrailPolicy">);
    EXPECT_EQ(YSDKDeleteContainer(&container), 0);
    EXPECT_EQ(YSDKDeleteMediaShelf(&shelf), 0);
    _YDeleteIronMountainParameters iron;
    iron.id = 2;
    EXPECT_EQ(YSDKDeleteIronMountain(&iron), 0);
    EXPECT_EQ(YSDKDeleteIronMountain(&iron), kCode<"NoSuchIronMountain">);
    EXPECT_EQ(names(YSDKGetIronMountains), std::vector<std::string>{"IM-0001"});
}

// A container's capacity is a limit: an action's command puts no more media
// in it than its capacity, at the limit it fits, and a modification does not
// set the capacity below what it holds. A medium put in a container leaves
// its drive, so that no drive holds a boxed tape.
TEST_F(TrackingCallsTest, AContainerHoldsNoMoreThanItsCapacityAndABoxedTapeLeavesItsDrive) {
    // BC0001 (job 60, in Drive 1) and MD01 of SP_Daily's Primary in Tape
    // Library 1, in one action of Nightly Vault; Crate (2) holds BC0002 and
    // has room for one more.
    changeHubcell("INSERT INTO media(id, library_id, barcode, copy_id, location, status) VALUES "
                  "(11, 1, 'MD01', 1, 'Slot 3', 'Active');"
                  "INSERT INTO media_jobs(media_id, job_id) VALUES (11, 60);"
                  "UPDATE drives SET media_id = 1 WHERE id = 1;"
                  "UPDATE containers SET capacity = 2 WHERE id = 2;"
                  "UPDATE media SET container_id = 2 WHERE id = 2;");
    ASSERT_EQ(tapetrail(1, 0x62), 0);
    _YSetTRActionParameters request;
    request.actionId = 1;
    request.operation = 0x78;
    request.containerId = 2;
    _YSetTRActionInfo info;
    EXPECT_EQ(YSDKSetTRAction(&request, &info), kCode<"ContainerFull">) << "three media in a crate of two";
    EXPECT_STREQ(YSDKGetLastErrorString(), "The container Crate would hold 3 media with a capacity of 2: take media "
                                           "out of it, or give it a larger capacity.");
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media WHERE container_id = 2"), 1) << "nothing changed";
    EXPECT_EQ(hubcellNumber("SELECT media_id FROM drives WHERE id = 1"), 1);
    request.mediaIds = {1};
    ASSERT_EQ(YSDKSetTRAction(&request, &info), 0) << "two media in a crate of two";
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media WHERE container_id = 2"), 2);
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM drives WHERE media_id = 1"), 0) << "the boxed tape left its drive";
    EXPECT_EQ(setContainer(3, 2, "", 1), kCode<"ContainerFull">) << "a capacity below what it holds";
    EXPECT_EQ(hubcellNumber("SELECT capacity FROM containers WHERE id = 2"), 2);
    EXPECT_EQ(setContainer(3, 2, "", 3), 0);
    // Out of the container, MD01 goes where the crate's capacity allows.
    request.mediaIds = {11};
    EXPECT_EQ(YSDKSetTRAction(&request, &info), 0);
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media WHERE container_id = 2"), 3);
}

// An export location that tapes came back from is deleted, and they keep no
// mark of it; one that a tape lies at (exported there, or boxed at it), or
// that an action would put a tape back to, is not, and the refusal names the
// tape or the action.
TEST_F(TrackingCallsTest, ALocationTapesCameBackFromIsDeletedAndOneATapeLiesAtOrReturnsToIsRefusedNamingIt) {
    // BC0002 came back from offsite vault (3); BC0001 lies exported there.
    changeHubcell("UPDATE media SET export_location_id = 3 WHERE id = 2;"
                  "UPDATE media SET exported = 1, export_location_id = 3 WHERE id = 1;");
    _YDeleteLocationParameters location;
    location.id = 3;
    EXPECT_EQ(YSDKDeleteLocation(&location), kCode<"TrackingPlaceInUse">);
    EXPECT_STREQ(YSDKGetLastErrorString(),
                 "The export location offsite vault holds the medium BC0001: bring it back first (ylibrary import).");
    // Boxed at it, BC0001 still lies there.
    changeHubcell("UPDATE media SET exported = 0, container_id = 2 WHERE id = 1;");
    EXPECT_EQ(YSDKDeleteLocation(&location), kCode<"TrackingPlaceInUse">);
    // An action that picked BC0001 from there, to Courier Van, would put it back there.
    changeHubcell("UPDATE media SET container_id = NULL, exported = 1, export_location_id = 2 WHERE id = 1;"
                  "INSERT INTO tapetrail_actions(id, policy_id, state) VALUES (5, 1, 'Picked');"
                  "INSERT INTO tapetrail_action_media(action_id, media_id, from_library_id, from_exported, "
                  "from_location_id) VALUES (5, 1, 1, 1, 3);");
    EXPECT_EQ(YSDKDeleteLocation(&location), kCode<"TrackingPlaceInUse">);
    EXPECT_STREQ(YSDKGetLastErrorString(), "The Tapetrail action 5 would put the medium BC0001 back there: return, "
                                           "roll back or abort the action first (yoperation traction).");
    EXPECT_EQ(action(5, 0x60), 0) << "aborted, it put BC0001 back at offsite vault";
    changeHubcell("UPDATE media SET exported = 0 WHERE id = 1;");
    EXPECT_EQ(YSDKDeleteLocation(&location), 0);
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media WHERE export_location_id IS NOT NULL"), 0);
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM locations WHERE id = 3"), 0);
}

// A relabel onto the barcode of another medium makes that medium's row give
// way only where the label was read, in a library: a medium that a Tapetrail
// action may still move or put back, or one boxed away from its library, is
// another tape, and the relabel is refused, naming it, changing nothing. The
// relabelled medium, which then moves to where its label was read, is not
// moved while on its way in an open action either.
TEST_F(TrackingCallsTest, ARelabelLeavesAMediumOfAnActionOrAwayFromItsLibraryAlone) {
    // OLD777 is a spare of Tape Library 1; BC0002, boxed in Crate at Offsite
    // Vault, is on its way in the open action 5 of Nightly Vault.
    changeHubcell(
        "INSERT INTO media(id, library_id, scratch_pool_id, barcode, location, status, media_type, unique_id) "
        "VALUES (90, 1, 1, 'OLD777', 'Slot 9', 'Spare', 'LTO-8', 'UID-777');"
        "UPDATE media SET container_id = 2, exported = 1, export_location_id = 1 WHERE id = 2;"
        "INSERT INTO tapetrail_actions(id, policy_id, state) VALUES (5, 1, 'Picked');"
        "INSERT INTO tapetrail_action_media(action_id, media_id, from_library_id, from_exported, from_location_id) "
        "VALUES (5, 2, 1, 0, NULL);");
    const auto relabel = [] {
        _YExecuteScriptParams script;
        script.databaseName = "hubserv";
        script.scriptName = "SetMediaBarcode";
        script.mode = 1;
        script.outputFormat = "xls";
        script.inputs = {{0, "BC0002"}, {0, "OLD777"}, {0, "UID-777"}};
        _YExecuteScriptInfo info;
        return YSDKExecuteScript(&script, &info);
    };
    const std::string cannot = ": it cannot make way for the medium of barcode OLD777.";
    const std::string kept = "SELECT (SELECT count(*) FROM media WHERE id = 2 AND barcode = 'BC0002') || ' ' || "
                             "(SELECT count(*) FROM media WHERE id = 90 AND barcode = 'OLD777') || ' ' || "
                             "(SELECT count(*) FROM tapetrail_action_media WHERE action_id = 5)";
    EXPECT_EQ(relabel(), kCode<"BarcodeExists">);
    EXPECT_STREQ(YSDKGetLastErrorString(),
                 ("The medium of barcode BC0002 belongs to the Tapetrail action 5" + cannot).c_str());
    EXPECT_EQ(hubcellText(kept), "1 1 1") << "the action keeps its tape";

    // Once the action returned it, BC0002 still lies boxed, away from its library.
    changeHubcell("UPDATE tapetrail_actions SET state = 'Returned' WHERE id = 5;");
    EXPECT_EQ(relabel(), kCode<"BarcodeExists">);
    EXPECT_STREQ(YSDKGetLastErrorString(),
                 ("The medium of barcode BC0002 lies at Crate, out of its library" + cannot).c_str());
    EXPECT_EQ(hubcellText(kept), "1 1 1");

    // Back in its slot of Tape Library 1, it is the entry of the label read
    // there; but OLD777 is on its way in the open action 6, which picks it.
    changeHubcell("UPDATE media SET container_id = NULL, exported = 0, export_location_id = NULL WHERE id = 2;"
                  "INSERT INTO tapetrail_actions(id, policy_id, state) VALUES (6, 1, 'Pending');"
                  "INSERT INTO tapetrail_action_media(action_id, media_id, from_library_id, from_exported, "
                  "from_location_id) VALUES (6, 90, 1, 0, NULL);");
    EXPECT_EQ(relabel(), kCode<"TapetrailActionOpen">);
    EXPECT_STREQ(YSDKGetLastErrorString(),
                 "The medium OLD777 is on its way in the open Tapetrail action 6 of the policy Nightly Vault: reach "
                 "or abort the action first (yoperation traction).");
    EXPECT_EQ(hubcellText(kept + " || ' ' || (SELECT location FROM media WHERE id = 90)"), "1 1 1 Slot 9");

    // Once that action is aborted, BC0002 gives way.
    changeHubcell("UPDATE tapetrail_actions SET state = 'Aborted' WHERE id = 6;");
    EXPECT_EQ(relabel(), 0);
    EXPECT_EQ(hubcellText("SELECT location FROM media WHERE id = 90 AND barcode = 'BC0002'"), "Slot 2");
}

// What an action's state lets its commands, its policy and the places its
// media came from do, for every state the store keeps: the state each command
// leaves it in, or none where the command is refused.
struct ActionStateCase {
    ActionState state;
    const char* pick;
    const char* reach;
    const char* giveBack;  // return
    const char* rollBack;
    const char* abort;
    const char* suspend;
    const char* box;  // out of its containers
    // Why the policy is not deleted, so that the action's record of where its
    // media lay stays; null where it is deleted.
    const char* holdsPolicy;
    bool holdsPlace;  // the shelf its medium came from is not deleted
};
constexpr const char* kRefused = nullptr;
constexpr const char* kOpenHolds =
    "The Tapetrail policy Nightly Vault has the open action 5 (%s): reach or abort it first (yoperation traction "
    "-tra 5 -cmd reach, or -cmd abort).";
constexpr const char* kReachedHolds =
    "The Tapetrail policy Nightly Vault has the action 5, whose media reached its destination: return them "
    "(yoperation traction -tra 5 -cmd return), or delete the action to leave them there (-cmd delete), first.";
const ActionStateCase kActionStateCases[] = {
    {ActionState::Pending, "Picked", "Reached", kRefused, kRefused, "Aborted", "Pending", "Pending", kOpenHolds,
     true},
    {ActionState::Picked, kRefused, "Reached", kRefused, "Pending", "Aborted", "Picked", "Picked", kOpenHolds, true},
    {ActionState::Reached, kRefused, kRefused, "Returned", "Pending", kRefused, kRefused, "Reached", kReachedHolds,
     true},
    {ActionState::Returned, kRefused, kRefused, kRefused, kRefused, kRefused, kRefused, kRefused, nullptr, false},
    {ActionState::Aborted, kRefused, kRefused, kRefused, kRefused, kRefused, kRefused, kRefused, nullptr, false},
};

class ActionStateTest : public TrackingCallsTest, public ::testing::WithParamInterface<ActionState> {
protected:
    // Action 5 of Nightly Vault in the state, holding BC0001, which it took
    // from the shelf 61; BC0001 lies in Tape Library 1 again.
    void makeAction(ActionState state) {
        changeHubcell(
            "UPDATE media SET library_id = 1, exported = 0, export_location_id = NULL, container_id = NULL "
            "WHERE id = 1;"
            "DELETE FROM tapetrail_actions WHERE id = 5;"
            "INSERT INTO tapetrail_actions(id, policy_id, state) VALUES (5, 1, '" +
            std::string(ysdk::tracking::actionStateText(state)) +
            "');"
            "INSERT INTO tapetrail_action_media(action_id, media_id, from_library_id, from_exported, "
            "from_location_id) VALUES (5, 1, 61, 0, NULL);");
    }
    std::string stateOfAction() { return hubcellText("SELECT state FROM tapetrail_actions WHERE id = 5"); }
};

TEST_P(ActionStateTest, TheStateDecidesWhatTheCommandsThePolicyAndThePlacesMayDo) {
    leaveInvariantUnchecked("open_action_medium_where_expected",
                            "the test plants an action of every state holding a tape it took from the shelf 61, which "
                            "lies in Tape Library 1, to see what each state lets the commands and the places do");
    const ActionState state = GetParam();
    const ActionStateCase* found = nullptr;
    for (const ActionStateCase& row : kActionStateCases)
        if (row.state == state) found = &row;
    ASSERT_NE(found, nullptr) << "a state without its row";
    const ActionStateCase& expected = *found;
    const std::string stored(ysdk::tracking::actionStateText(state));
    const struct {
        int operation;
        const char* after;
    } commands[] = {{0x5d, expected.pick},     {0x5c, expected.reach}, {0x5e, expected.giveBack},
                    {0x61, expected.rollBack}, {0x60, expected.abort}, {0x6f, expected.suspend},
                    {0x78, expected.box}};
    for (const auto& command : commands) {
        makeAction(state);
        const YSDKResult answer = action(5, command.operation);
        if (command.after == kRefused) {
            EXPECT_EQ(answer, kCode<"TRActionStateRefused">) << stored << " " << command.operation;
            EXPECT_EQ(stateOfAction(), stored) << command.operation;
        } else {
            EXPECT_EQ(answer, 0) << stored << " " << command.operation;
            EXPECT_EQ(stateOfAction(), command.after) << stored << " " << command.operation;
        }
    }

    makeAction(state);
    _YDeleteMediaShelfParameters shelf;
    shelf.id = 61;
    if (expected.holdsPlace) {
        EXPECT_EQ(YSDKDeleteMediaShelf(&shelf), kCode<"TrackingPlaceInUse">) << stored;
        EXPECT_STREQ(YSDKGetLastErrorString(),
                     "The Tapetrail action 5 would put the medium BC0001 back there: "
                     "return, roll back or abort the action first (yoperation traction).");
    } else {
        EXPECT_EQ(YSDKDeleteMediaShelf(&shelf), 0) << stored;
    }
    _YDeleteTapetrailPolicyParameters policy;
    policy.id = 1;
    if (expected.holdsPolicy) {
        EXPECT_EQ(YSDKDeleteTapetrailPolicy(&policy), kCode<"TapetrailActionOpen">) << stored;
        char text[512];
        std::snprintf(text, sizeof text, expected.holdsPolicy, stored.c_str());
        EXPECT_EQ(std::string(YSDKGetLastErrorString()), text);
        EXPECT_EQ(stateOfAction(), stored) << "the action stays as it was";
    } else {
        EXPECT_EQ(YSDKDeleteTapetrailPolicy(&policy), 0) << stored;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryState, ActionStateTest, ::testing::ValuesIn(ysdk::tracking::kActionStates),
                         [](const ::testing::TestParamInfo<ActionState>& info) {
                             return std::string(ysdk::tracking::actionStateText(info.param));
                         });

// A media shelf that an action would put a tape back on is not deleted.
TEST_F(TrackingCallsTest, AShelfAnActionWouldPutATapeBackOnIsNotDeleted) {
    changeHubcell("INSERT INTO tapetrail_actions(id, policy_id, state) VALUES (5, 1, 'Reached');"
                  "INSERT INTO tapetrail_action_media(action_id, media_id, from_library_id, from_exported, "
                  "from_location_id) VALUES (5, 1, 61, 0, NULL);");
    _YDeleteMediaShelfParameters shelf;
    shelf.id = 61;
    EXPECT_EQ(YSDKDeleteMediaShelf(&shelf), kCode<"TrackingPlaceInUse">);
    EXPECT_STREQ(YSDKGetLastErrorString(), "The Tapetrail action 5 would put the medium BC0001 back there: return, "
                                           "roll back or abort the action first (yoperation traction).");
    changeHubcell("UPDATE tapetrail_actions SET state = 'Returned' WHERE id = 5;");
    EXPECT_EQ(YSDKDeleteMediaShelf(&shelf), 0) << "a returned action puts nothing back";
}

TEST_F(TrackingCallsTest, MediaAddedToAShelfAreNewMediaOfItsScratchPool) {
    _YSetMediaShelfParameters request;
    request.operation = 0x77;
    request.id = 60;
    Put(request.name, "Shelf A");
    request.scratchPoolId = 60;
    Put(request.barcodePattern, "VT-##-X");
    request.mediaCount = 12;
    _YSetMediaShelfInfo info;
    ASSERT_EQ(YSDKSetMediaShelf(&request, &info), 0);
    EXPECT_EQ(YSDKSetMediaShelf(&request, &info), kCode<"BarcodeExists">);
    struct Case {
        const char* what;
        const char* pattern;
        int count;
        YSDKResult answer;
    } cases[] = {
        {"a pattern without #", "VT", 2, kCode<"BadRequest">},
        {"a number wider than the run", "VT#", 10, kCode<"BadRequest">},
        {"two runs of #", "V#T#", 2, kCode<"BadRequest">},
        {"no media", "VT##", 0, kCode<"BadRequest">},
    };
    for (const Case& c : cases) {
        Put(request.barcodePattern, c.pattern);
        std::memset(request.barcodePattern + std::strlen(c.pattern), 0, sizeof request.barcodePattern - std::strlen(c.pattern));
        request.mediaCount = c.count;
        EXPECT_EQ(YSDKSetMediaShelf(&request, &info), c.answer) << c.what;
    }
    request.barcodePattern[0] = '\0';
    request.barcodes = {"SH1"};
    request.scratchPoolId = 1;  // Tape Library 1's
    EXPECT_EQ(YSDKSetMediaShelf(&request, &info), kCode<"NoSuchScratchPool">);
    request.scratchPoolId = 60;
    request.location.id = 9;
    EXPECT_EQ(YSDKSetMediaShelf(&request, &info), kCode<"NoSuchLocation">);

    _YGetMediaParameters onShelf;
    onShelf.selector = 2;
    onShelf.libraryId = 60;
    _YMediaInfo* media = nullptr;
    int32_t count = 0;
    ASSERT_EQ(YSDKGetMedia(&onShelf, &media, &count), 0);
    ASSERT_EQ(count, 12);
    EXPECT_STREQ(media[0].barcode, "VT-01-X");
    EXPECT_STREQ(media[11].barcode, "VT-12-X");
    EXPECT_STREQ(media[11].scratchPool, "Shelf Scratch");
    EXPECT_STREQ(media[11].status, "Spare");
    delete[] media;
}

// A medium an action moves out of its library leaves the library's drive,
// and keeps no scratch pool but one of the library it then lies in: picked
// for the transit location, reached at the export location or in another
// library, and put back where it lay from the drive of the library it had
// reached. BC0001 (SP_Daily's Primary) lies in Drive 1 of Tape Library 1 and
// in its pool Default Scratch; Old Drive 1 is a drive of Old Library.
TEST_F(TrackingCallsTest, AMovedMediumLeavesTheDriveAndPoolOfTheLibraryItLeft) {
    constexpr int kPick = 0x5d, kReach = 0x5c, kReturn = 0x5e, kRollback = 0x61, kAbort = 0x60;
    const std::string toOldLibrary =
        "UPDATE tapetrail_policies SET destination_type = 17, destination_id = 3 WHERE id = 1;";
    const std::string inOldDrive = "UPDATE drives SET media_id = 1 WHERE id = 3;";
    struct Case {
        const char* what;
        std::string policy;               // how Nightly Vault moves
        std::vector<int> commands;        // the action's commands, in order
        std::string between;              // what happens before the last command
        int64_t library, exported, pool;  // where BC0001 lies then (pool 0: none)
    } cases[] = {
        {"picked for the transit location", "UPDATE tapetrail_policies SET transit_location_id = 2 WHERE id = 1;",
         {kPick}, "", 1, 1, 1},
        {"reached at the export location", "", {kReach}, "", 1, 1, 1},
        {"reached in another library", toOldLibrary, {kReach}, "", 3, 0, 0},
        {"returned from a drive of the library reached", toOldLibrary, {kReach, kReturn}, inOldDrive, 1, 0, 0},
        {"rolled back from there", toOldLibrary, {kReach, kRollback}, inOldDrive, 1, 0, 0},
        {"aborted after a pick", "UPDATE tapetrail_policies SET transit_location_id = 2 WHERE id = 1;",
         {kPick, kAbort}, "", 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changeHubcell(
            "DELETE FROM tapetrail_actions;"
            "UPDATE media SET library_id = 1, location = 'Slot 1', exported = 0, export_location_id = NULL, "
            "scratch_pool_id = 1 "
            "WHERE id = 1;"
            "UPDATE drives SET media_id = CASE id WHEN 1 THEN 1 END;"
            "UPDATE tapetrail_policies SET destination_type = 2, destination_id = 1, transit_location_id = NULL "
            "WHERE id = 1;" +
            c.policy);
        ASSERT_EQ(tapetrail(1, 0x62), 0);
        const int made = ids(YSDKGetTRActions).back();
        for (size_t i = 0; i < c.commands.size(); ++i) {
            if (i + 1 == c.commands.size() && !c.between.empty()) changeHubcell(c.between);
            ASSERT_EQ(action(made, c.commands[i]), 0) << i;
        }
        EXPECT_EQ(hubcellNumber("SELECT library_id FROM media WHERE id = 1"), c.library);
        EXPECT_EQ(hubcellNumber("SELECT exported FROM media WHERE id = 1"), c.exported);
        EXPECT_EQ(hubcellNumber("SELECT COALESCE(scratch_pool_id, 0) FROM media WHERE id = 1"), c.pool);
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM drives WHERE media_id = 1"), 0) << "in no drive";
    }
}

}  // namespace tracking_calls_test
