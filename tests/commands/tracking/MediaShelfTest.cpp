// ymodify shelf: renaming a media shelf and the add-media road (barcodes
// against a pattern and count, the export location sent with id 0 when no
// location bears its name, the scratch pool matched exactly), in the order
// of its checks.

#include <string>
#include <utility>
#include <vector>

#include "commands/tracking/TrackingFixture.h"

namespace media_shelf_test {

using ytest::Error;
using ytest::Text;

const std::string kModified = "Media Shelf is modified successfully.\n";
const std::string kUsage =
    "Usage: shelf [-hs hubserver] -shelf shelfname -o operation [-newname newname] [-srp scratchpoolname] "
    "[-loc locationname] [-b barcode] [-p barcodepattern] [-n numberofmedia] [-tf tokenfile] [-tk token] [-h]\n" +
    ytest::kUsageHint;
const std::string kScratch = " -srp \"Shelf Scratch\"";

class MediaShelfTest : public ytest::TrackingTest {};

TEST_F(MediaShelfTest, RenamesAndAddsMedia) {
    struct Case : ytest::RunCase {
        std::vector<std::pair<std::string, std::string>> sent;
    } cases[] = {
        {{"-o 1 without -newname renames to the current name", " -shelf \"Shelf A\" -o 1", 0, {Text(kModified)}},
         {{"operation", "15"}, {"shelf.id", "60"}, {"shelf.name", "Shelf A"}, {"barcodes", ""}}},
        {{"the exact name of the later of two", " -shelf \"SHELF A\" -o 1 -newname \"Shelf B\"", 0,
          {Text(kModified)}},
         {{"operation", "15"}, {"shelf.id", "61"}, {"shelf.name", "Shelf B"}}},
        {{"barcodes of two -b options in order; -n unused",
          " -shelf \"Shelf A\" -o 2 -b SH01,SH02 -b SH03 -n 5 -loc \"offsite VAULT\"" + kScratch, 0,
          {Text(kModified)}},
         {{"operation", "119"},
          {"barcodes", "SH01|SH02|SH03"},
          {"pattern", ""},
          {"mediaCount", "0"},
          {"scratchPool.id", "60"},
          // Offsite Vault and offsite vault, neither spelled so: the later.
          {"location.id", "3"},
          {"location.name", "offsite VAULT"},
          {"location.type", "0"}}},
        {{"a pattern wins over barcodes; a location of no such name is sent with id 0",
          " -shelf \"Shelf A\" -o 2 -b SH09 -p SH1# -n 3 -loc Cellar" + kScratch, 0, {Text(kModified)}},
         {{"barcodes", ""}, {"pattern", "SH1#"}, {"mediaCount", "3"}, {"location.id", "0"}, {"location.name", "Cellar"}}},
        {{"-o 2 with -newname renames and adds in one request",
          " -shelf \"Shelf A\" -o 2 -newname \"Shelf C\" -b SH30 -loc Cellar" + kScratch, 0, {Text(kModified)}},
         {{"operation", "119"}, {"shelf.name", "Shelf C"}, {"barcodes", "SH30"}}},
        {{"-o 2 naming the shelf in other case keeps its spelling",
          " -shelf \"shelf c\" -o 2 -b SH31 -loc Cellar" + kScratch, 0, {Text(kModified)}},
         {{"operation", "119"}, {"shelf.id", "60"}, {"shelf.name", "Shelf C"}, {"barcodes", "SH31"}}},
        {{"no -o sends operation 0, which the Hubserve refuses", " -shelf \"Shelf C\"", 2,
          {Error("shelf: Error 0x400000bf: The request names an operation the Hubserve does not know.\n")}},
         {{"operation", "0"}, {"shelf.name", "Shelf C"}}},
        {{"-o 3 sends operation 0 too", " -shelf \"Shelf C\" -o 3 -b SH40", 2,
          {Error("shelf: Error 0x400000bf: The request names an operation the Hubserve does not know.\n")}},
         {{"operation", "0"}, {"barcodes", ""}}},
        {{"a barcode the Hubcell holds", " -shelf \"Shelf C\" -o 2 -b bc0001 -loc Cellar" + kScratch, 2,
          {Error("shelf: Error 0x400000be: A medium of barcode bc0001 already exists.\n")}},
         {{"barcodes", "bc0001"}}},
    };
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclModifyMediaShelf, c);
        for (const auto& [field, value] : c.sent) EXPECT_EQ(lastSent("YSDKSetMediaShelf", field), value) << c.what;
    }
    EXPECT_EQ(listed(yclListMediaShelves), (std::vector<std::string>{"Shelf C", "Shelf B"}));
    // The media added lie on the shelf, at the export location where one was named.
    const ytest::CommandRun sh01 = ytest::runCommand(yclInfoMedia, " -b SH01");
    EXPECT_NE(sh01.out.find("Shelf C"), std::string::npos) << sh01.out;
    EXPECT_NE(sh01.out.find("offsite vault"), std::string::npos) << sh01.out;
    for (const char* barcode : {" -b SH11", " -b SH13", " -b SH30"})
        EXPECT_EQ(ytest::runCommand(yclInfoMedia, barcode).code, 0) << barcode;
    EXPECT_EQ(ytest::runCommand(yclInfoMedia, " -b SH14").code, 2);
}

