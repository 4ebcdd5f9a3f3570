// ymedia export, markbad, markfull and markappend against the media of
// tests/fixtures/media_operations.sql, and the media operation request that
// every media command fills.

#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "ycommand/Commands.h"

namespace media_control_test {

using ytest::Error;
using ytest::Text;

ytest::CommandFunction Media(const char* word) { return ytest::MediaCommand(word); }

// yclMediaControl under a word its wrappers never pass, or in another case.
template <const char* Word>
int MediaWord(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclMediaControl(Word, std::move(args), mode, out, argvMode, argv, argc);
}
constexpr char kUpperExport[] = "EXPORT";
constexpr char kMixedMarkBad[] = "MarkBad";
constexpr char kEject[] = "eject";
constexpr char kExports[] = "exports";

const std::string kExportUsage =
    "Usage: export [-hs hubserver] -b barcode -el exportlocation [-iep ieports] "
    "[-af argsfile] [-tf tokenfile] [-tk token]\n";
std::string MarkUsage(const std::string& word) {
    return "Usage: " + word + " [-hs hubserver] -b barcode [-af argsfile] [-tf tokenfile] [-tk token] [-h]\n";
}
const std::string kSuccess = "Request successful.\n";

class MediaControlTest : public ytest::MediaWorldTest {
protected:
    // The media ids, export location and verify flag of the one media request sent.
    std::vector<std::string> sent() {
        const std::vector<ysdk::admin::JournalEntry> requests = journal("YSDKMediaExport");
        if (requests.size() != 1) return {std::to_string(requests.size()) + " requests"};
        const ysdk::admin::JournalEntry& request = requests.front();
        return {request.field("media.ids"), request.field("exportLocation"), request.field("verify")};
    }
    std::string argsFile(const std::string& name, const std::string& text) {
        const std::string path = root + "/" + name;
        ytest::writeFile(path, text);
        return path;
    }
};

TEST_F(MediaControlTest, EachWordHasItsHelpPageAndTheSinkIsMedia) {
    const std::string exportPage =
        ytest::HelpPage("Performs Media export operation", kExportUsage,
                        {{"hs", "Hubserver host name"},
                         {"b", "Barcode list( separated by comma(,) )"},
                         {"el", "Export Location Name"},
                         {"iep", "I/E Port range (separated by comma). Example: 1001-1002,1003,1004"},
                         {"af", "Reads arguments from a file"},
                         {"tf", "Reads token from a file"},
                         {"tk", "Token string"}});
    expectRun(Media("export"), " -h", 0, {Text(exportPage)}, "export");
    expectRun(MediaWord<kUpperExport>, " -h", 0, {Text(exportPage)}, "EXPORT");
    const struct {
        ytest::CommandFunction command;
        const char* word;
        const char* description;
    } marks[] = {
        {Media("markbad"), "markbad", "Performs Media markbad operation"},
        {MediaWord<kMixedMarkBad>, "markbad", "Performs Media markbad operation"},
        {Media("markfull"), "markfull", "Performs Media markfull operation"},
        {Media("markappend"), "markappend", "Performs Media markappendable operation"},
    };
    for (const auto& mark : marks) {
        const std::string usage = MarkUsage(mark.word);
        expectRun(mark.command, " -h", 0,
                  {Text(ytest::HelpPage(mark.description, usage,
                                        {{"hs", "Hubserver host name"},
                                         {"b", "Barcode list( seperated by comma(,) )"},
                                         {"af", "Reads arguments from a file"},
                                         {"tf", "Reads token from a file"},
                                         {"tk", "Token string"},
                                         {"h", "Displays help"}}))},
                  mark.word);
        expectRun(mark.command, " -b BC0002 -l x", 1,
                  {Error("media: Error 0x301: Unsupported option -l\n"), Text(usage + ytest::kUsageHint)}, mark.word);
    }
    expectRun(Media("export"), " -b BC0002 -el x -tk abc -tf /tmp/token", 2,
              {Error("media: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                     "token file\n")});
    expectOnce(MediaWord<kEject>, " -b BC0002 -el x", 1, "eject: Error 0x303: Invalid operation eject\n");
    expectOnce(MediaWord<kExports>, " -b BC0002 -el x", 1, "exports: Error 0x303: Invalid operation exports\n");
    EXPECT_TRUE(calls().empty());
}

TEST_F(MediaControlTest, EachWordSendsItsOperationAndMarksTheMedia) {
    const struct {
        const char* word;
        std::string operation;
        std::string status;
    } words[] = {{"markfull", "43", "Full"}, {"markappend", "91", "Appendable"}, {"markbad", "66", "Bad"}};
    for (const auto& w : words) {
        clearJournal();
        // A mark sends the export location and the port ranges as given; their checks are export's alone.
        expectOnce(Media(w.word), " -b BC0002 -el LAST_LOCATION_FOR_MEDIA -iep 5-6", 0, kSuccess);
        EXPECT_EQ(firstCall("YSDKMediaExport").field("operation"), w.operation) << w.word;
        EXPECT_EQ(firstCall("YSDKMediaExport").field("exportLocation"), "LAST_LOCATION_FOR_MEDIA") << w.word;
        EXPECT_EQ(firstCall("YSDKMediaExport").field("portRanges"), "5-6") << w.word;
        EXPECT_EQ(mediumProperty("BC0002", "Status"), w.status) << w.word;
        EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetMediaLibraries", "YSDKGetMedia",
                                                     "YSDKMediaExport", "YSDKDeInitialize", "YSDKInitialize",
                                                     "YSDKGetMedia", "YSDKDeInitialize"}))
            << w.word;
    }
    // A medium marked bad stays bad: marking it full or appendable is refused, and it stays as it was.
    for (const char* word : {"markfull", "markappend"}) {
        const std::string mark = std::string(word) == "markfull" ? "full" : "appendable";
        expectOnce(Media(word), " -b BC0001,BC0002", 2,
                   "media: Error 0x400000ac: The medium BC0002 is marked bad: it is not marked " + mark + ".\n");
        EXPECT_EQ(mediumProperty("BC0002", "Status"), "Bad") << word;
        EXPECT_EQ(mediumProperty("BC0001", "Status"), "Active") << word << ": nothing changed";
    }
}

TEST_F(MediaControlTest, ExportNeedsALocationFirstAndTakesTheLastLocationWordInAnyCase) {
    const std::string usage = kExportUsage + ytest::kUsageHint;
    const ytest::RunCase refusals[] = {
        {"nothing given", "", 1, {Error("media: Error 0x302: Export location name not specified\n"), Text(usage)}},
        {"no location",
         " -b BC0002",
         1,
         {Error("media: Error 0x302: Export location name not specified\n"), Text(usage)}},
        {"no barcode",
         " -el \"Courier Van\"",
         1,
         {Error("media: Error 0x302: Media barcode(s) not specified\n"), Text(usage)}},
    };
    expectRuns(Media("export"), refusals);
    // A mark needs no location.
    expectRun(Media("markfull"), "", 1,
              {Error("media: Error 0x302: Media barcode(s) not specified\n"),
               Text(MarkUsage("markfull") + ytest::kUsageHint)});
    EXPECT_TRUE(calls().empty());

    // EX0001 was last exported to Courier Van: the word asks for that location and is sent empty.
    expectOnce(Media("export"), " -b EX0001 -el last_location_for_media", 0, kSuccess);
    EXPECT_EQ(sent(), (std::vector<std::string>{"64", "", "0"}));
    EXPECT_EQ(mediumProperty("EX0001", "Location"), "Courier Van");
    clearJournal();
    // A medium never exported has no last location.
    expectOnce(Media("export"), " -b EX0002 -el LAST_LOCATION_FOR_MEDIA", 2,
               "media: Error 0x40000096: The medium EX0002 has no last export location: name the export location.\n");
    EXPECT_EQ(sent(), (std::vector<std::string>{"65", "", "0"}));
    // Words that nearly match are location names.
    for (const char* location : {"LAST_LOCATION_FOR_MEDIA2", "LAST_LOCATION_FOR_MEDI", "LAST LOCATION FOR MEDIA"}) {
        clearJournal();
        expectOnce(
            Media("export"), std::string(" -b EX0002 -el \"") + location + "\"", 2,
            std::string("media: Error 0x40000092: The Hubcell holds no export location named ") + location + ".\n");
        EXPECT_EQ(sent(), (std::vector<std::string>{"65", location, "0"}));
    }
    // A medium exported is in its library no more.
    clearJournal();
    expectOnce(Media("export"), " -b EX0001 -el \"Offsite Vault\"", 2,
               "media: Error 0x40000094: The medium EX0001 has been exported: it is no longer in its library.\n");
}

TEST_F(MediaControlTest, BarcodesAreSplitAtCommasAndMustLieInOneEnabledLibrary) {
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // media ids, location, verify flag; empty: nothing sent
    } cases[] = {
        {{"an empty item between two barcodes", " -b BC0002,,EX0002 -el \"Courier Van\"", 0, {Text(kSuccess)}},
         {"2,65", "Courier Van", "0"}},
        {{"two -b accumulate", " -b EX0002 -el \"Offsite Vault\" -b BC0002", 0, {Text(kSuccess)}},
         {"65,2", "Offsite Vault", "0"}},
        {{"barcodes in two libraries",
          " -b BC0002,VR0001 -el \"Courier Van\"",
          2,
          {Error("media: Error 0x303: Invalid media barcode specified: VR0001 is not in the library of BC0002\n")}},
         {}},
        {{"a barcode in another case",
          " -b bc0002 -el \"Courier Van\"",
          2,
          {Error("media: Error 0x303: Invalid media barcode specified: bc0002\n")}},
         {}},
        {{"a barcode with a suffix",
          " -b BC00021 -el \"Courier Van\"",
          2,
          {Error("media: Error 0x303: Invalid media barcode specified: BC00021\n")}},
         {}},
        {{"a barcode of a disabled library",
          " -b BC9001 -el \"Courier Van\"",
          2,
          {Error("media: Error 0x31c: The barcode BC9001 belongs to a disabled Library Old Library\n")}},
         {}},
    };
    for (const Case& c : cases) {
        clearJournal();
        // A mark resolves and sends what an export would, and leaves the media in their library.
        const ytest::CommandRun run = ytest::runCommand(Media("markfull"), c.args, YAPI_API);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.output, c.printed.front().text) << c.what;
        if (c.sent.empty())
            EXPECT_TRUE(journal("YSDKMediaExport").empty()) << c.what;
        else
            EXPECT_EQ(sent(), c.sent) << c.what;
    }
}

