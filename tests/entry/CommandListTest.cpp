// The command list against what is made from it and what the README says:
// the README's "Commands not built yet" names exactly the subcommands of the
// list's PENDING commands, and the tools' tables carry each command's state.

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "ycommand/Subcommands.h"

namespace ytest {
namespace {

struct ListedSubcommand {
    std::string tool;
    const char* word;  // null for none
    std::string function;
};

// Whether each command function is built, by its name.
std::map<std::string, bool> listedStates() {
    std::map<std::string, bool> states;
#define YCMD_STATE_BUILT true
#define YCMD_STATE_PENDING false
#define YCMD_COMMAND(state, shape, function, name) states[#function] = YCMD_STATE_##state;
#include "ycommand/CommandList.h"
#undef YCMD_STATE_BUILT
#undef YCMD_STATE_PENDING
    return states;
}

std::vector<ListedSubcommand> listedSubcommands() {
    return {
#define YCMD_SUBCOMMAND(tool, number, word, wrapper, kind, function) {#tool, word, #function},
#include "ycommand/CommandList.h"
    };
}

bool hasSubcommands(const std::string& tool) { return FindToolEntryPoint(tool.c_str()) != nullptr; }

// "tool word" for each subcommand of a PENDING command that a tool reaches by
// its word, and "tool" for a tool without subcommands whose command is PENDING.
std::set<std::string> pendingInTheList() {
    const std::map<std::string, bool> states = listedStates();
    std::set<std::string> pending;
    for (const ListedSubcommand& row : listedSubcommands()) {
        auto state = states.find(row.function);
        if (state == states.end() || state->second) continue;
        if (hasSubcommands(row.tool) && row.word)
            pending.insert(row.tool + " " + row.word);
        else if (row.tool == "ylogin" || row.tool == "ylogout" || row.tool == "ycurl")
            pending.insert(row.tool);
    }
    return pending;
}

// The items of the README's list "Commands not built yet": "- `tool`: words",
// "- `a`, `b`: every subcommand", or "- `tool`" alone; an item may go on over
// indented lines.
std::set<std::string> pendingInTheReadme() {
    const std::string text = readmeText();
    const std::string heading = "\n## Commands not built yet\n";
    size_t start = text.find(heading);
    if (start == std::string::npos) return {};
    start += heading.size();
    size_t end = text.find("\n## ", start);
    std::istringstream section(text.substr(start, end == std::string::npos ? std::string::npos : end - start));

    std::vector<std::string> items;
    for (std::string line; std::getline(section, line);) {
        if (line.rfind("- ", 0) == 0)
            items.push_back(line.substr(2));
        else if (line.rfind("  ", 0) == 0 && !items.empty())
            items.back() += " " + line;
    }

    std::set<std::string> pending;
    for (const std::string& item : items) {
        size_t colon = item.find(':');
        std::vector<std::string> tools;
        std::istringstream names(item.substr(0, colon));
        for (std::string name; names >> name;) {
            size_t open = name.find('`'), close = name.rfind('`');
            if (open != std::string::npos && close > open) tools.push_back(name.substr(open + 1, close - open - 1));
        }
        const std::string rest = colon == std::string::npos ? "" : item.substr(colon + 1);
        for (const std::string& tool : tools) {
            if (colon == std::string::npos) {
                pending.insert(tool);
            } else if (rest.find("every subcommand") != std::string::npos) {
                for (const std::string& word : SubcommandWords(tool.c_str())) pending.insert(tool + " " + word);
            } else {
                std::istringstream words(rest);
                for (std::string word; words >> word;) pending.insert(tool + " " + word);
            }
        }
    }
    return pending;
}

TEST(CommandListTest, TheReadmeNamesExactlyTheCommandsNotBuiltYet) {
    const std::set<std::string> readme = pendingInTheReadme();
    const std::set<std::string> list = pendingInTheList();
    ASSERT_FALSE(readme.empty()) << "README.md has no list \"Commands not built yet\"";
    ASSERT_FALSE(list.empty());
    for (const std::string& entry : readme)
        EXPECT_TRUE(list.count(entry)) << "README.md names \"" << entry << "\", which the command list has as built "
                                       << "or does not have";
    for (const std::string& entry : list)
        EXPECT_TRUE(readme.count(entry)) << "the command list has \"" << entry
                                         << "\" as pending, but README.md does not name it";
}

// Words checked against the tables as the tools see them: a pending command's
// subcommands answer that they are not built, a built command's do not.
TEST(CommandListTest, TheToolsTablesCarryEachCommandsState) {
    const std::map<std::string, bool> states = listedStates();
    size_t checked = 0;
    for (const ListedSubcommand& row : listedSubcommands()) {
        if (!row.word || !hasSubcommands(row.tool)) continue;
        SCOPED_TRACE(row.tool + " " + row.word);
        const YSubcommand* subcommand = FindSubcommand(row.tool.c_str(), row.word);
        ASSERT_NE(subcommand, nullptr);
        ASSERT_TRUE(states.count(row.function)) << row.function;
        EXPECT_EQ(subcommand->built, states.at(row.function));
        ++checked;
    }
    EXPECT_EQ(checked, 128u) << "every subcommand with a word";

    // As the commands stand in this build.
    struct Case {
        const char* tool;
        const char* word;
        bool built;
    };
    for (const Case& c : {Case{"ylist", "client", true}, Case{"ylist", "schedule", true}, Case{"ylist", "job", true},
                          Case{"ylist", "media", true}, Case{"yinfo", "media", true},
                          Case{"yoperation", "backup", true}, Case{"yoperation", "jobcontrol", true},
                          Case{"yoperation", "merge", true}, Case{"yoperation", "find", true},
                          Case{"ylibrary", "discover", true}, Case{"ydrive", "verify", true}}) {
        const YSubcommand* subcommand = FindSubcommand(c.tool, c.word);
        ASSERT_NE(subcommand, nullptr) << c.tool << " " << c.word;
        EXPECT_EQ(subcommand->built, c.built) << c.tool << " " << c.word;
    }
}

}  // namespace
}  // namespace ytest
