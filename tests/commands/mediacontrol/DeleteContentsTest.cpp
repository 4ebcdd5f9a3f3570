// ymedia deletecontents against the media of tests/fixtures/media_operations.sql:
// the warning and the typed confirmation on the console, then the erasing.

#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "ycommand/Commands.h"

namespace delete_contents_test {

const std::string kUsage =
    "Usage: deletecontents [-hs hubserver] -b barcode -srp scratchpool [-tf tokenfile] "
    "[-tk token] [-eraseAndReuseMedia eraseAndReuseMedia]\n";
const std::string kWarning =
    "deleting contents results in the following:\n"
    "-You will not be able to recover previously stored data\n"
    "-Media will be moved to the specified Scratch or Saved pool\n";
const std::string kPrompt = "To continue type \"erase and reuse media\" below\n";
const std::string kRefusal = "Exiting delete contents:confirm string incorrect\n";
const std::string kErased = "Deleted contents of the media successfully.\n";
const std::string kConfirmed = "erase and reuse media\n";
const std::string kBC0001 = " -b BC0001 -srp \"Default Scratch\"";

class DeleteContentsTest : public ytest::MediaWorldTest {
protected:
    ytest::CommandFunction erase = ytest::MediaCommand("deletecontents");
};

TEST_F(DeleteContentsTest, OnlyTheExactConfirmationReadWholeErases) {
    struct Case {
        const char* what;
        std::string input;
    } refusals[] = {
        {"a capital letter", "Erase and reuse media\n"},
        {"a trailing blank", "erase and reuse media \n"},
        {"a leading blank", " erase and reuse media\n"},
        {"a prefix", "erase and reuse medi\n"},
        {"an empty line", "\n"},
        {"the end of input", ""},
        {"a line longer than the answer's room", std::string(2000, 'e') + "\n"},
        {"yes", "yes\n"},
    };
    for (const Case& c : refusals) {
        clearJournal();
        for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
            const ytest::CommandRun run = ytest::runCommandWithInput(erase, kBC0001, c.input, mode);
            EXPECT_EQ(run.code, 1) << c.what;
            EXPECT_EQ(run.out, kWarning + kPrompt + kRefusal) << c.what;
            EXPECT_EQ(run.err, "") << c.what;
            EXPECT_EQ(run.output, "") << c.what;
        }
        EXPECT_TRUE(calls().empty()) << c.what;
    }
    EXPECT_EQ(mediumProperty("BC0001", "Storage policy"), "SP_Daily");

    setSetting("Log", "level", "10");
    const ytest::CommandRun erased = ytest::runCommandWithInput(erase, kBC0001, kConfirmed, YAPI_API);
    EXPECT_EQ(erased.code, 0) << erased.output;
    EXPECT_EQ(erased.out, kWarning + kPrompt);
    EXPECT_EQ(erased.output, kErased);
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find(kRefusal), std::string::npos) << log;
    EXPECT_NE(log.find("Deleted contents of the media successfully.\n"), std::string::npos) << log;

    // BC0001 holds no data any more and lies spare in the pool.
    EXPECT_EQ(mediumProperty("BC0001", "Storage policy"), "");
    EXPECT_EQ(mediumProperty("BC0001", "Status"), "Spare");
    const ytest::CommandRun pool = ytest::runCommand(FindSubcommand("ylist", "media")->command,
                                                     " -l \"Tape Library 1\" -srp \"Default Scratch\"", YAPI_API);
    EXPECT_NE(pool.output.find("\nBC0001 "), std::string::npos) << pool.output;
}

TEST_F(DeleteContentsTest, TheWarningComesBeforeEveryCheckAndTheCallerMayConfirmForTheOperator) {
    const std::string usage = kUsage + ytest::kUsageHint;
    struct Case {
        const char* what;
        std::string args;
        std::string input;
        int code;
        std::string out;  // standard output, in API mode
        std::string output;  // the output string
    } cases[] = {
        {"no barcode, refused", " -srp x", "no\n", 1, kWarning + kPrompt + kRefusal, ""},
        {"no barcode, confirmed", " -srp x", kConfirmed, 1, kWarning + kPrompt,
         "deletecontents: Error 0x302: Media barcode not specified\n" + usage},
        {"no scratch pool, confirmed by the caller", " -b BC0002 -eraseAndReuseMedia", "", 1, kWarning,
         "deletecontents: Error 0x302: Destination scratchpool not specified\n" + usage},
        {"-tf with -tk", kBC0001 + " -tk abc -tf /tmp/token -eraseAndReuseMedia", "", 2, kWarning,
         "deletecontents: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
         "token file\n"},
        {"a pool of another library", " -b BC0002 -srp \"Robot Spare\" -eraseAndReuseMedia", "", 2, kWarning,
         "deletecontents: Error 0x303: Invalid ScratchPool name Robot Spare\n"},
        {"a pool name in another case", " -b BC0002 -srp \"default scratch\" -eraseAndReuseMedia", "", 2, kWarning,
         "deletecontents: Error 0x303: Invalid ScratchPool name default scratch\n"},
        {"a barcode with commas is one barcode", " -b BC0002,EX0002 -srp \"Default Scratch\" -eraseAndReuseMedia", "",
         2, kWarning, "deletecontents: Error 0x303: Invalid media barcode specified: BC0002,EX0002\n"},
        {"an exported medium", " -b EX0001 -srp \"Default Scratch\" -eraseAndReuseMedia", "", 2, kWarning,
         "deletecontents: Error 0x40000094: The medium EX0001 has been exported: it is no longer in its library.\n"},
        {"a medium in a drive", " -b VR0002 -srp \"Robot Spare\" -eraseAndReuseMedia", "", 2, kWarning,
         "deletecontents: Error 0x400000a3: The medium VR0002 is loaded in the drive Busy Drive: unload that drive "
         "first (ydrive unload).\n"},
        // The end of input is never read: the caller has confirmed.
        {"confirmed by the caller", " -b BC0002 -srp \"Cleaning Media\" -eraseAndReuseMedia", "", 0, kWarning, kErased},
    };
    changeHubcell("UPDATE media SET exported = 1 WHERE barcode = 'EX0001'");
    for (const Case& c : cases) {
        const ytest::CommandRun run = ytest::runCommandWithInput(erase, c.args, c.input, YAPI_API);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.output, c.output) << c.what;
    }
    EXPECT_EQ(mediumProperty("BC0002", "Scratch Pool"), "Cleaning Media");
    EXPECT_EQ(mediumProperty("VR0002", "Status"), "Active");
}

TEST_F(DeleteContentsTest, HelpAndAFailedSession) {
    const std::string page = ytest::HelpPage("Performs Delete contents operation", kUsage,
                                             {{"hs", "Hubserver host name"},
                                              {"b", "Barcode"},
                                              {"srp", "Destination Scratchpool name"},
                                              {"tf", "Reads token from a file"},
                                              {"tk", "Token string"},
                                              {"eraseAndReuseMedia", "Erase and Reuse Media"}});
    expectRun(erase, " -h", 0, {ytest::Text(page)});
    // Option words are matched in any case.
    failCall("YSDKInitialize", 0x202);
    const ytest::CommandRun run = ytest::runCommandWithInput(erase, kBC0001 + " -ERASEANDREUSEMEDIA", "", YAPI_API);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, kWarning);
    EXPECT_EQ(run.output.rfind("deletecontents: Error 0x202: ", 0), 0u) << run.output;
}

}  // namespace delete_contents_test
