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
#include "support/CommandTest.h"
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
        ytest::CommandRun run;
        const std::vector<OptionWords> tables = ytest::optionTablesOf(command.command, &run);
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
    ytest::CommandRun help;
    const std::vector<OptionWords> tables = ytest::optionTablesOf(yclInfoInstances, &help);
    ASSERT_EQ(tables.size(), 1u);
    const std::vector<std::string>& hidden = tables.front().hidden;
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), "desc"), hidden.end());
    EXPECT_EQ(help.output.find("-desc"), std::string::npos) << help.output;
    // Taken all the same: no unsupported-option answer.
    const ytest::CommandRun run = ytest::runCommand(yclInfoInstances, " -desc", YAPI_API);
    EXPECT_EQ(run.output.find("Unsupported option"), std::string::npos) << run.output;
}

// The README's row of a command in one of its tables: the line whose first
// cell names it ("| `<command>` |", or among others, "`a`, `<command>`");
// empty when it has none.
std::string ReadmeRow(const std::string& table, const std::string& command) {
    for (size_t row = table.find("\n| "); row != std::string::npos; row = table.find("\n| ", row + 1)) {
        const std::string line = table.substr(row + 1, table.find('\n', row + 1) - row - 1);
        if (line.substr(0, line.find(" | ")).find("`" + command + "`") != std::string::npos) return line;
    }
    return "";
}

// The README's table that begins with the header line given, up to its end.
std::string ReadmeTable(const std::string& header) {
    const std::string readme = ytest::readmeText();
    const size_t start = readme.find(header);
    return start == std::string::npos ? "" : readme.substr(start - 1, readme.find("\n\n", start) - start + 1);
}

int FindBody(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return Restore(std::move(args), false, mode, out, argvMode, argv, argc);
}

// The commands as users type them. yoperation restore and find read -a and
// -af alone and pass the rest to a body, whose page their -h shows: the body
// is what the typed command shows and takes.
std::vector<ytest::ToolCommand> CommandsAsTyped() {
    std::vector<ytest::ToolCommand> commands;
    for (ytest::ToolCommand command : ytest::everyCommandWithAWord()) {
        if (command.name == "yoperation restore" || command.name == "yoperation find") continue;
        if (command.name == "restore body") command.name = "yoperation restore";
        if (command.name == "database restore body") command.name = "yoperation restore -a Y_ORACLE";
        commands.push_back(command);
    }
    commands.push_back({"yoperation find", FindBody});
    return commands;
}

// Every option a command takes and its help page does not show is in the
// README's table of them, in its command's row, and the row names no other:
// the table is made from the commands' own option tables.
TEST_F(OptionHelpTest, TheReadmeNamesEveryOptionAHelpPageDoesNotShow) {
    const std::string table = ReadmeTable("| command | options its help page does not show |");
    ASSERT_NE(table, "") << "the README has no table of the options the help pages do not show";
    std::set<std::string> hiding;
    for (const ytest::ToolCommand& command : CommandsAsTyped()) {
        SCOPED_TRACE(command.name);
        const std::vector<OptionWords> tables = ytest::optionTablesOf(command.command);
        if (tables.empty()) continue;
        // A word of two options (a record's row and the command's own) is hidden once and shown once.
        std::set<std::string> hidden(tables.front().hidden.begin(), tables.front().hidden.end());
        for (const std::string& shown : tables.front().shown) hidden.erase(shown);
        hidden.erase("h");
        const std::string typed = command.name;
        const std::string row = ReadmeRow(table, typed);
        if (!hidden.empty()) hiding.insert(typed);
        for (const std::string& word : hidden)
            EXPECT_NE(row.find("`-" + word), std::string::npos) << "-" << word << " is not in the README's row";
        // Each option the row names is one the page does not show.
        const size_t options = row.find(" | ");
        for (size_t at = row.find("`-", options); at != std::string::npos; at = row.find("`-", at + 2)) {
            const std::string word = row.substr(at + 2, row.find_first_of(" `", at + 2) - at - 2);
            EXPECT_EQ(hidden.count(word), 1u) << "the row names -" << word;
        }
    }
    // A row of the table whose command hides nothing fails too.
    for (size_t row = table.find("\n| `"); row != std::string::npos; row = table.find("\n| `", row + 1)) {
        const std::string command = table.substr(row + 4, table.find('`', row + 4) - row - 4);
        EXPECT_EQ(hiding.count(command), 1u) << command << " hides no option, and has a row in the README's table";
    }
}

// Where a command's error lines begin with another word than its help page's
// name, the README's table of help texts says so: the words are found by
// running every command of the tools' tables with an option it does not take.
TEST_F(OptionHelpTest, TheReadmeSaysWhichCommandsErrorsBeginWithAnotherWord) {
    const std::string table = ReadmeTable("| command | its help says | what it does |");
    ASSERT_NE(table, "");
    for (const ytest::ToolCommand& command : CommandsAsTyped()) {
        SCOPED_TRACE(command.name);
        const ytest::CommandRun run = ytest::runCommand(command.command, " -zzzz", YAPI_API);
        const size_t error = run.output.find(": Error 0x301: ");
        const size_t usage = run.output.find("Usage: ");
        if (error == std::string::npos || usage == std::string::npos) continue;
        const std::string errorWord = run.output.substr(0, error);
        const std::string pageName = run.output.substr(usage + 7, run.output.find_first_of(" \n", usage + 7) - usage - 7);
        const std::string row = ReadmeRow(table, command.name);
        if (errorWord == pageName) continue;
        EXPECT_NE(row.find("errors begin `" + errorWord + ": Error`"), std::string::npos)
            << "errors begin " << errorWord << ", the help page is " << pageName << "\n" << row;
    }
}

}  // namespace option_help_test