// What the README says of barcodes: the commands that act on media take a
// barcode as it is stored, letter case and blanks counting, and the roads
// that find a medium take it in any ASCII case, some with blanks around it.
// Each road is run with the barcode in another case, with blanks around it,
// and as stored, which no road refuses as unknown.
TEST_F(MediaControlTest, TheMediaCommandsTakeABarcodeAsStoredAndTheLookUpsInAnyCase) {
    const struct {
        const char* what;  // as the README names the road
        ytest::CommandFunction command;
        std::vector<std::string> words;  // "%" stands for the barcode
        std::string input;
        bool anyCase;
        bool blanksAside;
    } roads[] = {
        {"ymedia export", Media("export"), {"ymedia", "export", "-b", "%", "-el", "Offsite Vault"}, "", false, false},
        {"markbad", Media("markbad"), {"ymedia", "markbad", "-b", "%"}, "", false, false},
        {"markfull", Media("markfull"), {"ymedia", "markfull", "-b", "%"}, "", false, false},
        {"markappend", Media("markappend"), {"ymedia", "markappend", "-b", "%"}, "", false, false},
        {"deletecontents", Media("deletecontents"), {"ymedia", "deletecontents", "-b", "%", "-srp", "Default Scratch"},
         "erase and reuse media\n", false, false},
        {"load", Media("load"), {"ymedia", "load", "-b", "%", "-s", "A", "-dr", "Drive 1", "-m", "ma01"}, "", false,
         false},
        {"preventexport", Media("preventexport"), {"ymedia", "preventexport", "-b", "%"}, "", false, false},
        {"allowexport", Media("allowexport"), {"ymedia", "allowexport", "-b", "%"}, "", false, false},
        {"yoperation media", yclMediaOperations,
         {"yoperation", "media", "-o", "export", "-b", "%", "-l", "Tape Library 1", "-el", "Offsite Vault", "-m",
          "ma01"},
         "", false, false},
        {"yinfo media -b", yclInfoMedia, {"yinfo", "media", "-b", "%"}, "", true, false},
        {"ylist mediacontents -b", yclListMediaContents, {"ylist", "mediacontents", "-b", "%"}, "", true, true},
        {"ymedia verify -b", Media("verify"), {"ymedia", "verify", "-b", "%"}, "", true, true},
    };
    const std::string readme = ytest::readmeText();
    const size_t claims = readme.find("take a barcode as it is stored");
    ASSERT_NE(claims, std::string::npos);
    const std::string paragraph = readme.substr(claims, readme.find("\n\n", claims) - claims);
    for (const auto& road : roads) {
        EXPECT_NE(paragraph.find(road.what), std::string::npos) << road.what << " is not named in the README";
        const struct {
            const char* barcode;
            bool taken;
        } spellings[] = {{"bc0002", road.anyCase}, {" BC0002\t", road.blanksAside}, {"BC0002", true}};
        for (const auto& spelling : spellings) {
            std::vector<std::string> words = road.words;
            for (std::string& word : words)
                if (word == "%") word = spelling.barcode;
            const ytest::CommandRun run = ytest::runCommandArgvWithInput(road.command, words, road.input);
            const bool refused = run.err.find("Invalid media barcode specified") != std::string::npos ||
                                 run.err.find("Invalid barcode name") != std::string::npos ||
                                 run.err.find("holds no medium of barcode") != std::string::npos ||
                                 run.out.find("Media with given barcode is not found") != std::string::npos;
            EXPECT_EQ(refused, !spelling.taken)
                << road.what << " -b [" << spelling.barcode << "]\n" << run.out << run.err;
        }
    }
}

