// What the media tracking commands write to the debug log, and at which
// level: each command's input line and success line, seen in a log of level
// 1 only where the command writes them at level 1.

#include <string>
#include <vector>

#include "commands/tracking/TrackingFixture.h"

namespace tracking_log_test {

struct LogCase {
    const char* what;
    ytest::CommandFunction command;
    std::string args;
    std::vector<std::string> atLevel1;   // lines a log of level 1 shows
    std::vector<std::string> atLevel10;  // lines only a log of level 10 shows
};

// The commands in an order in which each finds what the one before made.
std::vector<LogCase> Cases() {
    return {
        {"ycreate location", yclCreateLocation, " -loc L1 -type transit -desc D",
         {"Command Line Input:\\nLocation Name:[L1]\\nLocation Type:[transit]\\nDescription:[D]\n",
          "Created export location [L1] successfully.\n"},
         {}},
        {"ymodify location", yclModifyLocation, " -loc l1 -newname L1 -desc E",
         {"Command Line Input:\\nLocation Name:[l1]\\nNew Location Name:[L1]\\nDescription:[E]\n",
          "Modify export location [l1] successfully.\n"},
         {}},
        {"ydelete location", yclDeleteLocation, " -loc L1",
         {},
         {"Command Line Input:[L1]\n", "Deleted Export Location[L1] successfully.\n"}},
        {"ycreate container", yclCreateContainer, " -container C9 -cap 5 -track T -desc D",
         {"Created container [C9] successfully.\n"},
         {"Command Line Input:\\nContainer Name:[C9]\\nCapacity:[5]\\nContainer Tracking ID:[T]\\nDescription:[D]\n"}},
        {"ymodify container", yclModifyContainer, " -container c9 -track U -cap 6",
         {"Modified container [c9] successfully.\n"},
         {"Command Line Input:\\nContainer Name:[c9]\\nTracking ID:[U]\\nCapacity:[6]\n"}},
        {"ydelete container", yclDeleteContainer, " -container C9",
         {},
         {"Command Line Input:[C9]\n", "Deleted Export Container[C9] successfully.\n"}},
        {"ycreate shelf", yclCreateMediaShelf, " -shelf S9",
         {"Created Media Shelf [S9] successfully.\n"},
         {"Command Line Input:\\nMediaShelf Name:[S9]\n"}},
        {"ymodify shelf", yclModifyMediaShelf, " -shelf s9 -o 1",
         {"Media Shelf [s9] is modified successfully.\n"},
         {"Command Line Input:\\nMediaShelf Name:[s9]\n"}},
        {"ydelete shelf", yclDeleteMediaShelf, " -shelf S9",
         {},
         {"Command Line Input:[S9]\n", "Deleted MediaShelf[S9] successfully.\n"}},
        {"ycreate iron", yclCreateIronMountain, " -iron IM-9",
         {"Created Iron Mountain [IM-9] successfully.\n"},
         {"Command Line Input:\\nIronMountain Name:[IM-9]\n"}},
        {"ydelete iron", yclDeleteIronMountain, " -iron IM-9",
         {},
         {"Command Line Input:[IM-9]\n", "Deleted IronMountain[IM-9] successfully.\n"}},
        {"ycreate trp", yclCreateTapetrailPolicy, " -trp T9 -srctype 100 -srcname all -desttype 100 -destname any",
         {"Created TapetrailPolicy [T9] successfully.\n"},
         {"Command Line Input:\\nTapetrailPolicy Name:[T9]\n"}},
        {"ymodify trp", yclModifyTRPolicy, " -trp t9",
         {"Modified TapetrailPolicy [t9] successfully.\n"},
         {"Command Line Input:\\nTapetrailPolicy Name:[t9]\n"}},
        {"yoperation tapetrail", yclTapetrail, " -trp \"Nightly Vault\"",
         {"Tapetrail policy command was run successfully.\n"},
         {"Command Line Input:TR Policy Name:[Nightly Vault]\n"}},
        {"ydelete trp", yclDeleteTapetrailPolicy, " -trp T9",
         {},
         {"Command Line Input:[T9]\n", "Deleted TapetrailPolicy[T9] successfully.\n"}},
    };
}

class TrackingLogTest : public ytest::TrackingTest {
protected:
    // Runs every case with the log at the level and answers what each added to the log.
    std::vector<std::string> logged(const char* level) {
        setSetting("Log", "level", level);
        const std::string log = instance + "/Log/ycommand.log";
        std::vector<std::string> added;
        for (const LogCase& c : Cases()) {
            const size_t before = ytest::readFile(log).size();
            EXPECT_EQ(ytest::runCommand(c.command, c.args).code, 0) << c.what;
            added.push_back(ytest::readFile(log).substr(before));
        }
        return added;
    }
};

TEST_F(TrackingLogTest, ALogOfLevel1ShowsOnlyTheLinesOfLevel1) {
    const std::vector<LogCase> cases = Cases();
    const std::vector<std::string> added = logged("1");
    for (size_t i = 0; i < cases.size(); ++i) {
        for (const std::string& line : cases[i].atLevel1)
            EXPECT_NE(added[i].find(line), std::string::npos) << cases[i].what << ": " << line << added[i];
        for (const std::string& line : cases[i].atLevel10)
            EXPECT_EQ(added[i].find(line), std::string::npos) << cases[i].what << ": " << line;
    }
}

TEST_F(TrackingLogTest, ALogOfLevel10ShowsEveryLine) {
    const std::vector<LogCase> cases = Cases();
    const std::vector<std::string> added = logged("10");
    for (size_t i = 0; i < cases.size(); ++i)
        for (const std::vector<std::string>* lines : {&cases[i].atLevel1, &cases[i].atLevel10})
            for (const std::string& line : *lines)
                EXPECT_NE(added[i].find(line), std::string::npos) << cases[i].what << ": " << line << added[i];
}

}  // namespace tracking_log_test
