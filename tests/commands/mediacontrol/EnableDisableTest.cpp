// ylibrary enable and disable, ydrive enable and disable against the
// libraries and drives of tests/fixtures/library_control.sql.

#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "ycommand/Commands.h"

namespace enable_disable_test {

using ytest::Error;
using ytest::Text;

ytest::CommandFunction Library(const char* word) { return ytest::LibraryCommand(word); }
ytest::CommandFunction Drive(const char* word) { return ytest::DriveCommand(word); }

int OtherLibraryWord(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclLibraryEnableDisable("Enable", std::move(args), mode, out, argvMode, argv, argc);
}
int OtherDriveWord(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclDriveEnableDisable("toggle", std::move(args), mode, out, argvMode, argv, argc);
}

std::string LibraryUsage(const std::string& word) {
    return "Usage: " + word + " [-hs hubserver] -l library [-tf tokenfile] [-tk token] [-h]\n";
}
std::string DriveUsage(const std::string& word) {
    return "Usage: " + word + " [-hs hubserver] -dr drive -l library [-tf tokenfile] [-tk token] [-h]\n";
}
const std::string& kSuccess = ytest::kRequestSuccessful;
const std::string kArmDrive = " -dr \"Arm Drive\" -l \"Robot Tape\"";

class EnableDisableTest : public ytest::LibraryWorldTest {
protected:
    // The state `ylist library` shows for the library of that name.
    std::string listedState(const std::string& library) {
        const std::string listed = ytest::runCommand(FindSubcommand("ylist", "library")->command, "", YAPI_API).output;
        const size_t row = listed.find("\n" + library + "  ");
        if (row == std::string::npos) return "not listed";
        const size_t end = listed.find('\n', row + 1);
        const size_t state = listed.find_last_not_of(' ', end - 1);
        return listed.substr(listed.find_last_of(' ', state) + 1, state - listed.find_last_of(' ', state));
    }
};

TEST_F(EnableDisableTest, EachCommandHasItsHelpPageAndOptions) {
    struct Case {
        const char* what;
        ytest::CommandFunction command;
        std::string word;
        std::string helpPage;
        std::string usage;
        std::string names;  // the names the command takes
        std::string foreignOption;  // the word of a sibling command's option, refused here
    } cases[] = {
        {"library enable", Library("enable"), "enable",
         ytest::SessionHelpPage("Enables a given library", LibraryUsage("enable"), {{"l", "library name"}}),
         LibraryUsage("enable"), " -l \"Robot Tape\"", "srp"},
        {"library disable", Library("disable"), "disable",
         ytest::SessionHelpPage("Disables a given library", LibraryUsage("disable"), {{"l", "library name"}}),
         LibraryUsage("disable"), " -l \"Robot Tape\"", "dr"},
        {"drive enable", Drive("enable"), "enable",
         ytest::SessionHelpPage("Enables a given drive", DriveUsage("enable"),
                                {{"dr", "Drive name"}, {"l", "Library name"}}),
         DriveUsage("enable"), kArmDrive, "b"},
        {"drive disable", Drive("disable"), "disable",
         ytest::SessionHelpPage("Disables  a given drive", DriveUsage("disable"),
                                {{"dr", "Drive name"}, {"l", "Library name"}}),
         DriveUsage("disable"), kArmDrive, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRun(c.command, " -H", 0, {Text(c.helpPage)});
        expectRun(c.command, c.names + " -" + c.foreignOption + " x", 1,
                  {Error(c.word + ": Error 0x301: Unsupported option -" + c.foreignOption + "\n"),
                   Text(c.usage + ytest::kUsageHint)});
        expectRun(c.command, c.names + " -tf /tmp/token -tk abc", 2,
                  {Error(c.word + ": Error 0x303: Options -t and -tf cannot be used together. Either give the token "
                                  "or the token file\n")});
    }
    expectOnce(OtherLibraryWord, " -l \"Robot Tape\"", 1, "Enable: Error 0x303: Invalid operation Enable\n");
    expectOnce(OtherDriveWord, kArmDrive, 1, "toggle: Error 0x303: Invalid operation toggle\n");
}

TEST_F(EnableDisableTest, NamesAreRequiredAndMatchedExactly) {
    traceCalls();
    const std::string libraryUsage = LibraryUsage("disable") + ytest::kUsageHint;
    const std::string driveUsage = DriveUsage("disable") + ytest::kUsageHint;
    struct Case : ytest::RunCase {
        ytest::CommandFunction command;
    } cases[] = {
        {{"library: no library",
          "",
          1,
          {Error("disable: Error 0x302: Library name not specified\n"), Text(libraryUsage)}},
         Library("disable")},
        {{"library: another case",
          " -l \"robot tape\"",
          2,
          {Error("disable: Error 0x303: Invalid Library name robot tape\n")}},
         Library("disable")},
        {{"library: a media shelf in another case",
          " -l \"shelf one\"",
          2,
          {Error("disable: Error 0x303: Invalid Library name shelf one\n")}},
         Library("disable")},
        {{"drive: neither name", "", 1, {Error("disable: Error 0x302: Drive name not specified\n"), Text(driveUsage)}},
         Drive("disable")},
        {{"drive: no library",
          " -dr \"Arm Drive\"",
          1,
          {Error("disable: Error 0x302: Library name not specified\n"), Text(driveUsage)}},
         Drive("disable")},
        {{"drive: a drive of another library",
          " -dr \"Drive 1\" -l \"Robot Tape\"",
          2,
          {Error("disable: Error 0x303: Invalid drive name Drive 1 in the given library.\n")}},
         Drive("disable")},
        {{"drive: another case",
          " -dr \"ARM DRIVE\" -l \"Robot Tape\"",
          2,
          {Error("disable: Error 0x303: Invalid drive name ARM DRIVE in the given library.\n")}},
         Drive("disable")},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(c.command, c.args, c.code, c.printed, c.what);
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKLibraryControl").empty() && journal("YSDKDriveControl").empty()) << c.what;
    }
}

TEST_F(EnableDisableTest, ADisabledLibraryIsRefusedByDriveControlButItsDrivesCanBeSwitched) {
    traceCalls();
    expectRun(Library("disable"), " -l \"Robot Tape\"", 0, {Text(kSuccess)});
    expectSent("YSDKLibraryControl", {"library.id", "libraryType", "operation", "reserved2"}, {"50", "1", "60001", "0"},
               "disable");
    EXPECT_EQ(listedState("Robot Tape"), "Disabled");

    expectRun(Drive("verify"), kArmDrive, 2, {Error("verify: Error 0x31c: The library Robot Tape is disabled\n")});
    expectRun(Library("fullscan"), " -l \"Robot Tape\"", 2,
              {Error("fullscan: Error 0x31c: The library Robot Tape is disabled\n")});
    clearJournal();
    expectRun(Drive("disable"), kArmDrive, 0, {Text(kSuccess)});
    expectSent("YSDKDriveControl", {"library.id", "libraryType", "drive.id", "operation", "mediaIdentifier"},
               {"50", "1", "50", "60001", ""}, "drive disable");
    expectRun(Drive("enable"), kArmDrive, 0, {Text(kSuccess)});

    clearJournal();
    expectRun(Library("enable"), " -l \"Robot Tape\"", 0, {Text(kSuccess)});
    expectSent("YSDKLibraryControl", {"library.id", "operation"}, {"50", "60000"}, "enable");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetMediaLibraries", "YSDKLibraryControl",
                                                 "YSDKDeInitialize", "YSDKInitialize", "YSDKGetMediaLibraries",
                                                 "YSDKLibraryControl", "YSDKDeInitialize"}));
    expectRun(Drive("verify"), kArmDrive, 0, {Text(kSuccess)});
    EXPECT_EQ(listedState("Robot Tape"), "Enabled");
}

