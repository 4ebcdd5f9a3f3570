// The create, delete and list shapes over the four families of places and
// holders (export locations, containers, media shelves, Iron Mountain IDs):
// one table of each family's words, limits and names, every case run for
// every family.

#include <algorithm>
#include <string>
#include <vector>

#include "commands/tracking/TrackingFixture.h"

namespace place_families_test {

using ytest::Error;
using ytest::Text;

struct Family {
    const char* word;
    ytest::CommandFunction create, remove, list;
    std::string option;          // the name's option with its dash and a blank after it
    std::string createUsage, deleteUsage, listUsage;
    std::string missing;         // creation's 0x302 message
    std::string deleteMissing;   // deletion's
    int limit;                   // the longest name created
    std::string tooLong;         // 0x305 message of a name one longer
    std::string duplicate;       // 0x303 message before the name
    std::string invalid;         // deletion's 0x303 message before the name
    std::string created, deleted;
    std::string twin;            // a name the fixture holds in another case
    std::string deleteCall, idField;
    std::string exact;           // an exact name whose record a case-blind rule (the last match) would not pick
    std::string exactId;
    std::string inUse;           // a name the Hubserve refuses to delete; empty: none
    std::vector<std::string> left;  // the names listed at the end
    std::string twins;           // a name that only two records bear, each in another case
    std::string exactTwins;      // the deletion's line naming the exact name's record and its twins, which stay
    std::string inUseRefusal;    // the refusal of inUse: what holds it, and the way on
};

const std::string kSession = " [-tf tokenfile] [-tk token] [-h]\n";

std::vector<Family> Families() {
    return {
        {"location", yclCreateLocation, yclDeleteLocation, yclListLocations, " -loc ",
         "Usage: location [-hs hubserver] -loc locationname [-type locationtype] [-desc description]" + kSession,
         "Usage: location [-hs hubserver] -loc location" + kSession, "Usage: location [-hs hubserver]" + kSession,
         "Export location name not specified", "Export Location name not specified", 63,
         "Export location name cannot be more than 63 characters", "Duplicate export location name ",
         "Invalid Export Location name ", "Created export location successfully.\n",
         "Deleted Export Location successfully.\n", "COURIER VAN", "YSDKDeleteLocation", "location.id",
         "offsite vault", "3", "Offsite Vault", {"Offsite Vault", "Courier Van"}, "OFFSITE VAULT",
         "The Export Location deleted is offsite vault (id 3); its twin Offsite Vault (id 1) stays.\n",
         "The Tapetrail policy Nightly Vault names the export location as its destination: change the policy or "
         "delete it first (ymodify trp, ydelete trp)."},
        {"container", yclCreateContainer, yclDeleteContainer, yclListContainers, " -container ",
         "Usage: container [-hs hubserver] -container containername -cap capacity [-track trackingid] "
         "[-desc description]" + kSession,
         "Usage: container [-hs hubserver] -container Container" + kSession,
         "Usage: container [-hs hubserver]" + kSession, "Container name not specified",
         "Export Container name not specified", 63, "Container name cannot be more than 63 characters",
         "Duplicate container name ", "Invalid Export Container name ", "Created container successfully.\n",
         "Deleted Export Container successfully.\n", "box 1", "YSDKDeleteContainer", "container.id", "Crate", "2",
         "Box 1", {"Box 1", "CRATE"}, "crate", "The Export Container deleted is Crate (id 2); its twin CRATE (id 3) stays.\n",
         "The container Box 1 holds the medium BC0002: take it out first (yoperation traction -cmd container, "
         "without -container, takes an action's media out), or bring it back into its library (ylibrary import)."},
        {"shelf", yclCreateMediaShelf, yclDeleteMediaShelf, yclListMediaShelves, " -shelf ",
         "Usage: shelf [-hs hubserver] -shelf shelfname" + kSession,
         "Usage: shelf [-hs hubserver] -shelf MediaShelf" + kSession, "Usage: shelf [-hs hubserver]" + kSession,
         "Media Shelf name not specified", "MediaShelf name not specified", 128,
         "Export MediaShelf name cannot be more than 128 characters", "Duplicate Media Shelf name ",
         "Invalid MediaShelf name ", "Created Media Shelf successfully.\n", "Deleted MediaShelf successfully.\n",
         "sHELF a", "YSDKDeleteMediaShelf", "shelf.id", "SHELF A", "61", "Shelf A", {"Shelf A"}, "shelf a",
         "The MediaShelf deleted is SHELF A (id 61); its twin Shelf A (id 60) stays.\n",
         "Media still lie there, or a Tapetrail policy still names it: move the media and change the policies first."},
        {"iron", yclCreateIronMountain, yclDeleteIronMountain, yclListIronMountains, " -iron ",
         "Usage: iron [-hs hubserver] -iron ironmountainid" + kSession,
         "Usage: iron [-hs hubserver] -iron IronMountain" + kSession, "Usage: iron [-hs hubserver]" + kSession,
         "Iron Mountain ID not specified", "IronMountain name not specified", 256,
         "Iron Mountain ID cannot be more than 256 characters", "Duplicate Iron Mountain ID ",
         "Invalid IronMountain name ", "Created Iron Mountain ID successfully.\n", "Deleted IronMountain successfully.\n",
         "Im-0001", "YSDKDeleteIronMountain", "ironMountain.id", "IM-0001", "1", "", {"im-0001"}, "Im-0001",
         "The IronMountain deleted is IM-0001 (id 1); its twin im-0001 (id 2) stays.\n", ""},
    };
}

class PlaceFamiliesTest : public ytest::TrackingTest {
protected:
    void SetUp() override {
        TrackingTest::SetUp();
        // Box 1 holds BC0002; BC0003 lies on Shelf A.
        changeHubcell("UPDATE media SET container_id = 1 WHERE id = 2;"
                      "INSERT INTO media(id, library_id, barcode, status, scratch_pool_id) VALUES (30, 60, 'BC0003', 'Spare', 60);");
        clearJournal();
    }

