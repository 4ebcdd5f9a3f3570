// The listings of media agents, scratch pools, master drive pools, drive pools
// and drives: their required options in order, their name rules (exact, or
// without regard to case for the master drive pools; first or last match; a
// disabled library refused) and their bare name lists.

#include <string>
#include <tuple>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace name_listings_test {

using ytest::Error;
using ytest::NameColumn;
using ytest::Text;

const std::string kMediaAgentUsage = "Usage: mediaagent [-hs hubserver] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kScratchPoolUsage =
    "Usage: scratchpool [-hs hubserver] -l library [-m mediaagent] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kMasterPoolUsage =
    "Usage: masterdrivepool [-hs hubserver] -m mediaagent -l library [-tf tokenfile] [-tk token] [-h]\n";
const std::string kDrivePoolUsage =
    "Usage: drivepool [-hs hubserver] -m mediaagent -l library -md masterdrivepool [-tf tokenfile] [-tk token] "
    "[-h]\n";
const std::string kDriveUsage = "Usage: drive [-hs hubserver] -l library [-tf tokenfile] [-tk token] [-h]\n";

class NameListingsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        traceCalls();
        changeHubcell(ytest::readFile(ytest::fixturePath("media.sql")));
        changeHubcell(ytest::readFile(ytest::fixturePath("medialists.sql")));
    }
};

// A field of every request of a call, as the journal shows it: call, field, value.
using Sent = std::tuple<std::string, std::string, std::string>;

struct Case : ytest::RunCase {
    ytest::CommandFunction command;
    std::vector<Sent> sent = {};
};