TEST_F(EnableDisableTest, ADisabledDriveTakesNoOtherRequest) {
    traceCalls();
    expectOnce(Drive("disable"), kArmDrive, 0, kSuccess);
    const std::string disabled = "The drive is disabled: enable it first (ydrive enable).";
    expectOnce(Drive("verify"), kArmDrive, 2, "verify: Error 0x4000009d: " + disabled + "\n");
    expectOnce(Drive("unload"), kArmDrive, 2, "unload: Error 0x4000009d: " + disabled + "\n");
    expectOnce(Drive("enable"), kArmDrive, 0, kSuccess);
    expectOnce(Drive("unload"), kArmDrive, 0, kSuccess);
    // The first drive of the name, pool by pool.
    clearJournal();
    expectOnce(Drive("enable"), " -dr \"Twin Drive\" -l \"Robot Tape\"", 0, kSuccess);
    EXPECT_EQ(firstCall("YSDKDriveControl").field("drive.id"), "52");
}

TEST_F(EnableDisableTest, AFailingRequestOrCloseEndsWithItsError) {
    failCall("YSDKLibraryControl", 0x202);
    const ytest::CommandRun library = ytest::runCommand(Library("enable"), " -l \"Old Library\"", YAPI_API);
    EXPECT_EQ(library.code, 2);
    EXPECT_EQ(library.output.rfind("enable: Error 0x202: ", 0), 0u) << library.output;
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    const ytest::CommandRun drive =
        ytest::runCommand(Drive("enable"), " -dr \"Old Drive 1\" -l \"Old Library\"", YAPI_API);
    // The request was carried out: the success line, then the warning, and 0.
    EXPECT_EQ(drive.code, 0);
    EXPECT_EQ(drive.output, kSuccess + ytest::CloseFailedWarning("enable", ytest::kUnreachable));
}

}  // namespace enable_disable_test
