// What the README says of the roads that match names exactly: the name
// checks the tools have always made (media agents, libraries, master drive
// pools, scratch pools, drives, and on a few roads clients, instances, backup
// sets and subclients) take a name only as it is stored, while every other
// road finds a name by its key. Each road the README names is run with the
// name in another case, which it refuses, and as stored, which it takes; a
// road of the key is run in another case, which it takes.

#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "support/Harness.h"
#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"
#include "ysdk/Admin.h"

namespace exact_name_roads_test {

ytest::CommandFunction Tool(const char* tool, const char* word) { return FindSubcommand(tool, word)->command; }

class ExactNameRoadsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath("tracking.sql")).ok());
    }
};

struct Road {
    const char* what;  // as the README names the road
    ytest::CommandFunction command;
    std::string args;  // "%" stands for the name
    std::string stored;  // the name as the Hubcell stores it
    std::string otherCase;  // the same name in another case
    std::string refusal;  // the check's refusal, before the name
    std::string input = "";  // the operator's answers
};

// The README's paragraph on the roads that match exactly, its lines joined.
std::string ExactRoadsParagraph() {
    const std::string readme = ytest::readmeText();
    const size_t claims = readme.find("take a name only as it is");
    if (claims == std::string::npos) return "";
    std::string paragraph = readme.substr(claims, readme.find("\n\n", claims) - claims);
    for (char& c : paragraph)
        if (c == '\n') c = ' ';
    return paragraph;
}

TEST_F(ExactNameRoadsTest, TheNameChecksTakeANameOnlyAsItIsStored) {
    const std::string library = "Tape Library 1";
    const Road roads[] = {
        {"ylist library -m", yclListMediaLibraries, " -m %", "ma02", "MA02", "Invalid Media Agent name "},
        {"ylist drivepool", yclListDrivePools, " -m ma01 -l \"Tape Library 1\" -md %", "MDP_Tape1", "mdp_tape1",
         "Invalid MasterDrivePool name "},
        {"ylist scratchpool", yclListScratchPools, " -l \"%\"", library, "tape library 1", "Invalid Library name "},
        {"ylist drive", yclListDrives, " -l \"%\"", library, "TAPE LIBRARY 1", "Invalid Library name "},
        {"ylibrary", Tool("ylibrary", "reset"), " -l \"%\"", library, "tape Library 1",
         "The library/Shelf ["},
        {"ydrive", Tool("ydrive", "reset"), " -dr \"%\" -l \"Tape Library 1\"", "Drive 1", "drive 1",
         "Invalid drive name "},
        {"ymedia discover", Tool("ymedia", "discover"), " -l \"Tape Library 1\" -srp \"%\" -b NEW01 -mt LTO-8",
         "Default Scratch", "default scratch", "Invalid ScratchPool name "},
        {"ymedia load", Tool("ymedia", "load"), " -b BC0002 -s A -dr \"Drive 2\" -m %", "ma02", "MA02",
         "Invalid Media Agent name "},
        {"ymedia deletecontents -srp", Tool("ymedia", "deletecontents"), " -b BC0002 -srp \"%\"", "Default Scratch",
         "DEFAULT SCRATCH", "Invalid ScratchPool name ", "erase and reuse media\n"},
        {"yoperation media", yclMediaOperations,
         " -o export -b BC0002 -l \"%\" -el \"Offsite Vault\" -m ma01", library, "Tape library 1",
         "Invalid Library name "},
        {"ymodify shelf -srp", yclModifyMediaShelf,
         " -shelf \"Shelf A\" -o 2 -srp \"%\" -loc \"Offsite Vault\" -b SH01", "Shelf Scratch",
         "shelf scratch", "Invalid ScratchPool name "},
        {"`yoperation jobcontrol`", yclJobControl, " -o suspend -c %", "linux01", "LINUX01", "Invalid Client name "},
        {"`ylist job`", yclListJobs, " -c %", "linux01", "Linux01", "Invalid Client name "},
        {"`ylist jobhistory`", yclListJobHistory, " -c %", "linux01", "LINUX01", "Invalid Client name "},
        {"`ylist jobsummary`", yclListJobSummary, " -c %", "linux01", "lINUX01", "Invalid Client name "},
    };
    const std::string paragraph = ExactRoadsParagraph();
    ASSERT_NE(paragraph, "") << "the README says nothing of the roads that match names exactly";
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        EXPECT_NE(paragraph.find(road.what), std::string::npos) << road.what << " is not named in the README";
        const auto run = [&road](const std::string& name) {
            std::string args = road.args;
            args.replace(args.find('%'), 1, name);
            return ytest::runCommandWithInput(road.command, args, road.input);
        };
        const ytest::CommandRun refused = run(road.otherCase);
        EXPECT_NE(refused.code, 0);
        EXPECT_NE(refused.err.find(road.refusal + road.otherCase), std::string::npos) << refused.err;
        const ytest::CommandRun taken = run(road.stored);
        EXPECT_EQ(taken.err.find(road.refusal), std::string::npos) << taken.err;
    }
}

// Every other road finds a name by its key: the media of a library named in
// another case are listed (the README's example runs it on the demo).
TEST_F(ExactNameRoadsTest, OtherRoadsFindANameInAnyCase) {
    const std::string paragraph = ExactRoadsParagraph();
    EXPECT_NE(paragraph.find("Every other road finds a name by its key"), std::string::npos) << paragraph;
    const ytest::CommandRun listed = ytest::runCommand(yclListMedia, " -l \"tape library 1\"");
    EXPECT_EQ(listed.code, 0) << listed.err;
    EXPECT_NE(listed.out.find("BC0001"), std::string::npos) << listed.out;
}

}  // namespace exact_name_roads_test
