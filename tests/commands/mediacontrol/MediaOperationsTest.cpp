// yoperation media against the media of tests/fixtures/media_operations.sql.

#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "ycommand/Commands.h"

namespace media_operations_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: media [-hs hubserver] -o export -b barcode(s) -l library -el exportlocation "
    "-m mediaagent [-v] [-af argsfile] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kSuccess = "Request successful.\n";
// What every export below needs besides its barcodes.
const std::string kNames = " -l \"Tape Library 1\" -el \"Courier Van\" -m ma01";

class MediaOperationsTest : public ytest::MediaWorldTest {
protected:
    // The library id, library type code, media ids and export location of the one request sent.
    std::vector<std::string> sent() {
        const std::vector<ysdk::admin::JournalEntry> requests = journal("YSDKMediaExport");
        if (requests.size() != 1) return {std::to_string(requests.size()) + " requests"};
        const ysdk::admin::JournalEntry& request = requests.front();
        return {request.field("library.id"), request.field("libraryType"), request.field("media.ids"),
                request.field("exportLocation")};
    }
};

TEST_F(MediaOperationsTest, TheValuesAreCheckedInOrderBeforeTheSession) {
    const std::string usage = kUsage + ytest::kUsageHint;
    auto missing = [&](const char* what) {
        return std::vector<ytest::Printed>{Error(std::string("media: Error 0x302: ") + what + "\n"), Text(usage)};
    };
    const ytest::RunCase cases[] = {
        {"help",
         " -h",
         0,
         {Text(ytest::SessionHelpPage("Performs Media related operations", kUsage,
                                      {{"o", "Operation to be performed on Media"},
                                       {"b", "Barcode list( separated by comma(,) )"},
                                       {"l", "Library Name"},
                                       {"el", "Export Location Name"},
                                       {"m", "Mediaagent Name"},
                                       {"v", "Verify OML before export"},
                                       {"af", "Reads arguments from a file"}}))}},
        {"unsupported option",
         " -o export -iep 1",
         1,
         {Error("media: Error 0x301: Unsupported option -iep\n"), Text(usage)}},
        {"nothing given", "", 1, missing("Operation not specified")},
        {"no location", " -o export -b BC0002 -l x -m y", 1, missing("export location name not specified")},
        {"no barcodes", " -o export -el x -l x -m y", 1, missing("barcode(s) not specified")},
        {"a leading comma", " -o export -el x -b ,BC0002 -l x -m y", 1, missing("invalid barcode specified")},
        {"two commas in a row", " -o export -el x -b BC0002,,EX0002 -l x -m y", 1,
         missing("invalid barcode specified")},
        {"a trailing comma", " -o export -el x -b BC0002, -l x -m y", 1, missing("invalid barcode specified")},
        {"a comma alone", " -o export -el x -b , -l x -m y", 1, missing("invalid barcode specified")},
        {"no media agent", " -o export -el x -b BC0002 -l x", 1, missing("mediaagent name not specified")},
        {"no library", " -o export -el x -b BC0002 -m y", 1, missing("media library name not specified")},
        {"-tf with -tk",
         " -o export -tk abc -tf /tmp/token",
         2,
         {Error("media: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token "
                "file\n")}},
    };
    expectRuns(FindSubcommand("yoperation", "media")->command, cases,
               [&](const ytest::RunCase& c) { EXPECT_TRUE(calls().empty()) << c.what; });
}

TEST_F(MediaOperationsTest, OnlyTheWordExportInAnyCaseIsAnOperation) {
    const ytest::CommandFunction media = FindSubcommand("yoperation", "media")->command;
    for (const char* word : {"export", "EXPORT", "Export"}) {
        clearJournal();
        expectOnce(media, std::string(" -o ") + word + " -b BC0002" + kNames, 0, kSuccess);
        EXPECT_EQ(firstCall("YSDKMediaExport").field("operation"), "5") << word;
        // Back into the library for the next word.
        changeHubcell("UPDATE media SET exported = 0 WHERE barcode = 'BC0002'");
    }
    for (const char* word : {"markbad", "exports", "expor", "xport"}) {
        clearJournal();
        expectRun(media, std::string(" -o \"") + word + "\" -b BC0002" + kNames, 1,
                  {Error(std::string("media: Error 0x303: Invalid operation ") + word + "\n"),
                   Text(kUsage + ytest::kUsageHint)},
                  word);
        EXPECT_TRUE(calls().empty()) << word;
    }
}