TEST_F(NameListingsTest, RequiredOptionsInOrderThenTheNameRulesOfEachListing) {
    const std::string hint = ytest::kUsageHint;
    const std::string tape = " -l \"Tape Library 1\"";
    const Case cases[] = {
        // mediaagent: every media agent, twins included.
        {{"every media agent", "", 0, {Text(NameColumn({"ma01", "ma02", "MA01", "ma02"}))}}, yclListMediaAgents},
        {{"a media agent takes no name", " -m ma01", 1,
          {Error("mediaagent: Error 0x301: Unsupported option -m\n"), Text(kMediaAgentUsage + hint)}},
         yclListMediaAgents},

        // scratchpool: -l required; exact names, the library spelled as typed and the last media agent.
        {{"scratch pools without a library", " -m ma01", 1,
          {Error("scratchpool: Error 0x302: media library name not specified\n"), Text(kScratchPoolUsage + hint)}},
         yclListScratchPools},
        {{"the library spelled as typed, not its twin in case; no media agent", tape, 0,
          {Text(NameColumn({"Default Scratch", "Cleaning Media"}))}},
         yclListScratchPools,
         {{"YSDKGetScratchPools", "mediaAgent.id", "0"}, {"YSDKGetScratchPools", "mediaAgent.name", ""},
          {"YSDKGetScratchPools", "library.id", "1"}, {"YSDKGetScratchPools", "library.name", "Tape Library 1"}}},
        {{"the last media agent of the name", " -l Stacker -m ma02", 0, {Text(NameColumn({"Stacker Scratch"}))}},
         yclListScratchPools,
         {{"YSDKGetScratchPools", "mediaAgent.id", "40"}, {"YSDKGetScratchPools", "mediaAgent.name", "ma02"},
          {"YSDKGetScratchPools", "library.id", "46"}}},
        {{"a library of the earlier media agent of the name lists nothing", " -l \"Robot Library\" -m ma02", 0, {}},
         yclListScratchPools,
         {{"YSDKGetScratchPools", "mediaAgent.id", "40"}, {"YSDKGetScratchPools", "library.id", "41"}}},
        {{"a library name in another case", " -l \"tape library 1\"", 2,
          {Error("scratchpool: Error 0x303: Invalid Library name tape library 1\n")}},
         yclListScratchPools},
        {{"a disabled library", " -l \"Vault Library\"", 2,
          {Error("scratchpool: Error 0x31c: The library Vault Library is disabled\n")}},
         yclListScratchPools},
        {{"the enabled library whose name differs from a disabled one in case", " -l \"VAULT LIBRARY\"", 0, {}},
         yclListScratchPools, {{"YSDKGetScratchPools", "library.id", "43"}}},
        {{"a media agent name in another case", " -l Stacker -m MA02", 2,
          {Error("scratchpool: Error 0x303: Invalid Media Agent name MA02\n")}},
         yclListScratchPools},

        // masterdrivepool: -m, then -l; names in any case, the last match, a disabled match refused.
        {{"master pools without anything", "", 1,
          {Error("masterdrivepool: Error 0x302: Media Agent name not specified\n"), Text(kMasterPoolUsage + hint)}},
         yclListMDrivePools},
        {{"master pools without a media agent", " -l Silo", 1,
          {Error("masterdrivepool: Error 0x302: Media Agent name not specified\n"), Text(kMasterPoolUsage + hint)}},
         yclListMDrivePools},
        {{"master pools without a library", " -m ma02", 1,
          {Error("masterdrivepool: Error 0x302: Library name not specified\n"), Text(kMasterPoolUsage + hint)}},
         yclListMDrivePools},
        {{"names in any case, the last of each", " -m MA02 -l stacker", 0, {Text(NameColumn({"MDP_Stacker"}))}},
         yclListMDrivePools,
         {{"YSDKGetMediaLibraries", "mediaAgent.id", "40"}, {"YSDKGetMediaLibraries", "mediaAgent.name", "MA02"},
          {"YSDKGetMasterDrivePools", "mediaAgent.id", "40"}, {"YSDKGetMasterDrivePools", "mediaAgent.name", "MA02"},
          {"YSDKGetMasterDrivePools", "library.id", "47"}, {"YSDKGetMasterDrivePools", "library.name", "stacker"}}},
        {{"a disabled library after an enabled one of the name in another case", " -m ma02 -l silo", 2,
          {Error("masterdrivepool: Error 0x31c: The library silo is disabled\n")}},
         yclListMDrivePools},
        // ma01 and MA01 differ in case: a name spelled as neither takes the later, which has no library; ma01
        // takes ma01, though the first.
        {{"the last media agent in any case", " -m Ma01" + tape, 2,
          {Error("masterdrivepool: Error 0x303: Invalid Media Library name Tape Library 1\n")}},
         yclListMDrivePools, {{"YSDKGetMediaLibraries", "mediaAgent.id", "3"}}},
        {{"the media agent spelled as typed, though the first", " -m ma01" + tape, 0,
          {Text(NameColumn({"MDP_Tape1", "MDP_Tape1b", "MDP_Tape1"}))}},
         yclListMDrivePools, {{"YSDKGetMediaLibraries", "mediaAgent.id", "1"}}},
        {{"a library of another media agent", " -m ma02 -l Vault", 2,
          {Error("masterdrivepool: Error 0x303: Invalid Media Library name Vault\n")}},
         yclListMDrivePools},
        {{"a media agent name that nearly matches", " -m ma0 -l Silo", 2,
          {Error("masterdrivepool: Error 0x303: Invalid Media Agent name ma0\n")}},
         yclListMDrivePools},

        // drivepool: -m, -l, then -md; exact names, the last media agent and master pool, the library spelled as typed.
        {{"drive pools without a media agent", tape + " -md MDP_Tape1", 1,
          {Error("drivepool: Error 0x302: Media Agent name not specified\n"), Text(kDrivePoolUsage + hint)}},
         yclListDrivePools},
        {{"drive pools without a library", " -m ma01 -md MDP_Tape1", 1,
          {Error("drivepool: Error 0x302: Library name not specified\n"), Text(kDrivePoolUsage + hint)}},
         yclListDrivePools},
        {{"drive pools without a master pool", " -m ma01" + tape, 1,
          {Error("drivepool: Error 0x302: Master Drive pool name not specified\n"), Text(kDrivePoolUsage + hint)}},
         yclListDrivePools},
        {{"the last master pool of the name", " -m ma01" + tape + " -md MDP_Tape1", 0, {Text(NameColumn({"DP_Twin"}))}},
         yclListDrivePools,
         {{"YSDKGetMasterDrivePools", "mediaAgent.id", "1"}, {"YSDKGetMasterDrivePools", "library.id", "1"},
          {"YSDKGetDrivePools", "mediaAgent.id", "1"}, {"YSDKGetDrivePools", "mediaAgent.name", "ma01"},
          {"YSDKGetDrivePools", "library.id", "1"}, {"YSDKGetDrivePools", "library.name", "Tape Library 1"},
          {"YSDKGetDrivePools", "masterDrivePool.id", "44"},
          {"YSDKGetDrivePools", "masterDrivePool.name", "MDP_Tape1"}}},
        {{"the last media agent and the library spelled as typed", " -m ma02 -l Stacker -md MDP_Stacker", 0,
          {Text(NameColumn({"DP_Stacker"}))}},
         yclListDrivePools,
         {{"YSDKGetDrivePools", "mediaAgent.id", "40"}, {"YSDKGetDrivePools", "library.id", "46"},
          {"YSDKGetDrivePools", "masterDrivePool.id", "43"}}},
        {{"a master pool name in another case", " -m ma01" + tape + " -md mdp_tape1b", 2,
          {Error("drivepool: Error 0x303: Invalid MasterDrivePool name mdp_tape1b\n")}},
         yclListDrivePools},
        {{"a drive pool's library disabled", " -m ma01 -l \"Old Library\" -md MDP_Old", 2,
          {Error("drivepool: Error 0x31c: The library Old Library is disabled\n")}},
         yclListDrivePools},
        {{"a drive pool's media agent in another case", " -m Ma01" + tape + " -md MDP_Tape1", 2,
          {Error("drivepool: Error 0x303: Invalid Media Agent name Ma01\n")}},
         yclListDrivePools},

        // drive: -l required; the library spelled as typed, every master pool's drives in turn.
        {{"drives without a library", "", 1,
          {Error("drive: Error 0x302: media library name not specified\n"), Text(kDriveUsage + hint)}},
         yclListDrives},
        {{"the drives of every master pool of the library spelled as typed", tape, 0,
          {Text(NameColumn({"Drive 1", "Drive 2", "Drive 3"}))}},
         yclListDrives,
         {{"YSDKGetMasterDrivePools", "mediaAgent.id", "0"}, {"YSDKGetMasterDrivePools", "mediaAgent.name", ""},
          {"YSDKGetMasterDrivePools", "library.id", "1"}, {"YSDKGetMasterDrivePools", "library.name", ""},
          {"YSDKGetDrives", "library.id", "1"}}},
        {{"its twin in case, spelled as typed", " -l \"TAPE LIBRARY 1\"", 0, {Text(NameColumn({"Twin Drive"}))}},
         yclListDrives,
         {{"YSDKGetMasterDrivePools", "library.id", "48"}, {"YSDKGetDrives", "library.id", "48"}}},
        {{"a library without master pools", " -l \"Robot Library\"", 0, {}}, yclListDrives},
        {{"a disabled library's drives", " -l \"Old Library\"", 2,
          {Error("drive: Error 0x31c: The library Old Library is disabled\n")}},
         yclListDrives},
        {{"a library name in another case", " -l \"tape library 1\"", 2,
          {Error("drive: Error 0x303: Invalid Library name tape library 1\n")}},
         yclListDrives},
        {{"an option of another listing", tape + " -m ma01", 1,
          {Error("drive: Error 0x301: Unsupported option -m\n"), Text(kDriveUsage + hint)}},
         yclListDrives},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(c.command, c.args, c.code, c.printed, c.what);
        for (const auto& [call, field, value] : c.sent) {
            const std::vector<ysdk::admin::JournalEntry> entries = journal(call);
            EXPECT_FALSE(entries.empty()) << c.what << ": " << call;
            for (const auto& entry : entries)
                EXPECT_EQ(entry.field(field), value) << c.what << ": " << call << " " << field;
        }
        expectNoCallOnUsageError(c);
    }
}

