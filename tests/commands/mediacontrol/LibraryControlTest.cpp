// ylibrary fullscan, reset, import, discover and scratchpool against the
// libraries of tests/fixtures/library_control.sql.

#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "ycommand/Commands.h"

namespace library_control_test {

using ytest::Error;
using ytest::Text;

ytest::CommandFunction Library(const char* word) { return ytest::LibraryCommand(word); }

// A word that no wrapper passes: the command takes it for a discovery.
int OtherWord(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclLibraryControl("rescan", std::move(args), mode, out, argvMode, argv, argc);
}

const std::string kFullScanUsage = "Usage: fullscan [-hs hubserver] -l library [-tf tokenfile] [-tk token] [-h]\n";
const std::string kResetUsage = "Usage: reset [-hs hubserver] -l library [-tf tokenfile] [-tk token] [-h]\n";
const std::string kImportUsage =
    "Usage: import [-hs hubserver] -l library [-iep ieports] [-sl slots] [-tf tokenfile]\n";
const std::string kScratchPoolUsage =
    "Usage: scratchpool [-hs hubserver] -l library -srp scratchpoolname -o operation -type scratchpooltype "
    "-hwk highwatermark -lwk lowwatermark -dmt defaultmediatype [-tf tokenfile] [-tk token] [-h]\n";
const std::string kDiscoverUsage =
    "Usage: discover [-hs hubserver] -l library -srp scratchpool -mt mediatype [-tf tokenfile] [-tk token] [-h]\n";

const std::string kPortsHelp = "I/E Port range (separated by comma). Example: 1001-1002, 1003,1004";
const std::string kSlotsHelp = "Library Slot address range (separated by comma). Example: 1001-1002, 1003,1004";
const std::string kImportHint =
    "\nAfter all the media have been moved into the slots, \nthe library finishes its initialization without "
    "errors.\nPlease use \"Discover\" option to identify the new media.\n";

const std::string& kSuccess = ytest::kRequestSuccessful;

class LibraryControlTest : public ytest::LibraryWorldTest {
protected:
    // What `ylist media` prints with these options.
    std::string listedMedia(const std::string& args) {
        return ytest::runCommand(FindSubcommand("ylist", "media")->command, args, YAPI_API).output;
    }
};

TEST_F(LibraryControlTest, EachWordHasItsSinkHelpPageAndOperationCode) {
    traceCalls();
    struct Case {
        const char* what;
        ytest::CommandFunction command;
        std::string sink;
        std::string helpPage;
        std::string usage;
        std::string args;  // a request that succeeds
        std::string operation;
        std::string printed;  // by that request
    } cases[] = {
        {"fullscan", Library("fullscan"), "fullscan",
         ytest::SessionHelpPage("Performs a fullscan on a given library", kFullScanUsage, {{"l", "library name"}}),
         kFullScanUsage, " -l \"Robot Tape\"", "71", kSuccess},
        {"reset", Library("reset"), "reset",
         ytest::SessionHelpPage("Performs a reset on a given library", kResetUsage, {{"l", "library name"}}),
         kResetUsage, " -l \"Robot Tape\"", "12", kSuccess},
        // Five rows: -tk and -h are not shown.
        {"import", Library("import"), "import",
         ytest::HelpPage("Imports media into a library", kImportUsage,
                         {{"hs", "Hubserver host name"},
                          {"l", "library name"},
                          {"iep", kPortsHelp},
                          {"sl", kSlotsHelp},
                          {"tf", "Reads token from a file"}}),
         kImportUsage, " -l \"Robot Tape\"", "40", kSuccess + kImportHint},
        {"scratchpool", Library("scratchpool"), "scratchpool",
         ytest::SessionHelpPage("Create, Modify or Delete a scratch pool on a given library", kScratchPoolUsage,
                                {{"l", "library name"},
                                 {"srp", "scratch pool name"},
                                 {"o", "operation: 1-create; 2-modify; 3-delete"},
                                 {"type", "scratch pool type: 1-spare; 2-clean; 3-foreign; 4-overwrite protect"},
                                 {"hwk", "high water mark"},
                                 {"lwk", "low water mark"},
                                 {"dmt", "default media type"}}),
         kScratchPoolUsage, " -l \"Robot Tape\" -srp \"Spare Pool\" -o 2 -dmt LTO-7 -type 1", "15", kSuccess},
        {"discover", Library("discover"), "discover",
         ytest::SessionHelpPage("Discover new media in a given library", kDiscoverUsage,
                                {{"l", "library name"}, {"srp", "scratch pool name"}, {"mt", "media type name"}}),
         kDiscoverUsage, " -l \"Robot Tape\" -srp \"Spare Pool\" -mt LTO-7", "4", kSuccess},
        {"any other word is a discovery", OtherWord, "discover",
         ytest::SessionHelpPage("Discover new media in a given library", kDiscoverUsage,
                                {{"l", "library name"}, {"srp", "scratch pool name"}, {"mt", "media type name"}}),
         kDiscoverUsage, " -l \"Robot Tape\" -srp \"Spare Pool\" -mt LTO-7", "4", kSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearJournal();
        expectRun(c.command, " -h", 0, {Text(c.helpPage)}, "help");
        expectRun(c.command, " -l \"Robot Tape\" -m ma01", 1,
                  {Error(c.sink + ": Error 0x301: Unsupported option -m\n"), Text(c.usage + ytest::kUsageHint)},
                  "unsupported option");
        EXPECT_TRUE(calls().empty());
        expectRun(c.command, "", 1,
                  {Error(c.sink + ": Error 0x302: Library name not specified\n"), Text(c.usage + ytest::kUsageHint)},
                  "no library");
        expectRun(c.command, " -l \"Robot Tape\" -tf /tmp/token -tk abc", 2,
                  {Error(c.sink + ": Error 0x303: Options -t and -tf cannot be used together. Either give the token "
                                  "or the token file\n")},
                  "token conflict");
        EXPECT_TRUE(calls().empty());
        expectRun(c.command, c.args, 0, {Text(c.printed)}, "request");
        expectSent("YSDKLibraryControl", {"library.id", "libraryType", "operation", "reserved1", "reserved2"},
                   {"50", "1", c.operation, "0", "0"}, c.what);
        std::vector<std::string> sequence{"YSDKInitialize", "YSDKGetMediaLibraries"};
        if (c.args.find("-srp") != std::string::npos) sequence.push_back("YSDKGetScratchPools");
        sequence.insert(sequence.end(), {"YSDKLibraryControl", "YSDKDeInitialize"});
        clearJournal();
        ytest::runCommand(c.command, c.args);
        EXPECT_EQ(calls(), sequence);
    }
}

// The library by its exact name, first match; else a media shelf in any case.
TEST_F(LibraryControlTest, TheLibraryIsFoundByItsExactNameOrElseAMediaShelfInAnyCase) {
    traceCalls();
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // library id and type code; none when no request is sent
        bool shelvesListed;
    } cases[] = {
        {{"a library", " -l \"Robot Tape\"", 0, {Text(kSuccess)}}, {"50", "1"}, false},
        {{"its twin in another case", " -l \"ROBOT TAPE\"", 0, {Text(kSuccess)}}, {"49", "4"}, false},
        {{"a name in a third case matches neither, nor a shelf",
          " -l \"robot tape\"",
          2,
          {Error("fullscan: Error 0x303: The library/Shelf [robot tape] does not exist\n")}},
         {},
         true},
        {{"a prefix",
          " -l \"Robot Tap\"",
          2,
          {Error("fullscan: Error 0x303: The library/Shelf [Robot Tap] does not exist\n")}},
         {},
         true},
        {{"a shelf by its exact name is a library of type 8", " -l \"Shelf One\"", 0, {Text(kSuccess)}},
         {"54", "8"},
         false},
        {{"a shelf in another case", " -l \"SHELF ONE\"", 0, {Text(kSuccess)}}, {"54", "8"}, true},
        {{"of shelves of the name in any case, none spelled so: the last", " -l \"Shelf Two\"", 0, {Text(kSuccess)}},
         {"56", "8"},
         true},
        {{"of shelves of the name in any case, the first spelled so", " -l \"shelf two\"", 0, {Text(kSuccess)}},
         {"55", "8"},
         false},
        {{"the first library of the name is disabled",
          " -l \"Twin Library\"",
          2,
          {Error("fullscan: Error 0x31c: The library Twin Library is disabled\n")}},
         {},
         false},
        {{"a disabled library",
          " -l \"Old Library\"",
          2,
          {Error("fullscan: Error 0x31c: The library Old Library is disabled\n")}},
         {},
         false},
    };
    expectRuns(Library("fullscan"), cases, [&](const Case& c) {
        expectSent("YSDKLibraryControl", {"library.id", "libraryType"}, c.sent, c.what);
        EXPECT_EQ(journal("YSDKGetMediaShelves").empty(), !c.shelvesListed) << c.what;
    });
}

TEST_F(LibraryControlTest, PortsAndSlotsAreSentUnchangedWithAnyWord) {
    traceCalls();
    for (const char* word : {"fullscan", "reset", "import"}) {
        clearJournal();
        const ytest::CommandRun run =
            ytest::runCommand(Library(word), " -l \"Robot Tape\" -iep \"1001-1002, 1003,1004\" -sl 7-x", YAPI_API);
        EXPECT_EQ(run.code, 0) << run.output;
        const auto request = firstCall("YSDKLibraryControl");
        EXPECT_EQ(request.field("portRanges"), "1001-1002, 1003,1004") << word;
        EXPECT_EQ(request.field("slotRanges"), "7-x") << word;
    }
}

TEST_F(LibraryControlTest, DiscoveryNeedsAScratchPoolOfTheLibraryAndAMediaType) {
    traceCalls();
    const std::string usage = kDiscoverUsage + ytest::kUsageHint;
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // scratch pool id and media type; none when no request is sent
    } cases[] = {
        {{"a library that does not exist is reported before the missing pool",
          " -l Nowhere",
          2,
          {Error("discover: Error 0x303: The library/Shelf [Nowhere] does not exist\n")}},
         {}},
        {{"no scratch pool, no media type",
          " -l \"Robot Tape\"",
          1,
          {Error("discover: Error 0x302: Scratch Pool name not specified\n"), Text(usage)}},
         {}},
        {{"no media type",
          " -l \"Robot Tape\" -srp \"Spare Pool\"",
          1,
          {Error("discover: Error 0x302: Media Type name not specified\n"), Text(usage)}},
         {}},
        {{"a pool the library lacks is named",
          " -l \"Robot Tape\" -srp \"Default Scratch\" -mt LTO-7",
          2,
          {Error("discover: Error 0x303: Invalid ScratchPool name Default Scratch\n")}},
         {}},
        {{"a pool name in another case",
          " -l \"Robot Tape\" -srp \"spare pool\" -mt LTO-7",
          2,
          {Error("discover: Error 0x303: Invalid ScratchPool name spare pool\n")}},
         {}},
        {{"the last pool of the name", " -l \"Robot Tape\" -srp \"Twin Pool\" -mt LTO-7", 0, {Text(kSuccess)}},
         {"52", "LTO-7"}},
        {{"into a media shelf",
          " -l \"shelf TWO\" -srp \"Spare Pool\" -mt LTO-7",
          2,
          {Error("discover: Error 0x303: Invalid ScratchPool name Spare Pool\n")}},
         {}},
    };
    expectRuns(Library("discover"), cases, [&](const Case& c) {
        expectSent("YSDKLibraryControl", {"scratchPool.id", "mediaType"}, c.sent, c.what);
    });
}

