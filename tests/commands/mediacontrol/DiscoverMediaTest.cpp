// ymedia discover against the libraries of tests/fixtures/media_operations.sql.

#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "ycommand/Commands.h"

namespace discover_media_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: discover [-hs hubserver] -l library -srp scratchpool -mt mediatype -b barcode(s) "
    "[-tf tokenfile] [-tk token] [-af argsfile] [-h]\n";
const std::string kSuccess = "Discover media operation successful.\n";
const std::string kRobot = " -l \"Vault Robot\" -srp \"Robot Spare\" -mt LTO-7";

class DiscoverMediaTest : public ytest::MediaWorldTest {
protected:
    ytest::CommandFunction discover = ytest::MediaCommand("discover");

    // The library id, type code, scratch pool id, media type and barcodes of the one request sent.
    std::vector<std::string> sent() {
        const std::vector<ysdk::admin::JournalEntry> requests = journal("YSDKDiscoverMedia");
        if (requests.size() != 1) return {std::to_string(requests.size()) + " requests"};
        const ysdk::admin::JournalEntry& r = requests.front();
        return {r.field("operation"),      r.field("library.id"), r.field("libraryType"),
                r.field("scratchPool.id"), r.field("mediaType"),  r.field("barcodes")};
    }
};

TEST_F(DiscoverMediaTest, TheNamesAreNeededInOrderBeforeTheSession) {
    const std::string usage = kUsage + ytest::kUsageHint;
    auto missing = [&](const char* what) {
        return std::vector<ytest::Printed>{Error(std::string("discover: Error 0x302: ") + what + "\n"), Text(usage)};
    };
    const ytest::RunCase cases[] = {
        {"help",
         " -h",
         0,
         {Text(ytest::HelpPage("Performs discover media operation", kUsage,
                               {{"hs", "Hubserver host name"},
                                {"l", "library name"},
                                {"srp", "scratch pool name"},
                                {"mt", "media type name"},
                                {"b", "Barcode list( seperated by comma(,) )"},
                                {"tf", "Reads token from a file"},
                                {"tk", "Token string"},
                                {"af", "Reads arguments from a file"},
                                {"h", "Displays help"}}))}},
        {"unsupported option",
         " -l x -o discover",
         1,
         {Error("discover: Error 0x301: Unsupported option -o\n"), Text(usage)}},
        {"nothing given", " -b DS0001", 1, missing("Library name not specified")},
        {"no scratch pool", " -l x -mt y", 1, missing("Scratch Pool name not specified")},
        {"no media type", " -l x -srp y -b DS0001", 1, missing("Media Type name not specified")},
        {"no barcode", " -l x -srp y -mt z -b ,", 1, missing("Media barcode not specified")},
        {"-tf with -tk",
         " -tk abc -tf /tmp/token",
         2,
         {Error("discover: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
    };
    expectRuns(discover, cases, [&](const ytest::RunCase& c) { EXPECT_TRUE(calls().empty()) << c.what; });
}

TEST_F(DiscoverMediaTest, TheBarcodesAreSentAsTypedAndTheNewMediaAreSpareInThePool) {
    expectOnce(discover, kRobot + " -b DS0001,,DS0002 -b ds0003", 0, kSuccess);
    EXPECT_EQ(sent(), (std::vector<std::string>{"35", "61", "1", "60", "LTO-7", "DS0001|DS0002|ds0003"}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetMediaLibraries", "YSDKGetScratchPools",
                                                 "YSDKDiscoverMedia", "YSDKDeInitialize"}));
    const ytest::CommandRun pool = ytest::runCommand(FindSubcommand("ylist", "media")->command,
                                                     " -l \"Vault Robot\" -srp \"Robot Spare\"", YAPI_API);
    for (const char* barcode : {"DS0001", "DS0002", "ds0003"})
        EXPECT_NE(pool.output.find(std::string("\n") + barcode + " "), std::string::npos) << pool.output;
    EXPECT_EQ(mediumProperty("DS0002", "Media Type"), "LTO-7");
    EXPECT_EQ(mediumProperty("DS0002", "Status"), "Spare");

    // A barcode the Hubcell knows already is refused, and nothing is discovered.
    clearJournal();
    expectOnce(discover, kRobot + " -b DS0009,VR0001", 2,
               "discover: Error 0x400000be: A medium of barcode VR0001 already exists.\n");
    EXPECT_EQ(mediumProperty("DS0009", "Name"), "");
}

TEST_F(DiscoverMediaTest, TheLibraryAndItsScratchPoolAreResolved) {
    const ytest::RunCase cases[] = {
        {"a disabled library",
         " -l \"Old Library\" -srp \"Old Scratch\" -mt LTO-4 -b DS0001",
         2,
         {Error("discover: Error 0x31c: The library Old Library is disabled\n")}},
        {"a library in another case",
         " -l \"vault robot\" -srp \"Robot Spare\" -mt LTO-7 -b DS0001",
         2,
         {Error("discover: Error 0x303: Invalid Library name vault robot\n")}},
        {"a pool of another library",
         " -l \"Vault Robot\" -srp \"Default Scratch\" -mt LTO-7 -b DS0001",
         2,
         {Error("discover: Error 0x303: Invalid ScratchPool name Default Scratch\n")}},
    };
    expectRuns(discover, cases,
               [&](const ytest::RunCase& c) { EXPECT_TRUE(journal("YSDKDiscoverMedia").empty()) << c.what; });
}

TEST_F(DiscoverMediaTest, TheArgumentFileIsReadWhereItStands) {
    const std::string file = root + "/discover.args";
    ytest::writeFile(file,
                     "[operation]\nanything\n[library]\nVault Robot\n[scratchpool]\nRobot Spare\n"
                     "[mediatype]\nLTO-6\n[barcodes]\nDF0001\nDF0002\nDF0003\n");
    // The file's barcodes replace those before -af; options after it replace or add to its values.
    expectOnce(discover, " -b DS0001 -af " + file + " -mt LTO-7 -b DF0004", 0, kSuccess);
    EXPECT_EQ(sent(), (std::vector<std::string>{"35", "61", "1", "60", "LTO-7", "DF0001|DF0002|DF0003|DF0004"}));
    const std::string missing = root + "/missing.args";
    expectRun(discover, kRobot + " -b DS0001 -af " + missing, 1,
              {Error("discover: Error 0x30a: Unable to open the file [" + missing + "] given with the option -af.\n")});
}

}  // namespace discover_media_test