TEST_F(NameListingsTest, HelpPagesAndTheSessionOptions) {
    struct Help {
        ytest::CommandFunction command;
        const char* word;
        std::string page;
    } helps[] = {
        {yclListMediaAgents, "mediaagent",
         ytest::SessionHelpPage("Lists down all the media agents configured in the hubcell", kMediaAgentUsage, {})},
        {yclListScratchPools, "scratchpool",
         ytest::SessionHelpPage("Lists down all the scratchpools configured in the hubcell", kScratchPoolUsage,
                                {{"l", "Library Name"}, {"m", "Mediaagent name"}})},
        {yclListMDrivePools, "masterdrivepool",
         ytest::SessionHelpPage("Lists all the Master Drivepools under the specified Mediaagent and Library",
                                kMasterPoolUsage, {{"m", "Mediaagent name"}, {"l", "Media Library name"}})},
        {yclListDrivePools, "drivepool",
         ytest::SessionHelpPage("Lists all the Drivepools under the specified Master Drivepool", kDrivePoolUsage,
                                {{"m", "Mediaagent name"}, {"l", "Media Library name"},
                                 {"md", "Master Drivepool name"}})},
        {yclListDrives, "drive",
         ytest::SessionHelpPage("Lists all the drives under a given library", kDriveUsage, {{"l", "Library Name"}})},
    };
    for (const Help& h : helps) {
        expectRun(h.command, " -H", 0, {Text(h.page)}, h.word);
        expectRun(h.command, " -tf /tmp/token -tk abc", 2,
                  {Error(std::string(h.word) +
                         ": Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                         "token file\n")},
                  h.word);
    }
}

TEST_F(NameListingsTest, EmptyListsPrintNothing) {
    changeHubcell("DELETE FROM drives; DELETE FROM drive_pools;");
    expectRun(yclListDrives, " -l \"Tape Library 1\"", 0, {});
    expectRun(yclListDrivePools, " -m ma01 -l \"Tape Library 1\" -md MDP_Tape1b", 0, {});
    answerNullArray("YSDKGetMasterDrivePools");
    expectRun(yclListDrives, " -l \"Tape Library 1\"", 0, {});
    expectRun(yclListMDrivePools, " -m ma02 -l stacker", 0, {});
    changeHubcell("DELETE FROM media_agents;");
    expectRun(yclListMediaAgents, "", 0, {});
}

TEST_F(NameListingsTest, AFailingCallPrintsOnlyItsErrorAndTheSessionIsClosed) {
    struct Listing {
        ytest::CommandFunction command;
        const char* word;
        const char* args;
        std::vector<std::string> calls;
    } listings[] = {
        {yclListMediaAgents, "mediaagent", "", {"YSDKInitialize", "YSDKGetMediaAgents", "YSDKDeInitialize"}},
        {yclListScratchPools, "scratchpool", " -l Stacker -m ma02",
         {"YSDKInitialize", "YSDKGetMediaAgents", "YSDKGetMediaLibraries", "YSDKGetScratchPools", "YSDKDeInitialize"}},
        {yclListMDrivePools, "masterdrivepool", " -m ma02 -l stacker",
         {"YSDKInitialize", "YSDKGetMediaAgents", "YSDKGetMediaLibraries", "YSDKGetMasterDrivePools",
          "YSDKDeInitialize"}},
        {yclListDrivePools, "drivepool", " -m ma02 -l Stacker -md MDP_Stacker",
         {"YSDKInitialize", "YSDKGetMediaAgents", "YSDKGetMediaLibraries", "YSDKGetMasterDrivePools",
          "YSDKGetDrivePools", "YSDKDeInitialize"}},
        // Stacker has one master pool.
        {yclListDrives, "drive", " -l Stacker",
         {"YSDKInitialize", "YSDKGetMediaLibraries", "YSDKGetMasterDrivePools", "YSDKGetDrives", "YSDKDeInitialize"}},
    };
    for (const Listing& l : listings) {
        SCOPED_TRACE(l.word);
        expectFailuresPrintNothing(l.command, l.word, l.args, l.calls);
    }
}

// The drives of a later master pool failing to come: not even the drives of the earlier ones are printed.
TEST_F(NameListingsTest, TheDrivesOfALaterPoolFailingPrintNoDrive) {
    failCall("YSDKGetDrives", 0x202, 0, 2);
    expectRun(yclListDrives, " -l \"Tape Library 1\"", 2,
              {Error("drive: Error 0x202: The Hubserve cannot be reached\n")});
    clearFaults();
    failCall("YSDKGetDrives", 0x202, 0, 2);
    clearJournal();
    ytest::runCommand(yclListDrives, " -l \"Tape Library 1\"");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetMediaLibraries", "YSDKGetMasterDrivePools",
                                                 "YSDKGetDrives", "YSDKGetDrives", "YSDKDeInitialize"}));
}

}  // namespace name_listings_test
