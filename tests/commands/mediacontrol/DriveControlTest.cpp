// ydrive unload, reset, clean, stampmedia and verify against the drives of
// tests/fixtures/library_control.sql.

#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "ycommand/Commands.h"

namespace drive_control_test {

using ytest::Error;
using ytest::Text;

ytest::CommandFunction Drive(const char* word) { return ytest::DriveCommand(word); }

int OtherWord(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclDriveControl("eject", std::move(args), mode, out, argvMode, argv, argc);
}

std::string DriveUsage(const std::string& word) {
    return "Usage: " + word + " [-hs hubserver] -dr drive -l library [-tf tokenfile] [-tk token] [-h]\n";
}
const std::string kStampUsage =
    "Usage: stampmedia [-hs hubserver] -dr drive -l library -b barcode [-tf tokenfile] [-tk token] [-h]\n";
const std::string& kSuccess = ytest::kRequestSuccessful;
const std::string kArmDrive = " -dr \"Arm Drive\" -l \"Robot Tape\"";
const std::string kEmptyDrive = " -dr \"Empty Drive\" -l \"Robot Tape\"";

class DriveControlTest : public ytest::LibraryWorldTest {};

TEST_F(DriveControlTest, EachWordHasItsSinkHelpPageAndOperationCode) {
    traceCalls();
    struct Case {
        const char* word;
        std::string description;
        std::string args;  // a request that succeeds, in this order
        std::string operation;
    } cases[] = {
        {"reset", "Resets  a given drive", kEmptyDrive, "12"},
        {"verify", "Verify media associated from drive level", kArmDrive, "74"},
        {"stampmedia", "Labels media associated with stand-alone drives", kArmDrive + " -b RT0001", "116"},
        {"clean", "Cleans  a given drive", kEmptyDrive, "38"},
        {"unload", "Unloads a given drive", kArmDrive, "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string word = c.word;
        const bool stamp = word == "stampmedia";
        const std::string usage = stamp ? kStampUsage : DriveUsage(word);
        std::vector<ytest::HelpOption> own{{"dr", "Drive name"}, {"l", "Library name"}};
        if (stamp) own.push_back({"b", "Barcode"});
        clearJournal();
        expectRun(Drive(c.word), " -h", 0, {Text(ytest::SessionHelpPage(c.description, usage, own))}, "help");
        expectRun(Drive(c.word), kArmDrive + " -srp x", 1,
                  {Error(word + ": Error 0x301: Unsupported option -srp\n"), Text(usage + ytest::kUsageHint)},
                  "unsupported option");
        expectRun(Drive(c.word), kArmDrive + " -tk abc -tf /tmp/token", 2,
                  {Error(word + ": Error 0x303: Options -t and -tf cannot be used together. Either give the token "
                                "or the token file\n")},
                  "token conflict");
        EXPECT_TRUE(calls().empty());
        expectOnce(Drive(c.word), c.args, 0, kSuccess);
        expectSent("YSDKDriveControl", {"operation", "library.id", "libraryType", "reserved1", "reserved2"},
                   {c.operation, "50", "1", "0", "0"}, c.word);
        EXPECT_EQ(calls(),
                  (std::vector<std::string>{"YSDKInitialize", "YSDKGetMediaLibraries", "YSDKGetMasterDrivePools",
                                            "YSDKGetDrives", "YSDKDriveControl", "YSDKDeInitialize"}));
    }
    expectOnce(OtherWord, kArmDrive, 1, "eject: Error 0x303: Invalid operation eject\n");
}

TEST_F(DriveControlTest, NamesAreCheckedBeforeTheSessionAndResolvedInTheLibrary) {
    traceCalls();
    // verify changes nothing, so every case can run twice.
    const std::string usage = DriveUsage("verify") + ytest::kUsageHint;
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // library id, drive id and media identifier; none when not sent
    } cases[] = {
        {{"no drive, no library", "", 1, {Error("verify: Error 0x302: Drive name not specified\n"), Text(usage)}}, {}},
        {{"no library",
          " -dr \"Arm Drive\"",
          1,
          {Error("verify: Error 0x302: Library name not specified\n"), Text(usage)}},
         {}},
        {{"a drive with a medium", kArmDrive, 0, {Text(kSuccess)}}, {"50", "50", ""}},
        {{"-b is sent with any word", kArmDrive + " -b LABEL01", 0, {Text(kSuccess)}}, {"50", "50", "LABEL01"}},
        {{"the first pool's drive of the name",
          " -dr \"Twin Drive\" -l \"Robot Tape\"",
          2,
          {Text("The drive holds no medium.\n")}},
         {"50", "52", ""}},
        {{"a drive of another library",
          " -dr \"Drive 1\" -l \"Robot Tape\"",
          2,
          {Error("verify: Error 0x303: Invalid drive name Drive 1 in the given library.\n")}},
         {}},
        {{"a drive name in another case",
          " -dr \"arm drive\" -l \"Robot Tape\"",
          2,
          {Error("verify: Error 0x303: Invalid drive name arm drive in the given library.\n")}},
         {}},
        {{"a library name in another case, which no shelf stands for",
          " -dr \"Arm Drive\" -l \"robot tape\"",
          2,
          {Error("verify: Error 0x303: Invalid Library name robot tape\n")}},
         {}},
        {{"a media shelf is no library here",
          " -dr \"Arm Drive\" -l \"shelf one\"",
          2,
          {Error("verify: Error 0x303: Invalid Library name shelf one\n")}},
         {}},
        {{"a drive of a disabled library",
          " -dr \"Old Drive 1\" -l \"Old Library\"",
          2,
          {Error("verify: Error 0x31c: The library Old Library is disabled\n")}},
         {}},
        {{"the first library of the name is disabled",
          " -dr \"Arm Drive\" -l \"Twin Library\"",
          2,
          {Error("verify: Error 0x31c: The library Twin Library is disabled\n")}},
         {}},
    };
    expectRuns(Drive("verify"), cases, [&](const Case& c) {
        expectSent("YSDKDriveControl", {"library.id", "drive.id", "mediaIdentifier"}, c.sent, c.what);
        expectNoCallOnUsageError(c);
    });
}

TEST_F(DriveControlTest, StampingNeedsAMediaIdentifierAfterTheNames) {
    traceCalls();
    const std::string usage = kStampUsage + ytest::kUsageHint;
    const ytest::RunCase cases[] = {
        {"nothing given", "", 1, {Error("stampmedia: Error 0x302: Drive name not specified\n"), Text(usage)}},
        {"only a media identifier",
         " -b RT0009",
         1,
         {Error("stampmedia: Error 0x302: Drive name not specified\n"), Text(usage)}},
        {"no library",
         " -dr \"Arm Drive\" -b RT0009",
         1,
         {Error("stampmedia: Error 0x302: Library name not specified\n"), Text(usage)}},
        {"no media identifier",
         kArmDrive,
         1,
         {Error("stampmedia: Error 0x302: Media Identifier not specified\n"), Text(usage)}},
    };
    expectRuns(Drive("stampmedia"), cases, [&](const ytest::RunCase& c) { expectNoCallOnUsageError(c); });
    // The medium in the drive takes the label.
    expectOnce(Drive("stampmedia"), kArmDrive + " -b RT0009", 0, kSuccess);
    const ytest::CommandRun media =
        ytest::runCommand(FindSubcommand("ylist", "media")->command, " -l \"Robot Tape\"", YAPI_API);
    EXPECT_NE(media.output.find("RT0009"), std::string::npos) << media.output;
    EXPECT_EQ(media.output.find("RT0001"), std::string::npos) << media.output;
}

TEST_F(DriveControlTest, AVerificationPrintsWhatItFoundAndReportsEveryOtherFailure) {
    // No medium to read is the verification's outcome, printed as such; as
    // nothing was verified it fails, as stampmedia of that drive does.
    expectRun(Drive("verify"), kEmptyDrive, 2, {Text("The drive holds no medium.\n")});
    expectRun(Drive("stampmedia"), kEmptyDrive + " -b RT0009", 2,
              {Error("stampmedia: Error 0x4000009e: The drive holds no medium.\n")});
    // A failure of the request is an error, as with the other words.
    for (const char* word : {"verify", "unload"}) {
        SCOPED_TRACE(word);
        failCall("YSDKDriveControl", 0x40000012);
        expectRun(Drive(word), kArmDrive, 2,
                  {Error(std::string(word) +
                         ": Error 0x40000012: The job controller holds no job of that id, or none that the request "
                         "selects.\n")});
        clearFaults();
    }
}

TEST_F(DriveControlTest, ADriveCleansUntilItIsResetAndUnloadsOnce) {
    expectOnce(Drive("clean"), kEmptyDrive, 0, kSuccess);
    const std::string cleaning = "The drive is being cleaned: reset it to end the cleaning (ydrive reset).";
    expectOnce(Drive("clean"), kEmptyDrive, 2, "clean: Error 0x4000009f: " + cleaning + "\n");
    expectOnce(Drive("verify"), kEmptyDrive, 2, cleaning + "\n");
    expectOnce(Drive("reset"), kEmptyDrive, 0, kSuccess);
    expectOnce(Drive("unload"), kEmptyDrive, 2, "unload: Error 0x4000009e: The drive holds no medium.\n");

    expectOnce(Drive("unload"), kArmDrive, 0, kSuccess);
    expectOnce(Drive("unload"), kArmDrive, 2, "unload: Error 0x4000009e: The drive holds no medium.\n");
    expectOnce(Drive("stampmedia"), kArmDrive + " -b RT0009", 2,
               "stampmedia: Error 0x4000009e: The drive holds no medium.\n");

    // A library reset ends the cleaning of its drives.
    expectOnce(Drive("clean"), kArmDrive, 0, kSuccess);
    expectOnce(FindSubcommand("ylibrary", "reset")->command, " -l \"Robot Tape\"", 0, kSuccess);
    expectOnce(Drive("clean"), kArmDrive, 0, kSuccess);
}

TEST_F(DriveControlTest, AFailingCallEndsWithItsError) {
    for (const char* call :
         {"YSDKInitialize", "YSDKGetMediaLibraries", "YSDKGetMasterDrivePools", "YSDKGetDrives", "YSDKDriveControl"}) {
        clearFaults();
        failCall(call, 0x202);
        const ytest::CommandRun run = ytest::runCommand(Drive("reset"), kEmptyDrive, YAPI_API);
        EXPECT_EQ(run.code, 2) << call;
        EXPECT_EQ(run.output.rfind("reset: Error 0x202: ", 0), 0u) << call << ": " << run.output;
    }
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    const ytest::CommandRun closing = ytest::runCommand(Drive("reset"), kEmptyDrive, YAPI_API);
    // The request was carried out: the success line, then the warning, and 0.
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.output, kSuccess + ytest::CloseFailedWarning("reset", ytest::kUnreachable));
    // A verification changes nothing: it closes its session before it prints
    // what it found (a medium read, or none to read), so a failing close is
    // its error alone, and 2.
    for (const std::string& drive : {kArmDrive, kEmptyDrive}) {
        const ytest::CommandRun verifying = ytest::runCommand(Drive("verify"), drive, YAPI_API);
        EXPECT_EQ(verifying.code, 2) << drive;
        EXPECT_EQ(verifying.output, "verify: " + ytest::kUnreachable + "\n") << drive;
    }
}

}  // namespace drive_control_test