TEST_F(LibraryControlTest, NamesTooLongForTheirFieldsAreRefusedBeforeTheSession) {
    traceCalls();
    const std::string longest(1023, 'n');
    const std::string tooLong(1024, 'n');
    const std::string library = " -l \"Robot Tape\"";
    const ytest::RunCase cases[] = {
        {"media type",
         library + " -srp x -mt " + tooLong,
         1,
         {Error("discover: Error 0x305: Media Type name cannot be more than 1023 characters\n")}},
        {"scratch pool",
         library + " -srp " + tooLong + " -mt y",
         1,
         {Error("discover: Error 0x305: Scratch Pool name cannot be more than 1023 characters\n")}},
        {"default media type",
         library + " -srp x -mt y -dmt " + tooLong,
         1,
         {Error("discover: Error 0x305: Default Media Type name cannot be more than 1023 characters\n")}},
        // Values that fit go on to the pool lookup, which finds no pool of the name.
        {"the longest media type",
         library + " -srp x -mt " + longest,
         2,
         {Error("discover: Error 0x303: Invalid ScratchPool name x\n")}},
        {"the longest names",
         library + " -srp " + longest + " -mt y -dmt " + longest,
         2,
         {Error("discover: Error 0x303: Invalid ScratchPool name " + longest + "\n")}},
    };
    expectRuns(Library("discover"), cases,
               [&](const ytest::RunCase& c) { EXPECT_EQ(calls().empty(), c.code == 1) << c.what; });
}

