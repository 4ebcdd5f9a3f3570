// ymedia verify against the media of tests/fixtures/media_operations.sql:
// NEW001's label is that of OLD001 (unique id UID-7F3A), BC0002's is its own.

#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "commands/mediacontrol/VerificationResult.h"
#include "sdk/YSDK.h"
#include "ycommand/Commands.h"

namespace verify_media_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage = "Usage: verify [-hs hubserver] -b barcode -ob old barcode [-tf tokenfile] [-tk token]\n";
const std::string kOwnLabel = "Media verification of BC0002 complete. The OML found on the media is its own.\n";
const std::string kOtherLabel =
    "Media verification of NEW001 complete. OML found on the media is that of another "
    "media with Unique Id [UID-7F3A].\n";

std::string SdkText(YSDKResult code) {
    const char* text = YSDKGetErrorString(&code);
    return text ? text : "";
}

class VerifyMediaTest : public ytest::MediaWorldTest {
protected:
    ytest::CommandFunction verify = ytest::MediaCommand("verify");
};

TEST_F(VerifyMediaTest, TheBarcodeIsNeededAndFitsItsField) {
    const std::string usage = kUsage + ytest::kUsageHint;
    const ytest::RunCase cases[] = {
        {"help",
         " -h",
         0,
         {Text(ytest::HelpPage("Performs Media verify operation", kUsage,
                               {{"hs", "Hubserver host name"},
                                {"b", "Barcode "},
                                {"ob", "Old Barcode "},
                                {"tf", "Reads token from a file"},
                                {"tk", "Token string"}}))}},
        {"unsupported option",
         " -b BC0002 -af x",
         1,
         {Error("verify: Error 0x301: Unsupported option -af\n"), Text(usage)}},
        {"no barcode", " -ob OLD001", 1, {Error("verify: Error 0x302: Media barcode not specified\n"), Text(usage)}},
        {"-tf with -tk",
         " -b BC0002 -tk abc -tf /tmp/token",
         2,
         {Error("verify: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
    };
    expectRuns(verify, cases, [&](const ytest::RunCase& c) { EXPECT_TRUE(calls().empty()) << c.what; });
}

TEST_F(VerifyMediaTest, TheResultIsPrintedWholeAndASessionOrLookupFailureEndsWithOne) {
    expectRun(verify, " -b BC0002", 0, {Text(kOwnLabel)});
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"YSDKInitialize", "YSDKGetMedia", "YSDKVerifyMedia", "YSDKDeInitialize",
                                        "YSDKInitialize", "YSDKGetMedia", "YSDKVerifyMedia", "YSDKDeInitialize"}));
    expectSent("YSDKGetMedia", {"selector", "barcode"}, {"9", "BC0002"}, "lookup");
    expectSent("YSDKVerifyMedia",
               {"reserved1", "reserved2", "library.id", "media.id", "mediaValue", "location", "reserved4", "operation"},
               {"0", "0", "1", "2", "1", "Slot 2", "0", "74"}, "verification");

    // Without -ob a label of another medium is only printed.
    clearJournal();
    expectRun(verify, " -b NEW001", 0, {Text(kOtherLabel)});
    EXPECT_TRUE(journal("YSDKExecuteScript").empty());

    // A result longer than a formatter buffer is printed whole.
    const std::string longest(1023, 'L');
    changeHubcell("INSERT INTO media(id, library_id, barcode, status, scratch_pool_id) VALUES (90, 1, '" + longest +
                  "', 'Spare', 1)");
    expectOnce(verify, " -b " + longest, 0,
               "Media verification of " + longest + " complete. The OML found on the media is its own.\n");

    expectRun(verify, " -b BC0003", 1, {Error("verify: Error 0x303: Invalid barcode name BC0003\n")});
    // The lookup finds a medium of a disabled library, whose verification the Hubserve refuses.
    expectRun(verify, " -b BC9001", 2,
              {Error("verify: Error 0x40000099: The library is disabled: enable it first (ylibrary enable).\n")});
    const std::string failed = "verify: Error 0x202: " + SdkText(0x202) + "\n";
    for (const char* call : {"YSDKInitialize", "YSDKGetMedia"}) {
        clearFaults();
        failCall(call, 0x202);
        expectRun(verify, " -b BC0002", 1, {Error(failed)}, call);
    }
    clearFaults();
    failCall("YSDKVerifyMedia", 0x202);
    expectRun(verify, " -b BC0002", 2, {Error(failed)});
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    expectRun(verify, " -b BC0002", 2, {Text(kOwnLabel), Error(failed)});
    // A rename was made: the close only warns, and the code stays 0.
    const ytest::CommandRun renamed = ytest::runCommand(verify, " -b NEW001 -ob OLD001");
    clearFaults();
    EXPECT_EQ(renamed.code, 0);
    EXPECT_EQ(renamed.err, ytest::CloseFailedWarning("verify", ytest::kUnreachable));
    EXPECT_NE(renamed.out.find("Renamed"), std::string::npos) << renamed.out;
}