TEST_F(MediaOperationsTest, TheRequestCarriesTheLibraryThatHoldsTheBarcodes) {
    const ytest::CommandFunction media = FindSubcommand("yoperation", "media")->command;
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::string output;
        std::vector<std::string> sent;  // library id, type code, media ids, location; empty: nothing sent
    } cases[] = {
        {"two barcodes of the library named",
         " -o export -b BC0002,EX0002" + kNames,
         0,
         kSuccess,
         {"1", "1", "2,65", "Courier Van"}},
        {"the library named holds none of them, and its type is not sent",
         " -o export -b BL0001 -l \"Tape Library 1\" -el LAST_LOCATION_for_media -m ma01 -v",
         2,
         "media: Error 0x40000096: The medium BL0001 has no last export location: name the export location.\n",
         {"60", "6", "60", ""}},
        {"barcodes split over two libraries",
         " -o export -b VR0001,BL0001" + kNames,
         2,
         "media: Error 0x303: Invalid media barcode specified: VR0001 is not in the library of BL0001\n",
         {}},
        {"blanks are not trimmed",
         " -o export -b \"OLD001, NEW001\"" + kNames,
         2,
         "media: Error 0x303: Invalid media barcode specified:  NEW001 is not in the library of OLD001\n",
         {}},
        {"an unknown media agent",
         " -o export -b OLD001 -l \"Tape Library 1\" -el x -m MA02",
         2,
         "media: Error 0x303: Invalid Media Agent name MA02\n",
         {}},
        {"a disabled library",
         " -o export -b OLD001 -l \"Old Library\" -el x -m ma01",
         2,
         "media: Error 0x31c: The library Old Library is disabled\n",
         {}},
        {"a library in another case",
         " -o export -b OLD001 -l \"tape library 1\" -el x -m ma01",
         2,
         "media: Error 0x303: Invalid Library name tape library 1\n",
         {}},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectOnce(media, c.args, c.code, c.output);
        if (c.sent.empty())
            EXPECT_TRUE(journal("YSDKMediaExport").empty()) << c.what;
        else
            EXPECT_EQ(sent(), c.sent) << c.what;
    }
}

TEST_F(MediaOperationsTest, TheArgumentFileTakesTheFirstLineOfEachKey) {
    const std::string file = root + "/media.args";
    ytest::writeFile(file,
                     "[operation]\nExport\n[barcodes]\nBC0002,EX0002\nOLD001\n[library]\nTape Library 1\n"
                     "[exportlocation]\nCourier Van\n[mediaagent]\nma01\n");
    setSetting("Log", "level", "10");
    const ytest::CommandFunction media = FindSubcommand("yoperation", "media")->command;
    expectOnce(media, " -b OLD001 -af " + file + " -el \"Offsite Vault\"", 0, kSuccess);
    EXPECT_EQ(sent(), (std::vector<std::string>{"1", "1", "2,65", "Offsite Vault"}));
    EXPECT_EQ(firstCall("YSDKMediaExport").field("verify"), "0");
    // The dump is logged before the barcodes are split and the operation code is set.
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    const std::string dump =
        "Command Line Input:\\nHubserv Name: []\\nOperation:[Export]\\nBarCodes:[BC0002,EX0002]\\n"
        "BarCode List:[]\\nLibrary:[Tape Library 1]\\nLocation:[Offsite Vault]\\n"
        "Media Agent:[ma01]\\nVerify OML On Export:[0]\\nOpCode:[0]\\nInput File: [" +
        file + "]\n";
    EXPECT_NE(log.find(dump), std::string::npos) << log;
}

}  // namespace media_operations_test
