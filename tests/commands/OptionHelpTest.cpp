// Every built command's help and parser come from one option table: each word
// the help page shows is taken by the parser, and each word the parser takes
// is shown or deliberately hidden.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "services/CommandFrame.h"
#include "support/Harness.h"
#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"

namespace option_help_test {

// Entries that the help shows and the command refuses, as its help record has them.
const std::map<std::string, std::set<std::string>> kShownButRefused = {
    {"yinfo subclient", {"isp"}}, {"database restore body", {"spath", "j", "dpath"}}};

// Commands that answer -h without an option table: the retired capture and
// merge, and snap, which reads its options itself.
const std::set<std::string> kWithoutTable = {"yoperation capture", "yoperation merge", "yoperation snap"};

class OptionHelpTest : public ytest::InstallTest {
protected:
    void TearDown() override {
        SetOptionTableObserver(nullptr);
        ytest::InstallTest::TearDown();
    }
};

TEST_F(OptionHelpTest, EveryShownWordIsTakenAndEveryTakenWordIsShownOrHidden) {
    std::set<std::string> built;
    for (const ytest::ToolCommand& command : ytest::everyCommandWithAWord()) {
        SCOPED_TRACE(command.name);
        std::vector<OptionWords> tables;
        SetOptionTableObserver([&](const std::string&, const OptionWords& words) { tables.push_back(words); });
        const ytest::CommandRun run = ytest::runCommand(command.command, " -h", YAPI_API);
        if (tables.empty()) {
            EXPECT_EQ(kWithoutTable.count(command.name), 1u) << "reads no option table";
            continue;
        }
        built.insert(command.name);
        ASSERT_EQ(tables.size(), 1u);
        const OptionWords& words = tables.front();
        EXPECT_EQ(run.code, 0) << run.output;

        const auto refused = kShownButRefused.find(command.name);
        for (const std::string& shown : words.shown) {
            const bool taken = std::find(words.taken.begin(), words.taken.end(), shown) != words.taken.end();
            const bool expectedRefusal = refused != kShownButRefused.end() && refused->second.count(shown) > 0;
            EXPECT_NE(taken, expectedRefusal) << "-" << shown;
            EXPECT_NE(run.output.find("-" + shown), std::string::npos) << "help page lacks -" << shown;
        }
        for (const std::string& taken : words.taken) {
            const bool listed = std::find(words.shown.begin(), words.shown.end(), taken) != words.shown.end() ||
                                std::find(words.hidden.begin(), words.hidden.end(), taken) != words.hidden.end();
            EXPECT_TRUE(listed) << "-" << taken;
        }
    }
    // The test sees the commands it is meant to check.
    for (const char* name : {"ylogin", "ylogout", "ycurl", "ylist client", "ylist job", "yinfo subclient",
                             "yoperation backup", "yoperation jobcontrol", "yoperation execscript", "restore body",
                             "database restore body"})
        EXPECT_EQ(built.count(name), 1u) << name;
}

// The commands whose help names the argument of -h, "help"; every other
// command's -h row has no argument name.
const std::set<std::string> kNamedHelpRow = {"yoperation setpassphrase", "yoperation setencryptionprops"};

// The usage lines of a help page: each line that begins "Usage:" and the
// lines of a grouped usage that follow it, up to the first empty line.
std::string UsageLines(const std::string& page) {
    const size_t start = page.find("Usage:");
    if (start == std::string::npos) return {};
    const size_t end = page.find("\n\n", start);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST_F(OptionHelpTest, TheUsageLineShowsTheHelpRowAsTheCommandsHelpRecordHasIt) {
    std::set<std::string> named;
    for (const ytest::ToolCommand& command : ytest::everyCommandWithAWord()) {
        SCOPED_TRACE(command.name);
        const std::string usage = UsageLines(ytest::runCommand(command.command, " -h", YAPI_API).output);
        const bool namesHelp = usage.find("[-h help]") != std::string::npos;
        EXPECT_EQ(namesHelp, kNamedHelpRow.count(command.name) > 0) << usage;
        if (namesHelp) named.insert(command.name);
        // Any other -h row shows its word alone, when it shows.
        if (!namesHelp) {
            EXPECT_EQ(usage.find("[-h "), std::string::npos) << usage;
        }
    }
    EXPECT_EQ(named, kNamedHelpRow);
}

TEST_F(OptionHelpTest, TheUsageLinesOfTheCommandsThatNameHelp) {
    struct UsageCase {
        YCLCommandFunction command;
        std::string usage;
    };
    const UsageCase cases[] = {
        {yclSetPassPhrase,
         "Usage: setpassphrase [-hs hubserver] -c client -o operation [-tf tokenfile] [-tk token] [-h help]\n"},
        {yclSetEncryptionProps,
         "Usage: setencryptionprops [-hs hubserver] -c client -encryptdata encrypt [-cipher cipher] "
         "[-keylength keylength] [-synthfull synthfull] [-mediaaccess mediaaccess] [-tf tokenfile] [-tk token] "
         "[-af argsfile] [-h help]\n"},
        // The other side: a command whose -h row has no argument name.
        {yclListClients, "Usage: client [-hs hubserver] [-cg clientgroup] [-tf tokenfile] [-tk token] [-h]\n"},
    };
    for (const UsageCase& c : cases) {
        const std::string page = ytest::runCommand(c.command, " -h", YAPI_API).output;
        EXPECT_EQ(UsageLines(page) + "\n", c.usage) << page;
    }
}

TEST_F(OptionHelpTest, AHiddenWordIsTakenButNotShown) {
    std::vector<OptionWords> tables;
    SetOptionTableObserver([&](const std::string&, const OptionWords& words) { tables.push_back(words); });
    const ytest::CommandRun help = ytest::runCommand(yclInfoInstances, " -h", YAPI_API);
    ASSERT_EQ(tables.size(), 1u);
    const std::vector<std::string>& hidden = tables.front().hidden;
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), "desc"), hidden.end());
    EXPECT_EQ(help.output.find("-desc"), std::string::npos) << help.output;
    // Taken all the same: no unsupported-option answer.
    const ytest::CommandRun run = ytest::runCommand(yclInfoInstances, " -desc", YAPI_API);
    EXPECT_EQ(run.output.find("Unsupported option"), std::string::npos) << run.output;
}

}  // namespace option_help_test
