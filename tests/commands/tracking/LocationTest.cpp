// ycreate location and ymodify location: the type words and the codes sent
// against those listed, and what a modification sends.

#include <string>
#include <vector>

#include "commands/tracking/TrackingFixture.h"

namespace location_test {

using ytest::Error;
using ytest::Text;

const std::string kCreated = "Created export location successfully.\n";
const std::string kModified = "Modify export location successfully.\n";
const std::string kBadType =
    "location: Error 0x305: Export location type is invalid. It should be either transit or stationary.\n";

class LocationTest : public ytest::TrackingTest {
protected:
    // The TYPE cell of a location's row in the listing.
    std::string listedType(const std::string& name) {
        const std::string out = ytest::runCommand(yclListLocations, "").out;
        const size_t row = out.find("\n" + name + " ");
        if (row == std::string::npos) return "<not listed>";
        const std::string line = out.substr(row + 1, out.find('\n', row + 1) - row - 1);
        const size_t cell = line.find_first_not_of(' ', name.size());
        return cell == std::string::npos ? "" : line.substr(cell, line.find_last_not_of(' ') + 1 - cell);
    }
};

TEST_F(LocationTest, TheTypeWordChoosesTheCodeSent) {
    struct Case : ytest::RunCase {
        std::string sent;    // the type sent; none when empty
        std::string listed;  // the TYPE the listing shows then
    } cases[] = {
        {{"transit in capitals", " -loc L1 -type TRANSIT", 0, {Text(kCreated)}}, "8", "Transit"},
        {{"stationary", " -loc L2 -type Stationary", 0, {Text(kCreated)}}, "4", "Stationary"},
        {{"-type without a value", " -loc L3 -type", 0, {Text(kCreated)}}, "4", "Stationary"},
        {{"no -type", " -loc L4", 0, {Text(kCreated)}}, "4", "Stationary"},
        {{"another word", " -loc L5 -type mobile", 1, {Error(kBadType)}}, "", "<not listed>"},
        {{"the start of a type word", " -loc L6 -type trans", 1, {Error(kBadType)}}, "", "<not listed>"},
        {{"the name is checked before the type", " -loc " + std::string(64, 'l') + " -type mobile", 1,
          {Error("location: Error 0x305: Export location name cannot be more than 63 characters\n")}},
         "",
         "<not listed>"},
        {{"a description that does not fit", " -loc L7 -desc " + std::string(3072, 'd'), 1,
          {Error("location: Error 0x305: Location description cannot be more than 3071 characters\n")}},
         "",
         "<not listed>"},
        {{"the longest description", " -loc L8 -type transit -desc " + std::string(3071, 'd'), 0, {Text(kCreated)}},
         "8",
         "Transit"},
    };
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclCreateLocation, c);
        expectNoCallOnUsageError(c);
        if (!c.sent.empty()) {
            EXPECT_EQ(lastSent("YSDKSetLocation", "type"), c.sent) << c.what;
            EXPECT_EQ(lastSent("YSDKSetLocation", "operation"), "1") << c.what;
            EXPECT_EQ(lastSent("YSDKSetLocation", "location.id"), "0") << c.what;
        }
        const std::string name = c.args.substr(6, c.args.find(' ', 6) - 6);
        EXPECT_EQ(listedType(name), c.listed) << c.what;
    }
}

TEST_F(LocationTest, AModificationSendsTheNewNameAndKeepsTheType) {
    struct Case : ytest::RunCase {
        std::string id, name, type, description;  // sent
    } cases[] = {
        {{"a name that only case twins bear, neither spelled so: the later of them",
          " -loc \"OFFSITE VAULT\" -desc Deep", 0, {Text(kModified)}},
         "3", "", "6", "Deep"},
        {{"a description alone sends an empty name", " -loc \"Courier Van\" -desc \"By road\"", 0, {Text(kModified)}},
         "2", "", "10", "By road"},
        {{"the exact name of the later of two", " -loc \"offsite vault\" -newname Cellar", 0, {Text(kModified)}},
         "3", "Cellar", "6", ""},
        {{"a name in another case", " -loc \"COURIER VAN\" -newname Lorry", 0, {Text(kModified)}},
         "2", "Lorry", "10", ""},
        {{"a new name another location bears is sent; the Hubserve refuses it",
          " -loc Lorry -newname \"offsite VAULT\"", 2,
          {Error("location: Error 0x400000b6: An export location of that name already exists.\n")}},
         "2", "offsite VAULT", "10", ""},
    };
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclModifyLocation, c);
        for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
                 {"operation", "3"}, {"location.id", c.id}, {"location.name", c.name}, {"type", c.type},
                 {"description", c.description}})
            EXPECT_EQ(lastSent("YSDKSetLocation", field), value) << c.what << ": " << field;
    }
    // An empty name and an empty description leave a location's as they were.
    EXPECT_EQ(listedType("Lorry"), "Transit");
    EXPECT_EQ(listedType("Cellar"), "Stationary");
    EXPECT_EQ(listedType("Offsite Vault"), "Stationary");
}

TEST_F(LocationTest, ModificationRefusals) {
    const std::string usage =
        "Usage: location [-hs hubserver] -loc locationname [-newname newlocationname] [-desc description] "
        "[-tf tokenfile] [-tk token] [-h]\n" +
        ytest::kUsageHint;
    const std::string tooLong = "location: Error 0x305: Export location name cannot be more than 63 characters\n";
    const ytest::RunCase cases[] = {
        {"no name", " -newname X", 1, {Error("location: Error 0x302: Export location name not specified\n"), Text(usage)}},
        {"a name of 64 characters", " -loc " + std::string(64, 'l'), 1, {Error(tooLong)}},
        {"a new name of 64 characters", " -loc \"Courier Van\" -newname " + std::string(64, 'l'), 1, {Error(tooLong)}},
        {"a name of 63 characters is looked up", " -loc " + std::string(63, 'l'), 2,
         {Error("location: Error 0x303: Export location " + std::string(63, 'l') + " does not exist.\n")}},
        {"a name that extends a location's", " -loc \"Courier Vans\"", 2,
         {Error("location: Error 0x303: Export location Courier Vans does not exist.\n")}},
    };
    expectRuns(yclModifyLocation, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetLocation").empty()) << c.what;
    });
}

}  // namespace location_test