    std::string error(const Family& family, const std::string& code, const std::string& message) {
        return std::string(family.word) + ": Error " + code + ": " + message + "\n";
    }
};

TEST_F(PlaceFamiliesTest, CreationChecksItsNameAndRefusesADuplicateInAnyCase) {
    for (const Family& family : Families()) {
        SCOPED_TRACE(family.word);
        const std::string longest(static_cast<size_t>(family.limit), 'n');
        const ytest::RunCase cases[] = {
            {"no name", "", 1, {Error(error(family, "0x302", family.missing)), Text(family.createUsage + ytest::kUsageHint)}},
            {"an empty name", family.option + "\"\"", 1,
             {Error(error(family, "0x302", family.missing)), Text(family.createUsage + ytest::kUsageHint)}},
            {"a name one longer than the limit", family.option + longest + "n", 1,
             {Error(error(family, "0x305", family.tooLong))}},
            {"a name as long as the limit", family.option + longest, 0, {Text(family.created)}},
            {"a name the family holds in another case", family.option + "\"" + family.twin + "\"", 2,
             {Error(error(family, "0x303", family.duplicate + family.twin))}},
            {"the name just created, in capitals", family.option + std::string(longest.size(), 'N'), 2,
             {Error(error(family, "0x303", family.duplicate + std::string(longest.size(), 'N')))}},
        };
        for (const ytest::RunCase& c : cases) {
            clearJournal();
            runOnce(family.create, c);
            expectNoCallOnUsageError(c);
        }
        // The name is the listing's first column (the locations' has a second).
        const std::vector<std::string> lines = listed(family.list);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.substr(0, line.find("  ")) == longest; }));
    }
}

