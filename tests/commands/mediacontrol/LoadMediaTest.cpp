// ymedia load against the drives of tests/fixtures/media_operations.sql:
// Drive 1 is a drive of Tape Library 1 and of Vault Robot; Vault Robot's
// Cleaning Drive is cleaning, Busy Drive holds VR0002 and Off Drive is
// disabled; Old Drive 1 is a drive of the disabled Old Library.

#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "ycommand/Commands.h"

namespace load_media_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: load [-hs hubserver] -b barcode -s media side -dr drive -m mediaagent "
    "[-tf tokenfile] [-tk token] [-h]\n";
const std::string kLoaded = "Media loaded successfully.\n";

class LoadMediaTest : public ytest::MediaWorldTest {
protected:
    ytest::CommandFunction load = ytest::MediaCommand("load");

    // The drive id, library id and drive value of the one request sent.
    std::vector<std::string> sent() {
        const std::vector<ysdk::admin::JournalEntry> requests = journal("YSDKMediaExport");
        if (requests.size() != 1) return {std::to_string(requests.size()) + " requests"};
        const ysdk::admin::JournalEntry& r = requests.front();
        return {r.field("drive.id"), r.field("library.id"), r.field("driveValue")};
    }
};

TEST_F(LoadMediaTest, TheFirstMissingValueIsReported) {
    const std::string usage = kUsage + ytest::kUsageHint;
    auto missing = [&](const char* what) {
        return std::vector<ytest::Printed>{Error(std::string("load: Error 0x302: ") + what + "\n"), Text(usage)};
    };
    const ytest::RunCase cases[] = {
        {"help",
         " -h",
         0,
         {Text(ytest::SessionHelpPage(
             "Performs Media load operation", kUsage,
             {{"b", "Barcode"}, {"s", "Media side"}, {"dr", "Drive name"}, {"m", "Mediaagent name"}}))}},
        {"unsupported option",
         " -b BC0002 -l x",
         1,
         {Error("load: Error 0x301: Unsupported option -l\n"), Text(usage)}},
        {"all four missing", "", 1, missing("Media barcode not specified")},
        {"no drive", " -b BC0002 -s A -m ma01", 1, missing("Drive name not specified")},
        {"no side, no media agent", " -b BC0002 -dr \"Drive 1\"", 1, missing("Media side not specified")},
        {"no media agent", " -b BC0002 -dr \"Drive 1\" -s A", 1, missing("Media agent not specified")},
        {"-tf with -tk",
         " -tk abc -tf /tmp/token",
         2,
         {Error("load: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token "
                "file\n")}},
    };
    expectRuns(load, cases, [&](const ytest::RunCase& c) { EXPECT_TRUE(calls().empty()) << c.what; });
}

TEST_F(LoadMediaTest, TheDriveIsTheFirstOfItsNameInLibraryOrderAndTheHubserveRefusesWhatItsStateForbids) {
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::string output;
        std::vector<std::string> sent;  // drive id, library id, drive value; empty: nothing sent
    } cases[] = {
        {"the first library's drive of the name",
         " -b BC0002 -s A -dr \"Drive 1\" -m ma01",
         0,
         kLoaded,
         {"1", "1", "10"}},
        {"the drive already holds the medium", " -b BC0002 -s B -dr \"Drive 1\" -m ma01", 0, kLoaded, {"1", "1", "10"}},
        {"the drive holds another medium",
         " -b EX0002 -s A -dr \"Drive 1\" -m MA01",
         2,
         "load: Error 0x400000a0: The drive holds another medium: unload it first (ydrive unload).\n",
         {"1", "1", "10"}},
        {"the medium is in another drive",
         " -b BC0002 -s A -dr \"Drive 2\" -m ma01",
         2,
         "load: Error 0x400000a1: The medium BC0002 is loaded in another drive: unload that drive first (ydrive "
         "unload).\n",
         {"2", "1", "11"}},
        {"a drive that is cleaning",
         " -b VR0001 -s A -dr \"Cleaning Drive\" -m ma01",
         2,
         "load: Error 0x4000009f: The drive is being cleaned: reset it to end the cleaning (ydrive reset).\n",
         {"62", "61", "602"}},
        {"a disabled drive",
         " -b VR0001 -s A -dr \"Off Drive\" -m ma01",
         2,
         "load: Error 0x4000009d: The drive is disabled: enable it first (ydrive enable).\n",
         {"64", "61", "604"}},
        {"a drive of a disabled library",
         " -b EX0002 -s A -dr \"Old Drive 1\" -m ma01",
         2,
         "load: Error 0x40000099: The library is disabled: enable it first (ylibrary enable).\n",
         {"3", "3", "20"}},
        {"a drive of another library than the medium's",
         " -b VR0001 -s A -dr \"Drive 2\" -m ma01",
         2,
         "load: Error 0x40000093: The library holds no medium of that id.\n",
         {"2", "1", "11"}},
        {"a drive name in another case",
         " -b VR0001 -s A -dr \"drive 1\" -m ma01",
         2,
         "load: Error 0x303: Invalid Drive name drive 1\n",
         {}},
        {"an unknown media agent",
         " -b VR0001 -s A -dr \"Robot Drive\" -m ma03",
         2,
         "load: Error 0x303: Invalid Media Agent name ma03\n",
         {}},
        {"a medium of a disabled library",
         " -b BC9001 -s A -dr \"Robot Drive\" -m ma01",
         2,
         "load: Error 0x31c: The barcode BC9001 belongs to a disabled Library Old Library\n",
         {}},
        {"a barcode with commas is one barcode",
         " -b VR0001,VR0002 -s A -dr \"Robot Drive\" -m ma01",
         2,
         "load: Error 0x303: Invalid media barcode specified: VR0001,VR0002\n",
         {}},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectOnce(load, c.args, c.code, c.output);
        if (c.sent.empty())
            EXPECT_TRUE(journal("YSDKMediaExport").empty()) << c.what;
        else
            EXPECT_EQ(sent(), c.sent) << c.what;
    }
    // Unloaded, the medium may go into another drive.
    expectOnce(ytest::DriveCommand("unload"), " -dr \"Drive 1\" -l \"Tape Library 1\"", 0, "Request successful.\n");
    expectOnce(load, " -b BC0002 -s A -dr \"Drive 2\" -m ma01", 0, kLoaded);
}

}  // namespace load_media_test
