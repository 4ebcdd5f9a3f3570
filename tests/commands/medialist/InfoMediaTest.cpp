#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace info_media_test {

using ytest::Error;
using ytest::Properties;
using ytest::Text;

class InfoMediaTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(ytest::readFile(ytest::fixturePath("media.sql")));
    }
};

const std::string kUsage = "Usage: media [-hs hubserver] -b barcode [-desc] [-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize", "YSDKGetMedia", "YSDKDeInitialize"};
const std::string kNotFound = "Media with given barcode is not found.\n";
// MD0001's description: 88 characters.
const std::string kDescription =
    "Nightly full backups of the media servers, written by the primary copy of SP_Media, 2026";

// The fifteen properties of a medium, its description as given.
std::string MediumProperties(const std::vector<std::string>& values) {
    const char* names[] = {"Name",          "Storage policy",   "Copy",          "Location",
                           "Library",       "Status",           "Description",   "Retain until date",
                           "Last Export Time", "Creation Time", "Scratch Pool",  "Media Type",
                           "Total Data(GB)",   "Last Backup Time", "Last Restore Time"};
    std::vector<std::pair<std::string, std::string>> properties;
    for (size_t i = 0; i < values.size(); ++i) properties.push_back({names[i], values[i]});
    return Properties(properties);
}

TEST_F(InfoMediaTest, ShowsTheFirstMediumOfTheBarcodeInAnyCase) {
    traceCalls();
    const std::string helpPage = ytest::SessionHelpPage("Displays information about a media", kUsage,
                                                        {{"b", "Barcode"}, {"desc", "Displays Description Only"}});
    ASSERT_EQ(kDescription.size(), 88u);
    struct Case : ytest::RunCase {
        std::string barcode;  // the barcode sent with selector 9; none when empty
    } cases[] = {
        {"a barcode in lower case finds the medium and cuts its description to 70", " -b md0001", 0,
         {Text(MediumProperties({"MD0001", "SP_Media", "Primary", "Slot 3", "Tape Library 1", "Active",
                                 kDescription.substr(0, 70), "04/30/2026 00:00:00", "", "01/02/2026 08:00:00", "",
                                 "LTO-8", "812.50", "03/27/2026 09:15:30", "03/28/2026 11:00:00"}))},
         "md0001"},
        {"-desc shows the whole description alone", " -b MD0001 -desc", 0,
         {Text(Properties({{"Description", kDescription}}))}, "MD0001"},
        {"an exported medium lies at its export location", " -b md0002", 0,
         {Text(MediumProperties({"MD0002", "SP_Media", "Primary", "Offsite Vault", "Tape Library 1", "Full",
                                 "Second tape of the primary copy", "04/30/2026 00:00:00", "03/29/2026 07:00:00",
                                 "01/02/2026 08:00:00", "", "LTO-8", "12000.00", "03/26/2026 22:00:00", ""}))},
         "md0002"},
        // VT0001 and vt0001 both match: the first one the Hubserve answers is shown.
        {"two media of the barcode", " -b Vt0001", 0,
         {Text(MediumProperties({"VT0001", "SP_Media", "Vault", "Courier Van", "Robot Library", "Full",
                                 "Vault copy", "12/31/2026 00:00:00", "03/30/2026 07:00:00", "02/01/2026 08:00:00",
                                 "", "LTO-6", "2400.00", "03/29/2026 04:00:00", ""}))},
         "Vt0001"},
        {"a spare medium in its scratch pool", " -b VT0009", 0,
         {Text(MediumProperties({"VT0009", "", "", "Slot 9", "Robot Library", "Spare", "", "", "",
                                 "02/01/2026 08:00:00", "Robot Scratch", "LTO-6", "0.00", "", ""}))},
         "VT0009"},
        {"a barcode the Hubserve does not know", " -b MD000", 2, {Text(kNotFound)}, "MD000"},
        {"no -b", " -desc", 1,
         {Error("media: Error 0x302: barcode not specified\n"), Text(kUsage + ytest::kUsageHint)}, ""},
        {"-b without a value", " -b", 1,
         {Error("media: Error 0x302: barcode not specified\n"), Text(kUsage + ytest::kUsageHint)}, ""},
        {"a barcode longer than its field", " -b " + std::string(1024, 'b'), 1,
         {Error("media: Error 0x305: Barcode cannot be more than 1023 characters\n")}, ""},
        {"an option of another command", " -b MD0001 -l x", 1,
         {Error("media: Error 0x301: Unsupported option -l\n"), Text(kUsage + ytest::kUsageHint)}, ""},
        {"the token conflict comes before the missing barcode", " -tf /tmp/token -tk abc", 2,
         {Error("media: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")},
         ""},
        {"help", " -h", 0, {Text(helpPage)}, ""},
    };
    expectRuns(yclInfoMedia, cases, [&](const Case& c) {
        expectSent("YSDKGetMedia", {"selector", "barcode"},
                   c.barcode.empty() ? std::vector<std::string>{} : std::vector<std::string>{"9", c.barcode}, c.what);
        expectCallsOfASuccess(yclInfoMedia, c, kCalls);
        expectNoCallOnUsageError(c);
    });
}

// A barcode read from a label is padded: the Hubserve matches it without the
// blanks around it, while the command looks for the barcode as typed.
TEST_F(InfoMediaTest, MediaAnsweredWithoutTheBarcodeTypedAreNotFound) {
    traceCalls();
    ytest::CommandRun run = ytest::runCommandArgv(yclInfoMedia, {"yinfo", "media", "-b", "MD0001 "}, YAPI_CONSOLE);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, kNotFound);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(journal("YSDKGetMedia").front().field("barcode"), "MD0001 ");
    EXPECT_EQ(calls(), kCalls) << "the session is closed";
}

TEST_F(InfoMediaTest, NoMediumClosesTheSession) {
    traceCalls();
    answerNullArray("YSDKGetMedia");
    expectRun(yclInfoMedia, " -b MD0001", 2, {Text(kNotFound)});
    clearJournal();
    ytest::runCommand(yclInfoMedia, " -b MD0001");
    EXPECT_EQ(calls(), kCalls);
}

TEST_F(InfoMediaTest, AFailingCallPrintsOnlyItsError) {
    traceCalls();
    expectFailuresPrintNothing(yclInfoMedia, "media", " -b MD0001", kCalls);
}

// The texts of the Hubserve are shown as they are, never read as formats.
TEST_F(InfoMediaTest, TextsOfTheHubserveArePrintedAsData) {
    changeHubcell("UPDATE media SET description = '100% %s %n done', status = '%d' WHERE barcode = 'MD0001';");
    expectRun(yclInfoMedia, " -b MD0001 -desc", 0, {Text(Properties({{"Description", "100% %s %n done"}}))});
    ytest::CommandRun run = ytest::runCommand(yclInfoMedia, " -b MD0001");
    const std::string status = ytest::Cell("Status", 17);
    EXPECT_NE(run.out.find("\n" + status + "\t:\t%d\n"), std::string::npos) << run.out;
}

}  // namespace info_media_test