TEST_F(VerifyMediaTest, WithTheOldBarcodeALabelOfAnotherMediumRenamesThatMedium) {
    EXPECT_EQ(mediumProperty("OLD001", "Storage policy"), "SP_Daily");
    EXPECT_EQ(mediumProperty("NEW001", "Status"), "New");
    clearJournal();
    expectOnce(verify, " -b NEW001 -ob OLD001", 0,
               kOtherLabel + "\nUnique Id\tOld Barcode\tNew Barcode\tResult\nUID-7F3A\tOLD001\tNEW001\tRenamed\n");
    expectSent("YSDKExecuteScript", {"database", "script", "mode", "inputs", "input1", "input2", "input3", "format"},
               {"hubserv", "SetMediaBarcode", "1", "3", "0 NEW001", "0 OLD001", "0 UID-7F3A", "xls"}, "script");
    // The medium of the old barcode, with its data, now has the new one, where the label was read.
    EXPECT_EQ(mediumProperty("NEW001", "Storage policy"), "SP_Daily");
    EXPECT_EQ(mediumProperty("NEW001", "Status"), "Full");
    EXPECT_EQ(mediumProperty("NEW001", "Location"), "Slot 9");
    EXPECT_EQ(mediumProperty("OLD001", "Name"), "");
    // Its label is its own now.
    clearJournal();
    expectOnce(verify, " -b NEW001 -ob OLD001", 2,
               "Media verification of NEW001 complete. The OML found on the media is its own.\n"
               "verify: Error 0x4: Media does not have uniqueID from another media according to OML: NEW001\n");
    EXPECT_TRUE(journal("YSDKExecuteScript").empty());
}

TEST_F(VerifyMediaTest, AFailedRenamingIsReportedOnStandardErrorAlone) {
    // The old barcode named is not the medium of that unique id.
    const ytest::CommandRun run = ytest::runCommand(verify, " -b NEW001 -ob BC0002", YAPI_API);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.output, kOtherLabel);
    EXPECT_EQ(run.err, "execscript: Error 0x400000a2: No medium of barcode BC0002 has the unique id UID-7F3A.\n");
    EXPECT_EQ(mediumProperty("OLD001", "Storage policy"), "SP_Daily");
}

TEST(VerificationResultTest, TheUniqueIdIsReadBetweenThePrefixAndTheFirstClosing) {
    const std::string prefix = "OML found on the media is that of another media with Unique Id [";
    const struct {
        std::string result;
        std::string id;
    } cases[] = {
        {prefix + "U1].", "U1"},
        {"Read. " + prefix + "U1]. More text ]. after", "U1"},
        {prefix + "U1] [x]. y", "U1] [x"},
        {prefix + "U1]." + prefix + "U2].", "U1"},
        {prefix + "].", ""},
        {prefix + "U1]", ""},
        {prefix + "U1 .", ""},
        {"OML found on the media is that of another media with Unique Id U1].", ""},
        {"oml found on the media is that of another media with unique id [U1].", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(OtherMediumUniqueId(c.result), c.id) << c.result;
}

}  // namespace verify_media_test
