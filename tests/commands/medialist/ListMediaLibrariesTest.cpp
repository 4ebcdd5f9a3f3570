#include <string>
#include <vector>

#include "commands/medialist/YCLListMediaLibraries.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_media_libraries_test {

using ytest::Error;
using ytest::Text;

class ListMediaLibrariesTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(ytest::readFile(ytest::fixturePath("media.sql")));
    }
};

const std::string kUsage = "Usage: library [-hs hubserver] [-m mediaagent] [-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kTitles{"LIB NAME", "LIB TYPE", "LIB STATUS"};
const std::vector<std::string> kCalls{"YSDKInitialize", "YSDKGetMediaAgents", "YSDKGetMediaLibraries",
                                      "YSDKDeInitialize"};

TEST_F(ListMediaLibrariesTest, ListsTheLibrariesOfTheHubcellOrOfOneMediaAgent) {
    traceCalls();
    const std::string helpPage = ytest::SessionHelpPage(
        "Lists all the Media Libraries under the specified Media Agent", kUsage, {{"m", "Mediaagent name"}});
    struct Case : ytest::RunCase {
        std::vector<std::string> mediaAgent;  // id and name sent in the library request; none when empty
    } cases[] = {
        {"every library in the Hubserve's order, disabled ones too", "", 0,
         {Text(ytest::Table(kTitles, {{"Tape Library 1", "Tape Library", "Enabled"},
                                      {"Disk Library", "Magnetic Library", "Enabled"},
                                      {"Old Library", "Tape Library", "Disabled"},
                                      {"ROBOT LIBRARY", "Tape Library", "Enabled"},
                                      {"Robot Library", "Blind tape Library", "Enabled"},
                                      {"Vault Library", "Tape Library", "Disabled"},
                                      {"VAULT LIBRARY", "Standalone Tape Library", "Enabled"}}))},
         {"0", ""}},
        {"the libraries of one media agent", " -m ma02", 0,
         {Text(ytest::Table(kTitles, {{"Disk Library", "Magnetic Library", "Enabled"},
                                      {"ROBOT LIBRARY", "Tape Library", "Enabled"},
                                      {"Robot Library", "Blind tape Library", "Enabled"},
                                      {"Vault Library", "Tape Library", "Disabled"},
                                      {"VAULT LIBRARY", "Standalone Tape Library", "Enabled"}}))},
         {"2", "ma02"}},
        // ma01 and MA01 are two media agents: names compare exactly.
        {"a media agent without libraries prints nothing", " -M MA01", 0, {}, {"3", "MA01"}},
        {"a media agent name in another case", " -m Ma01", 2,
         {Error("library: Error 0x303: Invalid Media Agent name Ma01\n")}, {}},
        {"an option of another listing", " -l \"Tape Library 1\"", 1,
         {Error("library: Error 0x301: Unsupported option -l\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"the token conflict", " -tf /tmp/token -tk abc -m ma02", 2,
         {Error("library: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")},
         {}},
        {"help", " -H", 0, {Text(helpPage)}, {}},
    };
    expectRuns(yclListMediaLibraries, cases, [&](const Case& c) {
        expectSent("YSDKGetMediaLibraries", {"mediaAgent.id", "mediaAgent.name"}, c.mediaAgent, c.what);
        expectNoCallOnUsageError(c);
    });
    clearJournal();
    ytest::runCommand(yclListMediaLibraries, " -m ma02");
    EXPECT_EQ(calls(), kCalls);
}

TEST_F(ListMediaLibrariesTest, EveryTypeCodeHasItsTextAndOthersNone) {
    struct Case {
        int code;
        std::string text;
    } cases[] = {
        {0, "Invalid"},
        {1, "Tape Library"},
        {2, "Optical Library"},
        {3, "Magnetic Library"},
        {4, "Standalone Tape Library"},
        {5, " Standalone Optical Library"},
        {6, "Blind tape Library"},
        {7, " Blind optical Library"},
        {8, "Shelf Library"},
        {9, "Deconfigured Library"},
        {10, "untouched"},
        {-1, "untouched"},
        {-2147483647 - 1, "untouched"},
    };
    for (const Case& c : cases) {
        char text[28] = "untouched";
        GetLibraryTypeString(c.code, text);
        EXPECT_EQ(std::string(text), c.text) << c.code;
    }
}

TEST_F(ListMediaLibrariesTest, UnusualTypesShowTheirLeadingBlankAndUnknownOnesNothing) {
    changeHubcell(
        "UPDATE libraries SET type = CASE id WHEN 1 THEN 5 WHEN 2 THEN 7 WHEN 3 THEN 10 WHEN 40 THEN -1 "
        "WHEN 41 THEN 8 WHEN 42 THEN 0 ELSE 9 END;");
    expectRun(yclListMediaLibraries, "", 0,
              {Text(ytest::Table(kTitles, {{"Tape Library 1", " Standalone Optical Library", "Enabled"},
                                           {"Disk Library", " Blind optical Library", "Enabled"},
                                           {"Old Library", "", "Disabled"},
                                           {"ROBOT LIBRARY", "", "Enabled"},
                                           {"Robot Library", "Shelf Library", "Enabled"},
                                           {"Vault Library", "Invalid", "Disabled"},
                                           {"VAULT LIBRARY", "Deconfigured Library", "Enabled"}}))});
}

TEST_F(ListMediaLibrariesTest, NoLibraryPrintsNothing) {
    // Without libraries no copy holds a job, nor has a data path.
    changeHubcell("DELETE FROM job_copies; DELETE FROM copy_data_paths; DELETE FROM storage_policy_settings; "
                  "DELETE FROM storage_policy_copy_settings; DELETE FROM libraries;");
    expectRun(yclListMediaLibraries, "", 0, {});
    answerNullArray("YSDKGetMediaLibraries");
    expectRun(yclListMediaLibraries, " -m ma01", 0, {});
}

TEST_F(ListMediaLibrariesTest, AFailingCallPrintsOnlyItsError) {
    traceCalls();
    expectFailuresPrintNothing(yclListMediaLibraries, "library", " -m ma02", kCalls);
}

}  // namespace list_media_libraries_test