TEST_F(LibraryControlTest, ScratchPoolRequestsByOperationPoolWaterMarksAndType) {
    traceCalls();
    const std::string usage = kScratchPoolUsage + ytest::kUsageHint;
    const std::string spare = " -l \"Robot Tape\" -srp \"Spare Pool\"";
    const std::string busy = " -l \"Robot Tape\" -srp \"Busy Pool\"";
    const std::string missing = " -l \"Robot Tape\" -srp \"No Pool\"";
    const std::string exists = "scratchpool: Error 0x303: Scratch Pool name exists already\n";
    const std::string waterMarks =
        "scratchpool: Error 0x303: highWaterMark should be either 0 or greater than lowWaterMark\n";
    const std::string badType = "scratchpool: Error 0x302: Invalid scratch pool type\n";
    const std::string noPool = "scratchpool: Error 0x40000091: The library holds no scratch pool of that id or name.\n";
    // operation, existing flag, scratch pool id, the description's pool id, type flags, low and high water
    // marks, sixth integer, default media type, pool name, media type; none when no request is sent.
    const std::vector<std::string> fields{"operation",
                                          "existingScratchPool",
                                          "scratchPool.id",
                                          "pool.id",
                                          "pool.typeFlags",
                                          "pool.lowWatermark",
                                          "pool.highWatermark",
                                          "pool.reserved",
                                          "pool.defaultMediaType",
                                          "pool.name",
                                          "mediaType",
                                          "pool.library"};
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;
    } cases[] = {
        // -o 1, create
        {{"create a pool that exists", spare + " -o 1 -dmt LTO-7 -type 1", 1, {Error(exists), Text(usage)}}, {}},
        {{"exists already comes before the water marks",
          spare + " -o 1 -dmt LTO-7 -type 1 -hwk 10",
          1,
          {Error(exists), Text(usage)}},
         {}},
        {{"create a pool whose name is taken in another case: the Hubserve refuses",
          " -l \"Robot Tape\" -srp \"spare pool\" -o 1 -dmt LTO-7 -type 3 -mt LTO-8",
          2,
          {Error("scratchpool: Error 0x4000009a: The library already has a scratch pool of that name.\n")}},
         {"16", "0", "0", "0", "16", "20", "0", "9", "LTO-7", "spare pool", "LTO-8", "50"}},
        // -o 2, modify
        {{"modify a pool that exists", spare + " -o 2 -dmt LTO-6 -type 2 -lwk 5 -hwk 30", 0, {Text(kSuccess)}},
         {"15", "1", "50", "50", "32", "5", "30", "9", "LTO-6", "Spare Pool", "", "50"}},
        {{"modify a pool that does not exist", missing + " -o 2 -dmt LTO-6 -type 4", 2, {Error(noPool)}},
         {"15", "0", "0", "0", "64", "20", "0", "9", "LTO-6", "No Pool", "", "50"}},
        {{"modify without a default media type",
          spare + " -o 2 -type 1",
          1,
          {Error("scratchpool: Error 0x302: Default Media Type name not specified\n"), Text(usage)}},
         {}},
        // -o 3, delete: neither a default media type nor a type is needed
        {{"delete a pool that holds media: the Hubserve refuses",
          busy + " -o 3 -type 9",
          2,
          {Error("scratchpool: Error 0x4000009b: The scratch pool still holds media: move them to another pool "
                 "first.\n")}},
         {"2", "1", "53", "53", "0", "20", "0", "9", "", "Busy Pool", "", "50"}},
        {{"delete a pool that does not exist", missing + " -o 3", 2, {Error(noPool)}},
         {"2", "0", "0", "0", "0", "20", "0", "9", "", "No Pool", "", "50"}},
        // -o absent or another value: checked as a creation, sent as operation 0
        {{"no operation",
          spare + " -dmt LTO-7 -type 1",
          2,
          {Error("scratchpool: Error 0x40000098: The Hubserve knows no library or drive operation of that code.\n")}},
         {"0", "0", "0", "50", "1", "20", "0", "9", "LTO-7", "Spare Pool", "", "50"}},
        {{"operation 4",
          missing + " -o 4 -dmt LTO-7 -type 1",
          2,
          {Error("scratchpool: Error 0x40000098: The Hubserve knows no library or drive operation of that code.\n")}},
         {"0", "0", "0", "0", "1", "20", "0", "9", "LTO-7", "No Pool", "", "50"}},
        {{"no operation needs the default media type",
          spare + " -type 1",
          1,
          {Error("scratchpool: Error 0x302: Default Media Type name not specified\n"), Text(usage)}},
         {}},
        {{"no scratch pool name, nor a default media type",
          " -l \"Robot Tape\" -o 1",
          1,
          {Error("scratchpool: Error 0x302: Scratch Pool name not specified\n"), Text(usage)}},
         {}},
        // water marks (low 20 unless given)
        {{"high 10 below the default low",
          spare + " -o 2 -dmt LTO-7 -type 1 -hwk 10",
          1,
          {Error(waterMarks), Text(usage)}},
         {}},
        {{"high 19 below low 20",
          spare + " -o 2 -dmt LTO-7 -type 1 -hwk 19 -lwk 20",
          1,
          {Error(waterMarks), Text(usage)}},
         {}},
        {{"the water marks come before the type",
          spare + " -o 2 -dmt LTO-7 -type 9 -hwk 1",
          1,
          {Error(waterMarks), Text(usage)}},
         {}},
        {{"high equal to the default low", spare + " -o 2 -dmt LTO-7 -type 1 -hwk 20", 0, {Text(kSuccess)}},
         {"15", "1", "50", "50", "1", "20", "20", "9", "LTO-7", "Spare Pool", "", "50"}},
        {{"high -1 (quoted, as a value cannot begin with a dash)",
          spare + " -o 2 -dmt LTO-7 -type 1 -hwk \"-1\"",
          0,
          {Text(kSuccess)}},
         {"15", "1", "50", "50", "1", "20", "-1", "9", "LTO-7", "Spare Pool", "", "50"}},
        {{"high 1 above low 0", spare + " -o 2 -dmt LTO-7 -type 1 -hwk 1 -lwk 0", 0, {Text(kSuccess)}},
         {"15", "1", "50", "50", "1", "0", "1", "9", "LTO-7", "Spare Pool", "", "50"}},
        // type
        {{"type 3 is foreign", spare + " -o 2 -dmt LTO-7 -type 3", 0, {Text(kSuccess)}},
         {"15", "1", "50", "50", "16", "20", "0", "9", "LTO-7", "Spare Pool", "", "50"}},
        {{"type 0", spare + " -o 2 -dmt LTO-7 -type 0", 1, {Error(badType), Text(usage)}}, {}},
        {{"type 5", spare + " -o 2 -dmt LTO-7 -type 5", 1, {Error(badType), Text(usage)}}, {}},
        {{"no type", spare + " -o 2 -dmt LTO-7", 1, {Error(badType), Text(usage)}}, {}},
        {{"the last pool of the name",
          " -l \"Robot Tape\" -srp \"Twin Pool\" -o 2 -dmt LTO-7 -type 1",
          0,
          {Text(kSuccess)}},
         {"15", "1", "52", "52", "1", "20", "0", "9", "LTO-7", "Twin Pool", "", "50"}},
    };
    expectRuns(Library("scratchpool"), cases,
               [&](const Case& c) { expectSent("YSDKLibraryControl", fields, c.sent, c.what); });
}