TEST_F(MediaControlTest, VerificationBeforeExportIsRefusedOnALibraryThatRestrictsIt) {
    const std::string refusal = "media: Error 0x303: Verify media before export is supported only for blind media\n";
    for (const char* word : {"export", "markfull"}) {
        clearJournal();
        expectOnce(Media(word), " -b BL0001,BL0002 -el \"Courier Van\" -v", 1, refusal);
        EXPECT_TRUE(journal("YSDKMediaExport").empty()) << word;
        expectOnce(Media(word), " -b BL0001 -el \"Courier Van\"", 0, kSuccess);
    }
    // A library whose restriction is 0 takes the flag.
    clearJournal();
    expectOnce(Media("markbad"), " -b BC0002 -v", 0, kSuccess);
    EXPECT_EQ(sent(), (std::vector<std::string>{"2", "", "1"}));
}

TEST_F(MediaControlTest, TheArgumentFileIsReadWhereItStandsAmongTheOptions) {
    const std::string file = argsFile("export.args",
                                      "[barcodes]\nBC0002\nEX0002\n[exportlocation]\nCourier Van\n[ieports]\n1-2\n"
                                      "[verifyoml]\nyes\n");
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::string> sent;
        std::string ports;
    } cases[] = {
        {"the file replaces the barcodes before it", " -b VR0001 -af " + file, {"2,65", "Courier Van", "0"}, "1-2"},
        {"options after it override its values",
         " -af " + file + " -el \"Offsite Vault\" -iep 9",
         {"2,65", "Offsite Vault", "0"},
         "9"},
        {"a -b after it adds to its barcodes", " -af " + file + " -b BC0001", {"2,65,1", "Courier Van", "0"}, "1-2"},
    };
    for (const Case& c : cases) {
        clearJournal();
        // Marking sends what export would, and leaves the media where they are for the next case.
        expectOnce(Media("markfull"), c.args, 0, kSuccess);
        EXPECT_EQ(sent(), c.sent) << c.what;
        EXPECT_EQ(firstCall("YSDKMediaExport").field("portRanges"), c.ports) << c.what;
    }
    // "verifyoml" is read as a number.
    clearJournal();
    expectOnce(Media("markfull"), " -af " + argsFile("verify.args", "[barcodes]\nBC0002\n[verifyoml]\n1\n"), 0,
               kSuccess);
    EXPECT_EQ(sent(), (std::vector<std::string>{"2", "", "1"}));

    const std::string missing = root + "/missing.args";
    expectRun(Media("export"), " -b BC0002 -af " + missing, 1,
              {Error("media: Error 0x30a: Unable to open the file [" + missing + "] given with the option -af.\n")});

    setSetting("Log", "level", "10");
    expectOnce(Media("markfull"), " -af " + file + " -v", 0, kSuccess);
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    // The dump's last line end ends the log line.
    const std::string fromFile =
        "\\nHubserv Name: []\\nBarcode List: [BC0002 EX0002 ]\\nLocation [Courier Van]\\n"
        "IEPorts [1-2]\\nverifyOMLOnExport: [0]\\nInput File: [" +
        file + "]\n";
    EXPECT_NE(log.find("Input from File[" + file + "]:" + fromFile), std::string::npos) << log;
    const std::string input =
        "Command Line Input:\\nHubserv Name: []\\nBarcode List: [BC0002 EX0002 ]\\n"
        "Location [Courier Van]\\nIEPorts [1-2]\\nverifyOMLOnExport: [1]\\n";
    EXPECT_NE(log.find(input), std::string::npos) << log;
}