TEST_F(MediaShelfTest, RefusalsInTheOrderOfTheChecks) {
    const std::string addMedia = " -shelf \"Shelf A\" -o 2";
    struct Case : ytest::RunCase {
        bool session;  // the refusal comes after the session opened
    } cases[] = {
        {{"no name", " -o 1", 1, {Error("shelf: Error 0x302: Media Shelf name not specified\n"), Text(kUsage)}}, false},
        {{"a name of 129 characters", " -shelf " + std::string(129, 's') + " -o 1", 1,
          {Error("shelf: Error 0x305: Export MediaShelf name cannot be more than 128 characters\n")}},
         false},
        {{"a new name of 129 characters", " -shelf \"Shelf A\" -o 1 -newname " + std::string(129, 's'), 1,
          {Error("shelf: Error 0x305: Export MediaShelf name cannot be more than 128 characters\n")}},
         false},
        {{"a shelf no shelf bears, before any add-media problem", " -shelf Nowhere -o 2", 2,
          {Error("shelf: Error 0x303: Media Shelf name Nowhere is not found\n")}},
         true},
        {{"a rename to its own name in another case", " -shelf \"Shelf A\" -o 1 -newname \"SHELF a\"", 2,
          {Error("shelf: Error 0x303: New shelf name is in use: SHELF a\n")}},
         true},
        {{"neither barcodes nor a pattern", addMedia + " -loc Cellar" + kScratch, 1,
          {Error("shelf: Error 0x302: Media barcode or pattern are not specified\n"), Text(kUsage)}},
         true},
        {{"no export location", addMedia + " -b SH20" + kScratch, 1,
          {Error("shelf: Error 0x302: Export location name not specified\n"), Text(kUsage)}},
         true},
        {{"an export location name of 64 characters", addMedia + " -b SH20 -loc " + std::string(64, 'l') + kScratch,
          1, {Error("shelf: Error 0x305: Export location name cannot be more than 63 characters\n")}},
         true},
        {{"no scratch pool", addMedia + " -p SH2# -n 2 -loc Cellar", 1,
          {Error("shelf: Error 0x302: Media group name not specified\n"), Text(kUsage)}},
         true},
        {{"a scratch pool named in another case", addMedia + " -b SH20 -loc Cellar -srp \"shelf scratch\"", 2,
          {Error("shelf: Error 0x303: Invalid ScratchPool name shelf scratch\n")}},
         true},
    };
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclModifyMediaShelf, c);
        EXPECT_EQ(calls().empty(), !c.session) << c.what;
        EXPECT_TRUE(journal("YSDKSetMediaShelf").empty()) << c.what;
    }
}

}  // namespace media_shelf_test