TEST_F(LibraryControlTest, AScratchPoolIsCreatedUsedAndDeleted) {
    traceCalls();
    const ytest::CommandFunction scratchPool = Library("scratchpool");
    const std::string pool = " -l \"Robot Tape\" -srp \"New Pool\"";
    ytest::CommandRun created = ytest::runCommand(scratchPool, pool + " -o 1 -dmt LTO-7 -type 1", YAPI_API);
    EXPECT_EQ(created.code, 0);
    EXPECT_EQ(created.output, kSuccess);
    const std::string newPoolId = journal("YSDKLibraryControl").back().field("pool.id");
    EXPECT_EQ(newPoolId, "0");
    expectRun(scratchPool, pool + " -o 1 -dmt LTO-7 -type 1", 1,
              {Error("scratchpool: Error 0x303: Scratch Pool name exists already\n"),
               Text(kScratchPoolUsage + ytest::kUsageHint)});

    // The imported media wait in the library as new media until a discovery puts them into the pool,
    // each in the first free slot: RT0001 lies in Arm Drive, RT0002 in slot 2.
    expectRun(Library("import"), " -l \"Robot Tape\"", 0, {Text(kSuccess + kImportHint)});
    std::string media = listedMedia(" -l \"Robot Tape\"");
    EXPECT_NE(media.find("NEW001"), std::string::npos) << media;
    EXPECT_NE(media.find("NEW002"), std::string::npos) << media;
    EXPECT_EQ(mediumProperty("NEW001", "Location"), "Slot 1");
    EXPECT_EQ(mediumProperty("NEW002", "Location"), "Slot 3");
    EXPECT_EQ(mediumProperty("RT0001", "Location"), "Arm Drive");
    expectRun(Library("discover"), pool + " -mt LTO-7X", 0, {Text(kSuccess)});
    media = listedMedia(" -l \"Robot Tape\" -srp \"New Pool\"");
    EXPECT_NE(media.find("NEW001"), std::string::npos) << media;
    EXPECT_NE(media.find("NEW002"), std::string::npos) << media;
    const std::string medium =
        ytest::runCommand(FindSubcommand("yinfo", "media")->command, " -b NEW002", YAPI_API).output;
    EXPECT_NE(medium.find("LTO-7X"), std::string::npos) << medium;
    EXPECT_EQ(media.find("RT0001"), std::string::npos) << media;

    // A pool that holds media is not deleted; an emptied one is, once.
    ytest::CommandRun refused = ytest::runCommand(scratchPool, pool + " -o 3", YAPI_API);
    EXPECT_EQ(refused.code, 2) << refused.output;
    changeHubcell("UPDATE media SET scratch_pool_id = NULL, status = 'New' WHERE barcode LIKE 'NEW%';");
    ytest::CommandRun deleted = ytest::runCommand(scratchPool, pool + " -o 3", YAPI_API);
    EXPECT_EQ(deleted.code, 0) << deleted.output;
    EXPECT_EQ(deleted.output, kSuccess);
    expectRun(scratchPool, pool + " -o 3", 2,
              {Error("scratchpool: Error 0x40000091: The library holds no scratch pool of that id or name.\n")});
}