TEST_F(MediaControlTest, FailuresOfTheSdkEndWithTheirErrors) {
    for (const char* call : {"YSDKInitialize", "YSDKGetMediaLibraries", "YSDKGetMedia", "YSDKMediaExport"}) {
        clearFaults();
        failCall(call, 0x202);
        const ytest::CommandRun run = ytest::runCommand(Media("markbad"), " -b BC0002", YAPI_API);
        EXPECT_EQ(run.code, 2) << call;
        EXPECT_EQ(run.output.rfind("media: Error 0x202: ", 0), 0u) << call << ": " << run.output;
    }
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    const ytest::CommandRun closing = ytest::runCommand(Media("markbad"), " -b BC0002", YAPI_API);
    // The medium was marked: the success line, then the warning, and 0.
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.output, kSuccess + ytest::CloseFailedWarning("media", ytest::kUnreachable));
}

// Every media command fills the one media operation request: the values it
// gives, and -1 in the fields none of them gives.
TEST_F(MediaControlTest, EachMediaCommandFillsTheMediaRequestAsItsOwn) {
    const std::vector<std::string> fields = {"mediaAgent.id",
                                             "library.id",
                                             "libraryType",
                                             "media.ids",
                                             "verify",
                                             "exportLocation",
                                             "portRanges",
                                             "operation",
                                             "mediaSide",
                                             "driveValue",
                                             "drive.id",
                                             "mediaAgent.name",
                                             "destinationScratchPool.id",
                                             "exportFlags",
                                             "expiryTime"};
    const struct {
        const char* what;
        ytest::CommandFunction command;
        std::string args;
        std::vector<std::string> values;  // of the fields above
    } cases[] = {
        {"export",
         Media("export"),
         " -b EX0002,EX0001 -el \"Courier Van\" -iep 1001-1002,1003",
         {"0", "1", "-1", "65,64", "0", "Courier Van", "1001-1002,1003", "5", "", "0", "0", "", "0", "0x00000000", ""}},
        // Erased before markbad marks it bad: a bad medium is not erased.
        {"deletecontents",
         Media("deletecontents"),
         " -b BC0002 -srp \"Cleaning Media\" -eraseAndReuseMedia",
         {"0", "1", "-1", "2", "0", "", "", "18", "", "0", "0", "", "2", "0x00000000", ""}},
        {"markbad",
         Media("markbad"),
         " -b BC0002 -el \"Offsite Vault\" -iep 7 -v",
         {"0", "1", "-1", "2", "1", "Offsite Vault", "7", "66", "", "0", "0", "", "0", "0x00000000", ""}},
        {"markfull",
         Media("markfull"),
         " -b VR0001",
         {"0", "61", "-1", "62", "0", "", "", "43", "", "0", "0", "", "0", "0x00000000", ""}},
        {"markappend",
         Media("markappend"),
         " -b VR0001",
         {"0", "61", "-1", "62", "0", "", "", "91", "", "0", "0", "", "0", "0x00000000", ""}},
        {"yoperation media",
         FindSubcommand("yoperation", "media")->command,
         " -o export -b OLD001 -l \"Tape Library 1\" -el \"Courier Van\" -m ma02 -v",
         {"2", "1", "1", "66", "1", "Courier Van", "", "5", "", "0", "0", "", "0", "0x00000000", ""}},
        {"load",
         Media("load"),
         " -b VR0001 -s A -dr \"Robot Drive\" -m ma01",
         {"1", "61", "-1", "62", "0", "", "", "114", "A", "601", "61", "ma01", "0", "0x00000000", ""}},
        {"preventexport",
         Media("preventexport"),
         " -b BC0002,OLD001 -et \"12/31/2030 10:00:00\"",
         {"0", "1", "0", "2,66", "0", "", "", "140", "", "0", "0", "", "0", "0x01000000", "12/31/2030 10:00:00"}},
        {"allowexport",
         Media("allowexport"),
         " -b BC0002",
         {"0", "1", "0", "2", "0", "", "", "140", "", "0", "0", "", "0", "0xfeffffff", ""}},
    };
    for (const auto& c : cases) {
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(c.command, c.args, YAPI_API);
        EXPECT_EQ(run.code, 0) << c.what << ": " << run.output;
        const std::vector<ysdk::admin::JournalEntry> requests = journal("YSDKMediaExport");
        ASSERT_EQ(requests.size(), 1u) << c.what;
        const ysdk::admin::JournalEntry& request = requests.front();
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(request.field(fields[i]), c.values[i]) << c.what << ": " << fields[i];
        EXPECT_EQ(request.field("reserved1"), "0") << c.what;
        EXPECT_EQ(request.field("reserved2"), "-1") << c.what;
        EXPECT_EQ(request.field("reserved3"), "-1,-1,-1,-1") << c.what;
        EXPECT_EQ(request.field("reserved4"), "-1,-1") << c.what;
        EXPECT_EQ(request.field("reserved5"), "-1,-1") << c.what;
        for (const char* text : {"reservedText1", "reservedText2", "reservedText3", "reservedText4"})
            EXPECT_EQ(request.field(text), "") << c.what << ": " << text;
    }
}

}  // namespace media_control_test