TEST_F(PlaceFamiliesTest, DeletionPicksTheExactNameAndRefusesWhatIsInUse) {
    for (const Family& family : Families()) {
        SCOPED_TRACE(family.word);
        const std::string usage = family.deleteUsage + ytest::kUsageHint;
        std::vector<ytest::RunCase> cases = {
            {"no name", "", 1, {Error(error(family, "0x302", family.deleteMissing)), Text(usage)}},
            {"the token conflict comes first", " -tf /tmp/token -tk abc", 2,
             {Error(error(family, "0x303",
                          "Options -t and -tf cannot be used together. Either give the token or the token file"))}},
            {"a name longer than its field", family.option + std::string(1024, 'n'), 1,
             {Error(error(family, "0x305", family.deleteMissing.substr(0, family.deleteMissing.size() - 14) +
                                               " cannot be more than 1023 characters"))}},
            {"no such name", family.option + "Nowhere", 2, {Error(error(family, "0x303", family.invalid + "Nowhere"))}},
            {"a name that only case twins bear", family.option + "\"" + family.twins + "\"", 2,
             {Error(error(family, "0x303",
                          family.invalid.substr(8, family.invalid.size() - 14) + " name " + family.twins +
                              " is ambiguous: none has exactly this name and several differ from it only in case"))}},
        };
        if (!family.inUse.empty())
            cases.push_back({"in use", family.option + "\"" + family.inUse + "\"", 2,
                             {Error(error(family, "0x400000bd", family.inUseRefusal))}});
        cases.push_back(
            {"the exact name", family.option + "\"" + family.exact + "\"", 0, {Text(family.deleted + family.exactTwins)}});
        for (const ytest::RunCase& c : cases) {
            clearJournal();
            runOnce(family.remove, c);
            expectNoCallOnUsageError(c);
        }
        EXPECT_EQ(lastSent(family.deleteCall, family.idField), family.exactId);
        EXPECT_EQ(lastSent(family.deleteCall, family.idField.substr(0, family.idField.size() - 2) + "name"),
                  family.exact);
        std::vector<std::string> names = listed(family.list);
        if (std::string(family.word) == "location") {
            // The listing of locations is a table; keep the first cell of each row.
            names.erase(names.begin(), names.begin() + 2);
            for (std::string& name : names) name = name.substr(0, name.find("  "));
        }
        EXPECT_EQ(names, family.left);
    }
}

// A new name has the limit of the creation, whichever command writes it (the
// longer names are refused before the session, in the tests of each command).
TEST_F(PlaceFamiliesTest, ANewNameMayBeAsLongAsACreatedName) {
    struct Case {
        const char* what;
        ytest::CommandFunction command;
        std::string args;  // the new name follows
        size_t limit;
        ytest::CommandFunction list;
    } cases[] = {
        {"a location", yclModifyLocation, " -loc \"Courier Van\" -newname ", 63, yclListLocations},
        {"a container", yclModifyContainer, " -container \"Box 1\" -newname ", 63, yclListContainers},
        {"a media shelf", yclModifyMediaShelf, " -shelf \"Shelf A\" -o 1 -newname ", 128, yclListMediaShelves},
        {"a Tapetrail policy", yclModifyTRPolicy, " -trp \"Nightly Vault\" -newname ", 128, yclListTRPs},
        {"a clone of a Tapetrail policy", yclTapetrail, " -trp Weekly -cmd clone -newname ", 128, yclListTRPs},
    };
    char letter = 'a';
    for (const Case& c : cases) {
        const std::string name(c.limit, letter++);
        const ytest::CommandRun run = ytest::runCommand(c.command, c.args + name);
        EXPECT_EQ(run.code, 0) << c.what << ": " << run.err;
        const std::string listed = ytest::runCommand(c.list, "").out;
        EXPECT_NE(listed.find(name + " "), std::string::npos) << c.what << ": " << listed;
    }
}

TEST_F(PlaceFamiliesTest, ListingsPrintInTheHubservesOrder) {
    const std::vector<std::string> listings = {
        ytest::Table({"NAME", "TYPE"},
                     {{"Offsite Vault", "Stationary"}, {"Courier Van", "Transit"}, {"offsite vault", "Stationary"}}),
        "Box 1    \nCrate    \nCRATE    \n",
        "Shelf A    \nSHELF A    \n",
        "IM-0001    \nim-0001    \n",
    };
    const std::vector<std::string> calls = {"YSDKGetLocations", "YSDKGetContainers", "YSDKGetMediaShelves",
                                            "YSDKGetIronMountains"};
    const std::vector<std::string> descriptions = {
        "Lists down all the export locations configured in the hubcell",
        "Lists down all the Tapetrail Containers configured in the hubcell",
        "Lists down all media shelves configured in the hubcell",
        "Lists down all the Iron Mountain ID configured in the hubcell"};
    const std::vector<Family> families = Families();
    for (size_t i = 0; i < families.size(); ++i) {
        const Family& family = families[i];
        SCOPED_TRACE(family.word);
        expectRun(family.list, "", 0, {Text(listings[i])}, "the list");
        expectRun(family.list, " -h", 0, {Text(ytest::SessionHelpPage(descriptions[i], family.listUsage, {}))},
                  "help");
        expectFailuresPrintNothing(family.list, family.word, "", {"YSDKInitialize", calls[i], "YSDKDeInitialize"});
    }
    changeHubcell("DELETE FROM tapetrail_sources; DELETE FROM tapetrail_policies; UPDATE media SET container_id = NULL;"
                  "DELETE FROM media WHERE library_id = 60; DELETE FROM locations; DELETE FROM containers;"
                  "DELETE FROM scratch_pools WHERE library_id = 60; DELETE FROM libraries WHERE type = 8;"
                  "DELETE FROM iron_mountain_ids;");
    for (const Family& family : families) expectRun(family.list, "", 0, {}, std::string(family.word) + ": none");
}