TEST_F(LibraryControlTest, ADisabledLibraryTakesNoRequestOfTheHubserve) {
    // The command refuses a disabled library by name; the Hubserve refuses the request itself too.
    changeHubcell("UPDATE libraries SET enabled = 0 WHERE id = 54;");
    expectRun(Library("reset"), " -l \"SHELF one\"", 2,
              {Error("reset: Error 0x40000099: The library is disabled: enable it first (ylibrary enable).\n")});
}

TEST_F(LibraryControlTest, AFailingCallEndsWithItsError) {
    for (const char* call : {"YSDKInitialize", "YSDKGetMediaLibraries", "YSDKGetScratchPools", "YSDKLibraryControl"}) {
        clearFaults();
        failCall(call, 0x202);
        const ytest::CommandRun run =
            ytest::runCommand(Library("discover"), " -l \"Robot Tape\" -srp \"Spare Pool\" -mt LTO-7", YAPI_API);
        EXPECT_EQ(run.code, 2) << call;
        EXPECT_EQ(run.output.rfind("discover: Error 0x202: ", 0), 0u) << call << ": " << run.output;
        EXPECT_EQ(run.output.find("Request successful."), std::string::npos) << call;
    }
    clearFaults();
    failCall("YSDKGetMediaShelves", 0x202);
    const ytest::CommandRun shelves = ytest::runCommand(Library("fullscan"), " -l \"shelf one\"", YAPI_API);
    EXPECT_EQ(shelves.code, 2);
    EXPECT_EQ(shelves.output.rfind("fullscan: Error 0x202: ", 0), 0u) << shelves.output;
    // A failing close follows the success line as a warning, and the code stays 0.
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    const ytest::CommandRun closing = ytest::runCommand(Library("fullscan"), " -l \"Robot Tape\"", YAPI_API);
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.output, kSuccess + ytest::CloseFailedWarning("fullscan", ytest::kUnreachable));
}

}  // namespace library_control_test
