// The command list against the tools' tables made from it: every subcommand
// the list gives a word is found under that word, with its number, and runs a
// command. (RoutingTest holds the numbers against the words callers use.)

#include <string>
#include <vector>

#include "support/Harness.h"
#include "ycommand/Subcommands.h"

namespace ytest {
namespace command_list_test {

struct ListedSubcommand {
    std::string tool;
    int number;
    const char* word;  // null for none
};

std::vector<ListedSubcommand> listedSubcommands() {
    return {
#define YCMD_SUBCOMMAND(tool, number, word, wrapper, kind, function) {#tool, number, word},
#include "ycommand/CommandList.h"
    };
}

bool hasSubcommands(const std::string& tool) { return FindToolEntryPoint(tool.c_str()) != nullptr; }

TEST(CommandListTest, TheToolsTablesCarryEveryListedWord) {
    size_t checked = 0;
    for (const ListedSubcommand& row : listedSubcommands()) {
        if (!row.word || !hasSubcommands(row.tool)) continue;
        SCOPED_TRACE(row.tool + " " + row.word);
        const YSubcommand* subcommand = FindSubcommand(row.tool.c_str(), row.word);
        ASSERT_NE(subcommand, nullptr);
        EXPECT_EQ(subcommand->number, row.number);
        EXPECT_STREQ(subcommand->word, row.word);
        EXPECT_NE(subcommand->command, nullptr);
        ++checked;
    }
    EXPECT_EQ(checked, 128u) << "every subcommand with a word";
}

}  // namespace command_list_test
}  // namespace ytest