TEST_F(PlaceFamiliesTest, HelpPagesOfTheCreateModifyAndDeleteCommands) {
    struct Case {
        ytest::CommandFunction command;
        std::string description;
        std::string usage;
        std::vector<ytest::HelpOption> options;
    } cases[] = {
        {yclCreateLocation, "Creates a new export location",
         "Usage: location [-hs hubserver] -loc locationname [-type locationtype] [-desc description]" + kSession,
         {{"loc", "Export location name to be created"},
          {"type", "Export location type"},
          {"desc", "Location description"}}},
        {yclModifyLocation, "Modify export location",
         "Usage: location [-hs hubserver] -loc locationname [-newname newlocationname] [-desc description]" +
             kSession,
         {{"loc", "Export location name to be modified"},
          {"newname", "New Export location name"},
          {"desc", "Location description"}}},
        {yclDeleteLocation, "Deletes an Export Location", "Usage: location [-hs hubserver] -loc location" + kSession,
         {{"loc", "Name of the Export Location to be deleted"}}},
        {yclCreateContainer, "Creates a new container",
         "Usage: container [-hs hubserver] -container containername -cap capacity [-track trackingid] "
         "[-desc description]" + kSession,
         {{"container", "Container name to be created"},
          {"cap", "Container capacity"},
          {"track", "Container tracking id"},
          {"desc", "Container description"}}},
        {yclModifyContainer, "Modifies an existing container",
         "Usage: container [-hs hubserver] -container container [-newname newname] [-cap capacity] "
         "[-track trackingid] [-desc description]" + kSession,
         {{"container", "Container name"},
          {"newname", "New container name"},
          {"cap", "Container capacity"},
          {"track", "Container tracking id"},
          {"desc", "Container description"}}},
        {yclDeleteContainer, "Deletes a Container", "Usage: container [-hs hubserver] -container Container" + kSession,
         {{"container", "Name of the Container to be deleted"}}},
        {yclCreateMediaShelf, "Creates a new Media Repository", "Usage: shelf [-hs hubserver] -shelf shelfname" + kSession,
         {{"shelf", "Media Repository name to be created"}}},
        {yclModifyMediaShelf, "Modify a Media Repository",
         "Usage: shelf [-hs hubserver] -shelf shelfname -o operation [-newname newname] [-srp scratchpoolname] "
         "[-loc locationname] [-b barcode] [-p barcodepattern] [-n numberofmedia]" + kSession,
         {{"shelf", "Media Repository name to be modified"},
          {"o", "operation: 1-Rename; 2-Add Media"},
          {"newname", "New Media Shelf name"},
          {"srp", "scratch pool name"},
          {"loc", "Export location name to be created"},
          {"b", "Media barcode"},
          {"p", "Media barcode pattern"},
          {"n", "Number of media"}}},
        {yclDeleteMediaShelf, "Deletes a MediaShelf", "Usage: shelf [-hs hubserver] -shelf MediaShelf" + kSession,
         {{"shelf", "Name of the MediaShelf to be deleted"}}},
        {yclCreateIronMountain, "Creates a new Iron Mountain ID",
         "Usage: iron [-hs hubserver] -iron ironmountainid" + kSession, {{"iron", "Iron Mountain ID to be created"}}},
        {yclDeleteIronMountain, "Deletes an Export Iron Mountain",
         "Usage: iron [-hs hubserver] -iron IronMountain" + kSession,
         {{"iron", "Name of the Export Iron Mountain to be deleted"}}},
    };
    for (const Case& c : cases)
        expectRun(c.command, " -h", 0, {Text(ytest::SessionHelpPage(c.description, c.usage, c.options))}, c.usage);
}

TEST_F(PlaceFamiliesTest, ALocationOfAnUnknownTypeShowsAnEmptyTypeCell) {
    changeHubcell("UPDATE locations SET type = 4 WHERE id = 2;");
    expectRun(yclListLocations, "", 0,
              {Text(ytest::Table({"NAME", "TYPE"},
                                 {{"Offsite Vault", "Stationary"}, {"Courier Van", ""}, {"offsite vault", "Stationary"}}))});
}

}  // namespace place_families_test
